#pragma once
// The telemedicine registration of an attended add-on: each covered person of the add-on's telemedicine
// services is registered at the provider. It runs after the attendance is committed and never undoes it:
// a refusal or an unreachable provider is shown and kept pending (cntIntegracaoPendente) to be sent again.
#include <QList>
#include <QString>
#include <functional>

namespace db { class Connection; }
namespace parceiros { class TTelemedicina; }

namespace atendimento {

// One person the provider did not take.
struct TFalhaTelemedicina {
    int idPessoa = 0;
    int idServico = 0;
    QString nmPessoa;
    QString dsErro;              // "Erro", "Sem token de acesso", or the transport's message
};

struct TResultadoTelemedicina {
    int qtPessoas = 0;           // covered persons of telemedicine services on the request
    int qtJaCadastradas = 0;     // skipped: already registered for the contract and service
    int qtCadastradas = 0;       // registered now
    QList<TFalhaTelemedicina> falhas;   // kept pending, each one shown
    bool ok() const { return falhas.isEmpty(); }
};

// Registers the request's persons through `telemedicina` (its messages go where it shows them):
// one token for the run (asked again for the next person while none was had), persons in name order,
// those already registered for the contract and service skipped. Never throws.
TResultadoTelemedicina RegistraTelemedicinaAtendimento(db::Connection &conexao, int idSolicitacao,
                                                       parceiros::TTelemedicina &telemedicina);

// The same with the provider of the program's "Config.ini" and its message boxes.
TResultadoTelemedicina RegistraTelemedicinaAtendimento(db::Connection &conexao, int idSolicitacao);

} // namespace atendimento
