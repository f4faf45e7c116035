/*
 * Builds the SQL text of the lists that fill report filters; nothing is run or bound here. The
 * three place lists read the user's visibility view and share one helper that adds the condition
 * on deactivated places, while the three sales lists read the payroll tables and take no
 * parameters. The caller must bind :usuario for a place list, plus :reg for administrative
 * branches, and :reg and :fa for branches.
 */
#include "backoffice/relatorios/ListasRelatoriosCPD.h"

namespace backoffice {

namespace {

// The condition leaving out the deactivated places; `propria` is the listed place's own flag.
QString semDesativadosCPD(SemDesativados sem, const QString &propria)
{
    // ProprioLocal tests only the flag passed in, so for regionals the result is " and
    // V.flRegionalDesativada = 0". FilialOuEmpresa ignores `propria` and tests the same two flags
    // whichever place is listed.
    switch (sem) {
    case SemDesativados::ProprioLocal:
        return QStringLiteral(" and V.") + propria + QStringLiteral(" = 0");
    case SemDesativados::FilialOuEmpresa:
        return QStringLiteral(" and V.flEmpresaDesativada = 0 and V.flFilialDesativada = 0");
    case SemDesativados::Nenhum:
        break;
    }
    // An empty text makes %1 vanish from the caller's query, leaving no filter on deactivation.
    return {};
}

} // namespace

QString SqlRegionaisVisiveis(SemDesativados sem)
{
    // The view is per branch, so a regional would repeat once for each of its visible branches
    // without the distinct. The extra condition has to land before the order by, which is why %1
    // stands there.
    return QStringLiteral("select distinct V.idRegional as id, V.nmRegional as nome from vwVisibilidadeFilialUsuario V"
                          " where V.idUsuario = :usuario and V.idRegional is not null%1 order by nome")
        .arg(semDesativadosCPD(sem, QStringLiteral("flRegionalDesativada")));
}

QString SqlFiliaisAdmVisiveis(SemDesativados sem)
{
    // With :reg = 0 the first half of the test is true and every regional passes; with :reg = 7
    // only rows of regional 7 remain, and a row without a regional drops out.
    return QStringLiteral("select distinct V.idFilialAdministrativa as id, V.nmFilialAdministrativa as nome"
                          " from vwVisibilidadeFilialUsuario V"
                          " where V.idUsuario = :usuario and V.idFilialAdministrativa is not null"
                          " and (:reg = 0 or V.idRegional = :reg)%1 order by nome")
        .arg(semDesativadosCPD(sem, QStringLiteral("flFilialAdministrativaDesativada")));
}

QString SqlFiliaisVisiveis(SemDesativados sem)
{
    // The two choices combine: :reg = 7 with :fa = 0 gives all visible branches of regional 7,
    // whatever their administrative branch, even none.
    return QStringLiteral("select distinct V.idFilial as id, V.nmFilial as nome from vwVisibilidadeFilialUsuario V"
                          " where V.idUsuario = :usuario and (:reg = 0 or V.idRegional = :reg)"
                          " and (:fa = 0 or V.idFilialAdministrativa = :fa)%1 order by nome")
        .arg(semDesativadosCPD(sem, QStringLiteral("flFilialDesativada")));
}

QString SqlGerentesComerciais()
{
    // The union drops a person found by both halves only when key and trimmed name are equal; both
    // names are cast to varchar(150) so that the halves have one type. A null dtFim marks the
    // career still open, so past posts do not count. The final order applies to the whole union.
    return QStringLiteral(
        "select F.idFuncionario as id, trim(F.nmFuncionario)::varchar(150) as nome from dbFolha.folFuncionario F"
        " join dbFolha.folCarreira C on C.idFuncionario = F.idFuncionario and C.dtFim is null"
        " join dbFolha.folCargoNivel N on N.idCargoNivel = C.idCargoNivel"
        " join dbFolha.folCargo G on G.idCargo = N.idCargo"
        " where G.idTipoCargo = 5"
        " union select A.idFuncionario, trim(A.nmGecom)::varchar(150) from comGecomComissaoAdesao A"
        " order by nome");
}

QString SqlSupervisoresVendas()
{
    // The second half picks people by post key through the view and does not test dtFim itself, so
    // it can add people whom the first half leaves out.
    return QStringLiteral(
        "select F.idFuncionario as id, trim(F.nmFuncionario)::varchar(150) as nome from dbFolha.folFuncionario F"
        " join dbFolha.folCarreira C on C.idFuncionario = F.idFuncionario and C.dtFim is null"
        " join dbFolha.folCargoNivel N on N.idCargoNivel = C.idCargoNivel"
        " join dbFolha.folCargo G on G.idCargo = N.idCargo"
        " where G.idTipoCargo in (3, 4)"
        " union select U.idFuncionario, trim(U.nmFuncionario)::varchar(150) from dbFolha.vwUltimaCarreiraFuncionario U"
        " where U.idCargo in (72, 182, 321)"
        " order by nome");
}

QString SqlTecnicosVendas()
{
    return QStringLiteral("select U.idFuncionario as id, trim(U.nmFuncionario) as nome from dbFolha.vwUltimaCarreiraFuncionario U"
                          " where U.idCargo = 266 order by nome");
}

} // namespace backoffice
