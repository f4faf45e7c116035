#pragma once
// Small pieces the member screens of a contract share: the age the screens show, the dependant counts
// against the plan's limits (the same cycle as the contract window), and the change-log event.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace membros {

// Whole years between the birth date and `agora`, counted in 365.25-day years (a birthday may count one
// day late); -1 without a birth date.
int IdadeEmAnos(const QDate &nascimento, const QDateTime &agora);

// The contract's dependants against its single-plan service's limits.
struct ContagemDependentes {
    int QtdDep = 0;              // ordinary dependants counting in the current cycle
    int QtdAdic = 0;             // additional dependants
    int QtdDepFalecidoCiclo = 0; // ordinary dependants who died within the current cycle
    int LimiteDep = 0, LimiteAdic = 0;
    bool temLimite = false;      // false when the contract has no single-plan service
    int qtdServicosCadastrados = 0;
    QDate dtAdesaoServicoUnico;
    bool DependenteFalecidoForaCiclo = false;
};
ContagemDependentes ContaDependentes(int idContrato);

// One change-log event (type 10, not notified, at the server's time) of the contract.
void EventoAlteracao(int idContrato, const QString &texto, int idMotivoCancelamento = 0);

} // namespace membros
