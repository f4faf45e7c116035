/*
 * Offers two clickable panels and opens the after-sales call for a sale in the chosen mode. The
 * caller fills the sale's fields before showing, since FormShow looks up the script from idVenda.
 * Plain frames act as buttons: the dialog filters their events for the hover look and the left
 * click, and both clicks end in Abre, differing only in the flkinBox value. Without a script no
 * call is opened and the dialog stays up.
 */
#include "aftersales/telas/frmEscolhaAtendimentoPosVenda.h"

#include "aftersales/posvenda/ListaPosVenda.h"
#include "aftersales/telas/AbreChamadaPosVenda.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/ui/MessageSink.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Builds one panel, an icon above a caption, both owned by the frame. Background filling is
// switched on because the hover effect works by changing the palette's Window colour, which would
// otherwise not be painted.
QFrame *eapv_painel(QWidget *pai, const QString &nome, const QString &texto, const QString &dica, QStyle::StandardPixmap figura)
{
    auto *p = new QFrame(pai);
    p->setObjectName(nome);
    p->setFrameShape(QFrame::NoFrame);
    p->setAutoFillBackground(true);
    p->setCursor(Qt::PointingHandCursor);
    p->setToolTip(dica);
    auto *v = new QVBoxLayout(p);
    auto *img = new QLabel(p);
    img->setPixmap(pai->style()->standardIcon(figura).pixmap(64, 64));
    img->setAlignment(Qt::AlignCenter);
    img->setToolTip(dica);
    auto *l = new QLabel(texto, p);
    l->setAlignment(Qt::AlignCenter);
    v->addWidget(img);
    v->addWidget(l);
    return p;
}
} // namespace

TfrmEscolhaAtendimentoPosVenda::TfrmEscolhaAtendimentoPosVenda(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmEscolhaAtendimentoPosVenda"), QStringLiteral("Escolha Do Tipo de Atendimento"),
                                   QSize(420, 200));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *h = new QHBoxLayout;
    pnlPRE = eapv_painel(this, QStringLiteral("pnlPRE"), QStringLiteral("Auditoria Via CallCenter"),
                    QStringLiteral("Auditoria Via CallCenter"), QStyle::SP_DialogYesButton);
    pnlCPD = eapv_painel(this, QStringLiteral("pnlCPD"), QStringLiteral("Auditoria Via Kinbox"), QStringLiteral("Auditoria Via Kinbox"),
                    QStyle::SP_MessageBoxInformation);
    // Both pointers are set before the filter goes on, as eventFilter compares against the two of
    // them.
    for (QFrame *p : {pnlPRE, pnlCPD}) {
        p->installEventFilter(this);
        h->addWidget(p);
    }
    v->addLayout(h);
}

TfrmEscolhaAtendimentoPosVenda::~TfrmEscolhaAtendimentoPosVenda() = default;

void TfrmEscolhaAtendimentoPosVenda::FormShow()
{
    TfrmSimples::FormShow();
    idScript = aftersales::ScriptDaVenda(&DM->ADOConnection1, idVenda);
}

// Handles hover and click for the two panels. The icon and caption are labels that ignore mouse
// events, so a click on them passes up to the frame and is seen here too. Only a left-button
// release is consumed; the other events go on to the base class.
bool TfrmEscolhaAtendimentoPosVenda::eventFilter(QObject *watched, QEvent *event)
{
    auto *p = qobject_cast<QFrame *>(watched);
    if (p && (p == pnlPRE || p == pnlCPD)) {
        switch (event->type()) {
        case QEvent::Enter: {
            QPalette pal = p->palette();
            pal.setColor(QPalette::Window, QColor(192, 220, 192));   // money green
            p->setPalette(pal);
            p->setFrameShape(QFrame::Box);
            break;
        }
        case QEvent::Leave:
            // Leaving puts back the dialog's own palette, undoing the hover colour.
            p->setPalette(palette());
            p->setFrameShape(QFrame::NoFrame);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                if (p == pnlPRE)
                    imgPREClick();
                else
                    imgCPDClick();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return TfrmSimples::eventFilter(watched, event);
}

void TfrmEscolhaAtendimentoPosVenda::imgPREClick() { Abre(false); }
void TfrmEscolhaAtendimentoPosVenda::imgCPDClick() { Abre(true); }

void TfrmEscolhaAtendimentoPosVenda::Abre(bool kinbox)
{
    if (idScript <= 0) {
        Local->MSG_OK(QStringLiteral("Não Há um Script Definido pra Filial do Contrato.\rEntre em Contato com a Direção Administrativa"));
        return;
    }
    // Everything the call needs is copied into a local before Fecha, because the dialog is deleted
    // on close; after that point no member may be read.
    aftersales::ChamadaPosVenda c;
    c.idVenda = idVenda;
    c.cdContrato = cdContrato;
    c.nnAssinatura = nnAssinatura;
    c.idPosVenda = idPosVenda;
    c.idScript = idScript;
    c.flkinBox = kinbox;
    // The choice closes first: the call is an MDI child that lives on its own.
    Fecha(mrOk);
    aftersales::AbreChamadaPosVenda()(c);
}
