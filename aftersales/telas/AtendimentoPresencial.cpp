/*
 * Installs, during static initialization, the opener that the branch's request list calls with a
 * row and a script; it fills a call form, shows it and then runs its two loaders.
 */
#include "aftersales/telas/AtendimentoPresencial.h"

#include "aftersales/telas/frmAtendimentoPosVendaNovo.h"
#include "backoffice/telas/frmSolicitacoesDoUsuario.h"
#include "core/Local.h"

namespace aftersales {

void InstalaAtendimentoPresencial()
{
    TfrmSolicitacoesDoUsuario::AtendimentoPosVenda() = [](const backoffice::LinhaSolicitacaoUsuario &l, int idScript) {
        auto *f = new TfrmAtendimentoPosVendaNovo();
        f->idVenda = l.idVenda;
        f->cdContrato = l.cdContrato;
        f->nnAssinatura = QString::number(l.nnAssinaturaEletronica);
        f->idPosVenda = l.idPosVenda;
        f->idScript = idScript;
        // True here and false in AbreChamadaPosVenda, which lets the form tell the two ways of
        // opening apart.
        f->flSolicitacaoDoUsuario = true;
        f->flkinBox = false;
        Local->MostraForm(f, false);
        f->MontaTituloTopicos();
        f->InicializaPosVenda();
    };
}

namespace {
// At program start (the program keeps every object of the subsystem libraries).
const bool instalado = (InstalaAtendimentoPresencial(), true);
} // namespace

} // namespace aftersales
