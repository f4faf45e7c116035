#include "aftersales/telas/AbreChamadaPosVenda.h"

#include "aftersales/telas/frmAtendimentoPosVendaNovo.h"
#include "core/Local.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace aftersales {

std::function<void(const ChamadaPosVenda &)> &AbreChamadaPosVenda()
{
    static std::function<void(const ChamadaPosVenda &)> abre = [](const ChamadaPosVenda &c) {
        QPointer<TfrmAtendimentoPosVendaNovo> f = new TfrmAtendimentoPosVendaNovo();
        f->idVenda = c.idVenda;
        f->cdContrato = c.cdContrato;
        f->nnAssinatura = c.nnAssinatura;
        f->idPosVenda = c.idPosVenda;
        f->idFilial = c.idFilial;
        f->idScript = c.idScript;
        f->flSolicitacaoDoUsuario = false;
        f->flkinBox = c.flkinBox;
        Local->MostraForm(f, false);
        if (f)
            f->MontaTituloTopicos();
        if (f)
            f->InicializaPosVenda();
    };
    return abre;
}

} // namespace aftersales
