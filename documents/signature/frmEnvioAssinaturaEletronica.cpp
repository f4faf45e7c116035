/*
 * Settles for the base send dialog what depends on the kind of document: the pre-contract flag,
 * the holder shown and the branch used for the e-mail settings.
 */
#include "documents/signature/frmEnvioAssinaturaEletronica.h"
#include "core/Telas.h"
#include "documents/signature/ListaAssinaturas.h"

QV_REGISTRA_TELA(TfrmEnvioAssinaturaEletronica);

TfrmEnvioAssinaturaEletronica::TfrmEnvioAssinaturaEletronica(QWidget *parent) : TfrmEnvioAssinaturaPai(false, parent)
{
    setObjectName(QStringLiteral("frmEnvioAssinaturaEletronica"));
}

void TfrmEnvioAssinaturaEletronica::FormShow()
{
    // Only type 2 counts as a pre-contract; GeraAssinatura later copies the flag into Envio.
    flPrecontrato = idTipoDocumento == 2;
    TfrmEnvioAssinaturaPai::FormShow();
}

assinatura::Titular TfrmEnvioAssinaturaEletronica::CarregaTitular()
{
    return assinatura::CarregaTitularPessoaFisica(cdContrato, idTipoDocumento == 2, idVenda);
}

int TfrmEnvioAssinaturaEletronica::FilialDoEmail()
{
    return assinatura::FilialDoContrato(cdContrato, idTipoDocumento == 2);
}
