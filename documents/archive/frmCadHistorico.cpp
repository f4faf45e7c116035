/*
 * Collects the description and event of a new history entry and leaves them in its public widgets;
 * it writes nothing to the database itself. The caller fills edtData and calls MontaEvento before
 * showing the dialog, then reads the widgets if the result is 1. btnOkClick gives that result only
 * after both checks pass, and Cancel closes with 2.
 */
#include "documents/archive/frmCadHistorico.h"
#include "core/Local.h"
#include "core/ui/Listas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCadHistorico::TfrmCadHistorico(QWidget *parent) : TfrmSimples(parent)
{
    auto *raiz = IniciaDialogo(QStringLiteral("frmCadHistorico"), QStringLiteral("Cadastro de Histórico"), QSize(480, 300));
    auto *form = new QFormLayout;
    edtData = new QLineEdit(this);
    edtData->setObjectName(QStringLiteral("edtData"));
    edtData->setInputMask(QStringLiteral("99/99/9999"));
    // The user cannot edit the date: the caller writes it as dd/MM/yyyy, which fits the mask, and
    // parses it back from this text.
    edtData->setEnabled(false);
    mmoDescricao = new QPlainTextEdit(this);
    mmoDescricao->setObjectName(QStringLiteral("mmoDescricao"));
    cbbEvento = new QComboBox(this);
    cbbEvento->setObjectName(QStringLiteral("cbbEvento"));
    form->addRow(QStringLiteral("Data:"), edtData);
    form->addRow(QStringLiteral("Descrição:"), mmoDescricao);
    form->addRow(QStringLiteral("Evento:"), cbbEvento);
    raiz->addLayout(form, 1);
    auto *linha = new QHBoxLayout;
    linha->addStretch();
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnOk = new QPushButton(QStringLiteral("Gravar"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    linha->addWidget(btnCancelar);
    linha->addWidget(btnOk);
    raiz->addLayout(linha);
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Fecha(2); });
    connect(btnOk, &QPushButton::clicked, this, &TfrmCadHistorico::btnOkClick);
}

void TfrmCadHistorico::MontaEvento()
{
    // idEvento goes in as the key to select, so a caller wanting a preset event must set it before
    // this call; by default it is 0.
    ui::MontaCbbNaChave(cbbEvento, QStringLiteral("select idEvento, nmEvento from qjxEvento order by nmEvento"),
                        QStringLiteral("idEvento"), QStringLiteral("nmEvento"), QStringLiteral(" -- SELECIONE UM EVENTO -- "), idEvento);
}

void TfrmCadHistorico::btnOkClick()
{
    // Trimming makes a text of only spaces or line breaks count as empty. Returning without Fecha
    // keeps the dialog open with what was typed.
    if (mmoDescricao->toPlainText().trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("O campo Descrição Não Pode ser vazio!"));
        return;
    }
    if (ui::CbbChaveEscolhida(cbbEvento) <= 0) {
        Local->MSG_OK(QStringLiteral("Você deve escolher um Evento!"));
        return;
    }
    Fecha(1);
}
