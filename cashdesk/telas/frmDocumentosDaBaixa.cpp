/*
 * Collects the documents that pay part or all of a settlement, leaving the rest to be paid in
 * cash. FormShow loads the payment kinds and works out the remainder; adding validates the fields,
 * stores a document and lowers the remainder; removing recalculates it. Three things must agree:
 * m_documentos, the rows of LSV in the same order, and vlRestante, which is vlTotal less the
 * documents' values. vlTotal must be set before the dialog is shown. It closes with 1 for OK and 2
 * for Cancel or Esc.
 */
#include "cashdesk/telas/frmDocumentosDaBaixa.h"

#include "core/Local.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/PecasDialogo.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cashdesk {

namespace {

// Counts digits and ignores other characters: "12a4" gives 3, which btnAdicionarClick refuses.
int quantosDigitosDoCartao(const QString &t)
{
    int n = 0;
    for (QChar c : t)
        if (c.isDigit())
            ++n;
    return n;
}

// Calls a function when the watched widget gains focus and then lets the event continue, so the
// widget's own focus handling is kept. It declares no signals or slots and so needs no Q_OBJECT.
class FocoNaListaDeDocumentos : public QObject {
public:
    // The parent owns the filter. The function may capture the parent, as LSV's does, because the
    // filter does not outlive it.
    FocoNaListaDeDocumentos(QObject *pai, std::function<void()> f) : QObject(pai), m_f(std::move(f)) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn)
            m_f();
        return QObject::eventFilter(o, e);
    }
private:
    std::function<void()> m_f;
};

} // namespace

// Lays out the dialog with empty combos; their rows come in FormShow. The signals are connected at
// the end, once the widgets their handlers touch exist.
TfrmDocumentosDaBaixa::TfrmDocumentosDaBaixa(QWidget *parent) : TfrmSimples(parent)
{
    auto *raiz = IniciaDialogo(QStringLiteral("frmDocumentosDaBaixa"), QStringLiteral("Documentos da Baixa"), {640, 560});

    raiz->addWidget(new QLabel(
        QStringLiteral("Digite as informações referentes aos documentos utilizados como forma de pagamento:"), this));
    auto *topo = new QGridLayout;
    topo->addWidget(new QLabel(QStringLiteral("Forma de Pagamento:"), this), 0, 0);
    CmbFormaPagamento = Nomeado<QComboBox>(this, "CmbFormaPagamento");
    topo->addWidget(CmbFormaPagamento, 1, 0);
    topo->addWidget(new QLabel(QStringLiteral("Valor:"), this), 0, 1);
    EdtValor = Nomeado<TFloatEdt>(this, "EdtValor");
    topo->addWidget(EdtValor, 1, 1);
    topo->addWidget(new QLabel(QStringLiteral("Observações (Ex: Nº de autorização do cartão ou remetente do PIX)"), this),
                    2, 0, 1, 2);
    EdtObservacoes = Nomeado<QLineEdit>(this, "EdtObservacoes");
    EdtObservacoes->setMaxLength(TamanhoObservacoes);
    topo->addWidget(EdtObservacoes, 3, 0, 1, 2);
    btnAdicionar = Nomeado<QPushButton>(this, "btnAdicionar", QStringLiteral("Adicionar"));
    topo->addWidget(btnAdicionar, 3, 2);
    raiz->addLayout(topo);

    pnlDadosDepositante = Nomeado<QGroupBox>(this, "pnlDadosDepositante",
                                             QStringLiteral("Quando a forma de pagamento Exigir dados do Depositante"));
    auto *dep = new QGridLayout(pnlDadosDepositante);
    dep->addWidget(new QLabel(QStringLiteral("Banco do Depósito/PIX:"), pnlDadosDepositante), 0, 0);
    CmbBancoDeposito = Nomeado<QComboBox>(pnlDadosDepositante, "CmbBancoDeposito");
    dep->addWidget(CmbBancoDeposito, 1, 0);
    dep->addWidget(new QLabel(QStringLiteral("Dt.Depósito/PIX"), pnlDadosDepositante), 0, 1);
    edtDtDeposito = Nomeado<QLineEdit>(pnlDadosDepositante, "edtDtDeposito");
    edtDtDeposito->setInputMask(QStringLiteral("99/99/9999"));
    dep->addWidget(edtDtDeposito, 1, 1);
    dep->addWidget(new QLabel(QStringLiteral("Nome do Depositante"), pnlDadosDepositante), 0, 2);
    edtNmDepositante = Nomeado<QLineEdit>(pnlDadosDepositante, "edtNmDepositante");
    edtNmDepositante->setMaxLength(60);
    dep->addWidget(edtNmDepositante, 1, 2);
    raiz->addWidget(pnlDadosDepositante);

    pnlCartao = Nomeado<QGroupBox>(this, "pnlCartao",
                                   QStringLiteral("Quando a forma de pagamento Exigir dados da transação/Cartão"));
    auto *car = new QGridLayout(pnlCartao);
    car->addWidget(new QLabel(QStringLiteral("Código de autenticação(6 digitos)"), pnlCartao), 0, 0);
    edtAutenticacao = Nomeado<QLineEdit>(pnlCartao, "edtAutenticacao");
    edtAutenticacao->setMaxLength(6);
    car->addWidget(edtAutenticacao, 1, 0);
    car->addWidget(new QLabel(QStringLiteral("Últimos 4 digitos do Cartão"), pnlCartao), 0, 1);
    edtCartao = Nomeado<QLineEdit>(pnlCartao, "edtCartao");
    edtCartao->setMaxLength(4);
    car->addWidget(edtCartao, 1, 1);
    raiz->addWidget(pnlCartao);

    raiz->addWidget(new QLabel(QStringLiteral("DOCUMENTOS INCLUÍDOS"), this));
    LSV = Nomeado<QTreeWidget>(this, "LSV");
    LSV->setRootIsDecorated(false);
    LSV->setSelectionBehavior(QAbstractItemView::SelectRows);
    LSV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LSV->setHeaderLabels({QStringLiteral("Forma de Pagamento"), QStringLiteral("Valor"), QStringLiteral("Observações")});
    LSV->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    LSV->setColumnWidth(0, 180);
    // LSVEnter runs through this filter because QTreeWidget has no signal for gaining focus.
    LSV->installEventFilter(new FocoNaListaDeDocumentos(this, [this] { LSVEnter(); }));
    raiz->addWidget(LSV, 1);

    auto *totais = new QGridLayout;
    totais->addWidget(new QLabel(QStringLiteral("Valor Total do pagamento:"), this), 0, 0);
    LblValorTotal = Nomeado<QLabel>(this, "LblValorTotal");
    totais->addWidget(LblValorTotal, 0, 1);
    totais->addWidget(new QLabel(QStringLiteral("Valor a pagar em espécie:"), this), 1, 0);
    LblValorRestante = Nomeado<QLabel>(this, "LblValorRestante");
    totais->addWidget(LblValorRestante, 1, 1);
    raiz->addLayout(totais);

    // The addresses of the button members are handed over to be filled in, so btnOK and the others
    // may be used only after this call.
    raiz->addLayout(LinhaDeFecho(this, {{QStringLiteral("btnRemover"), QStringLiteral("Remover"), 0, &btnRemover,
                                         [this] { btnRemoverClick(); }},
                                        {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar,
                                         [this] { Fecha(2); }},
                                        {QStringLiteral("btnOK"), QStringLiteral("OK"), 0, &btnOK, [this] { Fecha(1); }}}));
    // OK stays off until the first document is added; btnAdicionarClick and btnRemoverClick keep
    // it in step with the list.
    btnOK->setEnabled(false);

    connect(CmbFormaPagamento, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { CmbFormaPagamentoChange(); });
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { btnAdicionarClick(); });
    // Both panels start hidden; CmbFormaPagamentoChange shows those that the chosen kind requires.
    pnlDadosDepositante->setVisible(false);
    pnlCartao->setVisible(false);
}

TfrmDocumentosDaBaixa::~TfrmDocumentosDaBaixa() = default;

void TfrmDocumentosDaBaixa::FormShow()
{
    TfrmSimples::FormShow();
    // Banks and payment kinds are loaded on the first show alone. A later show reuses them and
    // keeps the documents already entered.
    if (!m_montado) {
        m_montado = true;
        CmbBancoDeposito->clear();
        // A prompt, not a bank: it holds index 0, which is why btnAdicionarClick refuses an index
        // of 0 or less.
        CmbBancoDeposito->addItem(QStringLiteral("-- Selecione"), 0);
        for (const BancoDeDeposito &b : BancosDeDeposito())
            CmbBancoDeposito->addItem(b.nmBanco, b.idBanco);
        m_tipos = TiposPagamentoDaBaixa();
        // Without the blocker, clearing and filling the combo would run CmbFormaPagamentoChange
        // midway. It ends with this block, and the handler is then called once by hand.
        const QSignalBlocker bloqueio(CmbFormaPagamento);
        CmbFormaPagamento->clear();
        // Item i of the combo is m_tipos[i]; the handlers rely on that position, so the combo must
        // not be sorted or given a prompt row.
        for (const TipoPagamentoDaBaixa &t : m_tipos)
            CmbFormaPagamento->addItem(t.nmTipoPagamento);
        CmbFormaPagamento->setCurrentIndex(m_tipos.isEmpty() ? -1 : 0);
    }
    CmbFormaPagamentoChange();
    CmbFormaPagamento->setFocus();
    // Starts again from the total, which may differ from the last show while the documents were
    // kept. With a total of 100,00 and documents of 30,00 and 20,00, the remainder is 50,00.
    vlRestante = vlTotal;
    for (const DocumentoDaBaixa &d : m_documentos)
        vlRestante -= d.vlPagamento;
    MostraValores();
}

void TfrmDocumentosDaBaixa::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    // Tested after the base form, so Esc cancels here only if the base left the key unchanged.
    // Zeroing it marks it as used.
    if (Key == Qt::Key_Escape) {
        Key = 0;
        Fecha(2);
    }
}

void TfrmDocumentosDaBaixa::MostraValores()
{
    LblValorTotal->setText(vlTotal.formatado());
    LblValorRestante->setText(vlRestante.formatado());
}

// Runs on a change of kind, on showing and after each addition. It empties the deposit and card
// fields before choosing the panels, so data typed for one kind is not carried into another.
void TfrmDocumentosDaBaixa::CmbFormaPagamentoChange()
{
    CmbBancoDeposito->setCurrentIndex(CmbBancoDeposito->count() > 0 ? 0 : -1);
    edtDtDeposito->clear();
    edtNmDepositante->clear();
    edtAutenticacao->clear();
    edtCartao->clear();
    const int i = CmbFormaPagamento->currentIndex();
    // With no kinds loaded the index is -1; this test keeps m_tipos[i] from being read and hides
    // both panels.
    const bool valido = i >= 0 && i < m_tipos.size();
    pnlDadosDepositante->setVisible(valido && m_tipos[i].tipo.flExigeDadosDeposito);
    pnlCartao->setVisible(valido && m_tipos[i].tipo.flExigeDadosCartao);
}

// Warns, then puts the focus on the field at fault. It returns void, which lets the callers refuse
// and leave in one statement with "return Recusa(...)".
void TfrmDocumentosDaBaixa::Recusa(const QString &texto, QWidget *campo)
{
    Local->MSG_OK(texto, true);
    campo->setFocus();
}

// Checks come first and changes after: a refusal leaves the documents, the list, the remainder and
// the typed data untouched.
void TfrmDocumentosDaBaixa::btnAdicionarClick()
{
    const int i = CmbFormaPagamento->currentIndex();
    if (i < 0 || i >= m_tipos.size()) {
        Recusa(QStringLiteral("Selecione a forma de pagamento."), CmbFormaPagamento);
        return;
    }
    const TipoPagamentoDaBaixa &tipo = m_tipos[i];
    // Parsed for any kind but tested only when deposit data is required. A blank mask or a date
    // such as 31/02/2024 gives an invalid date.
    const QDate dtDeposito = QDate::fromString(edtDtDeposito->text(), QStringLiteral("dd/MM/yyyy"));
    if (tipo.tipo.flExigeDadosDeposito) {
        if (CmbBancoDeposito->currentIndex() <= 0)
            return Recusa(QStringLiteral("Informe o Banco do Déposito."), CmbBancoDeposito);
        if (!dtDeposito.isValid())
            return Recusa(QStringLiteral("A data do Déposito é Obrigatória."), edtDtDeposito);
        if (edtNmDepositante->text().trimmed().isEmpty())
            return Recusa(QStringLiteral("O nome do depositante é obrigatório ."), edtNmDepositante);
    }
    if (tipo.tipo.flExigeDadosCartao) {
        if (edtAutenticacao->text().trimmed().isEmpty())
            return Recusa(QStringLiteral("Informe o Código de Autenticação."), edtAutenticacao);
        // Together with the field's maximum of 6, this demands exactly six characters: "12345" has
        // length 5 and is refused.
        if (edtAutenticacao->text().length() <= 5)
            return Recusa(QStringLiteral("Informe o Código de Autenticação deve contér 6 digitos."), edtAutenticacao);
        // The field holds at most 4 characters, so more than 3 digits means that all four are
        // digits.
        if (quantosDigitosDoCartao(edtCartao->text()) <= 3)
            return Recusa(QStringLiteral("Informe os 4 últimos número do cartão."), edtCartao);
    }
    // Converted from double to the money type before the comparison, so the test and the later
    // subtraction use the same amount.
    const util::Dinheiro valor = util::Dinheiro::deDouble(EdtValor->Valor());
    if (valor.negativo())
        return Recusa(QStringLiteral("O valor do documento não pode ser negativo."), EdtValor);
    // An equal value is accepted: with 50,00 remaining, 50,00 passes and leaves 0,00, while 50,01
    // is refused. This keeps an addition from taking the remainder below zero.
    if (valor > vlRestante)
        return Recusa(QStringLiteral("O valor digitado não pode ser maior que o restante."), EdtValor);

    DocumentoDaBaixa doc;
    doc.tipo = tipo.tipo;
    doc.vlPagamento = valor;
    doc.dsObservacoes = EdtObservacoes->text().left(TamanhoObservacoes);
    // Deposit and card data are copied only for kinds that require them; otherwise those members
    // keep the values a new DocumentoDaBaixa starts with.
    if (tipo.tipo.flExigeDadosDeposito) {
        doc.idBancoDeposito = CmbBancoDeposito->currentData().toInt();
        doc.dtDeposito = dtDeposito;
        doc.nmDepositante = edtNmDepositante->text().trimmed();
    }
    if (tipo.tipo.flExigeDadosCartao) {
        doc.cdAUT = edtAutenticacao->text().trimmed();
        doc.cd4DigitosCartao = edtCartao->text().trimmed();
    }
    // Appended at the end, as is the tree row below, so document and row share one index.
    // btnRemoverClick depends on this.
    m_documentos.append(doc);
    vlRestante -= valor;
    MostraValores();

    auto *item = new QTreeWidgetItem(LSV, {tipo.nmTipoPagamento, valor.formatado(), doc.dsObservacoes});
    item->setData(0, Qt::UserRole, tipo.tipo.idFormaPagamentoAntiga);
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    // The next document starts blank: the value, the observations and the deposit and card data.
    EdtValor->setValor(0);
    EdtObservacoes->clear();
    // Called directly because the combo's index has not changed and no signal will come; the
    // chosen kind stays, ready for another document of the same sort.
    CmbFormaPagamentoChange();
    CmbFormaPagamento->setFocus();
    btnOK->setEnabled(true);
}

// Removes the current row and its document together. With no current row, the helper gives a null
// item and nothing changes.
void TfrmDocumentosDaBaixa::btnRemoverClick()
{
    QTreeWidgetItem *item = ItemAtualOuAviso(LSV, QStringLiteral("Você deve selecionar uma linha antes de clicar em 'Remover'"));
    if (!item)
        return;
    // Taken before the delete, since deleting the item also takes it out of the tree and its
    // position would be lost.
    const int linha = LSV->indexOfTopLevelItem(item);
    delete item;
    m_documentos.removeAt(linha);
    // Summed afresh from the documents left: with a total of 100,00 and documents of 30,00 and
    // 20,00, removing the first gives 80,00.
    vlRestante = vlTotal;
    for (const DocumentoDaBaixa &d : m_documentos)
        vlRestante -= d.vlPagamento;
    MostraValores();
    btnOK->setEnabled(!m_documentos.isEmpty());
}

// Makes the first row current when the list gains focus without one, so "Remover" has a row to act
// on. A row already current is kept.
void TfrmDocumentosDaBaixa::LSVEnter()
{
    if (LSV->topLevelItemCount() == 0)
        return;
    if (!LSV->currentItem())
        LSV->setCurrentItem(LSV->topLevelItem(0));
}

} // namespace cashdesk
