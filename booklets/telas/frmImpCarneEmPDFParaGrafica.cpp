/*
 * Produces, for a print shop, the booklets or boletos of the contracts gathered in one file, as a
 * preview or as a PDF, and marks the contracts as done afterwards. The option groups and lists
 * form a filter; choosing a file counts its contracts, and contracts and pages are converted into
 * each other. ImprimeCarne then builds a batch, writes it out and keeps it, so that
 * MarcaComoImpresso marks just the contracts that were read. The flags of AtualizaTipos must match
 * the groups before anything uses them. The choices are stored in the settings, which FormShow
 * restores and uses to continue unattended with the next file.
 */
#include "booklets/telas/frmImpCarneEmPDFParaGrafica.h"
#include "core/ui/AreaRolavel.h"

#include "booklets/lotepdf/LotePDF.h"
#include "booklets/lotepdf/Reinicio.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Sessao.h"
#include "core/Telas.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/MessageSink.h"
#include "core/ui/RadioGrupo.h"
#include "core/ui/Tag.h"
#include "core/util/IniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpCarneEmPDFParaGrafica);

using namespace booklets::lotepdf;

namespace {
// AtualizaArquivoIni writes to this section and FormShow reads from it; a key renamed in one of
// them must be renamed in the other, or the choice falls back to its default.
const QString kSecao = QStringLiteral("Geração de PDF");
}

// One batch, kept together because the report points to the rows. Members are destroyed in reverse
// order, so rpt, declared last, goes before the rows it uses.
struct TfrmImpCarneEmPDFParaGrafica::Lote {
    PedidoLote pedido;
    std::unique_ptr<LinhasDoLote> linhas;
    report::Report rpt;
};

TfrmImpCarneEmPDFParaGrafica::TfrmImpCarneEmPDFParaGrafica(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmImpCarneEmPDFParaGrafica"));
    setWindowTitle(QStringLiteral("Impressão Múltipla de Carnês"));
    FechaComEsc = true;
    AplicaMetadados(this);
    SetTag(this, kOpGerarPDFGrafica);

    // The form scrolls on a screen shorter than it.
    auto *v = new QVBoxLayout(AreaRolavel(this));
    // The four choices two by two: in one row they are wider than a notebook's screen allows the form.
    auto *grupos = new QGridLayout;
    rgTipoContrato = new TRadioGrupo(QStringLiteral("Tipo de Contrato"), {QStringLiteral("Quorvane"), QStringLiteral("Cemitério")}, this);
    rgCarneBoleto = new TRadioGrupo(QStringLiteral("Carnê ou Boleto"), {QStringLiteral("Carnê"), QStringLiteral("Boleto")}, this);
    rgLayoutCarne = new TRadioGrupo(QStringLiteral("Layout do Carnê"), {QStringLiteral("3 Contratos"), QStringLiteral("4 Contratos")}, this);
    rgTipoCobranca = new TRadioGrupo(QStringLiteral("Tipo Cobrança Domicílio"),
                                     {QStringLiteral("Ambos"), QStringLiteral("Com"), QStringLiteral("Sem")}, this);
    rgTipoContrato->setItemIndex(0);
    rgCarneBoleto->setItemIndex(1);
    rgLayoutCarne->setItemIndex(0);
    // The operator cannot change the layout; it follows from the kind of document and from the
    // branch or file, through the setItemIndex calls of the handlers below.
    rgLayoutCarne->setEnabled(false);
    rgTipoCobranca->setItemIndex(0);
    int n = 0;
    for (TRadioGrupo *g : {rgTipoContrato, rgCarneBoleto, rgLayoutCarne, rgTipoCobranca}) {
        // Fills the grid row by row: the fourth group has n = 3 and lands in row 1, column 1.
        grupos->addWidget(g, n / 2, n % 2);
        ++n;
    }
    v->addLayout(grupos);

    auto *g = new QGridLayout;
    cmbFilial = new QComboBox(this);
    lblCountFiliais = new QLabel(this);
    cmbListaCompetencia = new QComboBox(this);
    // A fixed starting range; FormShow adds further years when the server's year requires them.
    for (int a = 2017; a <= 2028; ++a)
        cmbListaCompetencia->addItem(QString::number(a));
    cmbListaCompetencia->setCurrentText(QStringLiteral("2024"));
    cmbRemessa = new QComboBox(this);
    // With "TODAS" at position 0, the position equals the remittance number, so index 1 below
    // selects remittance 1.
    cmbRemessa->addItem(QStringLiteral("TODAS"));
    for (int r = 1; r <= 15; ++r)
        cmbRemessa->addItem(QString::number(r));
    cmbRemessa->setCurrentIndex(1);
    cmbArquivo = new QComboBox(this);
    lblCountArquivos = new QLabel(this);
    EdtDtGeracao = new QLineEdit(this);
    EdtDtGeracao->setInputMask(QStringLiteral("99/99/9999"));
    edtNmFilial = new QLineEdit(this);
    edtNmFilial->setReadOnly(true);
    EdtQtdContratosNaoImpressos = new QLineEdit(QStringLiteral("0"), this);
    EdtQtdContratosNaoImpressos->setReadOnly(true);
    EdtQtdPaginas = new QLineEdit(QStringLiteral("0"), this);
    EdtQtdPaginas->setObjectName(QStringLiteral("EdtQtdPaginas"));
    EdtQtdContratos = new QLineEdit(QStringLiteral("0"), this);
    EdtQtdContratos->setObjectName(QStringLiteral("EdtQtdContratos"));
    EdtQtdContratosImpressos = new QLineEdit(QStringLiteral("0"), this);
    EdtQtdContratosImpressos->setReadOnly(true);
    for (QLineEdit *e : {EdtQtdPaginas, EdtQtdContratos}) {
        e->setValidator(new QIntValidator(0, 99999, e));
        e->setMaxLength(5);
    }
    // The lists keep the width they open with when they are filled, so the window's opening size holds
    // their texts and never needs a sideways scroll.
    for (QComboBox *cb : {cmbFilial, cmbArquivo}) {
        cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cb->setMinimumContentsLength(30);
    }
    // Measured with a text one digit longer than a date, plus 12 pixels for the frame, so a full
    // date and a five-digit count both fit.
    for (QLineEdit *e : {EdtDtGeracao, EdtQtdContratosNaoImpressos, EdtQtdPaginas, EdtQtdContratos, EdtQtdContratosImpressos})
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    auto *lblGeracao = new QLabel(QStringLiteral("Geração Mínima"), this);
    auto *lblComPDF = new QLabel(QStringLiteral("Com PDF"), this);
    int l = 0;
    g->addWidget(new QLabel(QStringLiteral("Filial"), this), l, 0);
    g->addWidget(cmbFilial, l, 1, 1, 3);
    g->addWidget(lblCountFiliais, l++, 4);
    g->addWidget(new QLabel(QStringLiteral("Competência"), this), l, 0);
    g->addWidget(cmbListaCompetencia, l, 1);
    g->addWidget(new QLabel(QStringLiteral("Remessa"), this), l, 2);
    g->addWidget(cmbRemessa, l, 3);
    g->addWidget(lblGeracao, l, 4);
    g->addWidget(EdtDtGeracao, l++, 5);
    g->addWidget(new QLabel(QStringLiteral("Arquivo"), this), l, 0);
    g->addWidget(cmbArquivo, l, 1, 1, 3);
    g->addWidget(lblCountArquivos, l, 4);
    g->addWidget(edtNmFilial, l++, 5);
    g->addWidget(new QLabel(QStringLiteral("Contr. Sem PDF"), this), l, 0);
    g->addWidget(EdtQtdContratosNaoImpressos, l, 1);
    g->addWidget(new QLabel(QStringLiteral("Qtd. Páginas"), this), l, 2);
    g->addWidget(EdtQtdPaginas, l, 3);
    g->addWidget(new QLabel(QStringLiteral("Qtd. Contratos"), this), l, 4);
    g->addWidget(EdtQtdContratos, l++, 5);
    g->addWidget(lblComPDF, l, 0);
    g->addWidget(EdtQtdContratosImpressos, l++, 1);
    v->addLayout(g);

    auto chb = [this](const QString &texto, const QString &dica) {
        auto *c = new QCheckBox(texto, this);
        c->setToolTip(dica);
        return c;
    };
    chbAvancaArquivo = chb(QStringLiteral("Avança Arquivo"), QStringLiteral("Ao terminar de visulizar, avança para o próximo arquivo"));
    chbOrdemPorVencimento = chb(QStringLiteral("Ordenar por vencimento"),
                                QStringLiteral("Os contratos do ADM são ordenamentos por vencimento, ao invés do número do contrato"));
    chbAvisaCarneGrande = chb(QStringLiteral("Avisa Carnê Grande *INVISÍVEL*"), QStringLiteral("Avisa quando a Filial imprime carnê grande."));
    chbAvisaCarneGrande->setChecked(true);
    chbAvisaCarneGrande->setVisible(false);
    chbIniciarAutomaticamente = chb(QStringLiteral("Iniciar AUTO"), QStringLiteral("Ao iniciar o sistema, abre esta janela automaticamente."));
    chbReiniciarAutomaticamente = chb(QStringLiteral("Reiniciar AUTO"), QStringLiteral("Após a geração do PDF o sistema é reiniciado."));
    chbVerificaAutomaticamente = chb(QStringLiteral("Verificar AUTO"),
                                     QStringLiteral("Faz a verificação da ordem dos contratos e mensalidades ao clicar em visualizar."));
    chbVerificaAutomaticamente->setEnabled(false);
    chbGerarAutomaticamente = chb(QStringLiteral("Gerar AUTO"), QStringLiteral("Gera os arquivos automaticamente em looping."));
    chbGerarAutomaticamente->setEnabled(false);
    chbSalvaSqlDisco = chb(QStringLiteral("SQL SaveToFile"), QStringLiteral("Salva a SQL das QRY no Disco C:"));
    chbSalvaSqlDisco->setEnabled(false);
    chbAbreComErros = chb(QStringLiteral("Abre com Erros"), QStringLiteral("Visualiza PDF, mesmo se tiver erros"));
    chbAtivarBotoes = chb(QStringLiteral("Ativar Botões"), QStringLiteral("Ativa os botões de Desmarcar e Remover"));
    chbAvisoSemErro = chb(QStringLiteral("Aviso"), QStringLiteral("Aviso de ordenamento sem erros"));
    auto *checks = new QGridLayout;
    int c = 0;
    // Four boxes to a row. chbAvisaCarneGrande is left out because it is hidden; its state still
    // decides whether the large-booklet warning appears.
    for (QCheckBox *x : {chbAvancaArquivo, chbOrdemPorVencimento, chbIniciarAutomaticamente, chbReiniciarAutomaticamente,
                         chbVerificaAutomaticamente, chbGerarAutomaticamente, chbSalvaSqlDisco, chbAbreComErros, chbAtivarBotoes,
                         chbAvisoSemErro}) {
        checks->addWidget(x, c / 4, c % 4);
        ++c;
    }
    v->addLayout(checks);

    auto btn = [this](const QString &texto, const QString &dica) {
        auto *b = new QPushButton(texto, this);
        b->setToolTip(dica);
        // Each of these buttons carries the same operation tag as the form itself.
        SetTag(b, kOpGerarPDFGrafica);
        return b;
    };
    btnVisualizar = btn(QStringLiteral("&Visualizar"), QStringLiteral("Visualiza o PDF antes da impressão."));
    btnGerarPDF = btn(QStringLiteral("&Gerar PDF"), QStringLiteral("Gera o PDF sem precisar visualizar o arquivo."));
    btnVisualizarContratosNaoImpressos = btn(QStringLiteral("&Contratos sem PDF"),
                                             QStringLiteral("Exibe os contratos que estão no arquivo e que ainda não foram impressos."));
    btnVerificarArquivo = btn(QStringLiteral("Verificar &Arquivo"), QStringLiteral("Faz a verificação da ordem dos contratos e mensalidades."));
    btnDesmarcarImpresso = btn(QStringLiteral("&Desmarcar"), QStringLiteral("Desmarca o arquivo como impresso."));
    btnRemoverDoArquivo = btn(QStringLiteral("&Remover do Arquivo"), QStringLiteral("Remove contratos não impressos do Arquivo."));
    // These two change what is already stored for a file, so they stay disabled until
    // chbAtivarBotoes is ticked.
    btnDesmarcarImpresso->setEnabled(false);
    btnRemoverDoArquivo->setEnabled(false);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnVisualizar, btnGerarPDF, btnVisualizarContratosNaoImpressos, btnVerificarArquivo, btnDesmarcarImpresso,
                           btnRemoverDoArquivo})
        botoes->addWidget(b);
    v->addLayout(botoes);

    const QString dicaGeracao = QStringLiteral("Data mínima em que o arquivo do carnê foi gerado.");
    lblGeracao->setToolTip(dicaGeracao);
    EdtDtGeracao->setToolTip(dicaGeracao);
    const QString dicaComPDF = QStringLiteral("Contratos que estão no arquivo e que já foram impressos.");
    lblComPDF->setToolTip(dicaComPDF);
    EdtQtdContratosImpressos->setToolTip(dicaComPDF);

    Visualiza = [this](report::Report &r) { r.preview(this); };
    // The user's documents folder: the program's own folder is often not writable.
    PastaPDF = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("CarnesPDF"));
    // A borrowed pointer: the settings belong to Local. It is null without Local, which
    // AtualizaArquivoIni and FormShow both allow for.
    Configuracao = Local ? Local->Ini.get() : nullptr;
    // Starting the new process and ending this one are held as functions, like Visualiza, so they
    // can be replaced; ReiniciarSistema calls Encerra only after Reinicia returned true.
    Reinicia = [](const QString &p, const QStringList &a, const QString &s) { return ReiniciaComSenha(p, a, s); };
    Encerra = [] { QCoreApplication::exit(0); };

    connect(rgTipoContrato, &TRadioGrupo::clicado, this, [this] { ExecutaAcao([this] { rgTipoContratoClick(); }); });
    connect(rgCarneBoleto, &TRadioGrupo::clicado, this, [this] { ExecutaAcao([this] { rgCarneBoletoClick(); }); });
    connect(rgTipoCobranca, &TRadioGrupo::clicado, this, [this] { ExecutaAcao([this] { rgTipoCobrancaClick(); }); });
    connect(rgLayoutCarne, &TRadioGrupo::clicado, this, [this] { ExecutaAcao([this] { rgLayoutCarneClick(); }); });
    // Year, remittance and minimum date narrow both lists, so all three share this handler. The
    // branches come first, because the file list is filtered by the selected branch.
    auto listas = [this] {
        ExecutaAcao([this] {
            MontaListaFiliais();
            MontaListaArquivos();
        });
    };
    connect(cmbListaCompetencia, &QComboBox::activated, this, listas);
    connect(cmbRemessa, &QComboBox::activated, this, listas);
    connect(EdtDtGeracao, &QLineEdit::editingFinished, this, listas);
    connect(cmbFilial, &QComboBox::activated, this, [this] { ExecutaAcao([this] { cmbFilialChange(); }); });
    // activated fires only for a choice made by the user. Code that sets the index has to call
    // both handlers itself, in this order, as SelecionaArquivo does.
    connect(cmbArquivo, &QComboBox::activated, this, [this] {
        ExecutaAcao([this] {
            cmbArquivoClick();
            cmbArquivoChange();
        });
    });
    // editingFinished is not emitted by setText, so the two calculations can write into each
    // other's field without calling each other in a loop.
    connect(EdtQtdContratos, &QLineEdit::editingFinished, this, [this] { CalculaPaginas(); });
    connect(EdtQtdPaginas, &QLineEdit::editingFinished, this, [this] { CalculaContratos(); });
    // textChanged does fire on setText, so the colours also follow the values that the code
    // writes.
    for (QLineEdit *e : {EdtQtdPaginas, EdtQtdContratos, EdtQtdContratosImpressos, EdtQtdContratosNaoImpressos})
        connect(e, &QLineEdit::textChanged, this, [this] { AtualizaCores(); });
    connect(chbAtivarBotoes, &QCheckBox::toggled, this, [this] { chbAtivarBotoesClick(); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVisualizarClick(); }); });
    connect(btnGerarPDF, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnGerarPDFClick(); }); });
    connect(btnVerificarArquivo, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVerificarArquivoClick(); }); });
    connect(btnVisualizarContratosNaoImpressos, &QPushButton::clicked, this,
            [this] { ExecutaAcao([this] { btnVisualizarContratosNaoImpressosClick(); }); });
    connect(btnDesmarcarImpresso, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnDesmarcarImpressoClick(); }); });
    connect(btnRemoverDoArquivo, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnRemoverDoArquivoClick(); }); });
    // Sets the flags from the starting positions of the groups, since no handler has run yet.
    AtualizaTipos();
    // Opens at the size its controls ask for, as far as the screen allows (the base's default size is
    // narrower than they are).
    resize(sizeHint());
}

// Defined here, where Lote is a complete type; the unique_ptr that holds the batch needs that to
// delete it.
TfrmImpCarneEmPDFParaGrafica::~TfrmImpCarneEmPDFParaGrafica() = default;

// ---------------------------------------------------------------- small helpers

int TfrmImpCarneEmPDFParaGrafica::Inteiro(QLineEdit *e) const { return e->text().trimmed().toInt(); }

void TfrmImpCarneEmPDFParaGrafica::Escreve(QLineEdit *e, int v) { e->setText(QString::number(v)); }

QString TfrmImpCarneEmPDFParaGrafica::NomeDoArquivo() const { return cmbArquivo->currentText().trimmed(); }

// The number of instalments per contract is read once per file and variant and then kept, since
// each calculation of pages or contracts asks for it.
int TfrmImpCarneEmPDFParaGrafica::M() const
{
    // Pages per group: a cemetery group fills its fixed pages; a plan group as many pages as its contracts
    // bring instalments to the batch, so that the pages announced are the pages written (the file's name
    // gives them while the file brings none).
    if (tipoCMT)
        return kPaginasCemiterio;
    // Without a single file there is nothing to read the instalments from, so a full year is
    // assumed.
    if (cmbArquivo->currentIndex() <= 0)
        return 12;
    const int id = cmbArquivo->currentData().toInt();
    const Variante v = VarianteDe(tipoCMT, tipoBoleto);
    // Both parts form the key: asking again for the same file as boleto uses the kept number,
    // while switching to carnê reads it anew. cmbArquivoChange sets the file part to -1 to force a
    // reading.
    if (id != m_parcelasArquivo || int(v) != m_parcelasVariante) {
        m_parcelasArquivo = id;
        m_parcelasVariante = int(v);
        m_parcelas = ParcelasPorContrato(v, id);
    }
    // Order of sources: the number read from the batch, then the one in the file's name, and 0
    // when the name has none.
    return m_parcelas > 0 ? m_parcelas : MesesDoArquivo(NomeDoArquivo()).value_or(0);
}

// SalvaTextoSQL takes a query, so the text is put into a temporary one that is never opened.
void TfrmImpCarneEmPDFParaGrafica::SalvaSql(const QString &sql, const QString &nome)
{
    if (!Local)
        return;
    db::Query q;
    q.setSQL(sql);
    Local->SalvaTextoSQL(&q, nome);
}

namespace {
// Turns the screen into the filter used by the lists, the counts and the report of contracts
// without PDF, so that they all select by the same rules. For remittance and branch, the first
// item or no selection becomes 0.
FiltroArquivos FiltroDaTela(const TfrmImpCarneEmPDFParaGrafica &f)
{
    FiltroArquivos x;
    x.variante = VarianteDe(f.tipoCMT, f.tipoBoleto);
    x.ano = f.cmbListaCompetencia->currentText().toInt();
    x.remessa = f.cmbRemessa->currentIndex() <= 0 ? 0 : f.cmbRemessa->currentText().toInt();
    // A date that is incomplete or impossible gives an invalid QDate, not an exception.
    x.geracaoMinima = QDate::fromString(f.EdtDtGeracao->text(), QStringLiteral("dd/MM/yyyy"));
    x.idFilial = f.cmbFilial->currentIndex() > 0 ? f.cmbFilial->currentData().toInt() : 0;
    // No selection is -1 and is raised to 0, the position of "Ambos".
    x.cobranca = std::max(0, f.rgTipoCobranca->itemIndex());
    return x;
}
} // namespace

// Copies the positions of the groups into flags that the rest of the form reads. Code that moves a
// group must call this before using the flags; the handlers that set the layout therefore call it
// again afterwards.
void TfrmImpCarneEmPDFParaGrafica::AtualizaTipos()
{
    tipoADM = rgTipoContrato->itemIndex() == 0;
    tipoCMT = rgTipoContrato->itemIndex() == 1;
    tipoCarne = rgCarneBoleto->itemIndex() == 0;
    tipoBoleto = rgCarneBoleto->itemIndex() == 1;
    tipo3 = rgLayoutCarne->itemIndex() == 0;
    tipo4 = rgLayoutCarne->itemIndex() == 1;
    tipoCobrancaAmbos = rgTipoCobranca->itemIndex() == 0;
    tipoCobrancaCom = rgTipoCobranca->itemIndex() == 1;
    tipoCobrancaSem = rgTipoCobranca->itemIndex() == 2;
}

// Pages to print turn their field aqua. With 0 pages but 5 contracts without PDF, that count turns
// olive instead: there is work left, but no page would be made.
void TfrmImpCarneEmPDFParaGrafica::AtualizaCores()
{
    const bool paginas = Inteiro(EdtQtdPaginas) > 0;
    EdtQtdPaginas->setStyleSheet(paginas ? QStringLiteral("background-color: aqua;") : QStringLiteral("background-color: white;"));
    EdtQtdContratosNaoImpressos->setStyleSheet(!paginas && Inteiro(EdtQtdContratosNaoImpressos) > 0
                                                   ? QStringLiteral("background-color: olive;")
                                                   : QStringLiteral("background-color: white;"));
}

// ---------------------------------------------------------------- option groups

void TfrmImpCarneEmPDFParaGrafica::rgTipoContratoClick()
{
    // The first call makes tipoCMT and tipoBoleto current for the layout choice; the second one
    // below brings tipo3 and tipo4 in line with that choice.
    AtualizaTipos();
    nmTabelaPDF = TabelaPDF(tipoCMT);
    chbOrdemPorVencimento->setEnabled(tipoADM);
    // The cemetery layouts are fixed: boletos use "3 Contratos" and booklets "4 Contratos", the
    // same pairs that VerificaArquivo is able to check.
    if (tipoCMT)
        rgLayoutCarne->setItemIndex(tipoBoleto ? 0 : 1);
    AtualizaTipos();
    MontaListaFiliais();
    MontaListaArquivos();
}

void TfrmImpCarneEmPDFParaGrafica::rgCarneBoletoClick()
{
    AtualizaTipos();
    // Boletos go to "3 Contratos" and booklets start on "4 Contratos"; choosing a branch or a file
    // may then move a booklet to the large layout.
    rgLayoutCarne->setItemIndex(tipoBoleto ? 0 : 1);
    AtualizaTipos();
    MontaListaFiliais();
    MontaListaArquivos();
}

void TfrmImpCarneEmPDFParaGrafica::rgTipoCobrancaClick()
{
    // Only the file list is built again here; the branch list and its selection stay.
    AtualizaTipos();
    MontaListaArquivos();
}

void TfrmImpCarneEmPDFParaGrafica::rgLayoutCarneClick()
{
    AtualizaTipos();
    // Another layout changes how many contracts fit, so the page count is kept as given and the
    // contracts are worked out from it.
    CalculaContratos();
}

// ---------------------------------------------------------------- lists

void TfrmImpCarneEmPDFParaGrafica::MontaListaFiliais()
{
    // The query stays open as a member, because cmbFilialChange later looks up the chosen branch
    // in it.
    qryFiliais = ListaFiliais(FiltroDaTela(*this));
    SalvaSql(qryFiliais->sql(), QStringLiteral("PDF_MontaFiliaisPDF.SQL"));
    cmbFilial->clear();
    // Position 0 with id 0 stands for all branches, which is why the counter of cmbFilialChange
    // uses count() - 1 as the total.
    cmbFilial->addItem(QStringLiteral("-- TODAS --"), 0);
    for (qryFiliais->first(); !qryFiliais->eof(); qryFiliais->next())
        cmbFilial->addItem(qryFiliais->fieldByName(QStringLiteral("dsFilial")).asString(),
                           qryFiliais->fieldByName(QStringLiteral("idFilial")).asInteger());
    cmbFilial->setCurrentIndex(0);
    lblCountFiliais->setText(QStringLiteral("Qtd %1").arg(qryFiliais->recordCount()));
}

void TfrmImpCarneEmPDFParaGrafica::MontaListaArquivos()
{
    // Kept open for the lookups of cmbArquivoClick and cmbArquivoChange. Only the list and its
    // counter change here; the quantities are refreshed by cmbArquivoChange.
    qryArquivos = ListaArquivos(FiltroDaTela(*this));
    SalvaSql(qryArquivos->sql(), QStringLiteral("PDF_MontaArquivos.SQL"));
    cmbArquivo->clear();
    cmbArquivo->addItem(QStringLiteral("-- TODOS --"), 0);
    for (qryArquivos->first(); !qryArquivos->eof(); qryArquivos->next())
        cmbArquivo->addItem(qryArquivos->fieldByName(QStringLiteral("nmArquivo")).asString(),
                            qryArquivos->fieldByName(QStringLiteral("idArquivo")).asInteger());
    cmbArquivo->setCurrentIndex(0);
    lblCountArquivos->setText(QStringLiteral("Qtd %1").arg(qryArquivos->recordCount()));
}

void TfrmImpCarneEmPDFParaGrafica::cmbFilialChange()
{
    // With the third branch chosen among 12, the list has 13 items and the label reads "Qtd 3/12".
    lblCountFiliais->setText(QStringLiteral("Qtd %1/%2").arg(cmbFilial->currentIndex()).arg(cmbFilial->count() - 1));
    if (qryFiliais && qryFiliais->recordCount() > 0
        && qryFiliais->locate(QStringLiteral("idFilial"), cmbFilial->currentData())) {
        edtNmFilial->setText(qryFiliais->fieldByName(QStringLiteral("dsFilial")).asString().trimmed());
        // Only booklets take their layout from the branch: flImprimeCarneGrande selects position
        // 0, "3 Contratos", which the rest of the form treats as the large booklet.
        if (tipoCarne)
            rgLayoutCarne->setItemIndex(qryFiliais->fieldByName(QStringLiteral("flImprimeCarneGrande")).asBoolean() ? 0 : 1);
    }
    AtualizaTipos();
    MontaListaArquivos();
}

// Runs before cmbArquivoChange, so that the layout stored with the file is in place when the pages
// are calculated.
void TfrmImpCarneEmPDFParaGrafica::cmbArquivoClick()
{
    if (cmbArquivo->currentIndex() <= 0) {
        edtNmFilial->setText(QStringLiteral("TODAS AS FILIAIS"));
        Escreve(EdtQtdContratos, 0);
        Escreve(EdtQtdPaginas, 0);
    } else if (tipoCarne && qryArquivos && qryArquivos->locate(QStringLiteral("idArquivo"), cmbArquivo->currentData())) {
        rgLayoutCarne->setItemIndex(qryArquivos->fieldByName(QStringLiteral("flImprimeCarneGrande")).asBoolean() ? 0 : 1);
        AtualizaTipos();
    }
}

// Loads everything that depends on the chosen file: id, quantities, branch name and layout.
// idArquivo is -1 without a selection, 0 for all files and above 0 for a single one.
void TfrmImpCarneEmPDFParaGrafica::cmbArquivoChange()
{
    lblCountArquivos->setText(QStringLiteral("Qtd %1/%2").arg(cmbArquivo->currentIndex()).arg(cmbArquivo->count() - 1));
    edtNmFilial->clear();
    m_parcelasArquivo = -1;   // the file's instalments are read again
    idArquivo = cmbArquivo->currentIndex() < 0 ? -1 : cmbArquivo->currentData().toInt();
    const FiltroArquivos f = FiltroDaTela(*this);
    Contagem c;
    // Cemetery files are counted at once, even for all files; for plan contracts that happens only
    // with a single file, and the branch below asks first.
    if (tipoCMT || idArquivo > 0) {
        c = ContaContratos(f, idArquivo);
    } else if (idArquivo == 0) {
        edtNmFilial->setText(QStringLiteral("TODOS OS ARQUIVOS"));
        Escreve(EdtQtdContratos, 0);
        Escreve(EdtQtdPaginas, 0);
        // Counting every file is slow: only when the operator asks (never while the screen restores itself).
        const bool sem = !m_restaurando && Local->MSG_SIM_NAO(QStringLiteral("Deseja exibir a contagem de TODOS OS ARQUIVOS?")) == mrYes;
        const bool com = !m_restaurando
                         && Local->MSG_SIM_NAO(QStringLiteral("Deseja exibir a contagem de TODOS OS ARQUIVOS IMPRESSOS?")) == mrYes;
        // The two answers are independent: after a No and then a Yes, only the contracts that
        // already have a PDF are requested.
        c = ContaContratos(f, 0, sem, com);
    }
    Escreve(EdtQtdContratosNaoImpressos, c.semPDF);
    // The batch is first proposed as all contracts still without PDF; CalculaPaginas at the end
    // may replace it with a quantity it accepts.
    Escreve(EdtQtdContratos, c.semPDF);
    Escreve(EdtQtdContratosImpressos, c.comPDF);
    if (idArquivo > 0 && qryArquivos && qryArquivos->locate(QStringLiteral("idArquivo"), idArquivo)) {
        edtNmFilial->setText(qryArquivos->fieldByName(QStringLiteral("nmFilial")).asString().trimmed());
        if (tipoADM && tipoCarne) {
            rgLayoutCarne->setItemIndex(qryArquivos->fieldByName(QStringLiteral("flImprimeCarneGrande")).asBoolean() ? 0 : 1);
            AtualizaTipos();
        }
    }
    // Must come last, as it depends on the counts and on the layout set just above.
    CalculaPaginas();
}

// Does by code what a choice by the operator does: setCurrentIndex does not emit activated, so
// both handlers are called here.
void TfrmImpCarneEmPDFParaGrafica::SelecionaArquivo(int indice)
{
    cmbArquivo->setCurrentIndex(indice);
    cmbArquivoClick();
    cmbArquivoChange();
}

// ---------------------------------------------------------------- sizing

void TfrmImpCarneEmPDFParaGrafica::CalculaPaginas()
{
    // The namespace is written out because the member of the same name would hide the function.
    // The contracts are written back too, since the result may differ from what was typed.
    const Quantidades q = booklets::lotepdf::CalculaPaginas(Inteiro(EdtQtdContratos), Inteiro(EdtQtdContratosNaoImpressos), K(), M());
    Escreve(EdtQtdContratos, q.contratos);
    Escreve(EdtQtdPaginas, q.paginas);
    if (q.focoContratos)
        EdtQtdContratos->setFocus();
}

void TfrmImpCarneEmPDFParaGrafica::CalculaContratos()
{
    // The opposite direction: starts from the pages and writes both fields, so an adjusted page
    // count shows as well.
    const Quantidades q =
        booklets::lotepdf::CalculaContratos(Inteiro(EdtQtdPaginas), Inteiro(EdtQtdContratosNaoImpressos), K(), M(), tipoCMT);
    Escreve(EdtQtdPaginas, q.paginas);
    Escreve(EdtQtdContratos, q.contratos);
}

// ---------------------------------------------------------------- buttons

bool TfrmImpCarneEmPDFParaGrafica::ChecagensComuns()
{
    // An empty text means that the batch may go on. The focus moves to the file list only when the
    // missing file is the reason.
    const QString msg = ChecaLote(Inteiro(EdtQtdPaginas), Inteiro(EdtQtdContratos), cmbArquivo->currentIndex() > 0);
    if (msg.isEmpty())
        return true;
    Local->MSG_OK(msg);
    if (msg == QString::fromUtf8(kMsgSelecioneArquivo))
        cmbArquivo->setFocus();
    return false;
}

void TfrmImpCarneEmPDFParaGrafica::CopiaNomeDoArquivo()
{
    // The copied name gets "GRANDE_" in front for a large booklet, ready to paste when saving. The
    // direct export uses the name without it, hence the reminder in the question of
    // btnGerarPDFClick.
    if (QGuiApplication::clipboard())
        QGuiApplication::clipboard()->setText((tipoCarne && tipo3 ? QStringLiteral("GRANDE_") : QString()) + NomeDoArquivo());
}

void TfrmImpCarneEmPDFParaGrafica::btnVisualizarClick()
{
    if (tipoCarne && tipo3 && chbAvisaCarneGrande->isChecked())
        Local->MSG_OK(QStringLiteral("ATENÇÃO: Filial imprime em CARNÊ GRANDE! Separe os arquivos!"));
    // Cleared before the optional check, so that ImprimeCarne sees only errors found for this
    // preview.
    flPossuiErros = false;
    if (chbVerificaAutomaticamente->isChecked())
        btnVerificarArquivoClick();
    if (!ChecagensComuns())
        return;
    CopiaNomeDoArquivo();
    ImprimeCarne(true);
}

void TfrmImpCarneEmPDFParaGrafica::btnGerarPDFClick()
{
    if (tipo3 && chbAvisaCarneGrande->isChecked() && tipoCarne)
        Local->MSG_OK(QStringLiteral("ATENÇÃO: Filial imprime em CARNÊ GRANDE! Separe os arquivos!"));
    if (!ChecagensComuns())
        return;
    const QString pergunta = QStringLiteral("Deseja exportar o PDF diretamente?\n\n") + NomeDoArquivo() +
                             QStringLiteral(" será salvo em: \n") + QDir::toNativeSeparators(PastaPDF) +
                             QStringLiteral("\n\nLembre-se de renomear quando o arquivo for grande!");
    if (Local->MSG_SIM_NAO(pergunta) == mrYes)
        ImprimeCarne(false);
}

// Builds the batch, checks it, writes it out and offers to mark it. The order is what protects the
// records: each early return comes before the marking, so a batch that was refused or failed marks
// no contract.
void TfrmImpCarneEmPDFParaGrafica::ImprimeCarne(bool visualiza)
{
    idArquivo = cmbArquivo->currentIndex() < 0 ? -1 : cmbArquivo->currentData().toInt();
    // Held locally until the output is done and only then moved to m_lote, so a batch that stops
    // halfway is destroyed and never becomes the one to mark.
    auto lote = std::make_unique<Lote>();
    PedidoLote &p = lote->pedido;
    p.variante = VarianteDe(tipoCMT, tipoBoleto);
    p.idArquivo = idArquivo;
    p.qtdContratos = Inteiro(EdtQtdContratos);
    p.K = K();
    // Order by due date exists for plan contracts only; a ticked box has no effect on a cemetery
    // batch.
    p.ordemPorVencimento = tipoADM && chbOrdemPorVencimento->isChecked();
    p.copyright = QCoreApplication::applicationName() + QStringLiteral(" - Versão: ") + (Local ? Local->Versao : QString());
    // A contract number that does not fit the barcode stops the batch before anything is printed.
    const QString longo = ChecaNumerosDoLote(p);
    if (!longo.isEmpty()) {
        Local->MSG_OK(longo, true);
        return;
    }
    lote->linhas = std::make_unique<LinhasDoLote>(p);
    // Saved before the template is loaded, so the SQL is available even when the report cannot be
    // opened.
    SalvaSql(lote->linhas->sql(), NomeDumpSQL(p.variante));
    QString erro;
    if (!CarregaModeloDoLote(lote->rpt, ModeloDoLote(p.variante, p.K), ContratosPorPagina(p.variante, p.K), erro)) {
        Local->MSG_OK(erro, true);
        return;
    }
    // The same rows are registered under two names, so bands bound to either of them read the same
    // batch.
    lote->rpt.setDataset(QStringLiteral("frxDBDataset1"), lote->linhas.get());
    lote->rpt.setDataset(QStringLiteral("BoletosBradesco"), lote->linhas.get());
    if (tipoCMT) {
        const QString ano = cmbListaCompetencia->currentText();
        // The year fills both places: 2024 gives "01/2024 a 12/2024".
        lote->rpt.setVariable(QStringLiteral("PeriodoCompetencia"), QStringLiteral("01/%1 a 12/%1").arg(ano));
    }
    // Errors found by VerificaArquivo stop the output unless the operator chose to open it anyway.
    // Nothing has been laid out yet, so nothing is marked.
    if (flPossuiErros && !chbAbreComErros->isChecked())
        return;
    if (visualiza) {
        Visualiza(lote->rpt);
    } else {
        const int paginas = Inteiro(EdtQtdPaginas);
        // Exports only from 1 to kMaxPaginas pages and for a single file. Otherwise no page is
        // laid out and no row is read, so the test on linhasLidas below ends the method without
        // asking.
        if (paginas >= 1 && paginas <= kMaxPaginas && idArquivo > 0) {
            // mkpath also succeeds when the folder already exists.
            if (!QDir().mkpath(PastaPDF)) {
                Local->MSG_OK(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(QDir::toNativeSeparators(PastaPDF)), true);
                return;
            }
            report::PdfOptions opt;
            opt.title = NomeDoArquivo();
            opt.jpegQuality = kQualidadeImagens;
            UltimoPdf = QDir(PastaPDF).filePath(NomeDoArquivo() + QStringLiteral(".pdf"));
            lote->rpt.exportPdf(UltimoPdf, opt);
            // Saved right after the export, so the next unattended start finds this file as the
            // last one done and goes on to the one after it.
            AtualizaArquivoIni();
        }
    }
    // MarcaComoImpresso works on m_lote, so the batch is handed over before the question.
    m_lote = std::move(lote);
    // Only pages that were laid out can be marked.
    if (m_lote->linhas->linhasLidas() == 0)
        return;
    if (Local->MSG_SIM_NAO(QString::fromUtf8(kMsgMarcar)) == mrYes)
        MarcaComoImpresso();
}

// Marks the contracts that were read while the pages were made, not the whole file. Without a
// batch, or with none read, it does nothing.
void TfrmImpCarneEmPDFParaGrafica::MarcaComoImpresso()
{
    if (!m_lote || m_lote->linhas->contratosLidos().isEmpty())
        return;
    // Variant and file come from the stored request and not from the screen, so the marking fits
    // the batch that was printed.
    booklets::lotepdf::MarcaComoImpresso(EhCemiterio(m_lote->pedido.variante), m_lote->pedido.idArquivo,
                                         m_lote->linhas->contratosLidos());
    // Dropped once marked, so a second call finds no batch and cannot mark it again.
    m_lote.reset();
    Local->MSG_OK(QString::fromUtf8(kMsgConcluida));
    if (chbReiniciarAutomaticamente->isChecked()) {
        ReiniciarSistema();
        return;
    }
    RecalculaEFoca(chbAvancaArquivo->isChecked());
}

// Counts the file again and, when asked, moves on. It advances only if no page is left: at
// position 2 of a list of 5 items it goes to 3, while at position 4 it stays, because 5 is not
// below 5. A file done only in part stays selected for its next batch.
void TfrmImpCarneEmPDFParaGrafica::RecalculaEFoca(bool avancar)
{
    cmbArquivoChange();
    if (avancar) {
        if (Inteiro(EdtQtdPaginas) == 0 && cmbArquivo->currentIndex() + 1 < cmbArquivo->count())
            SelecionaArquivo(cmbArquivo->currentIndex() + 1);
        btnVisualizar->setFocus();
    } else {
        cmbArquivo->setFocus();
    }
}

void TfrmImpCarneEmPDFParaGrafica::btnVisualizarContratosNaoImpressosClick() { VisualizarContratosNaoImpressos(false); }

// Shows the contracts of the filter that have no PDF yet. With VerificaDaLista, the contracts
// noted in ContratosPDF are excluded, which leaves those that the checked batch did not contain.
void TfrmImpCarneEmPDFParaGrafica::VisualizarContratosNaoImpressos(bool VerificaDaLista)
{
    QList<int> excluir;
    // ContratosPDF is a text separated by commas: "101, 205" becomes 101 and 205, and empty parts
    // are skipped.
    if (VerificaDaLista)
        for (const QString &s : ContratosPDF.split(QLatin1Char(','), Qt::SkipEmptyParts))
            excluir << s.trimmed().toInt();
    const int id = cmbArquivo->currentIndex() > 0 ? cmbArquivo->currentData().toInt() : 0;
    auto q = ContratosSemPDF(FiltroDaTela(*this), id, excluir);
    SalvaSql(q->sql(), QStringLiteral("PDF_ContratosSemPDF.sql"));
    report::Report r;
    if (!Local->CarregaRelatorio(QStringLiteral("ContratosSemPDF"), r))
        return;
    r.setDataset(QStringLiteral("frxDBDataset1"), q.get());
    r.setVariable(QStringLiteral("nmArquivo"), cmbArquivo->currentText());
    r.setVariable(QStringLiteral("nmFilial"), cmbFilial->currentText());
    Visualiza(r);
}

void TfrmImpCarneEmPDFParaGrafica::btnDesmarcarImpressoClick()
{
    if (Local->MSG_SIM_NAO(QStringLiteral("Remover estes contratos da tabela de PDF gerado?")) != mrYes)
        return;
    DesmarcaArquivo(tipoCMT, cmbArquivo->currentIndex() > 0 ? cmbArquivo->currentData().toInt() : 0);
    Local->MSG_OK(QString::fromUtf8(kMsgConcluida));
    // The marks have changed, so the counts are read again; the file stays selected, ready for
    // another batch.
    RecalculaEFoca(false);
}

void TfrmImpCarneEmPDFParaGrafica::btnRemoverDoArquivoClick()
{
    if (Local->MSG_SIM_NAO(QStringLiteral("Remover contratos não impressos do Arquivo selecionado?")) != mrYes)
        return;
    // Needs one chosen file: position 0 is the item for all files and -1 means no selection.
    if (cmbArquivo->currentIndex() <= 0) {
        Local->MSG_OK(QString::fromUtf8(kMsgSelecioneArquivo));
        cmbArquivo->setFocus();
        return;
    }
    RemoveDoArquivo(tipoCMT, cmbArquivo->currentData().toInt());
    Local->MSG_OK(QString::fromUtf8(kMsgConcluida));
    RecalculaEFoca(false);
}

void TfrmImpCarneEmPDFParaGrafica::chbAtivarBotoesClick()
{
    btnDesmarcarImpresso->setEnabled(chbAtivarBotoes->isChecked());
    btnRemoverDoArquivo->setEnabled(chbAtivarBotoes->isChecked());
}

// ---------------------------------------------------------------- order check

void TfrmImpCarneEmPDFParaGrafica::btnVerificarArquivoClick()
{
    // Reached only when neither option of the group is selected, since the two flags cover both of
    // its positions.
    if (!tipoCarne && !tipoBoleto) {
        Local->MSG_OK(QStringLiteral("Por enquanto só verificamos carnês e boletos."));
        return;
    }
    if (!ChecagensComuns())
        return;
    CopiaNomeDoArquivo();
    VerificaArquivo();
}

// Reads the rows of the batch without printing and checks their order and quantities. The request
// is filled in the same way as in ImprimeCarne, so the check looks at the batch that would be
// printed; a rule changed in one must be changed in the other.
void TfrmImpCarneEmPDFParaGrafica::VerificaArquivo()
{
    idArquivo = cmbArquivo->currentIndex() < 0 ? -1 : cmbArquivo->currentData().toInt();
    PedidoLote p;
    p.variante = VarianteDe(tipoCMT, tipoBoleto);
    p.idArquivo = idArquivo;
    p.qtdContratos = Inteiro(EdtQtdContratos);
    p.K = K();
    p.ordemPorVencimento = tipoADM && chbOrdemPorVencimento->isChecked();
    int k = K();
    // A cemetery booklet is checked only in "4 Contratos" and a cemetery boleto only in "3
    // Contratos"; other pairs end here without a message and leave flPossuiErros as it was.
    if (tipoCMT && ((tipoCarne && !tipo4) || (tipoBoleto && !tipo3)))
        return;   // the cemetery layouts that no check covers
    // The check needs the number of instalments from the name. A name without it counts as an
    // error, which also keeps ImprimeCarne from opening the batch unless "Abre com Erros" is
    // ticked.
    const auto meses = MesesDoArquivo(NomeDoArquivo());
    if (!meses) {
        Local->MSG_OK(QStringLiteral("O nome do arquivo \"%1\" não informa a quantidade de parcelas (posições 7 e 8).")
                          .arg(NomeDoArquivo()),
                      true);
        flPossuiErros = true;
        return;
    }
    const QString longo = ChecaNumerosDoLote(p);
    if (!longo.isEmpty()) {
        Local->MSG_OK(longo, true);
        flPossuiErros = true;
        return;
    }
    const auto linhas = LeLinhasDoLote(p);
    // Order and quantity are judged separately and each has its own message, so one batch can show
    // both.
    const Verificacao v = VerificaOrdem(linhas, k, *meses, Inteiro(EdtQtdPaginas), Inteiro(EdtQtdContratos), tipoCMT);
    if (!v.mensagemOrdem.isEmpty()) {
        Local->MSG_OK(v.mensagemOrdem, true);
        flPossuiErros = true;
        // The list of errors replaces the file name that CopiaNomeDoArquivo put on the clipboard
        // just before.
        if (QGuiApplication::clipboard())
            QGuiApplication::clipboard()->setText(v.errosOrdem);
    } else if (chbAvisoSemErro->isChecked()) {
        Local->MSG_OK(QStringLiteral("Nenhum erro no ordenamento detectado..."));
    }
    if (!v.mensagemContagem.isEmpty()) {
        Local->MSG_OK(v.mensagemContagem, true);
        flPossuiErros = true;
    }
    // After an error, the batch's contracts are noted and the report shows those of the file that
    // are still without PDF and not in the batch, which helps to find the ones left out.
    if (flPossuiErros) {
        ContratosPDF = ListaDeContratos(linhas);
        VisualizarContratosNaoImpressos(true);
    }
}

// ---------------------------------------------------------------- settings, unattended start, restart

void TfrmImpCarneEmPDFParaGrafica::AtualizaArquivoIni()
{
    TIniFile *ini = Configuracao;
    if (!ini)
        return;
    // Groups and lists are saved by position, not by id, so FormShow restores them with a range
    // check against lists that may have changed.
    ini->WriteInteger(kSecao, QStringLiteral("Tipo contrato escolhido"), rgTipoContrato->itemIndex());
    ini->WriteInteger(kSecao, QStringLiteral("Tipo cobranca escolhido"), rgTipoCobranca->itemIndex());
    ini->WriteInteger(kSecao, QStringLiteral("Layout escolhido"), rgLayoutCarne->itemIndex());
    ini->WriteInteger(kSecao, QStringLiteral("Carne ou Boleto escolhido"), rgCarneBoleto->itemIndex());
    ini->WriteInteger(kSecao, QStringLiteral("Filial"), cmbFilial->currentIndex());
    ini->WriteInteger(kSecao, QStringLiteral("Competencia"), cmbListaCompetencia->currentIndex());
    ini->WriteInteger(kSecao, QStringLiteral("Remessa"), cmbRemessa->currentIndex());
    ini->WriteInteger(kSecao, QStringLiteral("Ultimo escolhido"), cmbArquivo->currentIndex());
    ini->WriteBool(kSecao, QStringLiteral("Avisa Carne Grande"), chbAvisaCarneGrande->isChecked());
    ini->WriteBool(kSecao, QStringLiteral("Avanca Arquivo"), chbAvancaArquivo->isChecked());
    ini->WriteBool(kSecao, QStringLiteral("Iniciar automaticamente"), chbIniciarAutomaticamente->isChecked());
    ini->WriteBool(kSecao, QStringLiteral("Reiniciar automaticamente"), chbReiniciarAutomaticamente->isChecked());
    ini->WriteBool(kSecao, QStringLiteral("Verificar automaticamente"), chbVerificaAutomaticamente->isChecked());
    ini->WriteBool(kSecao, QStringLiteral("Gerar automaticamente"), chbGerarAutomaticamente->isChecked());
    ini->WriteBool(kSecao, QStringLiteral("Salva SQL no disco C"), chbSalvaSqlDisco->isChecked());
    ini->WriteBool(kSecao, QStringLiteral("Abre com erros"), chbAbreComErros->isChecked());
    ini->WriteBool(kSecao, QStringLiteral("Aviso sem erros"), chbAvisoSemErro->isChecked());
    ini->WriteBool(kSecao, QStringLiteral("Ordena por vencimento"), chbOrdemPorVencimento->isChecked());
    ini->WriteString(kSecao, QStringLiteral("Data Geracao"), EdtDtGeracao->text());
    // Tells a saved place from no place at all; without it, a first start would read 0 and 0 and
    // move the window to the corner.
    ini->WriteBool(kSecao, QStringLiteral("PosicaoGravada"), true);
    // Inside the main window it is the MDI frame that moves, so its position is saved and not that
    // of the form within it. FormShow makes the same choice.
    const QWidget *janela = JanelaMdi() ? static_cast<const QWidget *>(JanelaMdi()) : this;
    ini->WriteInteger(kSecao, QStringLiteral("Left"), janela->x());
    ini->WriteInteger(kSecao, QStringLiteral("Top"), janela->y());
}

// The settings are written before the new process starts, because that process reads them to
// continue. If it cannot be started, this one stays open and tells the user.
void TfrmImpCarneEmPDFParaGrafica::ReiniciarSistema()
{
    Local->MSG_OK(QStringLiteral("REINICIANDO A APLICAÇÃO! ;)"));
    AtualizaArquivoIni();
    // The arguments carry the login and the user's branch; the password is handed to Reinicia as a
    // parameter of its own.
    const QStringList args = ArgumentosDoReinicio(Local->nmLogin, Local->idFilialUsuario);
    if (!Reinicia(QCoreApplication::applicationFilePath(), args, Local->dsSenha)) {
        Local->MSG_OK(QStringLiteral("Não foi possível reiniciar a aplicação. Abra o programa novamente."), true);
        return;
    }
    Encerra();
}

// Restores the saved choices in an order where each list is built after the choices that filter
// it, and then may start an unattended batch. While m_restaurando is set, cmbArquivoChange does
// not ask its counting questions.
void TfrmImpCarneEmPDFParaGrafica::FormShow()
{
    TfrmSimples::FormShow();
    m_restaurando = true;
    // Clears m_restaurando on every way out, also when a query throws; otherwise the counting
    // questions would stay off for as long as the form lives.
    struct Fim {
        bool &b;
        ~Fim() { b = false; }
    } fim{m_restaurando};
    chbSalvaSqlDisco->setEnabled(Local && Local->TemPermissao(kOpSalvaSqlDisco));
    AtualizaTipos();
    TIniFile *ini = Configuracao;
    // A missing key or missing settings read as 0 or false. On a first start the saved document
    // kind is therefore 0, and the screen moves from Boleto, set in the constructor, to Carnê.
    auto inteiro = [ini](const char *chave) { return ini ? ini->ReadInteger(kSecao, QString::fromUtf8(chave), 0) : 0; };
    auto logico = [ini](const char *chave) { return ini && ini->ReadBool(kSecao, QString::fromUtf8(chave), false); };
    if (logico("PosicaoGravada")) {
        QWidget *janela = JanelaMdi() ? static_cast<QWidget *>(JanelaMdi()) : this;
        // The saved place, kept inside the main window's area.
        QPoint p(inteiro("Left"), inteiro("Top"));
        // With an area 800 wide and a window 600 wide, a saved left of 500 becomes 200. A window
        // wider than the area gives a negative limit, which qMax raises to 0. A window of its own
        // keeps the saved place.
        if (QWidget *pai = janela->parentWidget(); pai && !janela->isWindow())
            p = QPoint(qBound(0, p.x(), qMax(0, pai->width() - janela->width())),
                       qBound(0, p.y(), qMax(0, pai->height() - janela->height())));
        janela->move(p);
    }
    // Starts with the plan table; rgTipoContratoClick replaces it if the restored choice moves to
    // cemetery.
    nmTabelaPDF = TabelaPDF(false);
    cmbArquivo->setFocus();
    // Runs the handler only when the position really changes, which avoids rebuilding the lists
    // for a choice that is already set.
    auto aplica = [](TRadioGrupo *g, int v, const std::function<void()> &handler) {
        if (g->itemIndex() != v) {
            g->setItemIndex(v);
            handler();
        }
    };
    // The document kind comes before the contract type, because rgTipoContratoClick picks the
    // cemetery layout from tipoBoleto.
    aplica(rgCarneBoleto, inteiro("Carne ou Boleto escolhido"), [this] { rgCarneBoletoClick(); });
    aplica(rgTipoContrato, inteiro("Tipo contrato escolhido"), [this] { rgTipoContratoClick(); });
    aplica(rgTipoCobranca, inteiro("Tipo cobranca escolhido"), [this] { rgTipoCobrancaClick(); });
    MontaListaFiliais();
    // A position outside the list clears the selection instead of choosing an unrelated item.
    auto posiciona = [](QComboBox *c, int i) { c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1); };
    posiciona(cmbRemessa, inteiro("Remessa"));
    // With server year 2030 and a list ending in 2028, the loop adds 2029, 2030 and 2031; with
    // 2024 it adds nothing.
    const int anoServidor = db::Volte(QStringLiteral("select extract(year from now())::integer as ano"), QStringLiteral("ano")).toInt();
    // The years offered reach the server's year; with no saved choice the screen opens on it.
    for (int a = cmbListaCompetencia->itemText(cmbListaCompetencia->count() - 1).toInt() + 1; a <= anoServidor + 1; ++a)
        cmbListaCompetencia->addItem(QString::number(a));
    // ValueExists separates a saved position 0 from no saved value, which inteiro alone would both
    // report as 0.
    if (ini && ini->ValueExists(kSecao, QStringLiteral("Competencia")))
        posiciona(cmbListaCompetencia, inteiro("Competencia"));
    else
        cmbListaCompetencia->setCurrentIndex(std::max(0, cmbListaCompetencia->findText(QString::number(anoServidor))));
    // The branch has to be selected before the file list is built, because it is part of that
    // list's filter.
    posiciona(cmbFilial, inteiro("Filial"));
    MontaListaArquivos();
    // Restored after the document and contract types, whose handlers set a layout of their own and
    // would overwrite this one.
    aplica(rgLayoutCarne, inteiro("Layout escolhido"), [this] { rgLayoutCarneClick(); });
    posiciona(cmbArquivo, inteiro("Ultimo escolhido"));
    chbAvisaCarneGrande->setChecked(logico("Avisa Carne Grande"));
    chbAvancaArquivo->setChecked(logico("Avanca Arquivo"));
    chbIniciarAutomaticamente->setChecked(logico("Iniciar automaticamente"));
    chbReiniciarAutomaticamente->setChecked(logico("Reiniciar automaticamente"));
    chbVerificaAutomaticamente->setChecked(logico("Verificar automaticamente"));
    chbGerarAutomaticamente->setChecked(logico("Gerar automaticamente"));
    chbSalvaSqlDisco->setChecked(logico("Salva SQL no disco C"));
    chbAbreComErros->setChecked(logico("Abre com erros"));
    chbAvisoSemErro->setChecked(logico("Aviso sem erros"));
    chbOrdemPorVencimento->setChecked(logico("Ordena por vencimento"));
    const QString inicioDoAno = QStringLiteral("01/01/%1").arg(anoServidor);
    EdtDtGeracao->setText(ini ? ini->ReadString(kSecao, QStringLiteral("Data Geracao"), inicioDoAno) : inicioDoAno);
    cmbArquivoChange();
    // The lists again with the restored date and remittance; the restored branch and file stay selected.
    const QVariant filial = cmbFilial->currentIndex() >= 0 ? cmbFilial->currentData() : QVariant();
    const QVariant arquivo = cmbArquivo->currentIndex() >= 0 ? cmbArquivo->currentData() : QVariant();
    MontaListaFiliais();
    if (filial.isValid())
        cmbFilial->setCurrentIndex(std::max(0, cmbFilial->findData(filial)));
    MontaListaArquivos();
    if (arquivo.isValid())
        cmbArquivo->setCurrentIndex(std::max(0, cmbArquivo->findData(arquivo)));
    // Continues an unattended run with the file after the restored one. With the saved position 4
    // in a list of 6, file 5 is selected and printed. At the next start 5 is saved and is the
    // last, so the position does not change, the two are equal and the run stops.
    if (chbGerarAutomaticamente->isChecked()) {
        if (cmbArquivo->currentIndex() + 1 < cmbArquivo->count())
            SelecionaArquivo(cmbArquivo->currentIndex() + 1);
        const int salvo = ini ? ini->ReadInteger(kSecao, QStringLiteral("Ultimo escolhido"), 0) : 0;
        if (salvo != cmbArquivo->currentIndex()) {
            // Restoring ends here and not at the end of the method, as the batch below may go
            // through cmbArquivoChange in normal use, where the questions belong.
            m_restaurando = false;
            ExecutaAcao([this] { ImprimeCarne(false); });
        }
    }
}

void TfrmImpCarneEmPDFParaGrafica::FormClose(TCloseAction &Action)
{
    TfrmSimples::FormClose(Action);
    // Saves the choices and the window's place at closing, so they are kept even if no PDF was
    // exported.
    AtualizaArquivoIni();
}
