/*
 * Asks for a limit in days and its expiry date and closes with 1 once both are valid. The caller
 * reads the limit from edtLimite and the date from Vencimento.
 */
#include "counterline/telas/frmEditaParametroOndrela.h"

#include "core/Local.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/PecasDialogo.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmEditaParametroOndrela::TfrmEditaParametroOndrela(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmEditaParametroOndrela"), QStringLiteral("Editar Limite Individual"),
                                   QSize(360, 140));
    auto *f = new QFormLayout;
    edtLimite = Nomeado<TIntegerEdt>(this, "edtLimite");
    edtLimite->setValor(0);
    edtVencimento = Nomeado<QLineEdit>(this, "edtVencimento");
    edtVencimento->setInputMask(QStringLiteral("99/99/9999;_"));
    f->addRow(QStringLiteral("Limite (Dias)"), edtLimite);
    f->addRow(QStringLiteral("Vencimento deste limite"), edtVencimento);
    v->addLayout(f);
    v->addLayout(LinhaDeFecho(this, {{QStringLiteral("btnOK"), QStringLiteral("OK"), 0, &btnOK, [this] { btnOKClick(); }}}));
}

void TfrmEditaParametroOndrela::btnOKClick()
{
    if (edtLimite->Valor() < 0) {
        Local->MSG_OK(QStringLiteral("O limite não pode ser menor que zero."), true);
        edtLimite->setFocus();
        return;
    }
    // Incomplete or impossible dates, such as 31/02, parse as invalid and keep the dialog open.
    // Vencimento is written after both checks, so a refused entry leaves it unchanged. A limit of
    // zero is accepted.
    const QDate d = QDate::fromString(edtVencimento->text(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) {
        Local->MSG_OK(QStringLiteral("Digite um vencimento válido para este limite."), true);
        edtVencimento->setFocus();
        return;
    }
    Vencimento = d;
    Fecha(1);
}
