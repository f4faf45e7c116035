/*
 * Edits how a contract is charged, by energy bill, credit card or automatic debit, on top of a
 * master-detail base form. MontaQry prepares the query for the current operation and SetFields
 * copies its row into the widgets. On saving, Dados gathers the widgets into a TCobranca,
 * tbtGravaClick has it validated and Grava hands it to centercob. ChaveID, IdContrato and
 * NovaChave link these steps: the charge on screen, its contract and the key just written.
 * TipoPessoaClick and TipoCobrancaChange fit labels, masks and pages to the choices, and code that
 * sets those choices calls them itself, because the signals may be blocked or not fire.
 */
#include "integrations/telas/frmCadCobranca.h"

#include "contracts/busca/frmLocalizaContrato.h"
#include "core/ui/SomenteLeitura.h"
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/ServicosPrograma.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/ui/DataEdt.h"
#include "core/ui/DataGrid.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"
#include "core/util/Validadores.h"
#include "registries/empresas/CadastroEmpresa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadCobranca);

namespace {

// Dados stores the text itself and SetFields looks it up with findText, so a stored state outside
// this list leaves the combo with nothing chosen.
const char *const kUFs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                            "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
// Each number is what Dados saves in cdConcessionaria and SetFields searches for: VISA is saved as
// "42". Changing a number would leave the charges already saved under it without a choice on
// screen.
const std::pair<const char *, int> kBandeiras[] = {{"MASTERCARD", 39}, {"VISA", 42}, {"AMERICAN EXPRESS - AMEX", 38},
                                                   {"DINNERS", 41},     {"DISCOVER", 45}, {"ELO", 60}};
const std::pair<const char *, int> kBancos[] = {{"CAIXA ECON. FEDERAL", 55}, {"BANCO DO BRASIL S/A", 30},
                                                {"HSBC S/A", 36}, {"SANTANDER S/A", 54}};

// The underscore after the semicolon is drawn where no digit has been typed yet. This mask has
// eleven digit places and the next one fourteen, so digits must be set only once the right mask is
// in place.
const QString kMascaraCPF = QStringLiteral("999.999.999-99;_");
const QString kMascaraCNPJ = QStringLiteral("99.999.999/9999-99;_");
// Used for up to ten digits, yet it has eleven places, 2 + 4 + 5. The spare one lets an eleventh
// digit be typed, and that digit makes the handler in the constructor change to kFone11.
const QString kFone10 = QStringLiteral("(99)9999-99999;");
const QString kFone11 = QStringLiteral("(99)99999-9999;");

// The columns the list reads (the card number and security code are never read back).
const char *const kColunas =
    "C.cdContrato, CB.idCobranca, CB.nnCobranca, CB.idContrato, CB.dtGeracao, CB.cdTipoCobranca,"
    " CB.nnUnidadeConsumidora, CB.dtFaturamento, CB.dtVencimento, CB.flPessoaFisica, CB.nmTitularConta,"
    " CB.nmFantasia, CB.nmRazaoSocial, CB.cdCPFCNPJTitular, CB.cdRGInscEst, CB.dtNascimento, CB.dsEMail,"
    " CB.dsEndereco, CB.nnEndereco, CB.nmBairro, CB.nmCidade, CB.cdUF, CB.cdCEP, CB.cdConcessionaria,"
    " CB.dsComplemento, CB.dsTelefone1, CB.dsTelefone2, CB.dsCelular, CB.nmPai, CB.nmMae, CB.dtVencimentoPrimeira,"
    " CB.vlParcela, CB.qtParcelas, CB.nnAutorizacao, CB.nnCliente, CB.nnAgencia, CB.nnDigitoAgencia, CB.nnConta,"
    " CB.nnDigitoConta, CB.cdOperacaoConta, CB.nnCartaoFinal, CB.dsValidadeCartao, CB.flVencimentoUtil, CB.nnDiasUteis";

// Shows each name and keeps its number as item data. The first item added to an empty combo
// becomes current by itself, so the index goes back to -1; signals stay blocked so that no
// listener sees the passing selection.
void preencheCodigos(QComboBox *cmb, const std::pair<const char *, int> *itens, size_t n)
{
    const QSignalBlocker b(cmb);
    cmb->clear();
    for (size_t i = 0; i < n; ++i)
        cmb->addItem(QString::fromUtf8(itens[i].first), itens[i].second);
    cmb->setCurrentIndex(-1);
}

// Selects by stored number: "42" finds VISA in kBandeiras. An empty code clears the choice, and so
// does an unlisted one, for which findData returns -1. Signals are blocked, so the callers run
// TipoCobrancaChange themselves.
void escolheCodigo(QComboBox *cmb, const QString &codigo)
{
    const QSignalBlocker b(cmb);
    cmb->setCurrentIndex(codigo.trimmed().isEmpty() ? -1 : cmb->findData(codigo.trimmed().toInt()));
}

// Reverse of escolheCodigo. The index is tested first because, with nothing chosen, the data would
// convert to 0 and be saved as the code "0".
QString codigoEscolhido(const QComboBox *cmb)
{
    return cmb->currentIndex() < 0 ? QString() : QString::number(cmb->currentData().toInt());
}

} // namespace

TfrmCadCobranca::TfrmCadCobranca(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadCobranca"));
    AplicaMetadados(this);
    setWindowTitle(QStringLiteral("Cadastro de Cobrança"));
    BaseExecutaProcs = false;   // the writes go through centercob::GravaCobranca
    DefineTabela(QStringLiteral("cntCobranca"), QStringLiteral("idCobranca"));
    pgcDados->setTabText(0, QStringLiteral("Dados Principais"));
    // MontaQry picks its condition, and the handler below its mask, by the index of these items,
    // so their order must match in all three places. They are added before the connection, so
    // filling the combo doesn't fire the handler.
    cmbLocalizaPor->addItems({QStringLiteral("Contrato Tavoro"), QStringLiteral("Nome do Titular"), QStringLiteral("CPF"),
                              QStringLiteral("CNPJ")});
    connect(cmbLocalizaPor, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        EdtTextoLocaliza->clear();
        EdtTextoLocaliza->setInputMask(i == 2 ? kMascaraCPF : i == 3 ? kMascaraCNPJ : QString());
    });

    auto *g = new QGridLayout(tbsPrincipal);
    int lin = 0;
    auto rot = [&](const QString &t, int l, int c) {
        auto *lb = new QLabel(t, tbsPrincipal);
        g->addWidget(lb, l, c);
        return lb;
    };
    auto edt = [&](const char *nome, int l, int c, int span = 1) {
        auto *e = Nomeado<QLineEdit>(tbsPrincipal, nome);
        g->addWidget(e, l, c, 1, span);
        return e;
    };

    rot(QStringLiteral("Contrato"), lin, 0);
    auto *hc = new QHBoxLayout;
    edtContrato = Nomeado<QLineEdit>(tbsPrincipal, "edtContrato");
    // The contract is picked, not typed, because IdContrato has to belong to the code shown. Enter
    // in this field is caught by eventFilter and opens the same choice as the button.
    edtContrato->setReadOnly(true);
    edtContrato->installEventFilter(this);
    btnContrato = Nomeado<QPushButton>(tbsPrincipal, "btnContrato", QStringLiteral("..."));
    btnContrato->setMaximumWidth(30);
    hc->addWidget(edtContrato, 1);
    hc->addWidget(btnContrato);
    g->addLayout(hc, lin, 1);
    rot(QStringLiteral("Tipo de Cobrança"), lin, 2);
    cmbTipoCobranca = Nomeado<QComboBox>(tbsPrincipal, "cmbTipoCobranca");
    // Three things hang on this list: the index is the page shown in pgcCanal, SetFields maps C to
    // 1 and D to 2, and Dados saves the first letter of the text (E, C or D). Renaming an item can
    // therefore change what is stored.
    cmbTipoCobranca->addItems({QStringLiteral("Energia"), QStringLiteral("Cartão de crédito"), QStringLiteral("Débito Automático")});
    g->addWidget(cmbTipoCobranca, lin, 3);
    rot(QStringLiteral("Valor da parcela"), lin, 4);
    edtValorParcela = Nomeado<TFloatEdt>(tbsPrincipal, "edtValorParcela");
    g->addWidget(edtValorParcela, lin, 5);
    rot(QStringLiteral("Vencim. 1ª parcela"), lin, 6);
    edtVencimentoPrimeira = Nomeado<TDataEdt>(tbsPrincipal, "edtVencimentoPrimeira");
    g->addWidget(edtVencimentoPrimeira, lin, 7);

    ++lin;
    auto *hp = new QHBoxLayout;
    rbPessoaFisica = Nomeado<QRadioButton>(tbsPrincipal, "rbPessoaFisica", QStringLiteral("Pessoa Física"));
    rbPessoaJuridica = Nomeado<QRadioButton>(tbsPrincipal, "rbPessoaJuridica", QStringLiteral("Pessoa Jurídica"));
    rbPessoaFisica->setChecked(true);
    hp->addWidget(rbPessoaFisica);
    hp->addWidget(rbPessoaJuridica);
    hp->addStretch(1);
    g->addLayout(hp, lin, 0, 1, 2);
    lblNome = rot(QStringLiteral("Nome do Titular da Conta"), lin, 2);
    edtNome = edt("edtNome", lin, 3, 3);
    lblRazao = rot(QStringLiteral("Razão Social"), lin, 6);
    edtRazaoSocial = edt("edtRazaoSocial", lin, 7);

    ++lin;
    lblCPF = rot(QStringLiteral("CPF"), lin, 0);
    edtCPF = edt("edtCPF", lin, 1);
    lblRG = rot(QStringLiteral("RG"), lin, 2);
    edtRG = edt("edtRG", lin, 3);
    rot(QStringLiteral("E-mail"), lin, 4);
    edtEmail = edt("edtEmail", lin, 5);
    lblNascimento = rot(QStringLiteral("Nascimento"), lin, 6);
    edtNascimento = Nomeado<TDataEdt>(tbsPrincipal, "edtNascimento");
    g->addWidget(edtNascimento, lin, 7);

    ++lin;
    lblPai = rot(QStringLiteral("Nome do Pai"), lin, 0);
    edtPai = edt("edtPai", lin, 1, 3);
    lblMae = rot(QStringLiteral("Nome da Mãe"), lin, 4);
    edtMae = edt("edtMae", lin, 5, 3);

    ++lin;
    auto *grpEnd = new QGroupBox(QStringLiteral("Endereço"), tbsPrincipal);
    auto *ge = new QGridLayout(grpEnd);
    // Puts the label at column c and the field from c + 1, so the next pair in the row starts at c
    // + 1 + span: the street at 0 with span 3 leaves column 4 for the number.
    auto edtE = [&](const char *nome, const QString &r, int l, int c, int span = 1) {
        ge->addWidget(new QLabel(r, grpEnd), l, c);
        auto *e = Nomeado<QLineEdit>(grpEnd, nome);
        ge->addWidget(e, l, c + 1, 1, span);
        return e;
    };
    edtEndereco = edtE("edtEndereco", QStringLiteral("Endereço"), 0, 0, 3);
    edtNumero = edtE("edtNumero", QStringLiteral("Número"), 0, 4);
    edtComplemento = edtE("edtComplemento", QStringLiteral("Complemento"), 0, 6);
    edtBairro = edtE("edtBairro", QStringLiteral("Bairro"), 1, 0);
    edtCidade = edtE("edtCidade", QStringLiteral("Cidade"), 1, 2);
    ge->addWidget(new QLabel(QStringLiteral("Estado"), grpEnd), 1, 4);
    cmbUF = Nomeado<QComboBox>(grpEnd, "cmbUF");
    for (const char *uf : kUFs)
        cmbUF->addItem(QString::fromLatin1(uf));
    ge->addWidget(cmbUF, 1, 5);
    edtCEP = edtE("edtCEP", QStringLiteral("CEP"), 1, 6);
    edtCEP->setInputMask(QStringLiteral("99999-999;_"));
    g->addWidget(grpEnd, lin, 0, 1, 8);

    ++lin;
    rot(QStringLiteral("Telefone 1"), lin, 0);
    edtTelefone1 = edt("edtTelefone1", lin, 1);
    rot(QStringLiteral("Telefone 2"), lin, 2);
    edtTelefone2 = edt("edtTelefone2", lin, 3);
    rot(QStringLiteral("Celular"), lin, 4);
    edtCelular = edt("edtCelular", lin, 5);
    for (QLineEdit *f : {edtTelefone1, edtTelefone2, edtCelular}) {
        f->setInputMask(kFone10);
        // More than ten digits take the mobile's mask, ten or fewer the landline's.
        connect(f, &QLineEdit::textChanged, this, [f] {
            // Only digits count here. 1122223333 has ten and keeps the landline's mask;
            // 11222223333 has eleven and is shown as (11)22222-3333.
            const QString d = util::RetornaNumeros(f->text()).trimmed();
            const bool onze = d.size() > 10;
            // The property remembers which mask is in place; unset, it reads as false, which
            // matches the mask given above. Without this test each keystroke would set mask and
            // text again and throw the cursor to the end.
            if (f->property("onze").toBool() == onze)
                return;
            f->setProperty("onze", onze);
            // Changing the mask and the text would otherwise emit textChanged and enter this
            // handler again.
            const QSignalBlocker b(f);
            f->setInputMask(onze ? kFone11 : kFone10);
            f->setText(d);
        });
    }

    ++lin;
    // Pages are added in the order of the cmbTipoCobranca items, since TipoCobrancaChange uses the
    // combo's index as the page index. The boxes are created without a parent and belong to the
    // stack after addWidget.
    pgcCanal = Nomeado<QStackedWidget>(tbsPrincipal, "pgcCanal");
    // Energy bill.
    auto *pgEnergia = new QGroupBox(QStringLiteral("Conta de Energia"));
    auto *gE = new QGridLayout(pgEnergia);
    gE->addWidget(new QLabel(QStringLiteral("Nº da Unidade Consumidora"), pgEnergia), 0, 0);
    edtUnidadeConsumidora = Nomeado<QLineEdit>(pgEnergia, "edtUnidadeConsumidora");
    gE->addWidget(edtUnidadeConsumidora, 0, 1);
    gE->addWidget(new QLabel(QStringLiteral("Data de Leitura"), pgEnergia), 0, 2);
    edtDataLeitura = Nomeado<TDataEdt>(pgEnergia, "edtDataLeitura");
    gE->addWidget(edtDataLeitura, 0, 3);
    gE->addWidget(new QLabel(QStringLiteral("Vencimento da conta"), pgEnergia), 0, 4);
    edtVencimentoConta = Nomeado<TDataEdt>(pgEnergia, "edtVencimentoConta");
    gE->addWidget(edtVencimentoConta, 0, 5);
    pgcCanal->addWidget(pgEnergia);
    // Credit card.
    auto *pgCartao = new QGroupBox(QStringLiteral("Cartão de Crédito"));
    auto *gC = new QGridLayout(pgCartao);
    gC->addWidget(new QLabel(QStringLiteral("Cartão"), pgCartao), 0, 0);
    cmbBandeira = Nomeado<QComboBox>(pgCartao, "cmbBandeira");
    gC->addWidget(cmbBandeira, 0, 1);
    gC->addWidget(new QLabel(QStringLiteral("Nº do Cartão"), pgCartao), 0, 2);
    edtCartao = Nomeado<QLineEdit>(pgCartao, "edtCartao");
    edtCartao->setMaxLength(19);
    gC->addWidget(edtCartao, 0, 3);
    gC->addWidget(new QLabel(QStringLiteral("Venc. do Cartão"), pgCartao), 0, 4);
    edtValidadeCartao = Nomeado<QLineEdit>(pgCartao, "edtValidadeCartao");
    edtValidadeCartao->setInputMask(QStringLiteral("99/9999;_"));
    gC->addWidget(edtValidadeCartao, 0, 5);
    gC->addWidget(new QLabel(QStringLiteral("Cód. de Segurança"), pgCartao), 0, 6);
    edtCodSeguranca = Nomeado<QLineEdit>(pgCartao, "edtCodSeguranca");
    edtCodSeguranca->setMaxLength(3);
    edtCodSeguranca->setEchoMode(QLineEdit::Password);
    gC->addWidget(edtCodSeguranca, 0, 7);
    pgcCanal->addWidget(pgCartao);
    // Automatic debit.
    auto *pgDebito = new QGroupBox(QStringLiteral("Débito Automático em conta"));
    auto *gD = new QGridLayout(pgDebito);
    gD->addWidget(new QLabel(QStringLiteral("Banco"), pgDebito), 0, 0);
    cmbBanco = Nomeado<QComboBox>(pgDebito, "cmbBanco");
    gD->addWidget(cmbBanco, 0, 1);
    // Label in column c and field in c + 1, which is why the calls step by two; `max` limits the
    // characters typed.
    auto edtD = [&](const char *nome, const QString &r, int c, int max) {
        gD->addWidget(new QLabel(r, pgDebito), 0, c);
        auto *e = Nomeado<QLineEdit>(pgDebito, nome);
        e->setMaxLength(max);
        gD->addWidget(e, 0, c + 1);
        return e;
    };
    edtAgencia = edtD("edtAgencia", QStringLiteral("Agência"), 2, 4);
    edtAgencia->installEventFilter(this);
    edtDigitoAgencia = edtD("edtDigitoAgencia", QStringLiteral("Dígito"), 4, 3);
    edtConta = edtD("edtConta", QStringLiteral("Conta"), 6, 12);
    edtDigitoConta = edtD("edtDigitoConta", QStringLiteral("Dígito"), 8, 3);
    edtOperacao = edtD("edtOperacao", QStringLiteral("Operação"), 10, 4);
    chkVencimentoUtil = Nomeado<QCheckBox>(pgDebito, "chkVencimentoUtil", QStringLiteral("Vencimento útil"));
    gD->addWidget(chkVencimentoUtil, 1, 0, 1, 2);
    gD->addWidget(new QLabel(QStringLiteral("Qt. Dias"), pgDebito), 1, 2);
    edtQtDias = Nomeado<TIntegerEdt>(pgDebito, "edtQtDias");
    edtQtDias->setReadOnly(true);
    gD->addWidget(edtQtDias, 1, 3);
    pgcCanal->addWidget(pgDebito);
    g->addWidget(pgcCanal, lin, 0, 1, 8);
    g->setRowStretch(lin + 1, 1);
    // The columns' widths.
    for (auto [campo, largura] : {std::pair<QLineEdit *, int>{edtRazaoSocial, 100}, {edtRG, 20}, {edtEmail, 100},
                                  {edtPai, 100}, {edtMae, 100}, {edtEndereco, 100}, {edtNumero, 10},
                                  {edtComplemento, 60}, {edtBairro, 60}, {edtCidade, 60},
                                  {edtUnidadeConsumidora, 25}})
        campo->setMaxLength(largura);
    // The fields that hold a value are wide enough for it at the window's opening size.
    for (auto [campo, amostra] : {std::pair<QWidget *, const char *>{edtValorParcela, "99.999,99"},
                                  {edtVencimentoPrimeira, "00/00/00000"}, {edtNascimento, "00/00/00000"},
                                  {edtEmail, "nome.sobrenome@email.com"}, {edtCPF, "000.000.000-000"},
                                  {edtTelefone1, "(00)00000-00000"}, {edtTelefone2, "(00)00000-00000"},
                                  {edtCelular, "(00)00000-00000"}, {edtCEP, "00000-0000"},
                                  {edtDataLeitura, "00/00/00000"}, {edtVencimentoConta, "00/00/00000"},
                                  {edtValidadeCartao, "00/00000"}, {edtQtDias, "0000"}})
        campo->setMinimumWidth(campo->fontMetrics().horizontalAdvance(QString::fromLatin1(amostra)) + 12);
    preencheCodigos(cmbBandeira, kBandeiras, std::size(kBandeiras));
    preencheCodigos(cmbBanco, kBancos, std::size(kBancos));

    // History.
    tbsHistorico = new QWidget;
    tbsHistorico->setObjectName(QStringLiteral("tbsHistorico"));
    pgcDados->addTab(tbsHistorico, QStringLiteral("Histórico"));
    auto *vh = new QVBoxLayout(tbsHistorico);
    vh->addWidget(new QLabel(QStringLiteral("Histórico dos arquivos de Retorno desta cobrança"), tbsHistorico));
    lsvHistorico = ui::NovaListaDeLinhas(tbsHistorico, {QStringLiteral("Data"), QStringLiteral("Fatura"), QStringLiteral("Ocorrência")},
                                         {130, 80, 600});
    lsvHistorico->setObjectName(QStringLiteral("lsvHistorico"));
    vh->addWidget(lsvHistorico, 1);

    connect(btnContrato, &QPushButton::clicked, this, &TfrmCadCobranca::btnContratoClick);
    // One connection serves both buttons: they exclude each other under the same parent, so
    // choosing "Pessoa Jurídica" unchecks this one and fires toggled too.
    connect(rbPessoaFisica, &QRadioButton::toggled, this, &TfrmCadCobranca::TipoPessoaClick);
    connect(cmbTipoCobranca, qOverload<int>(&QComboBox::currentIndexChanged), this, &TfrmCadCobranca::TipoCobrancaChange);
    connect(cmbBandeira, qOverload<int>(&QComboBox::currentIndexChanged), this, &TfrmCadCobranca::TipoCobrancaChange);
    connect(cmbBanco, qOverload<int>(&QComboBox::currentIndexChanged), this, &TfrmCadCobranca::TipoCobrancaChange);
    // "Qt. Dias" is typed only with "Vencimento útil" checked, and looks read-only while it is not.
    ui::MarcaSomenteLeitura(edtQtDias, true);
    connect(chkVencimentoUtil, &QCheckBox::toggled, this, [this](bool on) { ui::MarcaSomenteLeitura(edtQtDias, !on); });
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int i) {
        if (pgcDados->widget(i) == tbsHistorico)
            MontaHistorico();
    });
    // The defaults were set before the signals were connected, so both handlers run once by hand
    // to settle the first labels, masks, hidden fields and page.
    TipoPessoaClick();
    TipoCobrancaChange();
}

// Enter in the contract field is consumed here, so the key goes no further. The branch field's
// FocusOut still goes on after AgenciaExit, because the line edit has to handle losing the focus.
bool TfrmCadCobranca::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtContrato && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            btnContrato->click();
            return true;
        }
    }
    if (watched == edtAgencia && event->type() == QEvent::FocusOut)
        AgenciaExit();
    return TfrmCad_SPMestreDetalhe::eventFilter(watched, event);
}

// Switches the form between a natural person and a company, working everything out from the radio
// button, so it can be called again at will. Hidden fields keep their content; Dados is what
// leaves them out on saving.
void TfrmCadCobranca::TipoPessoaClick()
{
    const bool fisica = rbPessoaFisica->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(lblNascimento), static_cast<QWidget *>(edtNascimento),
                       static_cast<QWidget *>(lblPai), static_cast<QWidget *>(edtPai), static_cast<QWidget *>(lblMae),
                       static_cast<QWidget *>(edtMae)})
        w->setVisible(fisica);
    lblRazao->setVisible(!fisica);
    edtRazaoSocial->setVisible(!fisica);
    lblCPF->setText(fisica ? QStringLiteral("CPF") : QStringLiteral("CNPJ"));
    lblRG->setText(fisica ? QStringLiteral("RG") : QStringLiteral("Inscrição Estadual"));
    // The digits are taken before the mask changes and put back afterwards, so 12345678901 becomes
    // 123.456.789-01. Going from CNPJ to CPF, the digits past the eleventh find no place and are
    // dropped.
    const QString d = util::RetornaNumeros(edtCPF->text());
    edtCPF->setInputMask(fisica ? kMascaraCPF : kMascaraCNPJ);
    edtCPF->setText(d);
}

// Shows the page of the chosen type and fits the holder's name to it: 32 characters for a card,
// 100 otherwise. Lowering the limit cuts a longer name already in the field.
void TfrmCadCobranca::TipoCobrancaChange()
{
    const int i = std::max(0, cmbTipoCobranca->currentIndex());
    pgcCanal->setCurrentIndex(i);
    if (i == 1) {
        lblNome->setText(QStringLiteral("Nome do Titular do Cartão (conforme escrito no cartão)"));
        edtNome->setMaxLength(32);
    } else {
        lblNome->setText(QStringLiteral("Nome do Titular da Conta"));
        edtNome->setMaxLength(100);
    }
}

// Fills in the branch's check digit only while inserting or changing, so moving the focus during a
// consultation alters nothing. Bank 0 stands for none chosen, and when DigitoAgencia gives no
// value the digit already typed stays.
void TfrmCadCobranca::AgenciaExit()
{
    if (GetOp() != TOperacao::i && GetOp() != TOperacao::u)
        return;
    const int banco = cmbBanco->currentIndex() < 0 ? 0 : cmbBanco->currentData().toInt();
    if (const auto dv = centercob::DigitoAgencia(banco, edtAgencia->text()))
        edtDigitoAgencia->setText(*dv);
}

void TfrmCadCobranca::btnContratoClick()
{
    const contrato::ContratoEscolhido c = contrato::EscolheContrato(this);
    if (c.isEmpty())
        return;
    CarregaContrato(c.value(QStringLiteral("idContrato")).toInt());
}

// Copies the contract's holder and address into the form as a starting point. The charge keeps its
// own copy of them, so the user may change them here; nothing is written until the form is saved.
void TfrmCadCobranca::CarregaContrato(int idContrato)
{
    db::Query q;
    // The address and both person tables are left joined so that a contract without an address, or
    // a person with only one of the two records, still gives a row. With inner joins the choice
    // would seem to be ignored.
    q.setSQL(QStringLiteral(
        "select C.idContrato, C.cdContrato, P.flPessoaFisica, P.nmPessoa, PJ.nmRazaoSocial, PJ.cdCNPJ, PF.cdCPF, PF.cdRG,"
        "       P.dsEmail, PF.dtNascimento, C.nnEnderecoReside as nnEndereco, C.dsComplementoCobra as dsComplemento,"
        "       P.cdTelefones as dsTelefone, E.nmLogradouro, E.cdCEP, E.nmBairro, E.nmCidade, E.sgEstado"
        "  from cntContrato C"
        "  left join vwEndereco E on E.idLogradouro = C.idLogradouroReside"
        "  join vwPessoa P on P.idPessoa = C.idPessoa"
        "  left join tbgPessoaFisica PF on PF.idPessoa = P.idPessoa"
        "  left join tbgPessoaJuridica PJ on PJ.idPessoa = P.idPessoa"
        " where C.idContrato = :id"));
    q.bind(QStringLiteral("id"), idContrato);
    q.open();
    if (q.isEmpty())
        return;
    auto s = [&q](const char *c) { return q.fieldByName(QLatin1String(c)).asString().trimmed(); };
    IdContrato = idContrato;
    edtContrato->setText(s("cdContrato"));
    // A null kind counts as a natural person, and the null test keeps that from depending on how
    // asBoolean reads a null.
    const bool fisica = q.fieldByName(QStringLiteral("flPessoaFisica")).isNull() || q.fieldByName(QStringLiteral("flPessoaFisica")).asBoolean();
    (fisica ? rbPessoaFisica : rbPessoaJuridica)->setChecked(true);
    // Must come before the document is set: a company's fourteen digits put into the CPF mask
    // would lose the last three. It is called by hand because setChecked emits toggled only on a
    // change.
    TipoPessoaClick();
    edtNome->setText(s("nmPessoa"));
    if (fisica) {
        edtCPF->setText(util::RetornaNumeros(s("cdCPF")));
        edtRG->setText(s("cdRG"));
        edtNascimento->setData(q.fieldByName(QStringLiteral("dtNascimento")).asDate());
        // The query brings no parents' names, so those of the previous holder are removed instead
        // of being saved with the new one.
        edtPai->clear();
        edtMae->clear();
    } else {
        edtRazaoSocial->setText(s("nmRazaoSocial"));
        edtCPF->setText(util::RetornaNumeros(s("cdCNPJ")));
        edtRG->clear();
    }
    edtEmail->setText(s("dsEmail"));
    edtEndereco->setText(s("nmLogradouro"));
    edtNumero->setText(s("nnEndereco"));
    edtBairro->setText(s("nmBairro"));
    edtCidade->setText(s("nmCidade"));
    cmbUF->setCurrentIndex(cmbUF->findText(s("sgEstado")));
    edtCEP->setText(util::RetornaNumeros(s("cdCEP")));
    edtComplemento->setText(s("dsComplemento"));
    edtTelefone1->setText(util::RetornaNumeros(s("dsTelefone")));
}

// The defaults apply only if the base really entered insertion; otherwise they would overwrite the
// record on screen.
void TfrmCadCobranca::tbtIncluiClick()
{
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    if (GetOp() != TOperacao::i)
        return;
    // Without this the new charge could be saved against the contract of the record seen before.
    IdContrato = 0;
    rbPessoaFisica->setChecked(true);
    TipoPessoaClick();
    cmbTipoCobranca->setCurrentIndex(0);
    escolheCodigo(cmbBandeira, QString());
    escolheCodigo(cmbBanco, QString());
    // The placeholder may still show the final digits of the previous record's card.
    edtCartao->setPlaceholderText(QString());
    TipoCobrancaChange();
}

// Collects the form into the record used both for validation and for writing, so the two see the
// same values. Dates go as typed text, documents and phones as bare digits, and fields that don't
// apply to the person kind go empty even if their hidden widgets hold text.
centercob::TCobranca TfrmCadCobranca::Dados() const
{
    centercob::TCobranca c;
    // 0 marks a new charge; ChaveID may still be that of the record seen before the insertion.
    c.idCobranca = GetOp() == TOperacao::i ? 0 : ChaveID;
    c.idContrato = IdContrato;
    c.cdTipoCobranca = cmbTipoCobranca->currentText().left(1).toUpper();
    c.nnUnidadeConsumidora = edtUnidadeConsumidora->text().trimmed();
    c.dtFaturamento = edtDataLeitura->text();
    c.dtVencimento = edtVencimentoConta->text();
    c.flPessoaFisica = rbPessoaFisica->isChecked();
    c.nmTitularConta = edtNome->text().trimmed();
    c.nmRazaoSocial = c.flPessoaFisica ? QString() : edtRazaoSocial->text().trimmed();
    c.cdCPFCNPJTitular = util::RetornaNumeros(edtCPF->text());
    c.cdRGInscEst = edtRG->text().trimmed();
    c.dtNascimento = c.flPessoaFisica ? edtNascimento->text() : QString();
    c.dsEMail = edtEmail->text().trimmed();
    c.dsEndereco = edtEndereco->text().trimmed();
    c.nnEndereco = edtNumero->text().trimmed();
    c.nmBairro = edtBairro->text().trimmed();
    c.nmCidade = edtCidade->text().trimmed();
    c.cdUF = cmbUF->currentText();
    c.cdCEP = util::RetornaNumeros(edtCEP->text());
    c.dsComplemento = edtComplemento->text().trimmed();
    c.dsTelefone1 = util::RetornaNumeros(edtTelefone1->text());
    c.dsTelefone2 = util::RetornaNumeros(edtTelefone2->text());
    c.dsCelular = util::RetornaNumeros(edtCelular->text());
    c.nmPai = c.flPessoaFisica ? edtPai->text().trimmed() : QString();
    c.nmMae = c.flPessoaFisica ? edtMae->text().trimmed() : QString();
    c.dtVencimentoPrimeira = edtVencimentoPrimeira->text();
    c.vlParcela = util::Dinheiro::deDouble(edtValorParcela->Valor());
    // The code shown is saved as the client number, and SetFields prefers that number to the
    // contract's own code when it isn't empty.
    c.nnCliente = edtContrato->text().trimmed();
    // One column serves the three types: a fixed "73" for energy, the card's code or the bank's
    // code. The combo of a type not in use is ignored, so a choice left over there isn't saved.
    c.cdConcessionaria = c.cdTipoCobranca == QLatin1String("E") ? QStringLiteral("73")
                         : c.cdTipoCobranca == QLatin1String("C") ? codigoEscolhido(cmbBandeira)
                                                                  : codigoEscolhido(cmbBanco);
    c.nnAgencia = edtAgencia->text().trimmed();
    c.nnDigitoAgencia = edtDigitoAgencia->text().trimmed();
    c.nnConta = edtConta->text().trimmed();
    c.nnDigitoConta = edtDigitoConta->text().trimmed();
    c.cdOperacaoConta = edtOperacao->text().trimmed();
    // An empty card field keeps what is stored; the form never shows it back.
    const QString cartao = util::RetornaNumeros(edtCartao->text());
    // A null QVariant stands for an untouched card. The masked final digits are only a
    // placeholder, so text() stays empty until a new number is typed.
    c.nnCartaoCredito = cartao.isEmpty() ? QVariant() : QVariant(cartao);
    const QString seg = edtCodSeguranca->text().trimmed();
    c.cdSegurancaCartao = seg.isEmpty() ? QVariant() : QVariant(seg);
    // A masked field's text keeps the slash even when nothing was typed, so the digits are tested
    // to tell whether an expiry was given.
    c.dsValidadeCartao = util::RetornaNumeros(edtValidadeCartao->text()).isEmpty() ? QString() : edtValidadeCartao->text().trimmed();
    c.flVencimentoUtil = chkVencimentoUtil->isChecked();
    c.nnDiasUteis = edtQtDias->Valor();
    return c;
}

// Validates before the base starts saving. A refusal returns without calling it, which leaves the
// operation and the typed values in place for correction.
void TfrmCadCobranca::tbtGravaClick()
{
    if (GetOp() == TOperacao::i || GetOp() == TOperacao::u) {
        if (const auto recusa = centercob::ValidaCobranca(Dados())) {
            Local->MSG_OK(recusa->mensagem, true);
            QWidget *campo = nullptr;
            switch (recusa->campo) {
            case centercob::CampoCobranca::Valor: campo = edtValorParcela; break;
            case centercob::CampoCobranca::VencimentoPrimeira: campo = edtVencimentoPrimeira; break;
            case centercob::CampoCobranca::Cep: campo = edtCEP; break;
            case centercob::CampoCobranca::DataLeitura: campo = edtDataLeitura; break;
            case centercob::CampoCobranca::VencimentoConta: campo = edtVencimentoConta; break;
            case centercob::CampoCobranca::ValidadeCartao: campo = edtValidadeCartao; break;
            case centercob::CampoCobranca::Bandeira: campo = cmbBandeira; break;
            case centercob::CampoCobranca::Banco: campo = cmbBanco; break;
            case centercob::CampoCobranca::Contrato: campo = btnContrato; break;
            }
            // The field may sit on a page or tab that isn't showing, where it could not usefully
            // take the focus.
            if (campo && campo->isVisible())
                campo->setFocus();
            return;
        }
    }
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
}

// `c` is captured by reference: an insertion starts with idCobranca 0, so the new key has to
// arrive in it during GravaCobranca for NovaChave to be right.
void TfrmCadCobranca::Grava()
{
    centercob::TCobranca c = Dados();
    const QString chave = CadastroEmpresa::ChaveSegredos(ConfiguracaoDoPrograma());
    TAcao::Executa([&](TAcao &a) { centercob::GravaCobranca(a, c, chave); }, &ConexaoDaGravacao());
    NovaChave = c.idCobranca;
}

// Inserting and updating share one write; the id in the record, 0 or ChaveID, tells them apart.
void TfrmCadCobranca::SetInsert() { Grava(); }
void TfrmCadCobranca::SetUpdate() { Grava(); }
// Makes the charge just written the current one, so that MontaQry can read it by key. It must
// follow Grava, which is what sets NovaChave.
void TfrmCadCobranca::SetKey() { ChaveID = NovaChave; }

void TfrmCadCobranca::SetDelete()
{
    TAcao::Executa([&](TAcao &a) { centercob::CancelaCobranca(a, ChaveID); }, &ConexaoDaGravacao());
}

// Prepares the query text and its values but doesn't open it. While inserting, changing or filling
// the fields it is limited to the row of ChaveID; otherwise it is a list, narrowed by the search
// when there is one. Typed text travels only as bound values, never inside the SQL.
void TfrmCadCobranca::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    QString sql = QStringLiteral("select %1 from cntCobranca CB join cntContrato C on C.idContrato = CB.idContrato"
                                 " where not CB.flCancelada").arg(QLatin1String(kColunas));
    QVariantMap p;
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos) {
        sql += QStringLiteral(" and CB.idCobranca = :id");
        p.insert(QStringLiteral("id"), ChaveID);
    }
    if (op == TOperacao::l) {
        const QString texto = EdtTextoLocaliza->text().trimmed();
        // The index follows the items set in the constructor. The contract code is compared as
        // text, so typing letters finds nothing instead of failing in a conversion to a number.
        switch (cmbLocalizaPor->currentIndex()) {
        case 0:
            sql += QStringLiteral(" and C.cdContrato::text = :t");
            p.insert(QStringLiteral("t"), texto);
            break;
        case 1:
            sql += QStringLiteral(" and CB.nmTitularConta ilike :t");
            p.insert(QStringLiteral("t"), db::LikeContem(texto));
            break;
        // CPF and CNPJ share one condition because Dados saves both as bare digits in the same
        // column. The mask's dots and dashes must leave the search text, or it would match none of
        // them.
        default:
            sql += QStringLiteral(" and CB.cdCPFCNPJTitular like :t");
            p.insert(QStringLiteral("t"), db::LikeContem(util::RetornaNumeros(texto)));
            break;
        }
    }
    sql += QStringLiteral(" order by CB.nnCobranca");
    // Outside a search the list stops at 100 rows, lowest nnCobranca first; a search brings back
    // all its matches.
    if (op != TOperacao::l)
        sql += QStringLiteral(" limit 100");
    QRY.setSQL(sql);
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        QRY.bind(it.key(), it.value());
}

void TfrmCadCobranca::SetVisible()
{
    dbg->clearColumns();
    ui::AdicionaColuna(QStringLiteral("cdContrato"), QStringLiteral("Contrato Tavoro"), 100, dbg, 0);
    ui::AdicionaColuna(QStringLiteral("nmTitularConta"), QStringLiteral("Nome do Titular da Conta"), 250, dbg, 0);
    ui::AdicionaColuna(QStringLiteral("cdCPFCNPJTitular"), QStringLiteral("CPF/CNPJ do Titular"), 150, dbg, 0);
}

// Copies the current row into the form, and the order matters. The person kind comes before the
// document so that the right mask is in place, and the charge type's signal is held back so that
// page and labels are settled by the call at the end.
void TfrmCadCobranca::SetFields()
{
    // With no row, ChaveID becomes 0, which makes MontaHistorico show an empty list; the widgets
    // are not touched.
    if (QRY.isEmpty() || QRY.eof()) {
        ChaveID = 0;
        return;
    }
    auto s = [this](const char *c) { return QRY.fieldByName(QLatin1String(c)).asString().trimmed(); };
    auto d = [this](const char *c) { return QRY.fieldByName(QLatin1String(c)).asDate(); };
    ChaveID = QRY.fieldByName(QStringLiteral("idCobranca")).asInteger();
    IdContrato = QRY.fieldByName(QStringLiteral("idContrato")).asInteger();
    const QString tipo = s("cdTipoCobranca");
    {
        const QSignalBlocker b(cmbTipoCobranca);
        cmbTipoCobranca->setCurrentIndex(tipo == QLatin1String("C") ? 1 : tipo == QLatin1String("D") ? 2 : 0);
    }
    edtUnidadeConsumidora->setText(s("nnUnidadeConsumidora"));
    edtDataLeitura->setData(d("dtFaturamento"));
    edtVencimentoConta->setData(d("dtVencimento"));
    (QRY.fieldByName(QStringLiteral("flPessoaFisica")).asBoolean() ? rbPessoaFisica : rbPessoaJuridica)->setChecked(true);
    TipoPessoaClick();
    edtNome->setText(s("nmFantasia"));
    edtRazaoSocial->setText(s("nmRazaoSocial"));
    edtCPF->setText(s("cdCPFCNPJTitular"));
    edtRG->setText(s("cdRGInscEst"));
    edtNascimento->setData(d("dtNascimento"));
    edtEmail->setText(s("dsEMail"));
    edtEndereco->setText(s("dsEndereco"));
    edtNumero->setText(s("nnEndereco"));
    edtBairro->setText(s("nmBairro"));
    edtCidade->setText(s("nmCidade"));
    cmbUF->setCurrentIndex(cmbUF->findText(s("cdUF")));
    edtCEP->setText(s("cdCEP"));
    edtComplemento->setText(s("dsComplemento"));
    edtTelefone1->setText(s("dsTelefone1"));
    edtTelefone2->setText(s("dsTelefone2"));
    edtCelular->setText(s("dsCelular"));
    edtPai->setText(s("nmPai"));
    edtMae->setText(s("nmMae"));
    edtVencimentoPrimeira->setData(d("dtVencimentoPrimeira"));
    edtValorParcela->setValor(util::Dinheiro::deVariant(QRY.fieldByName(QStringLiteral("vlParcela")).value()).paraDouble());
    edtContrato->setText(s("nnCliente").isEmpty() ? s("cdContrato") : s("nnCliente"));
    edtAgencia->setText(s("nnAgencia"));
    edtDigitoAgencia->setText(s("nnDigitoAgencia"));
    edtConta->setText(s("nnConta"));
    edtDigitoConta->setText(s("nnDigitoConta"));
    edtOperacao->setText(s("cdOperacaoConta"));
    // The card is shown by its last four digits only; the security code never.
    edtCartao->clear();
    edtCartao->setPlaceholderText(s("nnCartaoFinal").isEmpty() ? QString()
                                                                : QStringLiteral("**** **** **** %1").arg(s("nnCartaoFinal")));
    edtCodSeguranca->clear();
    edtValidadeCartao->setText(s("dsValidadeCartao"));
    chkVencimentoUtil->setChecked(QRY.fieldByName(QStringLiteral("flVencimentoUtil")).asBoolean());
    edtQtDias->setValor(QRY.fieldByName(QStringLiteral("nnDiasUteis")).asInteger());
    const QString codigo = s("cdConcessionaria");
    // cdConcessionaria holds a card or a bank code depending on the type, so only the matching
    // combo is searched. For D with "30" the bank becomes BANCO DO BRASIL S/A and the card is
    // emptied; for E both are.
    escolheCodigo(cmbBandeira, tipo == QLatin1String("C") ? codigo : QString());
    escolheCodigo(cmbBanco, tipo == QLatin1String("D") ? codigo : QString());
    TipoCobrancaChange();
}

// The field takes the focus although it is read-only, so pressing Enter right away opens the
// contract choice through eventFilter.
void TfrmCadCobranca::Foco()
{
    edtContrato->setFocus();
}

// Lists the return-file entries of the charge in ChaveID. Clearing comes before the test so that a
// form without a record doesn't keep the previous one's history.
void TfrmCadCobranca::MontaHistorico()
{
    lsvHistorico->clear();
    if (ChaveID <= 0)
        return;
    db::Query q;
    // The left join keeps an entry that has no invoice, with an empty "Fatura". Undated entries
    // come first, and idDetalhe settles the order of those with the same time.
    q.setSQL(QStringLiteral("select RD.idDetalhe, RD.dtOcorrencia, RD.cdOcorrencia, R.nnTipoLayout, F.cdReferencia"
                            "  from cntArquivoCobrancaRet R"
                            "  join cntArquivoCobrancaRet_Detalhes RD on RD.idArquivoRetorno = R.idArquivoRetorno"
                            "  left join cntFatura F on F.idFatura = RD.idFatura"
                            " where RD.idCobranca = :id"
                            " order by RD.dtOcorrencia nulls first, RD.idDetalhe"));
    q.bind(QStringLiteral("id"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QDateTime dt = q.fieldByName(QStringLiteral("dtOcorrencia")).asDateTime();
        bool ok = false;
        // The stored code is text: "06" becomes 6 and is described according to the layout of its
        // return file. An empty or non-numeric code leaves `ok` false and the description blank,
        // so it isn't taken for code 0.
        const int codigo = q.fieldByName(QStringLiteral("cdOcorrencia")).asString().trimmed().toInt(&ok);
        auto *it = new QTreeWidgetItem(lsvHistorico, {dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yy hh:mm:ss")) : QString(),
                                                      q.fieldByName(QStringLiteral("cdReferencia")).asString().trimmed(),
                                                      ok ? centercob::TextoOcorrencia(q.fieldByName(QStringLiteral("nnTipoLayout")).asInteger(), codigo)
                                                         : QString()});
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idDetalhe")).asInteger());
    }
}
