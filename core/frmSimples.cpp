#include "core/frmSimples.h"
#include "core/ui/TamanhoDaColuna.h"
#include "core/report/Report.h"
#include "core/Aplicacao.h"
#include "core/db/Query.h"
#include "core/net/Segredos.h"
#include "core/ui/MessageSink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmSimples::TfrmSimples(QWidget *parent) : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);
    resize(684, 401);
    // Keys reach the form before its controls.
    qApp->installEventFilter(this);
}

TfrmSimples::~TfrmSimples()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

QMdiSubWindow *TfrmSimples::JanelaMdi() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

QVBoxLayout *TfrmSimples::IniciaDialogo(const QString &nome, const QString &titulo, QSize tamanho)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    FechaComEsc = true;
    if (tamanho.isValid())
        resize(tamanho);
    return new QVBoxLayout(this);
}

void TfrmSimples::ExecutaAcao(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const net::NaoConfigurado &e) {
        // Not a failure of the program: the settings name what to fill in.
        MessageSink::current()->show(MessageSink::Kind::Error, QStringLiteral("Quorvane"), QString::fromUtf8(e.what()));
    } catch (const std::exception &e) {
        TAplicacao::MostraErro(QString::fromUtf8(e.what()));
    }
}

void TfrmSimples::FormShow()
{
    // Lists and procedures of the screen run without a time limit; report previews are read-only.
    PreviewPermiteEdicao = false;
    PreviewBotaoEditar = false;
    report::DesabilitaEdicaoDeRelatorios(this);
}

void TfrmSimples::FormClose(TCloseAction &Action)
{
    if (EhFilhaMdi())
        Action = caFree;
}

void TfrmSimples::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    (void)Key;
    (void)Shift;
}

void TfrmSimples::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // An MDI window brought back from minimized is not shown anew.
    if (e->spontaneous() || (EhFilhaMdi() && m_mostrada))
        return;
    m_mostrada = true;
    ui::AvisaNoLimite(this);
    FormShow();
}

void TfrmSimples::closeEvent(QCloseEvent *e)
{
    TCloseAction action = caHide;
    FormClose(action);
    if (action == caNone) {
        e->ignore();
        return;
    }
    if (action == caMinimize) {
        e->ignore();
        if (QMdiSubWindow *s = JanelaMdi())
            s->showMinimized();
        else
            showMinimized();
        return;
    }
    // Closed without an answer (close box, Esc): Cancel.
    if (result() == 0)
        setResult(2);
    e->accept();
    if (action == caFree) {
        if (QMdiSubWindow *s = JanelaMdi()) {
            s->setAttribute(Qt::WA_DeleteOnClose);
            // Closed from inside (Esc, a close button): the frame goes too, so the menu opens the
            // screen anew instead of bringing an empty frame forward. When the frame is the one
            // closing, this call returns at once.
            s->close();
        } else {
            deleteLater();
        }
    }
}

void TfrmSimples::done(int r)
{
    setResult(r);
    if (QMdiSubWindow *s = JanelaMdi())
        s->close();
    else
        close();   // hiding ends a modal loop; exec() returns r
}

void TfrmSimples::Fecha(int resultado) { done(resultado); }

void TfrmSimples::reject() { done(2); }

void TfrmSimples::keyPressEvent(QKeyEvent *e)
{
    // Esc and Enter mean nothing to the form itself unless a descendant says so.
    e->ignore();
}

bool TfrmSimples::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) {
        m_ultimaTecla = nullptr;
        return QDialog::eventFilter(watched, event);
    }
    // A key travels from the focused control up to its parents: the form sees it once, first.
    if (event == m_ultimaTecla || !isEnabled())
        return QDialog::eventFilter(watched, event);
    auto *w = qobject_cast<QWidget *>(watched);
    // Keys of this form's own controls only, not of dialogs opened over it.
    QWidget *p = w;
    while (p && p != this && !p->isWindow())
        p = p->parentWidget();
    if (!w || p != this)
        return QDialog::eventFilter(watched, event);
    m_ultimaTecla = event;
    auto *k = static_cast<QKeyEvent *>(event);
    int key = k->key();
    FormKeyDown(key, k->modifiers());
    if (key == Qt::Key_Escape && FechaComEsc) {
        key = 0;
        Fecha(2);
    }
    return key == 0;
}
