/*
 * Builds and opens the two boleto reports on a query supplied by the caller. Each report fills one
 * SQL template per selected bank with that bank's tables, name and paying codes, then joins the
 * parts into a single sorted result. The branch and visibility filter is appended to each part,
 * and the values are bound once by name for the whole statement. The caller reads the rows from
 * the same query afterwards.
 */
#include "counterline/boletos/RelatoriosOndrela.h"

#include "core/db/Query.h"

#include <QStringList>

namespace ondrela {

namespace {

// These texts are pasted into the SQL, not bound, so they must remain constants of the program.
// codigos is already a quoted list ready for "in (...)".
struct Banco {
    const char *boleto, *retorno, *nome, *codigos;
};
const Banco kBradesco = {"cardBoleto", "cardBoletoArquivoRetorno", "BRADESCO", "'06', '15', '17'"};
const Banco kItau = {"cardBoletoItau", "cardBoletoArquivoRetornoItau", "ITAÚ", "'06', '07', '08'"};

// Any value other than the two single banks selects both.
QList<Banco> bancos(BancoFiltro f)
{
    if (f == BancoFiltro::Bradesco)
        return {kBradesco};
    if (f == BancoFiltro::Itau)
        return {kItau};
    return {kBradesco, kItau};
}

// The branches of the filters among the user's visible ones (own branch and visibility list).
const char *const kLocais =
    "   and (:adm = 0 or F.idFilialAdministrativa = :adm) and (:filial = 0 or B.idFilialEmite = :filial)"
    "   and (B.idFilialEmite in (select VF.idFilial from segVisibilidadeFilial VF where VF.idUsuario = :usuario)"
    "        or B.idFilialEmite = (select U.idFilial from segUsuario U where U.idPessoa = :usuario))";

// A filter of 0 switches off only its own condition. The user's visibility test still applies, so
// asking for a branch the user cannot see gives no rows.
void bindLocais(db::Query &q, const FiltroBoletosOndrela &f)
{
    q.bind(QStringLiteral("adm"), f.idFilialAdm).bind(QStringLiteral("filial"), f.idFilial);
    q.bind(QStringLiteral("usuario"), f.idUsuario);
}

} // namespace

// A boleto is listed only when both signs of settlement are absent: no dtProcessamento and no
// return record with a paying code. Records with other codes do not remove it. The end date is
// inclusive: fim 31/01 becomes "before 01/02", which keeps boletos issued late on the 31st.
void AbreBoletosNaoBaixados(db::Query &q, const FiltroBoletosOndrela &f)
{
    QStringList partes;
    for (const Banco &b : bancos(f.banco))
        partes << QStringLiteral(
            "select B.idBoleto, B.dtVencimento, B.dtEmissao, B.dsNossoNumero, B.nnDocumento, B.vlDocumento,"
            "       FA.nmFilialAdministrativa, F.nmFilial, '%3' as nmBanco"
            "  from %1 B join tbgFilial F on F.idFilial = B.idFilialEmite"
            "  left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa"
            " where B.dtProcessamento is null and B.dtEmissao >= :ini and B.dtEmissao < cast(:fim as date) + 1"
            "   and not exists (select 1 from %2 R where R.idBoleto = B.idBoleto and R.cdMovimento in (%4))")
                      .arg(QLatin1String(b.boleto), QLatin1String(b.retorno), QString::fromUtf8(b.nome), QLatin1String(b.codigos))
                  + QLatin1String(kLocais);
    q.close();
    // "union all" suffices, since each part reads its own table and carries its bank's name, so no
    // row can repeat across parts.
    q.setSQL(QStringLiteral("select * from (") + partes.join(QStringLiteral(" union all "))
             + QStringLiteral(") X order by X.nmFilialAdministrativa, X.nmFilial, X.dsNossoNumero"));
    q.setModoRelatorio(true);
    bindLocais(q, f);
    q.bind(QStringLiteral("ini"), f.inicio).bind(QStringLiteral("fim"), f.fim);
    q.open();
}

// The return records are left-joined so that a boleto settled by hand still appears when it has
// none. With both date filters on, a boleto must satisfy both; with both off, settled boletos of
// any date are listed.
void AbreBoletosBaixados(db::Query &q, const FiltroBoletosOndrela &f)
{
    QStringList partes;
    for (const Banco &b : bancos(f.banco))
        partes << QStringLiteral(
            "select B.idBoleto, B.dsNossoNumero, B.dtEmissao, B.nnDocumento, B.dtVencimento, B.vlDocumento, B.dtPago,"
            "       B.vlLiquido, B.dtCredito, F.nmFilial, FA.nmFilialAdministrativa, '%3' as nmBanco"
            "  from %1 B join tbgFilial F on F.idFilial = B.idFilialEmite"
            "  left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa"
            "  left join %2 R on R.idBoleto = B.idBoleto"
            " where (R.cdMovimento in (%4) or B.flBaixadaManualmente)"
            "   and (not :porPagamento or (B.dtPago >= :iniPag and B.dtPago < cast(:fimPag as date) + 1))"
            "   and (not :porCredito or (B.dtCredito >= :iniCred and B.dtCredito < cast(:fimCred as date) + 1))")
                      .arg(QLatin1String(b.boleto), QLatin1String(b.retorno), QString::fromUtf8(b.nome), QLatin1String(b.codigos))
                  + QLatin1String(kLocais);
    q.close();
    // Both banks: a union, which drops identical rows; one bank: a row per settling record.
    q.setSQL(QStringLiteral("select * from (") + partes.join(QStringLiteral(" union "))
             + QStringLiteral(") X order by X.nmFilial, X.dsNossoNumero"));
    q.setModoRelatorio(true);
    bindLocais(q, f);
    q.bind(QStringLiteral("porPagamento"), f.porPagamento).bind(QStringLiteral("porCredito"), f.porCredito);
    // The parameters stand in the SQL even when a filter is off, so they need a value. 01/01/1900
    // merely fills the place: "not :porPagamento" is then true and the dates do not affect the
    // result.
    q.bind(QStringLiteral("iniPag"), f.porPagamento ? f.inicioPagamento : QDate(1900, 1, 1));
    q.bind(QStringLiteral("fimPag"), f.porPagamento ? f.fimPagamento : QDate(1900, 1, 1));
    q.bind(QStringLiteral("iniCred"), f.porCredito ? f.inicioCredito : QDate(1900, 1, 1));
    q.bind(QStringLiteral("fimCred"), f.porCredito ? f.fimCredito : QDate(1900, 1, 1));
    q.open();
}

} // namespace ondrela
