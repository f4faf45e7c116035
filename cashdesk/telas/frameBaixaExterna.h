#pragma once
#include "cashdesk/telas/frmAutenticacao.h"
#include "core/util/Dinheiro.h"

#include <QString>

#include <functional>

class QFormLayout;
class QLabel;
class QWidget;

// What the settlement frames of the sibling databases (optical shop, land lots, clinic plan) share.
namespace cashdesk {

// How those frames authenticate a settled instalment (AutenticaPagamento unless replaced, as tests do).
using AutenticacaoDeFrame = std::function<void(QWidget *dono, const DadosDaAutenticacao &dados)>;
AutenticacaoDeFrame &FabricaDeAutenticacaoExterna();
void AutenticaFrameExterno(QWidget *dono, const DadosDaAutenticacao &dados);

// An amount in currency format ("R$ 1.234,56").
QString TextoMoeda(util::Dinheiro valor);
// An eleven-digit CPF as 000.000.000-00; any other text trimmed, as it is.
QString CpfComMascara(const QString &cpf);
// A caption and its value label in a details form; the label gets the object name.
QLabel *RotuloDeDados(QWidget *pai, QFormLayout *form, const QString &legenda, const char *nome);

} // namespace cashdesk
