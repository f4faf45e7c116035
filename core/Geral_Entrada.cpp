// Input helpers of TGeral: search fields with a button inside the edit, Enter to search, masked input.
#include "core/Geral.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kPrompt = QStringLiteral("Pressione Enter para pesquisar...");

QAbstractButton *primeiroBotao(QWidget *w)
{
    return w ? w->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool ehEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The prompt shows in an empty search field while it has the focus; Enter clicks its button.
void entraNoCampo(QLineEdit *edit)
{
    if (edit->text().isEmpty())
        edit->setText(kPrompt);
}

void saiDoCampo(QLineEdit *edit)
{
    if (edit->text() == kPrompt)
        edit->clear();
}

void teclaNoCampo(QWidget *edit, int &key)
{
    QAbstractButton *b = primeiroBotao(edit);
    if (ehEnter(key) && b && b->isEnabled()) {
        key = 0;
        b->click();
    }
}

// Routes the edit's enter, exit and key-down to the handlers above.
class FiltroBtnEdit : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *edit = qobject_cast<QLineEdit *>(o);
        if (!edit)
            return false;
        switch (e->type()) {
        case QEvent::FocusIn: entraNoCampo(edit); break;
        case QEvent::FocusOut: saiDoCampo(edit); break;
        case QEvent::KeyPress: {
            int key = static_cast<QKeyEvent *>(e)->key();
            teclaNoCampo(edit, key);
            return key == 0;
        }
        default: break;
        }
        return false;
    }
};
}

void TGeral::BtnEdit(QLineEdit *Edit, QAbstractButton *Botao)
{
    Edit->installEventFilter(new FiltroBtnEdit(Edit));
    // A button designed right beside the edit moves inside it: the edit grows by its width.
    if (Edit->parentWidget() == Botao->parentWidget() && Edit->x() + Edit->width() == Botao->x() + 1)
        Edit->resize(Edit->width() + Botao->width(), Edit->height());
    Botao->setParent(Edit);
    Botao->setToolTip(QStringLiteral("Pesquisar..."));
    const QRect r = Edit->contentsRect();
    Botao->setGeometry(r.right() + 1 - 25, r.top(), 25, r.height());
    Edit->setTextMargins(0, 0, 25, 0);
    Botao->show();
}

void TGeral::KeyD(QWidget *Sender, int &Key, Qt::KeyboardModifiers) { teclaNoCampo(Sender, Key); }

void TGeral::KeyDown(QWidget *Sender, int &Key, Qt::KeyboardModifiers)
{
    QAbstractButton *b = primeiroBotao(Sender);
    if (ehEnter(Key) && b) {
        Key = 0;
        // Also when disabled: the screen decides.
        emit b->clicked(false);
    }
}

void TGeral::EditEnter(QLineEdit *Sender) { entraNoCampo(Sender); }

void TGeral::EditExit(QLineEdit *Sender) { saiDoCampo(Sender); }

bool TGeral::InputComMascara(const QString &Titulo, const QString &Mensagem, const QString &Mask, QString &Valor)
{
    QDialog dlg;
    dlg.setWindowTitle(Titulo);
    dlg.resize(200, 150);
    auto *lbl = new QLabel(Mensagem, &dlg);
    lbl->move(10, 10);
    lbl->adjustSize();
    auto *edt = new QLineEdit(&dlg);
    edt->setObjectName(QStringLiteral("edtValor"));
    edt->setInputMask(Mask);
    // What the mask alone gives (its literals): an edit left so holds no value.
    const QString intocado = edt->text();
    auto *ok = new QPushButton(QStringLiteral("OK"), &dlg);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), &dlg);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    QObject::connect(cancelar, &QPushButton::clicked, &dlg, &QDialog::reject);
    int largura = lbl->x() + lbl->width() + 20;
    largura = qMax(largura, 10 + 180 + 20);
    largura = qMax(largura, 20 + ok->sizeHint().width() + cancelar->sizeHint().width() + 30);
    dlg.resize(largura, 110);
    edt->setGeometry(10, 25, largura - 20, edt->sizeHint().height());
    cancelar->move(largura - cancelar->sizeHint().width() - 10, 70);
    ok->move(largura - 2 * cancelar->sizeHint().width() - 20, 70);
    if (dlg.exec() == QDialog::Accepted) {
        Valor = edt->text();
        return !Valor.trimmed().isEmpty() && !(!Mask.isEmpty() && Valor == intocado);
    }
    Valor.clear();
    return false;
}
