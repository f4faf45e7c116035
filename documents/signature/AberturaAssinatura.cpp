// Installs the opener of the send dialogs for the screens below this library.
#include "backoffice/solicitacao/AssinaturaEletronica.h"
#include "core/ui/Avisos.h"
#include "documents/signature/frmEnvioAssinaturaEletronica.h"
#include "documents/signature/frmEnvioEmailContratoAssinatura.h"
#include "documents/signature/AberturaAssinatura.h"

namespace assinatura {

// Stores a handler in the function object that backoffice::AbreAssinaturaEletronica returns by
// reference, so screens can open a dialog without including its header. Calling it again just
// replaces the handler.
void InstalaAbertura()
{
    backoffice::AbreAssinaturaEletronica() = [](QWidget *pai, const backoffice::PedidoAssinatura &p) {
        // An empty channel and "0" both mean the contract is not marked for signing, so " 0 " is
        // refused as well.
        const QString canal = p.nnAssinatura.trimmed();
        if (canal.isEmpty() || canal == QLatin1String("0")) {
            TAvisos::Programa().Erro(QStringLiteral("Este contrato não está marcado para Assinatura Eletrônica!"));
            return;
        }
        // The two dialogs take different data: this one needs the document type, the other the
        // pre-contract flag and the contract's branch.
        if (p.umServico) {
            auto *d = new TfrmEnvioAssinaturaEletronica(pai);
            d->cdContrato = p.cdContrato.trimmed();
            d->nnAssinatura = canal;
            d->idVenda = p.idVenda;
            d->idTipoDocumento = p.idTipoDocumento;
            d->exec();
            return;
        }
        auto *d = new TfrmEnvioEmailContratoAssinatura(pai);
        d->cdContrato = p.cdContrato.trimmed();
        d->nnAssinatura = canal;
        d->idVenda = p.idVenda;
        d->flPrecontrato = p.flPrecontrato;
        d->idFilialContrato = p.idFilialContrato;
        d->exec();
    };
}

} // namespace assinatura

namespace {
// The comma expression runs the installation while the program's static objects are initialised;
// the constant's value is not used.
const bool instalado = (assinatura::InstalaAbertura(), true);
} // namespace
