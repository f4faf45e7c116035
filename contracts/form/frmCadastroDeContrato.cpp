/*
 * Drives the window where contracts are searched, shown, typed, saved and deleted. OP holds the
 * current state and Operacao sets it together with the toolbar; what the data page loads and
 * whether a save may run depend on it. A search fills the shared query QRY, the list page shows
 * its rows, and SetFields copies the current row into ChaveID, idPessoa and the fields of Campos.
 * Saving goes the other way: DadosDaTela collects the fields, VerificaContrato checks them,
 * GravaContrato writes them and MontaQry(true) reads the result back. The constructor must run
 * criaControles first, since the later connections use its controls.
 */
#include "contracts/form/frmCadastroDeContrato.h"
#include "contracts/contrato/OperacoesContrato.h"
#include "contracts/cobranca/ConexoesCobranca.h"
#include "contracts/contrato/BuscaContrato.h"
#include "contracts/contrato/ComandosContrato.h"
#include "contracts/contrato/GravacaoContrato.h"
#include "contracts/contrato/TitularContrato.h"
#include "contracts/form/CabecalhoContrato.h"
#include "contracts/form/PaginaListaContratos.h"
#include "contracts/form/PaginaTitularContrato.h"
#include "core/ui/RadioGrupo.h"
#include "contracts/cartoes/frmSolicitaCartao.h"
#include "contracts/form/paginas/PaginaAnexos.h"
#include "contracts/form/paginas/PaginaCoberturaBeneficiarios.h"
#include "contracts/form/paginas/PaginaDependentes.h"
#include "contracts/form/paginas/PaginaDocumentosEntregues.h"
#include "contracts/form/paginas/PaginaFaturas.h"
#include "contracts/form/paginas/PaginaHistoricoCobranca.h"
#include "contracts/form/paginas/PaginaOutros.h"
#include "contracts/form/paginas/PaginaPlanoIndividual.h"
#include "contracts/form/paginas/PaginaServicos.h"
#include "contracts/tipos/Carencias.h"
#include "contracts/status/StatusContratoJanela.h"
#include "contracts/vendas/ImportacaoVenda.h"
#include "contracts/form/AcoesContrato.h"
#include "contracts/form/dialogos/frmMensagensNOVO.h"
#include "core/Local.h"
#include "core/Seletor.h"
#include "core/Telas.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/Tag.h"
#include "core/util/FormatosBR.h"
#include "core/util/Validadores.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadastroDeContrato);

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// The header's background outside remission.
const QColor kCorCabecalho(211, 211, 211);

// The date before which a contract without signature date must sign the new contract form.
const QDate kDataNovoContrato(2008, 7, 1);

} // namespace

TfrmCadastroDeContrato::TfrmCadastroDeContrato(QWidget *parent) : TfrmSimples(parent), QRY(std::make_unique<db::Query>())
{
    setObjectName(QStringLiteral("frmCadastroDeContrato"));
    criaControles();
    setWindowTitle(QStringLiteral("Cadastro De Contrato"));
    SetTag(this, op::CadastroContrato);
    ChaveID = 0;
    // A cancelled input box returns an empty text, which EdtDtAdesaoExit refuses as too short, so
    // cancelling never counts as a reason.
    PedeJustificativa = [this](const QString &pergunta) {
        return QInputDialog::getText(this, QStringLiteral("Justificativa!"), pergunta);
    };
    // A registered sale is copied into the contract inside the save's transaction.
    ImportaVenda = [this](QChar operacao) {
        const vendas::ChamadasParceiros chamadas =
            vendas::ImportaVenda(ChaveID, idVenda, operacao == QLatin1Char('I'), idPessoa);
        // The partner calls are only kept here, by value; tbtGravaClick runs them after the commit
        // or drops them when the save fails.
        ParceirosDaVenda = [chamadas] { vendas::ExecutaChamadasParceiros(chamadas); };
    };
    // The holder's waiting period of a contract from a sale: the rule of its type and service for the
    // holder's age today.
    RetornaCarenciaPorIdade = [](int idTipo, int idServico, const QDate &dtNascimento, int &idRegra, int &qtDias) {
        tipos::RegraCarencia r;
        // On failure the two output arguments are left untouched, so the caller must look at the
        // result before using them.
        if (!tipos::RetornaCarenciaPorIdade(idTipo, idServico, dtNascimento, Local->DataServidor().date(), &r))
            return false;
        idRegra = r.idCarencia;
        qtDias = r.qtDiasCarencia;
        return true;
    };
    PermiteAlterarDiaVenCimento = Local->TemPermissao(op::AlterarVencimentoSemRestricao);
    ConectaCobrancaDoContrato(this);
    contrato::LigaStatusContrato(this);
    // The callback reads the holder's id and the tab in front when it is called, since neither is
    // known while the window is being built.
    contrato::ConectaUltimosDesejos(TbsDadosPessoais, [this] {
        QLineEdit *nome = PgcPessoa->currentWidget() == tbsPessoaJuridica ? EdtPessoaJuridica : EdtPessoaFisica;
        return std::pair{idPessoa, nome};
    });
    // A located contract shows its pending messages when it is opened.
    ExibeMensagensContrato = [this](int idContrato) { contrato::MostraMensagensDoContrato(idContrato, this); };
}

TfrmCadastroDeContrato::~TfrmCadastroDeContrato() = default;

// ------------------------------------------------------------------------------------------------ layout

void TfrmCadastroDeContrato::criaControles()
{
    auto *raiz = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    using T = TfrmCadastroDeContrato;
    // Each row ties a button member to its name, caption, permission code and handler. Code 0
    // leaves the button without a permission tag, and a null handler leaves its click unconnected
    // in this loop.
    const struct {
        QToolButton *T::*botao;
        const char *nome, *texto;
        int codigo;
        void (T::*clique)();
    } botoes[] = {{&T::tbtInclui, "tbtInclui", "&Inclui", op::IncluirContrato, &T::tbtIncluiClick},
                  {&T::tbtAltera, "tbtAltera", "&Altera", op::AlterarContrato, &T::tbtAlteraClick},
                  {&T::tbtCancela, "tbtCancela", "&Cancela", 0, &T::tbtCancelaClick},
                  {&T::tbtGrava, "tbtGrava", "&Grava", 0, &T::tbtGravaClick},
                  {&T::tbtExclui, "tbtExclui", "E&xclui", op::ExcluirContrato, &T::tbtExcluiClick},
                  {&T::TbtCartao, "TbtCartao", "Cartão", 0, nullptr},
                  {&T::TbtMensagens, "TbtMensagens", "&Mensag.", 0, &T::TbtMensagensClick},
                  {&T::ToolButton1, "ToolButton1", "&Histórico", 0, &T::ToolButton1Click},
                  {&T::btnHistoricoFatura, "btnHistoricoFatura", "Hist. &Fatura", 0, nullptr},
                  {&T::btnRecibo, "btnRecibo", "Recibo", 0, nullptr}};
    for (const auto &d : botoes) {
        auto *b = this->*d.botao = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(d.nome));
        // The captions hold accented letters and must be read as UTF-8, while the object names are
        // plain ASCII.
        b->setText(QString::fromUtf8(d.texto));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        if (d.codigo)
            SetTag(b, d.codigo);
        barra->addWidget(b);
        if (d.clique)
            connect(b, &QToolButton::clicked, this, d.clique);
    }
    barra->addStretch();
    raiz->addLayout(barra);

    PGC = new QTabWidget(this);
    PGC->setObjectName(QStringLiteral("PGC"));
    raiz->addWidget(PGC, 1);

    // list page
    tbsLista = Lista = new TPaginaListaContratos(QRY.get(), PGC);
    cmbLocalizaPor = Lista->cmbLocalizaPor, EdtTextoLocaliza = Lista->EdtTextoLocaliza, BtnLocaliza = Lista->BtnLocaliza;
    PGC->addTab(tbsLista, QStringLiteral("&Lista"));
    connect(Lista, &TPaginaListaContratos::pesquisa, this, &TfrmCadastroDeContrato::BtnLocalizaClick);
    connect(Lista, &TPaginaListaContratos::abre, this, &TfrmCadastroDeContrato::dbgDblClick);
    // The state is l while the rows are replaced and b afterwards. MaisLinhas does nothing outside
    // b, so reaching the end of the list during the new ordering cannot start another page.
    connect(Lista, &TPaginaListaContratos::ordena, this, [this] {
        ExecutaAcao([this] {
            Operacao(TOperacao::l);
            // The name search shown is ordered again over the rows already read.
            if (Nomes.mesmaBusca(cmbLocalizaPor->currentIndex(), Lista->TextoBuscado()))
                abreBusca();
            else
                MontaQry(false);
            Operacao(TOperacao::b);
        });
    });
    connect(Lista, &TPaginaListaContratos::fimDaLista, this, &TfrmCadastroDeContrato::MaisLinhas);

    // data page: header and detail pages
    tbsDados = new QWidget(PGC);
    tbsDados->setObjectName(QStringLiteral("tbsDados"));
    auto *vd = new QVBoxLayout(tbsDados);
    auto *cab = new TCabecalhoContrato(tbsDados);
    lblCabContrato = cab->lblCabContrato, lblCabTitular = cab->lblCabTitular, lblCabAdesao = cab->lblCabAdesao;
    lblCabCiclo = cab->lblCabCiclo, LblFixoStatus = cab->LblFixoStatus;
    lblFixoNovoContrato = cab->lblFixoNovoContrato, lblCabNovoContrato = cab->lblCabNovoContrato;
    lblCabAdimplencia = cab->lblCabAdimplencia, lblCabFilial = cab->lblCabFilial, lblRemicao = cab->lblRemicao;
    lblDtRemicao = cab->lblDtRemicao;
    Cabecalho = cab;
    vd->addWidget(cab);
    // The pages scroll under the fixed header, so that every field and button is reached on a small
    // screen; the area takes the height of the page in front only.
    rolagemDetalhes = new QScrollArea(tbsDados);
    rolagemDetalhes->setObjectName(QStringLiteral("rolagemDetalhes"));
    rolagemDetalhes->setWidgetResizable(true);
    rolagemDetalhes->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget hands the tab widget over to the scroll area.
    PgcDetalhes = new QTabWidget;
    PgcDetalhes->setObjectName(QStringLiteral("PgcDetalhes"));
    rolagemDetalhes->setWidget(PgcDetalhes);
    vd->addWidget(rolagemDetalhes, 1);
    // Must come before the tabs are added: it creates Campos and the holder's page, which the next
    // lines use.
    ligaCampos();
    // The order of these first three tabs matters, because focaCampo addresses them by number: 0
    // for the contract data and 2 for the addresses.
    PgcDetalhes->addTab(Campos->TbsDadosDoContrato, QStringLiteral("Dados do Con&trato"));
    PgcDetalhes->addTab(TbsDadosPessoais, QStringLiteral("Titular"));
    PgcDetalhes->addTab(Campos->TbsEnderecos, QStringLiteral("&Endereços"));
    // Pages filled by their own classes.
    auto pagina = [this](auto *p, const QString &titulo) { return PgcDetalhes->addTab(p, titulo), p; };
    TbsServicos = pagina(new TPaginaServicos(PgcDetalhes), QStringLiteral("&Servicos"));
    TbsDependentes = pagina(new TPaginaDependentes(PgcDetalhes), QStringLiteral("De&pendentes"));
    TbsFaturas = pagina(new TPaginaFaturas(PgcDetalhes), QStringLiteral("&Faturas"));
    TbsOutros = pagina(new TPaginaOutros(PgcDetalhes), QStringLiteral("Outros"));
    TbsHistoricoCobranca = pagina(new TPaginaHistoricoCobranca(PgcDetalhes), QStringLiteral("Histórico Cobrança"));
    TbsDocumentosEntregues = pagina(new TPaginaDocumentosEntregues(PgcDetalhes), QStringLiteral("Doc. Entregues"));
    TbsDependentesSeguro = pagina(new TPaginaCoberturaBeneficiarios(PgcDetalhes), QStringLiteral("Cobertura dos Beneficiários"));
    // The coverage page works with the dependants page, so that page has to exist already.
    TbsDependentesSeguro->DefineDependentes(TbsDependentes);
    connect(TbsDependentes, &TPaginaDependentes::adicionarAoSeguro, TbsDependentesSeguro,
            &TPaginaCoberturaBeneficiarios::BtnAdicionarAoSeguroClick);
    tsDependentesIndividual = pagina(new TPaginaPlanoIndividual(PgcDetalhes), QStringLiteral("Cobertura Plano Individual"));
    // This tab starts hidden, and paginasDeDetalhe leaves it out of the pages that it shows again.
    PgcDetalhes->setTabVisible(PgcDetalhes->indexOf(tsDependentesIndividual), false);
    tsAnexos = pagina(new TPaginaAnexos(PgcDetalhes), QStringLiteral("Anexos"));
    cartoes::ConectaMenuCartao(this);
    // A detail page gets the contract only when it comes to the front, so opening a contract does
    // not load all of them. Pages that are not a TPaginaContrato give a null cast and are just
    // measured.
    connect(PgcDetalhes, &QTabWidget::currentChanged, this, [this](int i) {
        medePaginaDaFrente();
        if (auto *p = dynamic_cast<TPaginaContrato *>(PgcDetalhes->widget(i)))
            p->Mostra(ChaveID);
    });
    medePaginaDaFrente();
    PGC->addTab(tbsDados, QStringLiteral("&Dados"));

    // Guards the way into the data page and clears the fields on the way back to the list. Moving
    // the tab from inside the handler fires the signal again; m_mudandoPagina makes that second
    // call return, so a refused move does not run the branch that clears the fields.
    connect(PGC, &QTabWidget::currentChanged, this, [this](int i) {
        if (m_mudandoPagina)
            return;
        lblCabTitular->setStyleSheet(QString());
        EdtPessoaFisica->setStyleSheet(QString());
        if (PGC->widget(i) == tbsDados) {
            if (!podeIrParaDados()) {
                m_mudandoPagina = true;
                PGC->setCurrentWidget(tbsLista);
                m_mudandoPagina = false;
                return;
            }
            tbsDadosShow(true);
        } else {
            LimpaCampos();
            EdtTextoLocaliza->setFocus();
        }
    });
}




// The contract's fields and pages, and what their controls do in the window.
void TfrmCadastroDeContrato::ligaCampos()
{
    // Campos receives the addresses of the four id members, so it and this window work on the same
    // values.
    auto *c = Campos = new TCamposContrato(this, {&idFuncionario, &idFuncionarioCobrador, &idLogradouroReside,
                                                  &idLogradouroCobra});
    TPaginaTitularContrato *t = c->Titular;
    // These members are shortcuts to widgets that Campos and its holder page created; they must
    // not be deleted through this window.
    EdtCdContrato = c->EdtCdContrato, EdtDtAdesao = c->EdtDtAdesao, CmbStatus = c->CmbStatus, EdtNnCobra = c->EdtNnCobra;
    chbFlNaoExibeNoRelatorioG36 = c->chbFlNaoExibeNoRelatorioG36, TbsDadosPessoais = t, PgcPessoa = t->PgcPessoa;
    tbsPessoaFisica = t->tbsPessoaFisica, tbsPessoaJuridica = t->tbsPessoaJuridica, EdtPessoaFisica = t->EdtPessoaFisica;
    EdtEmail = t->EdtEmail, EdtPessoaJuridica = t->EdtPessoaJuridica, EdtEmailPJ = t->EdtEmailPJ;
    connect(c->btnConcorrente, &QPushButton::clicked, this, &TfrmCadastroDeContrato::btnConcorrenteClick);
    connect(c->btnFuncionario, &QPushButton::clicked, this, [this] { escolheFuncionario(false); });
    connect(c->btnFuncionarioCobrador, &QPushButton::clicked, this, [this] { escolheFuncionario(true); });
    // The activated signal comes only from a choice by the user. Code that positions the combo
    // does not fire it, which is why SetFields calls CmbTipoClick itself.
    connect(c->CmbTipo, &QComboBox::activated, this, &TfrmCadastroDeContrato::CmbTipoClick);
    connect(c->rgTipoPagamento, &TRadioGrupo::clicado, this, &TfrmCadastroDeContrato::rgTipoPagamentoClick);
    connect(EdtDtAdesao, &QLineEdit::editingFinished, this, &TfrmCadastroDeContrato::EdtDtAdesaoExit);
    connect(EdtCdContrato, &QLineEdit::editingFinished, this, &TfrmCadastroDeContrato::EdtCdContratoExit);
    connect(c->btnLocalizaFilial, &QPushButton::clicked, this, [this] {
        QList<QPair<QString, int>> escolhido;
        const contrato::ListaEscolha l = contrato::Lista(contrato::ListaContrato::Filiais);
        if (Local->EscolherItensDoListView(QStringLiteral("SELECIONE UMA FILIAL"), QString(), {QStringLiteral("Filial")},
                                          {300}, l.sql, escolhido, false)
            && !escolhido.isEmpty())
            ui::PosicionaCbb(Campos->CmbFilial, escolhido.first().second);
    });
    connect(t->btnPessoaFisica, &QPushButton::clicked, this, &TfrmCadastroDeContrato::EdtPessoaFisicaRightButtonClick);
    connect(t->btnPessoaJuridica, &QPushButton::clicked, this, &TfrmCadastroDeContrato::EdtPessoaJuridicaRightButtonClick);
    connect(c->EdtCepReside, &QLineEdit::editingFinished, this, &TfrmCadastroDeContrato::EdtCepResideExit);
    connect(c->BtnLogradouroReside, &QPushButton::clicked, this, [this] { escolheLogradouro(true); });
    connect(c->BtnLogradouroCobra, &QPushButton::clicked, this, [this] { escolheLogradouro(false); });
}

// ------------------------------------------------------------------------------------------------ lifecycle

void TfrmCadastroDeContrato::FormShow()
{
    // In the main window the frame takes the area from its corner on: the pages scroll inside it.
    if (QMdiSubWindow *s = JanelaMdi())
        if (QMdiArea *area = s->mdiArea()) {
            // Takes what is left of the area to the right of and below the window's corner: a
            // viewport of 1200 x 800 with the window at (20, 10) gives 1180 x 790. A negative
            // corner counts as 0, and a negative size is not applied.
            const QSize livre = area->viewport()->size() - QSize(qMax(s->x(), 0), qMax(s->y(), 0));
            if (livre.isValid())
                s->resize(livre);
        }
    Lista->Reinicia();
    // The flag keeps the page handler quiet during the reset; it would otherwise clear the fields
    // and move the focus before the state is set.
    m_mudandoPagina = true;
    PGC->setCurrentWidget(tbsLista);
    PgcDetalhes->setCurrentIndex(0);
    m_mudandoPagina = false;
    Operacao(TOperacao::c);
    Cabecalho->Limpa();
    Consulta = !Local->TemPermissao(op::CadastroContrato);
    EdtTextoLocaliza->setFocus();
    Campos->MontaListas(idBanco);
    somenteLeitura(CmbStatus, true);
    HabilitaDesabilitaOpcoes();
    PermitiIncluirServicoForaIdade = Local->TemPermissao(op::IncluirServicoForaIdade);
}

// The question comes only while a contract is being typed. Refusing sets caNone, which keeps the
// window open with its text; in the other cases the searches are saved and the window is freed.
void TfrmCadastroDeContrato::FormClose(TCloseAction &Action)
{
    // Closing (Esc, the close box) while a contract is typed drops the typing only when the user says so.
    if ((OP == TOperacao::i || OP == TOperacao::a)
        && Local->MSG_SIM_NAO(QStringLiteral("Deseja cancelar esta operação? O que foi digitado não será gravado."))
               != mrYes) {
        Action = caNone;
        return;
    }
    Lista->SalvaPesquisas();
    Action = caFree;
}

void TfrmCadastroDeContrato::FormKeyDown(int &Key, Qt::KeyboardModifiers)
{
    // Escape goes through close(), so FormClose still gets to ask about unsaved typing. Setting
    // Key to 0 marks the key as used.
    if (Key == Qt::Key_Escape) {
        Key = 0;
        close();
        return;
    }
    // F12 is limited to the resting and browsing states, because going to the list page clears the
    // fields and would lose a contract being typed.
    if (Key == Qt::Key_F12 && (OP == TOperacao::c || OP == TOperacao::b)) {
        Key = 0;
        PGC->setCurrentWidget(tbsLista);
        EdtTextoLocaliza->setFocus();
        return;
    }
    // The pages' actions bound to keys are their buttons: a disabled one does nothing.
    QWidget *frente = PGC->currentWidget() == tbsDados ? PgcDetalhes->currentWidget() : nullptr;
    const char *botao = nullptr;
    if (frente == TbsServicos && Key == Qt::Key_F3)
        botao = "btnIncluirServico";
    else if (frente == TbsServicos && Key == Qt::Key_F4)
        botao = "btnExcluirServico";
    else if (frente == TbsFaturas && Key == Qt::Key_F6)
        botao = "btnLancarFaturas";
    if (botao) {
        Key = 0;
        // The button is looked up by object name inside the page in front, so renaming one in its
        // page cuts off its key without a build error. The key counts as used even when no button
        // is found.
        if (auto *b = frente->findChild<QAbstractButton *>(QString::fromLatin1(botao)))
            b->click();
        return;
    }
    if (Key == Qt::Key_F7 && TbtCartao->isEnabled()) {
        Key = 0;
        if (TbtCartao->menu())
            TbtCartao->showMenu();
    }
}

bool TfrmCadastroDeContrato::eventFilter(QObject *watched, QEvent *event)
{
    // A masked edit never reports an unfinished text, so the hour is checked when the focus leaves it.
    // Leaving the window or opening a popup is not leaving the field.
    if (Campos && watched == Campos->EdtHora && event->type() == QEvent::FocusOut) {
        // The cast holds because the event type was checked just above. The test of Campos comes
        // first there, since events can arrive before ligaCampos has created it.
        const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            EdtHoraExit();
    }
    // The event is passed on in each case, so the check of the hour never swallows the change of
    // focus.
    return TfrmSimples::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------------------------ states

void TfrmCadastroDeContrato::Operacao(TOperacao op)
{
    // Switches all five buttons off and then on again by state, so nothing is left over from the
    // previous one. The states i and a are set by the insert and alter buttons, l during a search,
    // b after it, s after a save, c on showing or cancelling, and e while a deletion is being
    // asked, when none of the five is available.
    OP = op;
    for (QToolButton *b : {tbtInclui, tbtAltera, tbtCancela, tbtGrava, tbtExclui})
        b->setEnabled(false);
    switch (op) {
    case TOperacao::s:
    case TOperacao::c:
    case TOperacao::b:
        tbtInclui->setEnabled(true), tbtAltera->setEnabled(true), tbtExclui->setEnabled(true);
        break;
    case TOperacao::i:
    case TOperacao::a:
    case TOperacao::l:
        tbtCancela->setEnabled(true), tbtGrava->setEnabled(true);
        break;
    case TOperacao::e:
        break;
    }
}

// While a contract is typed the page is open even with an empty list, since a new contract has no
// row yet; otherwise there must be a row to show.
bool TfrmCadastroDeContrato::podeIrParaDados() const
{
    return OP == TOperacao::i || OP == TOperacao::a || (QRY->active() && !QRY->isEmpty());
}

// When the data page is already in front no page signal fires, so it is filled directly. The
// argument false also keeps the pending messages from appearing again; coming from the list, the
// page handler passes true.
void TfrmCadastroDeContrato::vaiParaDados()
{
    if (PGC->currentWidget() == tbsDados)
        tbsDadosShow(false);
    else
        PGC->setCurrentWidget(tbsDados);
}

void TfrmCadastroDeContrato::dbgDblClick()
{
    if (!QRY->active() || QRY->isEmpty())
        return;
    // Brings the query to the row marked in the grid, because SetFields reads the query's current
    // row and not the grid.
    Lista->dbg->syncCurrentRow();
    vaiParaDados();
}

void TfrmCadastroDeContrato::BtnLocalizaClick()
{
    const QString texto = Lista->TextoBuscado();
    if (texto.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Informe o que se desejar pesquisar."));
        return;
    }
    // The search enters the history only after MontaQry has returned, so a statement that throws
    // is not recorded.
    ExecutaAcao([this, texto] {
        Operacao(TOperacao::l);
        MontaQry(false);
        // The toolbar follows the search: browsing, nothing to save.
        Operacao(TOperacao::b);
        Lista->ContractSearchList.append({cmbLocalizaPor->currentText(), texto,
                                   Local->DataServidor().toString(QStringLiteral("dd/MM/yyyy HH:mm")), Local->Nome});
    });
    // With rows found the keyboard goes to the grid; without any, the searched text is selected so
    // that typing replaces it.
    if (QRY->active() && !QRY->isEmpty()) {
        Lista->dbg->setFocus();
    } else {
        EdtTextoLocaliza->setFocus();
        EdtTextoLocaliza->selectAll();
    }
}

// Starts a search afresh. With PreencherCampos true, as after a save or a deletion, ChaveID is
// used to read the contract back; with false the text on the list page counts. The paging of an
// earlier name search is dropped first, or abreBusca would go on with its keys.
void TfrmCadastroDeContrato::MontaQry(bool PreencherCampos)
{
    const int kind = cmbLocalizaPor->currentIndex();
    Nomes.limpa();
    if (!PreencherCampos && contrato::BuscaNome::DaJanela(kind)) {
        Nomes.iniciaJanela(kind, Lista->TextoBuscado());
        // The first page of keys must be read before abreBusca, which builds its statement from
        // the keys held by Nomes.
        Nomes.proximaPagina();
    }
    abreBusca(PreencherCampos);
}

// Builds one of three statements, opens it in QRY and shows it: the full search, a fresh list of
// names, or that list grown by one page. ExecutaAcao or tbtGravaClick handles what it throws.
void TfrmCadastroDeContrato::abreBusca(bool PreencherCampos, bool paginaNova)
{
    QVariantMap params;
    const int kind = cmbLocalizaPor->currentIndex();
    // A name search lists only what the grid shows; a row is read whole when the window first needs it. A new
    // page reads only its own keys: the rows shown stay as they are, the statement gives only their places.
    const bool seguinte = Nomes.ativa() && paginaNova && QRY->active();
    // The rows already shown are taken over here because QRY is closed below; repoe puts them back
    // once the longer list is open.
    const contrato::ListaAnterior anteriores = seguinte ? contrato::ListaAnterior(*QRY, contrato::BuscaPorDependente(kind))
                                                        : contrato::ListaAnterior();
    const QString sql = !Nomes.ativa() ? contrato::SqlBuscaJanela(kind, Lista->TextoBuscado(), PreencherCampos,
                                                                  ChaveID, Lista->Order, params)
                        : seguinte ? Nomes.sqlListaSeguinte(Lista->Order, anteriores, params)
                                   : Nomes.sqlLista(Lista->Order, params);
    QRY->close();
    if (Nomes.ativa())
        contrato::CompletaLinhasJanela(*QRY, kind);
    else
        QRY->setCompletaLinha(nullptr);
    // The parameters of the last search must go, since the new statement may use others.
    QRY->clearParams();
    QRY->setSQL(sql);
    QRY->bind(params);
    // The limit of 60 applies to this opening only; the success path and the failure path both set
    // it back to 0.
    QRY->setCommandTimeout(60);
    Local->SalvaTextoSQL(QRY.get(), QStringLiteral("Contrato_MontaQry.SQL"));
    try {
        QRY->open();
    } catch (...) {
        QRY->setCommandTimeout(0);
        // QRY was closed before the failed opening, so the grid is redrawn to stop showing rows
        // that no longer exist.
        Lista->dbg->refresh();
        throw;
    }
    QRY->setCommandTimeout(0);
    if (seguinte)
        anteriores.repoe(*QRY);
    // Leaves the first row current; MaisLinhas moves back to the user's row afterwards.
    QRY->first();
    Lista->MostraColunas();
}

// Adds the next page of a name search when the grid reaches its end. It acts only while browsing,
// so it cannot replace the rows under a contract being typed or during another search.
void TfrmCadastroDeContrato::MaisLinhas()
{
    if (!Nomes.haMais() || OP != TOperacao::b)
        return;
    ExecutaAcao([this] {
        // In a search by dependant the same contract can appear once for each dependant, so its id
        // alone would not find the right row again.
        QStringList chave{QStringLiteral("idContrato")};
        if (contrato::BuscaPorDependente(cmbLocalizaPor->currentIndex()))
            chave << QStringLiteral("idPessoaDependente");
        Lista->dbg->syncCurrentRow();
        // The key values are copied before the reload because abreBusca closes the query; they
        // stay empty when there is no current row.
        QVariantList atual;
        if (QRY->active() && !QRY->eof())
            for (const QString &c : chave)
                atual << QRY->value(c);
        // No further keys means nothing to add, and the list is left untouched.
        if (Nomes.proximaPagina() == 0)
            return;
        abreBusca(false, true);
        // The row that was current stays current.
        if (atual.isEmpty() || !QRY->locate(chave, atual))
            QRY->first();
        Lista->dbg->selectRow(QRY->recNo());
    });
}

// ------------------------------------------------------------------------------------------------ data page

void TfrmCadastroDeContrato::tbsDadosShow(bool daLista)
{
    // Fills the data page according to OP: empty for a new contract, from the current row
    // otherwise. Permissions are applied only while typing, and after the fields have been filled.
    // daLista is true only when the user arrives from the list, which is when the messages and the
    // signature notice appear.
    const bool editando = OP == TOperacao::i || OP == TOperacao::a;
    if (OP == TOperacao::i) {
        LimpaCampos();
        VerificaPermissoesCamposContrato();
    } else if (OP == TOperacao::a) {
        SetFields();
        VerificaPermissoesCamposContrato();
    } else {
        SetFields();
    }
    PgcDetalhes->setCurrentWidget(Campos->TbsDadosDoContrato);
    paginasDeDetalhe(editando);
    if (daLista)
        MostraMensagensContrato();
    if (daLista && !editando && QRY->active() && !QRY->isEmpty()) {
        // Old contracts sign the new contract form in the client's presence.
        if (deveAssinarNovoContrato()) {
            Local->MSG_OK(QStringLiteral("ATENÇÃO!\r\rNA PRESENÇA DO CLIENTE ASSINAR O NOVO CONTRATO."));
            Campos->EdtDtAssinaturaContrato->setEnabled(true);
        } else {
            Campos->EdtDtAssinaturaContrato->setEnabled(false);
        }
        ui::CorDoCampo(Campos->EdtDtAssinaturaContrato);
    }
}

// While typing, only the three field pages are usable and the pages loaded by ChaveID are hidden;
// while browsing, the field pages are locked and the others come back.
void TfrmCadastroDeContrato::paginasDeDetalhe(bool dadosEditaveis)
{
    for (QWidget *p : {Campos->TbsDadosDoContrato, TbsDadosPessoais, Campos->TbsEnderecos})
        p->setEnabled(dadosEditaveis);
    // The list type is spelled out because the pages are of different classes and the compiler
    // could not deduce a common one.
    for (QWidget *p : std::initializer_list<QWidget *>{TbsServicos, TbsDependentes, TbsFaturas, TbsOutros,
                                                        TbsHistoricoCobranca, TbsDocumentosEntregues,
                                                        TbsDependentesSeguro, tsAnexos})
        PgcDetalhes->setTabVisible(PgcDetalhes->indexOf(p), !dadosEditaveis);
}

// Only the page in front counts for the size of the scrolled pages: the others are ignored by the
// tab widget's stack until they come to front.
void TfrmCadastroDeContrato::medePaginaDaFrente()
{
    for (int i = 0; i < PgcDetalhes->count(); ++i) {
        QWidget *p = PgcDetalhes->widget(i);
        const bool frente = i == PgcDetalhes->currentIndex();
        p->setSizePolicy(frente ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                         frente ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    // Asks the scroll area to measure again, so that a long page in front does not leave a short
    // one with its height.
    PgcDetalhes->updateGeometry();
}

void TfrmCadastroDeContrato::LimpaCampos()
{
    Campos->tabela.Limpa();
    // Runs with the death date already empty, so the remission notice and colours of the previous
    // contract disappear with its fields.
    EdtDtFalecimentoChange();
}

void TfrmCadastroDeContrato::somenteLeitura(QWidget *w, bool ro)
{
    // Locks the control by disabling it, not through a read-only flag; the colour follows
    // afterwards because it depends on that state.
    w->setEnabled(!ro);
    ui::CorDoCampo(w);
}

// The number, the status and the boleto bank are not typed outside an inclusion.
void TfrmCadastroDeContrato::fechaChaves()
{
    for (QWidget *w : std::initializer_list<QWidget *>{CmbStatus, EdtCdContrato, Campos->cmbBancoBoleto})
        somenteLeitura(w, true);
}

// A contract adhered (or adhered again) before the new contract form, without its signature date.
bool TfrmCadastroDeContrato::deveAssinarNovoContrato() const
{
    // A new adhesion date takes the place of the first one. Adhered on 10/03/2005 and unsigned,
    // the contract must sign; adhered again on 02/02/2010, it need not. The limit of 01/07/2008
    // itself no longer requires it.
    QDate adesao = valor("dtNovaAdesao").toDate();
    if (!adesao.isValid())
        adesao = valor("dtAdesao").toDate();
    return valor("dtAssinaturaContrato").isNull() && adesao.isValid() && adesao < kDataNovoContrato;
}

QVariant TfrmCadastroDeContrato::valor(const char *campo) const
{
    return QRY->value(QString::fromLatin1(campo));
}

// Copies the current row of QRY into the window without searching again, so the row must be fresh
// before the call. Without rows it changes nothing, and a cursor past the end goes back to the
// first row. The ids come first because the later steps work with them, and the header comes after
// the fields whose text it copies.
void TfrmCadastroDeContrato::SetFields()
{
    if (!QRY->active() || QRY->isEmpty())
        return;
    if (QRY->eof())
        QRY->first();
    auto txt = [this](const char *c) { return valor(c).toString().trimmed(); };
    auto id = [this](const char *c) { return valor(c).toInt(); };
    ChaveID = id("idContrato");
    idPessoa = id("idPessoa");
    idLogradouroReside = id("idLogradouroReside");
    idLogradouroCobra = id("idLogradouroCobra");
    idBanco = id("idBanco");
    idCarencia = id("idCarencia");
    Campos->Mostra([this](const QString &coluna) { return QRY->value(coluna); }, idBanco);
    const bool pf = valor("flPessoaFisica").toBool();
    if (pf)
        RetornaPessoaFisica();
    else
        RetornaPessoaJuridica();
    RetornaLogradouroReside();
    RetornaLogradouroCobra();
    Campos->Titular->MostraEnriquecimento(idPessoa);

    lblCabContrato->setText(txt("cdContrato"));
    lblCabTitular->setText(pf ? EdtPessoaFisica->text() : EdtPessoaJuridica->text());
    lblCabAdesao->setText(EdtDtAdesao->text());
    // The current cycle: four years under the branch rule 'CicloContrato4Anos', else two.
    const QDate inicio = valor("dtInicioCiclo").toDate();
    const bool ciclo4 = valor("flCicloContrato4Anos").toBool();
    dtInicioCiclo = inicio.toString(kFormatoData);
    // A cycle starting on 15/03/2020 ends on 15/03/2022, or on 15/03/2024 under the four-year
    // rule. addMonths falls back to the last day of a shorter month: 29/02/2020 plus 24 months
    // gives 28/02/2022. A missing start leaves both dates empty.
    dtFimCiclo = inicio.addMonths(ciclo4 ? 48 : 24).toString(kFormatoData);
    lblCabCiclo->setText(dtInicioCiclo + QStringLiteral(" a ") + dtFimCiclo);
    Cabecalho->MostraNovoContrato(valor("dtAssinaturaContrato").toDate());
    LblFixoStatus->setText(CmbStatus->currentText());
    lblCabAdimplencia->setText(txt("nmStatusAdimplencia"));
    lblCabFilial->setText(txt("nmFilial"));

    // Due day: open early for contracts with a paid first monthly invoice, later unless delinquent.
    const int dias = valor("nnDiasDesdeNovaAdesao").isNull() ? 0 : id("nnDiasDesdeNovaAdesao");
    const bool abre = contrato::PodeAlterarVencimento(*Local, ChaveID, dias, id("idStatusAdimplenciaComercial"));
    Campos->CmbDdVencimento->setEnabled(abre);
    // From here on, leaving the adhesion date field moves the due day along with it.
    isAlteraVencimento = true;
    // Called by hand because positioning the combo from code does not emit activated. With a sale
    // in progress this also works out the holder's waiting period again.
    CmbTipoClick();
}

// ------------------------------------------------------------------------------------------------ toolbar

void TfrmCadastroDeContrato::tbtIncluiClick()
{
    NaoInclui = !Local->TemPermissao(op::IncluirContrato);
    if (NaoInclui) {
        Local->MSG_OK(QStringLiteral("Sem permissão para incluir nesta janela!"));
        return;
    }
    // The state must be set before the page is shown: both podeIrParaDados and tbsDadosShow look
    // at OP, and they would otherwise refuse the page or load the current row.
    Operacao(TOperacao::i);
    TbtCartao->setEnabled(false);
    TbtMensagens->setEnabled(false);
    vaiParaDados();
    // Comes after vaiParaDados, because showing the page clears the fields and would wipe out the
    // values prepared here.
    Campos->PreparaInclusao(Local->DataServidor().date());
    // Opens the controls that fechaChaves keeps locked outside an inclusion, along with the
    // adhesion date and hour.
    for (QWidget *w : std::initializer_list<QWidget *>{CmbStatus, Campos->cmbBancoBoleto, EdtCdContrato, EdtDtAdesao, Campos->EdtHora})
        somenteLeitura(w, false);
    somenteLeitura(Campos->EdtDtAssinaturaContrato, true);
    Cabecalho->Limpa();
    isAlteraVencimento = true;
    EdtCdContrato->setFocus();
    idPessoa = 0;
}

void TfrmCadastroDeContrato::tbtAlteraClick()
{
    NaoAltera = !Local->TemPermissao(op::AlterarContrato);
    if (NaoAltera) {
        Local->MSG_OK(QStringLiteral("Sem permissão para alterar nesta janela!"));
        return;
    }
    if (!QRY->active() || QRY->isEmpty())
        return;
    Operacao(TOperacao::a);
    TbtCartao->setEnabled(false);
    TbtMensagens->setEnabled(false);
    vaiParaDados();
    // The snapshot is taken after the page has reloaded the row and before the user types.
    // MontaDescricaoAlteracao compares against it, so taking it earlier would report differences
    // nobody made.
    GuardaValoresAnteriores();
    JustificaAlteracaoAdesao.clear();
    // EdtDtAdesaoExit compares with this text and asks for a reason only when the date really
    // differs.
    m_dtAdesaoCarregada = EdtDtAdesao->text();
    // The version read with the row goes along with the save, which answers ContratoAlterado when
    // another user changed the contract meanwhile. A null version is kept as "none" and not as 0.
    const QVariant versao = valor("nnVersaoContrato");
    m_versaoCarregada = versao.isNull() ? std::nullopt : std::optional<qint64>(versao.toLongLong());
    fechaChaves();
    somenteLeitura(Campos->EdtDtAssinaturaContrato, !(deveAssinarNovoContrato() && Local->TemPermissao(op::CampoDataAssinatura)));
    // A renewal restarts the waiting period 90 days after the new adhesion: 01/03/2024 gives
    // 30/05/2024. It is set after the snapshot, so a changed date counts as an alteration.
    if (isRenovacao)
        Campos->EdtDtCarencia->setText(valor("dtNovaAdesao").toDate().addDays(90).toString(kFormatoData));
}

// Drops what was typed by filling the fields again from the row still held by QRY. tbtExcluiClick
// also ends here, to leave the deletion state and unlock the toolbar.
void TfrmCadastroDeContrato::tbtCancelaClick()
{
    Operacao(TOperacao::c);
    TbtCartao->setEnabled(true);
    TbtMensagens->setEnabled(true);
    if (!QRY->active() || QRY->isEmpty()) {
        // A new contract dropped with no contract listed: nothing stays on screen to alter or delete.
        LimpaCampos();
        Cabecalho->Limpa();
        ChaveID = 0;
        idPessoa = 0;
        // Operacao has just enabled these two for the resting state, so they are switched off
        // again: there is no contract to act on.
        tbtAltera->setEnabled(false);
        tbtExclui->setEnabled(false);
        paginasDeDetalhe(false);
        fechaChaves();
        PGC->setCurrentWidget(tbsLista);
        return;
    }
    SetFields();
    paginasDeDetalhe(false);
    fechaChaves();
}

void TfrmCadastroDeContrato::tbtExcluiClick()
{
    NaoExclui = !Local->TemPermissao(op::ExcluirContrato);
    if (NaoExclui) {
        Local->MSG_OK(QStringLiteral("Sem permissão para Excluir nesta janela!"));
        return;
    }
    if (!QRY->active() || QRY->isEmpty())
        return;
    Operacao(TOperacao::e);
    // Sets ChaveID from the current row; the deletion below works on that key. The contract is
    // then put on screen before the question, so the user sees what would go.
    SetFields();
    vaiParaDados();
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente excluir este registro?")) == mrYes) {
        ExecutaAcao([this] { contrato::ExcluiContrato(ChaveID); });
        // Reads the list again by the same key. When nothing is found any more, tbtCancelaClick
        // below empties the screen and returns to the list.
        MontaQry(true);
    }
    tbtCancelaClick();
}

void TfrmCadastroDeContrato::focaCampo(int pagina, QWidget *campo)
{
    // The page comes to the front first, since a field on a hidden page cannot show the focus. A
    // null field means that only the page changes.
    PgcDetalhes->setCurrentIndex(pagina);
    if (campo)
        campo->setFocus();
}

// Checks, writes and reads back, in that order. A failed check shows its message and moves to the
// field concerned; nothing has been written by then. The state changes to s only after
// GravaContrato has returned, so a failed write leaves the user typing and able to save again.
void TfrmCadastroDeContrato::tbtGravaClick()
{
    if (OP != TOperacao::i && OP != TOperacao::a)
        return;
    // Kept in a constant because OP changes to s before the method ends.
    const bool inclusao = OP == TOperacao::i;
    const TDadosContrato d = DadosDaTela();
    const auto falha = contrato::VerificaContrato(d, inclusao, [](const QString &aviso) { Local->MSG_OK(aviso); });
    if (falha) {
        Local->MSG_OK(falha->mensagem, falha->erro);
        focaCampo(falha->pagina == contrato::PaginaContrato::Enderecos ? 2 : 0, Campos->CampoDe(falha->campo));
        return;
    }
    try {
        // The number is checked for duplicates only on inclusion; an altered contract would find
        // itself.
        if (inclusao && contrato::ContratoExiste(d.cdContrato)) {
            Local->MSG_OK(QStringLiteral("Já Existe um contrato com o número ") + d.cdContrato.trimmed(), true);
            focaCampo(0, EdtCdContrato);
            return;
        }
        const QString descricao = inclusao ? QString() : MontaDescricaoAlteracao();
        // A sale being applied: the deceased holder of the altered contract (the search row's, before the
        // change) becomes a dependant, and the sale's steps follow in the same transaction.
        contrato::VendaAplicada venda;
        if (idVenda != 0) {
            if (!inclusao && TitularFalecidoPreContrato)
                venda.idTitularFalecido = valor("idPessoa").toInt();
            if (ImportaVenda) {
                const QChar operacao = inclusao ? QLatin1Char('I') : QLatin1Char('A');
                venda.passos = [this, operacao](int id) {
                    // ImportaVenda reads the member ChaveID, and a new contract gets its key only
                    // during the save, so the key is stored before the sale is copied.
                    ChaveID = id;
                    ImportaVenda(operacao);
                };
            }
        }
        // The sale's step may already have put a new key in ChaveID when the transaction fails.
        // The old value is restored so that the window does not point to a contract that was never
        // saved.
        const int chaveAntes = ChaveID;
        try {
            ChaveID = contrato::GravaContrato(Local->Sessao(), d, inclusao, ChaveID, m_versaoCarregada, descricao,
                                              idMotivoCancelamento, venda);
        } catch (...) {
            ChaveID = chaveAntes;
            // The partners must not hear of a sale that was rolled back.
            ParceirosDaVenda = nullptr;
            throw;
        }
        if (venda.passos) {
            // The sale is applied once: a later save of the same contract runs none of its steps.
            idVenda = 0;
            flZerarCarenciaPromocaoAtendimentoPreContrato = false;
            // The partners hear of the sale only after the commit; their failures never undo the save.
            if (auto chamadas = std::exchange(ParceirosDaVenda, nullptr))
                chamadas();
        }
        Operacao(TOperacao::s);
        // Rereading also brings the new version number into QRY, which the next alteration takes
        // from there; with the old one, that save could be refused as changed by somebody else.
        MontaQry(true);
        SetFields();
    } catch (const contrato::ContratoAlterado &e) {
        // Nothing written: the typing stays on screen, the other user's change in the database.
        Local->MSG_OK(e.mensagem(), true);
        return;
    } catch (const std::exception &e) {
        // A database error has its own message, which is shown in place of the general what()
        // text.
        const auto *dbe = dynamic_cast<const db::DbError *>(&e);
        Local->MSG_OK(QStringLiteral("Aconteceu um erro ao tentar gravar: \r\r")
                          + (dbe ? dbe->message() : QString::fromStdString(e.what())),
                      true);
        return;
    }
    TbtCartao->setEnabled(true);
    TbtMensagens->setEnabled(true);
    paginasDeDetalhe(false);
    fechaChaves();
}

TDadosContrato TfrmCadastroDeContrato::DadosDaTela() const
{
    // The holder's id and the waiting rule are not typed in a field, so they are handed over
    // beside the controls.
    return Campos->Dados(idPessoa, idCarencia);
}

void TfrmCadastroDeContrato::GuardaValoresAnteriores()
{
    m_antes = Campos->tabela.Fotografia();
}

QString TfrmCadastroDeContrato::MontaDescricaoAlteracao() const
{
    // Compares the fields now with the snapshot of GuardaValoresAnteriores and adds the reason
    // given for a new adhesion date. It must run before SetFields fills the fields again.
    return TextoDasAlteracoes(Campos->tabela.Alterados(m_antes), JustificaAlteracaoAdesao);
}

// ------------------------------------------------------------------------------------------------ fields

void TfrmCadastroDeContrato::VerificaPermissoesCamposContrato()
{
    Campos->tabela.Habilita(OP == TOperacao::i, [](int codigo) { return Local->TemPermissao(codigo); });
    Campos->CobraEmCasa();
}

// Runs when the window is shown, so a permission changed later takes effect here only at the next
// showing.
void TfrmCadastroDeContrato::HabilitaDesabilitaOpcoes()
{
    TbsFaturas->btnGerarBoletos->setEnabled(Local->TemPermissao(op::GerarBoletos));
    TbsFaturas->btnCancelarBoletos->setEnabled(Local->TemPermissao(op::CancelarBoletos));
    TbsFaturas->btnGeraDebitoAutomatico->setEnabled(Local->TemPermissao(op::GerarDebitoAutomatico));
    TbsFaturas->btnCancelaDebitoAutomatico->setEnabled(Local->TemPermissao(op::CancelarDebitoAutomatico));
    TbsFaturas->btnGeraRecorrencia->setEnabled(Local->TemPermissao(op::GerarRecorrencia));
    TbsFaturas->btnCancelaRecorrencia->setEnabled(Local->TemPermissao(op::CancelarRecorrencia));
    TbsDependentes->MenuItem4->setEnabled(Local->TemPermissao(op::OrdemServicoDependente));
    TbsDependentes->ExportarListaemExcel1->setEnabled(Local->TemPermissao(op::ExportarDependentesExcel));
}

// The holder's birth date field; an invalid date when it holds none.
QDate TfrmCadastroDeContrato::nascimentoTitular() const
{
    return formatos::lerData(Campos->Titular->EdtNascimento->text());
}

void TfrmCadastroDeContrato::ConfiguraDtCarenciaTitular(const QDate &dtNascimento)
{
    // Cleared first, so that a failed calculation does not leave the rule of an earlier type or
    // birth date to be saved.
    idCarencia = 0;
    const int idServico = contrato::ServicoUnicoDaVenda(idVenda);
    int regra = 0, dias = 0;
    if (!dtNascimento.isValid() || !RetornaCarenciaPorIdade
        || !RetornaCarenciaPorIdade(ui::CbbChave(Campos->CmbTipo), idServico, dtNascimento, regra, dias)) {
        Local->MSG_OK(QStringLiteral("ERRO: Não foi possível calcular a carência do titular. Entre em contato com a "
                                     "Administração."),
                      true);
        return;
    }
    idCarencia = regra;
    const QDate adesao = formatos::lerData(EdtDtAdesao->text());
    // An adhesion on 10/01/2024 with 90 days gives 09/04/2024. When the promotion waives the
    // waiting period, the rule's id is still kept but the date field is left alone.
    if (!flZerarCarenciaPromocaoAtendimentoPreContrato && adesao.isValid())
        Campos->EdtDtCarencia->setText(adesao.addDays(dias).toString(kFormatoData));
}

void TfrmCadastroDeContrato::CmbTipoClick()
{
    if (idVenda > 0)
        ConfiguraDtCarenciaTitular(nascimentoTitular());
    Campos->MostraConcorrente();
}

void TfrmCadastroDeContrato::btnConcorrenteClick()
{
    // Remembered before the list is rebuilt, so that closing the picker without a choice returns
    // to the competitor selected before.
    const int anterior = ui::CbbChave(Campos->cbbConcorrente);
    const int id = AbreSeletor(QStringLiteral("TfrmCadConcorrente"), this, !Local->TemPermissao(op::CadastroConcorrente));
    // The registry may have changed the list even when nothing was picked.
    Campos->MontaLista(Campos->cbbConcorrente, contrato::ListaContrato::Concorrentes);
    ui::PosicionaCbb(Campos->cbbConcorrente, id > 0 ? id : anterior);
}

void TfrmCadastroDeContrato::rgTipoPagamentoClick()
{
    // Only the option with index 1 needs the bank and the document check; the others leave at
    // once.
    if (Campos->rgTipoPagamento->itemIndex() != 1)
        return;
    Campos->cmbBancoBoleto->setEnabled(false);
    Campos->MontaBanco(idBanco);
    // A new contract has no row yet, so the kind of person comes from the holder's tab; otherwise
    // the loaded row decides.
    const bool pf = OP == TOperacao::i ? !Campos->Titular->PessoaJuridica() : valor("flPessoaFisica").toBool();
    QString documento = Campos->Titular->Documento(pf);
    if (OP != TOperacao::i) {
        // Outside an inclusion the document is reduced to its digits, and when none are left the
        // number stored in the row is used.
        documento = util::RetornaNumeros(documento);
        if (documento.isEmpty())
            documento = valor("cdCPFCNPJ").toString();
    }
    const QString msg = contrato::VerificaDocumentoDebito(pf, documento);
    if (!msg.isEmpty())
        Local->MSG_OK(msg);
}

void TfrmCadastroDeContrato::EdtHoraExit()
{
    const QString hora = Campos->EdtHora->text();
    // An untouched mask holds only the colon, and 00:00 is refused as well, since it is taken as
    // not filled in. An hour such as 08:30 passes; in the refused cases the focus returns to the
    // field.
    if (hora.trimmed() != QLatin1String(":") && hora != QLatin1String("00:00"))
        return;
    Local->MSG_OK(QStringLiteral("Favor verificar a hora na ficha de adesão e não tendo essa informação preencher com '08:00'"), true);
    Campos->EdtHora->setFocus();
}

// Leaving the adhesion date first updates what depends on it, the waiting period of a sale and the
// due day. Then, only for an altered contract whose date differs from the loaded one, it asks for
// a reason.
void TfrmCadastroDeContrato::EdtDtAdesaoExit()
{
    if (idVenda > 0)
        ConfiguraDtCarenciaTitular(nascimentoTitular());
    if (isAlteraVencimento) {
        bool ok = false;
        const int dia = EdtDtAdesao->text().left(2).toInt(&ok);
        // The list of due days starts at index 0, so 15/03/2024 selects index 14. Text that does
        // not begin with a day from 1 to 31 changes nothing.
        if (ok && dia >= 1 && dia <= 31)
            Campos->CmbDdVencimento->setCurrentIndex(dia - 1);
    }
    if (OP != TOperacao::a || EdtDtAdesao->text() == m_dtAdesaoCarregada)
        return;
    // With this permission the reason is asked whatever the age of the contract. Without it, the
    // question comes only up to 44 days after adhesion; from 45 on the method returns.
    const bool comCodigo = Local->TemPermissao(op::AlterarAdesaoSemJustificativa);
    QString pergunta;
    if (comCodigo) {
        pergunta = QStringLiteral("Informe o motivo da alteração da data de adesão!");
    } else {
        const int dias = contrato::DiasDesdeAdesao(ChaveID);
        if (dias >= 45)
            return;
        pergunta = QStringLiteral("Informe o motivo da alteração da data de adesão com menos de 45 dias após sua adesão!");
    }
    // The earlier reason goes before the question, so a refused answer leaves none behind.
    JustificaAlteracaoAdesao.clear();
    QString resposta;
    if (PedeJustificativa)
        resposta = PedeJustificativa(pergunta);
    // Spaces at both ends do not count towards the 20 characters: 19 are refused, 20 pass.
    if (resposta.trimmed().size() < 20) {
        Local->MSG_OK(comCodigo ? QStringLiteral("A justificativa é obrigatória! E deve conter pelo menos 20 caracteres")
                                : QStringLiteral("A Justificativa é obrigatória! E deve conter pelo menos 20 caracteres"),
                      true);
        EdtDtAdesao->setFocus();
        return;
    }
    JustificaAlteracaoAdesao = QStringLiteral("Motivo : ") + resposta;
}

void TfrmCadastroDeContrato::EdtCdContratoExit()
{
    if (Secundaria || OP != TOperacao::i)
        return;
    // Applies only to a new contract in the main window mode, and it only warns: the number stays
    // typed and the save is not blocked here.
    if (!contrato::LocalizaVendaDoContrato(EdtCdContrato->text()))
        Local->MSG_OK(contrato::MensagemVendaNaoEncontrada());
}

// Hides the notice, then shows it with the death date plus 365 days when the contract is in remission
// (never while a new contract is typed).
void TfrmCadastroDeContrato::EdtDtFalecimentoChange()
{
    // The header loses the remission colours of a contract shown before.
    Cabecalho->MostraRemicao(QDate());
    PintaCabecalho(kCorCabecalho);
    // Only digits count, so the separators of an empty date mask are not taken for a death date.
    TitularFalecido = !util::RetornaNumeros(Campos->Titular->EdtFalecimento->text()).isEmpty();
    const QDate falecimento = formatos::lerData(Campos->Titular->EdtFalecimento->text());
    // VerificaRemicao is a replaceable callback and may be unset; without it the notice stays
    // hidden, as it does for an unreadable date.
    if (!TitularFalecido || !falecimento.isValid() || OP == TOperacao::i || !VerificaRemicao || !VerificaRemicao())
        return;
    // The period is 365 days and not a calendar year: a death on 10/05/2023 gives 09/05/2024,
    // because February 2024 has 29 days.
    Cabecalho->MostraRemicao(falecimento.addDays(365));
}
