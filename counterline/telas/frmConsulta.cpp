/*
 * Keeps the screen of the consultations: their list and record, the proposals received for them,
 * and the documents and signed contracts attached to them. The base class drives the query and the
 * saving; SetFields carries the current row into the labels and reloads the proposals, which in
 * turn decide whether files may be attached and which contracts can be picked. ChaveID, FIdStatus
 * and m_propostas are the state the handlers share. Actions that change the record end in
 * refresca, which reopens the query on the same consultation. File transfers go through
 * TArquivosConsulta over a storage object created for each action.
 */
#include "counterline/telas/frmConsulta.h"

#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/net/Armazenamento.h"
#include "core/ui/DataEdt.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ExibicaoModal.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/Tag.h"
#include "counterline/consignado/ArquivosConsulta.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmConsulta);

using namespace consignado;

// The base call comes first because it fills the option from the model; made afterwards, it could
// overwrite the bold font and the wrapping set here. Eliding is switched off together with
// wrapping so that a long text breaks into lines instead of ending in dots.
void TCelulaConsulta::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_negrito)
        option->font.setBold(true);
    if (m_quebra) {
        option->features |= QStyleOptionViewItem::WrapText;
        option->textElideMode = Qt::ElideNone;
    }
}

// Builds the warning window from rows already fetched by the caller, so it runs no query itself. A
// date that is not valid formats to an empty text and leaves its cell blank. The id of the
// consultation travels in the user data of column 0.
TfrmNotificacao::TfrmNotificacao(const QString &login, const QList<Notificacao> &linhas, QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmNotificacao"), QStringLiteral("Notificação"), QSize(820, 360));
    lbl1 = new QLabel(QStringLiteral("Prezado ") + login.toUpper() + QStringLiteral(", "), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl2 = new QLabel(QStringLiteral("Existe(m) consultas no status \"Assinatura\" há mais de quatro dias.\n"
                                     "Caso não seja resolvido, a consulta será rejeitada amanhã onde completará o quinta dia."),
                      this);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    v->addWidget(lbl1);
    v->addWidget(lbl2);
    lvDados = new QTreeWidget(this);
    lvDados->setObjectName(QStringLiteral("lvDados"));
    lvDados->setRootIsDecorated(false);
    lvDados->setHeaderLabels({QStringLiteral("Cliente"), QStringLiteral("CPF"), QStringLiteral("Celular"), QStringLiteral("Status"),
                              QStringLiteral("Dt. Consulta"), QStringLiteral("Últ. Atualização")});
    for (const Notificacao &n : linhas) {
        auto *it = new QTreeWidgetItem(lvDados);
        it->setText(0, n.cliente);
        it->setText(1, n.cpf);
        it->setText(2, n.celular);
        it->setText(3, n.status);
        it->setText(4, n.dtConsulta.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        it->setText(5, n.dtHistorico.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        it->setData(0, Qt::UserRole, n.idConsulta);
    }
    v->addWidget(lvDados, 1);
}

// Describes the record to the base class, then builds the two tabs by hand and connects their
// handlers. The fields, searches and grid columns must name columns that the list's select
// returns, because the base class and SetFields read them by name.
TfrmConsulta::TfrmConsulta(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmConsulta"));
    setWindowTitle(QStringLiteral("Consulta"));
    // Including and altering are of the screen's own code (checked again by the procedures); no deleting.
    DefineOperacoes(op::Consulta);
    SetTag(tbtInclui, 0);
    SetTag(tbtAltera, 0);
    SetTag(tbtExclui, 0);
    tbtExclui->setVisible(false);
    DescreveTabela(QStringLiteral("tvnConsulta"), QStringLiteral("idConsulta"), QStringLiteral("SPItvnConsulta2"),
                   QStringLiteral("SPUtvnConsulta2"), QStringLiteral("SPDtvnConsulta"));
    // The list: the consultations of the branches the user sees; the password only through its function.
    SelectDescrito = QStringLiteral(
        "select * from (select C.idConsulta, C.dtConsulta, C.idFilialUsuario, C.idUsuario, C.nmCliente, C.cdCPF,"
        " C.cdCelular, C.vlDisponivel, C.idStatusAtendimento, C.dtNascimento, C.obsFilial, C.obsDaFilial, C.flPrioridade,"
        " fnSenhaINSSConsulta(C.idConsulta) as senhaINSS, F.nmFilial, R.nmRegional, S.nmStatusAtendimento, U.nmLogin,")
        + JuncoesDaListaDeConsultas() + QStringLiteral(") C where 1 = 1");
    // Sorting names the outer alias C, which covers the joined columns as well. The newest
    // consultation comes first, and idConsulta settles the order of two with the same time, so
    // that the cut at 100 rows does not vary between openings.
    OrdemDescrita = QStringLiteral("C.dtConsulta desc, C.idConsulta desc");
    LimiteDescrito = 100;
    pgcDados->setTabText(0, QStringLiteral("Principal"));

    edtNmCliente = CampoTexto(QStringLiteral("nmCliente"), QStringLiteral("Nome Cliente"), QString());
    edtNmCliente->setObjectName(QStringLiteral("edtNmCliente"));
    edtNmCliente->setReadOnly(true);
    edtCelular = CampoTexto(QStringLiteral("cdCelular"), QStringLiteral("Nº do Celular"));
    edtCelular->setObjectName(QStringLiteral("edtCelular"));
    CampoDescrito(QStringLiteral("cdCelular")).mascara = QStringLiteral("(99)99999-9999");
    CampoDescrito(QStringLiteral("cdCelular")).soDigitos = true;
    edtCPF = CampoTexto(QStringLiteral("cdCPF"), QStringLiteral("CPF"));
    edtCPF->setObjectName(QStringLiteral("edtCPF"));
    CampoDescrito(QStringLiteral("cdCPF")).mascara = QStringLiteral("999.999.999-99");
    CampoDescrito(QStringLiteral("cdCPF")).soDigitos = true;
    edtNascimento = CampoData(QStringLiteral("dtNascimento"), QStringLiteral("Dt. Nascimento"));
    edtNascimento->setObjectName(QStringLiteral("edtNascimento"));
    edtSenhaINSS = CampoTexto(QStringLiteral("senhaINSS"), QStringLiteral("Senha MEU INSS"));
    edtSenhaINSS->setObjectName(QStringLiteral("edtSenhaINSS"));
    cbFiliais = CampoLista(QStringLiteral("idFilialUsuario"), QStringLiteral("Filial"),
                           QStringLiteral("select idFilial as chave, nmFilial as texto from tbgFilial where not flDesativada"
                                          " order by nmFilial"),
                           QStringLiteral("--FILIAL"));
    cbFiliais->setObjectName(QStringLiteral("cbFiliais"));
    edtValor = CampoDinheiro(QStringLiteral("vlDisponivel"), QStringLiteral("Valor"));
    edtValor->setObjectName(QStringLiteral("edtValor"));
    CampoMarca(QStringLiteral("flPrioridade"), QStringLiteral("Define esta consulta como prioridade"))
        ->setObjectName(QStringLiteral("chkPrioridade"));
    QPlainTextEdit *obsBackoffice = CampoMemo(QStringLiteral("obsFilial"), QStringLiteral("Obs. Backoffice"), QString());
    obsBackoffice->setObjectName(QStringLiteral("edtObsBackoffice"));
    obsBackoffice->setReadOnly(true);
    QPlainTextEdit *obsFilial = CampoMemo(QStringLiteral("obsDaFilial"), QStringLiteral("Obs. Filial"));
    obsFilial->setObjectName(QStringLiteral("edtObsFilial"));
    for (QPlainTextEdit *m : {obsBackoffice, obsFilial})
        m->setFixedHeight(34);
    auto *hiscon = new QHBoxLayout;
    edtArquivoHiscon = new QLineEdit(tbsPrincipal);
    edtArquivoHiscon->setObjectName(QStringLiteral("edtArquivoHiscon"));
    edtArquivoHiscon->setReadOnly(true);
    btnArquivoHiscon = new QToolButton(tbsPrincipal);
    btnArquivoHiscon->setObjectName(QStringLiteral("btnArquivoHiscon"));
    btnArquivoHiscon->setText(QStringLiteral("..."));
    // The button for the HISCON file starts hidden. tbtIncluiClick shows it, and both cancelling
    // and saving hide it again, so a file is chosen during an include.
    btnArquivoHiscon->setVisible(false);
    hiscon->addWidget(edtArquivoHiscon, 1);
    hiscon->addWidget(btnArquivoHiscon);
    FormularioDados()->addRow(QStringLiteral("Arquivo Hiscon"), hiscon);
    connect(btnArquivoHiscon, &QToolButton::clicked, this, [this] { ExecutaAcao([this] { edtArquivoHisconRightButtonClick(); }); });
    lbStatus1 = new QLabel(tbsPrincipal);
    lbStatus1->setObjectName(QStringLiteral("lbStatus1"));
    lbUltAtualizacao = new QLabel(tbsPrincipal);
    lbUltAtualizacao->setObjectName(QStringLiteral("lbUltAtualizacao"));
    FormularioDados()->addRow(lbStatus1, lbUltAtualizacao);
    lvContratosDisponiveis = new QTreeWidget(tbsPrincipal);
    lvContratosDisponiveis->setObjectName(QStringLiteral("lvContratosDisponiveis"));
    lvContratosDisponiveis->setRootIsDecorated(false);
    lvContratosDisponiveis->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvContratosDisponiveis->setHeaderLabels({QStringLiteral("Nº Contrato"), QStringLiteral("Aceito"), QStringLiteral("Revogado"),
                                             QStringLiteral("Banco"), QStringLiteral("Tipo"), QStringLiteral("Tabela"),
                                             QStringLiteral("Nº Benefício 1"), QStringLiteral("Nº Benefício 2"),
                                             QStringLiteral("Parcela"), QStringLiteral("Valor Bruto"), QStringLiteral("Valor Líquido"),
                                             QStringLiteral("Meta"), QStringLiteral("Status"), QStringLiteral("Observação")});
    lvContratosDisponiveis->setMinimumHeight(50);
    // With this policy Qt builds the list's context menu from the actions added to the widget, so
    // the two addAction calls below are what puts accepting and revoking on the right-click menu.
    lvContratosDisponiveis->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *aceitar = new QAction(QStringLiteral("Aceitar Proposta"), lvContratosDisponiveis);
    aceitar->setObjectName(QStringLiteral("AceitarProposta"));
    auto *revogar = new QAction(QStringLiteral("Revogar Contrato"), lvContratosDisponiveis);
    revogar->setObjectName(QStringLiteral("RevogarContrato"));
    lvContratosDisponiveis->addAction(aceitar);
    lvContratosDisponiveis->addAction(revogar);
    connect(aceitar, &QAction::triggered, this, [this] { ExecutaAcao([this] { AceitarPropostaClick(); }); });
    connect(revogar, &QAction::triggered, this, [this] { ExecutaAcao([this] { RevogarContratoClick(); }); });
    FormularioDados()->addRow(QStringLiteral("Propostas Disponíveis"), lvContratosDisponiveis);

    // The files of the consultation.
    tbsArquivoConsulta = new QWidget;
    // The page is created without a parent and is owned by the tab widget from the addTab call
    // further down. The widgets on it take the page as their parent and go with it.
    tbsArquivoConsulta->setObjectName(QStringLiteral("tbsArquivoConsulta"));
    auto *va = new QVBoxLayout(tbsArquivoConsulta);
    lbCliente = new QLabel(tbsArquivoConsulta);
    lbCliente->setObjectName(QStringLiteral("lbCliente"));
    lbStatus2 = new QLabel(tbsArquivoConsulta);
    lbStatus2->setObjectName(QStringLiteral("lbStatus2"));
    auto *cab = new QHBoxLayout;
    cab->addWidget(lbCliente, 1);
    cab->addWidget(lbStatus2);
    va->addLayout(cab);
    lvDocumentos = new QTreeWidget(tbsArquivoConsulta);
    lvDocumentos->setObjectName(QStringLiteral("lvDocumentos"));
    lvDocumentos->setRootIsDecorated(false);
    lvDocumentos->setHeaderLabels({QStringLiteral("Documento"), QStringLiteral("Nome do arquivo"), QStringLiteral("Tamanho"),
                                   QStringLiteral("Data"), QStringLiteral("Motivo Rejeição")});
    va->addWidget(lvDocumentos, 1);
    auto *baixaDocs = new QHBoxLayout;
    baixaDocs->addWidget(new QLabel(QStringLiteral("Duplo clique no arquivo para baixar."), tbsArquivoConsulta), 1);
    chkTodosDocumentos = new QCheckBox(QStringLiteral("Marcar / Desmarcar Todos"), tbsArquivoConsulta);
    chkTodosDocumentos->setObjectName(QStringLiteral("chkTodosDocumentos"));
    btnBaixarTodosArquivos = new QPushButton(QStringLiteral("Baixar Selecionados"), tbsArquivoConsulta);
    btnBaixarTodosArquivos->setObjectName(QStringLiteral("btnBaixarTodosArquivos"));
    baixaDocs->addWidget(chkTodosDocumentos);
    baixaDocs->addWidget(btnBaixarTodosArquivos);
    va->addLayout(baixaDocs);
    auto *linha = new QHBoxLayout;
    cbbTipoDoc = new QComboBox(tbsArquivoConsulta);
    cbbTipoDoc->setObjectName(QStringLiteral("cbbTipoDoc"));
    btnAnexo = new QPushButton(QStringLiteral("Anexar"), tbsArquivoConsulta);
    btnAnexo->setObjectName(QStringLiteral("btnAnexo"));
    linha->addWidget(new QLabel(QStringLiteral("Tipo Documento"), tbsArquivoConsulta));
    linha->addWidget(cbbTipoDoc, 1);
    linha->addWidget(btnAnexo);
    va->addLayout(linha);
    auto *contratos = new QHBoxLayout;
    cbContratos = new QComboBox(tbsArquivoConsulta);
    cbContratos->setObjectName(QStringLiteral("cbContratos"));
    btnEnviaContrato = new QPushButton(QStringLiteral("Anexar Contrato Assinado"), tbsArquivoConsulta);
    btnEnviaContrato->setObjectName(QStringLiteral("btnEnviaContrato"));
    contratos->addWidget(new QLabel(QStringLiteral("Selecione um Contrato"), tbsArquivoConsulta));
    contratos->addWidget(cbContratos, 1);
    contratos->addWidget(btnEnviaContrato);
    va->addLayout(contratos);
    // The chosen proposal's details, for reading only.
    auto *det = new QGridLayout;
    const auto somenteLeitura = [this](const char *nome) {
        auto *e = new QLineEdit(tbsArquivoConsulta);
        e->setObjectName(QLatin1String(nome));
        e->setReadOnly(true);
        return e;
    };
    cbBanco = new QComboBox(tbsArquivoConsulta);
    cbBanco->setObjectName(QStringLiteral("cbBanco"));
    cbTipoConsignado = new QComboBox(tbsArquivoConsulta);
    cbTipoConsignado->setObjectName(QStringLiteral("cbTipoConsignado"));
    edtBeneficio1 = somenteLeitura("edtBeneficio1");
    edtBeneficio2 = somenteLeitura("edtBeneficio2");
    edtValParcela = somenteLeitura("edtValParcela");
    edtValEmprestimo = somenteLeitura("edtValEmprestimo");
    dtAceite = somenteLeitura("dtAceite");
    dtFinalizado = somenteLeitura("dtFinalizado");
    lbPendencia = new QLabel(tbsArquivoConsulta);
    lbPendencia->setObjectName(QStringLiteral("lbPendencia"));
    const QList<QPair<QString, QWidget *>> campos{
        {QStringLiteral("Banco"), cbBanco},           {QStringLiteral("Tipo de Consignado"), cbTipoConsignado},
        {QStringLiteral("Nº Benefício 1"), edtBeneficio1}, {QStringLiteral("Nº Benefício 2"), edtBeneficio2},
        {QStringLiteral("Vl. Parcela"), edtValParcela},    {QStringLiteral("Vl. Empréstimo"), edtValEmprestimo},
        {QStringLiteral("Aceito em"), dtAceite},           {QStringLiteral("Finalizado em"), dtFinalizado}};
    // Lays the eight fields out four to a row, each taking a label column and a field column. For
    // i = 5, the loan amount, the row is 5 / 4 = 1, the label column (5 % 4) * 2 = 2 and the field
    // column 3.
    for (int i = 0; i < campos.size(); ++i) {
        det->addWidget(new QLabel(campos[i].first, tbsArquivoConsulta), i / 4, (i % 4) * 2);
        det->addWidget(campos[i].second, i / 4, (i % 4) * 2 + 1);
    }
    // The pending text takes the third row and spans all 8 columns, that is 4 fields of 2 columns.
    // A change in the number of fields per row has to be followed here.
    det->addWidget(lbPendencia, 2, 0, 1, 8);
    va->addLayout(det);
    lvContratos = new QTreeWidget(tbsArquivoConsulta);
    lvContratos->setObjectName(QStringLiteral("lvContratos"));
    lvContratos->setRootIsDecorated(false);
    lvContratos->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Tamanho"), QStringLiteral("Data"),
                                  QStringLiteral("Motivo Rejeição")});
    va->addWidget(lvContratos, 1);
    auto *baixaContratos = new QHBoxLayout;
    baixaContratos->addWidget(new QLabel(QStringLiteral("Duplo clique no arquivo para baixar."), tbsArquivoConsulta), 1);
    chkTodosArquivoContrato = new QCheckBox(QStringLiteral("Marcar / Desmarcar Todos"), tbsArquivoConsulta);
    chkTodosArquivoContrato->setObjectName(QStringLiteral("chkTodosArquivoContrato"));
    btnBaixarTodosContratos = new QPushButton(QStringLiteral("Baixar Selecionador"), tbsArquivoConsulta);
    btnBaixarTodosContratos->setObjectName(QStringLiteral("btnBaixarTodosContratos"));
    baixaContratos->addWidget(chkTodosArquivoContrato);
    baixaContratos->addWidget(btnBaixarTodosContratos);
    va->addLayout(baixaContratos);
    // "Marcar / Desmarcar Todos" sets every row's box of its list to its own state.
    const auto marcaTodos = [](QTreeWidget *l, bool marca) {
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            l->topLevelItem(i)->setCheckState(0, marca ? Qt::Checked : Qt::Unchecked);
    };
    connect(chkTodosDocumentos, &QCheckBox::clicked, this, [this, marcaTodos](bool m) { marcaTodos(lvDocumentos, m); });
    connect(chkTodosArquivoContrato, &QCheckBox::clicked, this, [this, marcaTodos](bool m) { marcaTodos(lvContratos, m); });
    connect(btnBaixarTodosArquivos, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnBaixarTodosArquivosClick(); }); });
    connect(btnBaixarTodosContratos, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnBaixarTodosContratosClick(); }); });
    connect(lvContratos, &QTreeWidget::itemDoubleClicked, this, [this] { ExecutaAcao([this] { lvContratosDblClick(); }); });
    connect(cbContratos, QOverload<int>::of(&QComboBox::activated), this, [this] { ExecutaAcao([this] { cbContratosChange(); }); });
    connect(btnEnviaContrato, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnEnviaContratoClick(); }); });
    pgcDados->addTab(tbsArquivoConsulta, QStringLiteral("Arquivo Consulta"));
    connect(btnAnexo, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnAnexoClick(); }); });
    connect(lvDocumentos, &QTreeWidget::itemDoubleClicked, this, [this] { ExecutaAcao([this] { lvDocumentosDblClick(); }); });
    // The documents are read when their tab is opened, which spares a query while the user is on
    // the main tab. The page is compared by widget and not by index, so adding or moving tabs does
    // not break the test.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int i) {
        if (pgcDados->widget(i) == tbsArquivoConsulta)
            ExecutaAcao([this] { CarregaDocumentos(); });
    });
    // The three file choices are held as functions, so they can be replaced without touching the
    // handlers. Each caller treats an unset function and an empty path alike, as a choice given
    // up, and leaves without doing anything.
    EscolheArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Abrir arquivo de retorno"), QString(),
                                            QStringLiteral("Todos os arquivos (*.*)"));
    };
    EscolheDestino = [this](const QString &nome) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Baixar arquivo"), nome);
    };
    EscolhePasta = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Selecione uma pasta para baixar os arquivos:"));
    };

    // The search columns use the alias C of the outer select, where joined columns carry it too:
    // the branch name is C.nmFilial here, although the inner select takes it from F.
    AdicionaBuscaPorColuna(QStringLiteral("CPF"), QStringLiteral("C.cdCPF"));
    AdicionaBuscaPorColuna(QStringLiteral("CLIENTE"), QStringLiteral("C.nmCliente"));
    AdicionaBuscaPorColuna(QStringLiteral("LOGIN"), QStringLiteral("C.nmLogin"));
    AdicionaBuscaPorColuna(QStringLiteral("FILIAL"), QStringLiteral("C.nmFilial"));
    AdicionaBuscaPorColuna(QStringLiteral("REGIONAL"), QStringLiteral("C.nmRegional"));
    AdicionaBuscaPorColuna(QStringLiteral("STATUS"), QStringLiteral("C.nmStatusAtendimento"));
    AdicionaColunaGrade(QStringLiteral("dtConsulta"), QStringLiteral("Data"), 120);
    AdicionaColunaGrade(QStringLiteral("dtHistorico"), QStringLiteral("Últ. Atualização"), 130);
    AdicionaColunaGrade(QStringLiteral("nmStatusAtendimento"), QStringLiteral("Status"), 140);
    AdicionaColunaGrade(QStringLiteral("nmCliente"), QStringLiteral("Cliente"), 250);
    AdicionaColunaGrade(QStringLiteral("nmFilial"), QStringLiteral("Filial"), 200);
    AdicionaColunaGrade(QStringLiteral("nmRegional"), QStringLiteral("Regional"), 200);
    AdicionaColunaGrade(QStringLiteral("nmLogin"), QStringLiteral("Usuário"), 100);
    AdicionaColunaGrade(QStringLiteral("cdCPF"), QStringLiteral("CPF"), 80);
    AdicionaColunaGrade(QStringLiteral("cdCelular"), QStringLiteral("Celular"), 90);
    AdicionaColunaGrade(QStringLiteral("vlDisponivel"), QStringLiteral("Valor"), 60);
    AdicionaColunaGrade(QStringLiteral("obsFilial"), QStringLiteral("Observação"), 200);
    // The delegates are set by position, which follows the order of the AdicionaColunaGrade calls
    // counted from 0: column 1 is the last update, shown in bold, and column 10 is the
    // observation, shown wrapped. A column added before them shifts both numbers.
    dbg->setItemDelegateForColumn(1, new TCelulaConsulta(true, false, dbg));
    dbg->setItemDelegateForColumn(10, new TCelulaConsulta(false, true, dbg));
}

// Adds no condition of its own and returns an empty text; its work is to bind the usuario
// parameter to the logged-in user for the list's query.
QString TfrmConsulta::FiltroFixo(QVariantMap &params)
{
    params.insert(QStringLiteral("usuario"), Local->idUsuario);
    return QString();
}

// Calls the version of TfrmCad_SP by name, so anything the direct base TfrmCad_SPMestreDetalhe
// might do for a search is passed over.
QString TfrmConsulta::CondicaoBusca(int item, const QString &texto, QVariantMap &params)
{
    return TfrmCad_SP::CondicaoBusca(item, texto, params);
}

// The combos are filled before limpaDetalhes, which selects their first items and would find
// nothing to select in an empty one. Notifica comes last because it opens a modal window, and by
// then the screen behind it is ready.
void TfrmConsulta::FormShow()
{
    TfrmCad_SPMestreDetalhe::FormShow();
    ExecutaAcao([this] {
        cbbTipoDoc->clear();
        cbbTipoDoc->addItem(QStringLiteral("--TIPO DE DOCUMENTO"), 0);
        // Types that are disabled, flagged flNaoAssinaRG, or numbered 11 or 17 are not offered for
        // attaching. The heading above carries the value 0, which btnAnexoClick takes as no choice
        // made.
        auto q = Local->NovaQuery(QStringLiteral("select idTipoDocumento, nmTipoDocumento from tvnTipoDocumento"
                                                 " where not flDesativado and not flNaoAssinaRG and idTipoDocumento not in (11, 17)"
                                                 " order by nmTipoDocumento"));
        for (q->first(); !q->eof(); q->next())
            cbbTipoDoc->addItem(q->fieldByName(QStringLiteral("nmTipoDocumento")).asString(),
                                q->fieldByName(QStringLiteral("idTipoDocumento")).asInteger());
        montaListasDosDetalhes();
        limpaDetalhes();
        // Only the head-office branch may pick another branch.
        cbFiliais->setCurrentIndex(qMax(0, cbFiliais->findData(Local->idFilialUsuario)));
        cbFiliais->setEnabled(filialLivre());
        Notifica();
    });
}

// True when the user's branch is the one that fnFilialMatrizConsignado returns. Both FormShow and
// tbtIncluiClick ask it to decide whether the branch combo is unlocked, so the rule is changed in
// one place.
bool TfrmConsulta::filialLivre()
{
    return Local->idFilialUsuario ==
           Local->Volte(QStringLiteral("select fnFilialMatrizConsignado() as f"), QStringLiteral("f"), QVariantMap(), 118).toInt();
}

void TfrmConsulta::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    // Ctrl+E alters the current consultation, as the toolbar's button.
    if (Key == Qt::Key_E && (Shift & Qt::ControlModifier)) {
        // The key counts as handled even when the button is hidden or disabled, so Ctrl+E does not
        // fall through to the base class. Going through click() keeps the shortcut on the same
        // path as the toolbar.
        Key = 0;
        if (tbtAltera->isVisible() && tbtAltera->isEnabled())
            tbtAltera->click();
        return;
    }
    TfrmCad_SPMestreDetalhe::FormKeyDown(Key, Shift);
}

// Each list starts with a heading whose value is 0, and the ids are stored as item data, so
// cbContratosChange can select by id. The lists do not depend on the current consultation, so
// FormShow fills them once per showing.
void TfrmConsulta::montaListasDosDetalhes()
{
    cbBanco->clear();
    cbBanco->addItem(QStringLiteral("--BANCO"), 0);
    auto b = Local->NovaQuery(QStringLiteral("select idBanco, nmBanco from tbgBanco where flDuvuzuDeduravo order by idBanco"));
    for (b->first(); !b->eof(); b->next())
        cbBanco->addItem(b->fieldByName(QStringLiteral("nmBanco")).asString(), b->fieldByName(QStringLiteral("idBanco")).asInteger());
    cbTipoConsignado->clear();
    cbTipoConsignado->addItem(QStringLiteral("- TIPO CONSIGNADO -"), 0);
    auto t = Local->NovaQuery(QStringLiteral("select idTipoConsignado, nmTipoConsignado from tvnTipoConsignado order by idTipoConsignado"));
    for (t->first(); !t->eof(); t->next())
        cbTipoConsignado->addItem(t->fieldByName(QStringLiteral("nmTipoConsignado")).asString(),
                                  t->fieldByName(QStringLiteral("idTipoConsignado")).asInteger());
}

// Puts the details back to their headings and blanks and disables them all. cbContratosChange
// calls it before filling them in, so the values of one contract do not linger under another, and
// the fields stay disabled while they show data.
void TfrmConsulta::limpaDetalhes()
{
    cbBanco->setCurrentIndex(0);
    cbTipoConsignado->setCurrentIndex(0);
    for (QLineEdit *e : {edtBeneficio1, edtBeneficio2, edtValParcela, edtValEmprestimo, dtAceite, dtFinalizado})
        e->clear();
    lbPendencia->clear();
    for (QWidget *w : std::initializer_list<QWidget *>{cbBanco, cbTipoConsignado, edtBeneficio1, edtBeneficio2, edtValParcela,
                                                       edtValEmprestimo, dtAceite, dtFinalizado})
        w->setEnabled(false);
}

// With nothing overdue there is no window at all. Otherwise the login is read for the greeting,
// and the dialog lives on the stack: it is destroyed when the method returns, after the modal loop
// has ended.
void TfrmConsulta::Notifica()
{
    const QList<Notificacao> n = Notificacoes(Local->idUsuario);
    if (n.isEmpty())
        return;
    TfrmNotificacao f(Local->Volte(QStringLiteral("select nmLogin from segUsuario where idPessoa = :u"), QStringLiteral("nmLogin"),
                                   QVariantMap{{QStringLiteral("u"), Local->idUsuario}}, QString())
                          .toString(),
                      n, this);
    ExibeModal(&f);
}

// Runs when the base class moves the current row into the fields. Without a current row it stops
// after the base call, because the reads below need one.
void TfrmConsulta::SetFields()
{
    TfrmCad_SPMestreDetalhe::SetFields();
    if (!QRY.active() || QRY.isEmpty() || QRY.eof())
        return;
    // FIdStatus must be set before CarregaPropostas at the end, which uses it to decide whether
    // the attach buttons are enabled. The button handlers read the same field later.
    FIdStatus = QRY.fieldByName(QStringLiteral("idStatusAtendimento")).asInteger();
    const QString status = QRY.fieldByName(QStringLiteral("nmStatusAtendimento")).asString();
    lbStatus1->setText(status);
    lbStatus2->setText(status);
    lbCliente->setText(QRY.fieldByName(QStringLiteral("nmCliente")).asString());
    const QDateTime h = QRY.fieldByName(QStringLiteral("dtHistorico")).asDateTime();
    lbUltAtualizacao->setText(h.isValid() ? QStringLiteral("Atualizado em: ") + h.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                                          : QString());
    // During an include the edit shows the name of the file just uploaded, which the row does not
    // hold yet, so it is not overwritten then.
    if (GetOp() != TOperacao::i)
        edtArquivoHiscon->setText(QRY.fieldByName(QStringLiteral("urlArquivoHiscon")).asString());
    CarregaPropostas();
}

bool TfrmConsulta::ValidaCampos()
{
    DadosConsulta d;
    d.idFilial = cbFiliais->currentData().toInt();
    d.dtNascimento = edtNascimento->Data();
    // Today's date is taken from the database, so the check does not depend on the clock of the
    // workstation. An empty text means valid. The focus moves to the branch when that is what is
    // missing, and the base class makes its own checks afterwards.
    const QString erro = ValidaConsulta(d, Local->Volte(QStringLiteral("select current_date as d"), QStringLiteral("d")).toDate());
    if (!erro.isEmpty()) {
        Local->MSG_OK(erro, d.idFilial <= 0);
        if (d.idFilial <= 0)
            cbFiliais->setFocus();
        return false;
    }
    return TfrmCad_SPMestreDetalhe::ValidaCampos();
}

void TfrmConsulta::tbtIncluiClick()
{
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    // The base class may not have entered the include state; in that case the proposals and the
    // HISCON field of the record on screen must stay as they are.
    if (GetOp() != TOperacao::i)
        return;
    lvContratosDisponiveis->clear();
    edtArquivoHiscon->clear();
    btnArquivoHiscon->setVisible(true);
    // findData gives -1 for a branch that is not in the list, for instance a disabled one; qMax
    // turns that into 0, the heading, which ValidaCampos then refuses as no branch chosen.
    cbFiliais->setCurrentIndex(qMax(0, cbFiliais->findData(Local->idFilialUsuario)));
    cbFiliais->setEnabled(filialLivre());
}

// Uploads the file as soon as it is chosen, before the consultation has a key. The name and size
// wait in m_hisconNome and m_hisconTamanho until AposExecutarGravacao ties them to the record or
// tbtCancelaClick discards them.
void TfrmConsulta::edtArquivoHisconRightButtonClick()
{
    const QString arquivo = EscolheArquivo ? EscolheArquivo() : QString();
    if (arquivo.isEmpty())
        return;
    net::TArmazenamento arm(Local->Ini.get());
    TArquivosConsulta arq(arm);
    arq.DescartaHiscon({m_hisconNome, m_hisconTamanho});   // a file chosen before is replaced
    // The old name is forgotten before the new upload starts. If that upload fails, the name stays
    // empty and a later save does not register a file that has already been discarded.
    m_hisconNome.clear();
    edtArquivoHiscon->clear();
    try {
        const auto e = arq.EnviaHiscon(arquivo);
        m_hisconNome = e.nmArquivo;
        m_hisconTamanho = e.dsTamanho;
        edtArquivoHiscon->setText(e.nmArquivo);
    } catch (const std::exception &e) {
        Local->MSG_OK(QString::fromUtf8(e.what()), true);
    }
}

void TfrmConsulta::tbtCancelaClick()
{
    // A HISCON file uploaded for an include that is given up leaves the storage.
    if (!m_hisconNome.isEmpty()) {
        net::TArmazenamento arm(Local->Ini.get());
        TArquivosConsulta(arm).DescartaHiscon({m_hisconNome, m_hisconTamanho});
        // A non-empty name stands for an upload still waiting for its record. Clearing it keeps
        // the next save from registering the discarded file.
        m_hisconNome.clear();
    }
    btnArquivoHiscon->setVisible(false);
    TfrmCad_SPMestreDetalhe::tbtCancelaClick();
}

// Second half of the HISCON upload: the base class has done its part and ChaveID holds the
// record's key, so the waiting file can be registered under it. Saving without a newly chosen file
// ends at the test for an empty name.
void TfrmConsulta::AposExecutarGravacao()
{
    TfrmCad_SPMestreDetalhe::AposExecutarGravacao();
    btnArquivoHiscon->setVisible(false);
    if (m_hisconNome.isEmpty() || ChaveID <= 0)
        return;
    net::TArmazenamento arm(Local->Ini.get());
    try {
        // A failure here is shown and goes no further, so it does not disturb the code that called
        // the save. The waiting name is cleared below in both cases, so the same file is not
        // registered under the next record.
        TArquivosConsulta(arm).RegistraHiscon(ChaveID, {m_hisconNome, m_hisconTamanho});
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
    }
    m_hisconNome.clear();
}

// Reloads the proposals of the current consultation and everything that hangs on them: the list,
// the attach buttons and the contract combo. Without a key m_propostas becomes empty, so no
// proposal of the record before remains.
void TfrmConsulta::CarregaPropostas()
{
    lvContratosDisponiveis->clear();
    m_propostas = ChaveID > 0 ? Propostas(ChaveID) : QList<Proposta>();
    for (const Proposta &p : std::as_const(m_propostas)) {
        auto *it = new QTreeWidgetItem(lvContratosDisponiveis);
        const QStringList t{p.nnContrato, p.dtAceite.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                            p.dtRevogado.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), p.banco, p.tipo, p.tabela, p.nb1, p.nb2,
                            p.parcela.formatado(), p.bruto.formatado(), p.liquido.formatado(), p.meta.formatado(), p.status,
                            p.observacao};
        for (int c = 0; c < t.size(); ++c) {
            it->setText(c, t[c]);
            // The bank status picks the colour of the whole row: 21 gives blue, 20 red and
            // anything else black. The id kept in column 0 below is what accepting and revoking
            // read back.
            it->setForeground(c, p.idStatusBanco == 21 ? Qt::blue : p.idStatusBanco == 20 ? Qt::red : Qt::black);
        }
        it->setData(0, Qt::UserRole, p.idContrato);
    }
    // Has to come after m_propostas is loaded, since temPropostaAceita searches that list. Both
    // buttons follow the same answer.
    const bool envia = EnvioHabilitado(ChaveID, FIdStatus, temPropostaAceita());
    btnAnexo->setEnabled(envia);
    btnEnviaContrato->setEnabled(envia);
    // Remembers the chosen contract before the combo is emptied. With contract 57 chosen, the new
    // list is searched for 57 and selects it again; if it is no longer there, the heading is
    // selected.
    const int escolhido = cbContratos->currentData().toInt();
    cbContratos->clear();
    cbContratos->addItem(QStringLiteral("- CONTRATOS -"), 0);
    // The item's text is made of bank and type, so a proposal that lacks either is left out of the
    // combo, though it still appears in the list above.
    for (const Proposta &p : std::as_const(m_propostas))
        if (!p.banco.isEmpty() && !p.tipo.isEmpty())
            cbContratos->addItem(p.banco + QStringLiteral(" - ") + p.tipo, p.idContrato);
    cbContratos->setCurrentIndex(qMax(0, cbContratos->findData(escolhido)));
}

// A proposal counts as accepted once it has an acceptance date, whatever its other statuses say.
// One is enough.
bool TfrmConsulta::temPropostaAceita() const
{
    for (const Proposta &p : m_propostas)
        if (p.dtAceite.isValid())
            return true;
    return false;
}

// Reopens the query and walks to the consultation that was open, so the user stays on the same
// record after an action. The key is copied first because ChaveID belongs to the state being
// reloaded. If no row has that key, the cursor ends past the last row and this class's part of
// SetFields does nothing.
void TfrmConsulta::refresca()
{
    const int chave = ChaveID;
    QRY.close();
    MontaQry(false);
    QRY.open();
    for (QRY.first(); !QRY.eof(); QRY.next())
        if (QRY.fieldByName(QStringLiteral("idConsulta")).asInteger() == chave)
            break;
    SetFields();
}

// Works on the current row and takes the contract's id from its user data. The id is captured by
// value, so the action does not depend on the list, which refresca rebuilds. A false result leaves
// the screen as it was.
void TfrmConsulta::AceitarPropostaClick()
{
    auto *it = lvContratosDisponiveis->currentItem();
    if (!it)
        return;
    const int id = it->data(0, Qt::UserRole).toInt();
    if (ExecutaAcaoDetalhe([id](TAcao &a) { AceitaProposta(a, id); }))
        refresca();
}

// Same path as accepting, with RevogaProposta as the action; the reload then shows the new state
// of the row.
void TfrmConsulta::RevogarContratoClick()
{
    auto *it = lvContratosDisponiveis->currentItem();
    if (!it)
        return;
    const int id = it->data(0, Qt::UserRole).toInt();
    if (ExecutaAcaoDetalhe([id](TAcao &a) { RevogaProposta(a, id); }))
        refresca();
}

void TfrmConsulta::CarregaDocumentos()
{
    lvDocumentos->clear();
    if (ChaveID <= 0)
        return;
    // The time is read from the database and passed on, so the documents are judged against the
    // server's clock and not the workstation's.
    const QDateTime agora = Local->Volte(QStringLiteral("select localtimestamp as t"), QStringLiteral("t")).toDateTime();
    for (const DocumentoConsulta &d : DocumentosDaConsulta(ChaveID, FIdStatus, agora)) {
        auto *it = new QTreeWidgetItem(lvDocumentos);
        it->setText(0, d.tipo);
        it->setText(1, d.nmArquivo);
        it->setText(2, d.dsTamanho);
        it->setText(3, d.dtEnviado.isValid() ? d.dtEnviado.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString());
        it->setText(4, d.dsRejeicao);
        // An id of 0 marks a row whose document has no file; lvDocumentosDblClick tests it before
        // downloading. The name in column 1 is what the downloads ask the storage for.
        it->setData(0, Qt::UserRole, d.idArquivo);
        it->setCheckState(0, Qt::Unchecked);
        // The row's image tells whether a file is attached.
        it->setIcon(0, style()->standardIcon(d.idArquivo ? QStyle::SP_FileIcon : QStyle::SP_DialogNoButton));
        it->setData(1, Qt::UserRole, d.idArquivo != 0);
        // A negative flValido means there is no verdict, and the row keeps its normal colour. With
        // a verdict, 0 paints the five columns red and any other value dark green.
        if (d.flValido >= 0)
            for (int c = 0; c < 5; ++c)
                it->setForeground(c, d.flValido ? Qt::darkGreen : Qt::red);
    }
}

// Shows the details and files of the chosen contract. Both areas are emptied before the test, so
// going back to the heading, whose value is 0, leaves them blank instead of showing the last
// contract.
void TfrmConsulta::cbContratosChange()
{
    lvContratos->clear();
    limpaDetalhes();
    const int contrato = cbContratos->currentData().toInt();
    if (contrato <= 0)
        return;
    // The left join keeps the contract's row when it has no physical status yet; an inner join
    // would lose its bank, amounts and dates as well.
    auto d = Local->NovaQuery(QStringLiteral("select T.idBanco, T.idTipoContratoBanco, T.nb1, T.nb2, T.vlParcelaBanco, T.vlLiquidoBanco,"
                                             " T.dtAceite, T.dtFinalizado, SF.nmStatusFisico, T.dsPendenciaFisico"
                                             " from tvnContrato T left join tvnStatusFisico SF on SF.idStatusFisico = T.idStatusFisico"
                                             " where T.idContrato = :c"),
                              nullptr, {{QStringLiteral("c"), contrato}});
    if (!d->eof()) {
        cbBanco->setCurrentIndex(qMax(0, cbBanco->findData(d->fieldByName(QStringLiteral("idBanco")).asInteger())));
        cbTipoConsignado->setCurrentIndex(
            qMax(0, cbTipoConsignado->findData(d->fieldByName(QStringLiteral("idTipoContratoBanco")).asInteger())));
        edtBeneficio1->setText(d->fieldByName(QStringLiteral("nb1")).asString());
        edtBeneficio2->setText(d->fieldByName(QStringLiteral("nb2")).asString());
        // A null amount becomes an empty text, so a value not yet known is not shown as zero. The
        // lambda for the dates below treats null the same way.
        const auto valor = [&d](const char *c) {
            return d->fieldByName(QLatin1String(c)).isNull() ? QString()
                                                            : util::Dinheiro::deVariant(d->fieldByName(QLatin1String(c)).value()).formatado();
        };
        edtValParcela->setText(valor("vlParcelaBanco"));
        edtValEmprestimo->setText(valor("vlLiquidoBanco"));
        const auto momento = [&d](const char *c) {
            return d->fieldByName(QLatin1String(c)).isNull()
                       ? QString()
                       : d->fieldByName(QLatin1String(c)).asDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        };
        dtAceite->setText(momento("dtAceite"));
        dtFinalizado->setText(momento("dtFinalizado"));
        lbPendencia->setText(d->fieldByName(QStringLiteral("nmStatusFisico")).asString() + QLatin1Char(' ') +
                             d->fieldByName(QStringLiteral("dsPendenciaFisico")).asString());
    }
    auto q = Local->NovaQuery(QStringLiteral("select nmArquivo, dsTamanho, dtEnviado, dsRejeicao, flAssinado, idUsuarioValida"
                                             " from tvnArquivoContrato where idContrato = :c order by idArquivoContrato"),
                              nullptr, {{QStringLiteral("c"), contrato}});
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(lvContratos);
        it->setText(0, q->fieldByName(QStringLiteral("nmArquivo")).asString());
        it->setText(1, q->fieldByName(QStringLiteral("dsTamanho")).asString());
        it->setText(2, q->fieldByName(QStringLiteral("dtEnviado")).asDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        it->setText(3, q->fieldByName(QStringLiteral("dsRejeicao")).asString());
        it->setCheckState(0, Qt::Unchecked);
        // Any rejection text makes the row red, even if the file is also marked as signed. Green
        // needs both a validating user and flAssinado; a file with neither outcome keeps the
        // normal colour.
        const bool rejeitado = !it->text(3).isEmpty();
        const bool valido = !q->fieldByName(QStringLiteral("idUsuarioValida")).isNull() &&
                            q->fieldByName(QStringLiteral("flAssinado")).asBoolean();
        if (rejeitado || valido)
            for (int c = 0; c < 4; ++c)
                it->setForeground(c, rejeitado ? Qt::red : Qt::darkGreen);
    }
}

void TfrmConsulta::btnEnviaContratoClick()
{
    // In statuses 20 and 21 nothing is attached; btnAnexoClick opens with the same test, so a
    // change to one belongs in both.
    if (FIdStatus == 20 || FIdStatus == 21)
        return;
    const int contrato = cbContratos->currentData().toInt();
    if (contrato <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione um contrato."));
        cbContratos->setFocus();
        return;
    }
    const QString arquivo = EscolheArquivo ? EscolheArquivo() : QString();
    if (arquivo.isEmpty())
        return;
    net::TArmazenamento arm(Local->Ini.get());
    try {
        TArquivosConsulta(arm).AnexaContrato(contrato, arquivo);
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
    }
    // The order matters: refresca rebuilds the contract combo and selects the same contract again,
    // and cbContratosChange then reads that selection. It has to be called here because selecting
    // by code does not emit activated. Both run after a failed upload too.
    refresca();
    cbContratosChange();
}

void TfrmConsulta::btnAnexoClick()
{
    if (FIdStatus == 20 || FIdStatus == 21)
        return;
    const int tipo = cbbTipoDoc->currentData().toInt();
    if (tipo <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione um tipo de documento."), true);
        cbbTipoDoc->setFocus();
        return;
    }
    const QString arquivo = EscolheArquivo ? EscolheArquivo() : QString();
    if (arquivo.isEmpty())
        return;
    btnAnexo->setText(QStringLiteral("Aguarde..."));
    btnAnexo->setEnabled(false);
    btnBaixarTodosArquivos->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Its destructor puts back the cursor, the caption and the buttons on the way out of the
    // method, so the waiting state also ends if the reload at the end throws. It is declared
    // before the storage objects and is therefore destroyed after them.
    struct Restaura {
        QPushButton *b, *baixar;
        ~Restaura()
        {
            QApplication::restoreOverrideCursor();
            b->setText(QStringLiteral("Anexar"));
            b->setEnabled(true);
            baixar->setEnabled(true);
        }
    } restaura{btnAnexo, btnBaixarTodosArquivos};
    net::TArmazenamento arm(Local->Ini.get());
    TArquivosConsulta arq(arm);
    try {
        arq.AnexaDocumento(ChaveID, tipo, arquivo);
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
    }
    // The type returns to the heading, so the next attachment needs a fresh choice and does not
    // take the last type by accident. refresca comes before CarregaDocumentos because the latter
    // uses the FIdStatus it renews.
    cbbTipoDoc->setCurrentIndex(0);
    refresca();
    CarregaDocumentos();
}

void TfrmConsulta::lvDocumentosDblClick()
{
    auto *it = lvDocumentos->currentItem();
    if (!it || it->data(0, Qt::UserRole).toInt() == 0)
        return;
    baixaUm(it->text(1));
}

// Contract rows keep the file name in column 0, unlike the documents, which have it in column 1.
// An empty name means there is nothing to download.
void TfrmConsulta::lvContratosDblClick()
{
    auto *it = lvContratos->currentItem();
    if (!it || it->text(0).isEmpty())
        return;
    baixaUm(it->text(0));
}

void TfrmConsulta::btnBaixarTodosArquivosClick() { baixaMarcados(lvDocumentos, 1); }

void TfrmConsulta::btnBaixarTodosContratosClick() { baixaMarcados(lvContratos, 0); }

// Serves both lists: the tick box is in column 0 of each, while colunaNome says where the file
// name stands, 1 for documents and 0 for contracts.
void TfrmConsulta::baixaMarcados(QTreeWidget *lista, int colunaNome)
{
    QStringList nomes;
    bool marcou = false;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = lista->topLevelItem(i);
        if (it->checkState(0) != Qt::Checked)
            continue;
        // Noted apart from the names because a ticked row may have no file: the message asking for
        // a tick is for the case where no box at all is ticked.
        marcou = true;
        if (!it->text(colunaNome).isEmpty())
            nomes << it->text(colunaNome);
    }
    if (!marcou) {
        Local->MSG_OK(QStringLiteral("Marque na lista os doumentos a serem baixados."), true);
        return;
    }
    const QString pasta = EscolhePasta ? EscolhePasta() : QString();
    if (pasta.isEmpty())
        return;
    net::TArmazenamento arm(Local->Ini.get());
    TArquivosConsulta arq(arm);
    QStringList erros;
    {
        // The inner block ends the wait cursor before the messages below are shown. The destructor
        // restores it however the block is left.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Cursor {
            ~Cursor() { QApplication::restoreOverrideCursor(); }
        } cursor;
        // Each file has its own try, so one failure does not stop the others. Of three names where
        // the second fails, the first and third are still fetched, and the one error is shown
        // after the loop.
        for (const QString &nome : std::as_const(nomes)) {
            try {
                // Only the object's own name is used in the folder.
                arq.Baixa(nome, QDir(pasta).filePath(QFileInfo(nome).fileName()));
            } catch (const std::exception &e) {
                erros << QStringLiteral("ERRO: ") + QString::fromUtf8(e.what());
            }
        }
    }
    for (const QString &e : std::as_const(erros))
        Local->MSG_OK(e, true);
    Local->MSG_OK(QStringLiteral("Download Concluído!"));
}

// Downloads one file to a place the user picks, with the stored name offered as the suggestion. An
// empty destination means the choice was given up. The message of success sits inside the try, so
// a failed download shows its error instead.
void TfrmConsulta::baixaUm(const QString &nome)
{
    const QString destino = EscolheDestino ? EscolheDestino(nome) : QString();
    if (destino.isEmpty())
        return;
    net::TArmazenamento arm(Local->Ini.get());
    try {
        TArquivosConsulta(arm).Baixa(nome, destino);
        Local->MSG_OK(QStringLiteral("Download concluído!"));
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
    }
}
