/*
 * Builds the SQL and the bound values of the top-up reports; nothing is run here, each query goes
 * back to the caller as a ConsultaMontada. The pieces must be added in the order SQL needs:
 * columns and origem, the conditions from selecao or abertos, then grouping, having and ordering.
 * The launch reports share selecao and the open-value reports share abertos, so a change in either
 * reaches its whole group. The builders do not repeat the checks of ValidaFiltroRecargas, so it
 * has to run before the launch reports are built.
 */
#include "counterline/recargas/RelatorioRecargas.h"

#include "core/db/SqlText.h"

namespace recargas {

namespace {

// Must match the :usuario placeholder in origem; selecao and abertos both bind it.
const QString kUsuario = QStringLiteral("usuario");

// The launches L of the branches the user sees, with their branch F and administrative branch FA.
QString origem()
{
    // The inner join on VF is what hides the other branches. It relies on one row per user and
    // branch: a second one would count each launch twice in the sums. The left join on FA keeps
    // branches that have no administrative branch, with a null name.
    return QStringLiteral(" from cardLancamento L"
                          " join tbgFilial F on F.idFilial = L.idFilialLancamento"
                          " join segVisibilidadeFilial VF on VF.idFilial = L.idFilialLancamento and VF.idUsuario = :usuario"
                          " left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa");
}

// The common selection of the three launch reports; `sql` ends just before its conditions.
db::ConsultaMontada selecao(const QString &sql, const FiltroRecargas &f)
{
    // The upper bound is exclusive, so no last moment of a day has to be chosen: with :fim at
    // midnight, a launch at 23:59:59 just before it still counts.
    db::ConsultaMontada c(sql + QStringLiteral(" where L.dtLancamento >= :ini and L.dtLancamento < :fim"));
    c.periodo(f.inicio, f.fim).valor(kUsuario, f.idUsuarioSessao);
    switch (f.boleto) {
    case fbComBoleto:
        c.texto(QStringLiteral(" and L.idBoleto is not null"));
        break;
    case fbSemBoleto:
        c.texto(QStringLiteral(" and L.idBoleto is null"));
        break;
    case fbNumeroBoleto:
        // Text that is not a number converts to 0, and the report then looks for boleto 0.
        c.texto(QStringLiteral(" and L.idBoleto = :boleto")).valor(QStringLiteral("boleto"), f.cdBoleto.trimmed().toInt());
        break;
    case fbSemFiltro:
        break;
    }
    // Operators are matched by their exact name through one array parameter. An empty list would
    // match no launch at all, which is why ValidaFiltroRecargas refuses it.
    c.chave(QStringLiteral("F.idRegional"), QStringLiteral("reg"), f.idRegional)
        .chave(QStringLiteral("F.idFilialAdministrativa"), QStringLiteral("fa"), f.idFilialAdm)
        .chave(QStringLiteral("L.idFilialLancamento"), QStringLiteral("fil"), f.idFilial)
        .chave(QStringLiteral("L.idUsuarioLancamento"), QStringLiteral("usu"), f.idUsuario)
        .texto(QStringLiteral(" and L.nmOperadora = any (cast(:ops as varchar[]))"))
        .valor(QStringLiteral("ops"), db::ArrayDeTextos(f.operadoras));
    // flPIN has three states, and null is the one selected here; a test for false would pick the
    // launches that the analytic report shows as online.
    if (f.somenteManuais)
        c.texto(QStringLiteral(" and L.flPIN is null"));
    return c;
}

// The open launches of the chosen administrative branch and branch.
db::ConsultaMontada abertos(const QString &sql, const FiltroValoresEmAberto &f)
{
    // A null flAguardaConfirmacao also leaves the launch out, since "not null" is not true in SQL.
    db::ConsultaMontada c(sql + QStringLiteral(" where L.idBoleto is null and not L.flAguardaConfirmacao"));
    c.valor(kUsuario, f.idUsuarioSessao)
        .chave(QStringLiteral("F.idFilialAdministrativa"), QStringLiteral("fa"), f.idFilialAdm)
        .chave(QStringLiteral("L.idFilialLancamento"), QStringLiteral("fil"), f.idFilial);
    return c;
}

// Tests a sum, so it has to be added after the group by and before the order by. The comparison is
// strict: with a minimum of 100.00, a branch with exactly 100.00 open is left out. The cast gives
// the bound value a definite numeric type.
void acimaDoMinimo(db::ConsultaMontada &c, const FiltroValoresEmAberto &f)
{
    if (f.acimaLimite)
        c.texto(QStringLiteral(" having sum(L.vlLancamento) > cast(:minimo as numeric)"))
            .valor(QStringLiteral("minimo"), f.vlMinimo.paraVariant());
}

} // namespace

QString ValidaFiltroRecargas(const FiltroRecargas &f)
{
    if (!f.inicio.isValid())
        return QStringLiteral("A data inicial é inválida!");
    if (f.operadoras.isEmpty())
        return QStringLiteral("Selecione ao menos uma operadora!");
    if (!f.fim.isValid())
        return QStringLiteral("A data final é inválida!");
    // The number matters only when the filter is by boleto number; in the other modes a blank
    // cdBoleto passes.
    if (f.boleto == fbNumeroBoleto && f.cdBoleto.trimmed().isEmpty())
        return QStringLiteral("Boleto não Informado!");
    return QString();
}

// Text for display; the queries bind the names through ArrayDeTextos instead. An empty list gives
// an empty text.
QString ListaOperadoras(const QStringList &operadoras)
{
    QStringList q;
    for (const QString &o : operadoras)
        q << QLatin1Char('\'') + o + QLatin1Char('\'');
    return q.join(QStringLiteral(", "));
}

db::ConsultaMontada ConsultaRecargasAnalitico(const FiltroRecargas &f)
{
    // The joins to user and person are left joins, so a launch whose user has no such row is still
    // listed. A null flPIN falls into the else and shows 'NÃO', and a launch without boleto shows
    // dashes.
    auto c = selecao(QStringLiteral("select L.*, U.nmLogin, P.nmPessoa as nmUsuario, F.nmFilial, FA.nmFilialAdministrativa,"
                                    " case when L.flPIN = false then 'SIM' else 'NÃO' end as online,"
                                    " coalesce(L.idBoleto::text, '------') as idbol") +
                         origem() +
                         QStringLiteral(" left join segUsuario U on U.idPessoa = L.idUsuarioLancamento"
                                        " left join tbgPessoa P on P.idPessoa = L.idUsuarioLancamento"),
                     f);
    c.texto(QStringLiteral(" order by FA.nmFilialAdministrativa, F.nmFilial, U.nmLogin, L.dtLancamento"));
    return c;
}

db::ConsultaMontada ConsultaRecargasSintetico(const FiltroRecargas &f)
{
    // One row per branch and operator; the ordering repeats the grouping columns, so the rows of a
    // branch stay together.
    auto c = selecao(QStringLiteral("select FA.nmFilialAdministrativa, F.nmFilial, L.nmOperadora, sum(L.vlLancamento) as vlTotal") +
                         origem(),
                     f);
    c.texto(QStringLiteral(" group by FA.nmFilialAdministrativa, F.nmFilial, L.nmOperadora"
                           " order by FA.nmFilialAdministrativa, F.nmFilial, L.nmOperadora"));
    return c;
}

db::ConsultaMontada ConsultaRecargasResumoSintetico(const FiltroRecargas &f)
{
    auto c = selecao(QStringLiteral("select L.nmOperadora, sum(L.vlLancamento) as vlTotal") + origem(), f);
    c.texto(QStringLiteral(" group by L.nmOperadora order by L.nmOperadora"));
    return c;
}

db::ConsultaMontada ConsultaRecargasRanking(const FiltroRecargas &f)
{
    // Grouping by idFilial as well keeps two branches of the same name apart. Equal totals are
    // ordered by name, so the ranking does not change between runs.
    auto c = selecao(QStringLiteral("select F.nmFilial, sum(L.vlLancamento) as vlTotal") + origem(), f);
    c.texto(QStringLiteral(" group by F.idFilial, F.nmFilial order by vlTotal desc, F.nmFilial"));
    return c;
}

db::ConsultaMontada ConsultaValoresEmAberto(const FiltroValoresEmAberto &f)
{
    // Each column that is not summed has to appear in the group by below, so a new column here
    // needs adding there too.
    auto c = abertos(QStringLiteral("select F.nmFilial, F.idFilialAdministrativa, FA.nmFilialAdministrativa,"
                                    " sum(L.vlLancamento) as vlAcumulado") + origem(),
                     f);
    c.texto(QStringLiteral(" group by F.idFilialAdministrativa, FA.nmFilialAdministrativa, F.idFilial, F.nmFilial"));
    acimaDoMinimo(c, f);
    c.texto(QStringLiteral(" order by FA.nmFilialAdministrativa, F.nmFilial"));
    return c;
}

db::ConsultaMontada ConsultaValoresEmAbertoAnalitico(const FiltroValoresEmAberto &f)
{
    // The rows are single launches without a sum, so acimaLimite and vlMinimo play no part here.
    auto c = abertos(QStringLiteral("select FA.nmFilialAdministrativa, F.nmFilial, L.nmOperadora, P.nmPessoa,"
                                    " L.vlLancamento, L.dtLancamento") + origem() +
                         QStringLiteral(" left join tbgPessoa P on P.idPessoa = L.idUsuarioLancamento"),
                     f);
    c.texto(QStringLiteral(" order by FA.nmFilialAdministrativa, F.nmFilial, P.nmPessoa, L.dtLancamento"));
    return c;
}

db::ConsultaMontada ConsultaValoresEmAbertoResumo(const FiltroValoresEmAberto &f)
{
    // Same sums and same minimum as ConsultaValoresEmAberto, without the administrative branch
    // columns.
    auto c = abertos(QStringLiteral("select F.nmFilial, sum(L.vlLancamento) as vlAcumulado") + origem(), f);
    c.texto(QStringLiteral(" group by F.idFilial, F.nmFilial"));
    acimaDoMinimo(c, f);
    c.texto(QStringLiteral(" order by F.nmFilial"));
    return c;
}

} // namespace recargas
