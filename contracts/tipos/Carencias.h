#pragma once
// Waiting-period rules of a contract type: the rule that applies to a person by age, and the removal
// of a rule with the substitution of the contracts and dependants that use it.
#include <QDate>
#include <functional>

namespace tipos {

// The rule of a contract type and service whose age band holds the person's age on `hoje`.
struct RegraCarencia {
    int idCarencia = 0;
    int qtDiasCarencia = 0, qtDiasCarenciaAposAdesao = 0;
};
bool RetornaCarenciaPorIdade(int idTipoContrato, int idServico, const QDate &dtNascimento, const QDate &hoje,
                             RegraCarencia *regra);
// The waiting-period date of an adhesion: plain days up to the service's adhesion date, after-adhesion days later.
QDate DataCarencia(const RegraCarencia &r, const QDate &adesao, const QDate &adesaoServico);

// How many contracts, dependants and adhesions use a rule.
int UsosDaCarencia(int idCarencia);
// Removes a rule in one transaction. When it is in use, `escolheSubstituta` gives the rule that takes
// its place (0: cancelled, nothing changes). False when cancelled; errors roll back and propagate.
bool RemoveCarencia(int idCarencia, const std::function<int()> &escolheSubstituta);

} // namespace tipos
