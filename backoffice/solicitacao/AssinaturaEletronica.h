#pragma once
// Opening the electronic-signature send dialogs from the screens below the documents library: the
// library installs the opener at start-up; without it the openers' buttons stay hidden.
#include <QString>
#include <functional>

class QWidget;

namespace backoffice {

struct PedidoAssinatura {
    QString cdContrato;
    QString nnAssinatura;            // the contract's channel: "1" e-mail, "2" SMS, "3" WhatsApp ("0": not marked)
    QString idVenda;                 // "0" or empty for a contract
    QString idFilialContrato;
    bool flPrecontrato = false;
    bool umServico = false;          // the single-service dialog (back-office request entry)
    int idTipoDocumento = 1;         // single-service dialog: 1 contract, 2 pre-contract
};

// Shows the send dialog modally; refuses a contract not marked for signature with its message.
using AbridorAssinatura = std::function<void(QWidget *pai, const PedidoAssinatura &)>;
AbridorAssinatura &AbreAssinaturaEletronica();
inline bool TemAssinaturaEletronica() { return static_cast<bool>(AbreAssinaturaEletronica()); }

} // namespace backoffice
