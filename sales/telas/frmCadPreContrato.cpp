/*
 * Runs the window for pre-contracts: a searchable list of sales and the pages with the data,
 * holder, addresses, services, dependants, coverage and attachments of one sale. MontaQry builds
 * the list's query, SetFields carries the current row into the fields, and DadosDaTela gathers the
 * fields into a DadosVenda for validation and writing. ChaveID names the sale, Gravada holds it as
 * last read, and the id members keep the keys from which RetornaDados positions the combos, so
 * they must be set before it runs. The pages of the saved sale are given its key when their tab
 * becomes current. A busy flag shared with the attachments frame makes including, cancelling and
 * saving refuse while a file is in process.
 */
#include "sales/telas/frmCadPreContrato.h"

#include "core/Local.h"
#include "core/net/Armazenamento.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"
#include "core/db/Consulta.h"
#include "core/util/Validadores.h"
#include "registries/enderecos/ConsultaCEP.h"
#include "registries/pessoas/frmListaFuncionarioAtivo.h"
#include "registries/pessoas/frmPessoaJaCadastrada.h"
#include "contracts/busca/frmLocalizaContrato.h"
#include "sales/telas/frameAnexosVenda.h"
#include "sales/telas/frameFaturasVenda.h"
#include "sales/telas/frmHistoricoPrecontrato.h"
#include "sales/telas/PaginaCoberturaVenda.h"
#include "sales/telas/PaginaDependentesVenda.h"
#include "sales/telas/PaginaServicosVenda.h"
#include "sales/venda/ListaVendas.h"
#include "sales/venda/ModeloDependentes.h"
#include "sales/venda/ValidacaoVenda.h"

#include <QAction>
#include <QCheckBox>
#include "core/ui/AreaRolavel.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

QV_REGISTRA_TELA(TfrmCadPreContrato);

using namespace venda;

namespace {

const QString kAnexoOcupado = QStringLiteral("O sistema está processando arquivos em anexo. Por favor aguarde.");

// A tamanho of 0 leaves QLineEdit's own length limit in place. The object name is more than a
// label: tbtGravaClick finds the field to focus by it.
QLineEdit *novoTexto(QWidget *pai, const char *nome, int tamanho = 0)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    return e;
}

QComboBox *novaLista(QWidget *pai, const char *nome)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// The day comes first, so 05/03 is 5 March. Unfinished or impossible text such as 31/02/2024 gives
// an invalid QDate, which callers test with isValid() or pass on.
QDate dataDoTexto(const QString &t) { return QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy")); }

} // namespace

TfrmCadPreContrato::TfrmCadPreContrato(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadPreContrato"));
    setWindowTitle(QStringLiteral("Cadastro de Pré-Contratos"));
    AplicaMetadados(this);
    DefineTabela(QStringLiteral("comVenda"), QStringLiteral("idVenda"));
    BaseAbreQry = true;
    BaseExecutaProcs = false;
    // Reaching the end of the rows asks for more of the same search; MaisLinhas decides whether
    // there can be any.
    connect(dbg, &DataGrid::fimDasLinhas, this, &TfrmCadPreContrato::MaisLinhas);
    // Matches the three pages that stand before those of the saved sale: "Dados Cadastrais",
    // "Titular" and "Endereços".
    QtdAbasFixas = 3;
    // MontaQry passes the index of the chosen item as localizarPor, so the order of these items is
    // part of the search logic. Index 1, the client's name, is the default.
    cmbLocalizaPor->addItems({QStringLiteral("Cod Contrato"), QStringLiteral("Nome do Cliente"), QStringLiteral("Cidade"),
                              QStringLiteral("Filial"), QStringLiteral("Cód. Venda App")});
    cmbLocalizaPor->setCurrentIndex(1);
    chkSomenteExcluidas = new QCheckBox(QStringLiteral("Somente Vendas Excluídas"), PNL);
    chkSomenteExcluidas->setObjectName(QStringLiteral("chkSomenteExcluidas"));
    chkSomenteExcluidas->setProperty("Tag", op::SomenteExcluidas);
    // The box joins the search bar if the panel has a horizontal layout; otherwise it remains a
    // plain child of the panel.
    if (auto *barra = qobject_cast<QHBoxLayout *>(PNL->layout()))
        barra->addWidget(chkSomenteExcluidas);
    ToolButton1 = new QToolButton(this);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setText(QStringLiteral("Histórico"));
    ToolBar1->addWidget(ToolButton1);
    connect(ToolButton1, &QToolButton::clicked, this, [this] { ToolButton1Click(); });

    // ---- "Dados Cadastrais"
    pgcDados->setTabText(0, QStringLiteral("Dados Cadastrais"));
    // The sale's fields scroll inside their page, so the window and its page tabs fit a notebook's screen.
    QWidget *p0 = AreaRolavel(tbsPrincipal);
    auto *f0 = new QFormLayout(p0);
    edtCdContrato = novoTexto(p0, "edtCdContrato", 10);
    // Zero is what a sale without a contract number carries; cbTipoVendaChange puts it back for
    // types that do not demand one.
    edtCdContrato->setText(QStringLiteral("0"));
    medtDtVenda = novoTexto(p0, "medtDtVenda");
    // With a mask, QLineEdit's text() leaves out the blank characters, so an empty date reads as
    // two slashes and dataDoTexto makes it invalid.
    medtDtVenda->setInputMask(QStringLiteral("99/99/9999;_"));
    EdtHora = novoTexto(p0, "EdtHora");
    EdtHora->setInputMask(QStringLiteral("99:99;_"));
    cbTipoVenda = novaLista(p0, "cbTipoVenda");
    edtFuncionario = novoTexto(p0, "edtFuncionario");
    edtFuncionario->setReadOnly(true);
    btnFuncionario = new QToolButton(p0);
    btnFuncionario->setObjectName(QStringLiteral("btnFuncionario"));
    btnFuncionario->setText(QStringLiteral("..."));
    auto *linhaFunc = new QHBoxLayout();
    linhaFunc->addWidget(edtFuncionario);
    linhaFunc->addWidget(btnFuncionario);
    cbFilial = novaLista(p0, "cbFilial");
    cbConvenio = novaLista(p0, "cbConvenio");
    cbDiaPgto = novaLista(p0, "cbDiaPgto");
    // Day d sits at index d - 1. Other methods rely on this: they select with day() - 1 and save
    // currentIndex() + 1.
    for (int d = 1; d <= 31; ++d)
        cbDiaPgto->addItem(QString::number(d), d);
    cbFormaPagamento = novaLista(p0, "cbFormaPagamento");
    // The index is what gets saved as formaPagamento, and SetFields selects by it, so these items
    // must keep their order.
    cbFormaPagamento->addItems({QStringLiteral("Carnê"), QStringLiteral("Boleto"), QStringLiteral("Débito Automático"),
                                QStringLiteral("Domicílio"), QStringLiteral("Recorrente (Cartão de Crédito)")});
    lblContratoIndicado = new QLabel(QStringLiteral("Contrato Indicação"), p0);
    edtContratoIndicado = novoTexto(p0, "edtContratoIndicado");
    edtContratoIndicado->setReadOnly(true);
    btnContratoIndicado = new QToolButton(p0);
    btnContratoIndicado->setObjectName(QStringLiteral("btnContratoIndicado"));
    btnContratoIndicado->setText(QStringLiteral("..."));
    auto *linhaIndicado = new QHBoxLayout();
    linhaIndicado->addWidget(edtContratoIndicado);
    linhaIndicado->addWidget(btnContratoIndicado);
    edtVendaApp = novoTexto(p0, "edtVendaApp");
    edtVendaApp->setReadOnly(true);
    cbPromocao = novaLista(p0, "cbPromocao");
    mmoOBS = new QPlainTextEdit(p0);
    mmoOBS->setObjectName(QStringLiteral("mmoOBS"));
    cbUltimaPublicidade = novaLista(p0, "cbUltimaPublicidade");
    cbUltimaPublicidade2 = novaLista(p0, "cbUltimaPublicidade2");
    medtDtRegistro = novoTexto(p0, "medtDtRegistro");
    medtDtRegistro->setReadOnly(true);
    lblAtencao = new QLabel(QStringLiteral("ATENÇÃO!"), p0);
    lblJustificativa = new QLabel(QStringLiteral("A data da venda é anterior em mais de 5 dias à data de registro. Informe o motivo do atraso:"), p0);
    mmoJustificativaAtraso = new QPlainTextEdit(p0);
    mmoJustificativaAtraso->setObjectName(QStringLiteral("mmoJustificativaAtraso"));
    f0->addRow(QStringLiteral("Contrato"), edtCdContrato);
    f0->addRow(QStringLiteral("Data da Venda"), medtDtVenda);
    f0->addRow(QStringLiteral("Hora"), EdtHora);
    f0->addRow(QStringLiteral("Tipo de Venda"), cbTipoVenda);
    f0->addRow(QStringLiteral("Vendedor"), linhaFunc);
    f0->addRow(QStringLiteral("Filial"), cbFilial);
    f0->addRow(QStringLiteral("Convênio"), cbConvenio);
    f0->addRow(QStringLiteral("Dia de Pagamento"), cbDiaPgto);
    f0->addRow(QStringLiteral("Forma de Pagamento"), cbFormaPagamento);
    f0->addRow(lblContratoIndicado, linhaIndicado);
    f0->addRow(QStringLiteral("Cód. Venda App"), edtVendaApp);
    f0->addRow(QStringLiteral("Promoção"), cbPromocao);
    f0->addRow(QStringLiteral("Observações"), mmoOBS);
    f0->addRow(QStringLiteral("Publicidade"), cbUltimaPublicidade);
    f0->addRow(QStringLiteral("Publicidade 2"), cbUltimaPublicidade2);
    f0->addRow(QStringLiteral("Data de Registro"), medtDtRegistro);
    f0->addRow(lblAtencao, lblJustificativa);
    f0->addRow(QString(), mmoJustificativaAtraso);

    // ---- "Titular"
    auto *p1 = new QWidget(pgcDados);
    p1->setObjectName(QStringLiteral("tsTitular"));
    // The pages are put at fixed positions, 1 here and 2 for the addresses. A failed validation
    // opens a page by its index, so moving a tab would send the user to the wrong page.
    pgcDados->insertTab(1, p1, QStringLiteral("Titular"));
    auto *f1 = new QFormLayout(p1);
    rbPessoaFisica = new QRadioButton(QStringLiteral("Pessoa Física"), p1);
    rbPessoaFisica->setObjectName(QStringLiteral("rbPessoaFisica"));
    rbPessoaJuridica = new QRadioButton(QStringLiteral("Pessoa Jurídica"), p1);
    rbPessoaJuridica->setObjectName(QStringLiteral("rbPessoaJuridica"));
    // Set before toggled is connected. PessoaFisicaJuridicaClick touches actBaixarModeloExcel,
    // which is created further down, so it must not run yet.
    rbPessoaFisica->setChecked(true);
    auto *linhaTipo = new QHBoxLayout();
    linhaTipo->addWidget(rbPessoaFisica);
    linhaTipo->addWidget(rbPessoaJuridica);
    lblCPF = new QLabel(QStringLiteral("CPF*"), p1);
    medtCPF = novoTexto(p1, "medtCPF");
    lblNome = new QLabel(QStringLiteral("Nome do Cliente*"), p1);
    edtNome = novoTexto(p1, "edtNome", 80);
    medtDtNascimento = novoTexto(p1, "medtDtNascimento");
    medtDtNascimento->setInputMask(QStringLiteral("99/99/9999;_"));
    lblApelido = new QLabel(QStringLiteral("Apelido"), p1);
    edtApelido = novoTexto(p1, "edtApelido", 80);
    edtRG = novoTexto(p1, "edtRG", 20);
    cbEstadoCivil = novaLista(p1, "cbEstadoCivil");
    cbProfissao = novaLista(p1, "cbProfissao");
    cbReligiao = novaLista(p1, "cbReligiao");
    cbGenero = novaLista(p1, "cbGenero");
    edtEmail = novoTexto(p1, "edtEmail", 50);
    medtCelular = novoTexto(p1, "medtCelular", 20);
    medtTelefone = novoTexto(p1, "medtTelefone", 40);
    lblTelefoneAntigo = new QLabel(QStringLiteral("Telefone antigo:"), p1);
    lblTelefoneAntigo->setObjectName(QStringLiteral("lblTelefoneAntigo"));
    cbRecebeEmailSMS = novaLista(p1, "cbRecebeEmailSMS");
    // DadosDaTela saves true for index 0, so "Sim" has to stay first.
    cbRecebeEmailSMS->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    cbAssinaturaEletronica = novaLista(p1, "cbAssinaturaEletronica");
    // The index is stored as it is in nnAssinaturaEletronica, and a new sale starts at aeNao, so
    // this order is fixed too.
    cbAssinaturaEletronica->addItems({QStringLiteral("Não"), QStringLiteral("Por E-mail"), QStringLiteral("Por SMS"),
                                      QStringLiteral("Whatsapp")});
    f1->addRow(QString(), linhaTipo);
    f1->addRow(lblCPF, medtCPF);
    f1->addRow(lblNome, edtNome);
    f1->addRow(QStringLiteral("Data de Nascimento"), medtDtNascimento);
    f1->addRow(lblApelido, edtApelido);
    f1->addRow(QStringLiteral("RG"), edtRG);
    f1->addRow(QStringLiteral("Estado Civil"), cbEstadoCivil);
    f1->addRow(QStringLiteral("Profissão"), cbProfissao);
    f1->addRow(QStringLiteral("Religião"), cbReligiao);
    f1->addRow(QStringLiteral("Gênero"), cbGenero);
    f1->addRow(QStringLiteral("E-mail"), edtEmail);
    f1->addRow(QStringLiteral("Celular"), medtCelular);
    f1->addRow(QStringLiteral("Telefone"), medtTelefone);
    f1->addRow(QString(), lblTelefoneAntigo);
    f1->addRow(QStringLiteral("Receber Informações por e-mail e sms?"), cbRecebeEmailSMS);
    f1->addRow(QStringLiteral("Enviar Assinatura eletrônica?"), cbAssinaturaEletronica);

    // ---- "Endereços"
    auto *p2 = new QWidget(pgcDados);
    p2->setObjectName(QStringLiteral("tsEnderecos"));
    pgcDados->insertTab(2, p2, QStringLiteral("Endereços"));
    auto *f2 = new QHBoxLayout(p2);
    auto *reside = new QFormLayout();
    auto *cobra = new QFormLayout();
    f2->addLayout(reside);
    f2->addLayout(cobra);
    // One row pairs a residence field with its billing twin. It holds addresses of the member
    // pointers, because the fields do not exist yet: the loop creates them and stores them through
    // r and c.
    struct Par {
        QLineEdit **r, **c;
        const char *nr, *nc, *rotulo;
        int tam;
    };
    const Par pares[] = {
        {&edtEndereco, &edtEnderecoCobra, "edtEndereco", "edtEnderecoCobra", "Endereço", 100},
        {&edtNumero, &edtNumeroCobra, "edtNumero", "edtNumeroCobra", "Número", 10},
        {&edtPontoRef, &edtPontoRefCobra, "edtPontoRef", "edtPontoRefCobra", "Ponto de Referência", 80},
        {&edtComplemento, &edtComplementoCobra, "edtComplemento", "edtComplementoCobra", "Complemento", 80},
        {&edtBairro, &edtBairroCobra, "edtBairro", "edtBairroCobra", "Bairro", 80},
        {&edtCidade, &edtCidadeCobra, "edtCidade", "edtCidadeCobra", "Cidade", 80},
        {&edtDistrito, &edtDistritoCobra, "edtDistrito", "edtDistritoCobra", "Distrito", 80},
        {&edtCidadeDistrito, &edtCidadeDistritoCobra, "edtCidadeDistrito", "edtCidadeDistritoCobra", "Cidade do Distrito", 80},
        {&edtCEP, &edtCEPCobra, "edtCEP", "edtCEPCobra", "CEP", 10},
    };
    for (const Par &p : pares) {
        *p.r = novoTexto(p2, p.nr, p.tam);
        *p.c = novoTexto(p2, p.nc, p.tam);
        // The labels are plain char literals with accented letters, hence UTF-8, where the object
        // names get by with Latin-1.
        reside->addRow(QString::fromUtf8(p.rotulo), *p.r);
        cobra->addRow(QString::fromUtf8(p.rotulo) + QStringLiteral(" (Cobrança)"), *p.c);
        CopiaParaCobranca(*p.r, *p.c);
    }
    // Some billing fields pull another residence field into the billing address when they change.
    CopiaCruzada(edtDistritoCobra, edtBairro, edtBairroCobra);
    // These copies can chain. A change of the billing CEP rewrites the billing "Cidade do
    // Distrito" from the residence, and if that text changes, the billing city is rewritten in
    // turn.
    CopiaCruzada(edtCidadeDistritoCobra, edtCidade, edtCidadeCobra);
    CopiaCruzada(edtCEPCobra, edtCidadeDistrito, edtCidadeDistritoCobra);
    CopiaCruzada(edtComplementoCobra, edtPontoRef, edtPontoRefCobra);

    // ---- the pages of the saved sale
    auto pagina = [this](const char *nome, const QString &titulo) {
        auto *w = Nomeado<QWidget>(pgcDados, nome);
        pgcDados->addTab(w, titulo);
        return w;
    };
    tsServicos = pagina("tsServicos", QStringLiteral("Serviços"));
    tsDependentes = pagina("tsDependentes", QStringLiteral("Dependentes"));
    tsCobertura = pagina("tsCobertura", QStringLiteral("Cobertura Benef."));
    tsAnexos = pagina("tsAnexos", QStringLiteral("Anexos"));
    auto *la = new QVBoxLayout(tsAnexos);
    btnConcluiCadastro = new QPushButton(QStringLiteral("Concluir Cadastro"), tsAnexos);
    btnConcluiCadastro->setObjectName(QStringLiteral("btnConcluiCadastro"));
    btnAtivar = new QPushButton(QStringLiteral("Ativar Pré-Contrato"), tsAnexos);
    btnAtivar->setObjectName(QStringLiteral("btnAtivar"));
    btnAtivar->setProperty("Tag", op::Ativar);
    la->addWidget(btnConcluiCadastro);
    la->addWidget(btnAtivar);
    la->addStretch();
    // The services of the sale, at the top of their page.
    PaginaServicos = new TPaginaServicosVenda(tsServicos);
    (new QVBoxLayout(tsServicos))->addWidget(PaginaServicos);
    // "-- NENHUMA --" at index 0 counts as a decision; a combo with nothing selected, index -1,
    // does not.
    PaginaServicos->PromocaoEscolhida = [this] { return cbPromocao->currentIndex() >= 0; };
    // Reads both combos when asked, so a change not yet saved already counts. The agreement is
    // queried for a key above 0 and otherwise zeroes nothing. The promotion is looked up in
    // Promocoes by key, and a null pointer says that none applies.
    PaginaServicos->FlagsDeCarencia = [this] {
        const int idConv = ui::CbbChaveEscolhida(cbConvenio);
        const bool zera = idConv > 0 && db::Volte(QStringLiteral("select flZeraCarencia from cntConvenioEmpresa where idConvenioEmpresa = :c"),
                                                  QStringLiteral("flZeraCarencia"), {{QStringLiteral("c"), idConv}}, false).toBool();
        const int idPromo = ui::CbbChaveEscolhida(cbPromocao);
        for (const auto &p : Promocoes)
            if (p.idPromocao == idPromo && idPromo > 0)
                return venda::FlagsCarenciaDe(zera, &p);
        return venda::FlagsCarenciaDe(zera, nullptr);
    };
    PaginaDependentes = new TPaginaDependentesVenda(tsDependentes);
    (new QVBoxLayout(tsDependentes))->addWidget(PaginaDependentes);
    // This is a copy of the function, so both pages judge waiting periods alike, but a later
    // replacement on the services page would not reach this one.
    PaginaDependentes->FlagsDeCarencia = PaginaServicos->FlagsDeCarencia;
    PaginaDependentes->MostraServicos = [this] { pgcDados->setCurrentWidget(tsServicos); PaginaServicos->cbbServico->setFocus(); };
    PaginaCobertura = new TPaginaCoberturaVenda(tsCobertura);
    (new QVBoxLayout(tsCobertura))->addWidget(PaginaCobertura);
    RolaNoLugar(PaginaCobertura);
    // SetFields and AposExecutarGravacao hide the coverage tab; it returns here once the services
    // page reports coverage. With false the tab keeps the state it has.
    PaginaServicos->ServicosListados = [this](bool cobertura) {
        if (cobertura)
            pgcDados->setTabVisible(pgcDados->indexOf(tsCobertura), true);
    };

    // "Baixar Modelo Excel" of the dependants list's pop-up: the sheet a company fills, for a company holder.
    actBaixarModeloExcel = new QAction(QStringLiteral("Baixar Modelo Excel"), this);
    actBaixarModeloExcel->setObjectName(QStringLiteral("actBaixarModeloExcel"));
    actBaixarModeloExcel->setEnabled(false);
    // One action serves the page's context menu and the options menu, so a single setEnabled
    // governs both.
    tsDependentes->addAction(actBaixarModeloExcel);
    tsDependentes->setContextMenuPolicy(Qt::ActionsContextMenu);
    PaginaDependentes->btnOpcoes->menu()->insertAction(PaginaDependentes->ImportarDependentesExcel1, actBaixarModeloExcel);
    connect(actBaixarModeloExcel, &QAction::triggered, this, [this] { BaixarModeloExcelClick(); });

    // ---- handlers
    connect(cbTipoVenda, qOverload<int>(&QComboBox::activated), this, [this] { cbTipoVendaChange(); });
    // Like the sale type above, this listens to activated, which fires for a choice by the user
    // and not for setCurrentIndex. Loading a sale therefore does not run these handlers, and code
    // that sets the type itself has to call cbTipoVendaChange.
    connect(cbFilial, qOverload<int>(&QComboBox::activated), this, [this] { cbFilialChange(); });
    connect(btnFuncionario, &QToolButton::clicked, this, [this] { edtFuncionarioRightButtonClick(); });
    connect(btnContratoIndicado, &QToolButton::clicked, this, [this] { edtContratoIndicadoRightButtonClick(); });
    connect(medtCPF, &QLineEdit::editingFinished, this, [this] { medtCPFExit(); });
    connect(medtDtVenda, &QLineEdit::editingFinished, this, [this] { medtDtVendaExit(); });
    connect(EdtHora, &QLineEdit::editingFinished, this, [this] { EdtHoraExit(); });
    connect(edtCdContrato, &QLineEdit::editingFinished, this, [this] { edtCdContratoExit(); });
    connect(edtCEP, &QLineEdit::editingFinished, this, [this] { edtCEPExit(); });
    connect(rbPessoaFisica, &QRadioButton::toggled, this, [this] { PessoaFisicaJuridicaClick(); });
    connect(btnConcluiCadastro, &QPushButton::clicked, this, [this] { btnConcluiCadastroClick(); });
    connect(btnAtivar, &QPushButton::clicked, this, [this] { btnAtivarClick(); });
    // A page is loaded when its tab becomes current, not when the record is. The key is handed
    // over before the page's show method runs, or the page would still work on the sale seen
    // before.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int) {
        if (pgcDados->currentWidget() == tsAnexos)
            tsAnexosShow();
        if (pgcDados->currentWidget() == tsCobertura) {
            PaginaCobertura->idVenda = Gravada.dados.idVenda;
            PaginaCobertura->tsDepenCoberturaShow();
        }
        if (pgcDados->currentWidget() == tsDependentes) {
            PaginaDependentes->idVenda = Gravada.dados.idVenda;
            PaginaDependentes->tbsDependentesShow();
        }
        if (pgcDados->currentWidget() == tsServicos) {
            PaginaServicos->idVenda = Gravada.dados.idVenda;
            PaginaServicos->PermiteAlteracaoCPD = PermiteAlteracaoCPD;
            PaginaServicos->ts4Show();
        }
    });

    // The sale's invoices at the bottom of the services page and its files on the attachments page.
    frameFaturas = new TframeFaturasVenda(tsServicos);
    // tsServicos already has a layout with PaginaServicos in it, so the invoices go beneath. A
    // widget takes one layout, so a new one is made only if none is found.
    auto *ls = qobject_cast<QBoxLayout *>(tsServicos->layout());
    if (!ls)
        ls = new QVBoxLayout(tsServicos);
    ls->addWidget(frameFaturas);
    frameFaturas->MostraCobertura = [this] { pgcDados->setCurrentWidget(tsCobertura); };
    frameAnexos = new TframeAnexosVenda(tsAnexos);
    // Replaces the frame's own flag by the window's. From here on an upload or deletion in the
    // frame is seen by tbtIncluiClick, tbtCancelaClick and tbtGravaClick.
    frameAnexos->ArquivoEmProcesso = &ArquivoEmProcesso;
    // Goes above the two buttons, and the stretch of 1 gives the lists the free height.
    la->insertWidget(0, frameAnexos, 1);
    // A second listener on the same signal. Qt calls them in the order of connection, so
    // PaginaServicos is loaded before the invoices below it.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int) {
        if (pgcDados->currentWidget() == tsServicos)
            frameFaturas->Carrega(ChaveID);
        else if (pgcDados->currentWidget() == tsAnexos)
            frameAnexos->Carrega(ChaveID);
    });

    // The desktop's defaults; tests replace them.
    EscolheFuncionario = [this](bool restrito) {
        // An empty map means that no employee was taken. idCargo is added if the query has that
        // column; otherwise the caller reads it as 0.
        QVariantMap r;
        auto *f = new TfrmListaFuncionarioAtivo(this);
        f->flPreContrato = restrito;
        f->idTipoVenda = ui::CbbChaveEscolhida(cbTipoVenda);
        f->idFilial = ui::CbbChaveEscolhida(cbFilial);
        if (f->exec() == QDialog::Accepted && f->qry.active() && !f->qry.eof()) {
            r[QStringLiteral("idFuncionario")] = f->qry.fieldByName(QStringLiteral("idFuncionario")).value();
            r[QStringLiteral("nmFuncionario")] = f->qry.fieldByName(QStringLiteral("nmFuncionario")).value();
            if (f->qry.hasField(QStringLiteral("idCargo")))
                r[QStringLiteral("idCargo")] = f->qry.fieldByName(QStringLiteral("idCargo")).value();
        }
        // The dialog owns the query, so it is deleted after the values have been copied out.
        delete f;
        return r;
    };
    // VerificaPessoa fills id by reference, and the id is used if the answer is true. The caller
    // reads 0 as no person.
    EscolhePessoa = [](const QString &documento, bool pessoaFisica) {
        int id = 0;
        return VerificaPessoa(QString(), documento, true, id, pessoaFisica) ? id : 0;
    };
    // The three outputs are written on success alone, so a failed lookup leaves the caller's
    // strings untouched.
    ConsultaCEP = [](const QString &cep, QString &rua, QString &bairro, QString &cidade) {
        TEndereco e;
        const auto r = TConsultaCEP::GetCEPXML(TConsultaCEP::URLBase(Local->Ini.get(), Local->nmSistema), cep, e);
        if (!r.ok())
            return false;
        rua = e.Logradouro;
        bairro = e.Bairro;
        cidade = e.Cidade;
        return true;
    };
    EscolheContrato = [this]() { return contrato::EscolheContrato(this).value(QStringLiteral("idContrato")).toInt(); };
    EscolhePasta = [this]() {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Selecione uma pasta para baixar os arquivos:"));
    };
}

TfrmCadPreContrato::~TfrmCadPreContrato() = default;

// Opened with ChaveID already set, the window goes straight to that sale. PreencheSolicitacao
// makes MontaQry filter by the key, and AbreLista must come before SetFields, which reads the
// current row of QRY.
void TfrmCadPreContrato::FormShow()
{
    PermiteAlteracaoCPD = Local->TemPermissao(op::AlteracaoCPD);
    chkSomenteExcluidas->setChecked(false);
    chkSomenteExcluidas->setEnabled(Local->TemPermissao(op::SomenteExcluidas));
    TfrmCad_SPMestreDetalhe::FormShow();
    // Repeated after the base class's FormShow, so that the permission has the last word on this
    // box.
    chkSomenteExcluidas->setEnabled(Local->TemPermissao(op::SomenteExcluidas));
    if (ChaveID > 0) {
        PreencheSolicitacao = true;
        AbreLista(true);
        SetFields();
        AbrePaginaDados();
        pgcDados->setCurrentIndex(0);
    }
}

// Turns the state of the window into a FiltroLista, has MontaQryVendas write the SQL, and loads
// text and parameters into QRY. Opening the query is left to the caller.
void TfrmCadPreContrato::MontaQry(bool PreencherCampos)
{
    PermiteVisibilidadeFilial = Local->TemPermissao(op::VisibilidadeFilial);
    FiltroLista f;
    f.somenteExcluidas = chkSomenteExcluidas->isChecked();
    const TOperacao op = GetOp();
    // When one record is wanted, the filter is its key. Without a key, -1 marks a filter that must
    // match nothing, and the SQL is changed for it further down.
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos || PreencheSolicitacao)
        f.idVenda = ChaveID > 0 ? ChaveID : -1;
    if (op == TOperacao::l) {
        f.localizarPor = cmbLocalizaPor->currentIndex();
        f.texto = EdtTextoLocaliza->text();
        // While paging, the filter of the search on screen is taken whole, with its raised page
        // count, so text typed since then does not alter the list halfway.
        if (Paginando)
            f = BuscaAtual;
    }
    ConsultaLista c;
    try {
        c = MontaQryVendas(*Local, f);
    } catch (const std::invalid_argument &) {
        // A value that MontaQryVendas rejects is reported, and the query is built again with
        // lpNenhum in place of the chosen search field, so the list still gets a valid query.
        Local->MSG_OK(QStringLiteral("O valor digitado não é válido!"));
        f.localizarPor = lpNenhum;
        c = MontaQryVendas(*Local, f);
    }
    // Gives a query with the usual columns and no rows. replace changes each occurrence in the
    // text, subqueries included, and depends on the word being in lower case with a blank on both
    // sides.
    if (f.idVenda < 0)
        c.sql.replace(QStringLiteral(" where "), QStringLiteral(" where false and "));
    // Kept for MaisLinhas: the filter to repeat the search, and the limit to tell whether the
    // result was cut off. A limit of 0 turns paging off for queries that are not a search.
    BuscaAtual = f;
    LimiteBusca = op == TOperacao::l ? c.limite : 0;
    CompletaLinhasVendas(QRY);
    QRY.clearParams();
    QRY.setSQL(c.sql);
    QRY.bind(c.params);
    Local->SalvaTextoSQL(&QRY, QStringLiteral("PreContrato_MontaQry.SQL"));
}

// Loads more of the current search by running it again with paginas raised by one. Fewer rows than
// the limit mean that the list is complete: with a limit of 200 and 150 rows there is nothing to
// fetch.
void TfrmCadPreContrato::MaisLinhas()
{
    if (LimiteBusca <= 0 || QRY.recordCount() < LimiteBusca || GetOp() != TOperacao::b)
        return;
    ExecutaAcao([this] {
        // The grid's row is brought into the query before the key is read, because running the
        // search again loses the position.
        dbg->syncCurrentRow();
        const QVariant atual = !QRY.isEmpty() && !QRY.eof() ? QRY.value(QStringLiteral("idVenda")) : QVariant();
        ++BuscaAtual.paginas;
        Paginando = true;
        // MontaQry applies the search, and Paginando with it, in operation l, so the window leaves
        // b while fetching. Both are put back on the normal path and in the catch; otherwise a
        // failed fetch would leave the window in listing mode. The exception then goes on to
        // ExecutaAcao.
        SetOp(TOperacao::l);
        try {
            AbreLista(false);
        } catch (...) {
            Paginando = false;
            SetOp(TOperacao::b);
            throw;
        }
        Paginando = false;
        SetOp(TOperacao::b);
        MostraQuantidade();
        // The row that was current stays current.
        if (!atual.isValid() || !QRY.locate(QStringLiteral("idVenda"), atual))
            QRY.first();
        dbg->selectRow(QRY.recNo());
    });
}

void TfrmCadPreContrato::SetVisible()
{
    // Cleared first, so a second call does not add the columns twice.
    dbg->clearColumns();
    AdicionaColuna(QStringLiteral("cdContrato"), QStringLiteral("Contrato"), 70, Qt::AlignLeft, dbg);
    AdicionaColuna(QStringLiteral("dtVenda"), QStringLiteral("Dt. Venda"), 80, Qt::AlignLeft, dbg);
    AdicionaColuna(QStringLiteral("nmCliente"), QStringLiteral("Cliente"), 220, Qt::AlignLeft, dbg);
    AdicionaColuna(QStringLiteral("dsEndereco"), QStringLiteral("Endereço"), 200, Qt::AlignLeft, dbg);
    AdicionaColuna(QStringLiteral("nnNumero"), QStringLiteral("Número"), 60, Qt::AlignLeft, dbg);
    AdicionaColuna(QStringLiteral("nmBairro"), QStringLiteral("Bairro"), 120, Qt::AlignLeft, dbg);
    AdicionaColuna(QStringLiteral("nmCidade"), QStringLiteral("Cidade"), 120, Qt::AlignLeft, dbg);
    AdicionaColuna(QStringLiteral("nmFilial"), QStringLiteral("Filial"), 120, Qt::AlignLeft, dbg);
}

void TfrmCadPreContrato::RetornaDados()
{
    // The "or" keeps the sale's own type in the list even if it has been deactivated or is not a
    // pre-contract type. Without it an older sale would open with no type selected.
    ui::MontaCbbNaChave(cbTipoVenda,
                        QStringLiteral("select idTipoVenda, nmTipoVenda from comTipoVenda"
                                       " where (flPreContrato and not flDesativado) or idTipoVenda = :t order by nmTipoVenda"),
                        QStringLiteral("idTipoVenda"), QStringLiteral("nmTipoVenda"), QStringLiteral("--SELECIONE UM TIPO --"),
                        idTipoVenda, {{QStringLiteral("t"), idTipoVenda}});
    // A null flDesativado counts as active.
    ui::MontaCbbNaChave(cbFilial, QStringLiteral("select idFilial, nmFilial from tbgFilial where not coalesce(flDesativado, false)"
                                                 " order by nmFilial"),
                        QStringLiteral("idFilial"), QStringLiteral("nmFilial"), QStringLiteral("-- SELECIONE UMA FILIAL"), idFilial);
    ui::MontaCbbNaChave(cbEstadoCivil, QStringLiteral("select idEstadoCivil, dsEstadoCivil from tbgEstadoCivil order by dsEstadoCivil"),
                        QStringLiteral("idEstadoCivil"), QStringLiteral("dsEstadoCivil"), QString(), idEstadoCivil);
    // Rows whose name is null or blank are left out, as they would show as empty items.
    ui::MontaCbbNaChave(cbReligiao, QStringLiteral("select idReligiao, nmReligiao from tbgReligiao where coalesce(trim(nmReligiao), '') <> ''"
                                                   " order by nmReligiao"),
                        QStringLiteral("idReligiao"), QStringLiteral("nmReligiao"), QString(), idReligiao);
    ui::MontaCbbNaChave(cbProfissao, QStringLiteral("select idProfissao, nmProfissao from tbgProfissao order by nmProfissao"),
                        QStringLiteral("idProfissao"), QStringLiteral("nmProfissao"), QString(), idProfissao);
    const QString publicidade = QStringLiteral("select idUltimaPublicidade, dsUltimaPublicidade from tbgUltimaPublicidade"
                                               " order by dsUltimaPublicidade");
    ui::MontaCbbNaChave(cbUltimaPublicidade, publicidade, QStringLiteral("idUltimaPublicidade"), QStringLiteral("dsUltimaPublicidade"),
                        QStringLiteral("-- SELECIONE UMA PUBLICIDADE"), idUltimaPublicidade);
    ui::MontaCbbNaChave(cbUltimaPublicidade2, publicidade, QStringLiteral("idUltimaPublicidade"),
                        QStringLiteral("dsUltimaPublicidade"), QStringLiteral("-- SELECIONE UMA PUBLICIDADE"), idUltimaPublicidade2);
    ui::MontaCbbNaChave(cbGenero, QStringLiteral("select idGenero, dsGenero from tbgGenero order by dsGenero"),
                        QStringLiteral("idGenero"), QStringLiteral("dsGenero"), QString(), idGenero);
    MontaConvenios(idCargo, idFilial);
    // Last, because it reads the sale type and the branch from the combos filled above.
    MontaPromocao();
}

// Lists agreements not yet expired that are open to everyone or linked to both the given branch
// and the given job; one link alone is not enough. The second half of the union adds the sale's
// own agreement, so an expired one still shows in its sale, and union drops the duplicate when
// both halves return it.
void TfrmCadPreContrato::MontaConvenios(int idCargoConvenio, int idFilialConvenio)
{
    ui::MontaCbbNaChave(cbConvenio, QStringLiteral(
        "select CE.idConvenioEmpresa, PJ.nmRazaoSocial from cntConvenioEmpresa CE"
        "  left join tbgPessoaJuridica PJ on PJ.idPessoa = CE.idPessoa"
        " where CE.dtFim >= localtimestamp"
        "   and ((exists (select 1 from cntConvenioEmpresaFilial F where F.idConvenioEmpresa = CE.idConvenioEmpresa and F.idFilial = :filial)"
        "         and exists (select 1 from cntConvenioEmpresaCargos C where C.idConvenioEmpresa = CE.idConvenioEmpresa and C.idCargo = :cargo))"
        "        or CE.flLiberaTodos)"
        " union"
        " select CE.idConvenioEmpresa, PJ.nmRazaoSocial from cntConvenioEmpresa CE"
        "  left join tbgPessoaJuridica PJ on PJ.idPessoa = CE.idPessoa where CE.idConvenioEmpresa = :proprio"
        " order by 2"),
        QStringLiteral("idConvenioEmpresa"), QStringLiteral("nmRazaoSocial"), QStringLiteral("--SEM CONVÊNIO"), idConvenio,
        {{QStringLiteral("filial"), idFilialConvenio}, {QStringLiteral("cargo"), idCargoConvenio},
         {QStringLiteral("proprio"), idConvenio}});
}

void TfrmCadPreContrato::MontaPromocao()
{
    // Looks up the promotions for the date, type, branch and job as they stand on screen, with the
    // sale's own promotion passed along. "-- NENHUMA --" takes item 0, so entry k of Promocoes
    // sits at combo index k + 1, and code that goes from one to the other must apply this offset.
    Promocoes = venda::MontaPromocao(dataDoTexto(medtDtVenda->text()), ui::CbbChaveEscolhida(cbTipoVenda),
                                     ui::CbbChaveEscolhida(cbFilial), idCargo, idPromocao);
    cbPromocao->clear();
    cbPromocao->addItem(QStringLiteral("-- NENHUMA --"), 0);
    for (const auto &p : Promocoes)
        cbPromocao->addItem(p.nmPromocao, p.idPromocao);
    cbPromocao->setCurrentIndex(0);
    cbPromocao->setEnabled(!Promocoes.isEmpty());
    if (idPromocao > 0) {
        // Returns to the sale's own promotion if it is in the list. Index 3 reads Promocoes.at(2);
        // index 0 cannot come up, since that item has key 0 and idPromocao is above 0. A mandatory
        // promotion locks the combo.
        const int i = ui::CbbIndiceDoObjeto(cbPromocao, idPromocao);
        if (i >= 0) {
            cbPromocao->setCurrentIndex(i);
            if (Promocoes.at(i - 1).flObrigatoria)
                cbPromocao->setEnabled(false);
        }
    }
}

// Run after MontaPromocao when the user changes the type, branch or salesman, so a mandatory
// promotion replaces the one selected. Loading a saved sale does not come through here, so its
// stored choice stands. A negative index means that no promotion is mandatory.
void TfrmCadPreContrato::SelecionaPromocaoObrigatoria()
{
    const int i = IndicePromocaoObrigatoria(Promocoes);
    if (i < 0)
        return;
    cbPromocao->setCurrentIndex(i + 1);
    cbPromocao->setEnabled(false);
}

// Concerns new sales, so an existing one keeps its referral. The chosen contract is wiped before
// the lookup, because it was accepted under the earlier promotion; after a change of date, type or
// branch the user has to choose it again.
void TfrmCadPreContrato::ValidaPromocaoIndicouGanhou()
{
    if (GetOp() != TOperacao::i)
        return;
    idPromocaoIndicouganhou = 0;
    idContratoIndicacao = 0;
    edtContratoIndicado->clear();
    lblContratoIndicado->setVisible(false);
    edtContratoIndicado->setVisible(false);
    btnContratoIndicado->setVisible(false);
    idPromocaoIndicouganhou = PromocaoIndicouGanhou(dataDoTexto(medtDtVenda->text()), ui::CbbChaveEscolhida(cbTipoVenda),
                                                    ui::CbbChaveEscolhida(cbFilial));
    const bool mostra = idPromocaoIndicouganhou > 0;
    lblContratoIndicado->setVisible(mostra);
    edtContratoIndicado->setVisible(mostra);
    btnContratoIndicado->setVisible(mostra);
}

void TfrmCadPreContrato::edtContratoIndicadoRightButtonClick()
{
    // Cancelling the search clears an earlier choice, whereas a refused contract leaves it in
    // place. The key and the text change together, since the key is saved and the text is what the
    // user sees.
    const int id = EscolheContrato ? EscolheContrato() : 0;
    if (id <= 0) {
        idContratoIndicacao = 0;
        edtContratoIndicado->clear();
        return;
    }
    const ResultadoIndicacao r = ValidaContratoIndicacao(id, idPromocaoIndicouganhou);
    if (!r.aceito) {
        Local->MSG_OK(r.mensagem);
        return;
    }
    idContratoIndicacao = id;
    edtContratoIndicado->setText(r.texto);
}

void TfrmCadPreContrato::cbTipoVendaChange()
{
    // The prompt has no positive key and changes nothing.
    const int t = ui::CbbChaveEscolhida(cbTipoVenda);
    if (t <= 0)
        return;
    const TipoVenda tipo = LeTipoVenda(t);
    if (tipo.flExigeContrato) {
        edtCdContrato->setReadOnly(false);
        // The page comes forward first, so the field is visible when it receives the focus.
        pgcDados->setCurrentIndex(0);
        edtCdContrato->setFocus();
    } else {
        edtCdContrato->setReadOnly(true);
        edtCdContrato->setText(QStringLiteral("0"));
    }
    // The order matters: MontaPromocao refills Promocoes and the combo, and the next call selects
    // the mandatory entry from them.
    MontaPromocao();
    SelecionaPromocaoObrigatoria();
    ValidaPromocaoIndicouGanhou();
}

void TfrmCadPreContrato::cbFilialChange()
{
    ValidaPromocaoIndicouGanhou();
    // Agreements and promotions both depend on the branch, so both are rebuilt. idCargo remains
    // that of the salesman already chosen.
    MontaConvenios(idCargo, ui::CbbChaveEscolhida(cbFilial));
    MontaPromocao();
    SelecionaPromocaoObrigatoria();
}

void TfrmCadPreContrato::edtFuncionarioRightButtonClick()
{
    // The employee dialog is given the sale type, so it has to be chosen first.
    if (ui::CbbChaveEscolhida(cbTipoVenda) <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione o Tipo de Venda!"));
        cbTipoVenda->setFocus();
        return;
    }
    // The argument restricts the dialog for users without PermiteAlteracaoCPD. An answer without a
    // positive key leaves the present salesman in place.
    const QVariantMap r = EscolheFuncionario ? EscolheFuncionario(!PermiteAlteracaoCPD) : QVariantMap();
    if (r.value(QStringLiteral("idFuncionario")).toInt() <= 0)
        return;
    // The edit box shows the name alone, so key and job are kept in members. The job also feeds
    // the agreements and promotions, which is why both are rebuilt here.
    idFuncionario = r.value(QStringLiteral("idFuncionario")).toInt();
    idCargo = r.value(QStringLiteral("idCargo")).toInt();
    edtFuncionario->setText(r.value(QStringLiteral("nmFuncionario")).toString().trimmed());
    MontaConvenios(idCargo, ui::CbbChaveEscolhida(cbFilial));
    MontaPromocao();
    SelecionaPromocaoObrigatoria();
}

void TfrmCadPreContrato::PessoaFisicaJuridicaClick()
{
    // The same edit boxes serve a person and a company, so labels and mask change together. The
    // mask decides what fits, 11 digits for a CPF and 14 for a CNPJ, so this has to run before a
    // document is put into medtCPF.
    const bool pf = rbPessoaFisica->isChecked();
    lblCPF->setText(pf ? QStringLiteral("CPF*") : QStringLiteral("CNPJ*"));
    medtCPF->setInputMask(pf ? QStringLiteral("999.999.999-99;_") : QStringLiteral("99.999.999/9999-99;_"));
    lblNome->setText(pf ? QStringLiteral("Nome do Cliente*") : QStringLiteral("Nome Fantasia*"));
    lblApelido->setText(pf ? QStringLiteral("Apelido") : QStringLiteral("Razão Social"));
    // The casts give the braced list one element type, which the loop needs. For a company these
    // fields are disabled but keep their contents.
    for (QWidget *w : {static_cast<QWidget *>(cbGenero), static_cast<QWidget *>(medtDtNascimento),
                       static_cast<QWidget *>(edtRG), static_cast<QWidget *>(cbReligiao),
                       static_cast<QWidget *>(cbProfissao), static_cast<QWidget *>(cbEstadoCivil)})
        w->setEnabled(pf);
    actBaixarModeloExcel->setEnabled(!pf);
}

void TfrmCadPreContrato::BaixarModeloExcelClick()
{
    // A disabled action does not trigger, but the method can also be called directly, so the state
    // is tested here again.
    if (!actBaixarModeloExcel->isEnabled())
        return;
    const QString pasta = EscolhePasta ? EscolhePasta() : QString();
    if (pasta.trimmed().isEmpty())
        return;
    // The answer is an error text, and an empty one means that the sheet was saved.
    const QString erro = BaixaModeloDependentes(Local->Armazenamento().UrlServidorWeb(true), pasta);
    if (!erro.isEmpty()) {
        Local->MSG_OK(erro, true);
        return;
    }
    Local->MSG_OK(QStringLiteral("Download Concluído!"));
}

void TfrmCadPreContrato::medtCPFExit()
{
    // Outside inclusion and alteration, leaving the field has no effect.
    const TOperacao op = GetOp();
    if (op != TOperacao::i && op != TOperacao::u)
        return;
    const bool pf = rbPessoaFisica->isChecked();
    const QString doc = util::RetornaNumeros(medtCPF->text());
    // A missing document is accepted with a warning about the commission; an invalid one, further
    // down, sends the focus back to the field.
    if (doc.isEmpty()) {
        const QString tipo = pf ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
        Local->MSG_OK(QStringLiteral("ATENÇÃO! Esse contrato não comissionará o vendedor por falta do %1!\rPara comissionar, providencie o %1!")
                          .arg(tipo));
        return;
    }
    if (pf ? !util::ValidaCPF(doc) : !util::ValidaCNPJ(doc)) {
        Local->MSG_OK(pf ? QStringLiteral("ATENÇÃO! O número do CPF é inválido!") : QStringLiteral("ATENÇÃO! O número do CNPJ é inválido!"));
        medtCPF->setFocus();
        return;
    }
    // With a person taken, the record fills the form and the user lands on the holder's page with
    // the name selected, so typing replaces it. With 0 the typed document simply stays.
    const int id = EscolhePessoa ? EscolhePessoa(doc, pf) : 0;
    if (id > 0) {
        RetornaPessoa(id);
        pgcDados->setCurrentIndex(pgTitular);
        edtNome->selectAll();
    }
}

void TfrmCadPreContrato::RetornaPessoa(int idPessoaEscolhida)
{
    // Copies a registered person into the holder's fields. If the person is not found or is
    // deceased, nothing is changed and idPessoa keeps its earlier value.
    const PessoaTitular p = LePessoaTitular(idPessoaEscolhida);
    if (!p.encontrada)
        return;
    if (p.falecida) {
        Local->MSG_OK(QStringLiteral("A Pessoa escolhida encontra-se falecida! Defina outro titular para o contrato"));
        return;
    }
    idPessoa = idPessoaEscolhida;
    edtNome->setText(p.nmPessoa);
    // tbtGravaClick passes this label's text to ValidaGravacao, so its wording is data as well as
    // display.
    lblTelefoneAntigo->setText(QStringLiteral("Telefone antigo: ") + p.cdTelefones);
    if (p.flPessoaFisica) {
        edtRG->setText(p.cdRG);
        edtApelido->setText(p.dsApelido);
        // The members change along with the combos, so a later RetornaDados puts the combos back
        // on the same keys.
        idReligiao = p.idReligiao;
        idProfissao = p.idProfissao;
        idEstadoCivil = p.idEstadoCivil;
        idGenero = p.idGenero;
        medtDtNascimento->setText(p.dtNascimento.toString(QStringLiteral("dd/MM/yyyy")));
        ui::PosicionaCbb(cbReligiao, idReligiao);
        ui::PosicionaCbb(cbProfissao, idProfissao);
        ui::PosicionaCbb(cbEstadoCivil, idEstadoCivil);
        ui::PosicionaCbb(cbGenero, idGenero);
    } else {
        medtDtNascimento->clear();
        edtApelido->clear();
        edtRG->clear();
        idReligiao = idProfissao = idEstadoCivil = 0;
        // Gender uses -1 for no choice, where the other keys use 0; DadosDaTela saves the same -1.
        idGenero = -1;
        for (QComboBox *c : {cbReligiao, cbProfissao, cbEstadoCivil, cbGenero})
            c->setCurrentIndex(-1);
    }
    edtCdContrato->setText(QString::number(p.cdContrato));
    // A person without a contract gets the sale type that needs none. The handler is called by
    // hand, because placing the combo from code does not emit activated.
    if (p.cdContrato < 1) {
        ui::PosicionaCbb(cbTipoVenda, TipoVendaSemContrato());
        cbTipoVendaChange();
    }
}

void TfrmCadPreContrato::MostraJustificativa(bool limpa)
{
    // limpa tells a change of the date from the loading of a sale. After a change the fields show
    // if the sale is late, and an earlier reason is cleared for a new one. On loading, a stored
    // reason is shown even if the dates do not call for it.
    const bool atrasada = ExigeJustificativaAtraso(dataDoTexto(medtDtVenda->text()), dataDoTexto(medtDtRegistro->text()));
    const bool mostra = atrasada || (!limpa && !mmoJustificativaAtraso->toPlainText().trimmed().isEmpty());
    if (limpa && atrasada)
        mmoJustificativaAtraso->clear();
    lblAtencao->setVisible(mostra);
    lblJustificativa->setVisible(mostra);
    mmoJustificativaAtraso->setVisible(mostra);
}

void TfrmCadPreContrato::medtDtVendaExit()
{
    const QDate d = dataDoTexto(medtDtVenda->text());
    // While the flag is on, the payment day follows the sale date: 17 March selects index 16,
    // which is day 17. An invalid date leaves the day alone.
    if (isAlteraVencimento && d.isValid())
        cbDiaPgto->setCurrentIndex(d.day() - 1);
    MostraJustificativa(true);
    ValidaPromocaoIndicouGanhou();
}

bool TfrmCadPreContrato::EdtHoraExit()
{
    const QString h = EdtHora->text();
    // An untouched mask comes back as a lone colon, since QLineEdit drops the blanks. 00:00 is
    // refused as well. The false answer is for direct callers; the signal's handler ignores it.
    if (h.trimmed() == QStringLiteral(":") || h == QStringLiteral("  :  ") || h == QStringLiteral("00:00")) {
        Local->MSG_OK(QStringLiteral("Favor Verificar a Hora na ficha de adesão e não tendo essa informação preencher com hora de 08:00"));
        EdtHora->setFocus();
        return false;
    }
    return true;
}

void TfrmCadPreContrato::edtCdContratoExit()
{
    // Text that is not a number converts to 0 and skips the check. The notice informs and does not
    // block the entry.
    const int cd = edtCdContrato->text().trimmed().toInt();
    if (ui::CbbChaveEscolhida(cbTipoVenda) == TipoVendaOSDireitosSuspensos() && cd > 0) {
        const QString aviso = VerificaOSDireitosSuspensos(cd);
        if (!aviso.isEmpty())
            Local->MSG_OK(aviso);
    }
}

void TfrmCadPreContrato::edtCEPExit()
{
    const QString cep = edtCEP->text().trimmed();
    if (cep.isEmpty())
        return;
    // Done before the lookup, so the billing address has the CEP even if the lookup fails.
    edtCEPCobra->setText(cep);
    QString rua, bairro, cidade;
    // A failed lookup leaves the typed address as it is, and the user can fill it in by hand.
    if (!ConsultaCEP || !ConsultaCEP(cep, rua, bairro, cidade))
        return;
    // The residence fields copy themselves into the billing ones.
    edtCidade->setText(cidade);
    edtEndereco->setText(rua);
    edtBairro->setText(bairro);
}

void TfrmCadPreContrato::CopiaParaCobranca(QLineEdit *origem, QLineEdit *destino)
{
    // The copy runs one way at each change, so editing the residence overwrites what was typed in
    // the billing field, while the billing field does not touch the residence. destino is the
    // context object, so the link ends with it.
    connect(origem, &QLineEdit::textChanged, destino, [destino](const QString &t) { destino->setText(t); });
}

void TfrmCadPreContrato::CopiaCruzada(QLineEdit *gatilho, QLineEdit *origem, QLineEdit *destino)
{
    // gatilho supplies just the moment: its own text is ignored, and origem's text at that time is
    // copied.
    connect(gatilho, &QLineEdit::textChanged, destino, [origem, destino] { destino->setText(origem->text()); });
}

void TfrmCadPreContrato::tbtIncluiClick()
{
    if (ArquivoEmProcesso) {
        Local->MSG_OK(kAnexoOcupado, true);
        return;
    }
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    // If the base class did not go into inclusion, the sale on screen is left alone.
    if (GetOp() != TOperacao::i)
        return;
    // Reset before RetornaDados, which would otherwise place the combos on the keys of the sale
    // shown before. A ChaveID of 0 stands for a sale not saved yet.
    idTipoVenda = idConvenio = idCargo = idFilial = idPromocao = idFuncionario = ChaveID = 0;
    idPessoa = idContratoIndicacao = 0;
    idGenero = -1;
    Gravada = VendaGravada();
    RetornaDados();
    MontaConvenios(0, 0);
    // One reading of the server's clock fills the registration date, the sale date and the time,
    // so they agree with each other whatever the workstation says.
    const QDateTime agora = Local->DataServidor();
    medtDtRegistro->setText(agora.toString(QStringLiteral("dd/MM/yyyy")));
    medtDtVenda->setText(agora.toString(QStringLiteral("dd/MM/yyyy")));
    EdtHora->setText(agora.toString(QStringLiteral("HH:mm")));
    cbDiaPgto->setCurrentIndex(agora.date().day() - 1);
    // The user cannot set the payment day of a new sale directly; the flag below lets it follow
    // the sale date instead.
    cbDiaPgto->setEnabled(false);
    isAlteraVencimento = true;
    cbFormaPagamento->setCurrentIndex(fpCarne);
    cbRecebeEmailSMS->setCurrentIndex(1);
    cbAssinaturaEletronica->setCurrentIndex(aeNao);
    edtVendaApp->clear();
    edtFuncionario->clear();
    edtCdContrato->setText(QStringLiteral("0"));
    lblTelefoneAntigo->setText(QStringLiteral("Telefone antigo:"));
    rbPessoaFisica->setChecked(true);
    // Called by hand because setChecked emits toggled on a change only. If the person button was
    // already checked, the mask and labels would not be set.
    PessoaFisicaJuridicaClick();
    btnFuncionario->setVisible(true);
    MostraJustificativa(true);
    ValidaPromocaoIndicouGanhou();
    // Built again because RetornaDados did it before the new sale date was in medtDtVenda.
    MontaPromocao();
}

void TfrmCadPreContrato::VendaDaLinha()
{
    // Without a current row, ChaveID keeps its value.
    if (QRY.active() && !QRY.isEmpty() && !QRY.eof())
        ChaveID = QRY.fieldByName(QStringLiteral("idVenda")).asInteger();
}

void TfrmCadPreContrato::tbtAlteraClick()
{
    if (!QRY.active() || QRY.isEmpty())
        return;
    // The rules look at the sale of the list's current row, the one the alteration opens.
    VendaDaLinha();
    // Users with this permission skip the rules. For the others the sale is read afresh, and an
    // empty reason lets the alteration go on.
    if (!Local->TemPermissao(op::AlteracaoCPD)) {
        const QString motivo = MotivoRecusaAlteracao(*Local, LeVenda(ChaveID), flRetorno);
        if (!motivo.isEmpty()) {
            Local->MSG_OK(motivo);
            return;
        }
        // Without the permission the referral contract remains visible but can no longer be
        // exchanged.
        if (edtContratoIndicado->isVisible())
            btnContratoIndicado->setVisible(false);
    }
    // Taken before the base class opens the alteration, and passed to ValidaGravacao when saving.
    idTipoVendaOriginal = Gravada.dados.idTipoVenda;
    TfrmCad_SPMestreDetalhe::tbtAlteraClick();
}

void TfrmCadPreContrato::tbtCancelaClick()
{
    if (ArquivoEmProcesso) {
        Local->MSG_OK(kAnexoOcupado, true);
        return;
    }
    TfrmCad_SPMestreDetalhe::tbtCancelaClick();
}

void TfrmCadPreContrato::tbtGravaClick()
{
    const TOperacao op = GetOp();
    if (op != TOperacao::i && op != TOperacao::u)
        return;
    if (ArquivoEmProcesso) {
        Local->MSG_OK(kAnexoOcupado, true);
        return;
    }
    // Gathers what the rules need beyond the fields. A new sale is registered at the server's
    // present time, while an alteration keeps the stored date, so an old sale is judged by its own
    // registration and not by today.
    ContextoGravacao ctx;
    ctx.inclusao = op == TOperacao::i;
    ctx.idTipoVendaOriginal = idTipoVendaOriginal;
    ctx.dtRegistro = ctx.inclusao ? Local->DataServidor() : Gravada.dtRegistro;
    ctx.dataContexto = Local->DataServidor().date();
    ctx.promocaoEscolhida = cbPromocao->currentIndex() >= 0;
    ctx.pessoaCarregada = idPessoa > 0;
    ctx.rotuloTelefoneAntigo = lblTelefoneAntigo->text();
    // An empty answer lets the save go on. Otherwise it brings a message, a page index and the
    // object name of a field. The page is opened before the field gets the focus, a name that
    // matches no enabled widget is skipped, and a negative page leaves the user where they are.
    if (const auto f = ValidaGravacao(*Local, DadosDaTela(), ctx)) {
        Local->MSG_OK(f->mensagem, f->erro);
        if (f->pagina >= 0) {
            pgcDados->setCurrentIndex(f->pagina);
            if (auto *w = findChild<QWidget *>(f->campo); w && w->isEnabled())
                w->setFocus();
        }
        return;
    }
    // Tells AposExecutarGravacao that the save was an alteration; it is lowered there again.
    gravacaoAlteracao = op == TOperacao::u;
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
}

venda::DadosVenda TfrmCadPreContrato::DadosDaTela() const
{
    // Takes the values from the widgets, and from members where the screen holds no key: the sale,
    // salesman, holder and referral. Validation and writing each call this, so they work on the
    // same rules of conversion.
    DadosVenda d;
    d.idVenda = ChaveID;
    d.cdContrato = edtCdContrato->text().trimmed().toInt();
    const QDate dv = dataDoTexto(medtDtVenda->text());
    const QTime hora = QTime::fromString(EdtHora->text(), QStringLiteral("HH:mm"));
    // A missing or invalid time becomes midnight. An invalid date gives a null QDateTime, whatever
    // the time says.
    d.dtVenda = dv.isValid() ? QDateTime(dv, hora.isValid() ? hora : QTime(0, 0)) : QDateTime();
    d.dsOBS = mmoOBS->toPlainText();
    d.idTipoVenda = ui::CbbChaveEscolhida(cbTipoVenda);
    d.idFuncionario = idFuncionario;
    d.idFilial = ui::CbbChaveEscolhida(cbFilial);
    d.flPessoaFisica = rbPessoaFisica->isChecked();
    d.nmCliente = edtNome->text().trimmed();
    d.dtNascimento = dataDoTexto(medtDtNascimento->text());
    // A key of 0 or less is saved as 0, the value for no choice; the qMax calls below do the same.
    d.idEstadoCivil = ui::CbbChave(cbEstadoCivil) > 0 ? ui::CbbChave(cbEstadoCivil) : 0;
    d.cdRG = edtRG->text().trimmed();
    d.cdCPF = util::RetornaNumeros(medtCPF->text());
    d.cdTelefones = util::RetornaNumeros(medtTelefone->text());
    d.idReligiao = qMax(0, ui::CbbChave(cbReligiao));
    d.dsEndereco = edtEndereco->text();
    d.nnNumero = edtNumero->text();
    d.dsPontoRef = edtPontoRef->text();
    d.dsComplemento = edtComplemento->text();
    d.nmBairro = edtBairro->text();
    d.nmCidade = edtCidade->text();
    d.nmDistrito = edtDistrito->text();
    d.nmCidadeDistrito = edtCidadeDistrito->text();
    d.cdCEP = edtCEP->text();
    d.dsApelido = edtApelido->text();
    d.idProfissao = qMax(0, ui::CbbChave(cbProfissao));
    d.dsEmail = edtEmail->text().trimmed();
    d.dsFoneSMS = util::RetornaNumeros(medtCelular->text());
    d.flRecebeEmailSMS = cbRecebeEmailSMS->currentIndex() == 0;
    d.nnDiaPgto = cbDiaPgto->currentIndex() + 1;
    d.formaPagamento = qMax(0, cbFormaPagamento->currentIndex());
    d.idUltimaPublicidade = ui::CbbChaveEscolhida(cbUltimaPublicidade);
    d.idUltimaPublicidade2 = ui::CbbChaveEscolhida(cbUltimaPublicidade2);
    d.dsEnderecoCobra = edtEnderecoCobra->text();
    d.nnNumeroCobra = edtNumeroCobra->text();
    d.dsPontoRefCobra = edtPontoRefCobra->text();
    d.dsComplementoCobra = edtComplementoCobra->text();
    d.nmBairroCobra = edtBairroCobra->text();
    d.nmCidadeCobra = edtCidadeCobra->text();
    d.nmDistritoCobra = edtDistritoCobra->text();
    d.nmCidadeDistritoCobra = edtCidadeDistritoCobra->text();
    d.cdCEPCobra = edtCEPCobra->text();
    d.idConvenioEmpresa = ui::CbbChaveEscolhida(cbConvenio);
    d.dsJustificativaAtraso = mmoJustificativaAtraso->toPlainText();
    d.idContratoIndicacao = idContratoIndicacao;
    d.nnAssinaturaEletronica = qMax(0, cbAssinaturaEletronica->currentIndex());
    d.idGenero = cbGenero->currentIndex() >= 0 ? ui::CbbChave(cbGenero) : -1;
    // Index 0 is "-- NENHUMA --" and -1 an empty combo; both are saved as no promotion.
    d.idPromocao = cbPromocao->currentIndex() > 0 ? ui::CbbChave(cbPromocao) : 0;
    d.idPromocaoIndicouGanhou = idPromocaoIndicouganhou;
    d.idPessoa = idPessoa;
    return d;
}

void TfrmCadPreContrato::ExecutaGravacao(TOperacao op)
{
    // TVenda is given the connection of the save in progress, whereas the other handlers build it
    // without one.
    TVenda v(*Local, &ConexaoDaGravacao());
    const DadosVenda d = DadosDaTela();
    if (op == TOperacao::i) {
        const ResultadoInsercao r = v.Insere(d);
        // The insertion yields the key and the contract number. ChaveID must be set here, because
        // AposExecutarGravacao reads the sale back by it.
        ChaveID = r.idVenda;
        edtCdContrato->setText(QString::number(r.cdContrato));
    } else if (op == TOperacao::u) {
        v.Altera(d);
    }
}

void TfrmCadPreContrato::AposExecutarGravacao()
{
    TfrmCad_SPMestreDetalhe::AposExecutarGravacao();
    // Read back so that Gravada holds what was stored; the buttons, the request below and the
    // pages work from it.
    Gravada = LeVenda(ChaveID);
    tsAnexosShow();
    // The request follows a 109000142 user's alteration, after the sale's own commit.
    if (gravacaoAlteracao && PermiteAlteracaoCPD && Gravada.idSolicitacao > 0) {
        try {
            // A failure here is reported and goes no further: the sale itself is already saved.
            TVenda(*Local).MoveSolicitacao(Gravada.idSolicitacao, ui::CbbChaveEscolhida(cbFilial), ui::CbbChaveEscolhida(cbTipoVenda));
            Local->MSG_OK(QStringLiteral("Cadastro de pré-contrato Alterado com Sucesso!"));
        } catch (const std::exception &) {
            Local->MSG_OK(QStringLiteral("Erro: \rNão foi possível Alterar a solicitação ao CPD!"), true);
        }
    }
    gravacaoAlteracao = false;
    Local->MSG_OK(QStringLiteral("INCLUIR OS SERVIÇOS DO PRÉ-CONTRATO.\rSOMENTE APÓS INCLUIR OS SERVIÇOS E CLICAR NO BOTÃO "
                                 "CONCLUIR CADASTRO \rÉ QUE SERÁ ENVIADA A SOLICITAÇÃO DE ATENDIMENTO PARA O CPD!"));
    // Making the page current runs the currentChanged handlers, which load it from ChaveID and
    // Gravada, so both have to be up to date by now.
    pgcDados->setCurrentWidget(tsServicos);
    pgcDados->setTabVisible(pgcDados->indexOf(tsCobertura), false);
}

void TfrmCadPreContrato::SetFields()
{
    if (!QRY.active() || QRY.isEmpty() || QRY.eof())
        return;
    // The row supplies the key, and LeVenda the sale. Beyond that the row is used for the job, the
    // employee's name and the referral contract.
    ChaveID = QRY.fieldByName(QStringLiteral("idVenda")).asInteger();
    Gravada = LeVenda(ChaveID);
    // A reference into Gravada, so Gravada must not be assigned again while d is in use below.
    const DadosVenda &d = Gravada.dados;
    idTipoVenda = d.idTipoVenda;
    idFilial = d.idFilial;
    idConvenio = d.idConvenioEmpresa;
    idPromocao = d.idPromocao;
    idGenero = d.idGenero;
    idEstadoCivil = d.idEstadoCivil;
    idReligiao = d.idReligiao;
    idProfissao = d.idProfissao;
    idUltimaPublicidade = d.idUltimaPublicidade;
    idUltimaPublicidade2 = d.idUltimaPublicidade2;
    idFuncionario = d.idFuncionario;
    // The job is needed by RetornaDados below, which picks agreements and promotions by it.
    idCargo = QRY.fieldByName(QStringLiteral("idCargo")).asInteger();
    idPessoa = d.idPessoa;
    idSolicitacao = Gravada.idSolicitacao;
    idContratoIndicacao = d.idContratoIndicacao;
    edtCdContrato->setText(QString::number(d.cdContrato));
    medtDtVenda->setText(d.dtVenda.toString(QStringLiteral("dd/MM/yyyy")));
    EdtHora->setText(d.dtVenda.toString(QStringLiteral("HH:mm")));
    medtDtRegistro->setText(Gravada.dtRegistro.toString(QStringLiteral("dd/MM/yyyy")));
    edtFuncionario->setText(QRY.fieldByName(QStringLiteral("Funcionario")).asString().trimmed());
    mmoOBS->setPlainText(d.dsOBS);
    edtVendaApp->setText(Gravada.cdVendaApp);
    rbPessoaFisica->setChecked(d.flPessoaFisica);
    rbPessoaJuridica->setChecked(!d.flPessoaFisica);
    // Called explicitly because toggled stays silent when the type does not change, and before
    // medtCPF is filled, as the mask must fit the document.
    PessoaFisicaJuridicaClick();
    medtCPF->setText(d.cdCPF);
    edtNome->setText(d.nmCliente);
    medtDtNascimento->setText(d.dtNascimento.toString(QStringLiteral("dd/MM/yyyy")));
    edtApelido->setText(d.dsApelido);
    edtRG->setText(d.cdRG);
    edtEmail->setText(d.dsEmail);
    medtCelular->setText(d.dsFoneSMS);
    medtTelefone->setText(d.cdTelefones);
    cbRecebeEmailSMS->setCurrentIndex(d.flRecebeEmailSMS ? 0 : 1);
    cbAssinaturaEletronica->setCurrentIndex(d.nnAssinaturaEletronica);
    // Residence first: its changes copy into the billing fields, whose stored values come last.
    edtEndereco->setText(d.dsEndereco);
    edtNumero->setText(d.nnNumero);
    edtPontoRef->setText(d.dsPontoRef);
    edtComplemento->setText(d.dsComplemento);
    edtBairro->setText(d.nmBairro);
    edtCidade->setText(d.nmCidade);
    edtDistrito->setText(d.nmDistrito);
    edtCidadeDistrito->setText(d.nmCidadeDistrito);
    edtCEP->setText(d.cdCEP);
    // The stored billing address as it is: the billing fields' own copies stay quiet while it is shown.
    const std::pair<QLineEdit *, QString> cobranca[] = {
        {edtEnderecoCobra, d.dsEnderecoCobra}, {edtNumeroCobra, d.nnNumeroCobra}, {edtPontoRefCobra, d.dsPontoRefCobra},
        {edtComplementoCobra, d.dsComplementoCobra}, {edtBairroCobra, d.nmBairroCobra}, {edtCidadeCobra, d.nmCidadeCobra},
        {edtDistritoCobra, d.nmDistritoCobra}, {edtCidadeDistritoCobra, d.nmCidadeDistritoCobra}, {edtCEPCobra, d.cdCEPCobra}};
    for (const auto &[campo, valor] : cobranca) {
        // Lasts for one pass of the loop. Without it, setting the billing CEP would fire its cross
        // copy and replace the stored billing "Cidade do Distrito", set just before, by the
        // residence one.
        const QSignalBlocker quieto(campo);
        campo->setText(valor);
    }
    cbFormaPagamento->setCurrentIndex(d.formaPagamento);
    // A null key in the row means no referral. Otherwise the text joins the contract, a dash and
    // its holder's name.
    const bool temIndicacao = !QRY.fieldByName(QStringLiteral("idContratoIndicado")).isNull();
    lblContratoIndicado->setVisible(temIndicacao);
    edtContratoIndicado->setVisible(temIndicacao);
    btnContratoIndicado->setVisible(temIndicacao);
    edtContratoIndicado->setText(temIndicacao ? QRY.fieldByName(QStringLiteral("ContratoIndicacao")).asString() + QStringLiteral(" - ")
                                                    + QRY.fieldByName(QStringLiteral("TitularContratoIndicacao")).asString().trimmed()
                                              : QString());
    // Has to be in place before MostraJustificativa(false), which shows the field if it holds
    // text.
    mmoJustificativaAtraso->setPlainText(d.dsJustificativaAtraso);
    MostraJustificativa(false);
    RetornaDados();
    // Day 1 is index 0. The bounds keep the index between 0 and 30, so a stored 0 shows as day 1
    // and 31 gives index 30.
    cbDiaPgto->setCurrentIndex(qBound(0, d.nnDiaPgto - 1, 30));
    // From 30 days on, the payment day can be edited, and it also follows a change of the sale
    // date; at 29 days it is still locked.
    const bool antiga = IdadeDaVendaEmDias(ChaveID) >= 30;
    cbDiaPgto->setEnabled(antiga);
    isAlteraVencimento = antiga;
    // During an alteration the coverage tab keeps the visibility it has.
    if (GetOp() != TOperacao::u)
        pgcDados->setTabVisible(pgcDados->indexOf(tsCobertura), false);
    // The query runs for a sale that has a request, since && stops before it otherwise. One
    // rejection that allows the salesman's alteration is enough to show the button for users
    // without PermiteAlteracaoCPD.
    const bool rejeicaoPermiteVendedor = Gravada.idSolicitacao > 0 && db::Volte(
        QStringLiteral("select exists (select 1 from cpdRejeicao where idSolicitacao = :s and flPermiteAlteracaoVendedor) as e"),
        QStringLiteral("e"), {{QStringLiteral("s"), Gravada.idSolicitacao}}).toBool();
    btnFuncionario->setVisible(PermiteAlteracaoCPD || rejeicaoPermiteVendedor);
    tsAnexosShow();
}

void TfrmCadPreContrato::Foco() { cbTipoVenda->setFocus(); }

void TfrmCadPreContrato::tsAnexosShow()
{
    // Activation is offered for a sale marked as deleted, to users with the permission. Both
    // buttons depend on Gravada, so it has to be read again before this call.
    btnAtivar->setEnabled(Local->TemPermissao(op::Ativar) && Gravada.flExcluida);
    btnConcluiCadastro->setEnabled(PodeConcluir(Gravada));
}

void TfrmCadPreContrato::VoltaParaLista()
{
    PGC->setCurrentWidget(tbsLista);
    // Back to the first page, so the next sale does not open on the page left last.
    pgcDados->setCurrentIndex(0);
}

void TfrmCadPreContrato::btnConcluiCadastroClick()
{
    try {
        // On failure a fixed text is shown instead of the exception's own, and the window stays on
        // the sale.
        TVenda(*Local).Conclui(ChaveID, ui::CbbChaveEscolhida(cbFilial));
    } catch (const std::exception &) {
        Local->MSG_OK(QStringLiteral("Erro: \rNão foi possível enviar a solicitação ao CPD!"), true);
        return;
    }
    // The sale is read again, so PodeConcluir sees the new state and the button follows it.
    Gravada = LeVenda(ChaveID);
    tsAnexosShow();
    Local->MSG_OK(QStringLiteral("Cadastro de pré-contrato concluído!\rSolicitação Enviada ao CPD!"));
    VoltaParaLista();
}

void TfrmCadPreContrato::btnAtivarClick()
{
    try {
        TVenda(*Local).Ativa(ChaveID);
    } catch (const std::exception &) {
        Local->MSG_OK(QStringLiteral("Erro ao Ativar a Venda"), true);
        return;
    }
    Local->MSG_OK(QStringLiteral("Venda Ativada com Sucesso"));
    btnAtivar->setEnabled(false);
    VoltaParaLista();
    // Makes MontaQry filter by ChaveID, so the list comes back with the sale just activated even
    // if the last search would not find it. It is lowered afterwards, so the next search is not
    // tied to this sale.
    PreencheSolicitacao = true;
    AbreLista(true);
    PreencheSolicitacao = false;
}

void TfrmCadPreContrato::tbtExcluiClick()
{
    if (!QRY.active() || QRY.isEmpty())
        return;
    VendaDaLinha();
    // Asks about a registered contract, unless flRetorno is set, and about an attended request; a
    // "no" ends the deletion. A paid invoice or a missing permission then ends it without a
    // question, and a last confirmation follows.
    const VendaGravada v = LeVenda(ChaveID);
    const QString nr = QString::number(v.dados.cdContrato);
    if (ContratoExiste(v.dados.cdContrato) && !flRetorno
        && Local->MSG_SIM_NAO(QStringLiteral("ATENÇÃO! O contrato ") + nr + QStringLiteral(" já foi cadastrado!")
                              + QStringLiteral("\r") + QStringLiteral(" Deseja Prosseguir?")) != mrYes)
        return;
    if (v.dtAtendida.isValid()
        && Local->MSG_SIM_NAO(QStringLiteral("ATENÇÃO! Está Venda Possui Solicitação Atendida!\rDeseja Prosseguir?")) != mrYes)
        return;
    if (TemFaturaPaga(ChaveID)) {
        Local->MSG_OK(QStringLiteral("Existe Faturas Paga nessa Venda.\rEstorne Antes de excluir a Venda"));
        return;
    }
    if (BotaoRecusado(tbtExclui)) {
        Local->MSG_OK(QStringLiteral("Sem permissão para Excluir nesta janela!"));
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente excluir este cadastro?")) != mrYes)
        return;
    try {
        TVenda(*Local).Exclui(ChaveID);
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("Tentativa de Excluir falhou!\r") + QString::fromUtf8(e.what()), true);
        return;
    }
    // The row on screen is out of date after the deletion, so the list is read again.
    AbreLista(false);
}

void TfrmCadPreContrato::ToolButton1Click()
{
    if (!QRY.active() || QRY.isEmpty())
        return;
    // The history is opened by contract number, not by the sale's key. exec blocks until the
    // dialog closes, and deleting it then keeps closed dialogs from piling up under the window.
    auto *f = new TfrmHistoricoPrecontrato(QRY.fieldByName(QStringLiteral("cdContrato")).asString().trimmed(), this);
    f->exec();
    delete f;
}
