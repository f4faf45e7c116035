#pragma once
#include <functional>

class QWidget;

namespace gerenciais {

// The contract picker's answer for the report screens: the chosen idContrato, 0 when cancelled.
int EscolheContrato(QWidget *origem);
// Replaces the picker (tests answer for it); empty restores it.
std::function<int(QWidget *)> &EscolhedorDeContrato();

} // namespace gerenciais
