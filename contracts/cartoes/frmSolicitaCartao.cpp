/*
 * Registers card requests for a contract and builds the menu that leads to them. The menu's opener
 * sets the contract, holder, branch and the free flag on the form before showing it; FormShow
 * derives the price and expiry from these. The quantity and received handlers keep the total and
 * change up to date, and btnRegistraClick checks limits and payment again before handing the
 * request to cartoes::RegistraCartoes. The form closes with 1 when references came back and with 2
 * otherwise.
 */
#include "contracts/cartoes/frmSolicitaCartao.h"
#include "billing/faturas/TaxasCartao.h"
#include "contracts/cobranca/frmEstornoCartao.h"
#include "contracts/contrato/JanelaContrato.h"
#include "contracts/contrato/OperacoesContrato.h"
#include "contracts/contrato/RegrasContrato.h"
#include "core/Local.h"
#include "core/ui/PecasDialogo.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString moedaCartao(const util::Dinheiro &d) { return QStringLiteral("R$ ") + d.formatado(); }

} // namespace

TfrmSolicitaCartao::TfrmSolicitaCartao(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmSolicitaCartao"));
    setWindowTitle(QStringLiteral("Solicitação de Cartão"));
    FechaComEsc = true;
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    lblContrato = Nomeado<QLabel>(this, "lblContrato");
    lblTitular = Nomeado<QLabel>(this, "lblTitular");
    LblCartao = Nomeado<QLabel>(this, "LblCartao");
    lblVencimento = Nomeado<QLabel>(this, "lblVencimento");
    lblValor = Nomeado<QLabel>(this, "lblValor");
    LblTroco = Nomeado<QLabel>(this, "LblTroco");
    speQuantidade = Nomeado<QSpinBox>(this, "speQuantidade");
    // The lower bound of 1 means the handlers never see a request for no cards.
    speQuantidade->setRange(1, 99);
    speQuantidade->setValue(1);
    EdtRecebido = Nomeado<QDoubleSpinBox>(this, "EdtRecebido");
    EdtRecebido->setRange(0, 99999.99);
    EdtRecebido->setDecimals(2);
    f->addRow(QStringLiteral("Contrato"), lblContrato);
    f->addRow(QStringLiteral("Titular"), lblTitular);
    f->addRow(QStringLiteral("Cartão:"), LblCartao);
    f->addRow(QStringLiteral("Vencimento:"), lblVencimento);
    f->addRow(QStringLiteral("Quantidade:"), speQuantidade);
    f->addRow(QStringLiteral("Valor:"), lblValor);
    f->addRow(QStringLiteral("Recebido:"), EdtRecebido);
    f->addRow(QStringLiteral("Troco:"), LblTroco);
    v->addLayout(f);
    auto *b = LinhaDeFecho(this, {{QStringLiteral("btnRegistra"), QStringLiteral("&Registra")},
                                  {QStringLiteral("btnCancela"), QStringLiteral("&Cancela")}});
    // The buttons come back in the order of the list given to LinhaDeFecho, so these indexes must
    // follow any change to that list.
    btnRegistra = (*b)[0];
    btnCancela = (*b)[1];
    v->addLayout(b);
    connect(speQuantidade, qOverload<int>(&QSpinBox::valueChanged), this, &TfrmSolicitaCartao::speQuantidadeChange);
    // editingFinished comes on Enter or when the field loses focus, so the change is not
    // recomputed at each keystroke.
    connect(EdtRecebido, &QDoubleSpinBox::editingFinished, this, &TfrmSolicitaCartao::EdtRecebidoExit);
    connect(btnRegistra, &QPushButton::clicked, this, &TfrmSolicitaCartao::btnRegistraClick);
    connect(btnCancela, &QPushButton::clicked, this, [this] { Fecha(2); });
}

// Takes the spin box's double out through two-decimal text, so that sums and comparisons are made
// in util::Dinheiro. If the text cannot be read, the answer is the default amount, the same one
// FormShow uses as the price of a free card.
util::Dinheiro TfrmSolicitaCartao::recebido() const
{
    return util::Dinheiro::deTexto(QString::number(EdtRecebido->value(), 'f', 2)).value_or(util::Dinheiro());
}

// The contract's card count plus one: with 3 cards counted, the reference is built for number 4.
// It serves the label only; RegistraCartoes is not given it and returns its own references.
QString TfrmSolicitaCartao::proximaReferencia() const
{
    billing::TTaxasCartao taxas(*Local);
    return billing::ReferenciaCartao(taxas.QtdCartoes(idContrato) + 1);
}

// Reads the public fields, so the caller must have set them before the form is shown.
void TfrmSolicitaCartao::FormShow()
{
    TfrmSimples::FormShow();
    lblContrato->setText(QString::number(cdContrato));
    lblTitular->setText(nmPessoa);
    // Twelve months from the server's date, kept in the member so that the expiry registered is
    // the one the user saw. From 29 February it falls on the 28th of the following year.
    m_validade = Local->DataServidor().date().addMonths(12);
    lblVencimento->setText(m_validade.toString(QStringLiteral("dd/MM/yyyy")));
    speQuantidade->setFocus();
    LblCartao->setText(proximaReferencia());
    // A free card costs nothing and any other fifty centavos. This must be set before the labels
    // below and before any handler multiplies it by the quantity.
    vlCartao = Gratuito ? util::Dinheiro() : util::Dinheiro::centavos(50);
    lblValor->setText(moedaCartao(vlCartao));
    LblTroco->setText(moedaCartao(recebido() - vlCartao));
    if (Gratuito && !Local->Permissoes.contains(QString::number(op::CartaoGratuitoSemLimite)))
        VerificaAutonomiaCartaoGratuito();
}

// Refreshes the three counts that btnRegistraClick then uses to judge the quantity. Any refusal
// disables the register button, and nothing in this form enables it again; several refusals are
// shown one after another.
void TfrmSolicitaCartao::VerificaAutonomiaCartaoGratuito()
{
    const cartoes::CartoesGratuitos g = cartoes::ContaCartoesGratuitos(Local->idFilialUsuario, Filial);
    qtdAtivos = g.qtdAtivos;
    qtdCartoesGratuitos = g.qtdCartoesGratuitos;
    qtdCartoesPermitidos = g.qtdCartoesPermitidos;
    for (const QString &m : cartoes::RecusasCartoesGratuitos(g)) {
        btnRegistra->setEnabled(false);
        Local->MSG_OK(m, true);
    }
}

// With two or more cards no single reference fits, so the label turns generic. At fifty centavos,
// 3 cards give 1,50, and 2,00 received leaves 0,50 of change; with less received than the total,
// the change shows as negative.
void TfrmSolicitaCartao::speQuantidadeChange()
{
    const int n = speQuantidade->value();
    const util::Dinheiro total = vlCartao * n;
    if (n < 2) {
        LblCartao->setText(proximaReferencia());
        lblValor->setText(moedaCartao(vlCartao));
    } else {
        LblCartao->setText(QStringLiteral("Vários Cartões"));
        lblValor->setText(moedaCartao(total));
    }
    LblTroco->setText(moedaCartao(recebido() - total));
}

void TfrmSolicitaCartao::EdtRecebidoExit()
{
    LblTroco->setText(moedaCartao(recebido() - vlCartao * speQuantidade->value()));
}

void TfrmSolicitaCartao::btnRegistraClick()
{
    const int n = speQuantidade->value();
    if (Gratuito && !Local->Permissoes.contains(QString::number(op::CartaoGratuitoSemLimite))) {
        // Counted again at this point, because other requests may have been registered since the
        // form opened.
        VerificaAutonomiaCartaoGratuito();
        const QString recusa = cartoes::RecusaQuantidadeGratuita({qtdAtivos, qtdCartoesGratuitos, qtdCartoesPermitidos}, n);
        if (!recusa.isEmpty()) {
            Local->MSG_OK(recusa, true);
            speQuantidade->setFocus();
            return;
        }
    }
    // The exact amount is accepted: 3 cards at fifty centavos need 1,50. A free request has a
    // total of zero and passes with nothing received.
    if (vlCartao * n > recebido()) {
        Local->MSG_OK(QStringLiteral("ERRO: O valor recebido não pode ser menor que o valor do cartão!"), true);
        EdtRecebido->setFocus();
        return;
    }
    // Stops a second click from registering the cards twice. It can stay disabled because the form
    // closes after either outcome.
    btnRegistra->setEnabled(false);
    QString erro;
    const QStringList refs = cartoes::RegistraCartoes(idContrato, Filial, Gratuito, vlCartao, m_validade, n, &erro);
    // The error text decides the message, while the references decide the closing code below. An
    // error that comes with some references is therefore shown and still closes with 1. Text made
    // only of blanks counts as an error without detail.
    if (!erro.isEmpty())
        Local->MSG_OK(QStringLiteral("Erro ao Inserir a Solicitação")
                          + (erro.trimmed().isEmpty() ? QString() : QStringLiteral("\r\r") + erro.trimmed()),
                      true);
    else
        Local->MSG_OK(QStringLiteral("Operação Concluída!"));
    Fecha(refs.isEmpty() ? 2 : 1);
}

// Makes Enter walk from quantity to received amount to the register button. The key is handed back
// as 0 in those two fields, so the same Enter does not go on to act as a click; elsewhere it
// passes unchanged.
void TfrmSolicitaCartao::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        if (speQuantidade->hasFocus()) {
            EdtRecebido->setFocus();
            Key = 0;
        } else if (EdtRecebido->hasFocus()) {
            btnRegistra->setFocus();
            Key = 0;
        }
    }
}

namespace cartoes {

void ConectaMenuCartao(contrato::JanelaContrato *janela)
{
    QWidget *w = janela->Widget();
    auto *menu = new QMenu(w);
    menu->setObjectName(QStringLiteral("PopCartao"));
    auto item = [menu](const char *nome, const QString &texto) {
        QAction *a = menu->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    QAction *solicitar = item("SolicitarCarto1", QStringLiteral("Solicitar Cartão"));
    QAction *gratuito = item("SolicitarCartoGratuito1", QStringLiteral("Solicitar Cartão Gratuito"));
    QAction *estornar = item("EstornarCarto1", QStringLiteral("Estornar Cartão"));
    QAction *comercial = item("CartaoComercial1", QStringLiteral("Cartão Comercial"));
    // If the window's button is not a QToolButton the cast gives null and the menu stays
    // unattached, though its actions are still connected.
    if (auto *tbt = qobject_cast<QToolButton *>(janela->Botao(contrato::BotaoJanela::Cartao))) {
        tbt->setMenu(menu);
        tbt->setPopupMode(QToolButton::InstantPopup);
        tbt->setToolTip(QStringLiteral("Exibe opções de Impressão e Estorno de Cartão"));
    }
    auto aberto = [janela] { return janela->TemContratoListado(); };
    // The coded items follow the user's codes while a contract is listed; "Cartão Comercial" has no code.
    QObject::connect(menu, &QMenu::aboutToShow, w, [aberto, solicitar, gratuito, estornar] {
        // Worked out each time the menu opens, since the listed contract can change while the
        // window stays open.
        const bool temContrato = aberto();
        solicitar->setEnabled(temContrato && Local->TemPermissao(op::SolicitarCartao));
        gratuito->setEnabled(temContrato && Local->TemPermissao(op::SolicitarCartaoGratuito));
        estornar->setEnabled(temContrato && Local->TemPermissao(op::EstornarCartao));
    });
    QObject::connect(solicitar, &QAction::triggered, w, [] {
        Local->MSG_OK(QStringLiteral("Solicitações de Cartões Devem ser Feita pela tela do 'Solicitações ao CPD' "));
    });
    auto cdContrato = [janela] { return janela->ValorListado(QStringLiteral("cdContrato")).toString().trimmed().toInt(); };
    // Shared opener for free and commercial requests. The fields are filled before MostraForm
    // because FormShow reads them. A free request goes under the user's own branch, a commercial
    // one under the contract's.
    auto abre = [janela, w, cdContrato](bool gratis, int filial) {
        auto *d = new TfrmSolicitaCartao(w);
        d->Gratuito = gratis;
        d->Metropolitana = !gratis;
        d->cdContrato = cdContrato();
        d->idContrato = janela->ValorListado(QStringLiteral("idContrato")).toInt();
        d->nmPessoa = janela->Mostrado().nmTitular;
        d->Filial = filial;
        Local->MostraForm(d, true);
    };
    QObject::connect(gratuito, &QAction::triggered, w, [abre] { abre(true, Local->idFilialUsuario); });
    QObject::connect(estornar, &QAction::triggered, w, [janela, w, aberto, cdContrato] {
        // The menu item's state dates from when the menu opened, so the contract is checked again
        // before its values are read.
        if (!aberto())
            return;
        auto *d = new TfrmEstornoCartao(w);
        d->cdContrato = cdContrato();
        d->idContrato = janela->ValorListado(QStringLiteral("idContrato")).toInt();
        Local->MostraForm(d, true);
        // A reversal changes the invoice that charged the card.
        janela->AtualizaPagina(contrato::PaginaJanela::Faturas);
    });
    QObject::connect(comercial, &QAction::triggered, w, [aberto, janela, abre] {
        if (!aberto())
            return;
        const QVariant filial = janela->ValorListado(QStringLiteral("idFilial"));
        // A listed contract without a branch ends here silently, because the permission test below
        // needs a branch key.
        if (filial.isNull())
            return;
        if (!contrato::FilialPermiteCartaoComercial(filial.toInt())) {
            Local->MSG_OK(QStringLiteral("Filial do Cliente não permite CARTÃO comercial!"), true);
            return;
        }
        abre(false, filial.toInt());
    });
}

} // namespace cartoes
