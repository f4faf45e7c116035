/*
 * Turns invoices into boleto pages that are printed, previewed or exported as PDF. The three
 * MontaQry functions add their own conditions and order to one shared select, and PreparaBoletos
 * binds the rows to a template and lays out the pages, which has to happen before any output. When
 * printing, GravaBoletosImpressos marks the rows in a transaction and runs the output before the
 * commit, so an output that throws takes the marks back. TBoletoPdf uses the same query and layout
 * but keeps them as members, because its export is a separate second call.
 */
#include "booklets/impressao/ImpressaoBoleto.h"

#include "banking/Boletos.h"
#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/StoredProc.h"
#include "core/report/Layout.h"
#include "core/ui/Avisos.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

namespace booklets {

// Without an application object the fallback title is used and the version part stays empty. With
// a version of 2.1 the text ends in " - Versão 2.1".
QString TextoAplicacao()
{
    QString titulo = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    if (titulo.isEmpty())
        titulo = QStringLiteral("Quorvane");
    const QString versao = QCoreApplication::instance() ? QCoreApplication::applicationVersion() : QString();
    return titulo + QStringLiteral(" - Versão ") + versao;
}

namespace {

// The boletos of the invoices selected by the caller's conditions on F and C (":todos": cancelled and
// replaced boletos too).
const char *const kSelectBoleto = R"(
select B.idFatura, B.idBancoBoleto, B.idBoleto, B.vlDocumento, B.BancoBoleto, B.cdCodBarras, B.dsLinhaDigitavel,
       B.dtVencimento, coalesce(B.nmSacado, P.nmPessoa) as nmSacado, coalesce(B.cdCPFSacado, P.cdCPF) as cdCPFSacado,
       B.dtPagoBoleto as dtPago, B.dsNossoNumero, localtimestamp as dtProcessamento,
       trim(coalesce(B.nmSacado, P.nmPessoa, '')) || ' - ' || coalesce(B.cdCPFSacado, P.cdCPF, '') as nmSacadoComCPF,
       case when coalesce(P.flPessoaFisica, true) then 'CPF' else 'CNPJ' end as TipoDoc,
       F.cdReferencia, C.cdContrato, fnServicosFatura(F.idFatura) as dsServicos, FL.nmFilial,
       FL.cdTelefonesFilialPlantao, C.dsComplementoCobra, C.dsPontoRefCobra,
       coalesce(E.nmLogradouro, '') || ', ' || coalesce(trim(C.nnEnderecoReside), '') || ' - '
           || coalesce(C.dsComplementoReside, '') as dsEndereco1,
       coalesce(E.nmBairro, '') || ' - ' || coalesce(E.nmCidade, '') || ' - ' || coalesce(E.sgEstado, '') || ' - '
           || coalesce(E.cdCEP, '') as dsEndereco2,
       E.sgEstado, count(*) over (partition by C.cdContrato) as QtdFaturas
  from cntFatura F
  join cntContrato C on C.idContrato = F.idContrato
  join tbgFilial FL on FL.idFilial = C.idFilial
  left join vwEndereco E on E.idLogradouro = C.idLogradouroReside
  left join tbgPessoa P on P.idPessoa = C.idPessoa
  cross join lateral fnBoletosParaImpressao(array[F.idFatura], :todos) B
 where not F.flExcluida and F.flPlano
)";

// Returns -1 for anything that is not a whole number from 0 to 2147483647, the top of a 32-bit
// integer: " 123 " gives 123, while "", "12a", "-5" and "2147483648" give -1. The limit matters
// because MontaQryBoletos casts its list to integer[], where a larger value would make the whole
// query fail.
qlonglong Numero(const QString &cd)
{
    bool ok = false;
    const qlonglong n = cd.trimmed().toLongLong(&ok);
    return ok && n >= 0 && n <= 2147483647LL ? n : -1;
}

} // namespace

// The period is half open: a due date equal to inicio is in, one equal to limite() is out.
std::unique_ptr<db::Query> MontaQryBoleto(const FiltroBoleto &f)
{
    QString sql = QString::fromUtf8(kSelectBoleto);
    sql += QStringLiteral("   and C.cdContrato = :cd and F.dtVencimento >= :ini and F.dtVencimento < :lim\n");
    // The two flags combine through this shared condition. With neither set, invoice and boleto
    // must both be unpaid. With faturaPaga alone, "either paid" meets "boleto unpaid", which
    // leaves paid invoices whose boleto is unpaid; boletoPago alone leaves the reverse. With both
    // set, one payment on either side is enough.
    const QString algumPago = QStringLiteral("   and (F.dtPago is not null or B.dtPagoBoleto is not null)\n");
    sql += f.faturaPaga ? algumPago : QStringLiteral("   and F.dtPago is null\n");
    sql += f.boletoPago ? algumPago : QStringLiteral("   and B.dtPagoBoleto is null\n");
    sql += QStringLiteral(" order by B.dtVencimento, B.idBoleto");
    return db::NovaQuery(sql, nullptr,
                         {{QStringLiteral("cd"), Numero(f.cdContrato)},
                          {QStringLiteral("ini"), f.periodo.inicio},
                          {QStringLiteral("lim"), f.periodo.limite()},
                          {QStringLiteral("todos"), f.cancelados}});
}

// Sorts by year and month before contract, so contracts 10 and 20 with January and February come
// out as 10 and 20 for January, then 10 and 20 for February. Unlike MontaQryBoleto it tests the
// payment of the invoice only, not that of the boleto.
std::unique_ptr<db::Query> MontaQryBoletos(const QStringList &contratos, const PeriodoReferencias &p)
{
    QStringList cds;
    // A bad code becomes -1 in the list instead of breaking the array text, so the other contracts
    // are still found.
    for (const QString &c : contratos)
        cds << QString::number(Numero(c));
    QString sql = QString::fromUtf8(kSelectBoleto);
    sql += QStringLiteral(
        "   and C.cdContrato = any(cast(:cds as integer[])) and F.dtVencimento >= :ini and F.dtVencimento < :lim\n"
        "   and F.dtPago is null\n"
        " order by extract(year from F.dtVencimento), extract(month from F.dtVencimento), C.cdContrato");
    return db::NovaQuery(sql, nullptr,
                         {{QStringLiteral("cds"), QLatin1Char('{') + cds.join(QLatin1Char(',')) + QLatin1Char('}')},
                          {QStringLiteral("ini"), p.inicio},
                          {QStringLiteral("lim"), p.limite()},
                          {QStringLiteral("todos"), false}});
}

// An id that is paid, excluded or not a plan invoice gives no row and no error, so callers must
// test for an empty result. An empty list becomes "{}", which matches nothing.
std::unique_ptr<db::Query> MontaQryBoletoFaturas(const QList<int> &idFaturas)
{
    QStringList ids;
    for (int id : idFaturas)
        ids << QString::number(id);
    QString sql = QString::fromUtf8(kSelectBoleto);
    sql += QStringLiteral("   and F.idFatura = any(cast(:ids as integer[])) and F.dtPago is null\n order by B.dtVencimento");
    return db::NovaQuery(sql, nullptr,
                         {{QStringLiteral("ids"), QLatin1Char('{') + ids.join(QLatin1Char(',')) + QLatin1Char('}')},
                          {QStringLiteral("todos"), false}});
}

// The template must be loaded before its variable and dataset are set, and both must be in place
// before prepare() lays out the pages. A failed load and an exception during layout reach the
// caller the same way, as false with the reason in erro.
bool PreparaBoletos(report::Report &r, db::Query &boletos, bool grande, QString &erro)
{
    if (!r.load(grande ? QStringLiteral("BoletoUnificadoGrande") : QStringLiteral("BoletoUnificado"))) {
        erro = r.errorString();
        return false;
    }
    r.setVariable(QStringLiteral("Aplicacao"), TextoAplicacao());
    r.setDataset(QStringLiteral("BoletosBradesco"), &boletos);
    try {
        r.clearPrepared();
        r.prepare();
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

// Exceptions are not caught here: they leave before the commit and reach the caller, which has to
// report them.
void GravaBoletosImpressos(const TSessaoUsuario &sessao, db::Query &boletos, const QString &cdContratoHistorico,
                           const QString &dsHistorico, const std::function<void()> &saida)
{
    db::Connection &c = *db::mainConnection();
    db::Transaction tr(c);
    // Marking walks the dataset to its end, so the caller's row is remembered and restored before
    // saida runs.
    const int atual = boletos.recNo();
    for (boletos.first(); !boletos.eof(); boletos.next())
        banking::MarcaBoletoImpresso(boletos.fieldByName(QStringLiteral("idBancoBoleto")).asInteger(),
                                     boletos.fieldByName(QStringLiteral("idBoleto")).asInteger());
    boletos.setRecNo(atual);
    // An empty contract code skips the history, which is how ImprimeBoletosDasFaturas uses this.
    // An empty dsHistorico gets the standard text, and a user without a branch (idFilialUsuario of
    // 0 or less) is written with a null idFilial.
    if (!cdContratoHistorico.isEmpty())
        db::executaProc(QStringLiteral("SPIcntHistoricoImpressao"),
                        {{QStringLiteral("idTipoHistorico"), 9},
                         {QStringLiteral("dsHistorico"), dsHistorico.isEmpty() ? QStringLiteral("IMPRESSÃO DE BOLETO") : dsHistorico},
                         {QStringLiteral("cdContrato"), Numero(cdContratoHistorico)},
                         {QStringLiteral("idFilial"), sessao.idFilialUsuario > 0 ? QVariant(sessao.idFilialUsuario) : QVariant()},
                         {QStringLiteral("idHistoricoContrato"), QVariant(), db::ParamDir::Out}},
                        &c);
    // The output runs while the transaction is still open. If it throws, the commit below is not
    // reached and neither the marks nor the history remain.
    if (saida)
        saida();
    tr.commit();
}

// Returns a reference to one static function object, so assigning to the result changes the output
// for later calls in the whole process until it is set back to empty.
std::function<void(report::Report &)> &SaidaBoletosDasFaturas()
{
    static std::function<void(report::Report &)> saida;
    return saida;
}

// The pages are laid out before anything is marked, so a missing template or an empty selection
// leaves the database untouched. Printing happens inside the transaction of GravaBoletosImpressos,
// previewing after it.
bool ImprimeBoletosDasFaturas(const TSessaoUsuario &sessao, const QList<int> &idFaturas, bool visualiza,
                              QWidget *janela, TAvisos &avisos)
{
    const std::function<void(report::Report &)> &substituta = SaidaBoletosDasFaturas();
    auto q = MontaQryBoletoFaturas(idFaturas);
    if (q->isEmpty()) {
        avisos.Aviso(QStringLiteral("Não há boletos nas faturas informadas."));
        return false;
    }
    report::Report r;
    QString erro;
    if (!PreparaBoletos(r, *q, false, erro)) {
        avisos.Erro(erro);
        return false;
    }
    try {
        GravaBoletosImpressos(sessao, *q, QString(), QString(), [&] {
            // For a preview the marks are committed with no output inside the transaction, so it
            // is not held open while the user looks at the pages.
            if (visualiza)
                return;
            if (substituta)
                substituta(r);
            else
                r.print();
        });
    } catch (const std::exception &e) {
        avisos.Erro(QString::fromUtf8(e.what()));
        return false;
    }
    if (visualiza) {
        if (substituta)
            substituta(r);
        else
            r.preview(janela);
    }
    return true;
}

// Only composes the path, with the home folder as the base when the system reports no data folder;
// the directory itself is made by GerarBoletoEnvioEmail.
QString TBoletoPdf::PastaClickSign()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    return QDir(base).filePath(QStringLiteral("ClickSign"));
}

// Must succeed before GerarBoletoEnvioEmail is called. The query is kept in m_qry because the
// report is bound to its rows beyond this call.
bool TBoletoPdf::MontaBoletoEnvio(const QString &idFaturas)
{
    // Reset first, so that a failed call cannot leave the page count of an earlier one and let the
    // export go ahead.
    m_paginas = 0;
    QList<int> ids;
    // Empty parts are skipped but one bad part refuses the whole text: "12,,15" gives 12 and 15,
    // while "12,x" and "12, ,15" return false.
    for (const QString &parte : idFaturas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = parte.trimmed().toInt(&ok);
        if (!ok)
            return false;
        ids << id;
    }
    if (ids.isEmpty())
        return false;
    try {
        m_qry = MontaQryBoletoFaturas(ids);
        if (m_qry->isEmpty()) {
            m_erro = QStringLiteral("Não há boleto das faturas informadas.");
            return false;
        }
        if (!PreparaBoletos(m_rpt, *m_qry, false, m_erro))
            return false;
        m_paginas = int(m_rpt.preparedPages().size());
        return m_paginas > 0;
    } catch (const std::exception &e) {
        m_erro = QString::fromUtf8(e.what());
        return false;
    }
}

QString TBoletoPdf::GerarBoletoEnvioEmail(const QString &dsSenha, const QString &dsNome)
{
    // Zero pages means that MontaBoletoEnvio was not called or did not succeed, so there is
    // nothing to export.
    if (m_paginas == 0)
        return QString();
    try {
        const QString dir = pasta.isEmpty() ? PastaClickSign() : pasta;
        if (!QDir().mkpath(dir))
            return QString();
        QString nome = dsNome;
        // The slash is replaced before the other characters are removed, otherwise "05/2024" would
        // shrink to "052024" instead of becoming "05_2024". Dots are removed as well, so the only
        // one in the file name is that of the extension.
        nome.replace(QLatin1Char('/'), QLatin1Char('_'));
        // The name is the caller's reference text: nothing that leaves the folder.
        nome.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z_\\-]")));
        const QString arquivo = QDir(dir).filePath(QStringLiteral("Boleto_") + nome + QStringLiteral(".pdf"));
        report::PdfOptions opt;
        opt.title = QStringLiteral("Boleto");
        opt.userPassword = dsSenha;
        // A result of zero or less counts as failure, and the caller gets an empty path instead of
        // the name of a file it cannot rely on.
        if (m_rpt.exportPdf(arquivo, opt) <= 0)
            return QString();
        return arquivo;
    } catch (const std::exception &e) {
        m_erro = QString::fromUtf8(e.what());
        return QString();
    }
}

} // namespace booklets
