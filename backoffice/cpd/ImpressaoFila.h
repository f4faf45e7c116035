#pragma once
// What the queue's printing routines share with their callers: the dependants dialog of a card request
// and the way the card reaches the printer.
#include <QString>
#include <functional>

class QWidget;
namespace report { class Report; }

namespace cpd {

// Shows the dependants dialog for the contract: the ids in `idPessoas` ("1, 2", empty: every dependant)
// come ticked, `NovosDependentes` (names, "\r" between them) are shown to be ticked, and "Imprimir" is
// shown with `Remarca`. On confirmation `idPessoas` gets the ticked rows' persons in list order, joined
// by ", ", and true is returned.
bool EscolheDependentes(QString &idPessoas, const QString &NovosDependentes, bool Remarca, const QString &cdContrato,
                        QWidget *pai = nullptr);

// How the queue's card is printed once laid out: empty (the default) sends it to the default printer
// without a dialog; tests keep the pages instead.
std::function<void(report::Report &)> &ImpressoraCartaoFila();

} // namespace cpd
