/*
 * Builds the queries behind the two pickers and leaves them open on the caller's query object. The
 * branch picker uses one fixed text whose filters switch themselves off, while the employee picker
 * assembles its text from the search option and the pre-contract mode. What the user types reaches
 * the database as a bound parameter, not as part of the SQL.
 */
#include "registries/filiais/SelecaoFiliais.h"
#include "registries/comum/Rotinas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"

void SelecaoFiliais::AbreFiliais(db::Query &q, int idRegional, int idFilialAdministrativa, const QString &existentes,
                                 int idFilialPropria)
{
    // "12,15,40" with own branch 7 leaves out 12, 15, 40 and 7.
    QList<int> fora = registros::textoParaIds(existentes);
    if (idFilialPropria > 0)
        fora << idFilialPropria;
    q.close();
    // The left joins keep branches that have no regional or administrative branch. An empty array
    // excludes nothing, since "= any" of it is false.
    q.setSQL(QStringLiteral("select F.idFilial, trim(F.nmFilial) as nmFilial, trim(R.nmRegional) as nmRegional,"
                            " trim(A.nmFilialAdministrativa) as nmFilialAdministrativa"
                            " from tbgFilial F left join tbgRegional R on R.idRegional = F.idRegional"
                            " left join tbgFilialAdministrativa A on A.idFilialAdministrativa = F.idFilialAdministrativa"
                            " where F.flDesativada = false"
                            " and (:reg = 0 or F.idRegional = :reg) and (:adm = 0 or F.idFilialAdministrativa = :adm)"
                            " and not (F.idFilial = any (cast(:fora as integer[])))"
                            " order by F.nmFilial"));
    q.clearParams();
    q.bind(QStringLiteral("reg"), idRegional);
    q.bind(QStringLiteral("adm"), idFilialAdministrativa);
    q.bind(QStringLiteral("fora"), db::ArrayDeChaves(fora));
    q.open();
}

void SelecaoFiliais::AbreFuncionarios(db::Query &q, int opcao, const QString &texto, bool flPreContrato, int idTipoVenda)
{
    QString filtro;
    switch (opcao) {
    case 1: filtro = QStringLiteral("V.cpf = :texto"); break;
    case 2: filtro = QStringLiteral("V.nmFilial ilike '%' || :texto || '%'"); break;
    case 3: filtro = QStringLiteral("V.cdMatriculaDp = :texto"); break;
    // Option 0 and values outside the list search by name.
    default: filtro = QStringLiteral("V.nmFuncionario ilike '%' || :texto || '%'"); break;
    }
    QString sql = QStringLiteral("select V.idFuncionario, V.nmFuncionario, formatarCPF(V.cpf) as CPF, V.Cargo, V.nmFilial,"
                                 " V.idCarreira, V.idCargo, V.idFilial, V.cdMatriculaDp"
                                 " from dbFolha.vwCarreiraAtiva V where ") + filtro;
    if (flPreContrato)
        sql += QStringLiteral(" and exists (select 1 from comLiberacaoFuncionarioPreContrato L"
                              " where L.idFuncionario = V.idFuncionario and L.dtInicio <= localtimestamp"
                              " and localtimestamp < cast(L.dtFim as date) + 1)"
                              " and V.idCargo in (select C.idCargo from comTipoVendaCargo C where C.idTipoVenda = :tipo)");
    sql += QStringLiteral(" order by V.nmFuncionario");
    q.close();
    q.setSQL(sql);
    q.clearParams();
    // Options 1 and 3 compare for equality and take the text as typed; the others use ilike, where
    // % and _ would act as wildcards.
    q.bind(QStringLiteral("texto"), opcao == 1 || opcao == 3 ? texto : db::EscapaLike(texto));
    // The :tipo parameter exists in the text only in this mode.
    if (flPreContrato)
        q.bind(QStringLiteral("tipo"), idTipoVenda);
    q.open();
}
