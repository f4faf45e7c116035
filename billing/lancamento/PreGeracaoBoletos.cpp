/*
 * Builds the SQL of the pre-generation report in stages and leaves the query open for the caller.
 * A first query finds which boleto tables exist, and each table then gives a pair of count
 * columns, real or constant zero. The inner select computes these counts per contract and takes
 * the key filters, and the outer select compares them by name. The position of a table in the
 * fixed list ties the column names to the comparisons, so both loops must walk the same list.
 */
#include "billing/lancamento/PreGeracaoBoletos.h"
#include "billing/lancamento/ListasDaTela.h"

#include "core/db/Query.h"
#include "core/db/SqlText.h"

namespace billing {

const QStringList &TabelasBoletoPreGeracao()
{
    // Built once, on the first call, and returned by reference for the life of the program. The
    // position gives the column suffix, so a table inserted in the middle renumbers the columns
    // after it, while one added at the end leaves the others as they are.
    static const QStringList tabelas{
        QStringLiteral("itauBoleto"),         QStringLiteral("braBoleto"),          QStringLiteral("bbBoleto"),
        QStringLiteral("sanBoleto"),          QStringLiteral("graBoleto"),          QStringLiteral("safraBoleto"),
        QStringLiteral("sofisaBoleto"),       QStringLiteral("c6Boleto"),           QStringLiteral("itauBoletoQuietara"),
        QStringLiteral("sanBoletoQuietara"),  QStringLiteral("caixaBoletoVelmora"), QStringLiteral("finBoleto")};
    return tabelas;
}

void MontaQryPreGeracao(db::Query &qry, const FiltroPreGeracao &f)
{
    // Which of the fixed tables this database has (a provider's table may not be installed).
    db::Query existe(qry.connection());
    // to_regclass gives null for a name it can't find instead of raising an error, so an absent
    // table just drops out of the result.
    existe.setSQL(QStringLiteral("select lower(t) as t from unnest(cast(:t as text[])) t where to_regclass(lower(t)) is not null"));
    existe.bind(QStringLiteral("t"), QLatin1Char('{') + TabelasBoletoPreGeracao().join(QLatin1Char(',')) + QLatin1Char('}'));
    existe.open();
    QStringList presentes;
    for (existe.first(); !existe.eof(); existe.next())
        presentes << existe.field(0).asString();

    // Per table: the boletos of the contract's invoices, and those of them with a cancel request queued.
    // The names come from the fixed list above, never from input.
    QString colunas;
    for (int k = 0; k < TabelasBoletoPreGeracao().size(); ++k) {
        // The probe returns lower-case names, so the name is lowered here as well, or contains
        // would miss it.
        const QString t = TabelasBoletoPreGeracao()[k].toLower();
        if (!presentes.contains(t)) {
            // The zero columns keep the outer condition valid for an absent table: 0 = 0 holds, so
            // it excludes no contract.
            colunas += QStringLiteral(", 0 as qtBoletos%1, 0 as qtCancelados%1").arg(k);
            continue;
        }
        // The exists test counts a boleto once however many cancel requests it has. A join would
        // count it once per request, and the two totals could no longer be compared.
        colunas += QStringLiteral(
                       ", (select count(*) from %2 B join cntFatura F on F.idFatura = B.idFatura"
                       "    where F.idContrato = C.idContrato) as qtBoletos%1"
                       ", (select count(*) from %2 B join cntFatura F on F.idFatura = B.idFatura"
                       "    where F.idContrato = C.idContrato and exists (select 1 from %2ArquivoRemessa R"
                       "      where R.idBoleto = B.idBoleto and R.cdMovimento = '02')) as qtCancelados%1")
                       .arg(k)
                       .arg(t);
    }
    QString sql = QStringLiteral(
                      "select X.* from ("
                      " select C.idContrato, C.cdContrato, C.dtAdesao, P.nmPessoa, FL.nmFilial, FA.nmFilialAdministrativa,"
                      "        R.nmRegional,"
                      "        (select count(*) from cntFatura F where F.idContrato = C.idContrato) as qtFaturas%1"
                      "   from cntContrato C"
                      "   join tbgPessoa P on P.idPessoa = C.idPessoa"
                      "   join tbgFilial FL on FL.idFilial = C.idFilial"
                      "   left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = FL.idFilialAdministrativa"
                      "   left join tbgRegional R on R.idRegional = FL.idRegional"
                      "  where C.idStatus in (1, 4)")
                      .arg(colunas);
    qry.close();
    // The filters below bind their keys to qry while their text is being built, so old parameters
    // must be cleared before them and not after.
    qry.clearParams();
    // The regional and the administrative branch come from left joins. Without a filter a contract
    // lacking them stays in, but with one its null key matches nothing and it drops out.
    sql += FiltraPorChaves(qry, QStringLiteral("R.idRegional"), QStringLiteral("regionais"), f.Regionais);
    sql += FiltraPorChaves(qry, QStringLiteral("FA.idFilialAdministrativa"), QStringLiteral("filiaisAdm"), f.FiliaisAdm);
    sql += FiltraPorChaves(qry, QStringLiteral("FL.idFilial"), QStringLiteral("filiais"), f.Filiais);
    sql += QStringLiteral(") X where X.qtFaturas <= :qtFaturas");
    // Every table must balance. A contract with 2 boletos in one table and 1 cancelled fails on 2
    // = 1, with both cancelled it passes, and with no boletos at all it passes on 0 = 0.
    for (int k = 0; k < TabelasBoletoPreGeracao().size(); ++k)
        sql += QStringLiteral(" and X.qtBoletos%1 = X.qtCancelados%1").arg(k);
    sql += QStringLiteral(" order by X.nmFilial, X.cdContrato");
    qry.bind(QStringLiteral("qtFaturas"), f.QtFaturas);
    qry.setSQL(sql);
    qry.open();
}

} // namespace billing
