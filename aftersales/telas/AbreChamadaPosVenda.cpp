/*
 * Holds the replaceable function that creates a scripted call form, copies the request into it,
 * shows it and then runs its two loaders.
 */
#include "aftersales/telas/AbreChamadaPosVenda.h"

#include "aftersales/telas/frmAtendimentoPosVendaNovo.h"
#include "core/Telas.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace aftersales {

// Returns a reference to one static function, so assigning to it changes the opener for every
// later caller.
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
        // An MDI child of the main window (a window of its own when there is none), freed when closed.
        if (QMdiArea *area = Telas::areaMdi()) {
            QMdiSubWindow *moldura = area->addSubWindow(f);
            moldura->setAttribute(Qt::WA_DeleteOnClose);
            f->show();
            moldura->show();
        } else {
            f->setAttribute(Qt::WA_DeleteOnClose);
            f->show();
        }
        // The form is deleted on close, and showing or loading it may close it; the QPointer then
        // turns null and the remaining loaders are skipped.
        if (f)
            f->MontaTituloTopicos();
        if (f)
            f->InicializaPosVenda();
    };
    return abre;
}

} // namespace aftersales
