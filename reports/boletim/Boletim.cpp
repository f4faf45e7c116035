/*
 * Builds the SQL of the bulletin's sections, each as a ConsultaMontada pairing the text with its
 * named values; only BaseDoBoletim runs statements here. ChecaDatas turns typed dates into a
 * Filtro, and the section functions chain helpers that append a common table, a join or conditions
 * opening with " and". Order matters, as later fragments name the aliases and tables of earlier
 * ones. The after-sales sections share the set X, read from the source tables or from one
 * temporary table; boletim::mensal answers for a single month instead of free ranges.
 */
#include "reports/boletim/Boletim.h"

namespace boletim {

namespace {

using db::ConsultaMontada;

// Name and key of a row's group in the branch structure (F, FA, R).
QString nome(int a)
{
    // Grouping 1 is the administrative branch and 2 the branch; whatever else falls to the
    // regional, so a value out of range still gives valid SQL.
    return a == 1 ? QStringLiteral("trim(FA.nmFilialAdministrativa)") : a == 2 ? QStringLiteral("trim(F.nmFilial)")
                                                                             : QStringLiteral("trim(R.nmRegional)");
}
QString chave(int a)
{
    // Must choose the same level as nome, since figures are shown under the name but joined to
    // Grupos by this key.
    return a == 1 ? QStringLiteral("FA.idFilialAdministrativa") : a == 2 ? QStringLiteral("F.idFilial")
                                                                         : QStringLiteral("R.idRegional");
}
// The same in the optical chain (region R, store FA, unit F).
QString nomeOtica(int a)
{
    // F is left joined in some queries, so a sale may have no unit; its name becomes '' and such
    // sales form one group instead of a null one.
    return a == 1 ? QStringLiteral("trim(FA.nmLoja)") : a == 2 ? QStringLiteral("coalesce(trim(F.nmUnidade), '')")
                                                               : QStringLiteral("trim(R.nmRegiao)");
}

// A range on a column: from the start on, before the day after the end; nothing when not used.
void faixa(ConsultaMontada &c, const QString &coluna, const QString &param, const QDate &ini, const QDate &fim)
{
    // Only the start is tested, so a filter with a start must have its end too. The range 01/03 to
    // 31/03 becomes >= 01/03 and < 01/04, which keeps a record stamped 31/03 at 18:00 that <=
    // 31/03 would lose.
    if (ini.isNull())
        return;
    c.texto(QStringLiteral(" and %1 >= :%2Ini and %1 < :%2Fim").arg(coluna, param))
        .valor(param + QStringLiteral("Ini"), ini)
        .valor(param + QStringLiteral("Fim"), fim.addDays(1));
}
// The attendance range, as parameters atenIni and atenFim. The caller picks the column that counts
// as attendance in its section, such as S.dtAtendida, POS.dtFinalizado or RE.dtRegistro.
void atendimento(ConsultaMontada &c, const Filtro &f, const QString &coluna)
{
    faixa(c, coluna, QStringLiteral("aten"), f.iniAtendimento, f.fimAtendimento);
}
// The second range has names of its own, segIni and segFim, so that it can stand beside the
// attendance range in one statement. It falls on the sale, joining or order date, according to the
// section.
void segunda(ConsultaMontada &c, const Filtro &f, const QString &coluna)
{
    faixa(c, coluna, QStringLiteral("seg"), f.iniSegunda, f.fimSegunda);
}

// To be added after a from that already has the branch as F. The inner join on
// segVisibilidadeFilial keeps just the branches the user may see, so a statement with this text
// must also bind :usuario.
const QString kFilial = QStringLiteral(
    " join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa"
    " join tbgRegional R on R.idRegional = F.idRegional"
    " join segVisibilidadeFilial VF on VF.idFilial = F.idFilial and VF.idUsuario = :usuario");

// SQL twin of Intervalo: bounds and labels must stay equal in both, and PosVendaIntervaloEnvio
// picks its columns by these labels. Null days stay null, 2 gives '00 - 02', 3 gives '03 - 05',
// and a negative count falls in the first band.
QString banda(const QString &dias)
{
    return QStringLiteral("case when %1 is null then null when %1 <= 2 then '00 - 02' when %1 <= 5 then '03 - 05'"
                          " when %1 <= 8 then '06 - 08' when %1 <= 15 then '09 - 15' when %1 <= 30 then '16 - 30'"
                          " else '31 - acima' end").arg(dias);
}

// One part of the after-sales base set (its rejections come after, for the whole set at once); `inicio` is
// the part's start date (or null), `parte` its number (1 sales, 2 contracts, 3 add-ons) and `tipoBoletim`
// whether the map and interval sections count its row.
QString colunasBase(const Filtro &f, const QString &inicio, int parte, const QString &tipoBoletim)
{
    // Date minus date gives whole days in PostgreSQL, hence the cast: a sale of 10/03 requested on
    // 14/03 gives 4, band '03 - 05'. `inicio` must be a date too, as banda compares the result
    // with integers.
    const QString dias = QStringLiteral("(cast(S.dtSolicitacao as date) - %1)").arg(inicio);
    // The parts are put together by union all, so their columns come from this one place to keep
    // number, order and types alike. The seven texts go in with a single arg call, so nothing
    // inside an inserted expression is taken for a marker. QtdAtendida is 1 or 0 so that the
    // sections can sum it.
    return QStringLiteral(
               "select S.idSolicitacao, cast(S.dtSolicitacao as date) as dtSolicitacao,"
               " cast(extract(day from S.dtSolicitacao) as integer) as DiaSolicitacao, OP.idOperacao, OP.nmOperacao,"
               " coalesce(R.cdCor, 'clWindow') as cdCor, %1 as nmDados, %2 as idDados,"
               " case when S.dtAtendida is not null then 1 else 0 end as QtdAtendida,"
               " %3 as dtAdesao, %4 as qtdDiasIntervalo, %5 as Intervalo, %6 as nnParte, %7 as flTipoBoletim"
               " from cpdSolicitacao S join tbgFilial F on F.idFilial = S.idFilial")
               .arg(nome(f.agrupamento), chave(f.agrupamento), inicio, dias, banda(dias), QString::number(parte), tipoBoletim) +
           kFilial + QStringLiteral(" join cpdOperacao OP on OP.idOperacao = S.idOperacao");
}

// The optional conditions every part ends with.
void fimDaParte(ConsultaMontada &c, const Filtro &f, const QString &colunaSegunda)
{
    // Each condition starts with " and", so the part must already have its where. The parts repeat
    // the same parameter names, with the same values from f.
    segunda(c, f, colunaSegunda);
    atendimento(c, f, QStringLiteral("S.dtAtendida"));
    c.locais(f.idRegional, f.idFilialAdm, f.idFilial).lista(QStringLiteral("S.idOperacao"), QStringLiteral("ops"), f.operacoes);
}

// A short attendance period (up to about two months): its requests come through their attendance date's
// index and their sales, contracts and rejections are read by key, each a lookup of its own ("offset 0"
// keeping it one), instead of reading those tables whole and joining them by hash, which only pays over
// a longer period (or none).
bool periodoCurto(const Filtro &f)
{
    // 01/01 to 04/03 of a common year is exactly 62 days and still short; 05/03 is not. Without an
    // attendance range the answer is false, however short the second range is.
    return !f.iniAtendimento.isNull() && f.iniAtendimento.daysTo(f.fimAtendimento) <= 62;
}

// The sale of each request S as V: by key over a short period, else joined to the whole table.
QString vendaDaSolicitacao(const Filtro &f, const QString &colunas)
{
    // `colunas` must name each column of V that the part uses later, because the lateral subquery
    // exposes nothing else. The joined form has them all, so one missing from the list would fail
    // over short periods alone.
    return periodoCurto(f) ? QStringLiteral(" cross join lateral (select %1 from comVenda V"
                                            " where V.idSolicitacao = S.idSolicitacao offset 0) V").arg(colunas)
                           : QStringLiteral(" join comVenda V on V.idSolicitacao = S.idSolicitacao");
}

// The base set's parts into `c`. With soVendas (map and interval): sale requests only of the chosen sale types
// (or those flagged for the bulletin), no contract requests, add-on requests unfiltered by sale type.
void partesBase(ConsultaMontada &c, const Filtro &f, bool soVendas)
{
    // The parts exclude one another: 1 takes operations with flSolicitacao false, 2 those with it
    // true except operation 10, 3 operation 10 alone. A request therefore cannot come in through
    // two parts of the union.
    c.valor(QStringLiteral("usuario"), f.idUsuario).valor(QStringLiteral("tipos"), db::ArrayDeChaves(f.tiposVenda));
    // Computed for the full set as well, so that a section reading the temporary table can pick
    // its rows by flTipoBoletim. It is the same test as the one added below for soVendas, and the
    // two must change together; coalesce makes a null flag false, as the where below would treat
    // it.
    const QString tipoBoletim = f.tiposVenda.isEmpty() ? QStringLiteral("coalesce(T.flBoletimAdmPosVenda, false)")
                                                       : QStringLiteral("T.idTipoVenda = any (cast(:tipos as integer[]))");
    c.texto(colunasBase(f, QStringLiteral("cast(V.dtVenda as date)"), 1, tipoBoletim) +
            vendaDaSolicitacao(f, QStringLiteral("V.dtVenda, V.idTipoVenda, V.flExcluida")) +
            QStringLiteral(" join comTipoVenda T on T.idTipoVenda = V.idTipoVenda"
                           " where OP.flSolicitacao = false and V.flExcluida = false"));
    if (soVendas) {
        // Once sale types are chosen, the table's own flag no longer matters: choosing types 3 and
        // 7 keeps the sales of those two, flagged or not.
        if (f.tiposVenda.isEmpty())
            c.texto(QStringLiteral(" and T.flBoletimAdmPosVenda"));
        else
            c.lista(QStringLiteral("T.idTipoVenda"), QStringLiteral("tipos"), f.tiposVenda);
    }
    fimDaParte(c, f, QStringLiteral("V.dtVenda"));
    if (!soVendas) {
        // The contract of a request, when it has a single-use service.
        const QString unico = QStringLiteral("exists (select 1 from cntServicoContrato SC join cntServico SS on SS.idServico = SC.idServico"
                                             " where SC.idContrato = V.idContrato and SS.flUnico)");
        // The null is cast to date so that the column agrees in type with the other parts and the
        // subtraction stays valid; days and band come out null. The second range still works, on
        // the contract's own dtAdesao. Both forms apply `unico`, the short one inside the lateral
        // subquery, where V is the contract itself.
        c.texto(QStringLiteral(" union all ") + colunasBase(f, QStringLiteral("cast(null as date)"), 2, QStringLiteral("false")) +
                (periodoCurto(f) ? QStringLiteral(" cross join lateral (select V.idContrato, V.dtAdesao from cntContrato V"
                                                  " where V.idContrato = S.idContrato and %1 offset 0) V"
                                                  " where OP.flSolicitacao = true and S.idOperacao <> 10").arg(unico)
                                 : QStringLiteral(" join cntContrato V on V.idContrato = S.idContrato"
                                                  " where OP.flSolicitacao = true and S.idOperacao <> 10 and ") + unico));
        fimDaParte(c, f, QStringLiteral("V.dtAdesao"));
    }
    // An add-on request is one row, whatever the number of services it adds; only its own add-ons are read.
    c.texto(QStringLiteral(" union all ") + colunasBase(f, QStringLiteral("V.dtAdesao"), 3, QStringLiteral("true")) +
            QStringLiteral(" join lateral (select min(A.dtAdesao) as dtAdesao from vwVendaAditivo A"
                           " where A.idSolicitacao = S.idSolicitacao having count(*) > 0) V on true"
                           " where S.idOperacao = 10 and OP.flSolicitacao = true"));
    // An aggregate without group by answers one row even over nothing, so "having count(*) > 0" is
    // what drops requests with no add-on. The earliest dtAdesao stands for the request: add-ons of
    // 05/03 and 09/03 give 05/03, both for the interval and for this range.
    fimDaParte(c, f, QStringLiteral("V.dtAdesao"));
}

// One fixed name is enough because a temporary table belongs to its connection. It also means one
// bulletin at a time on each: a second BaseDoBoletim on the same connection replaces the first
// one's table.
const QString kTabelaBase = QStringLiteral("tmpBoletimPosVenda");

// The base set as the statement's first common table X, one row per request. The parts are read once (B);
// the rejections of the set's requests are then read together (RJ), not looked up request by request.
// The map and interval sections need no rejections. With `base`, X is that bulletin's table.
ConsultaMontada comBase(const Filtro &f, bool soVendas = false, const BaseDoBoletim *base = nullptr)
{
    // The ranges, places and operations of f are not applied again, so f must be the filter the
    // table was built from. The where gives the rows partesBase would yield with soVendas: no part
    // 2, and sales of the wanted types, add-ons being flagged true.
    if (base)
        return ConsultaMontada(QStringLiteral("with X as not materialized (select * from %1%2)")
                                   .arg(kTabelaBase, soVendas ? QStringLiteral(" where nnParte <> 2 and flTipoBoletim")
                                                              : QString()));
    // With soVendas the parts are X itself, which then lacks the QtdRejeitada columns; otherwise
    // they are B, and X is made from B further down.
    ConsultaMontada c(soVendas ? QStringLiteral("with X as materialized (") : QStringLiteral("with B as materialized ("));
    partesBase(c, f, soVendas);
    if (soVendas)
        return c.texto(QStringLiteral(")"));
    // max over 0 and 1 makes each a yes or no per request, not a count: three open rejections give
    // aberta 1. A request with one open and one corrected has 1 in both.
    const QString marcas = QStringLiteral("max(case when RJ.dtRetificada is null then 1 else 0 end) as aberta,"
                                          " max(case when RJ.dtRetificada is not null then 1 else 0 end) as corrigida");
    // coalesce turns the nulls of a request without rejections into 0, so that the sections can
    // sum these columns.
    const QString colunasX = QStringLiteral(
        ", X as (select B.idSolicitacao, B.dtSolicitacao, B.DiaSolicitacao, B.idOperacao, B.nmOperacao, B.cdCor, B.nmDados,"
        " B.idDados, B.QtdAtendida, coalesce(RJ.aberta, 0) as QtdRejeitada, coalesce(RJ.corrigida, 0) as QtdRejeitadaCorrigida,"
        " B.dtAdesao, B.qtdDiasIntervalo, B.Intervalo, B.nnParte, B.flTipoBoletim");
    // Over a short period each request's rejections are read by its key.
    if (periodoCurto(f))
        return c.texto(QStringLiteral(")") + colunasX +
                       QStringLiteral(" from B left join lateral (select %1 from cpdRejeicao RJ"
                                      " where RJ.idSolicitacao = B.idSolicitacao) RJ on true)").arg(marcas));
    // Over a longer period the rejections are grouped by request before the join, so the left join
    // cannot multiply the rows of B.
    return c.texto(QStringLiteral("), RJ as (select RJ.idSolicitacao, %1 from cpdRejeicao RJ"
                                  " join B on B.idSolicitacao = RJ.idSolicitacao group by RJ.idSolicitacao)").arg(marcas) +
                   colunasX + QStringLiteral(" from B left join RJ on RJ.idSolicitacao = B.idSolicitacao)"));
}

// The groups of the active visible branches of the business (", Grupos as (...)").
void grupos(ConsultaMontada &c, const Filtro &f)
{
    // Bound here because a statement whose X comes from the temporary table has no other fragment
    // that does it.
    c.valor(QStringLiteral("usuario"), f.idUsuario);
    // Gives the sections their list of groups, so that one with nothing to count still shows with
    // zeros. The text opens with a comma and must follow an earlier common table. distinct is
    // needed as several branches share an administrative branch or regional; the colour is part of
    // it, so a group with two colours gives two rows.
    c.texto(QStringLiteral(", Grupos as (select distinct %1 as nmVevev, %2 as idVevev, coalesce(R.cdCor, 'clWindow') as cdCor"
                           " from tbgFilial F join tbgRegional R on R.idRegional = F.idRegional and not coalesce(R.flDesativada, false)"
                           " join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa"
                           " and not coalesce(FA.flDesativada, false)"
                           " join segVisibilidadeFilial VF on VF.idFilial = F.idFilial and VF.idUsuario = :usuario"
                           " where not coalesce(F.flDesativada, false) and F.idRamoDeAtividade = 1")
                .arg(nome(f.agrupamento), chave(f.agrupamento)));
    // The places belong to the where of Grupos, so they must come before the closing parenthesis.
    c.locais(f.idRegional, f.idFilialAdm, f.idFilial).texto(QStringLiteral(")"));
}

QString porcento(const QString &parte, const QString &todo)
{
    return QStringLiteral("case when coalesce(%2, 0) > 0 then cast(%1 as numeric) * 100 / %2 else 0 end").arg(parte, todo);
}

// The shares of detractors and promoters among `total` graded answers (the sums of det and pro of `t`) and
// the NPS; `arredonda`: the shares to two places, the NPS to none.
QString nps(const QString &t, const QString &total, bool arredonda)
{
    // coalesce covers a group whose left join found no answers, where sum gives null.
    const QString det = QStringLiteral("coalesce(sum(%1.det), 0)").arg(t), pro = QStringLiteral("coalesce(sum(%1.pro), 0)").arg(t);
    // The expression goes in first and the number of places second, which works because these
    // expressions hold no markers of their own.
    const auto r = [arredonda](const QString &x, int casas) {
        return arredonda ? QStringLiteral("round(%1, %2)").arg(x).arg(casas) : x;
    };
    // The NPS is taken from the sums, not from the two rounded shares: of 7 answers, 1 detractor
    // and 2 promoters give 14.29 and 28.57, and an NPS of 14. It is negative when detractors
    // outnumber promoters.
    return r(porcento(det, total), 2) + QStringLiteral(" as prDetrator, ") + r(porcento(pro, total), 2) +
           QStringLiteral(" as prPromotor, ") + r(porcento(pro + QStringLiteral(" - ") + det, total), 0) + QStringLiteral(" as NPS");
}

// The service orders of the after-service sections: one row per order, with its group.
void ordens(ConsultaMontada &c, const Filtro &f)
{
    c.valor(QStringLiteral("usuario"), f.idUsuario);
    // Starts without a comma, so it has to be the first common table after the caller's "with ".
    // The inner joins on PF and PS add no column but drop orders whose deceased or requester has
    // no tbgPessoaFisica row. The branch is that of destination, and a null flOSDeMembro or
    // flOsForaAtuacao counts as false and keeps the order.
    c.texto(QStringLiteral("O as (select O.idOS, O.cdOS, O.dtOS, %1 as nmDados, %2 as idDados from funOS O"
                           " join tbgPessoaFisica PF on PF.idPessoa = O.idFalecido"
                           " join tbgPessoaFisica PS on PS.idPessoa = O.idSolicitante"
                           " join tbgFilial F on F.idFilial = O.idFilialDestino")
                .arg(nome(f.agrupamento), chave(f.agrupamento)) +
            kFilial + QStringLiteral(" where not coalesce(O.flOSDeMembro, false) and not coalesce(O.flOsForaAtuacao, false)"));
    segunda(c, f, QStringLiteral("O.dtOS"));
    c.locais(f.idRegional, f.idFilialAdm, f.idFilial).texto(QStringLiteral(")"));
}

// The after-service calls (status 1) of the orders, in the attendance range when one is used.
void chamadas(ConsultaMontada &c, const Filtro &f)
{
    // Reads O, so ordens must come first. Nothing limits an order to one call, so P may hold an
    // idOS more than once.
    c.texto(QStringLiteral(", P as (select POS.idPosOS, POS.idOS from funPOSOS POS join O on O.idOS = POS.idOS"
                           " where POS.idPosOSStatus = 1"));
    atendimento(c, f, QStringLiteral("POS.dtFinalizado"));
    c.texto(QStringLiteral(")"));
}

// An after-service summary, one row per group: its orders, their calls (PO: per order) and `colunas` from
// the `tabelas` joined by `juncoes`; with an attendance range, only the orders called in it.
ConsultaMontada resumoDasOrdens(const Filtro &f, const QString &tabelas, const QString &colunas, const QString &juncoes)
{
    // A `tabelas` text opens with a comma and must give at most one row per idOS, as PO does,
    // because QtdOS counts the joined rows. An order with two calls has one PO row with qtd 2 and
    // adds 1 to QtdOS and 2 to QtdPosVenda; joined to P directly it would add 2 orders.
    ConsultaMontada c(QStringLiteral("with "));
    ordens(c, f);
    chamadas(c, f);
    c.texto(QStringLiteral(", PO as (select idOS, count(*) as qtd from P group by idOS)") + tabelas +
            QStringLiteral(" select O.nmDados, count(*)::integer as QtdOS, coalesce(sum(PO.qtd), 0)::integer as QtdPosVenda, ") +
            colunas + QStringLiteral(" from O left join PO on PO.idOS = O.idOS") + juncoes);
    // Makes the left join act as an inner one: P then holds just the calls in the range, and an
    // order without any has no PO row. With no range, orders not called stay in and count with 0
    // calls.
    if (!f.iniAtendimento.isNull())
        c.texto(QStringLiteral(" where PO.idOS is not null"));
    return c.texto(QStringLiteral(" group by O.nmDados order by O.nmDados"));
}

QString pivotNotas(const QString &fonte)
{
    QString s;
    // `fonte` is a table alias, used both as the row counted and for its vlNota. Turn 7 adds the
    // column Nota7, the rows whose vlNota is 7; nullif shows a grade without answers as null
    // instead of 0.
    for (int n = 0; n <= 10; ++n)
        s += QStringLiteral(", nullif(count(%1) filter (where %1.vlNota = %2), 0) as Nota%2").arg(fonte).arg(n);
    return s;
}

// The optical sales with their store, region and unit (`unidadeObrigatoria`: the summary's inner join).
void vendasOtica(ConsultaMontada &c, const Filtro &f, bool unidadeObrigatoria)
{
    // The mandatory form also asks that the unit belong to the sale's store; the other keeps sales
    // with no unit. "where true" gives the conditions below something to follow, since the first
    // of them may be missing.
    c.texto(QStringLiteral("V as (select V.idVenda, V.cdVenda, V.dtVenda, V.idPessoa, %1 as nmDados"
                           " from dbComercial.tbgVenda V join dbComercial.tbgLoja FA on FA.idLoja = V.idLoja"
                           " join dbComercial.tbgRegiao R on R.idRegiao = FA.idRegiao %2 dbComercial.tbgUnidade F"
                           " on F.idUnidade = V.idUnidade%3 where true")
                .arg(nomeOtica(f.agrupamento), unidadeObrigatoria ? QStringLiteral("join") : QStringLiteral("left join"),
                     unidadeObrigatoria ? QStringLiteral(" and F.idLoja = FA.idLoja") : QString()));
    segunda(c, f, QStringLiteral("V.dtVenda"));
    // The filter's three place keys mean region, store and unit here, not regional, administrative
    // branch and branch.
    c.chave(QStringLiteral("FA.idRegiao"), QStringLiteral("reg"), f.idRegional)
        .chave(QStringLiteral("FA.idLoja"), QStringLiteral("fa"), f.idFilialAdm)
        .chave(QStringLiteral("F.idUnidade"), QStringLiteral("fil"), f.idFilial)
        .texto(QStringLiteral(")"));
}
// The ended calls (status 2) of those sales, in the attendance range when one is used.
void chamadasOtica(ConsultaMontada &c, const Filtro &f)
{
    // Needs V from vendasOtica. Nothing limits a sale to one ended call, so whoever joins PT to
    // sales must group it by sale first or count calls instead of sales.
    c.texto(QStringLiteral(", PT as (select PT.idPosVenda, PT.idVenda, PT.nnNPS, PT.idFeedBack from dbComercial.comPosVenda PT"
                           " join V on V.idVenda = PT.idVenda where PT.idStatusPosVenda = 2"));
    atendimento(c, f, QStringLiteral("PT.dtFim"));
    c.texto(QStringLiteral(")"));
}

} // namespace

// C++ twin of banda, for days already counted. The tests run upwards and the first match wins, so
// each needs just its upper bound: 9 fails the first three and stops at 15, giving '09 - 15'.
// Negative days answer '00 - 02'.
QString Intervalo(int dias)
{
    if (dias <= 2) return QStringLiteral("00 - 02");
    if (dias <= 5) return QStringLiteral("03 - 05");
    if (dias <= 8) return QStringLiteral("06 - 08");
    if (dias <= 15) return QStringLiteral("09 - 15");
    if (dias <= 30) return QStringLiteral("16 - 30");
    return QStringLiteral("31 - acima");
}

// Checks the typed dates and fills f with them. An empty mensagem means that f can be used;
// otherwise campo names the field to correct, and f may be half filled, as each date is written
// while it is read. The attendance range goes before the second one and the start before the end,
// and the first failure returns, so the user gets one message at a time.
Checagem ChecaDatas(const Datas &d, Filtro &f)
{
    Checagem r;
    // All four are cleared first, so an unticked range stays null, which faixa reads as no
    // condition, and dates of an earlier call cannot linger.
    f.iniAtendimento = f.fimAtendimento = f.iniSegunda = f.fimSegunda = QDate();
    if (!d.chkAtendimento && !d.chkSegunda) {
        r.mensagem = QStringLiteral("Filtro Por Pelo Menos um Tipo de Data");
        r.campo = QStringLiteral("chkAdesao");
        return r;
    }
    // The text must fit dd/MM/yyyy and be a real day: 31/02/2024 or an empty field gives an
    // invalid date, and so the message.
    const auto le = [](const QString &t) { return QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy")); };
    const auto checa = [&](const QString &ini, const QString &fim, QDate &di, QDate &df, const QString &msgIni,
                           const QString &campoIni, const QString &msgFim, const QString &campoFim) {
        di = le(ini);
        if (!di.isValid()) {
            r.mensagem = msgIni;
            r.campo = campoIni;
            return false;
        }
        df = le(fim);
        if (!df.isValid()) {
            r.mensagem = msgFim;
            r.campo = campoFim;
            return false;
        }
        return true;
    };
    if (d.chkAtendimento) {
        if (!checa(d.iniAtendimento, d.fimAtendimento, f.iniAtendimento, f.fimAtendimento,
                   QStringLiteral("Informe a data inicial do Atendimento"), QStringLiteral("dtIniAtendimento"),
                   QStringLiteral("Informe a data Final do Atendimento"), QStringLiteral("dtFimAtendimento")))
            return r;
        r.periodo = QStringLiteral("Atendimento: ") + d.iniAtendimento + QStringLiteral(" Até ") + d.fimAtendimento;
    }
    if (d.chkSegunda) {
        if (!checa(d.iniSegunda, d.fimSegunda, f.iniSegunda, f.fimSegunda,
                   QStringLiteral("Informe a data inicial da Adesão"), QStringLiteral("dtIniAdesao"),
                   QStringLiteral("Informe a data Final da Adesão"), QStringLiteral("dtFimAdesao")))
            return r;
        // The separator is needed just when the attendance came first. Both ranges give, for
        // example, "Atendimento: 01/03/2024 Até 31/03/2024 | Adesão: 01/02/2024 Até 29/02/2024",
        // with the dates as typed.
        if (!r.periodo.isEmpty())
            r.periodo += QStringLiteral(" | ");
        r.periodo += QStringLiteral("Adesão: ") + d.iniSegunda + QStringLiteral(" Até ") + d.fimSegunda;
    }
    return r;
}

// ---- after-sales

db::ConsultaMontada BasePosVenda(const Filtro &f)
{
    // The same statement whose rows BaseDoBoletim keeps in its table, here to be run on its own.
    return comBase(f).texto(QStringLiteral(" select * from X"));
}

// Stores the full base set once, so that several sections can read it without rebuilding it. The
// object must live until the statements built with it have run, not just been built, and they must
// run on this same connection, as no other sees the table. The connection in turn must outlive the
// object, whose destructor uses it.
BaseDoBoletim::BaseDoBoletim(const Filtro &f, db::Connection *c) : m_conn(c)
{
    db::Query q(c);
    // Clears a table that an earlier object may have left on the connection; with it there, the
    // create would fail. The pg_temp prefix keeps the drop away from an ordinary table of that
    // name.
    q.setSQL(QStringLiteral("drop table if exists pg_temp.%1").arg(kTabelaBase));
    q.execSQL();
    // The full set is stored, contract requests included; the map and interval sections narrow it
    // when they read it.
    const ConsultaMontada base = comBase(f).texto(QStringLiteral(" select * from X"));
    q.setSQL(QStringLiteral("create temp table %1 as ").arg(kTabelaBase) + base.sql());
    q.bind(base.valores());
    q.setModoRelatorio(true);
    q.execSQL();
    // A temporary table is never analysed by the server itself; the sections' plans need its figures.
    q.clearParams();
    // The report mode and the bound values were for the create; the analyze takes no parameters.
    q.setModoRelatorio(false);
    q.setSQL(QStringLiteral("analyze %1").arg(kTabelaBase));
    q.execSQL();
}

BaseDoBoletim::~BaseDoBoletim()
{
    // An exception leaving a destructor would end the program, so whatever the drop throws stops
    // here.
    try {
        db::Query q(m_conn);
        q.setSQL(QStringLiteral("drop table if exists pg_temp.%1").arg(kTabelaBase));
        q.execSQL();
    } catch (...) {
        // A connection lost takes its temporary tables with it.
    }
}

// One row per group and colour. RejeicaoXAtendida sets open plus corrected against attended: 3 + 1
// over 16 gives 25.00. greatest(..., 1) avoids a division by zero, so 2 rejected with none
// attended give 200.00. A request with both open and corrected rejections weighs twice in it.
db::ConsultaMontada PosVendaTipo(const Filtro &f, const BaseDoBoletim *base)
{
    return comBase(f, false, base).texto(QStringLiteral(
        " select nmDados, cdCor, count(*)::integer as QtdSolicitada, sum(QtdAtendida)::integer as QtdAtendida,"
        " sum(QtdRejeitada)::integer as QtdRejeitada, sum(QtdRejeitadaCorrigida)::integer as QtdRejeitadaCorrigida,"
        " round(cast(sum(QtdRejeitada) + sum(QtdRejeitadaCorrigida) as numeric) / greatest(sum(QtdAtendida), 1) * 100, 2)"
        " as RejeicaoXAtendida from X group by nmDados, cdCor order by nmDados, cdCor"));
}

// The counts of PosVendaTipo split by operation: a request has one operation, so a group's rows
// here add up to its row there, as long as both read the same X.
db::ConsultaMontada PosVendaTipoSolicitacao(const Filtro &f, const BaseDoBoletim *base)
{
    return comBase(f, false, base).texto(QStringLiteral(
        " select nmDados, cdCor, nmOperacao, count(*)::integer as QtdSolicitada, sum(QtdAtendida)::integer as QtdAtendida,"
        " sum(QtdRejeitada)::integer as QtdRejeitada, sum(QtdRejeitadaCorrigida)::integer as QtdRejeitadaCorrigida"
        " from X group by nmDados, cdCor, nmOperacao order by nmDados, cdCor, nmOperacao"));
}

// A full grid of the groups in Grupos by rejection type, zeros included. Unlike PosVendaTipo it
// counts the rejections themselves, so a request with three of them adds 3. In a group with 8
// rejections, a type with 2 has PercentualDados 25.00. TotalGeral is the sum over C, repeated on
// each row.
db::ConsultaMontada PosVendaTipoRejeicao(const Filtro &f, const BaseDoBoletim *base)
{
    ConsultaMontada c = comBase(f, false, base);
    // Comes once X is closed and before C and T. It applies the places of f itself, which keeps
    // the groups in line with the figures.
    grupos(c, f);
    // One row per rejection, open or corrected, of the base set's requests.
    return c.texto(QStringLiteral(
        ", C as (select X.idDados, RJ.idTipoRejeicao, count(*) as qtd from X"
        " join cpdRejeicao RJ on RJ.idSolicitacao = X.idSolicitacao group by X.idDados, RJ.idTipoRejeicao)"
        ", T as (select idDados, sum(qtd) as total from C group by idDados)"
        " select RR.dsTipoRejeicao, G.nmVevev as nmDados, G.cdCor,"
        " coalesce(C.qtd, 0)::integer as QTD_Dados, coalesce(T.total, 0)::integer as TotalDados,"
        " (select coalesce(sum(qtd), 0) from C)::integer as TotalGeral,"
        " round(") + porcento(QStringLiteral("coalesce(C.qtd, 0)"), QStringLiteral("T.total")) + QStringLiteral(
        ", 2) as PercentualDados, RR.idTipoRejeicao, G.idVevev as idDados"
        " from Grupos G cross join cpdTipoRejeicao RR"
        " left join C on C.idDados = G.idVevev and C.idTipoRejeicao = RR.idTipoRejeicao"
        " left join T on T.idDados = G.idVevev"
        " order by G.nmVevev, G.cdCor, 1"));
}

// The join starts from the days of vwAuxDia, so a day without requests still comes, under 'VAZIO'
// and with zeros. The day is that of the month, so 05/03 and 05/04 add up in one row. Day 5 gives
// '05', '05_T' and '05_P'. PercentualDados is the day's share of the group's total: 4 of 20 gives
// 20.00.
db::ConsultaMontada PosVendaMapaSolicitacoes(const Filtro &f, const BaseDoBoletim *base)
{
    return comBase(f, true, base).texto(QStringLiteral(
        ", C as (select nmDados, DiaSolicitacao, count(*) as qtd from X group by nmDados, DiaSolicitacao)"
        ", TG as (select nmDados, count(*) as total from X group by nmDados)"
        ", TD as (select DiaSolicitacao, count(*) as total from X group by DiaSolicitacao)"
        " select coalesce(C.nmDados, 'VAZIO') as nmDados, lpad(D.Dia::text, 2, '0') as Dia,"
        " lpad(D.Dia::text, 2, '0') || '_T' as DiaSolicitacao_T, lpad(D.Dia::text, 2, '0') || '_P' as DiaSolicitacao_P,"
        " coalesce(C.qtd, 0)::integer as QTD_Dados, coalesce(TG.total, 0)::integer as QTD_TotalDados,"
        " coalesce(TD.total, 0)::integer as QTD_TotalDia, round(") +
        porcento(QStringLiteral("coalesce(C.qtd, 0)"), QStringLiteral("TG.total")) + QStringLiteral(
        ", 2) as PercentualDados from vwAuxDia D left join C on C.DiaSolicitacao = D.Dia"
        " left join TG on TG.nmDados = C.nmDados left join TD on TD.DiaSolicitacao = D.Dia"
        " order by 1, 2"));
}

db::ConsultaMontada PosVendaIntervaloEnvio(const Filtro &f, const BaseDoBoletim *base)
{
    QString colunas;
    // Each band gets a pair of columns, the count as "00 - 02_T" and the share as "00 - 02_P",
    // quoted because of the spaces. The labels of Faixas must equal those written by banda, or a
    // column would stay at 0.
    for (const QString &b : Faixas())
        colunas += QStringLiteral(", coalesce(sum(C.qtd) filter (where C.Intervalo = '%1'), 0)::integer as \"%1_T\""
                                  ", coalesce(sum(C.qtd) filter (where C.Intervalo = '%1'), 0) * 100.0 / TG.total as \"%1_P\"")
                       .arg(b);
    // TG has just the groups found in X, so TG.total is at least 1 and the division needs no
    // guard. The shares are not rounded: 1 of 8 gives 12.5. A row without a start date would count
    // in the total but in no band.
    return comBase(f, true, base).texto(QStringLiteral(
        ", C as (select nmDados, Intervalo, count(*) as qtd from X group by nmDados, Intervalo)"
        ", TG as (select nmDados, count(*) as total from X group by nmDados)"
        " select TG.nmDados") + colunas + QStringLiteral(
        " from TG join C on C.nmDados = TG.nmDados group by TG.nmDados, TG.total order by TG.nmDados"));
}

db::ConsultaMontada PosVendaAuditoriaMotivo(const Filtro &f)
{
    // Goes by sales, not requests: the group comes from the sale's branch, and the left join to
    // comPosVenda repeats a sale for each of its records. A sale enters when its request was
    // attended, a contract with its cdContrato exists and it is no older than the start kept in
    // cntParametro; without that parameter min gives null and the fixed date stands in.
    ConsultaMontada c(QStringLiteral("with X as (select %1 as nmDados, %2 as idDados, V.idVenda, PV.idPosVendaStatus,"
                                     " coalesce(VS.nmStatus, 'Não Atendida') as Tipo"
                                     " from comVenda V left join comPosVenda PV on PV.idVenda = V.idVenda"
                                     " left join comPosVendaStatus VS on VS.idPosVendaStatus = PV.idPosVendaStatus"
                                     " join cpdSolicitacao S on S.idSolicitacao = V.idSolicitacao"
                                     " join tbgFilial F on F.idFilial = V.idFilial")
                          .arg(nome(f.agrupamento), chave(f.agrupamento)) +
                      kFilial + QStringLiteral(
                          " where S.dtAtendida is not null and V.flExcluida = false"
                          " and exists (select 1 from cntContrato C where C.cdContrato = V.cdContrato)"
                          " and V.dtVenda >= coalesce((select min(PR.vlData) from cntParametro PR"
                          " where PR.nmParametro = 'dtInicioAuditoriaPosVenda'), timestamp '2019-10-01')"));
    c.valor(QStringLiteral("usuario"), f.idUsuario);
    segunda(c, f, QStringLiteral("V.dtVenda"));
    atendimento(c, f, QStringLiteral("S.dtAtendida"));
    // Operations are tested on the request and sale types on the sale, all within X, so the
    // parenthesis that ends X comes last.
    c.locais(f.idRegional, f.idFilialAdm, f.idFilial)
        .lista(QStringLiteral("S.idOperacao"), QStringLiteral("ops"), f.operacoes)
        .lista(QStringLiteral("V.idTipoVenda"), QStringLiteral("tipos"), f.tiposVenda)
        .texto(QStringLiteral(")"));
    // In the counts made over these groups, a sale with records in two statuses counts in both
    // rows but once in the total, and a sale with no status counts in the total alone. A status
    // with 4 of 10 sales shows 40.00, and the rows of a group need not add up to 100.
    grupos(c, f);
    // A sale counts once per group and status, however many after-sales records it has.
    return c.texto(QStringLiteral(
        ", C as (select idDados, idPosVendaStatus, count(distinct idVenda) as qtd from X"
        " where idPosVendaStatus is not null group by idDados, idPosVendaStatus)"
        ", T as (select idDados, count(distinct idVenda) as total from X group by idDados)"
        " select RR.nmStatus as Tipo, G.nmVevev as nmDados, G.cdCor, coalesce(C.qtd, 0)::integer as QTD_Dados,"
        " coalesce(T.total, 0)::integer as TotalDados, (select count(distinct idVenda) from X)::integer as TotalGeral,"
        " round(") + porcento(QStringLiteral("coalesce(C.qtd, 0)"), QStringLiteral("T.total")) + QStringLiteral(
        ", 2) as PercentualDados from Grupos G cross join comPosVendaStatus RR"
        " left join C on C.idDados = G.idVevev and C.idPosVendaStatus = RR.idPosVendaStatus"
        " left join T on T.idDados = G.idVevev order by G.nmVevev, G.cdCor, RR.nmStatus"));
}

// ---- after-service

db::ConsultaMontada PosServicoResumo(const Filtro &f)
{
    // N counts graded answers, not calls, and just those to questions marked flNota. Grades 10, 9,
    // 8 and 4 on one order give calc 4, pro 2 and det 1, so shares of 25.00 and 50.00 and an NPS
    // of 25. Grouping by order gives the single row per idOS that resumoDasOrdens needs.
    return resumoDasOrdens(
        f,
        QStringLiteral(", N as (select P.idOS, count(*) as calc, count(*) filter (where RP.vlNota <= 6) as det,"
                       " count(*) filter (where RP.vlNota >= 9) as pro from P join funRespostaPosOS RP on RP.idPosOS = P.idPosOS"
                       " join funPerguntaPosOS Q on Q.idPerguntaPosOS = RP.idPerguntaPosOS"
                       " where Q.flNota and RP.vlNota is not null group by P.idOS)"),
        QStringLiteral("coalesce(sum(N.det), 0)::integer as QtdDetrator, coalesce(sum(N.pro), 0)::integer as QtdPromotor,"
                       " coalesce(sum(N.calc), 0)::integer as QtCalculoNPS, ") +
            nps(QStringLiteral("N"), QStringLiteral("sum(N.calc)"), true),
        QStringLiteral(" left join N on N.idOS = O.idOS"));
}

db::ConsultaMontada PosServicoResumoIndiceInsatisfacao(const Filtro &f)
{
    // Complaints are counted per order before the join, and their share is taken over the calls,
    // not the orders: 2 complaints for 8 calls give 25.00, and a group without calls gives 0. With
    // an attendance range, the orders called in it bring all their complaints, whatever the date
    // of these.
    return resumoDasOrdens(
        f,
        QStringLiteral(", RE as (select RE.idOS, count(*) as qtd from funInformacaoExtra RE join O on O.idOS = RE.idOS"
                       " where RE.idTipoInclusao = 2 group by RE.idOS)"),
        QStringLiteral("coalesce(sum(RE.qtd), 0)::integer as QtdReclamacao, round(") +
            porcento(QStringLiteral("coalesce(sum(RE.qtd), 0)"), QStringLiteral("sum(PO.qtd)")) + QStringLiteral(", 2) as prProporcao"),
        QStringLiteral(" left join RE on RE.idOS = O.idOS"));
}

db::ConsultaMontada PosServicoResumoReclamacaoPorTipo(const Filtro &f)
{
    // chamadas is left out, so a complaint counts here even if its order was not called.
    ConsultaMontada c(QStringLiteral("with "));
    ordens(c, f);
    // The attendance range on the complaint's registration date, as the detailed list.
    c.texto(QStringLiteral(", RE as (select O.nmDados, TA.idTipoAssunto, trim(TA.nmTipoAssunto) as nmTipoAssunto"
                           " from O join funInformacaoExtra RE on RE.idOS = O.idOS and RE.idTipoInclusao = 2"
                           " join funTipoAssunto TA on TA.idTipoAssunto = RE.idTipoAssunto where true"));
    atendimento(c, f, QStringLiteral("RE.dtRegistro"));
    // T is made from the same RE as C, so a group in C has a total of at least 1. QtdReclamacao is
    // that total, repeated on each row of the group: 3 complaints of a type out of 12 give 25.00.
    return c.texto(QStringLiteral(
        "), C as (select nmDados, idTipoAssunto, nmTipoAssunto, count(*) as qtd from RE group by 1, 2, 3)"
        ", T as (select nmDados, count(*) as total from RE group by nmDados)"
        " select C.nmDados, C.nmTipoAssunto, C.qtd::integer as QtdTipoAssunto, T.total::integer as QtdReclamacao,"
        " round(C.qtd * 100.0 / T.total, 2) as prProporcao from C join T on T.nmDados = C.nmDados"
        " order by C.nmDados, C.nmTipoAssunto"));
}

db::ConsultaMontada PosServicoResumoPorNota(const Filtro &f)
{
    // Answers can be joined straight to the orders because nothing but answers is counted. The
    // joins are inner ones, so a group without a graded answer does not appear.
    ConsultaMontada c(QStringLiteral("with "));
    ordens(c, f);
    chamadas(c, f);
    return c.texto(QStringLiteral(" select O.nmDados") + pivotNotas(QStringLiteral("RP")) + QStringLiteral(
        " from O join P on P.idOS = O.idOS join funRespostaPosOS RP on RP.idPosOS = P.idPosOS"
        " where RP.vlNota is not null group by O.nmDados order by O.nmDados"));
}

db::ConsultaMontada PosServicoReclamacaoDetalhada(const Filtro &f)
{
    ConsultaMontada c(QStringLiteral("with "));
    ordens(c, f);
    // dtOS goes out as text with the day first, which would sort 01/12 before 02/01; dtOrdem
    // carries the real date beside it.
    c.texto(QStringLiteral(" select O.nmDados, O.cdOS, to_char(O.dtOS, 'DD/MM/YYYY') as dtOS, trim(I.nmCliente) as nmCliente,"
                           " trim(A.nmTipoAssunto) as nmTipoAssunto, cast(O.dtOS as date) as dtOrdem, I.idInforExtra"
                           " from O join funInformacaoExtra I on I.idOS = O.idOS"
                           " join funTipoAssunto A on A.idTipoAssunto = I.idTipoAssunto where true"));
    atendimento(c, f, QStringLiteral("I.dtRegistro"));
    // Position 5 is the trimmed nmTipoAssunto; idInforExtra comes last to settle ties.
    return c.texto(QStringLiteral(" order by O.nmDados, cast(O.dtOS as date), 5, I.idInforExtra"));
}

// The result columns that match the order by of PosServicoReclamacaoDetalhada, in the same
// sequence, with dtOrdem standing for the date. A change to that order has to be repeated here.
const QStringList &ChavesReclamacaoDetalhada()
{
    static const QStringList k{QStringLiteral("nmDados"), QStringLiteral("dtOrdem"), QStringLiteral("nmTipoAssunto"),
                               QStringLiteral("idInforExtra")};
    return k;
}

// ---- optical

db::ConsultaMontada PosVendaOticaResumo(const Filtro &f)
{
    // The unit is mandatory here, so a sale without one, or whose unit belongs to another store,
    // is left out.
    ConsultaMontada c(QStringLiteral("with "));
    vendasOtica(c, f, true);
    chamadasOtica(c, f);
    // PV sums the calls by sale first, so a sale counts once in QtdVenda. The exists makes a call
    // count once as a complaint, however many negative rows it matches. The shares are taken over
    // all ended calls, graded or not, and stay unrounded: 3 complaints in 8 calls give 37.5.
    c.texto(QStringLiteral(
        ", PV as (select PT.idVenda, count(*) as qtd, count(*) filter (where PT.nnNPS <= 6) as det,"
        " count(*) filter (where PT.nnNPS >= 9) as pro,"
        " count(*) filter (where exists (select 1 from dbComercial.comFeedback FB"
        " join dbComercial.comTipoFeedback T on T.idTipoFeedback = FB.idTipoFeedback"
        " where FB.idFeedback = PT.idFeedBack and T.flNegativo)) as rec from PT group by PT.idVenda)"
        " select V.nmDados, count(*)::integer as QtdVenda, coalesce(sum(PV.qtd), 0)::integer as QtdPosVenda,"
        " coalesce(sum(PV.det), 0)::integer as QtdDetrator, coalesce(sum(PV.pro), 0)::integer as QtdPromotor,"
        " coalesce(sum(PV.rec), 0)::integer as QtdReclamacao,"
        " ") + porcento(QStringLiteral("coalesce(sum(PV.rec), 0)"), QStringLiteral("sum(PV.qtd)")) +
        QStringLiteral(" as prReclamacao, ") + nps(QStringLiteral("PV"), QStringLiteral("sum(PV.qtd)"), false) +
        QStringLiteral(" from V left join PV on PV.idVenda = V.idVenda"));
    // PT was already cut to the range, so a sale without a call in it has no PV row and leaves the
    // count of sales.
    if (!f.iniAtendimento.isNull())
        c.texto(QStringLiteral(" where PV.idVenda is not null"));
    return c.texto(QStringLiteral(" group by V.nmDados order by V.nmDados"));
}

db::ConsultaMontada PosVendaOticaPorNota(const Filtro &f)
{
    ConsultaMontada c(QStringLiteral("with "));
    vendasOtica(c, f, false);
    chamadasOtica(c, f);
    QString notas;
    // pivotNotas reads vlNota, while the optical grade is nnNPS on the call itself, hence a loop
    // of its own. Both markers take the same n.
    for (int n = 0; n <= 10; ++n)
        notas += QStringLiteral(", nullif(count(PT.idPosVenda) filter (where PT.nnNPS = %1), 0) as Nota%1").arg(n);
    // The test on nnNPS sits in the on clause; in a where it would drop the groups without a
    // graded call, which now stay with null in all the grades. For the same reason an attendance
    // range lowers the counts but removes no group.
    return c.texto(QStringLiteral(" select V.nmDados") + notas + QStringLiteral(
        " from V left join PT on PT.idVenda = V.idVenda and PT.nnNPS is not null group by V.nmDados order by V.nmDados"));
}

db::ConsultaMontada PosVendaOticaFeedback(const Filtro &f)
{
    // Starts from the feedback itself and reaches the sale by its idVenda, so no after-sales call
    // is needed. vwUsuario gives no column, but its inner join leaves out feedback whose user is
    // not there.
    ConsultaMontada c(QStringLiteral(
        "select %1 as nmDados, V.cdVenda, to_char(V.dtVenda, 'DD/MM/YYYY') as dtVenda, P.nmPessoa, T.dsTipoFeedback"
        " from dbComercial.comFeedback FB join dbComercial.comTipoFeedback T on T.idTipoFeedback = FB.idTipoFeedback"
        " join dbComercial.vwUsuario U on U.idUsuario = FB.idUsuario join dbComercial.tbgVenda V on V.idVenda = FB.idVenda"
        " join dbComercial.tbgLoja FA on FA.idLoja = V.idLoja join dbComercial.vwPessoa P on P.idPessoa = V.idPessoa"
        " join dbComercial.tbgRegiao R on R.idRegiao = FA.idRegiao left join dbComercial.tbgUnidade F on F.idUnidade = V.idUnidade"
        " where true").arg(nomeOtica(f.agrupamento)));
    segunda(c, f, QStringLiteral("V.dtVenda"));
    atendimento(c, f, QStringLiteral("FB.dtRegistro"));
    c.chave(QStringLiteral("FA.idRegiao"), QStringLiteral("reg"), f.idRegional)
        .chave(QStringLiteral("FA.idLoja"), QStringLiteral("fa"), f.idFilialAdm)
        .chave(QStringLiteral("F.idUnidade"), QStringLiteral("fil"), f.idFilial);
    // Sorted by the date itself, because the dtVenda that goes out is text with the day first.
    return c.texto(QStringLiteral(" order by 1, cast(V.dtVenda as date), T.dsTipoFeedback"));
}

} // namespace boletim

namespace boletim::mensal {

namespace {

using db::ConsultaMontada;

// For statements in which S is the request, after an existing where. The audited part of
// ListaTabela, where S is the sale, goes without it.
const QString kOperacoesFora = QStringLiteral(" and S.idOperacao not in (1, 2, 4)");

void mes(ConsultaMontada &c, const Filtro &f, const QString &coluna)
{
    // Expects f.mes to be the first day of the month, as Competencia gives it: 01/12/2023 becomes
    // >= 01/12/2023 and < 01/01/2024. The parameter names are fixed, so a statement can hold one
    // month, on as many columns as it needs.
    c.texto(QStringLiteral(" and %1 >= :mesIni and %1 < :mesFim").arg(coluna))
        .valor(QStringLiteral("mesIni"), f.mes)
        .valor(QStringLiteral("mesFim"), f.mes.addMonths(1));
}

// Requests of the visible branches (S on F, FA, R), with the chosen places.
QString solicitacoes(const Filtro &f, const QString &colunas)
{
    // `colunas` follows the name and the colour, so the parts of a union must pass the same number
    // of values in the same order. The text ends with joins: the caller adds the where and binds
    // :usuario.
    return QStringLiteral("select %1 as nmDados, coalesce(R.cdCor, 'clWindow') as cdCor, %2"
                          " from cpdSolicitacao S join tbgFilial F on F.idFilial = S.idFilial")
               .arg(nome(f.agrupamento), colunas) +
           kFilial;
}

// The open rejections of the month's not attended requests.
void rejeicoes(ConsultaMontada &c, const Filtro &f, const QString &juncao = QString())
{
    // The extra join has to stand before the where, hence the parameter. The month falls on the
    // day of the rejection, so a request of an earlier month counts if it was rejected in this
    // one.
    c.texto(QStringLiteral(" join cpdRejeicao RE on RE.idSolicitacao = S.idSolicitacao") + juncao +
            QStringLiteral(" where S.dtAtendida is null and RE.dtRetificada is null") + kOperacoesFora);
    mes(c, f, QStringLiteral("RE.dtRejeitada"));
    c.locais(f.idRegional, f.idFilialAdm, f.idFilial);
}

QString percentual(const QString &parte, const QString &todo)
{
    return QStringLiteral("case when %2 > 0 then round(cast(%1 as numeric) / %2, 2) * 100 else 0 end").arg(parte, todo);
}

// The shares of grades 0 to 6 and 9 to 10 among the answered calls of each group G, their NPS, in name order.
QString notasDoGrupo()
{
    const QString n06 = percentual(QStringLiteral("QtdNota06"), QStringLiteral("QtdPosVenda")),
                  n910 = percentual(QStringLiteral("QtdNota910"), QStringLiteral("QtdPosVenda"));
    // The end of a select list, to follow a comma, on a table G that has nmDados, QtdPosVenda,
    // QtdNota06 and QtdNota910. The NPS is the difference of the two rounded shares: with 8 calls,
    // 5 high grades and 1 low one give 63, 13 and 50.
    return n06 + QStringLiteral(" as perc06, ") + n910 + QStringLiteral(" as perc910, (") + n910 + QStringLiteral(" - ") + n06 +
           QStringLiteral(") as NPS from G order by nmDados");
}

void vendasDoMes(ConsultaMontada &c, const Filtro &f)
{
    // Monthly counterpart of vendasOtica with the unit mandatory; it must directly follow "with ".
    c.texto(QStringLiteral("V as (select V.idVenda, %1 as nmDados from dbComercial.tbgVenda V"
                           " join dbComercial.tbgLoja FA on FA.idLoja = V.idLoja"
                           " join dbComercial.tbgRegiao R on R.idRegiao = FA.idRegiao"
                           " join dbComercial.tbgUnidade F on F.idUnidade = V.idUnidade and F.idLoja = FA.idLoja where true")
                .arg(nomeOtica(f.agrupamento)));
    mes(c, f, QStringLiteral("V.dtVenda"));
    c.chave(QStringLiteral("FA.idRegiao"), QStringLiteral("reg"), f.idRegional)
        .chave(QStringLiteral("FA.idLoja"), QStringLiteral("fa"), f.idFilialAdm)
        .chave(QStringLiteral("F.idUnidade"), QStringLiteral("fil"), f.idFilial)
        .texto(QStringLiteral(")"));
}

} // namespace

// Reads a month typed as MM/yyyy by putting a first day before it: "03/2024" gives 01/03/2024 and
// true. "13/2024" gives false and an invalid date, which must not reach mes.
bool Competencia(const QString &texto, QDate &primeiroDia)
{
    primeiroDia = QDate::fromString(QStringLiteral("01/") + texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return primeiroDia.isValid();
}

db::ConsultaMontada ListaTabela(const Filtro &f)
{
    // Four sets are stacked, each with 1 in its own column and 0 in the others, so one group by
    // sets the totals side by side with no join to multiply rows. Each set has its own date: a
    // request of February attended in March counts in March as attended alone, so attended may
    // exceed requested.
    ConsultaMontada c(QStringLiteral("select nmDados, cdCor, sum(s)::integer as QtdSolicitada, sum(a)::integer as QtdAtendida,"
                                     " sum(r)::integer as QtdRejeitada, sum(au)::integer as QtdAuditada from ("));
    c.valor(QStringLiteral("usuario"), f.idUsuario);
    // This first part names the union's columns s, a, r and au; the later parts go by position.
    c.texto(solicitacoes(f, QStringLiteral("1 as s, 0 as a, 0 as r, 0 as au")) + QStringLiteral(" where true") + kOperacoesFora);
    mes(c, f, QStringLiteral("S.dtSolicitacao"));
    c.locais(f.idRegional, f.idFilialAdm, f.idFilial);
    c.texto(QStringLiteral(" union all ") + solicitacoes(f, QStringLiteral("0, 1, 0, 0")) + QStringLiteral(" where true") + kOperacoesFora);
    mes(c, f, QStringLiteral("S.dtAtendida"));
    c.locais(f.idRegional, f.idFilialAdm, f.idFilial);
    // One row per open rejection.
    c.texto(QStringLiteral(" union all ") + solicitacoes(f, QStringLiteral("0, 0, 1, 0")));
    // A request with two open rejections in the month therefore adds 2 to QtdRejeitada.
    rejeicoes(c, f);
    // One row per audited after-sales record of the month's sales, on the sale's branch.
    c.texto(QStringLiteral(" union all select %1, coalesce(R.cdCor, 'clWindow'), 0, 0, 0, 1 from comPosVenda RE"
                           " join comVenda S on S.idVenda = RE.idVenda join cpdSolicitacao SS on SS.idSolicitacao = S.idSolicitacao"
                           " join tbgFilial F on F.idFilial = S.idFilial")
                .arg(nome(f.agrupamento)) +
            kFilial + QStringLiteral(" where SS.dtAtendida is not null and RE.idPosVendaStatus = 1 and S.flExcluida = false"));
    // In this part S is the sale and SS its request, so the month is that of the sale.
    mes(c, f, QStringLiteral("S.dtVenda"));
    c.locais(f.idRegional, f.idFilialAdm, f.idFilial);
    return c.texto(QStringLiteral(") X group by nmDados, cdCor order by nmDados"));
}

db::ConsultaMontada RankRejeicao(const Filtro &f)
{
    // Goes through rejeicoes like ListaTabela, so for the same filter the quantities add up to its
    // QtdRejeitada, apart from rejections whose type is not in cpdTipoRejeicao. Equal quantities
    // are put in name order.
    ConsultaMontada c(QStringLiteral("select T.dsTipoRejeicao as dsTiporejeicao, count(*)::integer as Qtd"
                                     " from cpdSolicitacao S join tbgFilial F on F.idFilial = S.idFilial") + kFilial);
    c.valor(QStringLiteral("usuario"), f.idUsuario);
    rejeicoes(c, f, QStringLiteral(" join cpdTipoRejeicao T on T.idTipoRejeicao = RE.idTipoRejeicao"));
    return c.texto(QStringLiteral(" group by T.dsTipoRejeicao order by Qtd desc, 1"));
}

db::ConsultaMontada RankStatus(const Filtro &f)
{
    // The left joins keep a sale without an after-sales record, under 'Não Atendida'. A sale with
    // two records of one status counts once; with two statuses it counts in both, so the
    // quantities may add up to more than the sales.
    ConsultaMontada c(QStringLiteral("select coalesce(VS.nmStatus, 'Não Atendida') as nmStatus, count(distinct V.idVenda)::integer as Qtd"
                                     " from comVenda V join cpdSolicitacao S on S.idSolicitacao = V.idSolicitacao"
                                     " join tbgFilial F on F.idFilial = V.idFilial") +
                      kFilial + QStringLiteral(
                          " left join comPosVenda PV on PV.idVenda = V.idVenda"
                          " left join comPosVendaStatus VS on VS.idPosVendaStatus = PV.idPosVendaStatus"
                          " where S.dtAtendida is not null and V.flExcluida = false"
                          " and exists (select 1 from cntContrato C where C.cdContrato = V.cdContrato)"));
    c.valor(QStringLiteral("usuario"), f.idUsuario);
    mes(c, f, QStringLiteral("V.dtVenda"));
    c.locais(f.idRegional, f.idFilialAdm, f.idFilial);
    return c.texto(QStringLiteral(" group by 1 order by Qtd desc, 1"));
}

db::ConsultaMontada ListaRegionaisOS(const Filtro &f)
{
    // O stays open here: the month and the places below belong to its where, and the next text
    // begins with the parenthesis that closes it. The branch is that of registration, not of
    // destination as in ordens.
    ConsultaMontada c(QStringLiteral("with O as (select O.idOS, %1 as nmDados, coalesce(R.cdCor, 'clWindow') as cdCor"
                                     " from funOS O join tbgFilial F on F.idFilial = O.idFilialCadastro")
                          .arg(nome(f.agrupamento)) +
                      kFilial + QStringLiteral(" where not coalesce(O.flOSDeMembro, false)"));
    c.valor(QStringLiteral("usuario"), f.idUsuario);
    // The month limits the orders alone; their calls, answers and complaints count whatever their
    // date. Joined directly, an order with 2 calls and 3 complaints would give 6 rows; summed by
    // order first, it gives one row with 2 and 3.
    mes(c, f, QStringLiteral("O.dtOS"));
    c.locais(f.idRegional, f.idFilialAdm, f.idFilial);
    // Calls, complaints and graded answers each counted by their own keys.
    return c.texto(QStringLiteral(
        "), P as (select POS.idOS, count(*) as qtd from funPOSOS POS join O on O.idOS = POS.idOS"
        " where POS.idPosOSStatus = 1 group by POS.idOS)"
        ", N as (select POS.idOS, count(*) filter (where RP.vlNota between 0 and 6) as n06,"
        " count(*) filter (where RP.vlNota between 9 and 10) as n910 from funPOSOS POS join O on O.idOS = POS.idOS"
        " join funRespostaPosOS RP on RP.idPosOS = POS.idPosOS where POS.idPosOSStatus = 1 group by POS.idOS)"
        ", IE as (select IE.idOS, count(*) as qtd from funInformacaoExtra IE join O on O.idOS = IE.idOS"
        " where IE.idTipoInclusao = 2 group by IE.idOS)"
        ", G as (select O.nmDados, O.cdCor, count(*) as QtdOs, coalesce(sum(P.qtd), 0) as QtdPosVenda,"
        " coalesce(sum(IE.qtd), 0) as QtdRejeicao, coalesce(sum(N.n06), 0) as QtdNota06, coalesce(sum(N.n910), 0) as QtdNota910"
        " from O left join P on P.idOS = O.idOS left join N on N.idOS = O.idOS left join IE on IE.idOS = O.idOS"
        " group by O.nmDados, O.cdCor)"
        " select nmDados, cdCor, QtdOs::integer as QtdOs, QtdPosVenda::integer as QtdPosVenda, QtdRejeicao::integer as QtdRejeicao,"
        " QtdNota06::integer as QtdNota06, QtdNota910::integer as QtdNota910, ") +
        notasDoGrupo());
}

db::ConsultaMontada ListaTipoRejeicaoOS(const Filtro &f)
{
    // Takes the same orders as ListaRegionaisOS, by registration branch, member flag and month, so
    // the quantities of a group add up to its QtdRejeicao there, apart from complaints whose
    // subject is not in funTipoAssunto.
    ConsultaMontada c(QStringLiteral("select %1 as nmDados, trim(TA.nmTipoAssunto) as nmTipoAssunto, coalesce(R.cdCor, 'clWindow') as cdCor,"
                                     " count(*)::integer as QtdRejeicao from funOS O"
                                     " join funInformacaoExtra IE on IE.idOS = O.idOS and IE.idTipoInclusao = 2"
                                     " join funTipoAssunto TA on TA.idTipoAssunto = IE.idTipoAssunto"
                                     " join tbgFilial F on F.idFilial = O.idFilialCadastro")
                          .arg(nome(f.agrupamento)) +
                      kFilial + QStringLiteral(" where not coalesce(O.flOSDeMembro, false)"));
    c.valor(QStringLiteral("usuario"), f.idUsuario);
    mes(c, f, QStringLiteral("O.dtOS"));
    c.locais(f.idRegional, f.idFilialAdm, f.idFilial);
    return c.texto(QStringLiteral(" group by 1, 2, 3 order by 1, 2"));
}

db::ConsultaMontada DadosOtica(const Filtro &f)
{
    // Built like ListaRegionaisOS with sales in place of orders: calls are summed by sale in PV,
    // then by group in G. The month is that of the sale, so a call ended later still counts.
    ConsultaMontada c(QStringLiteral("with "));
    vendasDoMes(c, f);
    // A call without nnNPS counts in QtdPosVenda but in neither grade band, which lowers both
    // shares: 4 calls graded 9, 1 graded 3 and 3 without a grade give 50, 13 and an NPS of 37.
    return c.texto(QStringLiteral(
        ", PV as (select P.idVenda, count(*) as qtd, count(*) filter (where P.nnNPS between 0 and 6) as n06,"
        " count(*) filter (where P.nnNPS between 9 and 10) as n910,"
        " count(*) filter (where exists (select 1 from dbComercial.comFeedback FB"
        " join dbComercial.comTipoFeedback T on T.idTipoFeedback = FB.idTipoFeedback"
        " where FB.idFeedback = P.idFeedBack and T.flNegativo)) as rec"
        " from dbComercial.comPosVenda P join V on V.idVenda = P.idVenda where P.idStatusPosVenda = 2 group by P.idVenda)"
        ", G as (select V.nmDados, count(*) as QtdVenda, coalesce(sum(PV.qtd), 0) as QtdPosVenda,"
        " coalesce(sum(PV.rec), 0) as QtdRejeicao, coalesce(sum(PV.n06), 0) as QtdNota06, coalesce(sum(PV.n910), 0) as QtdNota910"
        " from V left join PV on PV.idVenda = V.idVenda group by V.nmDados)"
        " select nmDados, QtdVenda::integer as QtdVenda, QtdPosVenda::integer as QtdPosVenda, QtdRejeicao::integer as QtdRejeicao,"
        " QtdNota06::integer as QtdNota06, QtdNota910::integer as QtdNota910, ") +
        notasDoGrupo());
}

db::ConsultaMontada RejeicoesOtica(const Filtro &f)
{
    // Starts from the sale and reaches the feedback through its ended calls; the joins there are
    // inner ones, so a group without negative feedback does not appear. The unit is left joined,
    // so a sale without one still counts, under '' when the grouping is by unit.
    ConsultaMontada c(QStringLiteral("select %1 as nmDados, T.dsTipoFeedback, count(*)::integer as QtdRejeicao"
                                     " from dbComercial.tbgVenda V join dbComercial.tbgLoja FA on FA.idLoja = V.idLoja"
                                     " join dbComercial.tbgRegiao R on R.idRegiao = FA.idRegiao"
                                     " left join dbComercial.tbgUnidade F on F.idUnidade = V.idUnidade"
                                     " join dbComercial.comPosVenda P on P.idVenda = V.idVenda and P.idStatusPosVenda = 2"
                                     " join dbComercial.comFeedback FB on FB.idFeedback = P.idFeedBack"
                                     " join dbComercial.comTipoFeedback T on T.idTipoFeedback = FB.idTipoFeedback and T.flNegativo"
                                     " where true")
                          .arg(nomeOtica(f.agrupamento)));
    mes(c, f, QStringLiteral("V.dtVenda"));
    c.chave(QStringLiteral("FA.idRegiao"), QStringLiteral("reg"), f.idRegional)
        .chave(QStringLiteral("FA.idLoja"), QStringLiteral("fa"), f.idFilialAdm)
        .chave(QStringLiteral("F.idUnidade"), QStringLiteral("fil"), f.idFilial);
    return c.texto(QStringLiteral(" group by 1, 2 order by 1, 2"));
}

} // namespace boletim::mensal
