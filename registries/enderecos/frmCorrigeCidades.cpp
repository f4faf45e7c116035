/*
 * City correction screen: registers itself and passes the Cidade level to TfrmCorrigeEndereco for
 * the work.
 */
#include "registries/enderecos/frmCorrigeCidades.h"
#include "core/Telas.h"

QV_REGISTRA_TELA(TfrmCorrigeCidades);

TfrmCorrigeCidades::TfrmCorrigeCidades(QWidget *parent) : TfrmCorrigeEndereco(NivelEndereco::Cidade, parent)
{
    setObjectName(QStringLiteral("frmCorrigeCidades"));
    setWindowTitle(QStringLiteral("Corrigir Cidades"));
}
