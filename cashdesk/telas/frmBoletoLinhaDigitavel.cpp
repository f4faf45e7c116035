/*
 * Asks for the digitable line of a boleto and hands back the text as typed. OK and Enter both
 * close with 1 and Cancel with 2, so the caller reads Linha() only after a 1. Nothing here checks
 * that the line is complete or valid; that is left to whoever reads it.
 */
#include "cashdesk/telas/frmBoletoLinhaDigitavel.h"

#include "core/ui/PecasDialogo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cashdesk {

TfrmBoletoLinhaDigitavel::TfrmBoletoLinhaDigitavel(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmBoletoLinhaDigitavel"), QStringLiteral("Linha Digitável"));
    auto *titulo = new QLabel(QStringLiteral("Linha Digitável do Boleto Bancário"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);
    v->addWidget(titulo);
    auto *instrucao = new QLabel(QStringLiteral("Digite abaixo os números da Linha Digitável que ficam na parte "
                                                "superior do boleto bancário:"),
                                 this);
    instrucao->setWordWrap(true);
    v->addWidget(instrucao);
    EdtLinhaDigitavel = Nomeado<QLineEdit>(this, "EdtLinhaDigitavel");
    // Each 9 takes one digit, 47 in all (10 + 11 + 11 + 1 + 14); dots and spaces are fixed and "_"
    // marks an empty position.
    EdtLinhaDigitavel->setInputMask(QStringLiteral("99999.99999 99999.999999 99999.999999 9 99999999999999;_"));
    QFont mono = EdtLinhaDigitavel->font();
    mono.setFamily(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    EdtLinhaDigitavel->setFont(mono);
    EdtLinhaDigitavel->setMinimumWidth(EdtLinhaDigitavel->fontMetrics().horizontalAdvance(QString(58, QLatin1Char('9'))));
    v->addWidget(EdtLinhaDigitavel);
    v->addLayout(LinhaDeFecho(this, {{QStringLiteral("btnOK"), QStringLiteral("OK"), 0, &btnOK, [this] { Fecha(1); }},
                                     {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar,
                                      [this] { Fecha(2); }}}));
}

// The mask's dots and spaces stay in the text while unfilled positions are dropped, so even an
// untouched field does not return an empty string.
QString TfrmBoletoLinhaDigitavel::Linha() const { return EdtLinhaDigitavel->text(); }

void TfrmBoletoLinhaDigitavel::FormShow()
{
    TfrmSimples::FormShow();
    EdtLinhaDigitavel->setFocus();
    // Set after the focus so that typing starts at the first position of the mask.
    EdtLinhaDigitavel->setCursorPosition(0);
}

void TfrmBoletoLinhaDigitavel::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        // Key is a reference; zeroing it tells the caller that Enter has been used up here.
        Key = 0;
        Fecha(1);
    }
}

} // namespace cashdesk
