#include "contracts/form/frmCadastroDeContrato.h"
#include "contracts/cobranca/ConexoesCobranca.h"
#include "contracts/contrato/ComandosContrato.h"
#include "contracts/form/BuscaContrato.h"
#include "contracts/form/GravacaoContrato.h"
#include "contracts/form/RadioGrupo.h"
#include "contracts/form/TitularContrato.h"
#include "contracts/cartoes/SolicitaCartao.h"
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
#include "registries/enderecos/frmCadastraCEP.h"
#include "registries/pessoas/frmCadPessoaFisica.h"
#include "registries/pessoas/frmCadPessoaJuridica.h"
#include "registries/pessoas/frmListaFuncionarioAtivo.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDomDocument>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadastroDeContrato);

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

QString dataTexto(const QVariant &v)
{
    const QDateTime dt = v.toDateTime();
    return dt.isValid() ? dt.toString(kFormatoData) : QString();
}

// A record's value by column, whatever the case of its name.
std::function<QVariant(const QString &)> porColuna(const QVariantMap &registro)
{
    return [registro](const QString &coluna) { return registro.value(coluna.toLower()); };
}

// The searched text: the digits alone under a document mask.
QString textoDeBusca(const QLineEdit *e)
{
    return e->inputMask().isEmpty() ? e->text().trimmed() : util::RetornaNumeros(e->text());
}

// The date before which a contract without signature date must sign the new contract form.
const QDate kDataNovoContrato(2008, 7, 1);

} // namespace

TfrmCadastroDeContrato::TfrmCadastroDeContrato(QWidget *parent) : TfrmSimples(parent), QRY(std::make_unique<db::Query>())
{
    setObjectName(QStringLiteral("frmCadastroDeContrato"));
    criaControles();
    setWindowTitle(QStringLiteral("Cadastro De Contrato"));
    SetTag(this, 102031000);
    ChaveID = 0;
    PedeJustificativa = [this](const QString &pergunta) {
        return QInputDialog::getText(this, QStringLiteral("Justificativa!"), pergunta);
    };
    // A registered sale is copied into the contract inside the save's transaction.
    ImportaVenda = [this](QChar operacao) {
        const vendas::ChamadasParceiros chamadas =
            vendas::ImportaVenda(ChaveID, idVenda, operacao == QLatin1Char('I'), idPessoa);
        ParceirosDaVenda = [chamadas] { vendas::ExecutaChamadasParceiros(chamadas); };
    };
    // The holder's waiting period of a contract from a sale: the rule of its type and service for the
    // holder's age today.
    RetornaCarenciaPorIdade = [](int idTipo, int idServico, const QDate &dtNascimento, int &idRegra, int &qtDias) {
        tipos::RegraCarencia r;
        if (!tipos::RetornaCarenciaPorIdade(idTipo, idServico, dtNascimento, Local->DataServidor().date(), &r))
            return false;
        idRegra = r.idCarencia;
        qtDias = r.qtDiasCarencia;
        return true;
    };
    PermiteAlterarDiaVenCimento = Local->TemPermissao(109000030);
    ConectaCobrancaDoContrato(this);
    contrato::LigaStatusContrato(this);
    ArquivoPesquisas = contrato::ArquivoPesquisas();
    try {
        contrato::CarregaPesquisas(ContractSearchList, ArquivoPesquisas, Local->DataServidor().date());
    } catch (const db::DbError &) {
        // Without the server's date no entry can be dated: the list starts empty.
    }
    contrato::ConectaAcoesContrato(this);
}

TfrmCadastroDeContrato::~TfrmCadastroDeContrato() = default;

// ------------------------------------------------------------------------------------------------ layout

void TfrmCadastroDeContrato::criaControles()
{
    auto *raiz = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    auto botao = [this, barra](const char *nome, const QString &texto, int codigo) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(texto);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        if (codigo)
            SetTag(b, codigo);
        barra->addWidget(b);
        return b;
    };
    tbtInclui = botao("tbtInclui", QStringLiteral("&Inclui"), 102031001);
    tbtAltera = botao("tbtAltera", QStringLiteral("&Altera"), 102031002);
    tbtCancela = botao("tbtCancela", QStringLiteral("&Cancela"), 0);
    tbtGrava = botao("tbtGrava", QStringLiteral("&Grava"), 0);
    tbtExclui = botao("tbtExclui", QStringLiteral("E&xclui"), 102031005);
    TbtCartao = botao("TbtCartao", QStringLiteral("Cartão"), 0);
    TbtMensagens = botao("TbtMensagens", QStringLiteral("&Mensag."), 0);
    ToolButton1 = botao("ToolButton1", QStringLiteral("&Histórico"), 0);
    btnHistoricoFatura = botao("btnHistoricoFatura", QStringLiteral("Hist. &Fatura"), 0);
    btnRecibo = botao("btnRecibo", QStringLiteral("Recibo"), 0);
    barra->addStretch();
    raiz->addLayout(barra);
    connect(tbtInclui, &QToolButton::clicked, this, &TfrmCadastroDeContrato::tbtIncluiClick);
    connect(tbtAltera, &QToolButton::clicked, this, &TfrmCadastroDeContrato::tbtAlteraClick);
    connect(tbtCancela, &QToolButton::clicked, this, &TfrmCadastroDeContrato::tbtCancelaClick);
    connect(tbtGrava, &QToolButton::clicked, this, &TfrmCadastroDeContrato::tbtGravaClick);
    connect(tbtExclui, &QToolButton::clicked, this, &TfrmCadastroDeContrato::tbtExcluiClick);
    connect(TbtMensagens, &QToolButton::clicked, this, &TfrmCadastroDeContrato::TbtMensagensClick);
    connect(ToolButton1, &QToolButton::clicked, this, &TfrmCadastroDeContrato::ToolButton1Click);

    PGC = new QTabWidget(this);
    PGC->setObjectName(QStringLiteral("PGC"));
    raiz->addWidget(PGC, 1);

    // list page
    tbsLista = new QWidget(PGC);
    tbsLista->setObjectName(QStringLiteral("tbsLista"));
    auto *vl = new QVBoxLayout(tbsLista);
    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Localizar por:"), tbsLista));
    cmbLocalizaPor = new QComboBox(tbsLista);
    cmbLocalizaPor->setObjectName(QStringLiteral("cmbLocalizaPor"));
    cmbLocalizaPor->addItems(contrato::TitulosBuscaJanela());
    busca->addWidget(cmbLocalizaPor);
    busca->addWidget(new QLabel(QStringLiteral("Informação a ser pesquisada:"), tbsLista));
    EdtTextoLocaliza = new QLineEdit(tbsLista);
    EdtTextoLocaliza->setObjectName(QStringLiteral("EdtTextoLocaliza"));
    busca->addWidget(EdtTextoLocaliza, 1);
    BtnLocaliza = new QPushButton(QStringLiteral("Localiza"), tbsLista);
    BtnLocaliza->setObjectName(QStringLiteral("BtnLocaliza"));
    busca->addWidget(BtnLocaliza);
    btnPopPesquisa = new QToolButton(tbsLista);
    btnPopPesquisa->setObjectName(QStringLiteral("btnPopPesquisa"));
    btnPopPesquisa->setText(QStringLiteral("..."));
    btnPopPesquisa->setToolTip(QStringLiteral("Últimas Pesquisas Realizadas"));
    busca->addWidget(btnPopPesquisa);
    vl->addLayout(busca);
    dbg = new DataGrid(tbsLista);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setDataSet(QRY.get());
    vl->addWidget(dbg, 1);
    PopHistoricoPesquisa = new QMenu(this);
    PGC->addTab(tbsLista, QStringLiteral("&Lista"));
    connect(BtnLocaliza, &QPushButton::clicked, this, &TfrmCadastroDeContrato::BtnLocalizaClick);
    connect(EdtTextoLocaliza, &QLineEdit::returnPressed, this, &TfrmCadastroDeContrato::BtnLocalizaClick);
    connect(cmbLocalizaPor, &QComboBox::currentIndexChanged, this, &TfrmCadastroDeContrato::cmbLocalizaPorChange);
    connect(btnPopPesquisa, &QToolButton::clicked, this, [this] { MontaMenuPesquisas(true); });
    connect(dbg, &QAbstractItemView::doubleClicked, this, &TfrmCadastroDeContrato::dbgDblClick);
    dbg->installEventFilter(this);
    dbg->horizontalHeader()->setSectionsClickable(true);
    connect(dbg->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmCadastroDeContrato::dbgTitleClick);

    // data page: header and detail pages
    tbsDados = new QWidget(PGC);
    tbsDados->setObjectName(QStringLiteral("tbsDados"));
    auto *vd = new QVBoxLayout(tbsDados);
    auto *cab = new QGridLayout;
    auto rotulo = [this](const char *nome) {
        auto *l = new QLabel(tbsDados);
        l->setObjectName(QString::fromLatin1(nome));
        return l;
    };
    lblCabContrato = rotulo("lblCabContrato");
    lblCabTitular = rotulo("lblCabTitular");
    lblCabAdesao = rotulo("lblCabAdesao");
    lblCabCiclo = rotulo("lblCabCiclo");
    lblCabNovaAdesao = rotulo("lblCabNovaAdesao");
    LblFixoStatus = rotulo("LblFixoStatus");
    lblCabAdimplencia = rotulo("lblCabAdimplencia");
    lblCabFilial = rotulo("lblCabFilial");
    lblRemicao = rotulo("lblRemicao");
    lblRemicao->setText(QStringLiteral("REMIÇÃO ATÉ O DIA"));
    lblDtRemicao = rotulo("lblDtRemicao");
    QFont grande = lblCabFilial->font();
    grande.setPointSize(grande.pointSize() + 4);
    lblCabFilial->setFont(grande);
    lblRemicao->setVisible(false);
    lblDtRemicao->setVisible(false);
    int col = 0;
    for (QLabel *l : {lblCabContrato, lblCabTitular, lblCabAdesao, lblCabCiclo, lblCabNovaAdesao, LblFixoStatus,
                      lblCabAdimplencia, lblCabFilial, lblRemicao, lblDtRemicao})
        cab->addWidget(l, col / 5, col % 5), ++col;
    vd->addLayout(cab);
    PgcDetalhes = new QTabWidget(tbsDados);
    PgcDetalhes->setObjectName(QStringLiteral("PgcDetalhes"));
    vd->addWidget(PgcDetalhes, 1);
    ligaCampos();
    PgcDetalhes->addTab(Campos->TbsDadosDoContrato, QStringLiteral("Dados do Con&trato"));
    PgcDetalhes->addTab(TbsDadosPessoais, QStringLiteral("Titular"));
    PgcDetalhes->addTab(Campos->TbsEnderecos, QStringLiteral("&Endereços"));
    // Pages filled by their own classes.
    TbsServicos = new TPaginaServicos(PgcDetalhes);
    PgcDetalhes->addTab(TbsServicos, QStringLiteral("&Servicos"));
    TbsDependentes = new TPaginaDependentes(PgcDetalhes);
    PgcDetalhes->addTab(TbsDependentes, QStringLiteral("De&pendentes"));
    TbsFaturas = new TPaginaFaturas(PgcDetalhes);
    PgcDetalhes->addTab(TbsFaturas, QStringLiteral("&Faturas"));
    TbsOutros = new TPaginaOutros(PgcDetalhes);
    PgcDetalhes->addTab(TbsOutros, QStringLiteral("Outros"));
    TbsHistoricoCobranca = new TPaginaHistoricoCobranca(PgcDetalhes);
    PgcDetalhes->addTab(TbsHistoricoCobranca, QStringLiteral("Histórico Cobrança"));
    TbsDocumentosEntregues = new TPaginaDocumentosEntregues(PgcDetalhes);
    PgcDetalhes->addTab(TbsDocumentosEntregues, QStringLiteral("Doc. Entregues"));
    TbsDependentesSeguro = new TPaginaCoberturaBeneficiarios(PgcDetalhes);
    PgcDetalhes->addTab(TbsDependentesSeguro, QStringLiteral("Cobertura dos Beneficiários"));
    tsDependentesIndividual = new TPaginaPlanoIndividual(PgcDetalhes);
    PgcDetalhes->setTabVisible(PgcDetalhes->addTab(tsDependentesIndividual, QStringLiteral("Cobertura Plano Individual")), false);
    tsAnexos = new TPaginaAnexos(PgcDetalhes);
    PgcDetalhes->addTab(tsAnexos, QStringLiteral("Anexos"));
    cartoes::ConectaMenuCartao(this);
    connect(PgcDetalhes, &QTabWidget::currentChanged, this, [this](int i) {
        if (auto *p = dynamic_cast<TPaginaContrato *>(PgcDetalhes->widget(i)))
            p->Mostra(ChaveID);
    });
    PGC->addTab(tbsDados, QStringLiteral("&Dados"));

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
    auto *c = Campos = new TCamposContrato(this, {&idFuncionario, &idFuncionarioCobrador, &idLogradouroReside,
                                                  &idLogradouroCobra});
    EdtCdContrato = c->EdtCdContrato, EdtDtAdesao = c->EdtDtAdesao, CmbStatus = c->CmbStatus;
    chbFlNaoExibeNoRelatorioG36 = c->chbFlNaoExibeNoRelatorioG36, TbsDadosPessoais = c->TbsDadosPessoais;
    PgcPessoa = c->PgcPessoa, tbsPessoaFisica = c->tbsPessoaFisica, tbsPessoaJuridica = c->tbsPessoaJuridica;
    EdtPessoaFisica = c->EdtPessoaFisica, EdtEmail = c->EdtEmail, EdtPessoaJuridica = c->EdtPessoaJuridica;
    EdtEmailPJ = c->EdtEmailPJ, EdtNnCobra = c->EdtNnCobra;
    connect(c->btnConcorrente, &QPushButton::clicked, this, &TfrmCadastroDeContrato::btnConcorrenteClick);
    connect(c->btnFuncionario, &QPushButton::clicked, this, [this] { escolheFuncionario(false); });
    connect(c->btnFuncionarioCobrador, &QPushButton::clicked, this, [this] { escolheFuncionario(true); });
    connect(c->CmbTipo, &QComboBox::activated, this, &TfrmCadastroDeContrato::CmbTipoClick);
    connect(c->ChbFlCobraEmCasa, &QCheckBox::clicked, this, &TfrmCadastroDeContrato::ChbFlCobraEmCasaClick);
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
    c->LSVContatos->installEventFilter(this);
    c->LSVEnderecos->installEventFilter(this);
    connect(c->btnPessoaFisica, &QPushButton::clicked, this, &TfrmCadastroDeContrato::EdtPessoaFisicaRightButtonClick);
    connect(c->btnPessoaJuridica, &QPushButton::clicked, this, &TfrmCadastroDeContrato::EdtPessoaJuridicaRightButtonClick);
    connect(c->EdtCepReside, &QLineEdit::editingFinished, this, &TfrmCadastroDeContrato::EdtCepResideExit);
    connect(c->BtnLogradouroReside, &QPushButton::clicked, this, [this] { escolheLogradouro(true); });
    connect(c->BtnLogradouroCobra, &QPushButton::clicked, this, [this] { escolheLogradouro(false); });
}

// ------------------------------------------------------------------------------------------------ lifecycle

void TfrmCadastroDeContrato::FormShow()
{
    Order = QStringLiteral(" CO.cdContrato ");
    IndiceOrder = 0;
    m_mudandoPagina = true;
    PGC->setCurrentWidget(tbsLista);
    PgcDetalhes->setCurrentIndex(0);
    m_mudandoPagina = false;
    cmbLocalizaPor->setCurrentIndex(0);
    Operacao(TOperacao::c);
    for (QLabel *l : {lblCabContrato, lblCabTitular, lblCabAdesao, lblCabCiclo, lblCabNovaAdesao, LblFixoStatus,
                      lblCabAdimplencia, lblCabFilial})
        l->clear();
    Consulta = !Local->TemPermissao(102031000);
    EdtTextoLocaliza->setFocus();
    using L = contrato::ListaContrato;
    montaLista(Campos->CmbFilial, L::Filiais);
    montaLista(Campos->CmbMotivoCompra, L::MotivosCompra);
    montaLista(Campos->CmbUltimaPublicidade, L::Publicidades);
    montaLista(Campos->cbbConcorrente, L::Concorrentes);
    montaLista(CmbStatus, L::Status);
    montaLista(Campos->CmbTipo, L::Tipos);
    MontaConvenios(0);
    MontaBanco();
    somenteLeitura(CmbStatus, true);
    HabilitaDesabilitaOpcoes();
    PermitiIncluirServicoForaIdade = Local->TemPermissao(109000245);
}

void TfrmCadastroDeContrato::FormClose(TCloseAction &Action)
{
    contrato::SalvaPesquisas(ContractSearchList, ArquivoPesquisas);
    Action = caFree;
}

void TfrmCadastroDeContrato::FormKeyDown(int &Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Escape) {
        Key = 0;
        close();
        return;
    }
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
    if (watched == dbg && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            dbgDblClick();
            return true;
        }
    }
    if ((watched == Campos->LSVContatos || watched == Campos->LSVEnderecos) && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        RemoveEnriquecimento(static_cast<QTreeWidget *>(watched));
        return true;
    }
    // A masked edit never reports an unfinished text, so the hour is checked when the focus leaves it.
    // Leaving the window or opening a popup is not leaving the field.
    if (watched == Campos->EdtHora && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            EdtHoraExit();
    }
    return TfrmSimples::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------------------------ states

void TfrmCadastroDeContrato::Operacao(TOperacao op)
{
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

bool TfrmCadastroDeContrato::podeIrParaDados() const
{
    return OP == TOperacao::i || OP == TOperacao::a || (QRY->active() && !QRY->isEmpty());
}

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
    dbg->syncCurrentRow();
    vaiParaDados();
}

void TfrmCadastroDeContrato::BtnLocalizaClick()
{
    const QString texto = textoDeBusca(EdtTextoLocaliza);
    if (texto.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Informe o que se desejar pesquisar."));
        return;
    }
    ExecutaAcao([this, texto] {
        Operacao(TOperacao::l);
        MontaQry(false);
        // The toolbar follows the search: browsing, nothing to save.
        Operacao(TOperacao::b);
        ContractSearchList.append({cmbLocalizaPor->currentText(), texto,
                                   Local->DataServidor().toString(QStringLiteral("dd/MM/yyyy HH:mm")), Local->Nome});
    });
    if (QRY->active() && !QRY->isEmpty()) {
        dbg->setFocus();
    } else {
        EdtTextoLocaliza->setFocus();
        EdtTextoLocaliza->selectAll();
    }
}

void TfrmCadastroDeContrato::MontaQry(bool PreencherCampos)
{
    QVariantMap params;
    const QString sql = contrato::SqlBuscaJanela(cmbLocalizaPor->currentIndex(), textoDeBusca(EdtTextoLocaliza),
                                                 PreencherCampos, ChaveID, Order, params);
    QRY->close();
    QRY->clearParams();
    QRY->setSQL(sql);
    QRY->bind(params);
    QRY->setCommandTimeout(60);
    Local->SalvaTextoSQL(QRY.get(), QStringLiteral("Contrato_MontaQry.SQL"));
    try {
        QRY->open();
    } catch (...) {
        QRY->setCommandTimeout(0);
        dbg->refresh();
        throw;
    }
    QRY->setCommandTimeout(0);
    QRY->first();
    SetVisible();
}

void TfrmCadastroDeContrato::SetVisible()
{
    dbg->clearColumns();
    if (contrato::BuscaPorDependente(cmbLocalizaPor->currentIndex())) {
        ui::AdicionaColuna(QStringLiteral("cdContrato"), QStringLiteral("Contrato"), 60, dbg, 0);
        ui::AdicionaColuna(QStringLiteral("Dependente"), QStringLiteral("Dependente"), 250, dbg, 0);
        ui::AdicionaColuna(QStringLiteral("Parentesco"), QStringLiteral("Parentesco"), 200, dbg, 0);
        ui::AdicionaColuna(QStringLiteral("nmFilial"), QStringLiteral("Filial"), 150, dbg, 0);
    } else {
        ui::AdicionaColuna(QStringLiteral("cdContrato"), QStringLiteral("Contrato"), 60, dbg, 0);
        ui::AdicionaColuna(QStringLiteral("nmPessoa"), QStringLiteral("Associado"), 250, dbg, 0);
        ui::AdicionaColuna(QStringLiteral("nmLogradouro"), QStringLiteral("Residência"), 200, dbg, 0);
        ui::AdicionaColuna(QStringLiteral("nnEnderecoReside"), QStringLiteral("Número"), 50, dbg, 0);
        ui::AdicionaColuna(QStringLiteral("nmBairro"), QStringLiteral("Bairro"), 150, dbg, 0);
        ui::AdicionaColuna(QStringLiteral("nmCidade"), QStringLiteral("Cidade"), 150, dbg, 0);
        ui::AdicionaColuna(QStringLiteral("nmEstado"), QStringLiteral("Estado"), 80, dbg, 0);
        ui::AdicionaColuna(QStringLiteral("nmFilial"), QStringLiteral("Filial"), 150, dbg, 0);
        ui::AdicionaColuna(QStringLiteral("nmStatus"), QStringLiteral("Status"), 100, dbg, 0);
    }
    dbg->refresh();
}

void TfrmCadastroDeContrato::cmbLocalizaPorChange()
{
    EdtTextoLocaliza->setInputMask(QString());
    const QString m = contrato::MascaraBuscaJanela(cmbLocalizaPor->currentIndex());
    // "!999...;0;_": digits only are kept, '_' marks the blanks.
    if (!m.isEmpty())
        EdtTextoLocaliza->setInputMask(m.mid(1).section(QLatin1Char(';'), 0, 0) + QStringLiteral(";_"));
}

// ------------------------------------------------------------------------------------------------ data page

void TfrmCadastroDeContrato::tbsDadosShow(bool daLista)
{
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
        QDate adesao = valor("dtNovaAdesao").toDate();
        if (!adesao.isValid())
            adesao = valor("dtAdesao").toDate();
        const bool semAssinatura = valor("dtAssinaturaContrato").isNull();
        if (semAssinatura && adesao.isValid() && adesao < kDataNovoContrato) {
            Local->MSG_OK(QStringLiteral("ATENÇÃO!\r\rNA PRESENÇA DO CLIENTE ASSINAR O NOVO CONTRATO."));
            Campos->EdtDtAssinaturaContrato->setEnabled(true);
        } else {
            Campos->EdtDtAssinaturaContrato->setEnabled(false);
        }
        ui::CorDoCampo(Campos->EdtDtAssinaturaContrato);
    }
}

void TfrmCadastroDeContrato::paginasDeDetalhe(bool dadosEditaveis)
{
    for (QWidget *p : {Campos->TbsDadosDoContrato, TbsDadosPessoais, Campos->TbsEnderecos})
        p->setEnabled(dadosEditaveis);
    for (QWidget *p : std::initializer_list<QWidget *>{TbsServicos, TbsDependentes, TbsFaturas, TbsOutros,
                                                        TbsHistoricoCobranca, TbsDocumentosEntregues,
                                                        TbsDependentesSeguro, tsAnexos})
        PgcDetalhes->setTabVisible(PgcDetalhes->indexOf(p), !dadosEditaveis);
}

void TfrmCadastroDeContrato::LimpaCampos()
{
    Campos->tabela.Limpa();
    EdtDtFalecimentoChange();
}

void TfrmCadastroDeContrato::somenteLeitura(QWidget *w, bool ro)
{
    w->setEnabled(!ro);
    ui::CorDoCampo(w);
}

QVariant TfrmCadastroDeContrato::valor(const char *campo) const
{
    return QRY->value(QString::fromLatin1(campo));
}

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
    Campos->tabela.Carrega([this](const QString &coluna) { return QRY->value(coluna); });
    ChbFlCobraEmCasaClick();
    Campos->lblRepresentante->setText(QStringLiteral("Represenante Antigo: ") + txt("Representante"));
    Campos->lblCobrador->setText(QStringLiteral("Cobrador Antigo: ") + txt("Cobrador"));
    Campos->lblStatusAssinatura->setText(valor("dsStatusAssinatura").isNull()
                                     ? QString()
                                     : QStringLiteral("Status Assinatura: ") + txt("dsStatusAssinatura")
                                           + QStringLiteral("\rDt. Status: ")
                                           + valor("dtStatusAssinatura").toDateTime().toString(kFormatoData));

    const bool pf = valor("flPessoaFisica").toBool();
    PgcPessoa->setTabVisible(0, pf);
    PgcPessoa->setTabVisible(1, !pf);
    PgcPessoa->setCurrentIndex(pf ? 0 : 1);

    if (valor("flGeraBoleto").toBool())
        Campos->rgTipoPagamento->setItemIndex(0);
    else if (valor("flGeraDebito").toBool())
        Campos->rgTipoPagamento->setItemIndex(1);
    else if (valor("flGeraRecorrencia").toBool())
        Campos->rgTipoPagamento->setItemIndex(2);
    using L = contrato::ListaContrato;
    montaLista(Campos->CmbMotivoCompra, L::MotivosCompra, id("idMotivoCompra"), true);
    montaLista(Campos->CmbUltimaPublicidade, L::Publicidades, id("idUltimaPublicidade"), true);
    MontaConvenios(id("idConvenioEmpresa"));
    MontaBanco();
    if (pf)
        RetornaPessoaFisica();
    else
        RetornaPessoaJuridica();
    RetornaLogradouroReside();
    RetornaLogradouroCobra();
    montaEnriquecimento();

    lblCabContrato->setText(txt("cdContrato"));
    lblCabTitular->setText(pf ? EdtPessoaFisica->text() : EdtPessoaJuridica->text());
    lblCabAdesao->setText(EdtDtAdesao->text());
    // The current cycle: four years under the branch rule 'CicloContrato4Anos', else two.
    const QDate inicio = valor("dtInicioCiclo").toDate();
    const bool ciclo4 = valor("flCicloContrato4Anos").toBool();
    dtInicioCiclo = inicio.toString(kFormatoData);
    dtFimCiclo = inicio.addMonths(ciclo4 ? 48 : 24).toString(kFormatoData);
    lblCabCiclo->setText(dtInicioCiclo + QStringLiteral(" a ") + dtFimCiclo);
    lblCabNovaAdesao->setText(Campos->edtNovaAdesao->text());
    LblFixoStatus->setText(CmbStatus->currentText());
    lblCabAdimplencia->setText(txt("nmStatusAdimplencia"));
    lblCabFilial->setText(txt("nmFilial"));

    // Due day: open early for contracts with a paid first monthly invoice, later unless delinquent.
    const int dias = valor("nnDiasDesdeNovaAdesao").isNull() ? 0 : id("nnDiasDesdeNovaAdesao");
    const bool abre = contrato::PodeAlterarVencimento(*Local, ChaveID, dias, id("idStatusAdimplenciaComercial"));
    Campos->CmbDdVencimento->setEnabled(abre);
    isAlteraVencimento = true;
    Campos->lblDtAtualizado->setText(valor("dtAtualizado").toDateTime().isValid()
                                 ? valor("dtAtualizado").toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                                 : QString());
    CmbTipoClick();
}

// ------------------------------------------------------------------------------------------------ toolbar

void TfrmCadastroDeContrato::tbtIncluiClick()
{
    NaoInclui = !Local->TemPermissao(102031001);
    if (NaoInclui) {
        Local->MSG_OK(QStringLiteral("Sem permissão para incluir nesta janela!"));
        return;
    }
    Operacao(TOperacao::i);
    TbtCartao->setEnabled(false);
    TbtMensagens->setEnabled(false);
    vaiParaDados();
    PgcPessoa->setTabVisible(0, true);
    PgcPessoa->setTabVisible(1, true);
    PgcPessoa->setCurrentIndex(0);
    const QDate hoje = Local->DataServidor().date();
    EdtDtAdesao->setText(hoje.toString(kFormatoData));
    Campos->EdtHora->setText(QStringLiteral("00:00"));
    Campos->EdtDtCarencia->setText(hoje.addDays(90).toString(kFormatoData));
    Campos->ChbFlCobraEmCasa->setChecked(false);
    ChbFlCobraEmCasaClick();
    Campos->chbFlQuitacaoAnual->setChecked(false);
    Campos->chbFlBoletoPorEmail->setChecked(false);
    for (QWidget *w : std::initializer_list<QWidget *>{CmbStatus, Campos->cmbBancoBoleto, EdtCdContrato, EdtDtAdesao, Campos->EdtHora})
        somenteLeitura(w, false);
    somenteLeitura(Campos->EdtDtAssinaturaContrato, true);
    for (QLabel *l : {lblCabContrato, lblCabTitular, lblCabAdesao, lblCabCiclo, lblCabNovaAdesao, LblFixoStatus,
                      lblCabAdimplencia, lblCabFilial, Campos->lblRepresentante, Campos->lblCobrador, Campos->lblDtAtualizado})
        l->clear();
    Campos->CmbDdVencimento->setCurrentIndex(hoje.day() - 1);
    Campos->CmbDdVencimento->setEnabled(false);
    isAlteraVencimento = true;
    EdtCdContrato->setFocus();
    idPessoa = 0;
    idLogradouroReside = idLogradouroCobra = 0;
    Campos->LimpaEnderecos();
    MontaConvenios(0);
    Campos->LSVContatos->clear();
    Campos->LSVEnderecos->clear();
}

void TfrmCadastroDeContrato::tbtAlteraClick()
{
    NaoAltera = !Local->TemPermissao(102031002);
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
    GuardaValoresAnteriores();
    JustificaAlteracaoAdesao.clear();
    m_dtAdesaoCarregada = dataTexto(valor("dtAdesao"));
    const QVariant versao = valor("nnVersaoContrato");
    m_versaoCarregada = versao.isNull() ? std::nullopt : std::optional<qint64>(versao.toLongLong());
    for (QWidget *w : std::initializer_list<QWidget *>{CmbStatus, EdtCdContrato, Campos->cmbBancoBoleto})
        somenteLeitura(w, true);
    QDate adesao = valor("dtNovaAdesao").toDate();
    if (!adesao.isValid())
        adesao = valor("dtAdesao").toDate();
    const bool abre = valor("dtAssinaturaContrato").isNull() && adesao.isValid() && adesao < kDataNovoContrato
                      && Local->TemPermissao(109000164);
    somenteLeitura(Campos->EdtDtAssinaturaContrato, !abre);
    if (isRenovacao)
        Campos->EdtDtCarencia->setText(valor("dtNovaAdesao").toDate().addDays(90).toString(kFormatoData));
}

void TfrmCadastroDeContrato::tbtCancelaClick()
{
    Operacao(TOperacao::c);
    TbtCartao->setEnabled(true);
    TbtMensagens->setEnabled(true);
    SetFields();
    paginasDeDetalhe(false);
    for (QWidget *w : std::initializer_list<QWidget *>{CmbStatus, EdtCdContrato, Campos->cmbBancoBoleto})
        somenteLeitura(w, true);
}

void TfrmCadastroDeContrato::tbtExcluiClick()
{
    NaoExclui = !Local->TemPermissao(102031005);
    if (NaoExclui) {
        Local->MSG_OK(QStringLiteral("Sem permissão para Excluir nesta janela!"));
        return;
    }
    if (!QRY->active() || QRY->isEmpty())
        return;
    Operacao(TOperacao::e);
    SetFields();
    vaiParaDados();
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente excluir este registro?")) == mrYes) {
        ExecutaAcao([this] { contrato::ExcluiContrato(ChaveID); });
        MontaQry(true);
    }
    tbtCancelaClick();
}

void TfrmCadastroDeContrato::focaCampo(int pagina, QWidget *campo)
{
    PgcDetalhes->setCurrentIndex(pagina);
    if (campo)
        campo->setFocus();
}

void TfrmCadastroDeContrato::tbtGravaClick()
{
    if (OP != TOperacao::i && OP != TOperacao::a)
        return;
    const bool inclusao = OP == TOperacao::i;
    const TDadosContrato d = DadosDaTela();
    const auto falha = contrato::VerificaContrato(d, inclusao, [](const QString &aviso) { Local->MSG_OK(aviso); });
    if (falha) {
        Local->MSG_OK(falha->mensagem, falha->erro);
        using C = contrato::CampoContrato;
        QWidget *campo = nullptr;
        switch (falha->campo) {
        case C::Numero: campo = EdtCdContrato; break;
        case C::Filial: campo = Campos->CmbFilial; break;
        case C::LogradouroReside: campo = Campos->cmbLogradouroReside; break;
        case C::LogradouroCobra: campo = Campos->cmbLogradouroCobra; break;
        case C::Hora: campo = Campos->EdtHora; break;
        case C::NumeroReside: campo = Campos->EdtNnReside; break;
        case C::Adesao: campo = EdtDtAdesao; break;
        case C::Carencia: campo = Campos->EdtDtCarencia; break;
        case C::Assinatura: campo = Campos->EdtDtAssinaturaContrato; break;
        }
        focaCampo(falha->pagina == contrato::PaginaContrato::Enderecos ? 2 : 0, campo);
        return;
    }
    try {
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
                    ChaveID = id;
                    ImportaVenda(operacao);
                };
            }
        }
        const int chaveAntes = ChaveID;
        try {
            ChaveID = contrato::GravaContrato(d, inclusao, ChaveID, m_versaoCarregada, descricao,
                                              idMotivoCancelamento, venda);
        } catch (...) {
            ChaveID = chaveAntes;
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
        MontaQry(true);
        SetFields();
    } catch (const contrato::ContratoAlterado &e) {
        // Nothing written: the typing stays on screen, the other user's change in the database.
        Local->MSG_OK(e.mensagem(), true);
        return;
    } catch (const std::exception &e) {
        const auto *dbe = dynamic_cast<const db::DbError *>(&e);
        Local->MSG_OK(QStringLiteral("Aconteceu um erro ao tentar gravar: \r\r")
                          + (dbe ? dbe->message() : QString::fromStdString(e.what())),
                      true);
        return;
    }
    TbtCartao->setEnabled(true);
    TbtMensagens->setEnabled(true);
    paginasDeDetalhe(false);
    for (QWidget *w : std::initializer_list<QWidget *>{CmbStatus, EdtCdContrato, Campos->cmbBancoBoleto})
        somenteLeitura(w, true);
}

TDadosContrato TfrmCadastroDeContrato::DadosDaTela() const
{
    TDadosContrato d;
    Campos->tabela.Preenche(d);
    d.ddVencimento = qMax(d.ddVencimento, 0);
    d.idPessoa = idPessoa;
    d.idLogradouroReside = ui::CbbChave(Campos->cmbLogradouroReside) > 0 ? idLogradouroReside : 0;
    d.idLogradouroCobra = ui::CbbChave(Campos->cmbLogradouroCobra) > 0 ? idLogradouroCobra : 0;
    if (Campos->cbbConcorrente->isHidden())
        d.idConcorrente = 0;
    d.idCarencia = idCarencia;
    d.nnAssinaturaEletronica = qMax(d.nnAssinaturaEletronica, 0);
    d.pessoaJuridica = PgcPessoa->currentWidget() == tbsPessoaJuridica;
    d.cdCPFTitular = util::RetornaNumeros(Campos->EdtCPF->text());
    return d;
}

// ------------------------------------------------------------------------------------------------ change log

void TfrmCadastroDeContrato::GuardaValoresAnteriores()
{
    m_antes = Campos->tabela.Fotografia();
}

QString TfrmCadastroDeContrato::MontaDescricaoAlteracao() const
{
    return TextoDasAlteracoes(Campos->tabela.Alterados(m_antes), JustificaAlteracaoAdesao);
}

// ------------------------------------------------------------------------------------------------ fields

void TfrmCadastroDeContrato::VerificaPermissoesCamposContrato()
{
    Campos->tabela.Habilita(OP == TOperacao::i, [](int codigo) { return Local->TemPermissao(codigo); });
    ChbFlCobraEmCasaClick();
}

void TfrmCadastroDeContrato::HabilitaDesabilitaOpcoes()
{
    TbsFaturas->btnGerarBoletos->setEnabled(Local->TemPermissao(109000012));
    TbsFaturas->btnCancelarBoletos->setEnabled(Local->TemPermissao(109000013));
    TbsFaturas->btnGeraDebitoAutomatico->setEnabled(Local->TemPermissao(109000014));
    TbsFaturas->btnCancelaDebitoAutomatico->setEnabled(Local->TemPermissao(109000015));
    TbsFaturas->btnGeraRecorrencia->setEnabled(Local->TemPermissao(109000016));
    TbsFaturas->btnCancelaRecorrencia->setEnabled(Local->TemPermissao(109000017));
    TbsDependentes->MenuItem4->setEnabled(Local->TemPermissao(113052260));
    TbsDependentes->ExportarListaemExcel1->setEnabled(Local->TemPermissao(109000239));
}

void TfrmCadastroDeContrato::MontaBanco()
{
    montaLista(Campos->cmbBancoBoleto, contrato::ListaContrato::BancosBoleto,
               Campos->rgTipoPagamento->itemIndex() <= 0 ? idBanco : 0);
}

// Fills a choice list and chooses `chave`: 0 the first entry; an entry no longer listed none when
// `ausenteNenhum`, else the first entry.
void TfrmCadastroDeContrato::montaLista(QComboBox *cbb, contrato::ListaContrato qual, int chave, bool ausenteNenhum)
{
    const contrato::ListaEscolha l = contrato::Lista(qual);
    ui::MontaCbbNaChave(cbb, l.sql, l.chave, l.texto, l.primeiro, chave);
    if (chave > 0 && ausenteNenhum)
        cbb->setCurrentIndex(ui::CbbIndiceDoObjeto(cbb, chave));
    else if (cbb->currentIndex() < 0 && cbb->count() > 0)
        cbb->setCurrentIndex(0);
}

void TfrmCadastroDeContrato::MontaConvenios(int idConvenio)
{
    montaLista(Campos->CmbConvenio,
               OP == TOperacao::i ? contrato::ListaContrato::ConveniosVigentes : contrato::ListaContrato::Convenios,
               idConvenio);
}

void TfrmCadastroDeContrato::ChbFlCobraEmCasaClick()
{
    const bool emCasa = Campos->ChbFlCobraEmCasa->isChecked();
    // The collector is picked through its button (shown by permission), so the button follows the field.
    Campos->edtFuncionarioCobrador->setEnabled(emCasa);
    Campos->btnFuncionarioCobrador->setEnabled(emCasa);
    if (!emCasa) {
        Campos->edtFuncionarioCobrador->clear();
        idFuncionarioCobrador = 0;
    }
    ui::CorDoCampo(Campos->edtFuncionarioCobrador);
}

// The holder's birth date field; an invalid date when it holds none.
QDate TfrmCadastroDeContrato::nascimentoTitular() const
{
    return formatos::lerData(Campos->EdtNascimento->text());
}

void TfrmCadastroDeContrato::ConfiguraDtCarenciaTitular(const QDate &dtNascimento)
{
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
    if (!flZerarCarenciaPromocaoAtendimentoPreContrato && adesao.isValid())
        Campos->EdtDtCarencia->setText(adesao.addDays(dias).toString(kFormatoData));
}

void TfrmCadastroDeContrato::CmbTipoClick()
{
    if (idVenda > 0)
        ConfiguraDtCarenciaTitular(nascimentoTitular());
    const bool exibe = contrato::TipoExibeConcorrente(ui::CbbChave(Campos->CmbTipo));
    if (!exibe)
        Campos->cbbConcorrente->setCurrentIndex(0);
    for (QWidget *w : std::initializer_list<QWidget *>{Campos->cbbConcorrente, Campos->btnConcorrente, Campos->lblConcorrente})
        w->setVisible(exibe);
}

void TfrmCadastroDeContrato::btnConcorrenteClick()
{
    const int anterior = ui::CbbChave(Campos->cbbConcorrente);
    const int id = AbreSeletor(QStringLiteral("TfrmCadConcorrente"), this, !Local->TemPermissao(109000189));
    // The registry may have changed the list even when nothing was picked.
    montaLista(Campos->cbbConcorrente, contrato::ListaContrato::Concorrentes);
    ui::PosicionaCbb(Campos->cbbConcorrente, id > 0 ? id : anterior);
}

void TfrmCadastroDeContrato::rgTipoPagamentoClick()
{
    if (Campos->rgTipoPagamento->itemIndex() != 1)
        return;
    Campos->cmbBancoBoleto->setEnabled(false);
    MontaBanco();
    bool pf = true;
    QString documento;
    if (OP == TOperacao::i) {
        pf = PgcPessoa->currentWidget() == tbsPessoaFisica;
        documento = pf ? Campos->EdtCPF->text() : Campos->EdtCNPJ->text();
    } else {
        pf = valor("flPessoaFisica").toBool();
        documento = util::RetornaNumeros(pf ? Campos->EdtCPF->text() : Campos->EdtCNPJ->text());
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
    if (hora.trimmed() != QLatin1String(":") && hora != QLatin1String("00:00"))
        return;
    Local->MSG_OK(QStringLiteral("Favor verificar a hora na ficha de adesão e não tendo essa informação preencher com '08:00'"), true);
    Campos->EdtHora->setFocus();
}

void TfrmCadastroDeContrato::EdtDtAdesaoExit()
{
    if (idVenda > 0)
        ConfiguraDtCarenciaTitular(nascimentoTitular());
    if (isAlteraVencimento) {
        bool ok = false;
        const int dia = EdtDtAdesao->text().left(2).toInt(&ok);
        if (ok && dia >= 1 && dia <= 31)
            Campos->CmbDdVencimento->setCurrentIndex(dia - 1);
    }
    if (OP != TOperacao::a || EdtDtAdesao->text() == m_dtAdesaoCarregada)
        return;
    const bool comCodigo = Local->TemPermissao(109000156);
    QString pergunta;
    if (comCodigo) {
        pergunta = QStringLiteral("Informe o motivo da alteração da data de adesão!");
    } else {
        const int dias = contrato::DiasDesdeAdesao(ChaveID);
        if (dias >= 45)
            return;
        pergunta = QStringLiteral("Informe o motivo da alteração da data de adesão com menos de 45 dias após sua adesão!");
    }
    JustificaAlteracaoAdesao.clear();
    QString resposta;
    if (PedeJustificativa)
        resposta = PedeJustificativa(pergunta);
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
    if (!contrato::LocalizaVendaDoContrato(EdtCdContrato->text()))
        Local->MSG_OK(contrato::MensagemVendaNaoEncontrada());
}

// ------------------------------------------------------------------------------------------------ holder

void TfrmCadastroDeContrato::RetornaPessoaFisica()
{
    const QVariantMap p = contrato::PessoaFisicaTitular(idPessoa);
    Campos->tabela.Carrega(porColuna(p), TCamposContrato::PessoaFisica);
    cdCPF = p.value(QStringLiteral("cdcpf")).toString().trimmed();
    EdtDtFalecimentoChange();
    // The holder's name in red while the holder is in the waiting period.
    const QDate hoje = Local->DataServidor().date();
    QDate carencia = (OP == TOperacao::i || OP == TOperacao::a) ? formatos::lerData(Campos->EdtDtCarencia->text())
                                                                 : valor("dtCarencia").toDate();
    EdtPessoaFisica->setStyleSheet(carencia.isValid() && carencia > hoje ? QStringLiteral("color: red") : QString());
}

void TfrmCadastroDeContrato::RetornaPessoaJuridica()
{
    Campos->tabela.Carrega(porColuna(contrato::PessoaJuridicaTitular(idPessoa)), TCamposContrato::PessoaJuridica);
}

void TfrmCadastroDeContrato::VerificaCPFEmOutrosContratos()
{
    const bool pj = PgcPessoa->currentWidget() == tbsPessoaJuridica;
    const QString texto = contrato::ContratosDoDocumento(pj ? QString() : Campos->EdtCPF->text(), pj ? Campos->EdtCNPJ->text() : QString());
    if (!texto.isEmpty())
        Local->MSG_OK(texto);
}

void TfrmCadastroDeContrato::EdtPessoaFisicaRightButtonClick()
{
    auto *f = new TfrmCadPessoaFisica();
    if (OP == TOperacao::i && idPessoa == 0) {
        f->Inclui = true;
        f->IncluiTitular = contrato::FilialIncluiTitular(ui::CbbChave(Campos->CmbFilial));
    } else {
        f->ChaveID = idPessoa;
        f->LocalizaID = true;
    }
    const QPoint p = mapToGlobal(QPoint(25, 25));
    Local->Coringa.clear();
    if (Local->MostraFormSP(f, true, Consulta, p.x(), p.y()) != 1)
        return;
    const int escolhido = Local->Coringa.toInt();
    if (escolhido <= 0)
        return;
    if (contrato::PessoaFalecida(escolhido)) {
        Local->MSG_OK(QStringLiteral("Pessoa escolhida é falecida. Não é possível alterar."), true);
        return;
    }
    idPessoa = escolhido;
    RetornaPessoaFisica();
    VerificaCPFEmOutrosContratos();
}

void TfrmCadastroDeContrato::EdtPessoaJuridicaRightButtonClick()
{
    auto *f = new TfrmCadPessoaJuridica();
    if (OP != TOperacao::i) {
        f->ChaveID = idPessoa;
        f->LocalizaID = true;
    }
    const QPoint p = mapToGlobal(QPoint(25, 25));
    Local->Coringa.clear();
    if (Local->MostraFormSP(f, true, Consulta, p.x(), p.y()) != 1)
        return;
    const int escolhido = Local->Coringa.toInt();
    if (escolhido <= 0)
        return;
    idPessoa = escolhido;
    RetornaPessoaJuridica();
    VerificaCPFEmOutrosContratos();
}

// The holder's enriched contacts and addresses, each entry keeping its record id.
void TfrmCadastroDeContrato::montaEnriquecimento()
{
    const struct { QTreeWidget *lista; QList<contrato::ItemEnriquecimento> itens; } listas[] = {
        {Campos->LSVContatos, contrato::ContatosEnriquecidos(idPessoa)}, {Campos->LSVEnderecos, contrato::EnderecosEnriquecidos(idPessoa)}};
    for (const auto &l : listas) {
        l.lista->clear();
        for (const contrato::ItemEnriquecimento &i : l.itens)
            (new QTreeWidgetItem(l.lista, i.colunas))->setData(0, Qt::UserRole, i.idRegistro);
    }
}

bool TfrmCadastroDeContrato::VerificaCPF_CNPJ()
{
    const QString msg = contrato::VerificaCPF_CNPJ(valor("flPessoaFisica").toBool(), Campos->EdtCPF->text(), Campos->EdtCNPJ->text());
    if (msg.isEmpty())
        return true;
    Local->MSG_OK(msg);
    return false;
}

bool TfrmCadastroDeContrato::VerificaCEP()
{
    if (contrato::CEPCobrancaValido(Campos->EdtCepCobra->text()))
        return true;
    Local->MSG_OK(contrato::MensagemCEPCobranca());
    auto *f = new TfrmCadastraCEP();
    f->idLogradouro = idLogradouroCobra;
    f->setAttribute(Qt::WA_DeleteOnClose);
    if (Local->MostraForm(f, true) != 1)
        return false;
    Campos->EdtCepCobra->setText(f->TextoCEP());
    return true;
}

// ------------------------------------------------------------------------------------------------ addresses

void TfrmCadastroDeContrato::RetornaLogradouroReside() { Campos->CarregaLogradouro(true); }
void TfrmCadastroDeContrato::RetornaLogradouroCobra() { Campos->CarregaLogradouro(false); }

// A street chosen in the street registry: for residence it becomes the billing street too.
void TfrmCadastroDeContrato::escolheLogradouro(bool reside)
{
    const int id = contrato::EscolheLogradouroDoContrato(this, reside);
    if (id <= 0)
        return;
    (reside ? idLogradouroReside : idLogradouroCobra) = id;
    Campos->CarregaLogradouro(reside);
    (reside ? Campos->EdtNnReside : EdtNnCobra)->setFocus();
    if (reside) {
        idLogradouroCobra = id;
        Campos->CarregaLogradouro(false);
    }
}

// ------------------------------------------------------------------------------------------------ recent searches

void TfrmCadastroDeContrato::MontaMenuPesquisas(bool exibe)
{
    PopHistoricoPesquisa->clear();
    PopHistoricoPesquisa->addAction(contrato::TituloMenuPesquisas());
    for (int i = ContractSearchList.size() - 1; i >= 0; --i) {
        QAction *a = PopHistoricoPesquisa->addAction(contrato::TextoItemPesquisa(ContractSearchList[i]));
        connect(a, &QAction::triggered, this, [this, i] { RepetePesquisa(i); });
    }
    if (exibe)
        PopHistoricoPesquisa->popup(QCursor::pos());
}

void TfrmCadastroDeContrato::RepetePesquisa(int indice)
{
    if (indice < 0 || indice >= ContractSearchList.size())
        return;
    const TContractSearch p = ContractSearchList[indice];
    if (Local->MSG_SIM_NAO(contrato::PerguntaPesquisa(p)) != mrYes)
        return;
    const int tipo = cmbLocalizaPor->findText(p.Tipo);
    if (tipo < 0)
        return;
    cmbLocalizaPor->setCurrentIndex(tipo);
    cmbLocalizaPorChange();
    EdtTextoLocaliza->setText(p.Pesquisado);
    BtnLocalizaClick();
}

// Orders the list by the clicked column (its title in bold); the same column again turns the order.
void TfrmCadastroDeContrato::dbgTitleClick(int coluna)
{
    const auto &colunas = dbg->queryModel()->columns();
    if (coluna < 0 || coluna >= colunas.size())
        return;
    const QString campo = colunas[coluna].field;
    dbg->queryModel()->setCampoDestacado(campo);
    QString atual = Order.trimmed();
    if (atual.startsWith(QLatin1String("CO.")))
        atual = atual.mid(3);
    // The window's opening order names no direction: the first click on that column still ascends.
    const bool desce = atual.section(QLatin1Char(' '), 0, 0).compare(campo, Qt::CaseInsensitive) == 0
                       && atual.endsWith(QLatin1String(" ASC"));
    Order = campo + (desce ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    if (Order.startsWith(QLatin1String("cdContrato")))
        Order.prepend(QStringLiteral("CO."));
    IndiceOrder = coluna;
    ExecutaAcao([this] {
        Operacao(TOperacao::l);
        MontaQry(false);
        Operacao(TOperacao::b);
    });
}

// ------------------------------------------------------------------------------------------------ holder lists

void TfrmCadastroDeContrato::RemoveEnriquecimento(QTreeWidget *lista)
{
    const bool contatos = lista == Campos->LSVContatos;
    QTreeWidgetItem *item = lista->currentItem();
    if (!item || !item->isSelected()) {
        Local->MSG_OK(QStringLiteral("Selecione o Item que Deseja remover"));
        return;
    }
    if (!Local->TemPermissao(contatos ? 109000213 : 109000214, false)) {
        Local->MSG_OK(QStringLiteral("Sem Permissão Para Remover um Contato dessa Lista!"));
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja mesmo Remover o Item Selecionado?")) != mrYes)
        return;
    try {
        contrato::RemoveEnriquecimento(contatos, item->data(0, Qt::UserRole).toInt());
    } catch (const std::exception &) {
        Local->MSG_OK(QStringLiteral("Erro ao Remover o Item"), true);
        return;
    }
    Local->MSG_OK(QStringLiteral("Registro Removido com Sucesso!"));
    delete item;
}

// Hides the notice, then shows it with the death date plus 365 days when the contract is in remission
// (never while a new contract is typed).
void TfrmCadastroDeContrato::EdtDtFalecimentoChange()
{
    lblRemicao->setVisible(false);
    lblDtRemicao->setVisible(false);
    lblDtRemicao->clear();
    TitularFalecido = !util::RetornaNumeros(Campos->EdtFalecimento->text()).isEmpty();
    const QDate falecimento = formatos::lerData(Campos->EdtFalecimento->text());
    if (!TitularFalecido || !falecimento.isValid() || OP == TOperacao::i || !VerificaRemicao || !VerificaRemicao())
        return;
    lblDtRemicao->setText(falecimento.addDays(365).toString(kFormatoData));
    lblRemicao->setVisible(true);
    lblDtRemicao->setVisible(true);
}

// ------------------------------------------------------------------------------------------------ postal code

// The residence postal code looked up: the choosers already filled take the state, city, street and
// district the service names; billing follows residence by id.
void TfrmCadastroDeContrato::EdtCepResideExit()
{
    if (OP != TOperacao::i && OP != TOperacao::a)
        return;
    const QString cep = Campos->EdtCepReside->text().trimmed();
    Campos->EdtCepCobra->setText(cep);
    if (util::RetornaNumeros(cep).size() != 8)
        return;
    ExecutaAcao([this, cep] { Campos->AplicaCEP(Local->GetCEPXML(cep)->documentElement()); });
}

// ------------------------------------------------------------------------------------------------ messages and history

namespace {

// Opens a contract dialog of another part of the program, by class name, for the contract.
void abreDialogoDoContrato(const QString &classe, int idContrato, QWidget *origem)
{
    if (!Telas::existe(classe))
        return;
    QWidget *w = Telas::cria(classe);
    // A window that refused itself while being created (it said why) is not shown.
    if (w->property("Valida").isValid() && !w->property("Valida").toBool()) {
        delete w;
        return;
    }
    w->setProperty("idContrato", idContrato);
    w->move(origem->mapToGlobal(QPoint(15, 15)));
    Local->MostraForm(w, true);
}

} // namespace

void TfrmCadastroDeContrato::MostraMensagensContrato()
{
    if (!QRY->active() || QRY->isEmpty() || OP == TOperacao::i || !ExibeMensagensContrato)
        return;
    ExibeMensagensContrato(valor("idContrato").toInt());
}

void TfrmCadastroDeContrato::TbtMensagensClick()
{
    if (QRY->active() && !QRY->isEmpty())
        abreDialogoDoContrato(QStringLiteral("TfrmMensagensNOVO"), valor("idContrato").toInt(), this);
}

void TfrmCadastroDeContrato::ToolButton1Click()
{
    if (QRY->active() && !QRY->isEmpty())
        abreDialogoDoContrato(QStringLiteral("TfrmHistoricoContrato"), valor("idContrato").toInt(), this);
}

// ------------------------------------------------------------------------------------------------ seller, payment kind

// The seller or the collector chosen from the active employees.
void TfrmCadastroDeContrato::escolheFuncionario(bool cobrador)
{
    auto *f = new TfrmListaFuncionarioAtivo();
    f->idFilial = ui::CbbChave(Campos->CmbFilial);
    if (Local->MostraForm(f, true) != 1 || !f->qry.active() || f->qry.isEmpty())
        return;
    const int id = f->qry.fieldByName(QStringLiteral("idFuncionario")).asInteger();
    const QString nome = f->qry.fieldByName(QStringLiteral("nmFuncionario")).asString().trimmed();
    (cobrador ? idFuncionarioCobrador : idFuncionario) = id;
    (cobrador ? Campos->edtFuncionarioCobrador : Campos->edtFuncionario)->setText(nome);
}

void TfrmCadastroDeContrato::AtualizaTipoPagamento(bool boleto, bool debito, bool recorrencia, bool CobrancaEmDomicio)
{
    try {
        contrato::AtualizaFormaPagamento(*Local, ChaveID, boleto, debito, recorrencia, CobrancaEmDomicio);
    } catch (const db::DbError &e) {
        Local->MSG_OK(QStringLiteral("ERRO\r") + e.message());
        return;
    }
    if (boleto || debito || recorrencia)
        Campos->rgTipoPagamento->setItemIndex(boleto ? 0 : debito ? 1 : 2);
    Campos->ChbFlCobraEmCasa->setChecked(CobrancaEmDomicio);
}
