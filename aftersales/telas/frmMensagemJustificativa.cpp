/*
 * Asks for a mandatory justification and keeps its length within limits set by the caller. Every
 * change of the text first passes through LimitaTexto, which cuts the excess, and then through
 * AtualizaInformacao, which rewrites the counter. The minimum is enforced only on confirming. The
 * limits are read when the form is shown, so they have to be set before that.
 */
#include "aftersales/telas/frmMensagemJustificativa.h"

#include "core/Local.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

TfrmMensagemJustificativa::TfrmMensagemJustificativa(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmMensagemJustificativa"), QStringLiteral("Motivo"), QSize(460, 260));
    lblTitulo = new QLabel(QStringLiteral("JUSTIFIQUE A DESAUTORIZAÇÃO"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    v->addWidget(lblTitulo);
    mmoJustificativa = new QPlainTextEdit(this);
    mmoJustificativa->setObjectName(QStringLiteral("mmoJustificativa"));
    v->addWidget(mmoJustificativa, 1);
    lblInformacao = new QLabel(this);
    lblInformacao->setObjectName(QStringLiteral("lblInformacao"));
    v->addWidget(lblInformacao);
    // Cancelling closes at once, with no check of the text.
    v->addLayout(LinhaDeFecho(this,
                              {
                                  {QStringLiteral("btnConfirmar"), QStringLiteral("&Confirmar"), 0, &btnConfirmar, [this] { btnConfirmarClick(); }},
                                  {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar, [this] { Fecha(mrCancel); }}},
                              true));
    // The cut comes first so that the counter describes the text that remains.
    connect(mmoJustificativa, &QPlainTextEdit::textChanged, this, [this] {
        LimitaTexto();
        AtualizaInformacao();
    });
}

TfrmMensagemJustificativa::~TfrmMensagemJustificativa() = default;

QString TfrmMensagemJustificativa::Texto() const
{
    return mmoJustificativa->toPlainText();
}

void TfrmMensagemJustificativa::FormShow()
{
    TfrmSimples::FormShow();
    // Rebuilt at each showing, because the limits are not known yet in the constructor. A limit of
    // zero leaves its string empty, and the counter line then omits it.
    textMin.clear();
    TextMax.clear();
    if (QtdMaxCampo > 0)
        TextMax = QStringLiteral("Máximo: ") + QString::number(QtdMaxCampo);
    if (QtdMinimoLimiteCaractere > 0)
        textMin = QStringLiteral("Mínimo: ") + QString::number(QtdMinimoLimiteCaractere);
    // Applies the maximum to a text that was put in the memo before the form was shown.
    LimitaTexto();
    AtualizaInformacao();
    mmoJustificativa->setFocus();
}

// The memo has no length limit of its own: a longer text (typed or pasted) is cut at the maximum.
void TfrmMensagemJustificativa::LimitaTexto()
{
    if (QtdMaxCampo <= 0)
        return;
    // The maximum counts blanks at the ends too, unlike the counter and the minimum. Two blanks
    // followed by "abc" use 5 characters of the maximum but show as "Digitado: 3".
    const QString t = mmoJustificativa->toPlainText();
    if (t.size() <= QtdMaxCampo)
        return;
    // setPlainText would emit textChanged and enter the handler again. The counter is still
    // refreshed, since both callers run AtualizaInformacao next.
    QSignalBlocker bloqueio(mmoJustificativa);
    // With a maximum of 10, a pasted text of 14 characters keeps its first 10. Replacing the text
    // sends the cursor to the start, so it is moved to the end for typing to go on there.
    mmoJustificativa->setPlainText(t.left(QtdMaxCampo));
    mmoJustificativa->moveCursor(QTextCursor::End);
}

void TfrmMensagemJustificativa::AtualizaInformacao()
{
    QString s = QStringLiteral("Caracteres: ");
    if (!textMin.isEmpty())
        s += textMin + QStringLiteral(" | ");
    if (!TextMax.isEmpty())
        s += TextMax + QStringLiteral(" | ");
    s += QStringLiteral("Digitado: ") + QString::number(mmoJustificativa->toPlainText().trimmed().size());
    lblInformacao->setText(s);
}

void TfrmMensagemJustificativa::btnConfirmarClick()
{
    const QString t = mmoJustificativa->toPlainText().trimmed();
    // Tested apart from the minimum, so a text is required even when the minimum is 0.
    if (t.isEmpty()) {
        Local->MSG_OK(QStringLiteral("A justificativa é Obrigatória!"));
        mmoJustificativa->setFocus();
        return;
    }
    // Measures the trimmed text, the same number the counter shows: with a minimum of 15, padding
    // 12 characters with blanks does not pass.
    if (QtdMinimoLimiteCaractere > 0 && t.size() < QtdMinimoLimiteCaractere) {
        Local->MSG_OK(QStringLiteral("A justificativa deve conter no mínimo ") + QString::number(QtdMinimoLimiteCaractere)
                      + QStringLiteral(" caracteres!"));
        mmoJustificativa->setFocus();
        return;
    }
    Fecha(mrOk);
}
