/*
 * State correction screen: registers itself and passes the Estado level to TfrmCorrigeEndereco for
 * the work.
 */
#include "registries/enderecos/frmCorrigeEstados.h"
#include "core/Telas.h"

QV_REGISTRA_TELA(TfrmCorrigeEstados);

TfrmCorrigeEstados::TfrmCorrigeEstados(QWidget *parent) : TfrmCorrigeEndereco(NivelEndereco::Estado, parent)
{
    setObjectName(QStringLiteral("frmCorrigeEstados"));
    setWindowTitle(QStringLiteral("Corrigir Estados"));
}
