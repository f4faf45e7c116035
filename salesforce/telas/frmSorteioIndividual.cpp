/*
 * Draws one invoice from a period, asks the user to confirm it and registers it under the typed
 * draw number. The single handler checks the input, draws, keeps the result in Sorteada and
 * registers it after a yes, so nothing is registered for a refused input, an empty draw or a
 * declined question.
 */
#include "salesforce/telas/frmSorteioIndividual.h"

#include "core/util/Periodo.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/MessageSink.h"
#include "salesforce/promocoes/RegrasPromocao.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmSorteioIndividual);

TfrmSorteioIndividual::TfrmSorteioIndividual(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmSorteioIndividual"), QStringLiteral("Sorteio Individual"), QSize(360, 170));
    AplicaMetadados(this);
    auto *form = new QFormLayout;
    edtDataInicial = new QLineEdit(this);
    edtDataInicial->setObjectName(QStringLiteral("edtDataInicial"));
    edtDataInicial->setInputMask(QStringLiteral("99/99/9999;_"));
    edtDataFinal = new QLineEdit(this);
    edtDataFinal->setObjectName(QStringLiteral("edtDataFinal"));
    edtDataFinal->setInputMask(QStringLiteral("99/99/9999;_"));
    edtNumeroSorteio = new TIntegerEdt(this);
    edtNumeroSorteio->setObjectName(QStringLiteral("edtNumeroSorteio"));
    form->addRow(QStringLiteral("Data Inicial:"), edtDataInicial);
    form->addRow(QStringLiteral("Data Final:"), edtDataFinal);
    form->addRow(QStringLiteral("Número do Sorteio:"), edtNumeroSorteio);
    v->addLayout(form);
    btnResgistrarSorteio = new QPushButton(QStringLiteral("&Registrar Sorteio"), this);
    btnResgistrarSorteio->setObjectName(QStringLiteral("btnResgistrarSorteio"));
    v->addWidget(btnResgistrarSorteio, 0, Qt::AlignRight);
    connect(btnResgistrarSorteio, &QPushButton::clicked, this,
            [this] { ExecutaAcao([this] { btnResgistrarSorteioClick(); }); });
}

void TfrmSorteioIndividual::btnResgistrarSorteioClick()
{
    // Both dates are read first, but the messages follow the order of the fields: initial date,
    // final date, inverted period, draw number. The first failure gets the focus and ends the
    // click.
    const QDate inicio = promocoes::LeData(edtDataInicial->text());
    const QDate fim = promocoes::LeData(edtDataFinal->text());
    if (!inicio.isValid()) {
        Local->MSG_OK(QStringLiteral("A Data Inicial digitada é inválida!"), true);
        edtDataInicial->setFocus();
        return;
    }
    if (!fim.isValid()) {
        Local->MSG_OK(QStringLiteral("A Data Final digitada é inválida!"), true);
        edtDataFinal->setFocus();
        return;
    }
    if (util::PeriodoInvertido(inicio, fim)) {
        Local->MSG_OK(util::MensagemPeriodoInvertido(), true);
        edtDataInicial->setFocus();
        return;
    }
    // Zero and negative numbers are refused here, before a draw is made.
    if (edtNumeroSorteio->Valor() <= 0) {
        Local->MSG_OK(QStringLiteral("Informe o Número do Sorteio."), true);
        edtNumeroSorteio->setFocus();
        return;
    }
    // Emptied before drawing, so that a draw that finds nothing or throws does not leave the
    // previous invoice looking like the current one.
    Sorteada = {};
    const auto f = promocoes::SorteiaFatura(inicio, fim);
    if (!f) {
        Local->MSG_OK(QStringLiteral("Nenhuma fatura encontrada para o sorteio."));
        return;
    }
    Sorteada = *f;
    // Declining leaves the invoice in Sorteada although it was not registered, so a filled
    // Sorteada does not prove a registration. Another click draws again.
    if (Local->MSG_SIM_NAO(promocoes::PerguntaDoSorteio(Sorteada)) != mrYes)
        return;
    promocoes::RegistraSorteio(Sorteada.idFatura, edtNumeroSorteio->Valor());
}
