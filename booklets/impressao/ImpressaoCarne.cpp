#include "booklets/impressao/ImpressaoCarne.h"

#include "booklets/codigobarras/CodigoDeBarrasCarne.h"
#include "core/SessaoUsuario.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/StoredProc.h"

namespace booklets {

// Outer spaces are trimmed, then exactly seven characters with a slash in third place are
// required: " 03/2025 " gives 1 March 2025, while "3/2025" has six characters and gives an invalid
// date. Callers must test isValid() before using the result in a range.
QDate PrimeiroDiaDaReferencia(const QString &ref)
{
    const QString t = ref.trimmed();
    if (t.size() != 7 || t.at(2) != QLatin1Char('/'))
        return QDate();
    bool okM = false, okA = false;
    const int mes = t.left(2).toInt(&okM), ano = t.mid(3).toInt(&okA);
    // The month bounds keep a text such as "13/2025" from reaching QDate, and the year bounds,
    // both inclusive, cut off typing slips such as "0205".
    if (!okM || !okA || mes < 1 || mes > 12 || ano < 1900 || ano > 2100)
        return QDate();
    return QDate(ano, mes, 1);
}

// Compares with the ASCII digits and does not trim, so "123 " fails here although CodigoNumerico
// would accept it. An empty text never enters the loop and returns true.
bool CodigoSoDigitos(const QString &cdContrato)
{
    for (const QChar c : cdContrato)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

namespace {

// A typed contract code as the number the table keeps; -1 (no contract) when it is none.
qlonglong CodigoNumerico(const QString &cd)
{
    bool ok = false;
    const qlonglong n = cd.trimmed().toLongLong(&ok);
    // The upper bound is the largest 32-bit integer. The codes end up in SQL values cast to
    // integer[], where one larger number would make the whole statement fail instead of finding
    // nothing. An empty text fails the conversion and also gives -1.
    return ok && n >= 0 && n <= 2147483647LL ? n : -1;
}

// Keeps one entry per typed contract, in the same order; an unusable code stays in the list as -1
// instead of being dropped.
QVariantList Codigos(const QStringList &contratos)
{
    QVariantList l;
    for (const QString &c : contratos)
        l << CodigoNumerico(c);
    return l;
}

// Writes a PostgreSQL array literal, such as {120,-1,45}, so that a whole list travels as one text
// parameter. An empty list gives {}, and "= any" over that matches no row.
QString ArrayInt(const QVariantList &l)
{
    QStringList s;
    for (const QVariant &v : l)
        s << QString::number(v.toLongLong());
    return QLatin1Char('{') + s.join(QLatin1Char(',')) + QLatin1Char('}');
}

// An unfinished select: it ends in a comma, and MontaQryCarne must append the six MSG columns and
// the from clause that defines CO, FAT, F, E, P, V, VF and CA. ImprimeCapaCompetencia becomes 1 on
// all rows of a contract when its earliest type 2 invoice is among them and falls two calendar
// months after dtNovaAdesao. Adhesion in 11/2024 and invoice in 01/2025 give 24301 - 24299 = 2.
// Without an adhesion row the comparison is null and counts 0.
const char *const kSelectCarne = R"(
select CO.idContrato, CO.cdContrato, CO.idFilial, P.nmPessoa as nmAssociado,
       trim(F.nmFilial) || ' - ' || coalesce(VF.sgEstado, '') as nmFilial,
       F.cdTelefonesFilialPlantao, F.cdTelefones, F.idRegional,
       coalesce(F.flImprimeCarneGrande, false) as flImprimeCarneGrande,
       E.nmRazaoSocial, E.nmPlano, E.idImagemLogomarca,
       (select I.imagem2 from tbgImagem I where I.idImagem = E.idImagemLogomarca) as Logomarca,
       CO.dsPontoRefReside, coalesce(F.cdCNPJ, '') as cdCNPJ,
       coalesce(V.nmLogradouro, '') || ' ' || trim(coalesce(CO.nnEnderecoReside, '')) as Endereco,
       coalesce(V.nmBairro, '') || ' - ' || coalesce(CO.dsComplementoReside, '') as Bairro,
       coalesce(V.nmCidade, '') || ' - ' || coalesce(V.sgEstado, '') || ' - ' || coalesce(V.cdCEP, '') as Cidade,
       fnServicosFatura(FAT.idFatura) as dsServicos, FAT.idFatura, FAT.cdReferencia, FAT.dtVencimento, FAT.vlFatura,
       (select count(*) from cntDependente D where D.idContrato = CO.idContrato and D.flAdicional) as qtAdicionais,
       CO.dtAdesao,
       (select count(*) from cntFatura Q
         where Q.idContrato = CO.idContrato and Q.dtVencimento >= :ini and Q.dtVencimento < :lim
           and Q.flPlano and not Q.flExcluida and Q.dtPago is null) as qtdFaturas,
       sum(case when FAT.idFatura = (select X.idFatura from cntFatura X
                                      where X.idContrato = CO.idContrato and X.idTipoFatura = 2 and not X.flExcluida
                                      order by X.dtVencimento limit 1)
                 and (extract(year from FAT.dtVencimento) * 12 + extract(month from FAT.dtVencimento))
                   - (extract(year from CA.dtNovaAdesao) * 12 + extract(month from CA.dtNovaAdesao)) = 2
                then 1 else 0 end) over (partition by CO.idContrato) as ImprimeCapaCompetencia,
)";

} // namespace

std::unique_ptr<LinhasDoCarne> MontaQryCarne(const PedidoCarne &pedido, const QString &copyright)
{
    QString sql = QString::fromUtf8(kSelectCarne);
    // The bounds are bound once by name and used twice, in the qtdFaturas subquery and in the
    // final where clause, so the count and the rows speak of the same range.
    QVariantMap params{{QStringLiteral("ini"), pedido.periodo.inicio}, {QStringLiteral("lim"), pedido.periodo.limite()},
                       {QStringLiteral("contratos"), ArrayInt(Codigos(pedido.contratos))}};
    // Both branches produce the columns MSG1 to MSG6, so the report sees the same fields whichever
    // source the messages have.
    for (int i = 1; i <= 6; ++i) {
        if (pedido.mensagensPadrao) {
            // The single arg(i) replaces both %1 marks, giving :nmMsg1 with MSG1 and so on. The
            // subquery is tied to E.idEmpresa, so contracts of different companies in one booklet
            // get their own texts.
            sql += QStringLiteral("(select max(PM.vlTexto) from cntParametro PM where PM.nmParametro = :nmMsg%1 "
                                  "and PM.vlInteger = E.idEmpresa) as MSG%1").arg(i);
            params.insert(QStringLiteral("nmMsg%1").arg(i), QStringLiteral("CARNÊ - Mensagem %1").arg(i));
        } else {
            sql += QStringLiteral("cast(:msg%1 as varchar) as MSG%1").arg(i);
            // QStringList::value returns an empty text past the end, so a list with fewer than six
            // messages leaves the remaining columns blank.
            params.insert(QStringLiteral("msg%1").arg(i), pedido.mensagens.value(i - 1));
        }
        // The sixth column takes no comma because the from clause follows it directly.
        sql += i < 6 ? QStringLiteral(",\n") : QStringLiteral("\n");
    }
    // Branch and company are inner joins, so a contract without them yields no rows; person,
    // addresses and adhesion are left joins and may leave nulls. The upper date is exclusive,
    // which keeps the last day of the last month in the range.
    sql += QStringLiteral(
        "  from cntContrato CO\n"
        "  join cntFatura FAT on FAT.idContrato = CO.idContrato\n"
        "  join tbgFilial F on F.idFilial = CO.idFilial\n"
        "  join tbgEmpresa E on E.idEmpresa = F.idEmpresa\n"
        "  left join tbgPessoa P on P.idPessoa = CO.idPessoa\n"
        "  left join vwEndereco V on V.idLogradouro = CO.idLogradouroReside\n"
        "  left join vwEndereco VF on VF.idLogradouro = F.idLogradouro\n"
        "  left join vwContratoAdesao CA on CA.idContrato = CO.idContrato\n"
        " where CO.cdContrato = any(cast(:contratos as integer[]))\n"
        "   and not FAT.flExcluida and FAT.dtPago is null\n"
        "   and FAT.dtVencimento >= :ini and FAT.dtVencimento < :lim\n");
    // The single booklet prints the monthly invoices (type 2); the multi-contract booklets every plan invoice.
    sql += pedido.multiplo ? QStringLiteral("   and FAT.flPlano\n"
                                            " order by extract(year from FAT.dtVencimento), extract(month from FAT.dtVencimento), CO.cdContrato")
                           : QStringLiteral("   and FAT.idTipoFatura = 2\n order by CO.cdContrato, FAT.dtVencimento");
    auto q = db::NovaQuery(sql, nullptr, params);
    return std::make_unique<LinhasDoCarne>(std::move(q), copyright);
}

// Composes the barcode and the number of all rows at once, by moving the query's cursor through
// them. m_extra therefore has one entry per record, at the same index as the record, and value()
// and valor() rely on that.
LinhasDoCarne::LinhasDoCarne(std::unique_ptr<db::Query> q, const QString &copyright)
    : m_q(std::move(q)), m_copyright(copyright)
{
    const int n = m_q->recordCount();
    m_extra.reserve(n);
    for (int r = 0; r < n; ++r) {
        m_q->setRecNo(r);
        const QString cd = m_q->fieldByName(QStringLiteral("cdContrato")).asString();
        const QString ref = m_q->fieldByName(QStringLiteral("cdReferencia")).asString();
        m_extra.push_back({CodigoDeBarrasContrato(cd, ref), NossoNumeroCarne(cd, ref)});
    }
    // Puts the cursor back on the first record, in step with the initial m_row of 0.
    m_q->first();
}

int LinhasDoCarne::fieldIndex(const QString &name)
{
    if (name.compare(QLatin1String("cdBarras"), Qt::CaseInsensitive) == 0)
        return m_q->fieldCount();
    if (name.compare(QLatin1String("cdNossoNumero"), Qt::CaseInsensitive) == 0)
        return m_q->fieldCount() + 1;
    if (name.compare(QLatin1String("Copyright"), Qt::CaseInsensitive) == 0)
        return m_q->fieldCount() + 2;
    return m_q->fieldIndex(name);
}

bool LinhasDoCarne::seek(int row)
{
    // The row is stored even when it is out of range. current() then reports it and value()
    // answers null until a valid seek.
    m_row = row;
    if (row < 0 || row >= m_q->recordCount())
        return false;
    m_q->setRecNo(row);
    return true;
}

// Query columns are read from the cursor that seek() positioned, and composed ones from m_extra by
// m_row. Anything else that moves the cursor of query() would make the two disagree.
QVariant LinhasDoCarne::value(int col) const
{
    if (m_row < 0 || m_row >= m_q->recordCount())
        return QVariant();
    const int base = m_q->fieldCount();
    if (col == base + 2)
        return m_copyright;
    if (col >= base) {
        const QString v = m_extra[size_t(m_row)].value(col - base);
        // An empty composed text is handed over as null, not as an empty string.
        return v.isEmpty() ? QVariant() : QVariant(v);
    }
    return m_q->field(col).value();
}

// Reads a field of any row by name without disturbing the report's position; an unknown field or a
// row out of range gives null.
QVariant LinhasDoCarne::valor(int row, const QString &campo) const
{
    if (row < 0 || row >= m_q->recordCount())
        return QVariant();
    // fieldIndex is not const in the RowSource interface, hence the cast; the implementation here
    // changes no member itself.
    const int c = const_cast<LinhasDoCarne *>(this)->fieldIndex(campo);
    if (c < 0)
        return QVariant();
    const int base = m_q->fieldCount();
    if (c >= base) {
        if (c == base + 2)
            return m_copyright;
        const QString v = m_extra[size_t(row)].value(c - base);
        return v.isEmpty() ? QVariant() : QVariant(v);
    }
    // The cursor is borrowed and put back, because value() reads whatever record the query stands
    // on.
    const int atual = m_q->recNo();
    m_q->setRecNo(row);
    const QVariant v = m_q->field(c).value();
    m_q->setRecNo(atual);
    return v;
}

// Finds the company through the contract's branch and reads six parameters by name. The list has
// six entries in message order, so entry 0 is message 1.
QStringList MensagensPadrao(const QString &cdContrato)
{
    const qlonglong cd = CodigoNumerico(cdContrato);
    // A code that is no number is refused with an exception, unlike the counting functions, which
    // search for -1.
    if (cd < 0)
        throw std::runtime_error("O valor digitado no campo 'Contrato' é inválido!");
    const QVariant idEmpresa = db::Volte(
        QStringLiteral("select F.idEmpresa from tbgFilial F join cntContrato C on C.idFilial = F.idFilial "
                       "where C.cdContrato = :cd limit 1"),
        QStringLiteral("idEmpresa"), {{QStringLiteral("cd"), cd}});
    QStringList msgs;
    // When no company was found, -1 is searched in its place. The max() aggregate still returns
    // one row, whose null becomes an empty text.
    for (int i = 1; i <= 6; ++i)
        msgs << db::Volte(QStringLiteral("select max(vlTexto) as vlTexto from cntParametro "
                                         "where nmParametro = :nm and vlInteger = :emp"),
                          QStringLiteral("vlTexto"),
                          {{QStringLiteral("nm"), QStringLiteral("CARNÊ - Mensagem %1").arg(i)},
                           {QStringLiteral("emp"), idEmpresa.isNull() ? QVariant(-1) : idEmpresa}},
                          QString())
                    .toString();
    return msgs;
}

namespace {

// Supplies :cd, :ini and :lim to the statements below. For 01/2025 to 03/2025 the bounds are 1
// January and 1 April, so an invoice due on 31 March is in and one due on 1 April is out.
QVariantMap Faixa(const QString &cdContrato, const PeriodoReferencias &p)
{
    return {{QStringLiteral("cd"), CodigoNumerico(cdContrato)},
            {QStringLiteral("ini"), p.inicio},
            {QStringLiteral("lim"), p.limite()}};
}

} // namespace

// Matches invoices to recorded booklets by reference month, not by invoice id, so another invoice
// of an already printed month counts as well. The figure is the number of joined rows: a month
// held by two booklets adds two.
int QtdFaturasJaImpressas(const QString &cdContrato, const PeriodoReferencias &p)
{
    return db::Volte(QStringLiteral(
                         "select count(*) as QTD from cntContrato C\n"
                         "  join cntFatura F on F.idContrato = C.idContrato\n"
                         "  join cntCarne CA on CA.idContrato = C.idContrato\n"
                         "  join cntFaturaCarne FC on FC.idCarne = CA.idCarne and FC.cdReferencia = F.cdReferencia\n"
                         " where C.cdContrato = :cd and F.dtVencimento >= :ini and F.dtVencimento < :lim\n"
                         "   and F.dtPago is null and F.flPlano and not F.flExcluida"),
                     QStringLiteral("QTD"), Faixa(cdContrato, p), 0)
        .toInt();
}

// count(F.idArquivo) skips nulls, so invoices not assigned to a file add nothing. There is no
// condition on dtPago.
int QtdFaturasNaGrafica(const QString &cdContrato, const PeriodoReferencias &p)
{
    return db::Volte(QStringLiteral(
                         "select count(F.idArquivo) as qtFaturas from cntFatura F\n"
                         "  join cntContrato C on C.idContrato = F.idContrato\n"
                         " where C.cdContrato = :cd and F.dtVencimento >= :ini and F.dtVencimento < :lim\n"
                         "   and F.flPlano and not F.flExcluida"),
                     QStringLiteral("qtFaturas"), Faixa(cdContrato, p), 0)
        .toInt();
}

// Adds to the previous count the condition that fnBoletosParaImpressao returns a row for the
// invoice, asked for one invoice at a time.
int QtdBoletosNaGrafica(const QString &cdContrato, const PeriodoReferencias &p)
{
    return db::Volte(QStringLiteral(
                         "select count(F.idArquivo) as qtFaturas from cntFatura F\n"
                         "  join cntContrato C on C.idContrato = F.idContrato\n"
                         " where C.cdContrato = :cd and F.idArquivo is not null\n"
                         "   and F.dtVencimento >= :ini and F.dtVencimento < :lim and F.flPlano and not F.flExcluida\n"
                         "   and exists (select 1 from fnBoletosParaImpressao(array[F.idFatura], true))"),
                     QStringLiteral("qtFaturas"), Faixa(cdContrato, p), 0)
        .toInt();
}

bool PossuiHistoricoDeImpressao(const QString &cdContrato)
{
    const QVariantMap cd{{QStringLiteral("cd"), CodigoNumerico(cdContrato)}};
    const int qtdVenda = db::Volte(QStringLiteral("select count(*) as QtdVenda from comVenda "
                                                  "where cdContrato = :cd and not flExcluida and idSolicitacao is not null"),
                                   QStringLiteral("QtdVenda"), cd, 0)
                             .toInt();
    // No sale with a request means there is nothing to compare dates with, and the answer is true
    // without the second query.
    if (qtdVenda == 0)
        return true;
    // The latest sale is the one with the highest idVenda among those not excluded and with a
    // request. A history row dated before dtAtendida does not count, and a null dtAtendida makes
    // the comparison fail, giving false.
    const int qtd = db::Volte(QStringLiteral(
                                  "select count(*) as Qtd from cntHistoricoContrato H\n"
                                  "  join comVenda V on V.cdContrato = H.cdContrato\n"
                                  "  join cpdSolicitacao S on S.idSolicitacao = V.idSolicitacao\n"
                                  " where H.idTipoHistorico in (8, 9) and H.cdContrato = :cd\n"
                                  "   and H.dtHistorico >= S.dtAtendida\n"
                                  "   and V.idVenda = (select max(X.idVenda) from comVenda X where X.cdContrato = :cd\n"
                                  "                       and not X.flExcluida and X.idSolicitacao is not null)"),
                              QStringLiteral("Qtd"), cd, 0)
                        .toInt();
    return qtd > 0;
}

bool GravaCarnes(const TSessaoUsuario &sessao, std::vector<GravacaoCarne> &carnes, const std::function<void()> &saida)
{
    db::Connection &c = *db::mainConnection();
    // The statements of the loop receive the connection c, so they run inside this transaction.
    db::Transaction tr(c);
    bool gravou = false;
    for (GravacaoCarne &g : carnes) {
        // Clears results of an earlier call. A contract skipped below keeps idCarne 0, which tells
        // the caller that no booklet was recorded for it.
        g.idCarne = 0;
        g.idContrato = 0;
        g.referencias.clear();
        QString sql = QStringLiteral(
            "select C.idContrato, F.idFatura, F.cdReferencia from cntContrato C\n"
            "  join cntFatura F on F.idContrato = C.idContrato\n"
            " where C.cdContrato = :cd and F.dtVencimento >= :ini and F.dtVencimento < :lim\n"
            "   and F.dtPago is null and F.flPlano and not F.flExcluida\n");
        if (g.semRemessa)
            sql += QStringLiteral("   and F.dsArqRemessa is null\n");
        sql += QStringLiteral(" order by F.dtVencimento");
        auto q = db::NovaQuery(sql, &c, Faixa(g.cdContrato, g.periodo));
        if (q->isEmpty())
            continue;
        g.idContrato = q->fieldByName(QStringLiteral("idContrato")).asInteger();
        // The booklet row comes first because its returned idCarne is needed by the invoice rows
        // inserted below.
        const QVariantMap r = db::executaProc(QStringLiteral("SPIcntCarne"),
                                              {{QStringLiteral("idContrato"), g.idContrato},
                                               {QStringLiteral("dtImpresso"), QVariant()},
                                               {QStringLiteral("idSolicitacao"), QVariant()},
                                               {QStringLiteral("idCarne"), QVariant(), db::ParamDir::Out}},
                                              &c);
        g.idCarne = r.value(QStringLiteral("idCarne")).toInt();
        for (q->first(); !q->eof(); q->next()) {
            const QString ref = q->fieldByName(QStringLiteral("cdReferencia")).asString().trimmed();
            db::executaProc(QStringLiteral("SPIcntFaturaCarne"),
                            {{QStringLiteral("idCarne"), g.idCarne},
                             {QStringLiteral("cdReferencia"), ref},
                             {QStringLiteral("idFatura"), q->fieldByName(QStringLiteral("idFatura")).value()},
                             {QStringLiteral("idFaturaCarne"), QVariant(), db::ParamDir::Out}},
                            &c);
            g.referencias << ref;
        }
        if (g.eventoEHistorico) {
            db::executaProc(QStringLiteral("SPIcntEventoImpressao"),
                            {{QStringLiteral("idContrato"), g.idContrato},
                             {QStringLiteral("dsSuma"), QStringLiteral("Impressão de Carnê com Referência de %1 Até %2")
                                                            .arg(g.periodo.refInicial(), g.periodo.refFinal())},
                             {QStringLiteral("idEventoContrato"), QVariant(), db::ParamDir::Out}},
                            &c);
            // Type 8 is one of the two history types that PossuiHistoricoDeImpressao looks for, so
            // this row affects that check later.
            db::executaProc(QStringLiteral("SPIcntHistoricoImpressao"),
                            {{QStringLiteral("idTipoHistorico"), 8},
                             {QStringLiteral("dsHistorico"), g.dsHistorico.isEmpty() ? QStringLiteral("IMPRESSÃO DE CARNÊ")
                                                                                     : g.dsHistorico},
                             {QStringLiteral("cdContrato"), CodigoNumerico(g.cdContrato)},
                             {QStringLiteral("idFilial"), sessao.idFilialUsuario > 0 ? QVariant(sessao.idFilialUsuario) : QVariant()},
                             {QStringLiteral("idHistoricoContrato"), QVariant(), db::ParamDir::Out}},
                            &c);
        }
        gravou = true;
    }
    if (!gravou)
        return false;   // nothing to record: the transaction ends without writes
    // Runs after the writes and before the commit: an exception thrown by the callback leaves the
    // function without committing. The ids in carnes are already filled by then, so they are
    // meaningful only after a return of true.
    if (saida)
        saida();
    tr.commit();
    return true;
}

// Expects the internal idContrato, such as the one GravaCarnes stores in its result, not the typed
// contract code.
void MarcaCarneImpressoDaSolicitacao(int idContrato)
{
    db::executaProc(QStringLiteral("SPUcntContratoFlImprimeCarne"),
                    {{QStringLiteral("idContrato"), idContrato}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

} // namespace booklets
