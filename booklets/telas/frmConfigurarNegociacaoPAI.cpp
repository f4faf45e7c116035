/*
 * Turns ticked open invoices of one contract into a single new instalment paid by boleto. The path
 * runs from the contract finder to CarregaContrato, which loads the holder and the invoice list;
 * ticks update the total, Lançar Faturas puts the instalment in the lower list, and Gravar sends
 * it to GravaNegociacao. The lower list is then refilled from the database with the boleto ids
 * that printing and the e-mail rely on. m_contrato, m_lancadas and idNegociacao carry the state
 * between these steps, and the buttons are enabled step by step to keep that order.
 */
#include "booklets/telas/frmConfigurarNegociacaoPAI.h"

#include "booklets/impressao/ImpressaoBoleto.h"
#include "contracts/busca/frmLocalizaContrato.h"
#include "contracts/email/frmEnvioEmail.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/ui/Avisos.h"
#include "core/ui/Listas.h"
#include "registries/enderecos/frmCadastraCEP.h"

#include <QComboBox>
#include <algorithm>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

QV_REGISTRA_TELA(TfrmConfigurarNegociacaoPAI);

using negociacao::CEPCompleto;
using negociacao::ContratoNegociacao;
using negociacao::ErroDocumentoTitular;
using negociacao::FaturaAberta;
using negociacao::FaturasAbertas;
using negociacao::FormaPagamentoBoleto;
using negociacao::GravaNegociacao;
using negociacao::LeContrato;
using negociacao::PedidoNegociacao;
using negociacao::ResultadoNegociacao;
using negociacao::TextoParaValor;
using negociacao::TextoValor;

namespace {

const QString kSemBoleto = QStringLiteral("Verifique a forma de pagamento. Não existe boleto para impressão.");

// The date masks leave only the slashes in an untouched field, and a day such as 31/02/2025
// doesn't exist; both come back as an invalid QDate, so callers must test isValid before using the
// result.
QDate dataDigitada(const QLineEdit *e) { return QDate::fromString(e->text().trimmed(), QStringLiteral("dd/MM/yyyy")); }

// Cell editing is off because amounts and dates are read back from the cell texts; check boxes
// still work, since they don't go through an editor.
QTreeWidget *listaNegociacao(QWidget *pai, const QStringList &colunas)
{
    auto *l = new QTreeWidget(pai);
    l->setRootIsDecorated(false);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setHeaderLabels(colunas);
    return l;
}

} // namespace

TfrmConfigurarNegociacaoPAI::TfrmConfigurarNegociacaoPAI(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmConfigurarNegociacaoPAI"));
    setWindowTitle(QStringLiteral("Configurar Negociação"));
    FechaComEsc = true;
    AplicaMetadados(this);
    auto *g = new QGridLayout(this);
    int r = 0;
    btnOutroContrato = new QPushButton(QStringLiteral("&Outro Contrato"), this);
    g->addWidget(btnOutroContrato, r++, 0);
    LblContrato = new QLabel(this);
    LblCliente = new QLabel(this);
    LblTelefone = new QLabel(this);
    LblEndereco = new QLabel(this);
    LblBairroCidade = new QLabel(this);
    LblCEP = new QLabel(this);
    for (QLabel *l : {LblContrato, LblCliente, LblTelefone, LblEndereco, LblBairroCidade, LblCEP})
        g->addWidget(l, r++, 0, 1, 4);
    LSV = listaNegociacao(this, {QStringLiteral("Referência"), QStringLiteral("Vencimento"), QStringLiteral("Valor")});
    g->addWidget(LSV, r++, 0, 1, 4);
    auto campo = [&](const QString &rotulo, QLineEdit *e, int coluna) {
        g->addWidget(new QLabel(rotulo, this), r, coluna);
        g->addWidget(e, r, coluna + 1);
    };
    EdtDtNegociacao = new QLineEdit(this);
    EdtDtNegociacao->setInputMask(QStringLiteral("99/99/9999"));
    EdtDtNegociacao->setReadOnly(true);
    EdtJustificativa = new QLineEdit(this);
    EdtJustificativa->setMaxLength(250);
    campo(QStringLiteral("Data da Negociação:"), EdtDtNegociacao, 0);
    campo(QStringLiteral("Justificativa:"), EdtJustificativa, 2);
    ++r;
    EdtPrimeiroVencimento = new QLineEdit(this);
    EdtPrimeiroVencimento->setInputMask(QStringLiteral("99/99/9999"));
    EdtQtParcelas = new QLineEdit(QStringLiteral("1"), this);
    EdtQtParcelas->setReadOnly(true);
    campo(QStringLiteral("Vencimento:"), EdtPrimeiroVencimento, 0);
    campo(QStringLiteral("Parcelas:"), EdtQtParcelas, 2);
    ++r;
    EdtValorParcelas = new QLineEdit(this);
    EdtValorParcelas->setReadOnly(true);
    CmbFormaPagamento = new QComboBox(this);
    campo(QStringLiteral("Valor:"), EdtValorParcelas, 0);
    g->addWidget(new QLabel(QStringLiteral("Forma de Pagamento:"), this), r, 2);
    g->addWidget(CmbFormaPagamento, r++, 3);
    btnLancarFaturas = new QPushButton(QStringLiteral("&Lançar Faturas"), this);
    g->addWidget(btnLancarFaturas, r++, 0);
    LSVFaturasDaNegociacao = listaNegociacao(this, {QStringLiteral("Vencimento"), QStringLiteral("Valor"),
                                          QStringLiteral("Forma de Pagamento")});
    g->addWidget(LSVFaturasDaNegociacao, r++, 0, 1, 4);
    BtnGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    btnImprimirBoleto = new QPushButton(QStringLiteral("&Imprimir Boleto"), this);
    btnLink = new QPushButton(QStringLiteral("Gerar Link &Boletos"), this);
    g->addWidget(BtnGravar, r, 0);
    g->addWidget(btnImprimirBoleto, r, 1);
    g->addWidget(btnLink, r++, 2);

    connect(btnOutroContrato, &QPushButton::clicked, this, &TfrmConfigurarNegociacaoPAI::btnOutroContratoClick);
    connect(btnLancarFaturas, &QPushButton::clicked, this, &TfrmConfigurarNegociacaoPAI::btnLancarFaturasClick);
    connect(BtnGravar, &QPushButton::clicked, this, &TfrmConfigurarNegociacaoPAI::BtnGravarClick);
    connect(btnImprimirBoleto, &QPushButton::clicked, this, &TfrmConfigurarNegociacaoPAI::btnImprimirBoletoClick);
    connect(btnLink, &QPushButton::clicked, this, &TfrmConfigurarNegociacaoPAI::btnLinkClick);
    connect(LSV, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int coluna) {
        if (coluna == 0)
            RecalculaValor();
    });
    // A change of payment method drops the launched instalment.
    connect(CmbFormaPagamento, &QComboBox::currentIndexChanged, this, [this] {
        // The list and m_lancadas describe the same launch and are dropped together; with the list
        // empty, BtnGravarClick refuses to save until the instalment is launched again.
        LSVFaturasDaNegociacao->clear();
        m_lancadas.clear();
    });
    HabilitaComponentes(false);
}

void TfrmConfigurarNegociacaoPAI::FormShow() { btnOutroContratoClick(); }

// Switches the direct children only, which leaves the inner parts of the lists to Qt. Labels stay
// readable and Outro Contrato is left alone, so the user can still move to another contract.
// Printing and the link go off whatever the argument is; BtnGravarClick turns them on after a
// save.
void TfrmConfigurarNegociacaoPAI::HabilitaComponentes(bool Habilita)
{
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w != btnOutroContrato && !qobject_cast<QLabel *>(w))
            w->setEnabled(Habilita);
    btnImprimirBoleto->setEnabled(false);
    btnLink->setEnabled(false);
}

void TfrmConfigurarNegociacaoPAI::btnOutroContratoClick()
{
    const contrato::ContratoEscolhido c = contrato::EscolheContrato(this);
    if (c.isEmpty()) {
        HabilitaComponentes(false);
        return;
    }
    CarregaContrato(c.value(QStringLiteral("idContrato")).toInt());
}

// Loads a contract from scratch, forgetting the ids of the previous negotiation. Enabling has to
// come before MontaDados, which then turns Gravar and Lançar Faturas off again, or the whole form
// when no contract is found; the other way round those buttons would be open too early.
void TfrmConfigurarNegociacaoPAI::CarregaContrato(int id)
{
    idContrato = id;
    idNegociacao = 0;
    idFaturaCriada = 0;
    HabilitaComponentes(true);
    MontaDados();
    // the payment methods: the boleto only
    CmbFormaPagamento->blockSignals(true);
    CmbFormaPagamento->clear();
    auto q = db::NovaQuery(QStringLiteral("select idFormaPagamento, nmFormaPagamento from tbgFormaPagamento"
                                          " where idFormaPagamento = :f order by nmFormaPagamento"),
                           nullptr, {{QStringLiteral("f"), FormaPagamentoBoleto}});
    for (q->first(); !q->eof(); q->next())
        CmbFormaPagamento->addItem(q->fieldByName(QStringLiteral("nmFormaPagamento")).asString().trimmed(),
                                   q->fieldByName(QStringLiteral("idFormaPagamento")).asInteger());
    // If the table has no row for the boleto, an item with the same key is supplied, so index 0
    // exists in either case.
    if (CmbFormaPagamento->count() == 0)
        CmbFormaPagamento->addItem(QStringLiteral("BOLETO"), FormaPagamentoBoleto);
    CmbFormaPagamento->setCurrentIndex(0);
    CmbFormaPagamento->blockSignals(false);
    MontaFaturas();
}

void TfrmConfigurarNegociacaoPAI::MontaDados()
{
    m_contrato = LeContrato(idContrato);
    LSVFaturasDaNegociacao->clear();
    m_lancadas.clear();
    // The labels are emptied so that the previous contract's holder isn't left beside the message.
    // With m_contrato.encontrado false, MontaFaturas also leaves the invoice list empty.
    if (!m_contrato.encontrado) {
        for (QLabel *l : {LblContrato, LblCliente, LblTelefone, LblEndereco, LblBairroCidade, LblCEP})
            l->clear();
        Local->MSG_OK(QStringLiteral("Contrato já Possui Negociação Cadastrada OU Não Possui Fatura Lançada!\n"
                                     "Localize a mesma na opção de Negociações Efetuadas Ou visualize se possui fatura"
                                     " lançada pra mesma."));
        HabilitaComponentes(false);
        btnOutroContrato->setFocus();
        return;
    }
    const ContratoNegociacao &c = m_contrato;
    LblContrato->setText(QStringLiteral("Contrato: ") + c.cdContrato);
    LblCliente->setText(c.nmPessoa);
    LblTelefone->setText(c.cdTelefones);
    LblEndereco->setText(c.nmLogradouro + QStringLiteral(", ") + c.nnEnderecoCobra);
    LblBairroCidade->setText(c.nmBairro + QStringLiteral(", ") + c.nmCidade + QLatin1Char('/') + c.sgEstado);
    LblCEP->setText(c.cdCEP);
    EdtQtParcelas->setText(QStringLiteral("1"));
    vlNegociacao = util::Dinheiro();
    EdtValorParcelas->setText(TextoValor(vlNegociacao));
    EdtDtNegociacao->setText(Local->DataServidor().toString(QStringLiteral("dd/MM/yyyy")));
    BtnGravar->setEnabled(false);
    btnLancarFaturas->setEnabled(false);
    EdtJustificativa->clear();
    EdtPrimeiroVencimento->clear();
    EdtJustificativa->setFocus();
}

void TfrmConfigurarNegociacaoPAI::MontaFaturas()
{
    // Setting a check state on a row already in the list emits itemChanged; without the block
    // RecalculaValor would run once for each invoice added.
    LSV->blockSignals(true);
    LSV->clear();
    if (m_contrato.encontrado)
        for (const FaturaAberta &f : FaturasAbertas(idContrato)) {
            auto *it = new QTreeWidgetItem(LSV, {f.dtVencimento.toString(QStringLiteral("MM/yyyy")),
                                                 f.dtVencimento.toString(QStringLiteral("dd/MM/yyyy")),
                                                 TextoValor(f.vlFatura)});
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(0, Qt::Unchecked);
            it->setData(0, Qt::UserRole, f.idFatura);
        }
    LSV->blockSignals(false);
}

// Adds up the ticked rows again from zero on each change instead of adjusting the old total, so it
// can't drift: ticking 100.00 and 50.50 gives 150.50, and unticking the first leaves 50.50. The
// amounts are parsed from column 2, so that column must keep a form TextoParaValor can read.
void TfrmConfigurarNegociacaoPAI::RecalculaValor()
{
    vlNegociacao = util::Dinheiro();
    const QList<QTreeWidgetItem *> marcados = ui::MarcadosLsv(LSV);
    for (QTreeWidgetItem *it : marcados)
        vlNegociacao += TextoParaValor(it->text(2));
    // The button depends on a tick, not on the amount; a total of zero or less is shown in red and
    // refused later by btnLancarFaturasClick.
    btnLancarFaturas->setEnabled(!marcados.isEmpty() && m_contrato.encontrado);
    EdtValorParcelas->setText(TextoValor(vlNegociacao));
    EdtValorParcelas->setStyleSheet(vlNegociacao <= util::Dinheiro() ? QStringLiteral("color: red;") : QString());
}

// Puts the total and the typed due date into the lower list as one instalment. Nothing is written
// to the database yet; launching again replaces the row.
void TfrmConfigurarNegociacaoPAI::btnLancarFaturasClick()
{
    if (vlNegociacao <= util::Dinheiro()) {
        Local->MSG_OK(QStringLiteral("Valor da parcela não pode ser ZERO.\n\nQuando o pagamento for em parcela única não"
                                     " deverá haver entrada!"),
                      true);
        EdtJustificativa->setFocus();
        return;
    }
    const QDate venc = dataDigitada(EdtPrimeiroVencimento);
    if (!venc.isValid()) {
        Local->MSG_OK(QStringLiteral("Vencimento inválido!"), true);
        EdtPrimeiroVencimento->setFocus();
        return;
    }
    LSVFaturasDaNegociacao->clear();
    auto *it = new QTreeWidgetItem(LSVFaturasDaNegociacao, {venc.toString(QStringLiteral("dd/MM/yyyy")),
                                                            TextoValor(vlNegociacao), CmbFormaPagamento->currentText()});
    // Key 1 only marks the row until the save, when MontaFaturasDaNegociacao rebuilds the list
    // with real invoice ids. The row also has no fourth text, so FaturasComBoleto skips it.
    it->setData(0, Qt::UserRole, 1);
    m_lancadas = ui::ChavesMarcadasLsv(LSV);
    BtnGravar->setEnabled(true);
}

// Checks what charging needs from the holder, first the CEP and then the document. It isn't a pure
// test: a CEP entered in the dialog is written to the label and to m_contrato, and stays there
// even if the document is then refused.
bool TfrmConfigurarNegociacaoPAI::ValidaDadosDoTitular()
{
    if (!CEPCompleto(LblCEP->text())) {
        Local->MSG_OK(QStringLiteral("Para efeitos de cobrança, é obrigatório o fornecimento do CEP do endereço do Titular."));
        auto *f = new TfrmCadastraCEP(this);
        // The dialog must outlive exec because TextoCEP is read afterwards; with delete on close
        // it could be gone by then, so it is deleted by hand.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->idLogradouro = m_contrato.idLogradouro;
        const bool ok = f->exec() == QDialog::Accepted;
        const QString cep = f->TextoCEP();
        delete f;
        if (!ok)
            return false;
        LblCEP->setText(cep);
        m_contrato.cdCEP = cep;
    }
    const QString erro = ErroDocumentoTitular(m_contrato);
    if (!erro.isEmpty()) {
        Local->MSG_OK(erro);
        return false;
    }
    return true;
}

// Saves in a fixed order: a launched row, a valid date, unchanged ticks, the holder's data, then
// GravaNegociacao. The first three refusals return with the screen still open for correction.
void TfrmConfigurarNegociacaoPAI::BtnGravarClick()
{
    if (LSVFaturasDaNegociacao->topLevelItemCount() == 0) {
        Local->MSG_OK(QStringLiteral("Você deve selecionar alguma fatura!"));
        EdtDtNegociacao->setFocus();
        return;
    }
    const QDate dtNeg = dataDigitada(EdtDtNegociacao);
    if (!dtNeg.isValid()) {
        Local->MSG_OK(QStringLiteral("A Data da Negociação está errada!"), true);
        EdtDtNegociacao->setFocus();
        return;
    }
    QList<int> marcadas = ui::ChavesMarcadasLsv(LSV);
    QList<int> lancadas = m_lancadas;
    // Sorting makes the comparison ignore the order of the ids: 12, 7 equals 7, 12. If invoice 15
    // is ticked after the launch, 7, 12, 15 differs and the save stops, because the instalment's
    // amount wouldn't cover the invoices sent with it.
    std::sort(marcadas.begin(), marcadas.end());
    std::sort(lancadas.begin(), lancadas.end());
    if (marcadas != lancadas) {
        Local->MSG_OK(QStringLiteral("As faturas marcadas mudaram depois do lançamento da parcela.\n\n"
                                     "Clique em \"Lançar Faturas\" novamente."),
                      true);
        btnLancarFaturas->setFocus();
        return;
    }
    bool gravou = false;
    if (ValidaDadosDoTitular()) {
        PedidoNegociacao p;
        p.contrato = m_contrato;
        p.idFaturas = ui::ChavesMarcadasLsv(LSV);
        // Amount and due date come from the launched row, not from the edit fields, so a due date
        // typed after the launch has no effect until the instalment is launched again.
        p.vlParcela = TextoParaValor(LSVFaturasDaNegociacao->topLevelItem(0)->text(1));
        p.dtVencimento = QDate::fromString(LSVFaturasDaNegociacao->topLevelItem(0)->text(0), QStringLiteral("dd/MM/yyyy"));
        p.dtNegociacao = dtNeg;
        p.dsJustificativa = EdtJustificativa->text();
        const ResultadoNegociacao r = GravaNegociacao(p);
        if (!r.ok) {
            Local->MSG_OK(r.erro, true);
            // nothing was written: the user may correct and save again
            return;
        }
        idNegociacao = r.idNegociacao;
        idFaturaCriada = r.idFatura;
        gravou = true;
        Local->MSG_OK(QStringLiteral("Operação Concluída!"));
    }
    // Locking comes first because it also turns printing and the link off; after a successful save
    // the next two lines open them again.
    HabilitaComponentes(false);
    btnImprimirBoleto->setEnabled(gravou);
    btnLink->setEnabled(gravou);
    MontaFaturasDaNegociacao();
}

void TfrmConfigurarNegociacaoPAI::MontaFaturasDaNegociacao()
{
    LSVFaturasDaNegociacao->clear();
    if (idNegociacao <= 0)
        return;
    // The left join keeps an invoice that has no boleto and gives it id 0. The boleto id goes into
    // a fourth text, beyond the three headings, where FaturasComBoleto looks for it.
    auto q = db::NovaQuery(QStringLiteral(
        "select F.idFatura, F.dtVencimento, F.vlFatura, coalesce(B.idBoleto, 0) as idBoletoVerificado,"
        "       (select FP.nmFormaPagamento from tbgFormaPagamento FP where FP.idFormaPagamento = :fp) as nmFormaPagamento"
        "  from cntNegociacao N join cntFatura F on F.idFatura = N.idFatura"
        "  left join lateral fnUltimoBoletoDasFaturas(array[N.idFatura]) B on true"
        " where F.idContrato = :c and N.idNegociacao = :n"),
                           nullptr,
                           {{QStringLiteral("c"), idContrato}, {QStringLiteral("n"), idNegociacao},
                            {QStringLiteral("fp"), FormaPagamentoBoleto}});
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(
            LSVFaturasDaNegociacao,
            {q->fieldByName(QStringLiteral("dtVencimento")).asDate().toString(QStringLiteral("dd/MM/yyyy")),
             TextoValor(util::Dinheiro::deVariant(q->value(QStringLiteral("vlFatura")))),
             q->fieldByName(QStringLiteral("nmFormaPagamento")).asString().trimmed(),
             QString::number(q->fieldByName(QStringLiteral("idBoletoVerificado")).asInteger())});
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idFatura")).asInteger());
    }
}

QList<int> TfrmConfigurarNegociacaoPAI::FaturasComBoleto() const
{
    QList<int> faturas;
    for (int i = 0; i < LSVFaturasDaNegociacao->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = LSVFaturasDaNegociacao->topLevelItem(i);
        if (it->text(3).toInt() > 0)
            faturas << it->data(0, Qt::UserRole).toInt();
    }
    return faturas;
}

// The button is on only after a save, but the saved invoice may still lack a boleto, hence the
// test here and in btnLinkClick.
void TfrmConfigurarNegociacaoPAI::btnImprimirBoletoClick()
{
    const QList<int> faturas = FaturasComBoleto();
    if (faturas.isEmpty()) {
        Local->MSG_OK(kSemBoleto);
        btnImprimirBoleto->setFocus();
        return;
    }
    // marked printed before the preview opens
    booklets::ImprimeBoletosDasFaturas(Local->Sessao(), faturas, true, this, TAvisos::Programa());
}

// Opens the e-mail screen for the same invoices that printing would take, with the address,
// contract code and holder's name read when the contract was loaded.
void TfrmConfigurarNegociacaoPAI::btnLinkClick()
{
    const QList<int> faturas = FaturasComBoleto();
    if (faturas.isEmpty()) {
        Local->MSG_OK(kSemBoleto);
        btnImprimirBoleto->setFocus();
        return;
    }
    TfrmEnvioEmail::Abre(this, m_contrato.cdContrato, faturas, m_contrato.dsEmail,
                         QStringLiteral("Contrato: ") + m_contrato.cdContrato, QStringLiteral("Titular: ") + m_contrato.nmPessoa);
}
