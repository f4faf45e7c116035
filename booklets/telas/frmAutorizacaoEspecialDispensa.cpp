/*
 * A modal dialog in which an authorized user grants or denies a dispensation request with a note.
 * The caller sets idDispensa and Autorizado, calls Prepara to fill and lock the form, and reads
 * Autorizado back after the dialog closes.
 */
#include "booklets/telas/frmAutorizacaoEspecialDispensa.h"

#include "booklets/dispensas/Dispensas.h"
#include "core/Local.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/PecasDialogo.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAutorizacaoEspecialDispensa::TfrmAutorizacaoEspecialDispensa(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmAutorizacaoEspecialDispensa"),
                                   QStringLiteral("Autorização Especial da Dispensa"), QSize(460, 260));
    lblUsuario = new QLabel(QStringLiteral("Usuário:"), this);
    v->addWidget(lblUsuario);
    v->addWidget(new QLabel(QStringLiteral("Observação:"), this));
    mmoObservacao = new QPlainTextEdit(this);
    mmoObservacao->setObjectName(QStringLiteral("mmoObservacao"));
    v->addWidget(mmoObservacao, 1);
    // The buttons come back in the order listed here, and the indexes 0 and 1 below depend on it.
    auto *b = LinhaDeFecho(this, {{QStringLiteral("btnAutorizar"), QStringLiteral("Autorizar")},
                                  {QStringLiteral("btnNegar"), QStringLiteral("Negar")}});
    btnAutorizar = (*b)[0];
    btnNegar = (*b)[1];
    v->addLayout(b);
    connect(btnAutorizar, &QPushButton::clicked, this, [this] { Decide(true); });
    connect(btnNegar, &QPushButton::clicked, this, [this] { Decide(false); });
    // Cuts typed or pasted text at 300 characters. setPlainText fires this signal again, but the
    // text is then exactly 300 long, so the second pass changes nothing.
    connect(mmoObservacao, &QPlainTextEdit::textChanged, this, [this] {
        if (mmoObservacao->toPlainText().size() > 300)
            mmoObservacao->setPlainText(mmoObservacao->toPlainText().left(300));
    });
}

void TfrmAutorizacaoEspecialDispensa::Prepara(const QString &titulo, bool podeAutorizar, const QString &nmUsuario,
                                              const QString &observacao)
{
    setWindowTitle(titulo);
    // Without the permission the form is only a view of the stored decision.
    btnAutorizar->setEnabled(podeAutorizar);
    btnNegar->setEnabled(podeAutorizar);
    mmoObservacao->setEnabled(podeAutorizar);
    if (!nmUsuario.isEmpty()) {
        lblUsuario->setText(QStringLiteral("Usuário: ") + nmUsuario);
        mmoObservacao->setPlainText(observacao);
    }
}

// The decision is stored before Autorizado changes. If storing fails, the dialog stays open with
// the old value, so the caller can't take back a decision that wasn't saved.
void TfrmAutorizacaoEspecialDispensa::Decide(bool autorizado)
{
    try {
        dispensas::GravaAutorizacaoEspecial(idDispensa, autorizado, mmoObservacao->toPlainText());
    } catch (const std::exception &e) {
        Local->MSG_OK(QString::fromUtf8(e.what()), true);
        return;
    }
    Autorizado = autorizado;
    Fecha(1);
}
