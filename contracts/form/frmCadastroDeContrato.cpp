#include "contracts/form/frmCadastroDeContrato.h"
#include "contracts/cobranca/ConexoesCobranca.h"
#include "contracts/contrato/BuscaContrato.h"
#include "contracts/contrato/GravacaoContrato.h"
#include "core/ui/RadioGrupo.h"
#include "contracts/contrato/TitularContrato.h"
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
#include "core/Local.h"
#include "core/Seletor.h"
#include "core/Telas.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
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
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDomDocument>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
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

QLineEdit *edicao(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

QComboBox *listaDaJanela(QWidget *pai, const char *nome)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

QCheckBox *marca(QWidget *pai, const char *nome, const QString &texto)
{
    auto *c = new QCheckBox(texto, pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

void corDoCampo(QWidget *w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, w->isEnabled() ? p.color(QPalette::Active, QPalette::Window).lighter(200) : p.color(QPalette::Button));
    w->setPalette(p);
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
    cmbLocalizaPor = listaDaJanela(tbsLista, "cmbLocalizaPor");
    cmbLocalizaPor->addItems(contrato::TitulosBuscaJanela());
    busca->addWidget(cmbLocalizaPor);
    busca->addWidget(new QLabel(QStringLiteral("Informação a ser pesquisada:"), tbsLista));
    EdtTextoLocaliza = edicao(tbsLista, "EdtTextoLocaliza");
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
    TbsDadosDoContrato = criaPaginaDados();
    PgcDetalhes->addTab(TbsDadosDoContrato, QStringLiteral("Dados do Con&trato"));
    TbsDadosPessoais = criaPaginaTitular();
    PgcDetalhes->addTab(TbsDadosPessoais, QStringLiteral("Titular"));
    TbsEnderecos = criaPaginaEnderecos();
    PgcDetalhes->addTab(TbsEnderecos, QStringLiteral("&Endereços"));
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

QWidget *TfrmCadastroDeContrato::criaPaginaDados()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("TbsDadosDoContrato"));
    auto *f = new QFormLayout(w);
    EdtCdContrato = edicao(w, "EdtCdContrato");
    f->addRow(QStringLiteral("Nº do Contrato"), EdtCdContrato);
    edtCliente = edicao(w, "edtCliente");
    edtCliente->setReadOnly(true);
    f->addRow(QStringLiteral("Cód. Antigo"), edtCliente);
    CmbTipo = listaDaJanela(w, "CmbTipo");
    f->addRow(QStringLiteral("Tipo de Contrato"), CmbTipo);
    auto *adesao = new QHBoxLayout;
    EdtDtAdesao = edicao(w, "EdtDtAdesao");
    EdtDtAdesao->setInputMask(QStringLiteral("99/99/9999;_"));
    EdtHora = edicao(w, "EdtHora");
    EdtHora->setInputMask(QStringLiteral("99:99;_"));
    adesao->addWidget(EdtDtAdesao);
    adesao->addWidget(EdtHora);
    f->addRow(QStringLiteral("Adesão"), adesao);
    edtNovaAdesao = edicao(w, "edtNovaAdesao");
    edtNovaAdesao->setReadOnly(true);
    f->addRow(QStringLiteral("Nova Adesão"), edtNovaAdesao);
    EdtDtCarencia = edicao(w, "EdtDtCarencia");
    EdtDtCarencia->setInputMask(QStringLiteral("99/99/9999;_"));
    f->addRow(QStringLiteral("Carência"), EdtDtCarencia);
    EdtDtAssinaturaContrato = edicao(w, "EdtDtAssinaturaContrato");
    EdtDtAssinaturaContrato->setInputMask(QStringLiteral("99/99/9999;_"));
    f->addRow(QStringLiteral("Assinatura do Novo Contrato"), EdtDtAssinaturaContrato);
    CmbDdVencimento = listaDaJanela(w, "CmbDdVencimento");
    for (int d = 1; d <= 31; ++d)
        CmbDdVencimento->addItem(QString::number(d), d);
    f->addRow(QStringLiteral("Dia de Vencimento"), CmbDdVencimento);
    edtDiaPagamentoMedio = edicao(w, "edtDiaPagamentoMedio");
    edtDiaPagamentoMedio->setReadOnly(true);
    f->addRow(QStringLiteral("Dia Médio de Pagamento"), edtDiaPagamentoMedio);
    CmbStatus = listaDaJanela(w, "CmbStatus");
    f->addRow(QStringLiteral("Status"), CmbStatus);
    auto *filial = new QHBoxLayout;
    CmbFilial = listaDaJanela(w, "CmbFilial");
    btnLocalizaFilial = new QPushButton(QStringLiteral("..."), w);
    btnLocalizaFilial->setObjectName(QStringLiteral("btnLocalizaFilial"));
    filial->addWidget(CmbFilial, 1);
    filial->addWidget(btnLocalizaFilial);
    f->addRow(QStringLiteral("Filial"), filial);
    auto funcionario = [w, f](QLineEdit *&e, QPushButton *&b, const char *nome, const char *nomeBotao, const QString &r) {
        auto *h = new QHBoxLayout;
        e = edicao(w, nome);
        e->setReadOnly(true);
        b = new QPushButton(QStringLiteral("..."), w);
        b->setObjectName(QString::fromLatin1(nomeBotao));
        h->addWidget(e, 1);
        h->addWidget(b);
        f->addRow(r, h);
    };
    funcionario(edtFuncionario, btnFuncionario, "edtFuncionario", "btnFuncionario", QStringLiteral("Vendedor"));
    lblRepresentante = new QLabel(w);
    f->addRow(QString(), lblRepresentante);
    funcionario(edtFuncionarioCobrador, btnFuncionarioCobrador, "edtFuncionarioCobrador", "btnFuncionarioCobrador",
                QStringLiteral("Cobrador"));
    lblCobrador = new QLabel(w);
    f->addRow(QString(), lblCobrador);
    ChbFlCobraEmCasa = marca(w, "ChbFlCobraEmCasa", QStringLiteral("Cobrar em Domicílio"));
    chbFlQuitacaoAnual = marca(w, "chbFlQuitacaoAnual", QStringLiteral("Quitação Anual"));
    chbFlBoletoPorEmail = marca(w, "chbFlBoletoPorEmail", QStringLiteral("Enviar boletos por e-mail"));
    chkCarne = marca(w, "chkCarne", QStringLiteral("Carnê/Boleto Impresso"));
    chbFlNaoExibeNoRelatorioG36 =
        marca(w, "chbFlNaoExibeNoRelatorioG36", QStringLiteral("Não exibir na impressão do Relatório G36"));
    for (QCheckBox *c : {ChbFlCobraEmCasa, chbFlQuitacaoAnual, chbFlBoletoPorEmail, chkCarne, chbFlNaoExibeNoRelatorioG36})
        f->addRow(QString(), c);
    EdtDsObservacao = edicao(w, "EdtDsObservacao");
    EdtDsObservacao->setMaxLength(100);
    f->addRow(QStringLiteral("Observação"), EdtDsObservacao);
    CmbMotivoCompra = listaDaJanela(w, "CmbMotivoCompra");
    f->addRow(QStringLiteral("Motivo de Compra"), CmbMotivoCompra);
    CmbUltimaPublicidade = listaDaJanela(w, "CmbUltimaPublicidade");
    f->addRow(QStringLiteral("Última Publicidade"), CmbUltimaPublicidade);
    cmbBancoBoleto = listaDaJanela(w, "cmbBancoBoleto");
    f->addRow(QStringLiteral("Banco do Boleto"), cmbBancoBoleto);
    CmbConvenio = listaDaJanela(w, "CmbConvenio");
    f->addRow(QStringLiteral("Convênio"), CmbConvenio);
    rgTipoPagamento = new TRadioGrupo(QStringLiteral("Tipo de Pagamento"),
                                      {QStringLiteral("Boleto"), QStringLiteral("Débito Automático"),
                                       QStringLiteral("Recorrência Cartão")}, w);
    rgTipoPagamento->setObjectName(QStringLiteral("rgTipoPagamento"));
    f->addRow(rgTipoPagamento);
    rgAssinaturaEletronicaToken = new TRadioGrupo(QStringLiteral("Enviar Assinatura eletrônica?"),
                                                  {QStringLiteral("Não"), QStringLiteral("Por E-mail"),
                                                   QStringLiteral("Por SMS"), QStringLiteral("Whatsapp")}, w);
    rgAssinaturaEletronicaToken->setObjectName(QStringLiteral("rgAssinaturaEletronicaToken"));
    f->addRow(rgAssinaturaEletronicaToken);
    auto *conc = new QHBoxLayout;
    cbbConcorrente = listaDaJanela(w, "cbbConcorrente");
    btnConcorrente = new QPushButton(QStringLiteral("..."), w);
    btnConcorrente->setObjectName(QStringLiteral("btnConcorrente"));
    conc->addWidget(cbbConcorrente, 1);
    conc->addWidget(btnConcorrente);
    lblConcorrente = new QLabel(QStringLiteral("Concorrente"), w);
    f->addRow(lblConcorrente, conc);
    chkCoberturaImediata = marca(w, "chkCoberturaImediata", QStringLiteral("Início de Cobertura Imediata"));
    chkCarenciaZeroDependente = marca(w, "chkCarenciaZeroDependente", QStringLiteral("Carência zero"));
    chkCarenciaReduzidaDependente = marca(w, "chkCarenciaReduzidaDependente", QStringLiteral("Carência Reduzida"));
    edtQtdDiasCarenciaPlano = new QSpinBox(w);
    edtQtdDiasCarenciaPlano->setObjectName(QStringLiteral("edtQtdDiasCarenciaPlano"));
    edtQtdDiasCarenciaPlano->setRange(0, 9999);
    edtQtdDiasCarenciaPlano->setReadOnly(true);
    edtQtdDiasCarenciaPlano->setEnabled(false);
    f->addRow(QString(), chkCoberturaImediata);
    f->addRow(QString(), chkCarenciaZeroDependente);
    auto *red = new QHBoxLayout;
    red->addWidget(chkCarenciaReduzidaDependente);
    red->addWidget(new QLabel(QStringLiteral("Qtd. Dias:"), w));
    red->addWidget(edtQtdDiasCarenciaPlano);
    f->addRow(QString(), red);
    lblStatusAssinatura = new QLabel(w);
    lblDtAtualizado = new QLabel(w);
    f->addRow(QString(), lblStatusAssinatura);
    f->addRow(QStringLiteral("Contatos atualizados em"), lblDtAtualizado);

    connect(btnConcorrente, &QPushButton::clicked, this, &TfrmCadastroDeContrato::btnConcorrenteClick);
    connect(btnFuncionario, &QPushButton::clicked, this, [this] { escolheFuncionario(false); });
    connect(btnFuncionarioCobrador, &QPushButton::clicked, this, [this] { escolheFuncionario(true); });
    connect(CmbTipo, &QComboBox::activated, this, &TfrmCadastroDeContrato::CmbTipoClick);
    connect(ChbFlCobraEmCasa, &QCheckBox::clicked, this, &TfrmCadastroDeContrato::ChbFlCobraEmCasaClick);
    connect(rgTipoPagamento, &TRadioGrupo::clicado, this, &TfrmCadastroDeContrato::rgTipoPagamentoClick);
    connect(EdtDtAdesao, &QLineEdit::editingFinished, this, &TfrmCadastroDeContrato::EdtDtAdesaoExit);
    connect(EdtCdContrato, &QLineEdit::editingFinished, this, &TfrmCadastroDeContrato::EdtCdContratoExit);
    // "Carência zero" and "Carência Reduzida" exclude each other; only the latter takes days.
    connect(chkCarenciaZeroDependente, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            chkCarenciaReduzidaDependente->setChecked(false);
            edtQtdDiasCarenciaPlano->setReadOnly(true);
            edtQtdDiasCarenciaPlano->setEnabled(false);
            edtQtdDiasCarenciaPlano->setValue(0);
        }
    });
    connect(chkCarenciaReduzidaDependente, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkCarenciaZeroDependente->setChecked(false);
        edtQtdDiasCarenciaPlano->setReadOnly(!on);
        edtQtdDiasCarenciaPlano->setEnabled(on);
        if (!on)
            edtQtdDiasCarenciaPlano->setValue(0);
    });
    connect(btnLocalizaFilial, &QPushButton::clicked, this, [this] {
        QList<QPair<QString, int>> escolhido;
        if (Local->EscolherItensDoListView(QStringLiteral("SELECIONE UMA FILIAL"), QString(), {QStringLiteral("Filial")},
                                          {300}, QStringLiteral("select idFilial, nmFilial from tbgFilial"
                                                                " where not flDesativada order by nmFilial"),
                                          escolhido, false)
            && !escolhido.isEmpty())
            ui::PosicionaCbb(CmbFilial, escolhido.first().second);
    });
    return w;
}

QWidget *TfrmCadastroDeContrato::criaPaginaTitular()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("TbsDadosPessoais"));
    auto *v = new QVBoxLayout(w);
    PgcPessoa = new QTabWidget(w);
    PgcPessoa->setObjectName(QStringLiteral("PgcPessoa"));
    v->addWidget(PgcPessoa);
    // A holder page: the name with its picker button, then read-only fields.
    auto pagina = [this](QWidget *&pag, QLineEdit *&nome, QPushButton *&botao, const char *nomeEdt, const char *nomeBtn) {
        pag = new QWidget(PgcPessoa);
        auto *f = new QFormLayout(pag);
        auto *h = new QHBoxLayout;
        nome = edicao(pag, nomeEdt);
        nome->setReadOnly(true);
        botao = new QPushButton(QStringLiteral("..."), pag);
        botao->setObjectName(QString::fromLatin1(nomeBtn));
        h->addWidget(nome, 1);
        h->addWidget(botao);
        f->addRow(QStringLiteral("Nome"), h);
        return f;
    };
    auto ro = [](QWidget *pag, QFormLayout *f, QLineEdit *&e, const char *n, const QString &r) {
        e = edicao(pag, n);
        e->setReadOnly(true);
        f->addRow(r, e);
    };
    QFormLayout *f = pagina(tbsPessoaFisica, EdtPessoaFisica, btnPessoaFisica, "EdtPessoaFisica", "btnPessoaFisica");
    const struct { QLineEdit **e; const char *nome; const char *rotulo; } fisica[] = {
        {&EdtCPF, "EdtCPF", "CPF"}, {&EdtRG, "EdtRG", "RG"}, {&EdtNascimento, "EdtNascimento", "Nascimento"},
        {&EdtFalecimento, "EdtFalecimento", "Falecimento"}, {&EdtSexo, "EdtSexo", "Sexo"},
        {&EdtEstadoCivil, "EdtEstadoCivil", "Estado Civil"}, {&EdtApelido, "EdtApelido", "Apelido"},
        {&EdtNaturalidade, "EdtNaturalidade", "Naturalidade"}, {&EdtEstadoNaturalidade, "EdtEstadoNaturalidade", "Estado"},
        {&EdtTelefones, "EdtTelefones", "Telefones"}, {&EdtReligiao, "EdtReligiao", "Religião"},
        {&EdtProfissao, "EdtProfissao", "Profissão"}, {&EdtEmail, "EdtEmail", "E-mail"}};
    for (const auto &c : fisica)
        ro(tbsPessoaFisica, f, *c.e, c.nome, QString::fromUtf8(c.rotulo));
    PgcPessoa->addTab(tbsPessoaFisica, QStringLiteral("Pessoa &Física"));

    QFormLayout *fj = pagina(tbsPessoaJuridica, EdtPessoaJuridica, btnPessoaJuridica, "EdtPessoaJuridica", "btnPessoaJuridica");
    const struct { QLineEdit **e; const char *nome; const char *rotulo; } juridica[] = {
        {&EdtCNPJ, "EdtCNPJ", "CNPJ"}, {&EdtRazaoSocial, "EdtRazaoSocial", "Razão Social"},
        {&EdtTelefonesPJ, "EdtTelefonesPJ", "Telefones"}, {&EdtEmailPJ, "EdtEmailPJ", "E-mail"}};
    for (const auto &c : juridica)
        ro(tbsPessoaJuridica, fj, *c.e, c.nome, QString::fromUtf8(c.rotulo));
    PgcPessoa->addTab(tbsPessoaJuridica, QStringLiteral("Pessoa &Jurídica"));

    LSVContatos = new QTreeWidget(w);
    LSVContatos->setObjectName(QStringLiteral("LSVContatos"));
    LSVContatos->setHeaderLabels({QStringLiteral("Tipo"), QStringLiteral("Ordem"), QStringLiteral("Contato")});
    LSVContatos->setRootIsDecorated(false);
    LSVEnderecos = new QTreeWidget(w);
    LSVEnderecos->setObjectName(QStringLiteral("LSVEnderecos"));
    LSVEnderecos->setHeaderLabels({QStringLiteral("Logradouro"), QStringLiteral("Nº"), QStringLiteral("Bairro"),
                                   QStringLiteral("Cidade"), QStringLiteral("UF"), QStringLiteral("Complemento"),
                                   QStringLiteral("CEP")});
    LSVEnderecos->setRootIsDecorated(false);
    LSVContatos->installEventFilter(this);
    LSVEnderecos->installEventFilter(this);
    v->addWidget(new QLabel(QStringLiteral("Contatos"), w));
    v->addWidget(LSVContatos);
    v->addWidget(new QLabel(QStringLiteral("Endereços"), w));
    v->addWidget(LSVEnderecos);
    connect(btnPessoaFisica, &QPushButton::clicked, this, &TfrmCadastroDeContrato::EdtPessoaFisicaRightButtonClick);
    connect(btnPessoaJuridica, &QPushButton::clicked, this, &TfrmCadastroDeContrato::EdtPessoaJuridicaRightButtonClick);
    return w;
}

QWidget *TfrmCadastroDeContrato::criaPaginaEnderecos()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("TbsEnderecos"));
    auto *h = new QHBoxLayout(w);
    auto grupo = [w, h](const QString &titulo, QComboBox *&uf, QComboBox *&cidade, QComboBox *&bairro, QComboBox *&rua,
                        QLineEdit *&nn, QLineEdit *&complemento, QLineEdit *&ref, QLineEdit *&cep, QPushButton *&btn,
                        const char *sufixo) {
        auto *box = new QWidget(w);
        auto *f = new QFormLayout(box);
        f->addRow(new QLabel(titulo, box));
        const QString s = QString::fromLatin1(sufixo);
        auto nomeado = [&s](QWidget *x, const QString &base) { x->setObjectName(base + s); };
        uf = new QComboBox(box), nomeado(uf, QStringLiteral("cmbEstado"));
        cidade = new QComboBox(box), nomeado(cidade, QStringLiteral("cmbCidade"));
        bairro = new QComboBox(box), nomeado(bairro, QStringLiteral("cmbBairro"));
        rua = new QComboBox(box), nomeado(rua, QStringLiteral("cmbLogradouro"));
        nn = new QLineEdit(box), nomeado(nn, QStringLiteral("EdtNn"));
        nn->setMaxLength(10);
        complemento = new QLineEdit(box), nomeado(complemento, QStringLiteral("EdtDsComplemento"));
        complemento->setMaxLength(80);
        ref = new QLineEdit(box), nomeado(ref, QStringLiteral("edtPontoRef"));
        ref->setMaxLength(80);
        cep = new QLineEdit(box), nomeado(cep, QStringLiteral("EdtCep"));
        btn = new QPushButton(QStringLiteral("Logradouro..."), box), nomeado(btn, QStringLiteral("BtnLogradouro"));
        f->addRow(QStringLiteral("UF"), uf);
        f->addRow(QStringLiteral("Cidade"), cidade);
        f->addRow(QStringLiteral("Bairro"), bairro);
        f->addRow(QStringLiteral("Logradouro"), rua);
        f->addRow(QString(), btn);
        f->addRow(QStringLiteral("Número"), nn);
        f->addRow(QStringLiteral("Complemento"), complemento);
        f->addRow(QStringLiteral("Ponto de Referência"), ref);
        f->addRow(QStringLiteral("CEP"), cep);
        h->addWidget(box);
    };
    grupo(QStringLiteral("Residência"), cmbEstadoReside, cmbCidadeReside, cmbBairroReside, cmbLogradouroReside, EdtNnReside,
          EdtDsComplementoReside, edtPontoRefReside, EdtCepReside, BtnLogradouroReside, "Reside");
    grupo(QStringLiteral("Cobrança"), cmbEstadoCobra, cmbCidadeCobra, cmbBairroCobra, cmbLogradouroCobra, EdtNnCobra,
          EdtDsComplementoCobra, edtPontoRefCobra, EdtCepCobra, BtnLogradouroCobra, "Cobra");
    SetTag(cmbEstadoReside, 109000178), SetTag(cmbBairroReside, 109000178), SetTag(cmbLogradouroReside, 109000178);
    for (QComboBox *c : {cmbEstadoCobra, cmbCidadeCobra, cmbBairroCobra, cmbLogradouroCobra})
        SetTag(c, 109000179);
    connect(cmbEstadoReside, &QComboBox::activated, this, [this] { cascata(true, 0); });
    connect(cmbCidadeReside, &QComboBox::activated, this, [this] { cascata(true, 1); });
    connect(cmbBairroReside, &QComboBox::activated, this, [this] { cascata(true, 2); });
    connect(cmbLogradouroReside, &QComboBox::activated, this, [this] { cascata(true, 3); });
    connect(cmbEstadoCobra, &QComboBox::activated, this, [this] { cascata(false, 0); });
    connect(cmbCidadeCobra, &QComboBox::activated, this, [this] { cascata(false, 1); });
    connect(cmbBairroCobra, &QComboBox::activated, this, [this] { cascata(false, 2); });
    connect(cmbLogradouroCobra, &QComboBox::activated, this, [this] { cascata(false, 3); });
    connect(EdtNnReside, &QLineEdit::textEdited, EdtNnCobra, &QLineEdit::setText);
    connect(EdtDsComplementoReside, &QLineEdit::textEdited, EdtDsComplementoCobra, &QLineEdit::setText);
    connect(EdtCepReside, &QLineEdit::editingFinished, this, &TfrmCadastroDeContrato::EdtCepResideExit);
    connect(BtnLogradouroReside, &QPushButton::clicked, this, &TfrmCadastroDeContrato::BtnLogradouroResideClick);
    connect(BtnLogradouroCobra, &QPushButton::clicked, this, &TfrmCadastroDeContrato::BtnLogradouroCobraClick);
    return w;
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
    MontaFilial();
    MontaMotivoCompra();
    MontaUltimaPublicidade();
    MontaConcorrente();
    MontaStatus();
    MontaTipo();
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
    if ((watched == LSVContatos || watched == LSVEnderecos) && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        RemoveEnriquecimento(static_cast<QTreeWidget *>(watched));
        return true;
    }
    // A masked edit never reports an unfinished text, so the hour is checked when the focus leaves it.
    // Leaving the window or opening a popup is not leaving the field.
    if (watched == EdtHora && event->type() == QEvent::FocusOut) {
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
    PgcDetalhes->setCurrentWidget(TbsDadosDoContrato);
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
            EdtDtAssinaturaContrato->setEnabled(true);
        } else {
            EdtDtAssinaturaContrato->setEnabled(false);
        }
        corDoCampo(EdtDtAssinaturaContrato);
    }
}

void TfrmCadastroDeContrato::paginasDeDetalhe(bool dadosEditaveis)
{
    for (QWidget *p : {TbsDadosDoContrato, TbsDadosPessoais, TbsEnderecos})
        p->setEnabled(dadosEditaveis);
    for (QWidget *p : std::initializer_list<QWidget *>{TbsServicos, TbsDependentes, TbsFaturas, TbsOutros,
                                                        TbsHistoricoCobranca, TbsDocumentosEntregues,
                                                        TbsDependentesSeguro, tsAnexos})
        PgcDetalhes->setTabVisible(PgcDetalhes->indexOf(p), !dadosEditaveis);
}

void TfrmCadastroDeContrato::HabilitaAbas(bool Habilita, QWidget *Aba)
{
    for (QObject *o : Aba->children())
        if (auto *w = qobject_cast<QWidget *>(o))
            w->setEnabled(Habilita);
}

void TfrmCadastroDeContrato::LimpaCampos()
{
    for (QLineEdit *e : tbsDados->findChildren<QLineEdit *>()) {
        if (qobject_cast<QAbstractSpinBox *>(e->parentWidget()) || qobject_cast<QComboBox *>(e->parentWidget()))
            continue;
        e->clear();
    }
    for (QComboBox *c : tbsDados->findChildren<QComboBox *>())
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    for (TRadioGrupo *r : tbsDados->findChildren<TRadioGrupo *>())
        r->setItemIndex(0);
    EdtDtFalecimentoChange();
}

void TfrmCadastroDeContrato::somenteLeitura(QWidget *w, bool ro)
{
    w->setEnabled(!ro);
    corDoCampo(w);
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
    EdtCdContrato->setText(txt("cdContrato"));
    edtCliente->setText(txt("idCliente"));
    CmbDdVencimento->setCurrentIndex(id("ddVencimento") - 1);
    edtDiaPagamentoMedio->setText(txt("ddDiaPagamentoMedio"));
    ChbFlCobraEmCasa->setChecked(valor("flCobraEmCasa").toBool());
    chbFlQuitacaoAnual->setChecked(valor("flQuitacaoAnual").toBool());
    chbFlBoletoPorEmail->setChecked(valor("flBoletoPorEmail").toBool());
    EdtDsObservacao->setText(txt("dsObservacao"));
    EdtDsComplementoReside->setText(txt("dsComplementoReside"));
    EdtNnReside->setText(txt("nnEnderecoReside"));
    edtPontoRefReside->setText(txt("dsPontoRefReside"));
    EdtDsComplementoCobra->setText(txt("dsComplementoCobra"));
    EdtNnCobra->setText(txt("nnEnderecoCobra"));
    edtPontoRefCobra->setText(txt("dsPontoRefCobra"));

    idPessoa = id("idPessoa");
    idLogradouroReside = id("idLogradouroReside");
    idLogradouroCobra = id("idLogradouroCobra");
    idStatus = id("idStatus");
    idTipo = id("idTipo");
    idFilial = id("idFilial");
    idFuncionario = id("idFuncionario");
    idFuncionarioCobrador = id("idFuncionarioCobrador");
    idBanco = id("idBanco");
    idBancoDebito = id("idBancoDebito");
    idCarencia = id("idCarencia");
    idMotivoCompra = id("idMotivoCompra");
    idUltimaPublicidade = id("idUltimaPublicidade");
    idConvenioEmpresa = id("idConvenioEmpresa");
    idConcorrente = id("idConcorrente");

    edtFuncionario->setText(txt("nmFuncionario"));
    edtFuncionarioCobrador->setText(txt("nmFuncionarioCobrador"));
    ChbFlCobraEmCasaClick();
    lblRepresentante->setText(QStringLiteral("Represenante Antigo: ") + txt("Representante"));
    lblCobrador->setText(QStringLiteral("Cobrador Antigo: ") + txt("Cobrador"));
    lblStatusAssinatura->setText(valor("dsStatusAssinatura").isNull()
                                     ? QString()
                                     : QStringLiteral("Status Assinatura: ") + txt("dsStatusAssinatura")
                                           + QStringLiteral("\rDt. Status: ")
                                           + valor("dtStatusAssinatura").toDateTime().toString(kFormatoData));

    const bool pf = valor("flPessoaFisica").toBool();
    PgcPessoa->setTabVisible(0, pf);
    PgcPessoa->setTabVisible(1, !pf);
    PgcPessoa->setCurrentIndex(pf ? 0 : 1);

    rgAssinaturaEletronicaToken->setItemIndex(id("nnAssinaturaEletronica"));
    if (valor("flGeraBoleto").toBool())
        rgTipoPagamento->setItemIndex(0);
    else if (valor("flGeraDebito").toBool())
        rgTipoPagamento->setItemIndex(1);
    else if (valor("flGeraRecorrencia").toBool())
        rgTipoPagamento->setItemIndex(2);
    chbFlNaoExibeNoRelatorioG36->setChecked(valor("flNaoExibeNoRelatorioG36").toBool());
    chkCarne->setChecked(valor("flImprimeCarne").toBool());
    chkCoberturaImediata->setChecked(valor("flCoberturaImediataDependente").toBool());
    chkCarenciaZeroDependente->setChecked(valor("flCarenciaZeroDependente").toBool());
    chkCarenciaReduzidaDependente->setChecked(valor("flCarenciaReduzidaDependente").toBool());
    edtQtdDiasCarenciaPlano->setValue(id("nnQtdDiasCarenciaReduzidaDependente"));

    EdtDtCarencia->setText(dataTexto(valor("dtCarencia")));
    EdtDtAdesao->setText(dataTexto(valor("dtAdesao")));
    EdtHora->setText(valor("dtAdesao").toDateTime().isValid()
                         ? valor("dtAdesao").toDateTime().toString(QStringLiteral("HH:mm")) : QString());
    edtNovaAdesao->setText(dataTexto(valor("dtNovaAdesao")));
    EdtDtAssinaturaContrato->setText(dataTexto(valor("dtAssinaturaContrato")));

    ui::PosicionaCbb(CmbStatus, idStatus);
    ui::PosicionaCbb(CmbTipo, idTipo);
    ui::PosicionaCbb(CmbFilial, idFilial);
    MontaMotivoCompra();
    MontaUltimaPublicidade();
    MontaConvenios(idConvenioEmpresa);
    MontaBanco();
    if (pf)
        RetornaPessoaFisica();
    else
        RetornaPessoaJuridica();
    RetornaLogradouroReside();
    RetornaLogradouroCobra();
    MontaContatosEnriquecimento();
    MontaEnderecoEnriquecimento();

    lblCabContrato->setText(txt("cdContrato"));
    lblCabTitular->setText(pf ? EdtPessoaFisica->text() : EdtPessoaJuridica->text());
    lblCabAdesao->setText(EdtDtAdesao->text());
    // The current cycle: four years under the branch rule 'CicloContrato4Anos', else two.
    const QDate inicio = valor("dtInicioCiclo").toDate();
    const bool ciclo4 = valor("flCicloContrato4Anos").toBool();
    dtInicioCiclo = inicio.toString(kFormatoData);
    dtFimCiclo = inicio.addMonths(ciclo4 ? 48 : 24).toString(kFormatoData);
    lblCabCiclo->setText(dtInicioCiclo + QStringLiteral(" a ") + dtFimCiclo);
    lblCabNovaAdesao->setText(edtNovaAdesao->text());
    LblFixoStatus->setText(CmbStatus->currentText());
    lblCabAdimplencia->setText(txt("nmStatusAdimplencia"));
    lblCabFilial->setText(txt("nmFilial"));

    // Due day: open early for contracts with a paid first monthly invoice, later unless delinquent.
    const int dias = valor("nnDiasDesdeNovaAdesao").isNull() ? 0 : id("nnDiasDesdeNovaAdesao");
    bool abre = false;
    if (Local->TemPermissao(109000165)) {
        if (Local->TemPermissao(109000030)) {
            abre = true;
        } else if (dias < 45) {
            abre = db::Volte(QStringLiteral("select count(*) as qt from cntFatura F join vwContratoAdesao N"
                                            " on N.idContrato = F.idContrato where F.idContrato = :id"
                                            " and F.idTipoFatura = 2 and F.vlPago > 0"
                                            " and date_trunc('month', F.dtVencimento)"
                                            "   = date_trunc('month', N.dtNovaAdesao) + interval '1 month'"),
                             QStringLiteral("qt"), {{QStringLiteral("id"), ChaveID}}, 0)
                       .toInt() > 0;
        } else {
            const int adimplencia = id("idStatusAdimplenciaComercial");
            abre = adimplencia != 21 && adimplencia != 11 && adimplencia != 18;
        }
    }
    CmbDdVencimento->setEnabled(abre);
    isAlteraVencimento = true;
    lblDtAtualizado->setText(valor("dtAtualizado").toDateTime().isValid()
                                 ? valor("dtAtualizado").toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                                 : QString());
    CmbTipoClick();
    if (!cbbConcorrente->isHidden())
        ui::PosicionaCbb(cbbConcorrente, idConcorrente);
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
    EdtHora->setText(QStringLiteral("00:00"));
    EdtDtCarencia->setText(hoje.addDays(90).toString(kFormatoData));
    ChbFlCobraEmCasa->setChecked(false);
    ChbFlCobraEmCasaClick();
    chbFlQuitacaoAnual->setChecked(false);
    chbFlBoletoPorEmail->setChecked(false);
    for (QWidget *w : std::initializer_list<QWidget *>{CmbStatus, cmbBancoBoleto, EdtCdContrato, EdtDtAdesao, EdtHora})
        somenteLeitura(w, false);
    somenteLeitura(EdtDtAssinaturaContrato, true);
    for (QLabel *l : {lblCabContrato, lblCabTitular, lblCabAdesao, lblCabCiclo, lblCabNovaAdesao, LblFixoStatus,
                      lblCabAdimplencia, lblCabFilial, lblRepresentante, lblCobrador, lblDtAtualizado})
        l->clear();
    CmbDdVencimento->setCurrentIndex(hoje.day() - 1);
    CmbDdVencimento->setEnabled(false);
    isAlteraVencimento = true;
    EdtCdContrato->setFocus();
    idPessoa = 0;
    idLogradouroReside = idLogradouroCobra = 0;
    MontaEstadoReside(0), MontaCidadeReside(0), MontaBairroReside(0), MontaLogradouroReside(0);
    MontaEstadoCobra(0), MontaCidadeCobra(0), MontaBairroCobra(0), MontaLogradouroCobra(0);
    MontaConvenios(0);
    LSVContatos->clear();
    LSVEnderecos->clear();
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
    for (QWidget *w : std::initializer_list<QWidget *>{CmbStatus, EdtCdContrato, cmbBancoBoleto})
        somenteLeitura(w, true);
    QDate adesao = valor("dtNovaAdesao").toDate();
    if (!adesao.isValid())
        adesao = valor("dtAdesao").toDate();
    const bool abre = valor("dtAssinaturaContrato").isNull() && adesao.isValid() && adesao < kDataNovoContrato
                      && Local->TemPermissao(109000164);
    somenteLeitura(EdtDtAssinaturaContrato, !abre);
    if (isRenovacao)
        EdtDtCarencia->setText(valor("dtNovaAdesao").toDate().addDays(90).toString(kFormatoData));
}

void TfrmCadastroDeContrato::tbtCancelaClick()
{
    Operacao(TOperacao::c);
    TbtCartao->setEnabled(true);
    TbtMensagens->setEnabled(true);
    SetFields();
    paginasDeDetalhe(false);
    for (QWidget *w : std::initializer_list<QWidget *>{CmbStatus, EdtCdContrato, cmbBancoBoleto})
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
        ExecutaAcao([this] {
            db::Transaction tr(*db::mainConnection());
            db::executaProc(QStringLiteral("SPDcntContrato"),
                            {{QStringLiteral("idContrato"), ChaveID},
                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            tr.commit();
        });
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
        case C::Filial: campo = CmbFilial; break;
        case C::LogradouroReside: campo = cmbLogradouroReside; break;
        case C::LogradouroCobra: campo = cmbLogradouroCobra; break;
        case C::Hora: campo = EdtHora; break;
        case C::NumeroReside: campo = EdtNnReside; break;
        case C::Adesao: campo = EdtDtAdesao; break;
        case C::Carencia: campo = EdtDtCarencia; break;
        case C::Assinatura: campo = EdtDtAssinaturaContrato; break;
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
            ChaveID = contrato::GravaContrato(Local->Sessao(), d, inclusao, ChaveID, m_versaoCarregada, descricao,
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
    for (QWidget *w : std::initializer_list<QWidget *>{CmbStatus, EdtCdContrato, cmbBancoBoleto})
        somenteLeitura(w, true);
}

TDadosContrato TfrmCadastroDeContrato::DadosDaTela() const
{
    TDadosContrato d;
    d.cdContrato = EdtCdContrato->text();
    d.dtAdesao = EdtDtAdesao->text();
    d.hrAdesao = EdtHora->text();
    d.dtCarencia = EdtDtCarencia->text();
    d.dtAssinaturaContrato = EdtDtAssinaturaContrato->text();
    d.ddVencimento = CmbDdVencimento->currentIndex() + 1;
    d.flCobraEmCasa = ChbFlCobraEmCasa->isChecked();
    d.dsComplementoReside = EdtDsComplementoReside->text();
    d.nnEnderecoReside = EdtNnReside->text();
    d.dsComplementoCobra = EdtDsComplementoCobra->text();
    d.nnEnderecoCobra = EdtNnCobra->text();
    d.dsPontoRefReside = edtPontoRefReside->text();
    d.dsPontoRefCobra = edtPontoRefCobra->text();
    d.idPessoa = idPessoa;
    d.idStatus = ui::CbbChave(CmbStatus);
    d.idTipo = ui::CbbChave(CmbTipo);
    d.idFilial = ui::CbbChave(CmbFilial);
    d.idLogradouroReside = ui::CbbChave(cmbLogradouroReside) > 0 ? idLogradouroReside : 0;
    d.idLogradouroCobra = ui::CbbChave(cmbLogradouroCobra) > 0 ? idLogradouroCobra : 0;
    d.idFuncionario = idFuncionario;
    d.idFuncionarioCobrador = idFuncionarioCobrador;
    d.dsObservacao = EdtDsObservacao->text();
    d.idMotivoCompra = ui::CbbChave(CmbMotivoCompra);
    d.idUltimaPublicidade = ui::CbbChave(CmbUltimaPublicidade);
    d.idConvenioEmpresa = ui::CbbChave(CmbConvenio);
    d.idConcorrente = cbbConcorrente->isHidden() ? 0 : ui::CbbChave(cbbConcorrente);
    d.idCarencia = idCarencia;
    d.nnTipoPagamento = rgTipoPagamento->itemIndex();
    d.flImprimeCarne = chkCarne->isChecked();
    d.flNaoExibeNoRelatorioG36 = chbFlNaoExibeNoRelatorioG36->isChecked();
    d.flQuitacaoAnual = chbFlQuitacaoAnual->isChecked();
    d.flBoletoPorEmail = chbFlBoletoPorEmail->isChecked();
    d.nnAssinaturaEletronica = qMax(rgAssinaturaEletronicaToken->itemIndex(), 0);
    d.pessoaJuridica = PgcPessoa->currentWidget() == tbsPessoaJuridica;
    d.flCarenciaZeroDependente = chkCarenciaZeroDependente->isChecked();
    d.flCoberturaImediataDependente = chkCoberturaImediata->isChecked();
    d.flCarenciaReduzidaDependente = chkCarenciaReduzidaDependente->isChecked();
    d.nnQtdDiasCarenciaReduzidaDependente = edtQtdDiasCarenciaPlano->value();
    d.cdCPFTitular = util::RetornaNumeros(EdtCPF->text());
    return d;
}

// ------------------------------------------------------------------------------------------------ change log

TValoresContrato TfrmCadastroDeContrato::ValoresAtuais() const
{
    TValoresContrato v;
    v.cdContrato = EdtCdContrato->text().trimmed().toInt();
    v.idTipoContrato = ui::CbbChave(CmbTipo);
    v.ddVencimento = CmbDdVencimento->currentIndex() + 1;
    v.idStatus = ui::CbbChave(CmbStatus);
    v.idFilial = ui::CbbChave(CmbFilial);
    v.idFuncionario = idFuncionario;
    v.idFuncionarioCobrador = qMax(idFuncionarioCobrador, 0);
    v.idMotivoCompra = ui::CbbChave(CmbMotivoCompra);
    v.idUltimaPublicidade = ui::CbbChave(CmbUltimaPublicidade);
    v.idConvenio = ui::CbbChave(CmbConvenio);
    v.idBanco = ui::CbbChave(cmbBancoBoleto);
    v.flCobrarEmCasa = ChbFlCobraEmCasa->isChecked();
    v.flQuitacaoAnual = chbFlQuitacaoAnual->isChecked();
    v.flBoletoPorEmail = chbFlBoletoPorEmail->isChecked();
    v.nnTipoPagamento = rgTipoPagamento->itemIndex();
    v.nnAssinaturaEletronica = rgAssinaturaEletronicaToken->itemIndex();
    v.flNaoExibeNoRelatorioG36 = chbFlNaoExibeNoRelatorioG36->isChecked();
    v.flCarenciaZero = chkCarenciaZeroDependente->isChecked();
    v.flCoberturaImediata = chkCoberturaImediata->isChecked();
    v.dtAdesao = EdtDtAdesao->text();
    v.dtCarencia = EdtDtCarencia->text();
    v.PFNascimento = EdtNascimento->text();
    v.PFFalecimento = EdtFalecimento->text();
    v.PFNome = EdtPessoaFisica->text();
    v.PFCPF = EdtCPF->text();
    v.PFRG = EdtRG->text();
    v.PFSexo = EdtSexo->text();
    v.PFEstadoCivil = EdtEstadoCivil->text();
    v.PFApelido = EdtApelido->text();
    v.PFNaturalidade = EdtNaturalidade->text();
    v.PFEstado = EdtEstadoNaturalidade->text();
    v.PFTelefones = EdtTelefones->text();
    v.PFReligiao = EdtReligiao->text();
    v.PFProfissao = EdtProfissao->text();
    v.PFEmail = EdtEmail->text();
    v.dsLogradouroRes = cmbLogradouroReside->currentText();
    v.nnEnderecoRes = EdtNnReside->text();
    v.dsComplementoRes = EdtDsComplementoReside->text();
    v.nmBairroRes = cmbBairroReside->currentText();
    v.nmCidadeRes = cmbCidadeReside->currentText();
    v.sgEstadoRes = cmbEstadoReside->currentText();
    v.cdCEPRes = EdtCepReside->text();
    v.dsLogradouroCob = cmbLogradouroCobra->currentText();
    v.nnEnderecoCob = EdtNnCobra->text();
    v.dsComplementoCob = EdtDsComplementoCobra->text();
    v.nmBairroCob = cmbBairroCobra->currentText();
    v.nmCidadeCob = cmbCidadeCobra->currentText();
    v.sgEstadoCob = cmbEstadoCobra->currentText();
    v.cdCEPCob = EdtCepCobra->text();
    return v;
}

void TfrmCadastroDeContrato::GuardaValoresAnteriores()
{
    m_antes = ValoresAtuais();
}

QString TfrmCadastroDeContrato::MontaDescricaoAlteracao() const
{
    return ::MontaDescricaoAlteracao(m_antes, ValoresAtuais(), JustificaAlteracaoAdesao);
}

// ------------------------------------------------------------------------------------------------ fields

void TfrmCadastroDeContrato::VerificaPermissoesCamposContrato()
{
    const bool todos = OP == TOperacao::i;
    auto pode = [todos](std::initializer_list<int> codigos) {
        if (todos)
            return true;
        for (int c : codigos)
            if (Local->TemPermissao(c))
                return true;
        return false;
    };
    auto aplica = [&pode](std::initializer_list<int> codigos, std::initializer_list<QWidget *> campos) {
        const bool on = pode(codigos);
        for (QWidget *w : campos)
            w->setEnabled(on);
    };
    aplica({109000185}, {EdtCdContrato});
    aplica({109000161}, {CmbTipo});
    aplica({109000162}, {EdtDtAdesao, EdtHora});
    aplica({109000163}, {EdtDtCarencia});
    aplica({109000164}, {EdtDtAssinaturaContrato});
    aplica({109000165}, {CmbDdVencimento});
    aplica({109000166}, {CmbFilial, btnLocalizaFilial});
    btnFuncionario->setVisible(pode({109000167}));
    aplica({109000168}, {ChbFlCobraEmCasa});
    btnFuncionarioCobrador->setVisible(pode({109000169}));
    aplica({109000184}, {EdtDsObservacao});
    aplica({109000180}, {CmbMotivoCompra});
    aplica({109000181}, {CmbUltimaPublicidade});
    aplica({109000182}, {cmbBancoBoleto});
    aplica({109000183}, {CmbConvenio});
    aplica({109000172}, {rgAssinaturaEletronicaToken});
    aplica({109000170}, {chkCarne});
    aplica({109000171}, {chbFlNaoExibeNoRelatorioG36});
    aplica({109000173, 109000174, 109000175}, {rgTipoPagamento});
    aplica({109000190}, {cbbConcorrente, btnConcorrente});
    aplica({109000176}, {PgcPessoa});
    aplica({109000240}, {chkCoberturaImediata});
    aplica({109000241}, {chkCarenciaZeroDependente});
    aplica({109000270}, {chkCarenciaReduzidaDependente});
    aplica({109000178}, {cmbEstadoReside, cmbCidadeReside, cmbBairroReside, cmbLogradouroReside, EdtNnReside,
                         EdtDsComplementoReside, edtPontoRefReside, BtnLogradouroReside});
    aplica({109000179}, {cmbEstadoCobra, cmbCidadeCobra, cmbBairroCobra, cmbLogradouroCobra, EdtNnCobra,
                         EdtDsComplementoCobra, edtPontoRefCobra, BtnLogradouroCobra});
    for (QWidget *w : std::initializer_list<QWidget *>{
             EdtCdContrato, CmbTipo, EdtDtAdesao, EdtHora, EdtDtCarencia, EdtDtAssinaturaContrato, CmbDdVencimento,
             CmbFilial, EdtDsObservacao, CmbMotivoCompra, CmbUltimaPublicidade, cmbBancoBoleto, CmbConvenio,
             chkCoberturaImediata, chkCarenciaZeroDependente, chkCarenciaReduzidaDependente, cmbEstadoReside,
             cmbCidadeReside, cmbBairroReside, cmbLogradouroReside, EdtNnReside, EdtDsComplementoReside, cmbEstadoCobra,
             cmbCidadeCobra, cmbBairroCobra, cmbLogradouroCobra, EdtNnCobra, EdtDsComplementoCobra})
        corDoCampo(w);
    edtFuncionario->setEnabled(!btnFuncionario->isHidden());
    corDoCampo(edtFuncionario);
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
    ui::MontaCbbNaChave(cmbBancoBoleto,
                        QStringLiteral("select idBanco, nmBanco from tbgBanco where flGeraRemessa and not flInativo"
                                       " order by nmBanco"),
                        QStringLiteral("idBanco"), QStringLiteral("nmBanco"), QStringLiteral("-- O mesmo da Filial --"),
                        rgTipoPagamento->itemIndex() == 0 || rgTipoPagamento->itemIndex() < 0 ? idBanco : 0);
}

void TfrmCadastroDeContrato::MontaFilial()
{
    ui::MontaCbbNaChave(CmbFilial, QStringLiteral("select idFilial, nmFilial from tbgFilial where not flDesativada order by nmFilial"),
                        QStringLiteral("idFilial"), QStringLiteral("nmFilial"), QStringLiteral("-- SELECIONE UMA FILIAl"), 0);
}

// A list filled with its first item chosen, then the contract's own entry when it has one (none chosen
// when that entry is no longer listed).
static void montaComEscolhido(QComboBox *cbb, const QString &sql, const QString &chave, const QString &texto,
                              const QString &primeiro, int escolhido)
{
    ui::MontaCbbNaChave(cbb, sql, chave, texto, primeiro, 0);
    if (escolhido > 0)
        cbb->setCurrentIndex(ui::CbbIndiceDoObjeto(cbb, escolhido));
}

void TfrmCadastroDeContrato::MontaMotivoCompra()
{
    montaComEscolhido(CmbMotivoCompra,
                      QStringLiteral("select idMotivoCompra, dsMotivoCompra from TbgMotivoCompra order by dsMotivoCompra"),
                      QStringLiteral("idMotivoCompra"), QStringLiteral("dsMotivoCompra"),
                      QStringLiteral("-- NENHUM MOTIVO --"), idMotivoCompra);
}

void TfrmCadastroDeContrato::MontaUltimaPublicidade()
{
    montaComEscolhido(CmbUltimaPublicidade,
                      QStringLiteral("select idUltimaPublicidade, dsUltimaPublicidade from TbgUltimaPublicidade"
                                     " order by dsUltimaPublicidade"),
                      QStringLiteral("idUltimaPublicidade"), QStringLiteral("dsUltimaPublicidade"),
                      QStringLiteral("-- NENHUMA PUBLICIDADE --"), idUltimaPublicidade);
}

void TfrmCadastroDeContrato::MontaConcorrente()
{
    ui::MontaCbbNaChave(cbbConcorrente,
                        QStringLiteral("select idConcorrente, nmConcorrente from tbgConcorrente order by nmConcorrente"),
                        QStringLiteral("idConcorrente"), QStringLiteral("nmConcorrente"),
                        QStringLiteral("--SEM CONCORRENTE"), 0);
}

void TfrmCadastroDeContrato::MontaStatus()
{
    ui::MontaCbbNaChave(CmbStatus, QStringLiteral("select idStatus, nmStatus from cntStatus order by nmStatus"),
                        QStringLiteral("idStatus"), QStringLiteral("nmStatus"), QString(), 0);
    CmbStatus->setCurrentIndex(CmbStatus->count() > 0 ? 0 : -1);
}

void TfrmCadastroDeContrato::MontaTipo()
{
    ui::MontaCbbNaChave(CmbTipo, QStringLiteral("select idTipo, dsTipo from cntTipoContrato order by dsTipo desc"),
                        QStringLiteral("idTipo"), QStringLiteral("dsTipo"), QString(), 0);
    CmbTipo->setCurrentIndex(CmbTipo->count() > 0 ? 0 : -1);
}

void TfrmCadastroDeContrato::MontaConvenios(int idConvenio)
{
    QString sql = QStringLiteral("select C.idConvenioEmpresa, J.nmRazaoSocial from cntConvenioEmpresa C"
                                 " left join tbgPessoaJuridica J on J.idPessoa = C.idPessoa");
    if (OP == TOperacao::i)
        sql += QStringLiteral(" where C.dtFim >= localtimestamp");
    sql += QStringLiteral(" order by J.nmRazaoSocial");
    ui::MontaCbbNaChave(CmbConvenio, sql, QStringLiteral("idConvenioEmpresa"), QStringLiteral("nmRazaoSocial"),
                        QStringLiteral("-- SEM CONVÊNIO --"), idConvenio);
}

void TfrmCadastroDeContrato::ChbFlCobraEmCasaClick()
{
    const bool emCasa = ChbFlCobraEmCasa->isChecked();
    // The collector is picked through its button (shown by permission), so the button follows the field.
    edtFuncionarioCobrador->setEnabled(emCasa);
    btnFuncionarioCobrador->setEnabled(emCasa);
    if (!emCasa) {
        edtFuncionarioCobrador->clear();
        idFuncionarioCobrador = 0;
    }
    corDoCampo(edtFuncionarioCobrador);
}

// The holder's birth date field; an invalid date when it holds none.
QDate TfrmCadastroDeContrato::nascimentoTitular() const
{
    return formatos::lerData(EdtNascimento->text());
}

void TfrmCadastroDeContrato::ConfiguraDtCarenciaTitular(const QDate &dtNascimento)
{
    idCarencia = 0;
    // The sale's first single-plan service.
    const int idServico = db::Volte(QStringLiteral("select SV.idServico from comServicoVenda SV"
                                                   " join cntServico S on S.idServico = SV.idServico"
                                                   " where SV.idVenda = :venda and S.flUnico"
                                                   " order by SV.idServicoVenda limit 1"),
                                    QStringLiteral("idServico"), {{QStringLiteral("venda"), idVenda}}, 0)
                              .toInt();
    int regra = 0, dias = 0;
    if (!dtNascimento.isValid() || !RetornaCarenciaPorIdade
        || !RetornaCarenciaPorIdade(ui::CbbChave(CmbTipo), idServico, dtNascimento, regra, dias)) {
        Local->MSG_OK(QStringLiteral("ERRO: Não foi possível calcular a carência do titular. Entre em contato com a "
                                     "Administração."),
                      true);
        return;
    }
    idCarencia = regra;
    const QDate adesao = formatos::lerData(EdtDtAdesao->text());
    if (!flZerarCarenciaPromocaoAtendimentoPreContrato && adesao.isValid())
        EdtDtCarencia->setText(adesao.addDays(dias).toString(kFormatoData));
}

void TfrmCadastroDeContrato::CmbTipoClick()
{
    if (idVenda > 0)
        ConfiguraDtCarenciaTitular(nascimentoTitular());
    const bool exibe = db::Volte(QStringLiteral("select flExibeCampoConcorrente from cntTipoContrato where idTipo = :id"),
                                 QStringLiteral("flExibeCampoConcorrente"),
                                 {{QStringLiteral("id"), ui::CbbChave(CmbTipo)}}, false)
                           .toBool();
    if (!exibe)
        cbbConcorrente->setCurrentIndex(0);
    for (QWidget *w : std::initializer_list<QWidget *>{cbbConcorrente, btnConcorrente, lblConcorrente})
        w->setVisible(exibe);
}

void TfrmCadastroDeContrato::btnConcorrenteClick()
{
    const int anterior = ui::CbbChave(cbbConcorrente);
    const int id = AbreSeletor(QStringLiteral("TfrmCadConcorrente"), this, !Local->TemPermissao(109000189));
    // The registry may have changed the list even when nothing was picked.
    MontaConcorrente();
    ui::PosicionaCbb(cbbConcorrente, id > 0 ? id : anterior);
}

void TfrmCadastroDeContrato::rgTipoPagamentoClick()
{
    if (rgTipoPagamento->itemIndex() != 1)
        return;
    cmbBancoBoleto->setEnabled(false);
    MontaBanco();
    bool pf = true;
    QString documento;
    if (OP == TOperacao::i) {
        pf = PgcPessoa->currentWidget() == tbsPessoaFisica;
        documento = pf ? EdtCPF->text() : EdtCNPJ->text();
    } else {
        pf = valor("flPessoaFisica").toBool();
        documento = util::RetornaNumeros(pf ? EdtCPF->text() : EdtCNPJ->text());
        if (documento.isEmpty())
            documento = valor("cdCPFCNPJ").toString();
    }
    const QString msg = contrato::VerificaDocumentoDebito(pf, documento);
    if (!msg.isEmpty())
        Local->MSG_OK(msg);
}

void TfrmCadastroDeContrato::EdtHoraExit()
{
    const QString hora = EdtHora->text();
    if (hora.trimmed() != QLatin1String(":") && hora != QLatin1String("00:00"))
        return;
    Local->MSG_OK(QStringLiteral("Favor verificar a hora na ficha de adesão e não tendo essa informação preencher com '08:00'"), true);
    EdtHora->setFocus();
}

void TfrmCadastroDeContrato::EdtDtAdesaoExit()
{
    if (idVenda > 0)
        ConfiguraDtCarenciaTitular(nascimentoTitular());
    if (isAlteraVencimento) {
        bool ok = false;
        const int dia = EdtDtAdesao->text().left(2).toInt(&ok);
        if (ok && dia >= 1 && dia <= 31)
            CmbDdVencimento->setCurrentIndex(dia - 1);
    }
    if (OP != TOperacao::a || EdtDtAdesao->text() == m_dtAdesaoCarregada)
        return;
    const bool comCodigo = Local->TemPermissao(109000156);
    QString pergunta;
    if (comCodigo) {
        pergunta = QStringLiteral("Informe o motivo da alteração da data de adesão!");
    } else {
        const int dias = db::Volte(QStringLiteral("select nnDias from vwContratoAdesao where idContrato = :id"),
                                   QStringLiteral("nnDias"), {{QStringLiteral("id"), ChaveID}}, 0)
                             .toInt();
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
    auto q = db::NovaQuery(
        QStringLiteral("select P.nmPessoa, P.cdTelefones, P.cdFoneSMS, P.dsEmail, P.dtNascimento, P.dtFalecimento, P.cdCPF,"
                       " P.cdRG, P.dsApelido, P.flMasculino, EC.dsEstadoCivil, PR.nmProfissao, CN.nmCidade as nmNaturalidade,"
                       " EN.sgEstado as sgNaturalidade, R.nmReligiao, G.dsGenero"
                       "  from vwPessoa P"
                       "  left join TbgEstadoCivil EC on EC.idEstadoCivil = P.idEstadoCivil"
                       "  left join TbgProfissao PR on PR.idProfissao = P.idProfissao"
                       "  left join tbgCidade CN on CN.idCidade = P.idCidadeNascimento"
                       "  left join tbgEstado EN on EN.idEstado = CN.idEstado"
                       "  left join TbgReligiao R on R.idReligiao = P.idReligiao"
                       "  left join TbgGenero G on G.idGenero = P.idGenero"
                       " where P.idPessoa = :id"),
        nullptr, {{QStringLiteral("id"), idPessoa}});
    auto t = [&q](const char *c) { return q->isEmpty() ? QString() : q->fieldByName(QString::fromLatin1(c)).asString().trimmed(); };
    auto d = [&q](const char *c) { return q->isEmpty() ? QString() : dataTexto(q->fieldByName(QString::fromLatin1(c)).value()); };
    EdtPessoaFisica->setText(t("nmPessoa"));
    EdtTelefones->setText(t("cdTelefones"));
    EdtEmail->setText(t("dsEmail"));
    EdtNascimento->setText(d("dtNascimento"));
    EdtFalecimento->setText(d("dtFalecimento"));
    EdtCPF->setText(formatos::CPF(t("cdCPF")));
    EdtRG->setText(t("cdRG"));
    EdtApelido->setText(t("dsApelido"));
    EdtSexo->setText(t("dsGenero"));
    EdtEstadoCivil->setText(t("dsEstadoCivil"));
    EdtProfissao->setText(t("nmProfissao"));
    EdtNaturalidade->setText(t("nmNaturalidade"));
    EdtEstadoNaturalidade->setText(t("sgNaturalidade"));
    EdtReligiao->setText(t("nmReligiao"));
    cdCPF = t("cdCPF");
    EdtDtFalecimentoChange();
    // The holder's name in red while the holder is in the waiting period.
    const QDate hoje = Local->DataServidor().date();
    QDate carencia = (OP == TOperacao::i || OP == TOperacao::a) ? formatos::lerData(EdtDtCarencia->text())
                                                                 : valor("dtCarencia").toDate();
    EdtPessoaFisica->setStyleSheet(carencia.isValid() && carencia > hoje ? QStringLiteral("color: red") : QString());
}

void TfrmCadastroDeContrato::RetornaPessoaJuridica()
{
    auto q = db::NovaQuery(QStringLiteral("select nmPessoa, cdTelefones, dsEmail, nmRazaoSocial, cdCNPJ from vwPessoa"
                                          " where idPessoa = :id"),
                           nullptr, {{QStringLiteral("id"), idPessoa}});
    auto t = [&q](const char *c) { return q->isEmpty() ? QString() : q->fieldByName(QString::fromLatin1(c)).asString().trimmed(); };
    EdtPessoaJuridica->setText(t("nmPessoa"));
    EdtTelefonesPJ->setText(t("cdTelefones"));
    EdtEmailPJ->setText(t("dsEmail"));
    EdtRazaoSocial->setText(t("nmRazaoSocial"));
    EdtCNPJ->setText(formatos::CPF(t("cdCNPJ")));
}

void TfrmCadastroDeContrato::VerificaCPFEmOutrosContratos()
{
    const bool pj = PgcPessoa->currentWidget() == tbsPessoaJuridica;
    const QString texto = contrato::ContratosDoDocumento(pj ? QString() : EdtCPF->text(), pj ? EdtCNPJ->text() : QString());
    if (!texto.isEmpty())
        Local->MSG_OK(texto);
}

void TfrmCadastroDeContrato::EdtPessoaFisicaRightButtonClick()
{
    auto *f = new TfrmCadPessoaFisica();
    if (OP == TOperacao::i && idPessoa == 0) {
        f->Inclui = true;
        f->IncluiTitular = contrato::FilialIncluiTitular(ui::CbbChave(CmbFilial));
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
    if (!db::Volte(QStringLiteral("select dtFalecimento from tbgPessoaFisica where idPessoa = :id"),
                   QStringLiteral("dtFalecimento"), {{QStringLiteral("id"), escolhido}})
             .isNull()) {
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

void TfrmCadastroDeContrato::MontaContatosEnriquecimento()
{
    LSVContatos->clear();
    auto q = db::NovaQuery(QStringLiteral("select C.idRegistro, T.nmTipoContato, C.nnSequencia, C.dsContato"
                                          "  from tbgPessoaContatos C join tbgTipoContato T on T.idTipoContato = C.idTipoContato"
                                          " where C.idPessoa = :id order by C.idTipoContato, C.nnSequencia"),
                           nullptr, {{QStringLiteral("id"), idPessoa}});
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(LSVContatos, {q->fieldByName(QStringLiteral("nmTipoContato")).asString().trimmed(),
                                                     q->fieldByName(QStringLiteral("nnSequencia")).asString(),
                                                     q->fieldByName(QStringLiteral("dsContato")).asString().trimmed()});
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idRegistro")).asInteger());
    }
}

void TfrmCadastroDeContrato::MontaEnderecoEnriquecimento()
{
    LSVEnderecos->clear();
    auto q = db::NovaQuery(QStringLiteral("select idRegistro, nmLogradouro, nnLogradouro, nmBairro, nmCidade, sgEstado,"
                                          " dsComplemento, cdCEP from tbgPessoaEndereco where idPessoa = :id"
                                          " order by idRegistro"),
                           nullptr, {{QStringLiteral("id"), idPessoa}});
    for (q->first(); !q->eof(); q->next()) {
        QStringList cols;
        for (const char *c : {"nmLogradouro", "nnLogradouro", "nmBairro", "nmCidade", "sgEstado", "dsComplemento", "cdCEP"})
            cols << q->fieldByName(QString::fromLatin1(c)).asString().trimmed();
        auto *it = new QTreeWidgetItem(LSVEnderecos, cols);
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idRegistro")).asInteger());
    }
}

bool TfrmCadastroDeContrato::VerificaCPF_CNPJ()
{
    const QString msg = contrato::VerificaCPF_CNPJ(valor("flPessoaFisica").toBool(), EdtCPF->text(), EdtCNPJ->text());
    if (msg.isEmpty())
        return true;
    Local->MSG_OK(msg);
    return false;
}

bool TfrmCadastroDeContrato::VerificaCEP()
{
    if (contrato::CEPCobrancaValido(EdtCepCobra->text()))
        return true;
    Local->MSG_OK(contrato::MensagemCEPCobranca());
    auto *f = new TfrmCadastraCEP();
    f->idLogradouro = idLogradouroCobra;
    f->setAttribute(Qt::WA_DeleteOnClose);
    if (Local->MostraForm(f, true) != 1)
        return false;
    EdtCepCobra->setText(f->TextoCEP());
    return true;
}

// ------------------------------------------------------------------------------------------------ addresses

namespace {

// The lists of one level: state, city, district, street (each child's query takes its parent's key).
const struct {
    const char *sql, *chave, *texto, *vazio;
} kNiveisEndereco[] = {
    {"select idEstado, sgEstado from tbgEstado order by sgEstado", "idEstado", "sgEstado", "-UF"},
    {"select idCidade, nmCidade from tbgCidade where idEstado = :pai order by nmCidade", "idCidade", "nmCidade",
     "-- Selecione uma Cidade -"},
    {"select idBairro, nmBairro from tbgBairro where idCidade = :pai order by nmBairro", "idBairro", "nmBairro",
     "-- Selecione um Bairro -"},
    {"select idLogradouro, nmLogradouro from tbgLogradouro where idBairro = :pai order by nmLogradouro", "idLogradouro",
     "nmLogradouro", "-- Selecione um Logradouro -"},
};

} // namespace

TfrmCadastroDeContrato::LadoEndereco TfrmCadastroDeContrato::lado(bool reside)
{
    if (reside)
        return {{cmbEstadoReside, cmbCidadeReside, cmbBairroReside, cmbLogradouroReside}, EdtCepReside, &idLogradouroReside};
    return {{cmbEstadoCobra, cmbCidadeCobra, cmbBairroCobra, cmbLogradouroCobra}, EdtCepCobra, &idLogradouroCobra};
}

// One list: the states always; a child its placeholder alone while nothing is chosen above it, else the
// children of the parent; then the given id, when above 0.
void TfrmCadastroDeContrato::montaNivel(bool reside, int nivel, int id)
{
    const auto &n = kNiveisEndereco[nivel];
    QComboBox *cbb = lado(reside).listas[nivel];
    const QString vazio = QString::fromUtf8(n.vazio);
    if (nivel == 0) {
        ui::MontaCbbNaChave(cbb, QString::fromLatin1(n.sql), QString::fromLatin1(n.chave), QString::fromLatin1(n.texto),
                            vazio, id);
        return;
    }
    const int idPai = ui::CbbChave(lado(reside).listas[nivel - 1]);
    if (idPai <= 0) {
        cbb->clear();
        cbb->addItem(vazio, 0);
        cbb->setCurrentIndex(0);
        return;
    }
    ui::MontaCbbNaChave(cbb, QString::fromLatin1(n.sql), QString::fromLatin1(n.chave), QString::fromLatin1(n.texto), vazio,
                        id, {{QStringLiteral("pai"), idPai}});
}

void TfrmCadastroDeContrato::MontaEstadoReside(int id) { montaNivel(true, 0, id); }
void TfrmCadastroDeContrato::MontaCidadeReside(int id) { montaNivel(true, 1, id); }
void TfrmCadastroDeContrato::MontaBairroReside(int id) { montaNivel(true, 2, id); }
void TfrmCadastroDeContrato::MontaLogradouroReside(int id) { montaNivel(true, 3, id); }
void TfrmCadastroDeContrato::MontaEstadoCobra(int id) { montaNivel(false, 0, id); }
void TfrmCadastroDeContrato::MontaCidadeCobra(int id) { montaNivel(false, 1, id); }
void TfrmCadastroDeContrato::MontaBairroCobra(int id) { montaNivel(false, 2, id); }
void TfrmCadastroDeContrato::MontaLogradouroCobra(int id) { montaNivel(false, 3, id); }

// A choice refills the levels below it; a street gives its CEP and becomes the side's street. A residence
// choice is copied to the billing address by id.
void TfrmCadastroDeContrato::cascata(bool reside, int nivel)
{
    const LadoEndereco l = lado(reside);
    for (int abaixo = nivel + 1; abaixo < 4; ++abaixo)
        montaNivel(reside, abaixo, 0);
    if (nivel == 3) {
        const int id = ui::CbbChave(l.listas[3]);
        *l.idLogradouro = qMax(id, 0);
        l.cep->setText(id > 0 ? db::Volte(QStringLiteral("select cdCEP from tbgLogradouro where idLogradouro = :id"),
                                          QStringLiteral("cdCEP"), {{QStringLiteral("id"), id}})
                                    .toString().trimmed()
                              : QString());
    }
    if (reside) {
        ui::PosicionaCbb(lado(false).listas[nivel], qMax(ui::CbbChave(l.listas[nivel]), 0));
        cascata(false, nivel);
    }
}

// The side's street loaded: its CEP, and every list refilled down to it.
void TfrmCadastroDeContrato::retornaLogradouro(bool reside)
{
    const LadoEndereco l = lado(reside);
    auto q = db::NovaQuery(QStringLiteral("select cdCEP, idEstado, idCidade, idBairro from vwEndereco where idLogradouro = :id"),
                           nullptr, {{QStringLiteral("id"), *l.idLogradouro}});
    const bool tem = !q->isEmpty();
    l.cep->setText(tem ? q->fieldByName(QStringLiteral("cdCEP")).asString().trimmed() : QString());
    const char *colunas[] = {"idEstado", "idCidade", "idBairro"};
    for (int nivel = 0; nivel < 3; ++nivel)
        montaNivel(reside, nivel, tem ? q->fieldByName(QString::fromLatin1(colunas[nivel])).asInteger() : 0);
    montaNivel(reside, 3, *l.idLogradouro);
}

void TfrmCadastroDeContrato::RetornaLogradouroReside() { retornaLogradouro(true); }
void TfrmCadastroDeContrato::RetornaLogradouroCobra() { retornaLogradouro(false); }

// A street chosen in the street registry: for residence it becomes the billing street too.
void TfrmCadastroDeContrato::escolheLogradouro(bool reside)
{
    const int id = contrato::EscolheLogradouroDoContrato(this, reside);
    if (id <= 0)
        return;
    *lado(reside).idLogradouro = id;
    retornaLogradouro(reside);
    (reside ? EdtNnReside : EdtNnCobra)->setFocus();
    if (reside) {
        idLogradouroCobra = id;
        retornaLogradouro(false);
    }
}

void TfrmCadastroDeContrato::BtnLogradouroResideClick() { escolheLogradouro(true); }
void TfrmCadastroDeContrato::BtnLogradouroCobraClick() { escolheLogradouro(false); }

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
    const bool contatos = lista == LSVContatos;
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
        db::executaProc(contatos ? QStringLiteral("SPDtbgPessoaContatos") : QStringLiteral("SPDtbgPessoaEndereco"),
                        {{QStringLiteral("idRegistro"), item->data(0, Qt::UserRole)},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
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
    TitularFalecido = !util::RetornaNumeros(EdtFalecimento->text()).isEmpty();
    const QDate falecimento = formatos::lerData(EdtFalecimento->text());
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
    const QString cep = EdtCepReside->text().trimmed();
    EdtCepCobra->setText(cep);
    if (util::RetornaNumeros(cep).size() != 8)
        return;
    ExecutaAcao([this, cep] {
        const std::unique_ptr<QDomDocument> doc = Local->GetCEPXML(cep);
        const QDomElement raiz = doc->documentElement();
        if (raiz.firstChildElement(QStringLiteral("erro")).text() == QLatin1String("true"))
            return;
        const struct { QComboBox *reside, *cobra; const char *campo; } niveis[] = {
            {cmbEstadoReside, cmbEstadoCobra, "uf"},
            {cmbCidadeReside, cmbCidadeCobra, "localidade"},
            {cmbLogradouroReside, cmbLogradouroCobra, "logradouro"},
            {cmbBairroReside, cmbBairroCobra, "bairro"}};
        for (const auto &n : niveis) {
            n.reside->setCurrentIndex(n.reside->findText(raiz.firstChildElement(QString::fromLatin1(n.campo)).text()));
            ui::PosicionaCbb(n.cobra, qMax(ui::CbbChave(n.reside), 0));
        }
    });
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
    f->idFilial = ui::CbbChave(CmbFilial);
    if (Local->MostraForm(f, true) != 1 || !f->qry.active() || f->qry.isEmpty())
        return;
    const int id = f->qry.fieldByName(QStringLiteral("idFuncionario")).asInteger();
    const QString nome = f->qry.fieldByName(QStringLiteral("nmFuncionario")).asString().trimmed();
    (cobrador ? idFuncionarioCobrador : idFuncionario) = id;
    (cobrador ? edtFuncionarioCobrador : edtFuncionario)->setText(nome);
}

void TfrmCadastroDeContrato::AtualizaTipoPagamento(bool boleto, bool debito, bool recorrencia, bool CobrancaEmDomicio)
{
    try {
        db::executaProc(QStringLiteral("SPUcntContratoFormaPagamento"),
                        {{QStringLiteral("idContrato"), ChaveID},
                         {QStringLiteral("nmLoginConectado"), Local->nmLogin},
                         {QStringLiteral("flCobraEmCasa"), CobrancaEmDomicio},
                         {QStringLiteral("flGeraBoleto"), boleto},
                         {QStringLiteral("flGeraDebito"), debito},
                         {QStringLiteral("flGeraRecorrencia"), recorrencia},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    } catch (const db::DbError &e) {
        Local->MSG_OK(QStringLiteral("ERRO\r") + e.message());
        return;
    }
    if (boleto || debito || recorrencia)
        rgTipoPagamento->setItemIndex(boleto ? 0 : debito ? 1 : 2);
    ChbFlCobraEmCasa->setChecked(CobrancaEmDomicio);
}
