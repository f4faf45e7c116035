#pragma once
#include <QList>
#include <QString>

namespace db { class Query; }

// Queries of the branch picker and of the active-employee picker.
class SelecaoFiliais {
public:
    // Active branches with their regional ("nmRegional") and administrative branch, narrowed by a
    // regional and an administrative branch (0 = all), leaving out the branches of `existentes`
    // (ids "12,15,40") and, when given, the branch being edited (a branch is never linked to itself).
    static void AbreFiliais(db::Query &q, int idRegional, int idFilialAdministrativa, const QString &existentes,
                            int idFilialPropria = 0);

    // Active careers found by one of the options "Nome do Funcionario" (0), "CPF" (1), "Filial" (2),
    // "Cód. Funcionário" (3); in pre-contract mode only employees released now for the sale type.
    static void AbreFuncionarios(db::Query &q, int opcao, const QString &texto, bool flPreContrato, int idTipoVenda);
};
