/*
 * Shows a notice that a client has margin for a payroll loan, with the partner's contacts and a
 * drawn banner. The constructor builds the window and reads the contacts from the workstation's
 * settings. The client's data arrives later through the public fields, which must be set before
 * showing, because FormShow records the reading and then fills the labels from them.
 */
#include "cashdesk/telas/frmExibeMsgConsignado.h"

#include "cashdesk/baixa/AvisosDaBaixa.h"
#include "core/Local.h"
#include "core/ui/PecasDialogo.h"
#include "core/util/IniFile.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The partner's picture: a plain banner drawn here, stretched to the rest of the window.
QPixmap FiguraConsignado()
{
    QPixmap p(400, 120);
    p.fill(QColor(0, 96, 191));
    QPainter pt(&p);
    pt.setPen(Qt::white);
    QFont f = pt.font();
    f.setBold(true);
    f.setPixelSize(28);
    pt.setFont(f);
    pt.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("CONSIGNADO"));
    return p;
}

} // namespace

TfrmExibeMsgConsignado::TfrmExibeMsgConsignado(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmExibeMsgConsignado"), QStringLiteral("INFORMAÇÃO"), QSize(560, 420));
    // Qt deletes the window on close, so it must be created with new, and a pointer to it must not
    // be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *g = new QGridLayout;
    lblNome = Nomeado<QLabel>(this, "lblNome");
    lblCPF = Nomeado<QLabel>(this, "lblCPF");
    lblData = Nomeado<QLabel>(this, "lblData");
    g->addWidget(new QLabel(QStringLiteral("CLIENTE : "), this), 0, 0);
    g->addWidget(lblNome, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("COM CPF :"), this), 1, 0);
    g->addWidget(lblCPF, 1, 1);
    v->addLayout(g);

    // The partner's contacts are settings of the workstation.
    QString contatos, whats;
    // Without a configuration both texts stay empty, and the labels show just their captions.
    if (Local && Local->Configuracao()) {
        contatos = Local->Configuracao()->ReadString(QStringLiteral("Consignado"), QStringLiteral("Contatos"));
        whats = Local->Configuracao()->ReadString(QStringLiteral("Consignado"), QStringLiteral("Whats"));
    }
    v->addWidget(new QLabel(QStringLiteral("POSSUI MARGEM PARA REALIZAÇÃO DE EMPRÉSTIMO CONSIGNADO."), this));
    v->addWidget(new QLabel(QStringLiteral("POR GENTILEZA REALIZAR CONSULTA DO \"CPF\" NA DAVIZIZIDOZADI."), this));
    lblContatos = Nomeado<QLabel>(this, "lblContatos", QStringLiteral("CONTATOS:  ") + contatos);
    lblWhats = Nomeado<QLabel>(this, "lblWhats", QStringLiteral("WHATS : ") + whats);
    v->addWidget(lblContatos);
    v->addWidget(lblWhats);
    auto *h = new QGridLayout;
    h->addWidget(new QLabel(QStringLiteral("COM DATA LIMITE ATÉ: "), this), 0, 0);
    h->addWidget(lblData, 0, 1);
    v->addLayout(h);
    auto *figura = Nomeado<QLabel>(this, "imgConsignado");
    figura->setPixmap(FiguraConsignado());
    // The 400 by 120 banner is stretched to the label's size without keeping its proportions; the
    // stretch factor below gives the label the spare height.
    figura->setScaledContents(true);
    v->addWidget(figura, 1);
    btnOK = Nomeado<QPushButton>(this, "btnOK", QStringLiteral("OK"));
    v->addWidget(btnOK, 0, Qt::AlignHCenter);
    connect(btnOK, &QPushButton::clicked, this, [this] { Fecha(1); });
}

void TfrmExibeMsgConsignado::FormShow()
{
    TfrmSimples::FormShow();
    // The reading is recorded each time the form is shown. A failure is reported but caught here,
    // so the notice still gets its texts and can be read.
    try {
        cashdesk::RegistraLeituraConsignado(Local->Sessao(), idContrato, cpf, valor);
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("Erro ao registrar a leitura da mensagem: ") + QString::fromUtf8(e.what()), true);
    }
    // Trimming affects the display only; the record above received cpf as the caller gave it.
    lblNome->setText(nome.trimmed());
    lblCPF->setText(cpf.trimmed());
    lblData->setText(data.trimmed());
}
