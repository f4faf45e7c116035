/*
 * Shows the invoices of one sale and runs the billing actions on them: creating the adhesion
 * invoices, and generating, cancelling and printing the boleto. MontaFaturaVenda is the hub: it
 * reads the invoices, fills the list and derives the state of the buttons from them, and the
 * actions that change the billing call it again on success. VerificaAdesao and TFaturamentoVenda
 * decide and do the work, while the handlers ask, report and keep the hourglass up. Dialogs,
 * preview and billing go through function members set in the constructor, except MostraCobertura,
 * which the owner supplies.
 */
#include "sales/telas/frameFaturasVenda.h"

#include "contracts/email/frmEnvioEmail.h"
#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/report/Report.h"
#include "core/ui/MessageSink.h"
#include "sales/faturamento/FaturamentoVenda.h"
#include "sales/telas/frmescolherFormaPagamentoAdesao.h"
#include "sales/venda/Venda.h"

#include <QDate>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace venda;

namespace {

// The Brazilian locale is fixed, whatever the workstation's settings: 1234.5 is shown as 1.234,50.
// The double is for display.
QString dinheiroFatura(const util::Dinheiro &d) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(d.paraDouble(), 'f', 2); }

// The hourglass while an action runs.
struct AmpulhetaFatura {
    // Pushed on construction and popped on destruction, so the cursor also comes back when an
    // exception leaves the scope.
    AmpulhetaFatura() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~AmpulhetaFatura() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

TframeFaturasVenda::TframeFaturasVenda(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frameFaturasVenda"));
    lblAviso = new QLabel(QStringLiteral("Após lançar todos os Serviços para o Pré-Contrato e clicar no botão \"Gerar Adesão\" "
                                         "será gerada a Fatura de Adesão + Fatura de Efetivação."), this);
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    lblAviso->setStyleSheet(QStringLiteral("color: red;"));
    lblAviso->setWordWrap(true);
    LsvFatura = new QTreeWidget(this);
    LsvFatura->setObjectName(QStringLiteral("LsvFatura"));
    LsvFatura->setRootIsDecorated(false);
    LsvFatura->setHeaderLabels({QStringLiteral("Referência"), QStringLiteral("Vl. Fatura"), QStringLiteral("Vencimento"),
                                QStringLiteral("Vl. Pago (R$)"), QStringLiteral("Pagamento"), QStringLiteral("Usuário Baixa"),
                                QStringLiteral("Filial Baixa"), QStringLiteral("Forma Pagamento"), QStringLiteral("Banco"),
                                QStringLiteral("Nosso Numero")});
    // Creates a named button. The Tag property is set for a non-zero tag, so here the generate and
    // cancel buttons carry an operation code and the other three none.
    auto botao = [this](const char *nome, const QString &texto, int tag = 0) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        if (tag)
            b->setProperty("Tag", tag);
        return b;
    };
    btnAdesao = botao("btnAdesao", QStringLiteral("Gerar Adesão"));
    btnGerarBoleto = botao("btnGerarBoleto", QStringLiteral("Gerar Boleto Adesão"), op::GerarBoletoAdesao);
    btnCancelarBoleto = botao("btnCancelarBoleto", QStringLiteral("Cancelar Boleto"), op::CancelarBoleto);
    btnImprimirBoleto = botao("btnImprimirBoleto", QStringLiteral("Imprimir Boleto"));
    btnLinkPagamentos = botao("btnLinkPagamentos", QStringLiteral("Gerar Link Pagamentos"));
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnAdesao, btnGerarBoleto, btnCancelarBoleto, btnImprimirBoleto, btnLinkPagamentos})
        botoes->addWidget(b);
    botoes->addStretch();
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(lblAviso);
    l->addWidget(LsvFatura);
    l->addLayout(botoes);

    connect(btnAdesao, &QPushButton::clicked, this, [this] { btnAdesaoClick(); });
    connect(btnGerarBoleto, &QPushButton::clicked, this, [this] { btnGerarBoletoClick(); });
    connect(btnCancelarBoleto, &QPushButton::clicked, this, [this] { btnCancelarBoletoClick(); });
    connect(btnImprimirBoleto, &QPushButton::clicked, this, [this] { btnImprimirBoletoClick(); });
    connect(btnLinkPagamentos, &QPushButton::clicked, this, [this] { btnLinkPagamentosClick(); });

    EscolheFormaPagamento = [this] { return TfrmescolherFormaPagamentoAdesao::Escolhe(this); };
    Visualiza = [this](report::Report &r) { r.preview(this); };
    AbreLinkPagamentos = [this](const QString &cd, const QString &cpf, const QString &email, const QString &nome) {
        TfrmEnvioEmailContrato::Abre(this, cd, true, cpf, true, email, QStringLiteral("Contrato: ") + cd,
                                     QStringLiteral("Titular: ") + nome);
    };
    GeraAdesao = [](int v, int forma) { return TFaturamentoVenda(*Local).GeraAdesao(v, forma); };
    // idVenda is still 0 at this point, so this leaves the list empty and the five buttons off
    // until Carrega names a sale.
    MontaFaturaVenda();
}

void TframeFaturasVenda::Carrega(int idVendaMostrada)
{
    idVenda = idVendaMostrada;
    MontaFaturaVenda();
}

void TframeFaturasVenda::MontaFaturaVenda()
{
    LsvFatura->clear();
    const QList<FaturaDaVenda> faturas = idVenda > 0 ? FaturasDaVenda(idVenda) : QList<FaturaDaVenda>();
    // The server's date decides what is overdue, so a wrong workstation clock has no effect. It is
    // asked for when there are invoices to judge.
    const QDate hoje = faturas.isEmpty() ? QDate() : Local->DataServidor().date();
    for (const FaturaDaVenda &f : faturas) {
        auto *it = new QTreeWidgetItem(LsvFatura);
        it->setData(0, Qt::UserRole, f.idFatura);
        it->setText(0, f.cdReferencia);
        it->setText(1, dinheiroFatura(f.vlFatura));
        it->setText(2, f.dtVencimento.toString(QStringLiteral("dd/MM/yyyy")));
        // An unpaid invoice shows a blank here instead of 0,00.
        it->setText(3, f.pago ? dinheiroFatura(f.vlPago) : QString());
        it->setText(4, f.dtPago.isValid() ? f.dtPago.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString());
        it->setText(5, f.nmUsuarioBaixa);
        it->setText(6, f.nmFilialBaixa);
        it->setText(7, f.nmFormaPagamento);
        it->setText(8, f.BancoBoleto);
        it->setText(9, f.nnNossoNumero);
        // Payment is tested first: an invoice due yesterday but paid reads "Parcela Paga". The
        // comparison is strict, so one due today is still open. The colour below follows the same
        // order.
        const QString estado = f.pago ? QStringLiteral("Parcela Paga")
                             : f.dtVencimento < hoje ? QStringLiteral("Parcela Vencida") : QStringLiteral("Parcela Aberta");
        it->setToolTip(0, estado);
        it->setForeground(0, f.pago ? QColor(Qt::darkGreen) : f.dtVencimento < hoje ? QColor(Qt::red) : QColor(Qt::blue));
    }
    const bool venda = idVenda > 0;
    // Offered while the sale has no invoice, so a sale already billed cannot be billed again from
    // this button.
    btnAdesao->setEnabled(venda && faturas.isEmpty());
    // Looks at the last invoice in the order FaturasDaVenda returns them. The isEmpty test has to
    // stay to its left, because last() needs a non-empty list.
    btnGerarBoleto->setEnabled(venda && !faturas.isEmpty() && !faturas.last().pago);
    btnCancelarBoleto->setEnabled(venda && !faturas.isEmpty());
    btnImprimirBoleto->setEnabled(venda && !faturas.isEmpty());
    btnLinkPagamentos->setEnabled(venda);
}

// Verifies the sale, asks for the payment method if the verification calls for it, bills, then
// rebuilds the list. The step number in etapa decides how a refusal is treated. Step 6 is held
// back until the payment method has been asked.
void TframeFaturasVenda::btnAdesaoClick()
{
    // Switched off before the checks, so a second click cannot start the billing again; after
    // billing, MontaFaturaVenda decides its state.
    btnAdesao->setEnabled(false);
    const VerificacaoAdesao v = VerificaAdesao(idVenda);
    if (!v.ok() && v.etapa != 6) {
        // Steps 1 and 2 are plain notices and leave the button off. From step 3 on the message is
        // marked as an error and the button comes back for another try. Step 1 also moves the
        // focus to the list.
        Local->MSG_OK(v.erro, v.etapa >= 3);
        if (v.etapa >= 3)
            btnAdesao->setEnabled(true);
        if (v.etapa == 1)
            LsvFatura->setFocus();
        return;
    }
    // Stays 0 when no method is asked for, and GeraAdesao then receives that 0.
    int forma = 0;
    if (v.perguntaForma) {
        forma = EscolheFormaPagamento ? EscolheFormaPagamento() : 0;
        if (forma <= 0) {
            Local->MSG_OK(QStringLiteral("A Forma de Pagamento deve ser Informada!"), true);
            return;
        }
    }
    // Nothing is billed at step 6: its message is shown and the coverage page is opened, if the
    // owner has supplied the function.
    if (v.etapa == 6) {
        Local->MSG_OK(v.erro, true);
        if (MostraCobertura)
            MostraCobertura();
        return;
    }
    ResultadoAdesao r;
    try {
        // Lives as long as the try block, so the hourglass is gone before the success message, and
        // also before the catch body shows an error.
        AmpulhetaFatura a;
        r = GeraAdesao(idVenda, forma);
    } catch (const std::exception &e) {
        // Any failure: the reason is shown and the list decides the button again (it comes back when
        // nothing was billed).
        const auto *d = dynamic_cast<const db::DbError *>(&e);
        Local->MSG_OK(QStringLiteral("Erro: \n\n") + (d ? d->message() : QString::fromUtf8(e.what())), true);
        MontaFaturaVenda();
        return;
    }
    Local->MSG_OK(QStringLiteral("Fatura Lançada com Sucesso!"));
    // A key above 0 says that an effectuation invoice was created too, so it gets its own message.
    if (r.idFaturaEfetivacao > 0)
        Local->MSG_OK(QStringLiteral("Fatura de efetivação lançada com sucesso!"));
    MontaFaturaVenda();
}

// Checks permission, attended request, the holder's document and the branch, in that order. The
// holder is taken from the sale read now, not from what may be typed in the form and not yet
// saved.
void TframeFaturasVenda::btnGerarBoletoClick()
{
    if (!Local->TemPermissao(op::GerarBoletoAdesao)) {
        Local->MSG_OK(QStringLiteral("Sem permissão para gerar boleto de adesão!"));
        return;
    }
    const VendaGravada g = LeVenda(idVenda);
    if (g.dtAtendida.isValid()) {
        Local->MSG_OK(QStringLiteral("Esta Solicitação já foi Atendida pelo CPD!"));
        return;
    }
    const TitularBoleto t{g.dados.nmCliente, g.dados.cdCPF, g.dados.flPessoaFisica};
    const QString erroDoc = TFaturamentoVenda::ErroDocumento(t);
    if (!erroDoc.isEmpty()) {
        Local->MSG_OK(erroDoc);
        return;
    }
    if (g.dados.idFilial <= 0) {
        Local->MSG_OK(QStringLiteral("É necessário definir a Filial para gerar boletos bancários!"), true);
        return;
    }
    // GeraBoleto answers false with the reason in erro; the list is then left as it was.
    QString erro;
    bool ok = false;
    {
        AmpulhetaFatura a;
        ok = TFaturamentoVenda(*Local).GeraBoleto(idVenda, t, erro);
    }
    if (!ok) {
        Local->MSG_OK(erro, true);
        return;
    }
    Local->MSG_OK(QStringLiteral("Boleto gerado com sucesso!"));
    MontaFaturaVenda();
}

// The confirmation comes before the test for a boleto, so a user whose sale has none is asked
// first and then told so.
void TframeFaturasVenda::btnCancelarBoletoClick()
{
    if (!Local->TemPermissao(op::CancelarBoleto)) {
        Local->MSG_OK(QStringLiteral("Sem permissão para cancelar boleto de adesão!"));
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja cancelar o boleto de adesão?")) != mrYes)
        return;
    TFaturamentoVenda fat(*Local);
    if (!fat.TemBoleto(idVenda)) {
        Local->MSG_OK(QStringLiteral("Boleto inexistente ou cancelado!"), true);
        return;
    }
    QString erro;
    if (!fat.CancelaBoleto(idVenda, erro)) {
        // A failed cancellation is reported.
        Local->MSG_OK(erro, true);
        return;
    }
    Local->MSG_OK(QStringLiteral("Operação realizada com sucesso!"));
    MontaFaturaVenda();
}

void TframeFaturasVenda::btnImprimirBoletoClick()
{
    report::Report r;
    QString erro;
    TFaturamentoVenda fat(*Local);
    // ImprimeBoleto gets the report together with a callback that shows it, and decides when the
    // preview runs. The callback captures r by reference, so it is valid no longer than this
    // method.
    const bool ok = fat.ImprimeBoleto(idVenda, r, erro, [&] {
        if (Visualiza)
            Visualiza(r);
    });
    if (!ok)
        Local->MSG_OK(erro, true);
}

void TframeFaturasVenda::btnLinkPagamentosClick()
{
    // The contract, document, e-mail and name come from the saved sale, read at the click.
    const VendaGravada g = LeVenda(idVenda);
    if (AbreLinkPagamentos)
        AbreLinkPagamentos(QString::number(g.dados.cdContrato), g.dados.cdCPF, g.dados.dsEmail, g.dados.nmCliente);
}
