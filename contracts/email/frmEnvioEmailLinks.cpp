#include "contracts/email/frmEnvioEmailLinks.h"
#include "contracts/email/frmEnvioEmail.h"
#include "contracts/busca/frmLocalizaContrato.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"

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
    // The system's contract picker, searched first by what was typed: digits of a CPF or CNPJ, a contract
    // code, or the start of a name.
    const QString texto = edtLocaliza->text().trimmed();
    const QString digitos = util::RetornaNumeros(texto);
    int tipo = -1;
    if (!texto.isEmpty())
        tipo = digitos != texto && digitos.size() != 11 && digitos.size() != 14 ? 1
             : digitos.size() == 11 ? 3 : digitos.size() == 14 ? 4 : 0;
    const contrato::ContratoEscolhido escolhido =
        contrato::EscolheContrato(this, tipo, tipo == 3 || tipo == 4 ? digitos : texto);
    if (escolhido.isEmpty())
        return false;
    DefineContrato(escolhido.value(QStringLiteral("cdContrato")).toInt());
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
