// Form openers of TGeral: screens by class name, typed forms and registration pickers.
#include "core/Geral.h"
#include "core/frmCad_SP.h"
#include "core/JanelasMdi.h"
#include "core/Telas.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>

bool TGeral::TrazFormAberto(const QString &classe)
{
    QMdiArea *area = Telas::areaMdi();
    if (!area)
        return false;
    const auto subs = area->subWindowList();
    for (int i = subs.size() - 1; i >= 0; --i) {
        QWidget *w = subs[i]->widget();
        // Exactly the class asked for: a descendant's window is another screen.
        if (w && classe == QLatin1String(w->metaObject()->className())) {
            subs[i]->showNormal();
            area->setActiveSubWindow(subs[i]);
            return true;
        }
    }
    return false;
}

static int executaModal(QWidget *frm)
{
    QPointer<QWidget> guarda(frm);
    int r = 0;
    if (auto *dlg = qobject_cast<QDialog *>(frm)) {
        r = dlg->exec();
    } else {
        // A plain widget gets a dialog around it for its modal loop.
        QDialog host;
        host.setWindowTitle(frm->windowTitle());
        auto *v = new QVBoxLayout(&host);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(frm);
        r = host.exec();
        if (guarda)
            frm->setParent(nullptr);
    }
    // Released once the caller has read it (destruction waits for the event loop).
    if (guarda)
        guarda->deleteLater();
    return r;
}

int TGeral::MostraForm(QWidget *frm, bool modal)
{
    if (modal)
        return executaModal(frm);
    if (QMdiArea *area = Telas::areaMdi()) {
        // A screen that set its own size keeps it in the frame (the frame would take the size hint).
        const bool temTamanho = frm->testAttribute(Qt::WA_Resized);
        const QSize tamanho = frm->size();
        QMdiSubWindow *sub = area->addSubWindow(frm);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        frm->show();
        sub->show();
        if (temTamanho && !sub->isMaximized())
            sub->resize(tamanho.expandedTo(frm->minimumSizeHint()) + sub->size() - frm->size());
        // A window larger than the area shrinks to it, as far as its layout allows, and starts inside it.
        mdi::DentroDaArea(sub);
    } else {
        frm->setAttribute(Qt::WA_DeleteOnClose);
        frm->show();
    }
    return -1;
}

int TGeral::CriaForm(const QString &classe, bool modal)
{
    if (TrazFormAberto(classe))
        return 0;
    QWidget *frm = Telas::cria(classe);
    if (!frm)
        return 0;
    return MostraForm(frm, modal);
}

int TGeral::MostraFormSP(QWidget *frm, bool modal, bool Consulta, int Left, int Top)
{
    if (auto *sp = qobject_cast<TfrmCad_SP *>(frm)) {
        sp->Secundaria = true;
        sp->Consulta = Consulta;
    }
    frm->move(Left, Top);
    if (modal)
        return executaModal(frm);
    frm->show();
    return -1;
}
