#pragma once
#include <QString>

namespace cashdesk {

class TfrmBaixaUnificada;

// Places the frames of the other debts (funeral, convalescent material, pre-contract, plan migration) on
// their pages of the settlement screen.
void RegistraFramesDeDebitos(TfrmBaixaUnificada &tela);

// The locate option of one of those debts, by its Ctrl key or, for the plan migration, by its link's
// caption: its dialog, then the chosen debtor on its page. False when the option is not one of theirs.
bool LocalizaDebito(TfrmBaixaUnificada &tela, int tecla, const QString &rotulo);

} // namespace cashdesk
