/*
 * Runs the counter sale of a top-up, PIN, TV credit or raffle ticket, from the choice of operator
 * to the receipt. FormShow loads the store's credentials, the operators and the attendant's
 * totals; cbbOperadoraClick then shapes the entry fields to the kind of operator. btnRecargaClick
 * validates, asks for confirmation and packs a PedidoVenda, which RealizaRecarga hands to a
 * TVendaRV whose callbacks open the dialogs of this window. The operator and value combos run in
 * step with m_operadoras and m_produtos, so each list must be refilled together with its combo.
 * The links reuse the same credentials and configuration.
 */
#include "counterline/telas/frmCadRecargasRvHub.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/ExibicaoModal.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"
#include "core/ui/Tag.h"
#include "core/util/Validadores.h"
#include "counterline/telas/frmDialogosRecarga.h"
#include "counterline/telas/PecasRecarga.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace recargas;

namespace {

const QString kMascaraFone = QStringLiteral("(99)99999-9999;_");
const QString kMascaraCPF = QStringLiteral("999.999.999-99;_");

// Calls f when the edit loses the focus.
class SaidaDoCampo : public QObject {
public:
    // The owner becomes the QObject parent. That ties the filter's life to the window, and
    // eventFilter casts the same parent to reach btnRecargaClick, so an owner of another class
    // would leave Enter without effect.
    SaidaDoCampo(QObject *dono, std::function<void()> f) : QObject(dono), m_f(std::move(f)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusOut)
            m_f();
        else if (e->type() == QEvent::KeyPress) {
            // Enter sends the sale, but through a zero timer, so the confirmation dialog opens
            // after this key event has been dealt with and not inside the filter. Returning true
            // keeps the key from the edit and from a default button. With the window as its
            // context, the timer does not fire once the window is gone.
            const int k = static_cast<QKeyEvent *>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                if (auto *w = qobject_cast<TfrmCadRecargasRvHub *>(parent()))
                    QTimer::singleShot(0, w, [w] { w->btnRecargaClick(); });
                return true;
            }
        }
        return false;
    }

private:
    std::function<void()> m_f;
};

} // namespace

TfrmCadRecargasRvHub::TfrmCadRecargasRvHub(QWidget *parent) : TfrmVendaRecargaPAI(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmCadRecargasRvHub"), QStringLiteral("Recargas"), QSize(720, 440));
    SetTag(this, 114000035);

    auto *corpo = new QHBoxLayout;
    QGroupBox *venda = GrupoDaVendaRV();
    auto *g = static_cast<QGridLayout *>(venda->layout());
    g->addWidget(edtNumero, 3, 1);
    lblCpfSorteio = Nomeado<QLabel>(venda, "lblCpfSorteio", QStringLiteral("CPF"));
    edtCpfSorteio = Nomeado<QLineEdit>(venda, "edtCpfSorteio");
    edtCpfSorteio->setInputMask(kMascaraCPF);
    g->addWidget(lblCpfSorteio, 4, 0);
    g->addWidget(edtCpfSorteio, 4, 1);
    btnRecarga = Nomeado<QPushButton>(venda, "btnRecarga", QStringLiteral("Enviar Recarga"));
    g->addWidget(btnRecarga, 5, 1);
    g->setRowStretch(6, 1);
    corpo->addWidget(venda, 3);

    QGroupBox *totais = PainelDeTotais(true);
    static_cast<QGridLayout *>(totais->layout())->setRowStretch(7, 1);
    corpo->addWidget(totais, 2);
    v->addLayout(corpo, 1);

    LinhaDeLinks(v, {{&lnkStatus, "lnkStatus", QStringLiteral("(CTRL 1) Consultas Status "), [this] { AbreStatus(); }},
                     {&lnkComprovante, "lnkComprovante", QStringLiteral("(CTRL 2)  Imprimir Comprovante"), [this] { AbreComprovante(); }},
                     {&lnkPendentes, "lnkPendentes", QStringLiteral("(CTRL 3)  Recargas Pendentes"), [this] { AbrePendentes(); }},
                     {&lnkVendas, "lnkVendas", QStringLiteral("(CTRL 4) Vendas no  RV"), [this] { AbreVendas(); }}});

    // The activated and clicked signals come from the user's action, not from setCurrentIndex or
    // setChecked. Code that changes the operator itself, such as FormShow and Reinicia, therefore
    // has to call cbbOperadoraClick explicitly.
    connect(cbbOperadora, qOverload<int>(&QComboBox::activated), this, [this] { ExecutaAcao([this] { cbbOperadoraClick(); }); });
    connect(rbCodigo, &QRadioButton::clicked, this, [this] { rgTipoClick(); });
    connect(rbCPF, &QRadioButton::clicked, this, [this] { rgTipoClick(); });
    connect(btnRecarga, &QPushButton::clicked, this, [this] { btnRecargaClick(); });
    edtNumero->installEventFilter(new SaidaDoCampo(this, [this] { edtNumeroExit(); }));
    edtCpfSorteio->installEventFilter(new SaidaDoCampo(this, [this] { edtNumeroExit(); }));
    lblCpfSorteio->hide();
    edtCpfSorteio->hide();
}

TfrmCadRecargasRvHub::~TfrmCadRecargasRvHub() = default;

// Prepares the sale in a needed order: credentials first, since without a store the window closes,
// then the operators, the totals and the values of the first operator. An exception in any of
// these steps is shown as a message and closes the window, so no sale starts from a half-filled
// form.
void TfrmCadRecargasRvHub::FormShow()
{
    TfrmSimples::FormShow();
    if (m_fechando)
        return;
    if (property("flTelaDeBaixa").toBool())
        flTelaDeBaixa = true;
    // The preparation runs to its end; the window then closes at once.
    try {
        if (HorarioBloqueado()) {
            FechaAoMostrar();
            return;
        }
        const CredencialRV cr = LeCredencial(Local->idFilialUsuario);
        LojaR = cr.clientId;
        if (FechaSemLojaOuUnidade(LojaR))
            return;
        LoginR = LojaR;
        SenhaR = cr.clientSecret;
        m_cfg = ConfigRecargasDoPrograma();
        MontaOperadoras();
        MontaTotais();
        cbbOperadoraClick();
        vlMinimo = ValorMinimo();
        // A key set before the window is shown is kept; otherwise it is fetched. The recargas::
        // prefix is needed because the member of the same name hides the function.
        ChaveFiliacao = ChaveFiliacao.isEmpty() ? recargas::ChaveFiliacao() : ChaveFiliacao;
    } catch (const std::exception &e) {
        Local->MSG_OK(QString::fromUtf8(e.what()), true);
        FechaAoMostrar();
        return;
    }
    if (flTelaDeBaixa && !isVisible())
        show();
    cbbOperadora->setFocus();
}

void TfrmCadRecargasRvHub::MontaOperadoras()
{
    m_operadoras = Operadoras();
    cbbOperadora->clear();
    for (const Operadora &o : m_operadoras)
        cbbOperadora->addItem(o.nmOperadora, o.idOperadora);
    cbbOperadora->setCurrentIndex(cbbOperadora->count() > 0 ? 0 : -1);
}

// Maps the combo's index straight onto m_operadoras and gives null when nothing is selected. The
// pointer leads into that list, so it must not be kept across a call to MontaOperadoras.
const Operadora *TfrmCadRecargasRvHub::OperadoraAtual() const
{
    const int i = cbbOperadora->currentIndex();
    return i >= 0 && i < m_operadoras.size() ? &m_operadoras.at(i) : nullptr;
}

// Item 0 is a heading, so the product of combo index i is m_produtos[i - 1]. Without an operator
// the product list is emptied too, which keeps both in step.
void TfrmCadRecargasRvHub::MontaValores()
{
    cbbValor->clear();
    cbbValor->addItem(QStringLiteral("-- VALOR DA RECARGA --"), 0);
    const Operadora *o = OperadoraAtual();
    m_produtos = o ? Produtos(o->idOperadora) : QList<Produto>();
    for (const Produto &p : m_produtos)
        cbbValor->addItem(p.texto, p.idProduto);
    cbbValor->setCurrentIndex(0);
}

void TfrmCadRecargasRvHub::cbbOperadoraClick()
{
    MontaValores();
    const Operadora *o = OperadoraAtual();
    const int tipo = o ? o->tipo() : trDesconhecido;
    edtCpfSorteio->clear();
    if (tipo == trTV) {
        rgTipo->setEnabled(true);
        rbCodigo->setChecked(true);
        lblDescricao->setText(QStringLiteral("Cód. Assinante"));
        edtNumero->setInputMask(QString());
        edtNumero->clear();
        edtNumero->setEnabled(true);
        lblCpfSorteio->hide();
        edtCpfSorteio->hide();
    } else {
        // Besides greying the choice, the disabled state of rgTipo tells the other methods that
        // this is not a TV sale: edtNumeroExit and btnRecargaClick test isEnabled before they look
        // at rbCPF, which may still be checked from an earlier operator.
        rgTipo->setEnabled(false);
        lblDescricao->setText(QStringLiteral("Telefone"));
        edtNumero->setInputMask(kMascaraFone);
        edtNumero->clear();
        edtNumero->setEnabled(true);
        lblCpfSorteio->setVisible(tipo == trSorteio);
        edtCpfSorteio->setVisible(tipo == trSorteio);
    }
}

void TfrmCadRecargasRvHub::rgTipoClick()
{
    if (rbCPF->isChecked()) {
        lblDescricao->setText(QStringLiteral("CPF"));
        edtNumero->setInputMask(kMascaraCPF);
    } else {
        lblDescricao->setText(QStringLiteral("Cód. Assinante"));
        edtNumero->setInputMask(QString());
    }
    edtNumero->setEnabled(true);
    edtNumero->clear();
    edtNumero->setFocus();
}

void TfrmCadRecargasRvHub::edtNumeroExit()
{
    // The mask's brackets, dots and dashes are left out of the count. A phone with area code and a
    // CPF both have 11 digits, so 1 to 10 digits bring the warning and the focus back, while an
    // empty field may be left. A subscriber code has no fixed length and is not checked.
    const int n = util::RetornaNumeros(edtNumero->text()).size();
    if (!rgTipo->isEnabled()) {
        if (n > 0 && n < 11) {
            Local->MSG_OK(QStringLiteral("Número Incompleto!"), true);
            edtNumero->setFocus();
        }
    } else if (rbCPF->isChecked() && n > 0 && n < 11) {
        Local->MSG_OK(QStringLiteral("CPF Incompleto!"), true);
        edtNumero->setFocus();
    }
}

void TfrmCadRecargasRvHub::btnRecargaClick()
{
    const Operadora *o = OperadoraAtual();
    if (!o)
        return;
    const int iv = cbbValor->currentIndex();
    int foco = 0;
    // ValidaVenda gives an empty text when the sale may go on; otherwise it also sets foco to the
    // field at fault: 0 for the value, 1 for the number, anything else for the raffle CPF.
    const QString erro = ValidaVenda(*o, iv > 0, edtNumero->text(), rgTipo->isEnabled() && rbCPF->isChecked(),
                                     edtCpfSorteio->text(), &foco);
    if (!erro.isEmpty()) {
        // The TV and raffle CPF messages carry the information icon.
        Local->MSG_OK(erro, !erro.startsWith(QStringLiteral("O C")));
        (foco == 0 ? static_cast<QWidget *>(cbbValor) : foco == 1 ? edtNumero : edtCpfSorteio)->setFocus();
        return;
    }
    // The heading shifts the index by one: combo index 3 is m_produtos[2]. The validation above
    // has already refused index 0.
    const Produto produto = m_produtos.at(iv - 1);
    const int tipo = o->tipo();
    auto *dlg = new TfrmConfirmaRecarga(this);
    dlg->lblOPe->setText(cbbOperadora->currentText());
    dlg->lblValor->setText(ReaisRecarga(produto.vlProduto));
    if (tipo == trTV) {
        dlg->lblInfor->setText(QStringLiteral("CPF:"));
        dlg->lblFone->setText(edtNumero->text());
    } else if (tipo == trCelular || tipo == trSorteio) {
        dlg->lblInfor->setText(QStringLiteral("Telefone:"));
        dlg->lblFone->setText(edtNumero->text());
    }
    if (tipo == trSorteio) {
        dlg->lblCpfC->show();
        dlg->lblCPFCampo->show();
        dlg->lblCPFCampo->setText(edtCpfSorteio->text());
    }
    const int r = ExibeModal(dlg);
    delete dlg;
    if (r != mrOk)
        return;
    PedidoVenda p;
    p.operadora = *o;
    p.nmOperadora = cbbOperadora->currentText();
    p.produto = produto;
    // For TV by CPF the digits alone are sent, so 123.456.789-09 goes as 12345678909. A phone or
    // subscriber code goes as it stands in the field, the phone with its mask characters.
    p.numero = tipo == trTV && rbCPF->isChecked() ? util::RetornaNumeros(edtNumero->text()) : edtNumero->text();
    p.cpfSorteio = util::RetornaNumeros(edtCpfSorteio->text());
    p.chaveFiliacao = ChaveFiliacao;
    p.login = LoginR;
    p.senha = SenhaR;
    p.idUsuario = Local->idUsuario;
    p.idFilial = Local->idFilialUsuario;
    RealizaRecarga(p);
}

// Wires one sale to this window. The client, the log and the sale are locals used by a single
// call, and the callbacks run the dialogs modally on top of the window. Reinicia follows whatever
// the outcome, so the next sale starts from the first operator with empty fields.
void TfrmCadRecargasRvHub::RealizaRecarga(const PedidoVenda &p)
{
    TClienteRV cliente(m_cfg);
    TLogRV log(m_cfg.pastaLog);
    TVendaRV venda(cliente, log, TAvisos::Programa());
    venda.vlMinimo = vlMinimo;
    auto recibo = [this](bool sorteio, const DadosRecibo &d) {
        TfrmRegistroRecibo *dlg = sorteio ? static_cast<TfrmRegistroRecibo *>(new TfrmRegistroRvSorteio(this))
                                          : new TfrmRegistroPIN(this);
        dlg->Preenche(d);
        dlg->raise();
        const int r = ExibeModal(dlg);
        delete dlg;
        return r == mrOk;
    };
    venda.MostraPIN = [recibo](const DadosRecibo &d) { return recibo(false, d); };
    venda.MostraSorteio = [recibo](const DadosRecibo &d) { return recibo(true, d); };
    venda.ImprimeComprovante = [this](int id) { ImprimeComprovante(id); };
    venda.CaixaEnvio = [this](const QString &texto) {
        QInputDialog dlg(this);
        dlg.setWindowTitle(QStringLiteral("Enviar Para Tavoro Neócios"));
        dlg.setLabelText(QStringLiteral("Enviar P/ Tavoro Neócios"));
        dlg.setTextValue(texto);
        ExibeModal(&dlg);
    };
    // Reads the totals again, which refreshes the panel and TotRecarga, and gives the sale the new
    // amount rather than the one from before the call.
    venda.AtualizaTotais = [this] {
        MontaTotais();
        return TotRecarga;
    };
    venda.RealizaRecarga(p);
    Reinicia();
}

void TfrmCadRecargasRvHub::Reinicia()
{
    if (cbbOperadora->count() > 0)
        cbbOperadora->setCurrentIndex(0);
    cbbOperadoraClick();
    cbbOperadora->setFocus();
}

void TfrmCadRecargasRvHub::MontaTotais()
{
    const TotaisRV t = recargas::MontaTotais(Local->idUsuario, Local->idFilialUsuario);
    m_totais.Mostra(t);
    TotRecarga = t.totRecarga;
}

void TfrmCadRecargasRvHub::ImprimeComprovante(int idLancamento)
{
    ImprimeComprovanteDoLancamento(this, idLancamento,
                                   QStringLiteral("L.dtLancamento, L.nmOperadora, L.vlLancamento, L.dsMensagem, L.cdRV,"
                                                  " L.cdCompraRVHub, L.flPIN, L.nnFonePIN, L.cdNsuLote"),
                                   QStringLiteral("ComprovanteRecargaRV"));
}

void TfrmCadRecargasRvHub::AbreStatus()
{
    // A zero id means that no entry was chosen, and the check is skipped. The totals below are
    // reloaded in both cases.
    if (const int id = EscolheLancamentoDoDia(this, QStringLiteral("Verifica Status"))) {
        TClienteRV cliente(m_cfg);
        TLogRV log(m_cfg.pastaLog);
        TStatusRV status(cliente, log, TAvisos::Programa());
        status.MostraStatus = [this](const QString &codigo, const QString &fone, const QString &st) {
            TfrmStatusRecargaAtualRvHub dlgStatus(this);
            dlgStatus.Mostra(codigo, fone, st);
            return ExibeModal(&dlgStatus) == mrOk && dlgStatus.idOPera == 1;
        };
        Local->MSG_Carregando(QStringLiteral("Processando recarga...\rAguarde..."));
        status.ConsultaStatus(id, LoginR, SenhaR, Local->idUsuario);
        Local->CarregandoFechar();
    }
    MontaTotais();
}

void TfrmCadRecargasRvHub::AbreComprovante()
{
    if (const int id = EscolheLancamentoDoDia(this, QStringLiteral("Imprimir Comprovante")))
        ImprimeComprovante(id);
}

void TfrmCadRecargasRvHub::AbrePendentes()
{
    AbreDialogo<TfrmStatusRecargaPendentesRvHub>([this](auto *dlg) {
        dlg->LoginR = LoginR;
        dlg->SenhaR = SenhaR;
    });
}

void TfrmCadRecargasRvHub::AbreVendas()
{
    AbreDialogo<TfrmRecargasVendasRVHub>([this](auto *dlg) {
        dlg->LoginR = LoginR;
        dlg->SenhaR = SenhaR;
    });
}

QV_REGISTRA_TELA(TfrmCadRecargasRvHub);
