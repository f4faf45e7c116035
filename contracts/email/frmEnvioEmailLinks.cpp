#include "contracts/email/frmEnvioEmailLinks.h"
#include "contracts/email/frmEnvioEmail.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmEnvioEmailLinks);

TfrmEnvioEmailLinks::TfrmEnvioEmailLinks(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmEnvioEmailLinks"));
    AplicaMetadados(this);
    setWindowTitle(QStringLiteral("E-mail de Links e Contratos"));
    FechaComEsc = true;
    resize(560, 170);
    auto *v = new QVBoxLayout(this);
    auto *h = new QHBoxLayout;
    edtLocaliza = new QLineEdit(this);
    edtLocaliza->setPlaceholderText(QStringLiteral("Contrato, nome ou CPF do titular"));
    btnLocaliza = new QPushButton(QStringLiteral("Localizar Contrato"), this);
    h->addWidget(edtLocaliza, 1);
    h->addWidget(btnLocaliza);
    v->addLayout(h);
    lblContrato = new QLabel(QStringLiteral("Nenhum contrato escolhido."), this);
    v->addWidget(lblContrato);
    auto *hb = new QHBoxLayout;
    btnBoletos = new QPushButton(QStringLiteral("Link dos Boletos"), this);
    btnPagamentos = new QPushButton(QStringLiteral("Link de Pagamentos"), this);
    btnContrato = new QPushButton(QStringLiteral("Contrato e Anexo"), this);
    for (QPushButton *b : {btnBoletos, btnPagamentos, btnContrato}) {
        b->setEnabled(false);
        hb->addWidget(b);
    }
    v->addLayout(hb);
    connect(btnLocaliza, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { EscolheContrato(); }); });
    connect(edtLocaliza, &QLineEdit::returnPressed, this, [this] { ExecutaAcao([this] { EscolheContrato(); }); });
    auto rotulos = [this] {
        return std::pair{QStringLiteral("Contrato: ") + cdContrato, QStringLiteral("Titular: ") + nmTitular};
    };
    connect(btnBoletos, &QPushButton::clicked, this, [this, rotulos] {
        ExecutaAcao([&] { TfrmEnvioEmail::Abre(this, cdContrato, {}, dsEmail, rotulos().first, rotulos().second); });
    });
    connect(btnPagamentos, &QPushButton::clicked, this, [this, rotulos] {
        ExecutaAcao([&] {
            TfrmEnvioEmailContrato::Abre(this, cdContrato, true, cdCPF, false, dsEmail, rotulos().first, rotulos().second);
        });
    });
    connect(btnContrato, &QPushButton::clicked, this, [this, rotulos] {
        ExecutaAcao([&] {
            TfrmEnvioEmailContrato::Abre(this, cdContrato, false, cdCPF, false, dsEmail, rotulos().first, rotulos().second);
        });
    });
}

bool TfrmEnvioEmailLinks::EscolheContrato()
{
    const QString texto = edtLocaliza->text().trimmed();
    if (texto.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Informe o contrato, o nome ou o CPF do titular."));
        edtLocaliza->setFocus();
        return false;
    }
    QList<QPair<QString, int>> escolhido;
    if (!Local->EscolherItensDoListView(
            QStringLiteral("Localizar Contrato"), QStringLiteral("Escolha o contrato:"),
            {QStringLiteral("Contrato"), QStringLiteral("Titular"), QStringLiteral("CPF/CNPJ")}, {90, 300, 120},
            QStringLiteral("select C.cdContrato, cast(C.cdContrato as varchar) as cd, P.nmPessoa,"
                           " coalesce(P.cdCPF, P.cdCNPJ) as doc from cntContrato C left join tbgPessoa P on P.idPessoa = C.idPessoa"
                           " where cast(C.cdContrato as varchar) = :texto or fnSemAcento(P.nmPessoa) ilike fnSemAcento(:padrao)"
                           " or P.cdCPF = :digitos or P.cdCNPJ = :digitos order by P.nmPessoa, C.cdContrato limit 200"),
            escolhido, false,
            {{QStringLiteral("texto"), texto}, {QStringLiteral("padrao"), db::LikeContem(texto)},
             {QStringLiteral("digitos"), Local->RetornaNumeros(texto)}}) ||
        escolhido.isEmpty())
        return false;
    DefineContrato(escolhido.first().second);
    return true;
}

void TfrmEnvioEmailLinks::DefineContrato(int cd)
{
    auto q = Local->NovaQuery(QStringLiteral("select C.cdContrato, P.nmPessoa, coalesce(P.cdCPF, P.cdCNPJ) as doc, P.dsEmail"
                                             " from cntContrato C left join tbgPessoa P on P.idPessoa = C.idPessoa"
                                             " where C.cdContrato = :cd limit 1"),
                              nullptr, {{QStringLiteral("cd"), cd}});
    if (q->isEmpty())
        return;
    cdContrato = QString::number(cd);
    nmTitular = q->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
    cdCPF = q->fieldByName(QStringLiteral("doc")).asString().trimmed();
    dsEmail = q->fieldByName(QStringLiteral("dsEmail")).asString().trimmed();
    lblContrato->setText(QStringLiteral("Contrato: %1 - Titular: %2").arg(cdContrato, nmTitular));
    for (QPushButton *b : {btnBoletos, btnPagamentos, btnContrato})
        b->setEnabled(true);
}
