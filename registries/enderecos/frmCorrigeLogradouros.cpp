/*
 * Street correction screen: registers itself and passes the Logradouro level to
 * TfrmCorrigeEndereco, which does the work.
 */
#include "registries/enderecos/frmCorrigeLogradouros.h"
#include "core/Telas.h"

QV_REGISTRA_TELA(TfrmCorrigeLogradouros);

TfrmCorrigeLogradouros::TfrmCorrigeLogradouros(QWidget *parent) : TfrmCorrigeEndereco(NivelEndereco::Logradouro, parent)
{
    setObjectName(QStringLiteral("frmCorrigeLogradouros"));
    setWindowTitle(QStringLiteral("Corrigir Logradouros"));
}
