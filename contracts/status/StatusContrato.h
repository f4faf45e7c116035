#pragma once
#include <QHash>
#include <QString>

#include "contracts/status/RegrasStatus.h"

class TSessaoUsuario;

// Activation, suspension, deactivation and the employee-plan switch of a contract, and the data the
// holder's remission is decided on. Each change runs in one transaction with its contract event.
namespace contrato {

// An event type found by its name in cntEvento, with the contract status it sets (0 when none).
struct EventoDeStatus {
    int idTipoEvento = 0;
    int idStatus = 0;
};

// The event types the status buttons find by name ("Ativação de Contrato", "Suspensão de Contrato",
// "Mensagem"), read in one query on first use and kept.
class EventosPorNome {
public:
    // The type of that name; false when cntEvento has no such row.
    bool busca(const QString &dsEvento, EventoDeStatus &evento);
private:
    bool m_lido = false;
    QHash<QString, EventoDeStatus> m_eventos;
};

// Activation or suspension: the event with the description and the status of the event's type, in one
// transaction; with `cancelaAcordos` the contract's active agreements are cancelled first, inside it (how
// many goes to `acordosCancelados`). Returns the contract's status read back. Failures throw (an
// agreement's refusal with its message).
int MudaStatusPorEvento(const TSessaoUsuario &sessao, int idContrato, const EventoDeStatus &evento,
                        const QString &dsDescricao, bool cancelaAcordos, int *acordosCancelados = nullptr);

// Deactivation: event 17 with the description and the reason, and the contract's deactivation, in one
// transaction. Failures throw.
void DesativaContrato(const TSessaoUsuario &sessao, int idContrato, const QString &dsDescricao, int idMotivoCancelamento);

// The employee-plan switch and its event 10, in one transaction. Failures throw.
void AlteraPlanoFuncionario(const TSessaoUsuario &sessao, int idContrato, bool permite);

// What the remission reads of the contract and its holder (the window adds whether it is including and
// whether the death-date field holds a date).
DadosRemicao LeDadosRemicao(const TSessaoUsuario &sessao, int idContrato);

} // namespace contrato
