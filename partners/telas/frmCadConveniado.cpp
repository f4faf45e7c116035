/*
 * Keeps the partner registry: a searchable list, a main page and detail pages for what hangs from
 * one partner. ChaveID ties them together; SetFields takes it from the current row and SetKey from
 * the insert. The main page is saved through tbtGravaClick, which validates, then joins the base
 * class's save with the contract file's upload. Detail pages load when their tab opens; their
 * buttons write at once and reload their list. The contract's state is held in nmArquivoContrato,
 * dsURLCarregado and ArquivoContratoLocal, which must change together.
 */
#include "partners/telas/frmCadConveniado.h"
#include "partners/convenios/Conveniados.h"
#include "partners/convenios/ImpressaoConveniado.h"
#include "core/report/Report.h"
#include "core/ui/Avisos.h"
#include "partners/telas/DialogosConveniado.h"
#include "partners/telas/LigacoesConvenio.h"
#include "partners/telas/frmEditaEnderecoConveniado.h"

#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Seletor.h"
#include "core/Senha.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/frmMontaCheckBox.h"
#include "core/frmVerArquivosNaNuvem.h"
#include "core/net/Armazenamento.h"
#include "core/net/Segredos.h"
#include "core/ui/DataEdt.h"
#include "core/ui/DataGrid.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"
#include "core/ui/RadioGrupo.h"
#include "core/ui/Tag.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadConveniado);

namespace {

// The part after the semicolon makes the underscore the sign for an empty position. With a mask
// set, text() returns the dots and the dash too, so values are handled punctuated, as in
// 111.222.333-44.
const QString kMascaraCPF = QStringLiteral("999.999.999-99;_");
const QString kMascaraCNPJ = QStringLiteral("99.999.999/9999-99;_");
// Permission codes that FormShow checks against the session to enable the two contract actions and
// the button for a new visit.
constexpr int kVisualizarContrato = 109000145;
constexpr int kBaixarContrato = 109000146;
constexpr int kIncluirVisita = 109000028;

// An empty value for procedure parameters that only bring something back; the direction is given
// beside it in each call.
QVariant saida() { return QVariant(); }
QPushButton *botao(QWidget *p, QHBoxLayout *h, const char *nome, const QString &texto)
{
    auto *b = Nomeado<QPushButton>(p, nome, texto);
    h->addWidget(b);
    return b;
}

// Reads a column as trimmed text, so padding from the database reaches neither the edit boxes nor
// the comparisons made later.
QString texto(const db::Query &q, const char *campo) { return q.fieldByName(QString::fromLatin1(campo)).asString().trimmed(); }

QString dinheiro(const db::Query &q, const char *campo)
{
    // Brazilian format with two decimals, so 1234.5 becomes "1.234,50". btnAlterarClick turns this
    // text back into a number with the same locale; changing one side alone would break the other.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(q.fieldByName(QString::fromLatin1(campo)).asFloat(), 'f', 2);
}

} // namespace

// Builds the whole screen in code: pages, lists, toolbar menu, procedure parameters and
// connections. The order matters at the end, where the two closing calls use widgets created along
// the way.
TfrmCadConveniado::TfrmCadConveniado(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadConveniado"));
    AplicaMetadados(this);
    setWindowTitle(QStringLiteral("Cadastro de Conveniado"));
    QtdAbasFixas = 2;
    // Table and key name for the base class; the same key names the ChaveID parameter in the
    // procedures further down.
    DefineTabela(QStringLiteral("conConveniado"), QStringLiteral("idConveniado"));
    pgcDados->setTabText(0, QStringLiteral("Dados principais"));

    // ---- main page, two columns of label and field
    auto *g = new QGridLayout(tbsPrincipal);
    int linha = 0, coluna = 0;
    // Places label and field pairs two to a row: pair 0 uses grid columns 0 and 1, pair 1 columns
    // 2 and 3, then the row advances. The person type takes row 0, so the name and the CPF share
    // row 1 and the branch opens row 2. The optional pointer keeps a label that must change later.
    auto campo = [&](const QString &rotulo, QWidget *w, QLabel **lbl = nullptr) {
        auto *l = new QLabel(rotulo, tbsPrincipal);
        if (lbl)
            *lbl = l;
        g->addWidget(l, linha, coluna * 2);
        g->addWidget(w, linha, coluna * 2 + 1);
        if (++coluna == 2) {
            coluna = 0;
            ++linha;
        }
    };
    rgTipoPessoa = new TRadioGrupo(QStringLiteral("Tipo de Pessoa"), {QStringLiteral("Física"), QStringLiteral("Jurídica")}, tbsPrincipal);
    rgTipoPessoa->setObjectName(QStringLiteral("rgTipoPessoa"));
    // Chosen before the click handler is connected; rgTipoPessoaClick is called by hand at the end
    // of the constructor to bring label, mask and registration in line.
    rgTipoPessoa->setItemIndex(0);
    g->addWidget(rgTipoPessoa, linha++, 0, 1, 4);
    edtNmConveniado = Nomeado<QLineEdit>(tbsPrincipal, "edtNmConveniado");
    edtNmConveniado->setMaxLength(50);
    campo(QStringLiteral("Nome*"), edtNmConveniado);
    edtCdCPF = Nomeado<QLineEdit>(tbsPrincipal, "edtCdCPF");
    campo(QStringLiteral("CPF*"), edtCdCPF, &lblCPF);
    cbbFilial = Nomeado<QComboBox>(tbsPrincipal, "cbbFilial");
    campo(QStringLiteral("Filial*"), cbbFilial);
    cbbCategoria = Nomeado<QComboBox>(tbsPrincipal, "cbbCategoria");
    campo(QStringLiteral("Categoria*:"), cbbCategoria);
    auto *estrelas = new QWidget(tbsPrincipal);
    auto *he = new QHBoxLayout(estrelas);
    he->setContentsMargins(0, 0, 0, 0);
    // k runs from 0 to 4, while the object names and the value given to imgClick run from 1 to 5.
    // The lambda copies k, so each star keeps its own number after the loop.
    for (int k = 0; k < 5; ++k) {
        img[k] = Nomeado<QToolButton>(estrelas, QStringLiteral("img%1").arg(k + 1).toLatin1().constData());
        img[k]->setAutoRaise(true);
        he->addWidget(img[k]);
        connect(img[k], &QToolButton::clicked, this, [this, k] { imgClick(k + 1); });
    }
    he->addStretch(1);
    campo(QStringLiteral("Qualificação"), estrelas);
    edtCdRegistro = Nomeado<QLineEdit>(tbsPrincipal, "edtCdRegistro");
    edtCdRegistro->setMaxLength(20);
    campo(QStringLiteral("Registro (CRM, CRO, etc)"), edtCdRegistro, &lblRegistro);
    edtDsEmail = Nomeado<QLineEdit>(tbsPrincipal, "edtDsEmail");
    edtDsEmail->setMaxLength(100);
    campo(QStringLiteral("E-mail"), edtDsEmail);
    edtDsSite = Nomeado<QLineEdit>(tbsPrincipal, "edtDsSite");
    edtDsSite->setMaxLength(150);
    campo(QStringLiteral("Site"), edtDsSite);
    edtNmContato1 = Nomeado<QLineEdit>(tbsPrincipal, "edtNmContato1");
    edtNmContato1->setMaxLength(50);
    campo(QStringLiteral("Contato 1*"), edtNmContato1);
    edtDsTelefone1 = Nomeado<QLineEdit>(tbsPrincipal, "edtDsTelefone1");
    edtDsTelefone1->setMaxLength(20);
    campo(QStringLiteral("Telefone 1*"), edtDsTelefone1);
    edtNmContato2 = Nomeado<QLineEdit>(tbsPrincipal, "edtNmContato2");
    edtNmContato2->setMaxLength(50);
    campo(QStringLiteral("Contato 2"), edtNmContato2);
    edtDsTelefone2 = Nomeado<QLineEdit>(tbsPrincipal, "edtDsTelefone2");
    edtDsTelefone2->setMaxLength(20);
    campo(QStringLiteral("Telefone 2"), edtDsTelefone2);
    medtFoneSMS = Nomeado<QLineEdit>(tbsPrincipal, "medtFoneSMS");
    // The mask adds brackets and a dash to what text() returns; the digits alone are taken out
    // again before validating and saving.
    medtFoneSMS->setInputMask(QStringLiteral("(99)99999-9999;_"));
    campo(QStringLiteral("WhatsApp Responsável*"), medtFoneSMS);
    auto *contrato = new QWidget(tbsPrincipal);
    auto *hc = new QHBoxLayout(contrato);
    hc->setContentsMargins(0, 0, 0, 0);
    edtArquivoContrato = Nomeado<QLineEdit>(contrato, "edtArquivoContrato");
    // Read-only because the name shown must match the chosen file:
    // edtArquivoContratoRightButtonClick sets the cloud name, the local path and this text
    // together.
    edtArquivoContrato->setReadOnly(true);
    btnArquivoContrato = Nomeado<QToolButton>(contrato, "btnArquivoContrato");
    btnArquivoContrato->setText(QStringLiteral("..."));
    hc->addWidget(edtArquivoContrato, 1);
    hc->addWidget(btnArquivoContrato);
    campo(QStringLiteral("Contrato*"), contrato);
    cbbDestSite = Nomeado<QComboBox>(tbsPrincipal, "cbbDestSite");
    cbbDestApp = Nomeado<QComboBox>(tbsPrincipal, "cbbDestApp");
    // The position in the list is the stored value: 1 for Bronze, 2 for Prata, 3 for Ouro.
    // Position 0 is only a caption and is saved as null, so the order of these texts must not
    // change.
    for (QComboBox *c : {cbbDestSite, cbbDestApp})
        c->addItems({QStringLiteral("--DESTAQUE--"), QStringLiteral("Bronze"), QStringLiteral("Prata"), QStringLiteral("Ouro")});
    campo(QStringLiteral("Destaque no Site"), cbbDestSite);
    campo(QStringLiteral("Destaque no Aplicativo"), cbbDestApp);
    EdtNmLogin = Nomeado<QLineEdit>(tbsPrincipal, "EdtNmLogin");
    EdtNmLogin->setMaxLength(100);
    campo(QStringLiteral("Login*"), EdtNmLogin);
    EdtDsSenha = Nomeado<QLineEdit>(tbsPrincipal, "EdtDsSenha");
    EdtDsSenha->setEchoMode(QLineEdit::Password);
    campo(QStringLiteral("Senha*"), EdtDsSenha);
    // Closes a half-filled row before the notes. The eighteen fields above fill nine rows exactly,
    // so coluna is 0 here; the step takes effect once an odd number of fields is placed.
    if (coluna)
        ++linha;
    mmoDsObservacao = Nomeado<QPlainTextEdit>(tbsPrincipal, "mmoDsObservacao");
    mmoDsObservacao->setMaximumHeight(60);
    g->addWidget(new QLabel(QStringLiteral("Observação"), tbsPrincipal), linha, 0);
    g->addWidget(mmoDsObservacao, linha++, 1, 1, 3);
    // The empty row under the notes takes the spare height, which keeps the fields together at the
    // top.
    g->setRowStretch(linha, 1);

    // ---- logos
    tbsLogotipo = Nomeado<QWidget>(nullptr, "tbsLogotipo");
    pgcDados->addTab(tbsLogotipo, QStringLiteral("Logotipo"));
    lsvAnexos = ui::NovaListaDeLinhas(tbsLogotipo, {QStringLiteral("Arquivo")}, {500});
    lsvAnexos->setObjectName(QStringLiteral("lsvAnexos"));
    // PaginaDeLista returns the layout of the page's button row; the same variable is reused for
    // each detail page that follows.
    QHBoxLayout *h = PaginaDeLista(tbsLogotipo, lsvAnexos);
    chbFlDestaqueSite = Nomeado<QCheckBox>(tbsLogotipo, "chbFlDestaqueSite", QStringLiteral("Destaque no Site"));
    chbFlDestaqueAplicativo = Nomeado<QCheckBox>(tbsLogotipo, "chbFlDestaqueAplicativo", QStringLiteral("Destaque no Aplicativo"));
    // Both boxes go in at position 0, so the one inserted last comes first: site, then
    // application, then whatever the row already had.
    h->insertWidget(0, chbFlDestaqueAplicativo);
    h->insertWidget(0, chbFlDestaqueSite);
    btnAdicionarLogo = botao(tbsLogotipo, h, "btnAdicionarLogo", QStringLiteral("Adicionar Logo"));
    btnRemoverLogo = botao(tbsLogotipo, h, "btnRemoverLogo", QStringLiteral("Remover Logo"));

    // ---- companies
    tsEmpresas = Nomeado<QWidget>(nullptr, "tsEmpresas");
    pgcDados->addTab(tsEmpresas, QStringLiteral("Empresas"));
    lsvEmpresas = ui::NovaListaDeLinhas(tsEmpresas, {QStringLiteral("Empresa")}, {400});
    lsvEmpresas->setObjectName(QStringLiteral("lsvEmpresas"));
    h = PaginaDeLista(tsEmpresas, lsvEmpresas);
    btnAddEmpresa = botao(tsEmpresas, h, "btnAddEmpresa", QStringLiteral("Adicionar"));
    btnDelEmpresa = botao(tsEmpresas, h, "btnDelEmpresa", QStringLiteral("Remover"));

    // ---- addresses
    tbsEnderecos = Nomeado<QWidget>(nullptr, "tbsEnderecos");
    pgcDados->addTab(tbsEnderecos, QStringLiteral("Endereços"));
    lsvEnderecos = ui::NovaListaDeLinhas(
        tbsEnderecos,
        {QStringLiteral("Endereço"), QStringLiteral("Nº"), QStringLiteral("Bairro"), QStringLiteral("Cidade"),
         QStringLiteral("Estado"), QStringLiteral("Telefone 1"), QStringLiteral("Telefone 2"), QStringLiteral("Contato 1"),
         QStringLiteral("Contato 2")},
        {200, 50, 120, 120, 50, 90, 90, 100, 100});
    lsvEnderecos->setObjectName(QStringLiteral("lsvEnderecos"));
    h = PaginaDeLista(tbsEnderecos, lsvEnderecos);
    btnAdicionarEndereco = botao(tbsEnderecos, h, "btnAdicionarEndereco", QStringLiteral("Adicionar"));
    btnAlterarEndereco = botao(tbsEnderecos, h, "btnAlterarEndereco", QStringLiteral("Alterar"));
    btnRemoverEndereco = botao(tbsEnderecos, h, "btnRemoverEndereco", QStringLiteral("Remover"));

    // ---- specialities
    tbsEspecialidade = Nomeado<QWidget>(nullptr, "tbsEspecialidade");
    pgcDados->addTab(tbsEspecialidade, QStringLiteral("Especialidades"));
    lsvEspecialidade = ui::NovaListaDeLinhas(tbsEspecialidade, {QStringLiteral("Especialidade")}, {400});
    lsvEspecialidade->setObjectName(QStringLiteral("lsvEspecialidade"));
    h = PaginaDeLista(tbsEspecialidade, lsvEspecialidade);
    btnIncluirEspecialidade = botao(tbsEspecialidade, h, "btnIncluirEspecialidade", QStringLiteral("Adicionar"));
    btnExcluirEspecialidade = botao(tbsEspecialidade, h, "btnExcluirEspecialidade", QStringLiteral("Remover"));

    // ---- prices
    tbsServicos = Nomeado<QWidget>(nullptr, "tbsServicos");
    pgcDados->addTab(tbsServicos, QStringLiteral("Serviços"));
    lsvServicos = ui::NovaListaDeLinhas(tbsServicos,
                                        {QStringLiteral("Nome do Serviço"), QStringLiteral("Valor"), QStringLiteral("Vl. S/ Desc."),
                                         QStringLiteral("Descrição"), QStringLiteral("Ativo")},
                                        {200, 80, 80, 250, 50});
    lsvServicos->setObjectName(QStringLiteral("lsvServicos"));
    h = PaginaDeLista(tbsServicos, lsvServicos);
    btnAdicionarServico = botao(tbsServicos, h, "btnAdicionarServico", QStringLiteral("Adicionar"));
    btnAlterar = botao(tbsServicos, h, "btnAlterar", QStringLiteral("Alterar"));
    btnRemoverServico = botao(tbsServicos, h, "btnRemoverServico", QStringLiteral("Remover"));
    btnAtivar = botao(tbsServicos, h, "btnAtivar", QStringLiteral("Ativar"));
    btnDesativar = botao(tbsServicos, h, "btnDesativar", QStringLiteral("Desativar"));

    // ---- agreements
    tbsConvenios = Nomeado<QWidget>(nullptr, "tbsConvenios");
    pgcDados->addTab(tbsConvenios, QStringLiteral("Convênios"));
    lsvConvenios = ui::NovaListaDeLinhas(tbsConvenios,
                                         {QStringLiteral("Dt. Início"), QStringLiteral("Dt. Fim"), QStringLiteral("Observações")},
                                         {90, 90, 400});
    lsvConvenios->setObjectName(QStringLiteral("lsvConvenios"));
    h = PaginaDeLista(tbsConvenios, lsvConvenios);
    btnIncluirConvenio = botao(tbsConvenios, h, "btnIncluirConvenio", QStringLiteral("Incluir Convênio"));
    btnAlterarConvenio = botao(tbsConvenios, h, "btnAlterarConvenio", QStringLiteral("Alterar Convênio"));
    btnExcluirConvenio = botao(tbsConvenios, h, "btnExcluirConvenio", QStringLiteral("Excluir Convênio"));

    // ---- professionals (legal persons)
    tbsProfissionais = Nomeado<QWidget>(nullptr, "tbsProfissionais");
    pgcDados->addTab(tbsProfissionais, QStringLiteral("Profissionais"));
    lsvProfissionais = ui::NovaListaDeLinhas(tbsProfissionais,
                                             {QStringLiteral("Nome"), QStringLiteral("Registro (CRM, CRO, etc)"),
                                              QStringLiteral("CPF"), QStringLiteral("Observações")},
                                             {250, 150, 120, 250});
    lsvProfissionais->setObjectName(QStringLiteral("lsvProfissionais"));
    h = PaginaDeLista(tbsProfissionais, lsvProfissionais);
    btnAdicionarProfissional = botao(tbsProfissionais, h, "btnAdicionarProfissional", QStringLiteral("Adicionar"));
    btnRemoverProfissional = botao(tbsProfissionais, h, "btnRemoverProfissional", QStringLiteral("Remover"));

    // ---- visits
    tsHistorico = Nomeado<QWidget>(nullptr, "tsHistorico");
    pgcDados->addTab(tsHistorico, QStringLiteral("Histórico"));
    lsvHistorico = ui::NovaListaDeLinhas(tsHistorico, {QStringLiteral("Data"), QStringLiteral("Agente"), QStringLiteral("Observações")},
                                         {90, 200, 400});
    lsvHistorico->setObjectName(QStringLiteral("lsvHistorico"));
    lsvHistorico->setToolTip(QStringLiteral("Duplo Clique na Mensagem Para Visualizar."));
    h = PaginaDeLista(tsHistorico, lsvHistorico);
    btnInserirHistorico = botao(tsHistorico, h, "btnInserirHistorico", QStringLiteral("Adicionar"));
    // The button carries its permission code as a tag; FormShow checks the same constant to enable
    // it.
    SetTag(btnInserirHistorico, kIncluirVisita);

    // ---- list tab
    cmbLocalizaPor->addItems({QStringLiteral("Nome do Conveniado"), QStringLiteral("Filial"), QStringLiteral("CPF"),
                              QStringLiteral("CNPJ"), QStringLiteral("Cidade")});
    chbSomenteAtivos = Nomeado<QCheckBox>(PNL, "chbSomenteAtivos", QStringLiteral("Somente ativos"));
    chbSomenteAtivos->setChecked(true);
    if (PNL->layout())
        PNL->layout()->addWidget(chbSomenteAtivos);

    // ---- toolbar: the contract's menu
    tbtContrato = Nomeado<QToolButton>(ToolBar1, "tbtContrato");
    tbtContrato->setText(QStringLiteral("Contrato"));
    // The button has no action of its own; a click opens the menu right away.
    tbtContrato->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(tbtContrato);
    Visualizar1 = menu->addAction(QStringLiteral("Visualizar"));
    Visualizar1->setObjectName(QStringLiteral("Visualizar1"));
    Baixar1 = menu->addAction(QStringLiteral("Baixar"));
    Baixar1->setObjectName(QStringLiteral("Baixar1"));
    tbtContrato->setMenu(menu);
    ToolBar1->addWidget(tbtContrato);
    btnImprimirDados = Nomeado<QToolButton>(ToolBar1, "btnImprimirDados");
    btnImprimirDados->setText(QStringLiteral("Imprimir"));
    ToolBar1->addWidget(btnImprimirDados);
    connect(btnImprimirDados, &QToolButton::clicked, this, [this] { btnImprimirDadosClick(); });

    // ---- procedures
    SPI.setProcName(QStringLiteral("SPIconConveniado"));
    // The insert and the update share most parameters but not all: the update takes the key in,
    // while the insert gives it back.
    SPU.setProcName(QStringLiteral("SPUconConveniado2"));
    SPD.setProcName(QStringLiteral("SPDConConveniado"));
    SPI.addParam(QStringLiteral("idConveniado"), db::ParamDir::Out);
    SPU.addParam(QStringLiteral("idConveniado"));
    // Parameters common to both procedures, declared once so that the two cannot drift apart.
    // ParametrosDoConveniado sets a value for each of these names, so a name added here needs a
    // line there.
    for (db::StoredProc *sp : {&SPI, &SPU}) {
        for (const char *p : {"flPessoaFisica", "nmConveniado", "cdRegistro", "cdCPF", "dsEmail", "dsSite", "nnQualificacao",
                              "dsObservacao", "nmArquivoImagemLogo", "flDestaqueSite", "flDestaqueAplicativo", "dsTelefone1",
                              "dsTelefone2", "nmContato1", "nmContato2", "nmLogin", "dsSenha", "destaqueSite", "destaqueApp",
                              "idFilial", "idCategoria", "cdFoneWhats", "dsURL"})
            sp->addParam(QString::fromLatin1(p));
    }
    // Only the insert records who registered the partner; ParametrosDoConveniado fills it on that
    // path alone.
    SPI.addParam(QStringLiteral("idUsuarioCadastro"));
    SPI.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPU.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPD.addParam(QStringLiteral("idConveniado")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);

    // The pickers are function members, so the handlers do not depend on a file dialog directly.
    // An empty result means the user cancelled, and the handlers then stop without changing
    // anything.
    EscolheArquivo = [](const QString &titulo, const QString &filtro) {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), titulo, QString(), filtro);
    };
    EscolhePasta = [](const QString &titulo) {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), titulo);
    };

    connect(rgTipoPessoa, &TRadioGrupo::clicado, this, [this] { rgTipoPessoaClick(); });
    connect(btnArquivoContrato, &QToolButton::clicked, this, [this] { edtArquivoContratoRightButtonClick(); });
    connect(Visualizar1, &QAction::triggered, this, [this] { Visualizar1Click(); });
    connect(Baixar1, &QAction::triggered, this, [this] { Baixar1Click(); });
    // Connected after the entries were added, because filling an empty combo box already changes
    // its current index and would fire this handler early.
    connect(cmbLocalizaPor, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { AplicaMascaraBusca(); });
    // clicked and not toggled: tbtIncluiClick unticks this box from code, and that must not reopen
    // the list.
    connect(chbSomenteAtivos, &QCheckBox::clicked, this, [this] { AbreLista(false); });
    // Each detail page is read only when its tab is opened, so moving through the partners does
    // not run the detail queries one after another.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int i) {
        QWidget *w = pgcDados->widget(i);
        // Logos and companies come before the test for list rows, so these two pages are rebuilt
        // even when the list is empty; the remaining pages return early in that case and keep what
        // they show.
        if (w == tbsLogotipo)
            MontaArquivosAnexos();
        else if (w == tsEmpresas)
            MontaEmpresasDoConveniado();
        else if (!ListaComLinhas())
            return;
        else if (w == tbsEnderecos)
            MontaEnderecosDoConveniado();
        else if (w == tbsEspecialidade)
            MontaEspecialidadesDoConveniado();
        else if (w == tbsServicos)
            MontaServicosDoConveniado();
        else if (w == tbsConvenios)
            MontaConveniosDoConveniado();
        else if (w == tbsProfissionais)
            MontaProfissionaisDoConveniado();
        else if (w == tsHistorico)
            MontaHistoricoVisitas();
    });
    connect(btnAdicionarLogo, &QPushButton::clicked, this, &TfrmCadConveniado::btnAdicionarLogoClick);
    connect(btnRemoverLogo, &QPushButton::clicked, this, &TfrmCadConveniado::btnRemoverLogoClick);
    connect(lsvAnexos, &QTreeWidget::itemDoubleClicked, this, [this] { lsvAnexosDblClick(); });
    connect(btnAddEmpresa, &QPushButton::clicked, this, &TfrmCadConveniado::btnAddEmpresaClick);
    connect(btnDelEmpresa, &QPushButton::clicked, this, &TfrmCadConveniado::btnDelEmpresaClick);
    connect(btnAdicionarEndereco, &QPushButton::clicked, this, &TfrmCadConveniado::btnAdicionarEnderecoClick);
    connect(btnAlterarEndereco, &QPushButton::clicked, this, &TfrmCadConveniado::btnAlterarEnderecoClick);
    connect(lsvEnderecos, &QTreeWidget::itemDoubleClicked, this, [this] { btnAlterarEnderecoClick(); });
    connect(btnRemoverEndereco, &QPushButton::clicked, this, &TfrmCadConveniado::btnRemoverEnderecoClick);
    connect(btnIncluirEspecialidade, &QPushButton::clicked, this, &TfrmCadConveniado::btnIncluirEspecialidadeClick);
    connect(btnExcluirEspecialidade, &QPushButton::clicked, this, &TfrmCadConveniado::btnExcluirEspecialidadeClick);
    connect(btnAdicionarServico, &QPushButton::clicked, this, &TfrmCadConveniado::btnAdicionarServicoClick);
    connect(btnAlterar, &QPushButton::clicked, this, &TfrmCadConveniado::btnAlterarClick);
    connect(btnRemoverServico, &QPushButton::clicked, this, &TfrmCadConveniado::btnRemoverServicoClick);
    // The argument says whether to deactivate, so the activate button passes false and the
    // deactivate button true.
    connect(btnAtivar, &QPushButton::clicked, this, [this] { btnAtivarDesativar(false); });
    connect(btnDesativar, &QPushButton::clicked, this, [this] { btnAtivarDesativar(true); });
    connect(btnIncluirConvenio, &QPushButton::clicked, this, &TfrmCadConveniado::btnIncluirConvenioClick);
    connect(btnAlterarConvenio, &QPushButton::clicked, this, &TfrmCadConveniado::btnAlterarConvenioClick);
    connect(lsvConvenios, &QTreeWidget::itemDoubleClicked, this, [this] { btnAlterarConvenioClick(); });
    connect(btnExcluirConvenio, &QPushButton::clicked, this, &TfrmCadConveniado::btnExcluirConvenioClick);
    connect(btnAdicionarProfissional, &QPushButton::clicked, this, &TfrmCadConveniado::btnAdicionarProfissionalClick);
    connect(btnRemoverProfissional, &QPushButton::clicked, this, &TfrmCadConveniado::btnRemoverProfissionalClick);
    connect(btnInserirHistorico, &QPushButton::clicked, this, &TfrmCadConveniado::btnInserirHistoricoClick);
    connect(lsvHistorico, &QTreeWidget::itemDoubleClicked, this, [this] { lsvHistoricoDblClick(); });

    // These two calls give the new widgets their first consistent look: label, mask and
    // registration for a natural person, and five empty stars.
    rgTipoPessoaClick();
    SetQualificacao(0);
}

void TfrmCadConveniado::FormShow()
{
    TfrmCad_SPMestreDetalhe::FormShow();
    // The server's date and not the workstation's decides which agreements count as ended;
    // ConvenioEncerrado compares with it.
    Hoje = Local->DataServidor().date();
    MontaComboCategorias();
    MontaComboFiliais();
    // The permissions are read from the session each time the form is shown, so the actions follow
    // the user who is logged in at that moment.
    Visualizar1->setEnabled(Local->Sessao().TemPermissao(kVisualizarContrato));
    Baixar1->setEnabled(Local->Sessao().TemPermissao(kBaixarContrato));
    btnInserirHistorico->setEnabled(Local->Sessao().TemPermissao(kIncluirVisita));
}

// True when the list query is open and has at least one row. Code that reads QRY fields or depends
// on a chosen partner tests this first.
bool TfrmCadConveniado::ListaComLinhas() const { return QRY.active() && !QRY.isEmpty(); }

void TfrmCadConveniado::AplicaMascaraBusca()
{
    const int i = cmbLocalizaPor->currentIndex();
    // Entry 2 is the CPF and entry 3 the CNPJ; a null string removes the mask for the others. The
    // box is cleared afterwards, so text typed for one kind of search is not carried into another.
    EdtTextoLocaliza->setInputMask(i == 2 ? kMascaraCPF : i == 3 ? kMascaraCNPJ : QString());
    EdtTextoLocaliza->clear();
}

void TfrmCadConveniado::MontaComboFiliais()
{
    // The chosen branch is remembered by id and not by position, because the reload may change the
    // order or the number of entries.
    const int atual = cbbFilial->currentData().toInt();
    cbbFilial->clear();
    // The caption entry carries id 0, which is what validation and saving receive while no branch
    // is chosen.
    cbbFilial->addItem(QStringLiteral("-INFORME UMA FILIAL -"), 0);
    db::Query q;
    q.setSQL(QStringLiteral("select idFilial, trim(nmFilial) as nmFilial from tbgFilial order by nmFilial"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        cbbFilial->addItem(texto(q, "nmFilial"), q.fieldByName(QStringLiteral("idFilial")).asInteger());
    // findData gives -1 for an id that is no longer in the table; qMax turns that into 0, the
    // caption entry, instead of leaving the box with nothing selected.
    cbbFilial->setCurrentIndex(qMax(0, cbbFilial->findData(atual)));
}

void TfrmCadConveniado::MontaComboCategorias()
{
    // Works as MontaComboFiliais does: the id survives the reload, 0 stands for no choice, and a
    // category that has gone falls back to the caption.
    const int atual = cbbCategoria->currentData().toInt();
    cbbCategoria->clear();
    cbbCategoria->addItem(QStringLiteral("- INFORME UMA CATEGORIA -"), 0);
    db::Query q;
    q.setSQL(QStringLiteral("select idCategoria, trim(nmCategoria) as nmCategoria from conCategoria order by nmCategoria"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        cbbCategoria->addItem(texto(q, "nmCategoria"), q.fieldByName(QStringLiteral("idCategoria")).asInteger());
    cbbCategoria->setCurrentIndex(qMax(0, cbbCategoria->findData(atual)));
}

// Builds the list's select from a fixed core plus conditions that depend on the operation. Text
// and ids go in as bound parameters, and each parameter is bound only on the path that also adds
// its condition.
void TfrmCadConveniado::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    // Leftover parameters of the previous search are dropped first, since the new text may not
    // contain them.
    QRY.clearParams();
    // The password column is deliberately absent from the select; SetFields shows a placeholder in
    // its place. nmArquivo is dsURL from its 17th character on, that is, without the first
    // sixteen.
    QRY.setSQL(QStringLiteral(
        "select C.idConveniado, C.flPessoaFisica, C.nmConveniado, C.cdRegistro, C.cdCPF, C.dsEmail, C.dsSite,"
        "       C.nnQualificacao, C.dsObservacao, C.nmArquivoImagemLogo, C.flDestaqueSite, C.flDestaqueAplicativo,"
        "       C.dsTelefone1, C.dsTelefone2, C.nmContato1, C.nmContato2, C.cdFoneWhats, C.nmLogin, C.idFilial,"
        "       C.idCategoria, C.destaqueSite, C.destaqueApp, C.dsURL, substr(C.dsURL, 17) as nmArquivo,"
        "       trim(F.nmFilial) as nmFilial"
        "  from conConveniado C left join tbgFilial F on F.idFilial = C.idFilial where 1 = 1"));
    // Zero or less means no restriction by speciality. exists is used instead of a join so that a
    // partner appears once even when several rows match.
    if (idEspecialidade > 0) {
        QRY.addSQL(QStringLiteral(" and exists (select 1 from conEspecialidadeConveniado E"
                                  "              where E.idConveniado = C.idConveniado and E.idEspecialidade = :esp)"));
        QRY.bind(QStringLiteral("esp"), idEspecialidade);
    }
    // While inserting or changing, or when the fields are to be filled, only the partner with the
    // current key is read.
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos) {
        QRY.addSQL(QStringLiteral(" and C.idConveniado = :id"));
        QRY.bind(QStringLiteral("id"), ChaveID);
    }
    // This condition also applies to the single-record read above. A partner that
    // fnConveniadoAtivo does not count as active would then not be found after saving, which is
    // why tbtIncluiClick unticks the box.
    if (chbSomenteAtivos->isChecked())
        QRY.addSQL(QStringLiteral(" and fnConveniadoAtivo(C.idConveniado, current_date)"));
    if (op == TOperacao::l) {
        const QString t = EdtTextoLocaliza->text().trimmed();
        // LikeContem builds the pattern for a "contains" search from the typed text; ilike makes
        // it ignore upper and lower case.
        QRY.bind(QStringLiteral("texto"), db::LikeContem(t));
        switch (cmbLocalizaPor->currentIndex()) {
        case 1:
            QRY.addSQL(QStringLiteral(" and F.nmFilial ilike :texto"));
            break;
        // CPF and CNPJ live in the same column, so the two searches differ only by the mask on the
        // search box.
        case 2:
        case 3:
            QRY.addSQL(QStringLiteral(" and C.cdCPF ilike :texto"));
            break;
        case 4:
            // The city is looked for in the partner's addresses; exists again keeps a partner with
            // two addresses in that city to one row.
            QRY.addSQL(QStringLiteral(" and exists (select 1 from conEnderecoConveniado N join vwEndereco V on V.idLogradouro = N.idLogradouro"
                                      "              where N.idConveniado = C.idConveniado and V.nmCidade ilike :texto)"));
            break;
        default:
            QRY.addSQL(QStringLiteral(" and C.nmConveniado ilike :texto"));
        }
    }
    // The id breaks ties between equal names, so the order is the same from one reading to the
    // next.
    QRY.addSQL(QStringLiteral(" order by C.nmConveniado, C.idConveniado"));
    // A search by the user returns what it finds; reads for the other operations stop at fifty
    // rows.
    if (op != TOperacao::l)
        QRY.addSQL(QStringLiteral(" limit 50"));
}

void TfrmCadConveniado::RetornaDados()
{
    // Repeats what depends on the person type now that the record's values are in place, then
    // decides on the professionals' tab.
    rgTipoPessoaClick();
    MostraProfissionais();
}

void TfrmCadConveniado::SetVisible()
{
    // The old columns go first, so calling this again does not double them.
    dbg->clearColumns();
    ui::AdicionaColuna(QStringLiteral("nmConveniado"), QStringLiteral("Conveniado"), 230, dbg, 0);
    ui::AdicionaColuna(QStringLiteral("cdRegistro"), QStringLiteral("Registro"), 100, dbg, 0);
    ui::AdicionaColuna(QStringLiteral("cdCPF"), QStringLiteral("CPF/CNPJ"), 130, dbg, 0);
    ui::AdicionaColuna(QStringLiteral("dsEmail"), QStringLiteral("E-mail"), 200, dbg, 0);
    ui::AdicionaColuna(QStringLiteral("nnQualificacao"), QStringLiteral("Qualificação"), 70, dbg, 0);
}

// The box holds either the placeholder or what was typed, so a difference between the two is the
// sign that a new password was entered.
bool TfrmCadConveniado::SenhaTocada() const { return EdtDsSenha->text() != SenhaGravadaNaCaixa(); }

// Fills the insert or the update from the screen. Blank optional texts become null, and
// tbtGravaClick has already validated the main fields by the time this runs on a save.
void TfrmCadConveniado::ParametrosDoConveniado(db::StoredProc &sp, bool inclusao)
{
    // Blank or only spaces gives a null value; other text is passed trimmed.
    auto nulo = [](const QString &t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed()); };
    // The procedure objects live as long as the form, so the values of the previous save are
    // dropped before the new ones go in.
    sp.clearValues();
    if (!inclusao)
        sp.setParam(QStringLiteral("idConveniado"), ChaveID);
    else
        sp.setParam(QStringLiteral("idUsuarioCadastro"), Local->idUsuario);
    const bool fisica = rgTipoPessoa->itemIndex() == 0;
    sp.setParam(QStringLiteral("flPessoaFisica"), fisica);
    sp.setParam(QStringLiteral("nmConveniado"), edtNmConveniado->text().trimmed());
    // The registration belongs to natural persons. Changing a partner to a legal person hides the
    // box without emptying it, and this null keeps the hidden text from being saved.
    sp.setParam(QStringLiteral("cdRegistro"), fisica ? nulo(edtCdRegistro->text()) : QVariant());
    // The mask's punctuation is saved with the number, which is also the form the CPF and CNPJ
    // search compares with.
    sp.setParam(QStringLiteral("cdCPF"), edtCdCPF->text().trimmed());
    sp.setParam(QStringLiteral("dsEmail"), nulo(edtDsEmail->text()));
    sp.setParam(QStringLiteral("dsSite"), nulo(edtDsSite->text()));
    sp.setParam(QStringLiteral("nnQualificacao"), nnQualificacao);
    // Notes longer than 250 characters are cut here; the box itself sets no limit.
    sp.setParam(QStringLiteral("dsObservacao"), mmoDsObservacao->toPlainText().left(250));
    sp.setParam(QStringLiteral("nmArquivoImagemLogo"), nulo(nmArquivoImagemLogo));
    sp.setParam(QStringLiteral("flDestaqueSite"), chbFlDestaqueSite->isChecked());
    sp.setParam(QStringLiteral("flDestaqueAplicativo"), chbFlDestaqueAplicativo->isChecked());
    sp.setParam(QStringLiteral("dsTelefone1"), nulo(edtDsTelefone1->text()));
    sp.setParam(QStringLiteral("dsTelefone2"), nulo(edtDsTelefone2->text()));
    sp.setParam(QStringLiteral("nmContato1"), nulo(edtNmContato1->text()));
    sp.setParam(QStringLiteral("nmContato2"), nulo(edtNmContato2->text()));
    sp.setParam(QStringLiteral("nmLogin"), nulo(EdtNmLogin->text()));
    // Only the three members that concern the password are filled, as SenhaParaGravar decides from
    // the text, the touched mark and the operation what is to be stored.
    convenios::TDadosConveniado d;
    d.inclusao = inclusao;
    d.senhaDigitada = EdtDsSenha->text();
    d.senhaTocada = SenhaTocada();
    const QString senha = convenios::SenhaParaGravar(d);
    // An empty answer from SenhaParaGravar is sent as null, not as an empty password.
    sp.setParam(QStringLiteral("dsSenha"), senha.isEmpty() ? QVariant() : QVariant(senha));
    // Position 0 is the caption and means no highlight, so it is sent as null; 1 to 3 are sent as
    // they are.
    sp.setParam(QStringLiteral("destaqueSite"), cbbDestSite->currentIndex() > 0 ? QVariant(cbbDestSite->currentIndex()) : QVariant());
    sp.setParam(QStringLiteral("destaqueApp"), cbbDestApp->currentIndex() > 0 ? QVariant(cbbDestApp->currentIndex()) : QVariant());
    sp.setParam(QStringLiteral("idFilial"), cbbFilial->currentData().toInt());
    sp.setParam(QStringLiteral("idCategoria"), cbbCategoria->currentData().toInt());
    // \D matches whatever is not a digit, so "(00)12345-6789" is sent as "00123456789".
    sp.setParam(QStringLiteral("cdFoneWhats"), medtFoneSMS->text().remove(QRegularExpression(QStringLiteral("\\D"))));
    // This is the name the file has in cloud storage, not the path on this computer, which stays
    // in ArquivoContratoLocal.
    sp.setParam(QStringLiteral("dsURL"), nulo(nmArquivoContrato));
}

void TfrmCadConveniado::SetInsert() { ParametrosDoConveniado(SPI, true); }
void TfrmCadConveniado::SetUpdate() { ParametrosDoConveniado(SPU, false); }

void TfrmCadConveniado::SetDelete()
{
    SPD.clearValues();
    SPD.setParam(QStringLiteral("idConveniado"), ChaveID);
}

// After the insert the new key is taken from the output parameter; the detail pages need it to
// attach their rows to this partner.
void TfrmCadConveniado::SetKey() { ChaveID = SPI.param(QStringLiteral("idConveniado")).toInt(); }

void TfrmCadConveniado::SetFields()
{
    // Without a current row the fields keep what they show.
    if (!ListaComLinhas() || QRY.eof())
        return;
    ChaveID = QRY.fieldByName(QStringLiteral("idConveniado")).asInteger();
    // The person type comes before the number: it sets the mask, and a CNPJ with fourteen digits
    // put in under the CPF mask would lose the last three.
    rgTipoPessoa->setItemIndex(QRY.fieldByName(QStringLiteral("flPessoaFisica")).asBoolean() ? 0 : 1);
    rgTipoPessoaClick();
    edtNmConveniado->setText(texto(QRY, "nmConveniado"));
    edtCdCPF->setText(texto(QRY, "cdCPF"));
    edtCdRegistro->setText(texto(QRY, "cdRegistro"));
    edtDsEmail->setText(texto(QRY, "dsEmail"));
    edtDsSite->setText(texto(QRY, "dsSite"));
    edtNmContato1->setText(texto(QRY, "nmContato1"));
    edtDsTelefone1->setText(texto(QRY, "dsTelefone1"));
    edtNmContato2->setText(texto(QRY, "nmContato2"));
    edtDsTelefone2->setText(texto(QRY, "dsTelefone2"));
    // The stored digits are laid into the mask again, the reverse of the stripping done on save.
    medtFoneSMS->setText(texto(QRY, "cdFoneWhats"));
    mmoDsObservacao->setPlainText(texto(QRY, "dsObservacao"));
    EdtNmLogin->setText(texto(QRY, "nmLogin"));
    nmArquivoImagemLogo = texto(QRY, "nmArquivoImagemLogo");
    chbFlDestaqueSite->setChecked(QRY.fieldByName(QStringLiteral("flDestaqueSite")).asBoolean());
    chbFlDestaqueAplicativo->setChecked(QRY.fieldByName(QStringLiteral("flDestaqueAplicativo")).asBoolean());
    // The combo box is read again before the choice, so that a branch registered since the form
    // opened can be found by its id.
    MontaComboFiliais();
    cbbFilial->setCurrentIndex(qMax(0, cbbFilial->findData(QRY.fieldByName(QStringLiteral("idFilial")).asInteger())));
    MontaComboCategorias();
    cbbCategoria->setCurrentIndex(qMax(0, cbbCategoria->findData(QRY.fieldByName(QStringLiteral("idCategoria")).asInteger())));
    // Out-of-range values are brought into 0 to 3, the positions the list has; 0 shows the
    // caption.
    cbbDestSite->setCurrentIndex(qBound(0, QRY.fieldByName(QStringLiteral("destaqueSite")).asInteger(), 3));
    cbbDestApp->setCurrentIndex(qBound(0, QRY.fieldByName(QStringLiteral("destaqueApp")).asInteger(), 3));
    nmArquivoContrato = texto(QRY, "dsURL");
    // The saved name is kept apart so that tbtGravaClick can tell a newly chosen contract from the
    // one already on record.
    dsURLCarregado = nmArquivoContrato;
    // A file chosen for another partner must not be uploaded with this one.
    ArquivoContratoLocal.clear();
    edtArquivoContrato->setText(convenios::NomeExibido(nmArquivoContrato));
    // The stored digest is never read: the box shows the placeholder of a stored password.
    EdtDsSenha->setText(SenhaGravadaNaCaixa());
    SetQualificacao(QRY.fieldByName(QStringLiteral("nnQualificacao")).asInteger());
    // Runs last, since the visibility of the professionals' tab depends on the person type loaded
    // above.
    RetornaDados();
}

void TfrmCadConveniado::DadosEditaveis(bool editaveis)
{
    TfrmCad_SPMestreDetalhe::DadosEditaveis(editaveis);
    // The professionals' tab depends on the operation as well as on the person type, so it is
    // decided again whenever editing is switched on or off.
    MostraProfissionais();
}

void TfrmCadConveniado::Foco()
{
    edtNmConveniado->setFocus();
    edtNmConveniado->selectAll();
}

void TfrmCadConveniado::SetQualificacao(int n)
{
    // The rating is held as a number from 0 to 5 and the stars only mirror it; saving reads this
    // number. With n = 3 the buttons 0 to 2 are filled and 3 and 4 stay hollow.
    nnQualificacao = qBound(0, n, 5);
    for (int k = 0; k < 5; ++k) {
        img[k]->setText(k < nnQualificacao ? QStringLiteral("★") : QStringLiteral("☆"));
        img[k]->setStyleSheet(k < nnQualificacao ? QStringLiteral("color: #d4a017;") : QString());
    }
}

void TfrmCadConveniado::imgClick(int k)
{
    // The stars are buttons that stay clickable, so the handler itself refuses changes outside
    // inserting and changing.
    if (GetOp() != TOperacao::i && GetOp() != TOperacao::u)
        return;
    // A star sets the rating to its own number, which alone could never give zero. A click on the
    // first star when the rating is already 1 therefore clears it: from 3, the first click gives 1
    // and the second gives 0.
    SetQualificacao(k == 1 && nnQualificacao == 1 ? 0 : k);
}

// Brings the screen in line with the chosen person type. It is called by the user's click, by the
// constructor, on loading a record and on starting a new one.
void TfrmCadConveniado::rgTipoPessoaClick()
{
    const bool fisica = rgTipoPessoa->itemIndex() == 0;
    lblCPF->setText(fisica ? QStringLiteral("CPF*") : QStringLiteral("CNPJ*"));
    // The number is taken before the mask changes and put back after it, so that the new mask lays
    // the characters out again.
    const QString t = edtCdCPF->text();
    edtCdCPF->setInputMask(fisica ? kMascaraCPF : kMascaraCNPJ);
    edtCdCPF->setText(t);
    // Only a natural person has a registration; field and label are hidden together, and
    // ParametrosDoConveniado sends null for the hidden one.
    edtCdRegistro->setVisible(fisica);
    lblRegistro->setVisible(fisica);
}

void TfrmCadConveniado::MostraProfissionais()
{
    // The tab is located by its widget, so reordering the pages does not hide the wrong one.
    const int i = pgcDados->indexOf(tbsProfissionais);
    const bool juridica = rgTipoPessoa->itemIndex() == 1;
    // Professionals can be linked only to a saved legal person, so the tab is also hidden while
    // the record is being inserted or changed.
    pgcDados->setTabVisible(i, juridica && GetOp() != TOperacao::i && GetOp() != TOperacao::u);
}

void TfrmCadConveniado::tbtIncluiClick()
{
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    // The base class may refuse to start an insert; in that case the partner on screen must stay
    // as it is.
    if (GetOp() != TOperacao::i)
        return;
    // MontaQry applies this filter to the read of a single record too, so it is switched off for
    // the new partner to be found.
    chbSomenteAtivos->setChecked(false);
    SetQualificacao(0);
    // What follows is state the edit boxes do not hold. Left over from the partner last shown, the
    // contract and the logo name would be saved with the new one.
    nmArquivoContrato.clear();
    dsURLCarregado.clear();
    ArquivoContratoLocal.clear();
    nmArquivoImagemLogo.clear();
    // The placeholder shown for an existing partner would count as an untouched password, so a new
    // record starts with an empty box.
    EdtDsSenha->clear();
    Login.clear();
    MontaComboFiliais();
    MontaComboCategorias();
    // Label, mask and registration follow whatever person type is selected when the insert starts.
    rgTipoPessoaClick();
}

void TfrmCadConveniado::tbtAlteraClick()
{
    TfrmCad_SPMestreDetalhe::tbtAlteraClick();
    if (GetOp() == TOperacao::u)
        Login = EdtNmLogin->text();
}

void TfrmCadConveniado::tbtCancelaClick()
{
    TfrmCad_SPMestreDetalhe::tbtCancelaClick();
    // The chosen contract has not been sent yet, so forgetting its path is enough to give up the
    // upload.
    ArquivoContratoLocal.clear();
    // The tab stays hidden until MostraProfissionais decides again, for example when a record is
    // loaded.
    pgcDados->setTabVisible(pgcDados->indexOf(tbsProfissionais), false);
}

void TfrmCadConveniado::tbtGravaClick()
{
    const TOperacao op = GetOp();
    // Outside inserting and changing there is nothing here to validate or upload, so the base
    // class handles the click alone.
    if (op != TOperacao::i && op != TOperacao::u)
        return TfrmCad_SPMestreDetalhe::tbtGravaClick();
    convenios::TDadosConveniado d;
    d.inclusao = op == TOperacao::i;
    // A new partner has no key yet, and ChaveID may still be that of the partner shown before; 0
    // goes to the validation and to the login check instead.
    d.idConveniado = d.inclusao ? 0 : ChaveID;
    d.flPessoaFisica = rgTipoPessoa->itemIndex() == 0;
    d.nmConveniado = edtNmConveniado->text();
    d.cdCPF = edtCdCPF->text();
    d.idFilial = cbbFilial->currentData().toInt();
    d.idCategoria = cbbCategoria->currentData().toInt();
    d.nmLogin = EdtNmLogin->text();
    d.senhaDigitada = EdtDsSenha->text();
    d.senhaTocada = SenhaTocada();
    d.nmContato1 = edtNmContato1->text();
    d.dsTelefone1 = edtDsTelefone1->text();
    d.nmContato2 = edtNmContato2->text();
    d.dsTelefone2 = edtDsTelefone2->text();
    // The same stripping as in ParametrosDoConveniado, so validation judges the digits that will
    // be saved.
    d.cdFoneWhats = medtFoneSMS->text().remove(QRegularExpression(QStringLiteral("\\D")));
    d.nmArquivoContrato = nmArquivoContrato;
    // Validation receives the login check as a function, which keeps the database query out of the
    // rules themselves. The first result that comes back stops the save before anything is
    // uploaded or written.
    const auto recusa = convenios::ValidaConveniado(d, [&](const QString &login) {
        return convenios::LoginEmUso(login, d.idConveniado);
    });
    if (recusa) {
        Local->MSG_OK(recusa->mensagem, recusa->erro);
        // The refusal names the field by its object name, which is why the edit boxes are created
        // with fixed names. If no child has that name, the focus stays where it is.
        if (auto *w = findChild<QWidget *>(recusa->campo))
            w->setFocus();
        return;
    }
    net::TArmazenamento arm = Local->Armazenamento();
    // Only a newly chosen file travels; an alteration without one uploads nothing.
    const bool novo = !ArquivoContratoLocal.isEmpty() && nmArquivoContrato.trimmed() != dsURLCarregado.trimmed();
    // The file's path is empty when there is nothing to send, and an insert has no earlier
    // contract, so its old name is empty. The lambda is the database part of the save, which
    // GravaComContrato runs at the point it needs it.
    const bool gravou = convenios::GravaComContrato(
        arm, arm.AWS_S3_Bucket(), novo ? ArquivoContratoLocal : QString(), nmArquivoContrato,
        d.inclusao ? QString() : dsURLCarregado,
        [this] {
            TfrmCad_SPMestreDetalhe::tbtGravaClick();
            // The base method returns nothing, so the operation tells the outcome: back at b means
            // saved, while still inserting or changing means it was not.
            return GetOp() == TOperacao::b;
        },
        TAvisos::Programa());
    if (gravou) {
        // From here on the new contract is the one on record. Without this a second save would
        // take the same file as newly chosen and send it again.
        ArquivoContratoLocal.clear();
        dsURLCarregado = nmArquivoContrato;
    }
    MostraProfissionais();
}

void TfrmCadConveniado::tbtExcluiClick()
{
    if (!ListaComLinhas())
        return;
    // Key and contract name are copied first, because after the deletion the query and ChaveID may
    // already point to another partner.
    const int id = ChaveID;
    const QString contrato = texto(QRY, "dsURL");
    net::TArmazenamento arm = Local->Armazenamento();
    // The file's fate depends on whether the row is really gone. The base method returns nothing,
    // so the callback counts the rows with that key: 0 means deleted, 1 means the deletion was
    // refused or failed.
    convenios::ExcluiComContrato(arm, arm.AWS_S3_Bucket(), contrato, [this, id] {
        TfrmCad_SPMestreDetalhe::tbtExcluiClick();
        db::Query q;
        q.setSQL(QStringLiteral("select count(*) from conConveniado where idConveniado = :id"));
        q.bind(QStringLiteral("id"), id);
        q.open();
        return q.field(0).asInteger() == 0;
    }, TAvisos::Programa());
}

void TfrmCadConveniado::edtArquivoContratoRightButtonClick()
{
    if (GetOp() != TOperacao::i && GetOp() != TOperacao::u)
        return;
    const QString arquivo = EscolheArquivo(QStringLiteral("Abrir"), QStringLiteral("Todos os arquivos (*.*)"));
    if (arquivo.isEmpty())
        return;
    try {
        // Only the name in the cloud is worked out here; the file travels when the partner is
        // saved. If this call throws, neither the local path nor the text shown has changed yet.
        nmArquivoContrato = Local->Armazenamento().AWS_S3_NomeNaNuvem(convenios::kPastaContrato, arquivo);
        ArquivoContratoLocal = arquivo;
        edtArquivoContrato->setText(convenios::NomeExibido(nmArquivoContrato));
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
    }
}

void TfrmCadConveniado::Visualizar1Click()
{
    if (!ListaComLinhas())
        return;
    // Read from the list's row and not from the edit state, so a contract chosen but not saved is
    // not what opens.
    const QString url = texto(QRY, "dsURL");
    if (url.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Não há contrato anexado do conveniado selecionado!"), true);
        return;
    }
    TfrmVerArquivosNaNuvem v(this);
    v.BucketName = Local->Armazenamento().AWS_S3_Bucket();
    v.Pasta = convenios::kPastaContrato;
    // The viewer gets the readable name for display and the stored name to fetch; the folder is
    // given apart.
    v.Adiciona(convenios::NomeExibido(url), url);
    v.exec();
}

void TfrmCadConveniado::Baixar1Click()
{
    if (!ListaComLinhas())
        return;
    const QString url = texto(QRY, "dsURL");
    if (url.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Ná há contrato anexado para baixar!"));
        return;
    }
    QString pasta = EscolhePasta(QStringLiteral("Selecione uma pasta para baixar o arquivo:"));
    if (pasta.isEmpty())
        return;
    try {
        net::TArmazenamento arm = Local->Armazenamento();
        // The whole file is brought into memory before the target is opened, so a failed download
        // does not leave an empty file in the user's folder.
        QByteArray dados;
        if (!arm.AWS_S3_BaixarParaMemoria(arm.AWS_S3_Bucket(), convenios::kPastaContrato + url, dados)) {
            Local->MSG_OK(QStringLiteral("Não foi possível baixar o contrato do conveniado."), true);
            return;
        }
        // The file takes the readable name, without the folder and in the form the screen shows.
        // Opening it for writing replaces a file of the same name.
        QFile f(QDir(pasta).filePath(convenios::NomeExibido(url)));
        // A full disk can accept only part of the data, so the number of bytes written is compared
        // with the size of the download.
        if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size()) {
            Local->MSG_OK(QStringLiteral("Não foi possível gravar o arquivo na pasta escolhida."), true);
            return;
        }
        // Closed before the message, so the file is complete on disk when the user is told so.
        f.close();
        Local->MSG_OK(QStringLiteral("Download Concluído!"));
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("Erro: ") + QStringLiteral("Exception | Mensagem: ") + QString::fromUtf8(e.what()) + QStringLiteral("."), true);
    }
}

void TfrmCadConveniado::btnImprimirDadosClick()
{
    // No key means no partner to print, as on a form that has not loaded a record.
    if (ChaveID <= 0)
        return;
    TAvisos &avisos = TAvisos::Programa();
    avisos.Carregando(QStringLiteral("Gerando visualização...\nAguarde..."));
    // The report receives pointers to the datasets inside this object. It must outlive the
    // preview, and being declared before the report it is also destroyed after it.
    convenios::TDadosDoRelatorio dados;
    dados.Monta(ChaveID);
    report::Report r;
    const bool carregado = Local->CarregaRelatorio(QStringLiteral("DadosConvenio"), r);
    // The waiting notice is closed before the result is tested, so it goes away when the report
    // could not be loaded as well.
    avisos.CarregandoFechar();
    if (!carregado)
        return;
    // These names are the ones the report's layout refers to, so they change together with it.
    r.setDataset(QStringLiteral("qryDadosPrincipais"), &dados.qryDadosPrincipais);
    r.setDataset(QStringLiteral("EnderecosRel"), &dados.EnderecosRel);
    r.setDataset(QStringLiteral("EspecialidadesRel"), &dados.EspecialidadesRel);
    r.setDataset(QStringLiteral("ServicosRel"), &dados.ServicosRel);
    r.setDataset(QStringLiteral("ConveniosRel"), &dados.ConveniosRel);
    r.setVariable(QStringLiteral("Filial"), Local->Sessao().nmFilial);
    r.preview(this);
}

// ---------------------------------------------------------------- detail pages
QTreeWidgetItem *TfrmCadConveniado::Selecionado(QTreeWidget *lista, const QString &aviso)
{
    // Returns the current row or, after the warning, null. The callers test the result and stop
    // without a message of their own.
    QTreeWidgetItem *it = lista->currentItem();
    if (!it) {
        Local->MSG_OK(aviso, true);
        lista->setFocus();
    }
    return it;
}

void TfrmCadConveniado::Detalhe(const std::function<void(TAcao &)> &escritas, void (TfrmCadConveniado::*monta)())
{
    // The outcome is not looked at: the list is read again either way, so it shows what the
    // database holds even after a failed write. Actions that report success call
    // ExecutaAcaoDetalhe themselves.
    ExecutaAcaoDetalhe(escritas);
    (this->*monta)();
}

void TfrmCadConveniado::MontaEmpresasDoConveniado()
{
    lsvEmpresas->clear();
    db::Query q;
    q.setSQL(QStringLiteral("select X.idConveniadoEmpresa, trim(E.nmRazaoSocial) as nmRazaoSocial from conConveniadoEmpresa X"
                            "  join tbgEmpresa E on E.idEmpresa = X.idEmpresa where X.idConveniado = :id order by E.nmRazaoSocial"));
    q.bind(QStringLiteral("id"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvEmpresas, {texto(q, "nmRazaoSocial")});
        // The key of the link between partner and company, not the company's id; removal works on
        // the link.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idConveniadoEmpresa")).asInteger());
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // A check box is drawn only once the item has a check state, so the flag alone would not
        // be enough.
        it->setCheckState(0, Qt::Unchecked);
    }
}

void TfrmCadConveniado::btnAddEmpresaClick()
{
    if (ChaveID <= 0)
        return;
    // The key is copied before the dialog opens, so the links go to the partner it was opened for.
    // The other detail actions do the same.
    const int conveniado = ChaveID;
    TfrmMontaCheckBox dlg(this);
    dlg.lblTitulo->setText(QStringLiteral("SELECIONE AS EMPRESAS "));
    db::Query q;
    // Offers only what can still be added: companies not deactivated, a null flag counting as
    // active, and not yet linked to this partner. This keeps the same company from being chosen
    // twice.
    q.setSQL(QStringLiteral("select E.idEmpresa, trim(E.nmRazaoSocial) as nmRazaoSocial from tbgEmpresa E"
                            " where not coalesce(E.flDesativado, false)"
                            "   and not exists (select 1 from conConveniadoEmpresa X where X.idEmpresa = E.idEmpresa and X.idConveniado = :id)"
                            " order by E.nmRazaoSocial"));
    q.bind(QStringLiteral("id"), conveniado);
    ui::MontaClb(QStringLiteral("idEmpresa"), QStringLiteral("nmRazaoSocial"), dlg.clbLista, &q, true, true);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QList<int> empresas = ui::MarcadosClb(dlg.clbLista);
    // One action covers the whole selection, with one procedure call for each company; the success
    // message depends on the action as a whole.
    if (ExecutaAcaoDetalhe([&](TAcao &a) {
            for (int e : empresas)
                a.proc(QStringLiteral("SPIconConveniadoEmpresa"),
                       {{QStringLiteral("idConveniado"), conveniado}, {QStringLiteral("idEmpresa"), e},
                        {QStringLiteral("idConveniadoEmpresa"), saida(), db::ParamDir::Out}, RetornoDoConvenio()});
        }))
        Local->MSG_OK(QStringLiteral("Empresas Incluidas com Sucesso!"));
    MontaEmpresasDoConveniado();
}

void TfrmCadConveniado::btnDelEmpresaClick()
{
    // Works on the ticked rows, not on the highlighted one, so several links can go at once. With
    // nothing ticked it ends without a question.
    const QList<int> marcados = ui::ChavesMarcadasLsv(lsvEmpresas);
    if (marcados.isEmpty())
        return;
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja Realmente Remover os Itens Selecionados?")) != mrYes)
        return;
    if (ExecutaAcaoDetalhe([&](TAcao &a) {
            for (int id : marcados)
                a.proc(QStringLiteral("SPDconConveniadoEmpresa"), {{QStringLiteral("idConveniadoEmpresa"), id}, RetornoDoConvenio()});
        }))
        Local->MSG_OK(QStringLiteral("Itens marcados Removidos"), true);
    MontaEmpresasDoConveniado();
}

void TfrmCadConveniado::MontaEnderecosDoConveniado()
{
    // Emptied before the query, so the addresses of the partner shown earlier disappear even when
    // this one has none.
    lsvEnderecos->clear();
    db::Query q;
    // Street, district, city and state come from the view through idLogradouro; the number, phones
    // and contacts belong to the partner's own address row.
    q.setSQL(QStringLiteral(
        "select N.idEnderecoConveniado, N.idLogradouro, V.nmLogradouro, N.nnEndereco, V.nmBairro, V.nmCidade, V.sgEstado,"
        "       N.dsTelefone1, N.dsTelefone2, N.nmContato1, N.nmContato2"
        "  from conEnderecoConveniado N join vwEndereco V on V.idLogradouro = N.idLogradouro"
        " where N.idConveniado = :id order by V.sgEstado, V.nmCidade, V.nmBairro, V.nmLogradouro, N.nnEndereco"));
    q.bind(QStringLiteral("id"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvEnderecos, {texto(q, "nmLogradouro"), texto(q, "nnEndereco"), texto(q, "nmBairro"),
                                                      texto(q, "nmCidade"), texto(q, "sgEstado"), texto(q, "dsTelefone1"),
                                                      texto(q, "dsTelefone2"), texto(q, "nmContato1"), texto(q, "nmContato2")});
        // The row's key sits in column 0 under Qt::UserRole, where the change and remove handlers
        // look for it. The other detail lists follow the same rule.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idEnderecoConveniado")).asInteger());
    }
}

namespace {

// The arguments that insert and update have in common. The address's own key is missing on
// purpose: the insert adds it as an output, the update as an input.
QList<db::ArgProc> argsEndereco(const TfrmEditaEnderecoConveniado &d, int conveniado)
{
    return {{QStringLiteral("idLogradouro"), d.LogradouroEscolhido()}, {QStringLiteral("nnEndereco"), d.edtNnEndereco->text()},
            {QStringLiteral("dsComplemento"), d.edtDsComplemento->text()}, {QStringLiteral("dsTelefone1"), d.edtDsTelefone1->text()},
            {QStringLiteral("dsTelefone2"), d.edtDsTelefone2->text()}, {QStringLiteral("nmContato1"), d.edtNmContato1->text()},
            {QStringLiteral("nmContato2"), d.edtNmContato2->text()}, {QStringLiteral("idConveniado"), conveniado},
            {QStringLiteral("dsLatitude"), d.edtDsLatitude->text()}, {QStringLiteral("dsLongitude"), d.edtDsLongitude->text()},
            RetornoDoConvenio()};
}

} // namespace

void TfrmCadConveniado::btnAdicionarEnderecoClick()
{
    const int conveniado = ChaveID;
    TfrmEditaEnderecoConveniado dlg(this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    QList<db::ArgProc> args = argsEndereco(dlg, conveniado);
    // The new key comes back through this parameter; nothing here reads it, since the list is
    // loaded again afterwards.
    args.append({QStringLiteral("idEnderecoConveniado"), saida(), db::ParamDir::Out});
    Detalhe([&](TAcao &a) { a.proc(QStringLiteral("SPIconEnderecoConveniado"), args); },
            &TfrmCadConveniado::MontaEnderecosDoConveniado);
}

void TfrmCadConveniado::btnAlterarEnderecoClick()
{
    QTreeWidgetItem *it = Selecionado(lsvEnderecos, QStringLiteral("Selecione um endereço para alterar."));
    if (!it)
        return;
    const int conveniado = ChaveID;
    const int id = it->data(0, Qt::UserRole).toInt();
    // The row is read again because the list does not hold the complement, the latitude or the
    // longitude; filling the dialog from the list would lose them on save.
    db::Query q;
    q.setSQL(QStringLiteral("select * from conEnderecoConveniado where idEnderecoConveniado = :id"));
    q.bind(QStringLiteral("id"), id);
    q.open();
    // The address may have been removed by someone else since the list was loaded; then there is
    // nothing to edit.
    if (q.isEmpty())
        return;
    TfrmEditaEnderecoConveniado dlg(this);
    // The street is handed over by id; the texts follow, and the dialog returns its street through
    // LogradouroEscolhido.
    dlg.idLogradouro = q.fieldByName(QStringLiteral("idLogradouro")).asInteger();
    dlg.edtNnEndereco->setText(texto(q, "nnEndereco"));
    dlg.edtDsComplemento->setText(texto(q, "dsComplemento"));
    dlg.edtDsTelefone1->setText(texto(q, "dsTelefone1"));
    dlg.edtDsTelefone2->setText(texto(q, "dsTelefone2"));
    dlg.edtNmContato1->setText(texto(q, "nmContato1"));
    dlg.edtNmContato2->setText(texto(q, "nmContato2"));
    dlg.edtDsLatitude->setText(texto(q, "dsLatitude"));
    dlg.edtDsLongitude->setText(texto(q, "dsLongitude"));
    if (dlg.exec() != QDialog::Accepted)
        return;
    QList<db::ArgProc> args = argsEndereco(dlg, conveniado);
    args.append({QStringLiteral("idEnderecoConveniado"), id});
    Detalhe([&](TAcao &a) { a.proc(QStringLiteral("SPUconEnderecoConveniado"), args); },
            &TfrmCadConveniado::MontaEnderecosDoConveniado);
}

void TfrmCadConveniado::btnRemoverEnderecoClick()
{
    QTreeWidgetItem *it = Selecionado(lsvEnderecos, QStringLiteral("Selecione um endereço para remover."));
    // The order of the two tests matters: without a selected row the question is not asked. The
    // other remove handlers use the same form.
    if (!it || Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente remover este endereço do conveniado?")) != mrYes)
        return;
    const int id = it->data(0, Qt::UserRole).toInt();
    Detalhe([&](TAcao &a) { a.proc(QStringLiteral("SPDconEnderecoConveniado"), {{QStringLiteral("idEnderecoConveniado"), id}, RetornoDoConvenio()}); },
            &TfrmCadConveniado::MontaEnderecosDoConveniado);
}

void TfrmCadConveniado::MontaEspecialidadesDoConveniado()
{
    lsvEspecialidade->clear();
    db::Query q;
    q.setSQL(QStringLiteral("select X.idEspecialidadeConveniado, trim(E.nmEspecialidade) as nmEspecialidade"
                            "  from conEspecialidadeConveniado X join conEspecialidade E on E.idEspecialidade = X.idEspecialidade"
                            " where X.idConveniado = :id order by E.nmEspecialidade, X.idEspecialidadeConveniado"));
    q.bind(QStringLiteral("id"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvEspecialidade, {texto(q, "nmEspecialidade")});
        // The key of the link is kept, not that of the speciality, because removing takes away the
        // link and leaves the catalogue alone.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idEspecialidadeConveniado")).asInteger());
    }
}

void TfrmCadConveniado::btnIncluirEspecialidadeClick()
{
    const int conveniado = ChaveID;
    // Opens the speciality registry as a picker by its class name. A result of zero or less means
    // that no speciality was chosen.
    const int esp = AbreSeletor(QStringLiteral("TfrmCadEspecialidade"), this, true);
    if (esp <= 0)
        return;
    Detalhe([&](TAcao &a) {
        // Here the new key and the return value are declared in-out, unlike the address insert,
        // where the key is only an output. The directions have to agree with the procedure's
        // declaration.
        a.proc(QStringLiteral("SPIconEspecialidadeConveniado"),
               {{QStringLiteral("idEspecialidade"), esp}, {QStringLiteral("idConveniado"), conveniado},
                {QStringLiteral("idEspecialidadeConveniado"), saida(), db::ParamDir::InOut},
                {QStringLiteral("Retorno"), saida(), db::ParamDir::InOut}});
    }, &TfrmCadConveniado::MontaEspecialidadesDoConveniado);
}

void TfrmCadConveniado::btnExcluirEspecialidadeClick()
{
    QTreeWidgetItem *it = Selecionado(lsvEspecialidade, QStringLiteral("Selecione uma especialidade para excluir"));
    if (!it || Local->MSG_SIM_NAO(QStringLiteral("Dejesa realmente excluir esta especialidade do conveniado?")) != mrYes)
        return;
    const int id = it->data(0, Qt::UserRole).toInt();
    Detalhe([&](TAcao &a) {
        a.proc(QStringLiteral("SPDconEspecialidadeConveniado"), {{QStringLiteral("idEspecialidadeConveniado"), id}, RetornoDoConvenio()});
    }, &TfrmCadConveniado::MontaEspecialidadesDoConveniado);
}

void TfrmCadConveniado::MontaServicosDoConveniado()
{
    lsvServicos->clear();
    db::Query q;
    // The table stores the opposite of what is shown: a true flDesativado gives 'NÃO' under
    // "Ativo". A null flag falls to the else and counts as active.
    q.setSQL(QStringLiteral("select X.idServicoConveniado, X.idServico, trim(S.nmServico) as nmServico, X.vlServico, X.vlSemDesconto,"
                            "       trim(S.dsServico) as dsServico, case when X.flDesativado then 'NÃO' else 'SIM' end as flAtivo"
                            "  from conServicoConveniado X join conServico S on S.idServico = X.idServico"
                            " where X.idConveniado = :id order by S.nmServico, X.idServicoConveniado"));
    q.bind(QStringLiteral("id"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvServicos, {texto(q, "nmServico"), dinheiro(q, "vlServico"), dinheiro(q, "vlSemDesconto"),
                                                     texto(q, "dsServico"), texto(q, "flAtivo")});
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idServicoConveniado")).asInteger());
        // A second role keeps the service's own id, so that the edit dialog can start from the
        // right service without another query.
        it->setData(0, Qt::UserRole + 1, q.fieldByName(QStringLiteral("idServico")).asInteger());
    }
}

void TfrmCadConveniado::btnAdicionarServicoClick()
{
    // The helper runs the dialog and returns the procedure's arguments, or nothing when the user
    // gives up. The permission decides whether new services may be registered from there.
    const auto args = ServicoNovo(this, Local->Sessao().TemPermissao(102031021), QStringLiteral("idConveniado"), ChaveID,
                                  QStringLiteral("idServicoConveniado"));
    if (!args)
        return;
    Detalhe([&](TAcao &a) { a.proc(QStringLiteral("SPIconServicoConveniado"), *args); }, &TfrmCadConveniado::MontaServicosDoConveniado);
}

void TfrmCadConveniado::btnAlterarClick()
{
    QTreeWidgetItem *it = Selecionado(lsvServicos, QStringLiteral("Selecione um serviço para alterar."));
    if (!it)
        return;
    const int conveniado = ChaveID;
    const int id = it->data(0, Qt::UserRole).toInt();
    TfrmEditaServico_Convenios dlg(this);
    dlg.PodeCadastrarServico = Local->Sessao().TemPermissao(102031021);
    dlg.idServico = it->data(0, Qt::UserRole + 1).toInt();
    // The same locale as in dinheiro, so that "1.234,50" is read as 1234.5. The dialog starts from
    // the two decimals shown in the list.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    dlg.edtVlServico->setValor(br.toDouble(it->text(1)));
    dlg.edtVlSemDesconto->setValor(br.toDouble(it->text(2)));
    // Column 4 says whether the service is active, so the box for deactivated is its opposite.
    dlg.chkDesativado->setChecked(it->text(4) != QStringLiteral("SIM"));
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The service may have been changed in the dialog, so its id is read back rather than taken
    // from the row.
    const int servico = dlg.idServico;
    const double valor = dlg.edtVlServico->Valor(), semDesconto = dlg.edtVlSemDesconto->Valor();
    const bool desativado = dlg.chkDesativado->isChecked();
    Detalhe([&](TAcao &a) {
        a.proc(QStringLiteral("SPUconServicoConveniado2"),
               {{QStringLiteral("idServicoConveniado"), id}, {QStringLiteral("idServico"), servico},
                {QStringLiteral("idConveniado"), conveniado}, {QStringLiteral("vlServico"), valor},
                {QStringLiteral("vlSemDesconto"), semDesconto}, {QStringLiteral("flDesativado"), desativado}, RetornoDoConvenio()});
    }, &TfrmCadConveniado::MontaServicosDoConveniado);
}

void TfrmCadConveniado::btnRemoverServicoClick()
{
    QTreeWidgetItem *it = Selecionado(lsvServicos, QStringLiteral("Selecione um serviço para remover."));
    if (!it || Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente remover este serviço do conveniado?")) != mrYes)
        return;
    const int id = it->data(0, Qt::UserRole).toInt();
    Detalhe([&](TAcao &a) { a.proc(QStringLiteral("SPDconServicoConveniado"), {{QStringLiteral("idServicoConveniado"), id}, RetornoDoConvenio()}); },
            &TfrmCadConveniado::MontaServicosDoConveniado);
}

void TfrmCadConveniado::btnAtivarDesativar(bool desativa)
{
    // One handler serves both buttons; the flag chooses the texts and is passed unchanged to the
    // procedure as flDesativado.
    QTreeWidgetItem *it = Selecionado(lsvServicos, desativa ? QStringLiteral("Selecione um serviço para Desativar.")
                                                            : QStringLiteral("Selecione um serviço para Ativar."));
    if (!it)
        return;
    const int id = it->data(0, Qt::UserRole).toInt();
    // Called directly instead of through Detalhe because the success message needs the result; the
    // list is reloaded in either case.
    if (ExecutaAcaoDetalhe([&](TAcao &a) {
            a.proc(QStringLiteral("SPUconServicoConveniadoAtivaDesativa"),
                   {{QStringLiteral("idServicoConveniado"), id}, {QStringLiteral("flDesativado"), desativa}, RetornoDoConvenio()});
        }))
        Local->MSG_OK(desativa ? QStringLiteral("Serviço Desativado Com Sucesso!") : QStringLiteral("Serviço Ativado Com Sucesso!"));
    MontaServicosDoConveniado();
}

bool TfrmCadConveniado::ConvenioEncerrado(const QString &dtFim) const
{
    // An agreement without an end date has empty text, which gives an invalid date and so counts
    // as open. One that ends today is still open, since only a date before Hoje closes it.
    const QDate fim = QDate::fromString(dtFim.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return fim.isValid() && fim < Hoje;
}

void TfrmCadConveniado::MontaConveniosDoConveniado()
{
    lsvConvenios->clear();
    db::Query q;
    // The order uses the table's date columns by their qualified names. The bare names would mean
    // the select's aliases, which are text with the day first, and "01/12" would then come before
    // "15/01" of the same year.
    q.setSQL(QStringLiteral("select idConvenio, to_char(dtInicio, 'DD/MM/YYYY') as dtInicio,"
                            "       coalesce(to_char(dtFim, 'DD/MM/YYYY'), '') as dtFim, dsObservacao"
                            "  from conConvenio where idConveniado = :id order by conConvenio.dtInicio, conConvenio.dtFim"));
    q.bind(QStringLiteral("id"), ChaveID);
    q.open();
    // Ended agreements use the palette's colour for disabled text, which follows the user's theme.
    // They only look disabled: they can still be selected and changed.
    const QColor cinza = palette().color(QPalette::Disabled, QPalette::Text);
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvConvenios, {texto(q, "dtInicio"), texto(q, "dtFim"), texto(q, "dsObservacao")});
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idConvenio")).asInteger());
        // Tests the text already in the row, whose day, month and year order is the one
        // ConvenioEncerrado parses; a change of format in the query must be made there too.
        if (ConvenioEncerrado(it->text(1)))
            for (int c = 0; c < 3; ++c)
                it->setForeground(c, cinza);
    }
}

void TfrmCadConveniado::btnIncluirConvenioClick()
{
    const int conveniado = ChaveID;
    TfrmEditaConvenio dlg(this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Both dates are held as QVariant, the type the procedure's arguments take, and are read
    // before the action starts.
    const QVariant inicio = dlg.Inicio(), fim = dlg.Fim();
    const QString obs = dlg.edtObservacao->toPlainText();
    Detalhe([&](TAcao &a) {
        a.proc(QStringLiteral("SPIconConvenio"),
               {{QStringLiteral("dtInicio"), inicio}, {QStringLiteral("dtFim"), fim}, {QStringLiteral("dsObservacao"), obs},
                {QStringLiteral("idConveniado"), conveniado}, {QStringLiteral("idConvenio"), saida(), db::ParamDir::Out}, RetornoDoConvenio()});
    }, &TfrmCadConveniado::MontaConveniosDoConveniado);
}

void TfrmCadConveniado::btnAlterarConvenioClick()
{
    QTreeWidgetItem *it = Selecionado(lsvConvenios, QStringLiteral("Selecione um convênio para alterar."));
    if (!it)
        return;
    const int conveniado = ChaveID;
    const int id = it->data(0, Qt::UserRole).toInt();
    TfrmEditaConvenio dlg(this);
    // The list holds all three values in full, so no second query is needed. The dates go in as
    // the text shown, with an empty end date staying empty.
    dlg.edtDtInicio->setText(it->text(0));
    dlg.edtDtFim->setText(it->text(1));
    dlg.edtObservacao->setPlainText(it->text(2));
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QVariant inicio = dlg.Inicio(), fim = dlg.Fim();
    const QString obs = dlg.edtObservacao->toPlainText();
    Detalhe([&](TAcao &a) {
        a.proc(QStringLiteral("SPUconConvenio"),
               {{QStringLiteral("idConvenio"), id}, {QStringLiteral("dtInicio"), inicio}, {QStringLiteral("dtFim"), fim},
                {QStringLiteral("dsObservacao"), obs}, {QStringLiteral("idConveniado"), conveniado}, RetornoDoConvenio()});
    }, &TfrmCadConveniado::MontaConveniosDoConveniado);
}

void TfrmCadConveniado::btnExcluirConvenioClick()
{
    QTreeWidgetItem *it = Selecionado(lsvConvenios, QStringLiteral("Selecione um convênio para excluir."));
    if (!it || Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente excluir o convênio selecionado?")) != mrYes)
        return;
    const int id = it->data(0, Qt::UserRole).toInt();
    Detalhe([&](TAcao &a) {
        // This procedure's return value is declared in-out, so it is written out here instead of
        // using RetornoDoConvenio.
        a.proc(QStringLiteral("SPDconConvenio"), {{QStringLiteral("idConvenio"), id}, {QStringLiteral("Retorno"), saida(), db::ParamDir::InOut}});
    }, &TfrmCadConveniado::MontaConveniosDoConveniado);
}

void TfrmCadConveniado::MontaProfissionaisDoConveniado()
{
    lsvProfissionais->clear();
    db::Query q;
    // The professional's data comes from a shared registry through the link table, so the same
    // person can be linked to more than one partner.
    q.setSQL(QStringLiteral("select X.idProfissionalConveniado, trim(P.nmProfissional) as nmProfissional,"
                            "       trim(P.cdRegistro) as cdRegistro, trim(P.cdCPF) as cdCPF, trim(P.dsObservacao) as dsObservacao"
                            "  from conProfissionalConveniado X join conProfissional P on P.idProfissional = X.idProfissional"
                            " where X.idConveniado = :id order by P.nmProfissional"));
    q.bind(QStringLiteral("id"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvProfissionais, {texto(q, "nmProfissional"), texto(q, "cdRegistro"), texto(q, "cdCPF"),
                                                          texto(q, "dsObservacao")});
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idProfissionalConveniado")).asInteger());
    }
}

void TfrmCadConveniado::btnAdicionarProfissionalClick()
{
    // The helper opens the professionals' registry as a picker and builds the link's arguments
    // from the choice; without a choice it returns nothing.
    const auto args = LigacaoEscolhida(this, QStringLiteral("TfrmCadProfissional"), QStringLiteral("idProfissional"),
                                       QStringLiteral("idConveniado"), ChaveID, QStringLiteral("idProfissionalConveniado"));
    if (!args)
        return;
    Detalhe([&](TAcao &a) { a.proc(QStringLiteral("SPIconProfissionalConveniado"), *args); },
            &TfrmCadConveniado::MontaProfissionaisDoConveniado);
}

void TfrmCadConveniado::btnRemoverProfissionalClick()
{
    QTreeWidgetItem *it = Selecionado(lsvProfissionais, QStringLiteral("Selecione um profissional para remover."));
    if (!it || Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente remover este profissional do conveniado?")) != mrYes)
        return;
    const int id = it->data(0, Qt::UserRole).toInt();
    Detalhe([&](TAcao &a) {
        // Removes the link only; this call passes no key of the professional's own record.
        a.proc(QStringLiteral("SPDconProfissionalConveniado"), {{QStringLiteral("idProfissionalConveniado"), id}, RetornoDoConvenio()});
    }, &TfrmCadConveniado::MontaProfissionaisDoConveniado);
}

void TfrmCadConveniado::MontaHistoricoVisitas()
{
    lsvHistorico->clear();
    db::Query q;
    // The left join keeps a visit whose user is not found in the view, with the agent left blank.
    // The newest visits come first, sorted by the real date and then by id for visits on the same
    // day.
    q.setSQL(QStringLiteral("select H.idHistoricoVisita, to_char(H.dtVisita, 'DD/MM/YYYY') as dtVisita, trim(U.nmUsuario) as nmUsuario,"
                            "       H.dsObservacao"
                            "  from conConveniadoVisita H left join vwUsuario U on U.idUsuario = H.idUsuarioVisita"
                            " where H.idConveniado = :id order by H.dtVisita desc, H.idHistoricoVisita desc"));
    q.bind(QStringLiteral("id"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvHistorico, {texto(q, "dtVisita"), texto(q, "nmUsuario"), texto(q, "dsObservacao")});
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idHistoricoVisita")).asInteger());
    }
}

void TfrmCadConveniado::btnInserirHistoricoClick()
{
    const int conveniado = ChaveID;
    TfrmIncluirVisitaConveniado dlg(this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The agent who made the visit is chosen in the dialog; the user who records it is sent apart,
    // as idUsuarioRegistro, and is the one logged in.
    const QVariant data = dlg.edtDtInicio->Data(), usuario = dlg.cbbUsuarioVisita->currentData();
    const QString obs = dlg.edtObservacao->toPlainText();
    Detalhe([&](TAcao &a) {
        a.proc(QStringLiteral("SPIconConveniadoVisita"),
               {{QStringLiteral("idConveniado"), conveniado}, {QStringLiteral("idUsuarioVisita"), usuario},
                {QStringLiteral("dtVisita"), data}, {QStringLiteral("dsObservacao"), obs},
                {QStringLiteral("idUsuarioRegistro"), Local->idUsuario},
                {QStringLiteral("idHistoricoVisita"), saida(), db::ParamDir::Out}, RetornoDoConvenio()});
    }, &TfrmCadConveniado::MontaHistoricoVisitas);
}

void TfrmCadConveniado::lsvHistoricoDblClick()
{
    QTreeWidgetItem *it = lsvHistorico->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o Histórico que Deseja Visualizar!"));
        return;
    }
    TfrmIncluirVisitaConveniado dlg(this);
    // With the record's key set the dialog opens on an existing visit. Its result is ignored, and
    // the list is not reloaded, as nothing is written from here.
    dlg.idChaveRegistro = it->data(0, Qt::UserRole).toInt();
    dlg.exec();
}

// ---------------------------------------------------------------- logos
void TfrmCadConveniado::MontaArquivosAnexos()
{
    lsvAnexos->clear();
    // During an insert ChaveID may still be that of the partner shown before, so the operation is
    // tested as well; otherwise that partner's logos would appear under the new one.
    if (ChaveID <= 0 || GetOp() == TOperacao::i)
        return;
    db::Query q;
    q.setSQL(QStringLiteral("select idConveniadoImagem, nmArquivo from conConveniadoImagem where idConveniado = :id"
                            " order by idConveniadoImagem"));
    q.bind(QStringLiteral("id"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString nome = texto(q, "nmArquivo");
        // A logo may be stored as a full web address, which is shown whole, or as a name in cloud
        // storage, which is shown in its readable form.
        auto *it = new QTreeWidgetItem(lsvAnexos, {nome.startsWith(QStringLiteral("http")) ? nome : convenios::NomeExibido(nome)});
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idConveniadoImagem")).asInteger());
        // The name exactly as stored is kept beside the readable one, because removal and download
        // need the stored form to find the file.
        it->setData(0, Qt::UserRole + 1, nome);
    }
}

void TfrmCadConveniado::btnAdicionarLogoClick()
{
    // A logo belongs to a saved partner.
    if (ChaveID <= 0 || GetOp() == TOperacao::i) {
        Local->MSG_OK(QStringLiteral("Grave o conveniado antes de adicionar o logotipo."), true);
        return;
    }
    const QString arquivo = EscolheArquivo(QStringLiteral("Abrir imagem"),
                                           QStringLiteral("Todas as imagens (*.png *.jpg *.jpeg *.bmp);;PNG (*.png);;JPEG (*.jpg *.jpeg);;Bitmap (*.bmp)"));
    if (arquivo.isEmpty())
        return;
    const int conveniado = ChaveID;
    const QString textoBotao = btnAdicionarLogo->text();
    // The caption, the disabled buttons and the wait cursor show that the upload is running and
    // prevent a second click; all are restored below.
    btnAdicionarLogo->setText(QStringLiteral("Aguarde..."));
    btnAdicionarLogo->setEnabled(false);
    btnRemoverLogo->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        net::TArmazenamento arm = Local->Armazenamento();
        const QString bucket = arm.AWS_S3_Bucket();
        const QString nome = arm.AWS_S3_NomeNaNuvem(convenios::kPastaLogos, arquivo);
        // The file goes up before the row is written, so a row does not come to name a file that
        // failed to arrive. If the row then fails, the upload is taken back.
        if (!arm.AWS_S3_EnviarArquivo(bucket, arquivo, convenios::kPastaLogos + nome)) {
            Local->MSG_OK(QStringLiteral("Falha ao anexar arquivos! Verifique o tamanho dos mesmos. Máximo de 5Mb!"), true);
        } else if (!ExecutaAcaoDetalhe([&](TAcao &a) {
                       a.proc(QStringLiteral("SPIconConveniadoImagem"),
                              {{QStringLiteral("idConveniado"), conveniado}, {QStringLiteral("nmArquivo"), nome},
                               {QStringLiteral("flDestaqueSite"), chbFlDestaqueSite->isChecked()},
                               {QStringLiteral("flDestaqueApp"), chbFlDestaqueAplicativo->isChecked()},
                               {QStringLiteral("idConveniadoImagem"), saida(), db::ParamDir::InOut},
                               {QStringLiteral("Retorno"), saida(), db::ParamDir::InOut}});
                   })) {
            arm.AWS_S3_DeletarArquivo(bucket, convenios::kPastaLogos + nome);   // no row names it
        }
    } catch (const std::exception &e) {
        Local->MSG_OK(net::TextoDaFalha(e, QStringLiteral("Falha ao anexar arquivos! Verifique o tamanho dos mesmos. Máximo de 5Mb!")),
                      true);
    }
    // Placed after the catch, so it runs after a success, a refusal or a caught exception. Each
    // setOverrideCursor needs one restore, or the wait cursor would stay.
    QApplication::restoreOverrideCursor();
    btnAdicionarLogo->setText(textoBotao);
    btnAdicionarLogo->setEnabled(true);
    btnRemoverLogo->setEnabled(true);
    // The list is read again from the database and so shows the logo only if its row was written.
    MontaArquivosAnexos();
}

void TfrmCadConveniado::btnRemoverLogoClick()
{
    QTreeWidgetItem *it = lsvAnexos->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o Anexo que deseja excluir!"));
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente excluir o anexo selecionado?")) != mrYes)
        return;
    const int id = it->data(0, Qt::UserRole).toInt();
    // The stored name is taken from the second role; the text in the row may be only its readable
    // form.
    const QString nome = it->data(0, Qt::UserRole + 1).toString();
    const QString textoBotao = btnRemoverLogo->text();
    btnRemoverLogo->setText(QStringLiteral("Aguarde..."));
    btnAdicionarLogo->setEnabled(false);
    btnRemoverLogo->setEnabled(false);
    try {
        net::TArmazenamento arm = Local->Armazenamento();
        // A web address is not ours to delete; a stored object goes first, the row only after it.
        const bool apagado = nome.startsWith(QStringLiteral("http"))
                             || arm.AWS_S3_DeletarArquivo(arm.AWS_S3_Bucket(), convenios::kPastaLogos + nome);
        // If the storage refuses to delete the object, the row stays, so the logo remains in the
        // list and removal can be tried again.
        if (apagado)
            ExecutaAcaoDetalhe([&](TAcao &a) {
                a.proc(QStringLiteral("SPDconConveniadoImagem"),
                       {{QStringLiteral("idConveniadoImagem"), id}, {QStringLiteral("Retorno"), saida(), db::ParamDir::InOut}});
            });
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
    }
    btnRemoverLogo->setText(textoBotao);
    btnAdicionarLogo->setEnabled(true);
    btnRemoverLogo->setEnabled(true);
    // Reloaded whatever happened above, so the list agrees with the rows that are left.
    MontaArquivosAnexos();
}

void TfrmCadConveniado::lsvAnexosDblClick()
{
    QTreeWidgetItem *it = lsvAnexos->currentItem();
    if (!it)
        return;
    const QString pasta = EscolhePasta(QStringLiteral("Selecione uma pasta para baixar os arquivos:"));
    if (pasta.isEmpty())
        return;
    const QString nome = it->data(0, Qt::UserRole + 1).toString();
    // The target's name is built from the text shown, passed through NomeTemporario first because
    // that text may be a whole web address, which cannot serve as a file name.
    const QString destino = QDir(pasta).filePath(nuvem::NomeTemporario(it->text(0)));
    try {
        net::TArmazenamento arm = Local->Armazenamento();
        bool ok;
        // Two sources: a web address is downloaded straight to the target file, while a name in
        // cloud storage is fetched into memory and written here.
        if (nuvem::EhEndereco(nome)) {
            ok = arm.BaixarArquivo(nuvem::EnderecoSeguro(nome).toString(), destino);
        } else {
            QByteArray dados;
            ok = arm.AWS_S3_BaixarParaMemoria(arm.AWS_S3_Bucket(), convenios::kPastaLogos + nome, dados);
            if (ok) {
                QFile f(destino);
                // Counts as done only when the file opened and took as many bytes as were
                // received; ok then selects the message below.
                ok = f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
            }
        }
        if (ok)
            Local->MSG_OK(QStringLiteral("Download Concluído!"));
        else
            Local->MSG_OK(QStringLiteral("Não foi possível baixar o arquivo."), true);
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
    }
}
