/*
 * Completes the two-service send dialog by reading the holder from the contract, the pre-contract
 * flag and the sale, which the opener must set beforehand.
 */
#include "documents/signature/frmEnvioEmailContratoAssinatura.h"
#include "core/Telas.h"
#include "documents/signature/ListaAssinaturas.h"

QV_REGISTRA_TELA(TfrmEnvioEmailContratoAssinatura);

TfrmEnvioEmailContratoAssinatura::TfrmEnvioEmailContratoAssinatura(QWidget *parent) : TfrmEnvioAssinaturaPai(true, parent)
{
    setObjectName(QStringLiteral("frmEnvioEmailContratoAssinatura"));
}

assinatura::Titular TfrmEnvioEmailContratoAssinatura::CarregaTitular()
{
    return assinatura::CarregaTitular(cdContrato, flPrecontrato, idVenda);
}
