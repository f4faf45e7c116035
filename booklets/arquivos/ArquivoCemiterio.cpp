/*
 * Turns the unpaid invoices of one cemetery booklet file into fixed-width lines and has them
 * written to a folder. EscreveArquivoCemiterio drives the work: it reads the street parameter,
 * runs the invoice query, which also fills the header's name and branch, then reads the messages,
 * builds the lines and hands them over. The line builder finds a new contract by comparing
 * neighbouring rows, so it depends on the query's order by contract and due date. The number of
 * instalments per contract comes from the file's name, so the header must be filled before the
 * lines are built.
 */
#include "booklets/arquivos/ArquivoCemiterio.h"

#include "booklets/codigobarras/CodigoDeBarrasCarne.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/report/PortaBruta.h"

#include <QDir>
#include <QSaveFile>

namespace booklets {

namespace {

// Unlike trimmed(), keeps leading blanks and drops trailing ones; text made of blanks alone comes
// back empty.
QString SemBrancosADireita(const QString &s)
{
    int j = s.size();
    while (j > 0 && s.at(j - 1).isSpace())
        --j;
    return s.left(j);
}

} // namespace

QString Registro00Cemiterio(const CabecalhoCemiterio &c)
{
    // The seventh and eighth characters of the trimmed name are repeated as a field of their own:
    // "CEMITE12.TXT" gives "12". A name too short to reach them is padded with blanks, which keeps
    // the record at 2+12+50+30+2+100+30 = 226.
    const QString nome = c.nmArquivo.trimmed();
    return QStringLiteral("00") + CampoDigitado(nome.left(12), 12) + CampoTexto(c.nmFilial, 50) +
           CampoTexto(c.cdTelefones, 30) + nome.mid(6, 2).leftJustified(2, QLatin1Char(' ')) +
           CampoDigitado(c.dsObservacoes, 100) + CampoDigitado(c.nmTipoProtocolo, 30);
}

QString Registro01Cemiterio(int contador, const FaturaCemiterio &f)
{
    const QString contrato = f.cdContrato.trimmed();
    // The returned field is dropped; the call is there for its check, so a contract code that does
    // not fit six digits is refused before a bar code is made from it.
    CampoNumero(contrato, 6, QStringLiteral("O código do contrato"));
    const QString tipo = f.cdTipoFatura.trimmed();
    // Has to come before toInt below, which would turn text that is not a number into 0 and lead
    // to a bar code for type 0 instead of a refusal.
    if (tipo.size() > 2 || !SoAlgarismos(tipo))
        throw ArquivoRecusado(QStringLiteral("O tipo de fatura da referência %1 do contrato %2 não tem código de"
                                             " barras.").arg(f.cdReferencia, contrato));
    const QString barras = CodigoDeBarrasManutencaoCemiterio(contrato, f.cdReferencia, tipo.toInt());
    // Contract and type have been checked by now, so a bar code of another length is put down to
    // the reference. The 14 characters are also needed for the record's 43: 2+2+10+7+14+8.
    if (barras.size() != 14)
        throw ArquivoRecusado(QStringLiteral("A referência \"%1\" do contrato %2 é inválida.").arg(f.cdReferencia, contrato));
    return QStringLiteral("01") + CampoNumero(QString::number(contador), 2, QStringLiteral("A fatura do carnê")) +
           CampoData(f.dtVencimento) + CampoTexto(f.cdReferencia, 7) + barras + CampoValor(f.vlFatura, 8);
}

QString Registro02Cemiterio(const QString &mensagem) { return QStringLiteral("02") + CampoDigitado(mensagem, 45); }

QString Registro03Cemiterio(const FaturaCemiterio &f, const QString &primeiroMes, const QString &ultimoMes)
{
    // Street and number, district and complement, and the city's parts are joined first and fitted
    // as one field, so the width covers the separators too. These are written even when a part is
    // empty. With references of seven characters, "Período: de 01/2024 até 12/2024" takes 31 of
    // its 35 places.
    return QStringLiteral("03") + CampoNumero(f.cdContrato, 6, QStringLiteral("O código do contrato")) +
           CampoTexto(f.cdJazigo, 15) + CampoTexto(f.nmPessoa, 50) +
           CampoDigitado(f.nmLogradouro.trimmed() + QStringLiteral(", ") + f.nnEndereco.trimmed(), 50) +
           CampoDigitado(SemBrancosADireita(f.nmBairro) + QStringLiteral(" - ") + f.dsComplementoEndereco.trimmed(), 50) +
           CampoDigitado(SemBrancosADireita(f.nmCidade) + QStringLiteral(" - ") + f.sgEstado + QStringLiteral(" - ") +
                             f.cdCEP.trimmed(), 45) +
           CampoTexto(f.nmPlanoManutencao, 30) +
           CampoDigitado(QStringLiteral("Período: de ") + primeiroMes + QStringLiteral(" até ") + ultimoMes, 35);
}

// The quantity is the number of invoices, which equals the "01" records, not the number of lines
// in the file.
QString Registro99(int quantidade)
{
    return QStringLiteral("99") + CampoNumero(QString::number(quantidade), 6, QStringLiteral("A quantidade de faturas"));
}

// Walks the invoices once, counting instalments within the contract. When the count reaches the
// number taken from the file's name, the four messages and the "03" record follow that invoice, so
// they close the booklet. Rows of one contract must be adjacent, or its count would start again.
QStringList LinhasArquivoCemiterio(const CabecalhoCemiterio &c, const QStringList &mensagens,
                                   const QVector<FaturaCemiterio> &faturas, const std::function<void(int)> &aoAvancar)
{
    const int n = FaturasPorContratoDoNome(c.nmArquivo);
    QStringList linhas;
    // Room for the invoices, five closing lines per contract (four messages and one "03"), the
    // header and the trailer: 24 invoices at 12 per contract give 24+10+2 = 36. The count n is a
    // divisor here, so it must not be zero.
    linhas.reserve(faturas.size() + faturas.size() / n * 5 + 2);
    linhas << Registro00Cemiterio(c);
    QString anterior, primeiroMes;
    int contador = 0;
    for (int i = 0; i < faturas.size(); ++i) {
        const FaturaCemiterio &f = faturas.at(i);
        const QString contrato = f.cdContrato.trimmed();
        // The test on i is needed because anterior starts empty and would equal a blank contract
        // code on the first row.
        if (i == 0 || contrato != anterior) {
            contador = 0;
            // The query sorts by due date, so the contract's first row carries the month that
            // opens the period printed in "03".
            primeiroMes = f.cdReferencia;
            anterior = contrato;
        }
        ++contador;
        linhas << Registro01Cemiterio(contador, f);
        if (contador == n) {
            // value() supplies a blank for a position the list lacks, so four "02" records come
            // out even from a shorter list.
            for (int m = 0; m < kMensagensCemiterio; ++m)
                linhas << Registro02Cemiterio(mensagens.value(m, QStringLiteral(" ")));
            linhas << Registro03Cemiterio(f, primeiroMes, f.cdReferencia);
        }
        // Calling an empty std::function would throw, and the callback is optional.
        if (aoAvancar)
            aoAvancar(i + 1);
    }
    linhas << Registro99(faturas.size());
    return linhas;
}

int LogradouroDoEnderecoDigitado(db::Connection *c)
{
    const QVariant v = db::Volte(QStringLiteral("select vlInteger from cntParametro"
                                                " where nmParametro = 'CARNÊ CEMITÉRIO - Logradouro do endereço digitado'"),
                                 QStringLiteral("vlInteger"), {}, QVariant(), c);
    // A null result selects the default; a stored 0 is not null and is used as it is.
    return v.isNull() ? 73624 : v.toInt();
}

QStringList MensagensCemiterio(db::Connection *c)
{
    // The series 1 to 4 drives the query, so four rows come back in order whatever parameters
    // exist. Of several rows with the same name the lowest idParametro wins. The 4 has to agree
    // with kMensagensCemiterio.
    auto q = db::NovaQuery(QStringLiteral(
        "select n.i, coalesce((select P.vlTexto from cntParametro P"
        "                       where P.nmParametro = 'CARNÊ CEMITÉRIO - Mensagem ' || n.i"
        "                       order by P.idParametro limit 1), ' ') as vlTexto"
        "  from generate_series(1, 4) n(i) order by n.i"), c);
    QStringList out;
    for (q->first(); !q->eof(); q->next())
        out << (q->fieldByName(QStringLiteral("vlTexto")).asString());
    return out;
}

QVector<FaturaCemiterio> FaturasDoArquivoCemiterio(int idArquivo, CabecalhoCemiterio &cabecalho,
                                                   int idLogradouroDigitado, db::Connection *c)
{
    // The left joins keep an invoice whose branch, person, address or plan is missing, while the
    // inner joins demand a booklet and a contract. The plot comes from a subquery limited to one
    // row, since a join would repeat the invoice for each plot. The four case expressions take the
    // address typed on the contract when its street is the :digitado one.
    auto q = db::NovaQuery(QStringLiteral(
        "select C.idFilial, C.cdContrato::text as cdContrato, F.cdReferencia, F.dtVencimento, F.vlFatura::text as vlFatura,"
        "       TF.cdTipoFatura, P.nmPessoa, C.nnEndereco, C.dsComplementoEndereco, E.cdCEP, FL.nmFilial, FL.cdTelefones,"
        "       (select J.cdJazigo from cmtJazigo J where J.idContrato = C.idContrato order by J.idJazigo limit 1) as cdJazigo,"
        "       PM.nmPlanoManutencao, A.nmArquivo,"
        "       case when C.idLogradouro = :digitado then C.dsEndereco else E.nmLogradouro end as nmLogradouro,"
        "       case when C.idLogradouro = :digitado then C.dsBairro else E.nmBairro end as nmBairro,"
        "       case when C.idLogradouro = :digitado then C.dsCidade else E.nmCidade end as nmCidade,"
        "       case when C.idLogradouro = :digitado then C.dsEstado else E.sgEstado end as sgEstado"
        "  from cntArquivoCarne A"
        "  join cntFatura F on F.idArquivo = A.idArquivo"
        "  join cmtFaturaCarne FC on FC.idFatura = F.idFatura"
        "  join cmtCarne CA on CA.idCarne = FC.idCarne"
        "  join CmtContrato C on C.idContrato = CA.idContrato"
        "  left join cntTipoFatura TF on TF.idTipoFatura = F.idTipoFatura"
        "  left join tbgFilial FL on FL.idFilial = C.idFilial"
        "  left join vwPessoa P on P.idPessoa = C.idPessoa"
        "  left join vwEndereco E on E.idLogradouro = C.idLogradouro"
        "  left join cmtPlanoManutencao PM on PM.idPlanoManutencao = C.idPlanoManutencao"
        " where A.idArquivo = :arquivo and F.dtPago is null"
        " order by C.cdContrato, F.dtVencimento, F.idFatura"),
        c, {{QStringLiteral("arquivo"), idArquivo}, {QStringLiteral("digitado"), idLogradouroDigitado}});
    QVector<FaturaCemiterio> out;
    out.reserve(q->recordCount());
    auto s = [&](const char *nome) { return q->fieldByName(QLatin1String(nome)).asString(); };
    for (q->first(); !q->eof(); q->next()) {
        // True for the first row alone, so the header takes its branch from the first contract;
        // with no rows the header is left as it came.
        if (out.isEmpty()) {
            cabecalho.nmArquivo = s("nmArquivo");
            cabecalho.nmFilial = s("nmFilial");
            cabecalho.cdTelefones = s("cdTelefones");
        }
        FaturaCemiterio f;
        f.cdContrato = s("cdContrato");
        f.cdReferencia = s("cdReferencia");
        f.cdTipoFatura = s("cdTipoFatura");
        f.dtVencimento = q->fieldByName(QStringLiteral("dtVencimento")).asDate();
        // The amount is read as text and parsed from it; text that deTexto does not accept becomes
        // a default Dinheiro.
        f.vlFatura = util::Dinheiro::deTexto(s("vlFatura")).value_or(util::Dinheiro());
        f.nmPessoa = s("nmPessoa");
        f.nmLogradouro = s("nmLogradouro");
        f.nnEndereco = s("nnEndereco");
        f.nmBairro = s("nmBairro");
        f.dsComplementoEndereco = s("dsComplementoEndereco");
        f.nmCidade = s("nmCidade");
        f.sgEstado = s("sgEstado");
        f.cdCEP = s("cdCEP");
        f.cdJazigo = s("cdJazigo");
        f.nmPlanoManutencao = s("nmPlanoManutencao");
        out << f;
    }
    return out;
}

std::unique_ptr<db::Query> LocalizaArquivosCemiterio(const FiltroArquivosCarne &f, db::Connection *c)
{
    // The condition that is true for every row lets each filter append its own " and ...",
    // whichever of them are present. Typed values go in as bound parameters, not into the SQL
    // text.
    QString sql = QStringLiteral("select * from cntArquivoCarne where 1 = 1");
    QVariantMap p;
    if (!f.nnAnoCompetencia.isNull()) {
        sql += QStringLiteral(" and nnAnoCompetencia = :ano");
        p[QStringLiteral("ano")] = f.nnAnoCompetencia;
    }
    if (!f.nnRemessa.isNull()) {
        sql += QStringLiteral(" and nnRemessa = :remessa");
        p[QStringLiteral("remessa")] = f.nnRemessa;
    }
    // A half-open range takes the whole day even if the column holds a time: 10 March becomes from
    // 10 March up to, but not including, 11 March.
    if (f.dtGeracao.isValid()) {
        sql += QStringLiteral(" and dtGeracao >= :geracao and dtGeracao < :geracaoFim");
        p[QStringLiteral("geracao")] = f.dtGeracao;
        p[QStringLiteral("geracaoFim")] = f.dtGeracao.addDays(1);
    }
    // strpos finds the text anywhere in the name and distinguishes upper from lower case.
    if (!f.nmArquivo.isEmpty()) {
        // The typed text is matched as it is, wildcards included.
        sql += QStringLiteral(" and strpos(nmArquivo, :nome) > 0");
        p[QStringLiteral("nome")] = f.nmArquivo;
    }
    return db::NovaQuery(sql + QStringLiteral(" order by nmArquivo"), c, p);
}

std::unique_ptr<db::Query> TiposDeProtocoloCemiterio(db::Connection *c)
{
    return db::NovaQuery(QStringLiteral("select idTipoProtocolo as id, nmTipoProtocolo as texto from cmtTipoProtocolo"
                                        " order by nmTipoProtocolo"), c);
}

bool EscreveArquivoCemiterio(int idArquivo, const QString &pasta, const QString &dsObservacoes,
                             const QString &nmTipoProtocolo, const std::function<void(int, int)> &progresso,
                             db::Connection *c)
{
    CabecalhoCemiterio cab;
    cab.dsObservacoes = dsObservacoes;
    cab.nmTipoProtocolo = nmTipoProtocolo;
    // Fills cab as well as returning the rows, so the name must not be read from cab before this
    // call.
    const QVector<FaturaCemiterio> faturas = FaturasDoArquivoCemiterio(idArquivo, cab, LogradouroDoEnderecoDigitado(c), c);
    if (faturas.isEmpty())
        return false;
    const QString nome = cab.nmArquivo.trimmed();
    // The name comes from the database and is joined to a folder. Separators could lead out of
    // that folder, and the leading dot test covers "." and ".." too.
    if (nome.isEmpty() || nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) || nome.startsWith(QLatin1Char('.')))
        throw ArquivoRecusado(QStringLiteral("O nome do arquivo \"%1\" não serve como nome de arquivo.").arg(nome));
    const QStringList mensagens = MensagensCemiterio(c);
    const int total = faturas.size();
    // Adapts the builder's one-argument callback to (done, total). Progress follows the building
    // of lines, so the last report comes before the file is written.
    const QStringList linhas = LinhasArquivoCemiterio(cab, mensagens, faturas, [&](int i) {
        if (progresso)
            progresso(i, total);
    });
    // Reached with the full list of lines, so a record refused while building stops the work
    // before any writing starts.
    GravaArquivoTexto(pasta, nome, linhas);
    return true;
}

} // namespace booklets
