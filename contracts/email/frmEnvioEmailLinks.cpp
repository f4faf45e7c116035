/*
 * Lets the user find one contract and then opens the e-mail dialogs for it. The typed text goes
 * through EscolheContrato to the system's picker, and the chosen code goes to DefineContrato,
 * which reads the holder and fills cdContrato, nmTitular, cdCPF and dsEmail. The three send
 * buttons read those members when clicked, so they stay disabled until a contract has been loaded.
 * Button clicks and the Return key run their work inside ExecutaAcao.
 */
#include "contracts/email/frmEnvioEmailLinks.h"
#include "contracts/email/frmEnvioEmail.h"
#include "contracts/busca/frmLocalizaContrato.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/LinhaDeBotoes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmEnvioEmailLinks);

TfrmEnvioEmailLinks::TfrmEnvioEmailLinks(QWidget *parent) : TfrmSimples(parent)
{
    AplicaMetadados(this);
    auto *v = IniciaDialogo(QStringLiteral("frmEnvioEmailLinks"), QStringLiteral("E-mail de Links e Contratos"), {560, 170});
    auto *h = new QHBoxLayout;
    edtLocaliza = new QLineEdit(this);
    edtLocaliza->setPlaceholderText(QStringLiteral("Contrato, nome ou CPF do titular"));
    btnLocaliza = new QPushButton(QStringLiteral("Localizar Contrato"), this);
    h->addWidget(edtLocaliza, 1);
    h->addWidget(btnLocaliza);
    v->addLayout(h);
    lblContrato = new QLabel(QStringLiteral("Nenhum contrato escolhido."), this);
    v->addWidget(lblContrato);
    // The contract's links sent by e-mail: the boletos', the payments' page, or the contract and its annex.
    auto envia = [this](int qual) {
        // The inner lambda copies `qual`, because the parameter is gone once envia returns, while
        // the contract members are read through `this` at the click and so belong to the contract
        // loaded last.
        return [this, qual] {
            ExecutaAcao([&] {
                const QString contrato = QStringLiteral("Contrato: ") + cdContrato, titular = QStringLiteral("Titular: ") + nmTitular;
                // Kind 0 opens the boleto dialog with an empty invoice list, meaning the whole
                // contract. Kinds 1 and 2 share the other dialog: `qual == 1` selects its payments
                // mode and 2 its contract mode.
                if (qual == 0)
                    TfrmEnvioEmail::Abre(this, cdContrato, {}, dsEmail, contrato, titular);
                else
                    TfrmEnvioEmailContrato::Abre(this, cdContrato, qual == 1, cdCPF, false, dsEmail, contrato, titular);
            });
        };
    };
    auto *hb = new TLinhaDeBotoes(this, {{QStringLiteral("btnBoletos"), QStringLiteral("Link dos Boletos"), 0, &btnBoletos, envia(0)},
                                         {QStringLiteral("btnPagamentos"), QStringLiteral("Link de Pagamentos"), 0, &btnPagamentos,
                                          envia(1)},
                                         {QStringLiteral("btnContrato"), QStringLiteral("Contrato e Anexo"), 0, &btnContrato, envia(2)}});
    // Runs after the button row is built, since the row receives the addresses of these three
    // pointers to fill them in.
    for (QPushButton *b : {btnBoletos, btnPagamentos, btnContrato})
        b->setEnabled(false);
    v->addLayout(hb);
    connect(btnLocaliza, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { EscolheContrato(); }); });
    connect(edtLocaliza, &QLineEdit::returnPressed, this, [this] { ExecutaAcao([this] { EscolheContrato(); }); });
}

bool TfrmEnvioEmailLinks::EscolheContrato()
{
    // The system's contract picker, searched first by what was typed: digits of a CPF or CNPJ, a contract
    // code, or the start of a name.
    const QString texto = edtLocaliza->text().trimmed();
    // The digits decide the search kind. "123.456.789-09" gives 11 digits, so kind 3 with the bare
    // digits; 14 digits give kind 4. "4521" equals its own digits, so kind 0, a code; "Maria" does
    // not, so kind 1, a name. Empty text keeps -1.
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
    // The left join still returns a contract whose person row is absent, and coalesce takes the
    // CNPJ when the CPF is null.
    auto q = Local->NovaQuery(QStringLiteral("select C.cdContrato, P.nmPessoa, coalesce(P.cdCPF, P.cdCNPJ) as doc, P.dsEmail"
                                             " from cntContrato C left join tbgPessoa P on P.idPessoa = C.idPessoa"
                                             " where C.cdContrato = :cd limit 1"),
                              nullptr, {{QStringLiteral("cd"), cd}});
    // A code that is not found leaves the previously loaded contract and the state of the buttons
    // as they were.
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
