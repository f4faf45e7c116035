/*
 * Edits one activity in memory: the caller fills the fields, with DefinePrevisao for the date, and
 * can read them back after the window closes with 1. btnOKClick lets TSprint check the input
 * first, while Cancelar closes with 2 and no check. Nothing is stored here.
 */
#include "admin/protocolos/frmEditaAtividadeProtocolo.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/DataEdt.h"

#include "admin/sprints/Sprint.h"
#include "core/ui/IntegerEdt.h"
#include "core/Local.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

TfrmEditaAtividadeProtocolo::TfrmEditaAtividadeProtocolo(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmEditaAtividadeProtocolo"));
    FechaComEsc = true;
    setWindowTitle(QStringLiteral("Atividade"));
    auto *f = new QFormLayout(this);
    lblDescricao = new QLabel(QStringLiteral("Descrição"), this);
    edtDsAtividade = new QLineEdit(this);
    edtDsAtividade->setMaxLength(250);
    f->addRow(lblDescricao, edtDsAtividade);
    edtNrPeso = new TIntegerEdt(this);
    f->addRow(QStringLiteral("Peso"), edtNrPeso);
    edtDtPrevisao = new TDataEdt(this);
    edtDtPrevisao->setMaximumWidth(QWIDGETSIZE_MAX);
    f->addRow(QStringLiteral("Dt. Previsão"), edtDtPrevisao);
    edtNrOrdem = new TIntegerEdt(this);
    f->addRow(QStringLiteral("Ordem"), edtNrOrdem);
    chbFlConcluida = new QCheckBox(QStringLiteral("Concluída"), this);
    f->addRow(chbFlConcluida);
    auto *h = new TLinhaDeBotoes(this, {{QStringLiteral("btnOK"), QStringLiteral("OK")},
                                        {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar")}});
    auto *ok = (*h)[0];
    auto *cancelar = (*h)[1];
    h->insertStretch(0);
    f->addRow(h);
    connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(cancelar, &QPushButton::clicked, this, [this] { Fecha(2); });
    // textChanged also fires when code fills the field, so the counter is right for a preloaded
    // text; 12 letters give (12/250).
    connect(edtDsAtividade, &QLineEdit::textChanged, this, [this](const QString &t) {
        lblDescricao->setText(QStringLiteral("Descrição  (%1/250)").arg(t.size()));
    });
    // Enter confirms from these three fields, through the same check as the OK button.
    for (QLineEdit *e : {edtDsAtividade, static_cast<QLineEdit *>(edtNrPeso), static_cast<QLineEdit *>(edtNrOrdem)})
        connect(e, &QLineEdit::returnPressed, this, [this] { btnOKClick(); });
}

void TfrmEditaAtividadeProtocolo::FormShow()
{
    TfrmSimples::FormShow();
    edtDsAtividade->setFocus();
}

// Gives the typed day at midnight: 05/03/2024 becomes that day at 00:00. An incomplete or
// impossible date gives a null value.
QDateTime TfrmEditaAtividadeProtocolo::Previsao() const
{
    const QDate d = QDate::fromString(edtDtPrevisao->text(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

// Previsao parses what is written here, so the format of FormataData and the dd/MM/yyyy pattern
// there have to agree.
void TfrmEditaAtividadeProtocolo::DefinePrevisao(const QDateTime &d)
{
    edtDtPrevisao->setText(TSprint::FormataData(d));
}

void TfrmEditaAtividadeProtocolo::btnOKClick()
{
    const QString erro = TSprint::ValidaAtividade(edtDsAtividade->text(), edtNrPeso->Valor(), edtDtPrevisao->text());
    if (!erro.isEmpty()) {
        Local->MSG_OK(erro, true);
        // The focus is chosen by how the message begins. Rewording it in TSprint without changing
        // these prefixes would send the focus to the date, the last case.
        if (erro.startsWith(QStringLiteral("A descrição")))
            edtDsAtividade->setFocus();
        else if (erro.startsWith(QStringLiteral("O peso")))
            edtNrPeso->setFocus();
        else
            edtDtPrevisao->setFocus();
        return;
    }
    Fecha(1);
}
