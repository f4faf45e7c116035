/*
 * Neighbourhood correction screen: registers itself and passes the Bairro level to
 * TfrmCorrigeEndereco, which does the work.
 */
#include "registries/enderecos/frmCorrigeBairros.h"
#include "core/Telas.h"

QV_REGISTRA_TELA(TfrmCorrigeBairros);

TfrmCorrigeBairros::TfrmCorrigeBairros(QWidget *parent) : TfrmCorrigeEndereco(NivelEndereco::Bairro, parent)
{
    setObjectName(QStringLiteral("frmCorrigeBairros"));
    setWindowTitle(QStringLiteral("Consertar Bairros e Logradouros"));
}
