#pragma once
// Marking a back-office request attended: one transaction on the given connection stamps the request and
// writes what its operation entails (add-on, migration and upgrade commissions and rewards; for a sale
// request the contract history, the sale's after-sales record and the effectuation invoice's contract; for
// an attachment request the files as contract attachments with their events). Telemedicine registration of
// an add-on inclusion runs after the commit and never undoes the attendance.
#include "backoffice/atendimento/SolicitacaoAtual.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <QString>
#include <QStringList>
#include <functional>

class TSessaoUsuario;
class TAvisos;
namespace db { class Connection; }

namespace atendimento {

// After-sales statuses the attendance gives a sale's new record.
constexpr int kPosVendaNoPrazo = 9;      // attended up to the 7th of the month after the sale's month
constexpr int kPosVendaAtrasada = 10;    // attended later

struct TResultadoMarcacao {
    bool gravada = false;          // the transaction was committed
    int retorno = 0;               // "Retorno" of SPUcpdSolicitacao2 (1: the request was stamped)
    int idPosVenda = 0;            // after-sales record created now (0: none created)
    int idPosVendaStatus = 0;      // its status (9 or 10)
    int idFaturaVinculada = 0;     // effectuation invoice tied to the contract now (0: none)
    int qtAnexos = 0;              // attachments copied to the contract
    QString erro;                  // "Erro ao finalizar atendimento!" + line break + cause, when rolled back
    QStringList telemedicina;      // what the telemedicine registration could not do (already shown)
};

class TMarcaAtendida {
public:
    // `avisos` shows the failure box (error icon) and the telemedicine messages.
    TMarcaAtendida(db::Connection &conn, const TSessaoUsuario &sessao, TAvisos &avisos);

    // Marks the request of `atual` attended. The values must be filled (the queue fills them from its
    // one-request load or from the selected row before calling). Never throws: a failure rolls everything
    // back, shows "Erro ao finalizar atendimento!" with the cause and answers gravada = false.
    TResultadoMarcacao Executa(const TSolicitacaoAtual &atual);

    // Runs inside the transaction just before the commit (tests force a failure there).
    std::function<void(db::Connection &)> antesDoCommit;
    // The after-commit telemedicine registration of an add-on inclusion; answers what failed. By default
    // the provider of the program's settings, with its message boxes.
    std::function<QStringList(db::Connection &, int idSolicitacao)> telemedicina;

    // The first after-sales status of a sale dated `dtVenda` attended on `hoje`: 9 up to the 7th day of the
    // month after the sale's month, 10 afterwards.
    static int StatusPosVendaInicial(const QDate &dtVenda, const QDate &hoje);

private:
    void GravaVenda(const TSolicitacaoAtual &a, const QDateTime &agora, TResultadoMarcacao &r);
    int CopiaAnexos(int idSolicitacao, const QVariant &idContrato, const QDateTime &agora);

    db::Connection &m_conn;
    const TSessaoUsuario &m_sessao;
    TAvisos &m_avisos;
};

} // namespace atendimento
