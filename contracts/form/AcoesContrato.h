#pragma once
#include <QString>
#include <functional>
#include <utility>

class QLineEdit;
class QWidget;

// Views that hang off the contract window: the holder's last wishes and the service order of a deceased
// dependant (the reads behind them are in contracts/contrato/RegrasContrato.h).
namespace contrato {

// Adds the "Últimos Desejos" button to the holder page `paginaTitular` and connects it (called once by the
// window); `titular` gives, at the click, the holder's person and the name field of the holder page in front.
void ConectaUltimosDesejos(QWidget *paginaTitular, std::function<std::pair<int, QLineEdit *>()> titular);

// The last-wishes dialog of the holder; without a holder, the error and the focus on `campoTitular`
// (when enabled).
void UltimosDesejos(int idPessoa, const QString &nmPessoa, QWidget *campoTitular);

// Previews the newest funeral order of a deceased dependant (OSDoDependente); asks for a dependant first
// (idPessoa 0) and says when there is none.
void MostraOSDoDependente(int idPessoa, QWidget *origem, QWidget *lista = nullptr);

// The street registry as the picker of a contract's address: no alteration of streets there, and for the
// residence the registry's contract-entry checks. The chosen street, 0 when cancelled.
int EscolheLogradouroDoContrato(QWidget *origem, bool reside);

} // namespace contrato
