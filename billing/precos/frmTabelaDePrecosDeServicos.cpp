/*
 * Shows the price table of services for a chosen group, sales status and price version, opens or
 * saves a service's attachment and sends the list to Excel. A filter change runs MontaLista, which
 * reloads m_servicos and redraws the rows; a row carries only the service id, and servicoDoItem
 * turns it back into the data. A second list, in a hidden panel, holds a simulation, with copies
 * of its services in m_simulados so that they outlast a change of filter. Adding, removing or
 * reloading ends in btnAtualizarClick, which works out the two totals.
 */
#include "billing/precos/frmTabelaDePrecosDeServicos.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/net/Armazenamento.h"
#include "core/office/Planilha.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTreeWidget>

using namespace billing;

QV_REGISTRA_TELA(TfrmTabelaDePrecosDeServicos);

namespace {

// The legend label in the constructor writes the same colour as text in its style sheet, so a
// change here must be made there too.
const QColor kCorComercializado(0, 96, 191);
constexpr int kPastaDadosLocais = 28;

QTreeWidget *novaLista(QWidget *pai, const QStringList &colunas)
{
    auto *l = new QTreeWidget(pai);
    l->setRootIsDecorated(false);
    l->setHeaderLabels(colunas);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    // With stretching on, the last column would take the remaining width. Off, every column keeps
    // its own width, which btnEnviarParaExcelClick also passes on to the workbook.
    l->header()->setStretchLastSection(false);
    l->setColumnWidth(0, 260);
    for (int c = 1; c < colunas.size(); ++c)
        l->setColumnWidth(c, 100);
    return l;
}

// The order is tied to preencheItem: column 0 is the name and column c takes text c - 1 of
// TextosDaLinha. Columns 1 to 6 are amounts and 7 and 8 are counts, a split that the alignment and
// the simulation's columns rely on.
QStringList colunasDaLista()
{
    return {QStringLiteral("Serviço"), QStringLiteral("VL. Mensalidade"), QStringLiteral("Vl. Adesão"),
            QStringLiteral("Vl. por Depente Adic."), QStringLiteral("Carta de Crédito"), QStringLiteral("Vl. Seguro"),
            QStringLiteral("Vl. Cartão"), QStringLiteral("Qt. Dep."), QStringLiteral("Qt. Adic.")};
}

// Writes one button for each item into botoes, so the caller's array needs at least that many
// places. The position carries the meaning: TipoValor and MontaLista test the buttons by index, so
// reordering the captions changes what they select. The first button is checked before the
// constructor connects the signals, so this does not load the list.
QGroupBox *grupoDeOpcoes(QWidget *pai, const QString &titulo, const QStringList &itens, QRadioButton **botoes)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *h = new QHBoxLayout(g);
    for (int i = 0; i < itens.size(); ++i) {
        botoes[i] = new QRadioButton(itens[i], g);
        h->addWidget(botoes[i]);
    }
    botoes[0]->setChecked(true);
    return g;
}

} // namespace

TfrmTabelaDePrecosDeServicos::TfrmTabelaDePrecosDeServicos(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmTabelaDePrecosDeServicos"));
    setWindowTitle(QStringLiteral("Tabela de Preços de Serviços"));
    AplicaMetadados(this);
    resize(1100, 620);
    FechaComEsc = true;

    auto *g = new QGridLayout(this);
    auto *filtros = new QHBoxLayout;
    cbbVevevServico = new QComboBox(this);
    cbbVevevServico->setObjectName(QStringLiteral("cbbVevevServico"));
    cbbVevevServico->setMinimumWidth(260);
    filtros->addWidget(new QLabel(QStringLiteral("Grupo de Serviços"), this));
    filtros->addWidget(cbbVevevServico);
    filtros->addWidget(grupoDeOpcoes(this, QStringLiteral("Serviços Comercializados"),
                                     {QStringLiteral("Todos"), QStringLiteral("Sim"), QStringLiteral("Não")},
                                     rgComercializado));
    filtros->addWidget(grupoDeOpcoes(this, QStringLiteral("Valor do Serviço"),
                                     {QStringLiteral("Atual"), QStringLiteral("Novo"), QStringLiteral("Antigo")}, rgValor));
    auto *legenda = new QVBoxLayout;
    auto *lblComercializado = new QLabel(QStringLiteral("Comercializado"), this);
    lblComercializado->setStyleSheet(QStringLiteral("color: rgb(0, 96, 191)"));
    legenda->addWidget(lblComercializado);
    legenda->addWidget(new QLabel(QStringLiteral("Não Comercializado"), this));
    filtros->addLayout(legenda);
    filtros->addStretch(1);
    g->addLayout(filtros, 0, 0);

    lsvServicos = novaLista(this, colunasDaLista());
    lsvServicos->setObjectName(QStringLiteral("lsvServicos"));
    g->addWidget(lsvServicos, 1, 0);

    // The simulation, kept hidden: a double click on a service still adds it.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *ps = new QGridLayout(Panel1);
    edtQtDependentes = new TIntegerEdt(Panel1);
    edtQtDepAdicionais = new TIntegerEdt(Panel1);
    edtQtDependentes->setObjectName(QStringLiteral("edtQtDependentes"));
    edtQtDepAdicionais->setObjectName(QStringLiteral("edtQtDepAdicionais"));
    ps->addWidget(new QLabel(QStringLiteral("Qt. Dependentes"), Panel1), 0, 0);
    ps->addWidget(edtQtDependentes, 0, 1);
    ps->addWidget(new QLabel(QStringLiteral("Qt. Dep. Adicionais"), Panel1), 0, 2);
    ps->addWidget(edtQtDepAdicionais, 0, 3);
    btnAdicionarServico = new QPushButton(QStringLiteral("Adicionar Serviço"), Panel1);
    btnRemoverServico = new QPushButton(QStringLiteral("Remover Serviço"), Panel1);
    btnAtualizar = new QPushButton(QStringLiteral("Atualizar"), Panel1);
    ps->addWidget(btnAdicionarServico, 0, 4);
    ps->addWidget(btnRemoverServico, 0, 5);
    ps->addWidget(btnAtualizar, 0, 6);
    // Seven columns: the first five of the main list, then the two counts. The insurance and card
    // amounts are left out, which is why preencheItem shifts the last two columns.
    QStringList colSim = colunasDaLista().mid(0, 5);
    colSim << QStringLiteral("Qt. Dep.") << QStringLiteral("Qt. Adic.");
    lsvSimulacao = novaLista(Panel1, colSim);
    lsvSimulacao->setObjectName(QStringLiteral("lsvSimulacao"));
    ps->addWidget(lsvSimulacao, 1, 0, 1, 7);
    lblVlAdesao = new QLabel(QStringLiteral("0,00"), Panel1);
    lblVlMensalidade = new QLabel(QStringLiteral("0,00"), Panel1);
    lblVlAdesao->setObjectName(QStringLiteral("lblVlAdesao"));
    lblVlMensalidade->setObjectName(QStringLiteral("lblVlMensalidade"));
    ps->addWidget(new QLabel(QStringLiteral("Adesão:"), Panel1), 2, 0);
    ps->addWidget(lblVlAdesao, 2, 1);
    ps->addWidget(new QLabel(QStringLiteral("Mensalidade:"), Panel1), 2, 2);
    ps->addWidget(lblVlMensalidade, 2, 3);
    Panel1->hide();
    g->addWidget(Panel1, 2, 0);

    auto *botoes = new QHBoxLayout;
    btnVisualizarAnexo = new QPushButton(QStringLiteral("Visualizar Anexo"), this);
    btnBaixarAnexo = new QPushButton(QStringLiteral("Baixar Anexo"), this);
    btnEnviarParaExcel = new QPushButton(QStringLiteral("Enviar lista p/ excel"), this);
    botoes->addWidget(btnVisualizarAnexo);
    botoes->addWidget(btnBaixarAnexo);
    botoes->addStretch(1);
    botoes->addWidget(btnEnviarParaExcel);
    g->addLayout(botoes, 3, 0);
    g->setContentsMargins(8, 8, 8, 8);

    // Kept in a function member so that another way of choosing the target can take the dialog's
    // place. An empty result means cancelled.
    EscolheArquivoDestino = [this](const QString &proposta) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Salvar arquivo"), proposta,
                                            QStringLiteral("Todos os arquivos (*.*)"));
    };

    // The activated signal answers the user's choice only, so filling the combo in FormShow does
    // not load the list through it.
    connect(cbbVevevServico, QOverload<int>::of(&QComboBox::activated), this, [this] { MontaLista(); });
    // Changing the choice in a group toggles two buttons, one off and one on. Testing on makes
    // that a single reload.
    for (int i = 0; i < 3; ++i) {
        connect(rgComercializado[i], &QRadioButton::toggled, this, [this](bool on) { if (on) MontaLista(); });
        connect(rgValor[i], &QRadioButton::toggled, this, [this](bool on) { if (on) MontaLista(); });
    }
    connect(lsvServicos, &QTreeWidget::itemSelectionChanged, this, [this] { lsvServicosSelectItem(); });
    connect(lsvServicos, &QTreeWidget::itemDoubleClicked, this, [this] { btnAdicionarServicoClick(); });
    connect(lsvSimulacao, &QTreeWidget::itemDoubleClicked, this, [this] { btnRemoverServicoClick(); });
    connect(btnAdicionarServico, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnAdicionarServicoClick(); }); });
    connect(btnRemoverServico, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnRemoverServicoClick(); }); });
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnAtualizarClick(); }); });
    connect(btnVisualizarAnexo, &QPushButton::clicked, this, [this] { btnVisualizarAnexoClick(); });
    connect(btnBaixarAnexo, &QPushButton::clicked, this, [this] { btnBaixarAnexoClick(); });
    connect(btnEnviarParaExcel, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnEnviarParaExcelClick(); }); });
}

TfrmTabelaDePrecosDeServicos::~TfrmTabelaDePrecosDeServicos() = default;

// Index 1 is the new price and 2 the old one; anything else means the current price, the choice a
// new form starts with.
TTipoValorServico TfrmTabelaDePrecosDeServicos::TipoValor() const
{
    if (rgValor[1]->isChecked())
        return tvValorNovo;
    if (rgValor[2]->isChecked())
        return tvValorAntigo;
    return tvValorAtual;
}

void TfrmTabelaDePrecosDeServicos::FormShow()
{
    TfrmSimples::FormShow();
    ExecutaAcao([this] {
        // The combo is filled first because MontaLista reads its key for the group filter.
        ui::MontaCbbNaChave(cbbVevevServico,
                            QStringLiteral("select idVevevServico, nmVevevServico from cntVevevServico where flAtivo"
                                           " order by nmVevevServico"),
                            QStringLiteral("idVevevServico"), QStringLiteral("nmVevevServico"),
                            QStringLiteral("-- TODOS OS GRUPOS"), 0);
        MontaLista();
    });
}

void TfrmTabelaDePrecosDeServicos::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
}

// Looks the id up in the store of the list that owns the row: m_simulados for the simulation,
// m_servicos otherwise. It returns null for a null item or an unknown id. The pointer leads into
// that container, so it must not be kept across a MontaLista, which replaces m_servicos, or across
// an insertion into m_simulados when it came from there.
const ServicoDaTabela *TfrmTabelaDePrecosDeServicos::servicoDoItem(const QTreeWidgetItem *it) const
{
    if (!it)
        return nullptr;
    const int id = it->data(0, Qt::UserRole).toInt();
    if (it->treeWidget() == lsvSimulacao) {
        const auto s = m_simulados.constFind(id);
        return s == m_simulados.cend() ? nullptr : &*s;
    }
    for (const ServicoDaTabela &s : m_servicos)
        if (s.idServico == id)
            return &s;
    return nullptr;
}

// The item must already be in its list, because the number of columns and the choice of layout
// come from treeWidget(), which is null for a loose item. Callers therefore add the item first and
// fill it afterwards.
void TfrmTabelaDePrecosDeServicos::preencheItem(QTreeWidgetItem *it, const ServicoDaTabela &s)
{
    it->setText(0, s.dsServico);
    const QStringList textos = TextosDaLinha(s, TipoValor());
    const int colunas = it->treeWidget()->columnCount();
    for (int c = 1; c < colunas; ++c) {
        // The simulation shows the first five columns and the two counts.
        const int origem = (it->treeWidget() == lsvSimulacao && c >= 5) ? c + 2 : c;
        // In the simulation, column 5 becomes origem 7 and reads text 6, and column 6 becomes 8
        // and reads text 7, the two counts. In the main list column 5 stays 5 and reads text 4.
        // value() gives an empty string when a text is missing.
        it->setText(c, textos.value(origem - 1));
        // Tests origem and not c, so amounts align to the right and counts do not, in both lists.
        if (c > 0 && origem < 7)
            it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    const QColor cor = s.flTabelaDePrecoComercializado ? kCorComercializado : QColor(Qt::black);
    for (int c = 0; c < colunas; ++c)
        it->setForeground(c, cor);
}

void TfrmTabelaDePrecosDeServicos::MontaLista()
{
    FiltroTabela f;
    // A negative key from the combo counts as 0.
    f.idVevevServico = qMax(0, ui::CbbChave(cbbVevevServico));
    f.comercializado = rgComercializado[1]->isChecked() ? 1 : rgComercializado[2]->isChecked() ? 0 : -1;
    // Replaces the whole vector, so pointers from servicoDoItem into the old one end here.
    m_servicos = ListaTabelaDePrecos(Local->idUsuario, f);
    // Refilling is no choice of the user: the dependants typed for the simulation stay.
    const QSignalBlocker bloqueio(lsvServicos);
    lsvServicos->clear();
    for (int i = 0; i < m_servicos.size(); ++i) {
        auto *it = new QTreeWidgetItem;
        // The id has to be stored before the row is used, as it is the only link from the row back
        // to its service.
        it->setData(0, Qt::UserRole, m_servicos[i].idServico);
        lsvServicos->addTopLevelItem(it);
        preencheItem(it, m_servicos[i]);
        // A simulated service takes the list's new values.
        if (m_simulados.contains(m_servicos[i].idServico))
            m_simulados[m_servicos[i].idServico] = m_servicos[i];
    }
    // The simulated rows are redrawn even if their service is outside the present filter, since
    // the choice of current, new or old price may have changed. Such a service is drawn from the
    // copy kept in m_simulados.
    for (int r = 0; r < lsvSimulacao->topLevelItemCount(); ++r)
        if (const ServicoDaTabela *s = servicoDoItem(lsvSimulacao->topLevelItem(r)))
            preencheItem(lsvSimulacao->topLevelItem(r), *s);
    btnAtualizarClick();
}

// Proposes the selected service's own number of dependants for the simulation. With no current row
// the typed number stays.
void TfrmTabelaDePrecosDeServicos::lsvServicosSelectItem()
{
    if (const ServicoDaTabela *s = servicoDoItem(lsvServicos->currentItem()))
        edtQtDependentes->setValor(s->qtDependentes);
}

void TfrmTabelaDePrecosDeServicos::btnAdicionarServicoClick()
{
    const ServicoDaTabela *s = servicoDoItem(lsvServicos->currentItem());
    if (!s) {
        Local->MSG_OK(QStringLiteral("Selecione o serviço a ser incluído na simulação"), true);
        return;
    }
    // The services already simulated are collected from the rows and not from m_simulados, which
    // keeps its entry after a row is removed. The rows decide what is in the simulation.
    QVector<ServicoDaTabela> simulados;
    for (int i = 0; i < lsvSimulacao->topLevelItemCount(); ++i)
        if (const ServicoDaTabela *x = servicoDoItem(lsvSimulacao->topLevelItem(i)))
            simulados << *x;
    if (!PodeIncluirNaSimulacao(simulados, *s)) {
        Local->MSG_OK(QStringLiteral("Não pode incluir mais de um serviço único"), true);
        return;
    }
    // The copy goes in before the row is built, so servicoDoItem can resolve the new row at once.
    // s points into m_servicos, so this insertion leaves it valid.
    m_simulados.insert(s->idServico, *s);
    auto *it = new QTreeWidgetItem;
    it->setData(0, Qt::UserRole, s->idServico);
    lsvSimulacao->addTopLevelItem(it);
    preencheItem(it, *s);
    btnAtualizarClick();
}

void TfrmTabelaDePrecosDeServicos::btnRemoverServicoClick()
{
    QTreeWidgetItem *it = lsvSimulacao->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o serviço a ser removido da simulação."), true);
        return;
    }
    // Deleting a QTreeWidgetItem also takes it out of its list, so the totals below no longer
    // include it.
    delete it;
    btnAtualizarClick();
}

// Sends the ids of the rows, the two typed counts and the chosen price version to SimulaValores.
// The amounts shown in the rows are not added up here. After the last row is removed the id list
// is empty and both labels are still rewritten.
void TfrmTabelaDePrecosDeServicos::btnAtualizarClick()
{
    QList<int> ids;
    for (int i = 0; i < lsvSimulacao->topLevelItemCount(); ++i)
        ids << lsvSimulacao->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    const ResultadoSimulacao r =
        SimulaValores(ids, Local->idUsuario, edtQtDependentes->Valor(), edtQtDepAdicionais->Valor(), TipoValor());
    lblVlMensalidade->setText(TextoDoValor(r.mensalidade));
    lblVlAdesao->setText(TextoDoValor(r.adesao));
}

// Sets nome only when it returns true. Otherwise the user has already seen the reason, so the
// callers just return.
bool TfrmTabelaDePrecosDeServicos::anexoSelecionado(QString &nome)
{
    const ServicoDaTabela *s = servicoDoItem(lsvServicos->currentItem());
    if (!s) {
        Local->MSG_OK(QStringLiteral("Selecione um serviço na lista."), true);
        return false;
    }
    if (s->nmAnexoCompleto.trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("ERRO: Não existe anexo cadastrado para este serviço. Faça isso no cadastro de serviços."),
                      true);
        return false;
    }
    nome = s->nmAnexoCompleto.trimmed();
    return true;
}

void TfrmTabelaDePrecosDeServicos::btnVisualizarAnexoClick()
{
    QString nome;
    if (!anexoSelecionado(nome))
        return;
    try {
        QString pasta = Local->RetornaPastaEspecialDoWindows(kPastaDadosLocais);
        if (pasta.isEmpty())
            pasta = Local->DiretorioAplicacao();
        QDir().mkpath(pasta);
        // Only the file name is used locally, while the stored path keeps the whole nome:
        // "a/b.pdf" is fetched from "adm-servicos/a/b.pdf" and written as "b.pdf" in the folder.
        const QString arquivo = QDir(pasta).filePath(QFileInfo(nome).fileName());
        net::TArmazenamento armazenamento = Local->Armazenamento();
        armazenamento.AWS_S3_BaixarArquivo(armazenamento.AWS_S3_Bucket(), QStringLiteral("adm-servicos/") + nome, arquivo);
        if (!QFileInfo::exists(arquivo)) {
            Local->MSG_OK(QStringLiteral("ERRO: O arquivo não existe: ") + arquivo, true);
            return;
        }
        // The exception is caught just below, so a viewer that does not open ends in the same
        // message as a failed download.
        if (!office::abrirNoProgramaPadrao(arquivo))
            throw std::runtime_error("o visualizador de PDF não abriu");
    } catch (const std::exception &) {
        Local->MSG_OK(QStringLiteral("ERRO: não foi possível baixar o pdf para visualizar."), true);
    }
}

void TfrmTabelaDePrecosDeServicos::btnBaixarAnexoClick()
{
    QString nome;
    if (!anexoSelecionado(nome))
        return;
    // The stored name begins with a 16-character time stamp.
    const QString destino = EscolheArquivoDestino(QFileInfo(nome).fileName().mid(16));
    if (destino.isEmpty())
        return;
    try {
        net::TArmazenamento armazenamento = Local->Armazenamento();
        armazenamento.AWS_S3_BaixarArquivo(armazenamento.AWS_S3_Bucket(), QStringLiteral("adm-servicos/") + nome, destino);
        if (QFileInfo::exists(destino))
            Local->MSG_OK(QStringLiteral("Arquivo baixado com sucesso!"));
        else
            Local->MSG_OK(QStringLiteral("ERRO: não foi possível baixar o arquivo."), true);
    } catch (const std::exception &) {
        Local->MSG_OK(QStringLiteral("ERRO: não foi possível baixar o arquivo."), true);
    }
}

void TfrmTabelaDePrecosDeServicos::btnEnviarParaExcelClick()
{
    if (lsvServicos->topLevelItemCount() == 0) {
        Local->MSG_OK(QStringLiteral("A lista de serviços está vazia."), true);
        return;
    }
    Local->MSG_Carregando(QStringLiteral("Gerando planilha... Aguarde."));
    try {
        // The workbook is built from the texts on screen, so it has the same rows, order and
        // formatting as the list, and the widths include columns the user has resized. TipoValor
        // still matches those texts, because switching the price version reloads the list.
        QStringList titulos;
        QList<int> larguras;
        for (int c = 0; c < lsvServicos->columnCount(); ++c) {
            titulos << lsvServicos->headerItem()->text(c);
            larguras << lsvServicos->columnWidth(c);
        }
        QList<QStringList> linhas;
        for (int i = 0; i < lsvServicos->topLevelItemCount(); ++i) {
            QStringList l;
            for (int c = 0; c < lsvServicos->columnCount(); ++c)
                l << lsvServicos->topLevelItem(i)->text(c);
            linhas << l;
        }
        office::PastaDeTrabalho pasta;
        PreenchePlanilhaTabelaDePrecos(pasta, TipoValor(), titulos, larguras, linhas);
        Local->AbreExcel(pasta);
    } catch (...) {
        // Closes the waiting message before the error goes on to the ExecutaAcao around the click;
        // the normal path closes it at the end.
        Local->CarregandoFechar();
        throw;
    }
    Local->CarregandoFechar();
}
