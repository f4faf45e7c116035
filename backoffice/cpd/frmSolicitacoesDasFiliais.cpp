/*
 * Shows the queue of requests sent by the branches and hands a chosen one to the window that
 * attends it. MontaQry turns the filters into a TFiltroFila, Carrega reads the rows, and
 * ModeloFila reveals them page by page in the list. Atual keeps the values of the current request
 * for the steps that follow. Attending marks the request on the server and passes the queue's
 * filters and position to a viewer; RecebeDeVolta later restores them, offers to record the
 * request as attended and releases the mark. A mark set by EntregaAoVisor therefore depends on
 * that return path to be cleared.
 */
#include "backoffice/cpd/frmSolicitacoesDasFiliais.h"

#include "backoffice/atendimento/LiberacaoVisores.h"
#include "backoffice/atendimento/MarcaEmAtendimento.h"
#include "backoffice/cpd/ContratoDaVendaJanela.h"
#include "backoffice/cpd/FilaSolicitacoes.h"
#include "backoffice/cpd/VisualizadorCPD.h"
#include "backoffice/cpd/frmCadRejeicoes.h"
#include "backoffice/telas/FiltrosSolicitacoes.h"
#include "backoffice/telas/OperacoesCPD.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "core/DM.h"
#include "core/JanelasMdi.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/ui/LeituraEmPaginas.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractTableModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <tuple>


QV_REGISTRA_TELA(TfrmSolicitacoesDasFiliais);

using namespace cpd;

namespace {

constexpr int kTelaFila = 104240000;
// Serves both as the Tag of the "Não Atendida" button and as the permission that decides whether
// FormShow makes the button visible.
constexpr int kNaoAtendidaFila = 103071000;
// The "Em Atendimento" blue (12607744 as a Windows colour value, blue-green-red).
const QColor kAzulAtendimentoFila(0x00, 0x5F, 0xC0);
const QColor kRoxoAuditadaFila(128, 0, 128);
constexpr int kColunaAdesaoFila = 1;

// Colour of the status ball in the first column. The legend asks this same function, so list and
// legend cannot drift apart. A status outside 1 to 3 is drawn white, like a request not yet
// attended.
QColor corStatusFila(int status)
{
    switch (status) {
    case 1: return QColor(0, 160, 0);      // Atendida
    case 2: return QColor(255, 160, 0);    // Reanálise
    case 3: return Qt::red;                // Rejeitada
    default: return Qt::white;             // Não Atendida
    }
}
const QColor kAdesaoBaixadaFila(0, 160, 0), kFaltaBaixaFila(Qt::red);

// The position of a title is its column number: column 0 shows the row's Caption and column n
// shows SubItem(n - 1), so column 3 takes SubItem(2). Inserting or moving a title also shifts the
// adhesion column and the columns 11 to 13 that the constructor narrows.
const QStringList kColunasFila{QStringLiteral("Data Solicitação"), QStringLiteral("Data de Adesão"), QStringLiteral("Data Atendida"),
                               QStringLiteral("Contrato"), QStringLiteral("Filial Administrativa"), QStringLiteral("Filial"),
                               QStringLiteral("Operação"), QStringLiteral("Detalhes"), QStringLiteral("Filial Usuário"), QStringLiteral("Usuário"),
                               QStringLiteral("Usuário Atende"), QStringLiteral("Iniciada"), QStringLiteral("Adesaopaga"), QStringLiteral("PEAPaga")};

} // namespace

namespace cpd {

// The queue's list: the rows of a load, shown a page at a time as the list is scrolled (the pages of
// ui::LeituraEmPaginas). A row's texts, pictures and colours come from its values when the list asks for
// them; only the blocks of rows last read stay in memory.
class ModeloFila : public QAbstractTableModel, public ui::LeituraEmPaginas {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the whole content. The count of shown rows goes back to zero before the first page
    // is added, and all of it happens inside the model reset, so the view never sees the old count
    // with the new rows and needs no insert signal for this page.
    void Mostra(const TLinhasFila &linhas)
    {
        beginResetModel();
        m_linhas = linhas;
        comecaLeitura();
        m_mostradas = 0;
        mostraPagina();
        endResetModel();
    }
    // Reports the rows revealed so far, not the rows loaded, which is what makes the view ask for
    // more while scrolling. A valid parent gets 0 because the rows have no children.
    int rowCount(const QModelIndex &pai = QModelIndex()) const override { return pai.isValid() ? 0 : m_mostradas; }
    int columnCount(const QModelIndex &pai = QModelIndex()) const override { return pai.isValid() ? 0 : int(kColunasFila.size()); }
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < kColunasFila.size())
            return kColunasFila.at(secao);
        return QAbstractTableModel::headerData(secao, o, papel);
    }
    bool canFetchMore(const QModelIndex &pai) const override { return !pai.isValid() && m_mostradas < m_linhas.size(); }
    // Reveals one more page. Qt must be told the range before the count changes, so the last row
    // is worked out here with the same limit that mostraPagina applies. With 250 rows, pages of
    // 100 and 200 shown, the range is 200 to 249 and mostraPagina then adds 50.
    void fetchMore(const QModelIndex &pai) override
    {
        if (!canFetchMore(pai))
            return;
        const int antes = m_mostradas;
        beginInsertRows(QModelIndex(), antes, std::min(m_linhas.size(), antes + pagina()) - 1);
        mostraPagina();
        endInsertRows();
    }
    QVariant data(const QModelIndex &indice, int papel) const override
    {
        // Rows that are loaded but not yet revealed get no data, in agreement with rowCount.
        if (!indice.isValid() || indice.row() >= m_mostradas)
            return {};
        // Reading a value may go to the database for a block that is not in memory. The exception
        // is stopped here because the caller is Qt's view code, which does not expect one while
        // painting.
        try {
            return valor(indice.row(), indice.column(), papel);
        } catch (const db::DbError &) {
            // a block that could not be read (connection lost): the row shows blank until the next load
            return {};
        }
    }

private:
    // The next page of the rows counted (they are read from the cursor when the list asks for them).
    void mostraPagina()
    {
        // The last page is cut to the rows that remain, and an empty load gives 0. The count is
        // raised before paginaLida is told how many rows were added.
        const int n = std::min(pagina(), m_linhas.size() - m_mostradas);
        m_mostradas += n;
        paginaLida(n);
    }
    // Derives everything the list shows from the row's fields. Text builds the full row, while
    // pictures, colours and tooltips-like roles read single fields, so a repaint does not assemble
    // a whole row for each role.
    QVariant valor(int i, int coluna, int papel) const
    {
        switch (papel) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            const TLinhaFila l = m_linhas.at(i);
            return coluna == 0 ? l.Caption : l.SubItem(coluna - 1);
        }
        // Extra values behind the cells: the request's id in the first column and the adhesion's
        // situation in words in the second.
        case Qt::UserRole:
            if (coluna == 0)
                return m_linhas.idSolicitacao(i);
            if (coluna == kColunaAdesaoFila) {
                // Field 11 decides first: "I" or nothing gives an empty text, and "N" means the
                // payment is missing. With another value, field 12 has the last word: "N" there
                // still gives "Falta de Baixa da Adesão", otherwise the adhesion counts as
                // settled.
                const QByteArrayView adesao = m_linhas.Bruto(i, 11);
                if (adesao == QByteArrayView("I") || adesao.isEmpty())
                    return QString();
                return adesao == QByteArrayView("N") || m_linhas.Bruto(i, 12) == QByteArrayView("N")
                    ? QStringLiteral("Falta de Baixa da Adesão")
                    : QStringLiteral("Adesão Baixada");
            }
            return {};
        case Qt::DecorationRole:
            if (coluna == 0)
                return backoffice::BolinhaStatus(corStatusFila(m_linhas.Status(i)));
            if (coluna == kColunaAdesaoFila) {
                // The adhesion picture.
                const QByteArrayView adesao = m_linhas.Bruto(i, 11);
                // Same decision as the text under UserRole, expressed as a ball: red when field 11
                // or field 12 is "N", green when settled, none for "I" or empty. The two places
                // must be changed together.
                if (adesao == QByteArrayView("N"))
                    return backoffice::BolinhaStatus(kFaltaBaixaFila);
                if (!adesao.isEmpty() && adesao != QByteArrayView("I"))
                    return backoffice::BolinhaStatus(m_linhas.Bruto(i, 12) == QByteArrayView("N") ? kFaltaBaixaFila : kAdesaoBaixadaFila);
            }
            return {};
        case Qt::BackgroundRole:
            // The grey highlight that the note at the bottom of the window explains.
            if (m_linhas.Inteiro(i, 13) > 0)
                return QColor(Qt::lightGray);
            return {};
        case Qt::ForegroundRole: {
            // This is field 14, not the status that colours the ball. The audited colour is tested
            // first, so a row that is both audited and in attendance is shown in purple.
            const int status = m_linhas.Inteiro(i, 14);
            if (status == 1 || status == 7)
                return kRoxoAuditadaFila;
            if (m_linhas.Bruto(i, 10) == QByteArrayView("SIM"))
                return kAzulAtendimentoFila;
            return {};
        }
        default:
            return {};
        }
    }

    TLinhasFila m_linhas;
    int m_mostradas = 0;
};

} // namespace cpd

// One hook shared by all queue windows, created at the first call. It is returned by reference so
// that it can be assigned; while it holds a function, the reject button calls that instead of
// opening the rejections itself.
std::function<void(TfrmSolicitacoesDasFiliais &)> &TfrmSolicitacoesDasFiliais::RejeicaoSolicitacao()
{
    static std::function<void(TfrmSolicitacoesDasFiliais &)> gancho;
    return gancho;
}

// Builds the window and its connections without loading any request. Lists, dates and the first
// load belong to FormShow.
TfrmSolicitacoesDasFiliais::TfrmSolicitacoesDasFiliais(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmSolicitacoesDasFiliais"), QStringLiteral("Solicitações das Filiais"), QSize(1150, 660));
    setProperty("Tag", kTelaFila);

    backoffice::TFiltrosLista filtros(this);
    CmbRegionais = filtros.Lista(QStringLiteral("Regional:"), QStringLiteral("CmbRegionais"));
    cmbFilial = filtros.Lista(QStringLiteral("Filial:"), QStringLiteral("cmbFilial"));
    cmbFiltrarPor = filtros.Lista(QStringLiteral("Filtrar por:"), QStringLiteral("cmbFiltrarPor"));
    cmbFiltrarPor->addItems({QStringLiteral("NÃO ATENDIDAS / EM REANÁLISE"), QStringLiteral("ATENDIDAS"), QStringLiteral("REJEITADAS"),
                             QStringLiteral("TODAS"), QStringLiteral("CONTRATO")});
    edtFiltro = filtros.Campo(lblFiltro, QStringLiteral("Data da Solicitação (Obrigatório):"), QStringLiteral("lblFiltro"),
                              QStringLiteral("edtFiltro"));
    edtDtAte = filtros.Campo(lblAte, QStringLiteral("Até"), QStringLiteral("lblAte"), QStringLiteral("edtDtAte"), backoffice::kMascaraFiltroSolicitacoes);
    // The adhesion period: its box over its two dates.
    chkFiltroAdesao = new QCheckBox(QStringLiteral("Filtrar por Data de Adesão(Opcional)"), this);
    chkFiltroAdesao->setObjectName(QStringLiteral("chkFiltroAdesao"));
    // The box spans two columns in the row above its two date fields. The column counter moves on
    // only when the dates are placed, so the button added afterwards lands to the right of both.
    filtros.Grade->addWidget(chkFiltroAdesao, 0, filtros.Coluna, 1, 2);
    edtDtAdesaoInicioFiltro = new QLineEdit(this);
    edtDtAdesaoInicioFiltro->setObjectName(QStringLiteral("edtDtAdesaoInicioFiltro"));
    edtDtAdesaoInicioFiltro->setInputMask(backoffice::kMascaraFiltroSolicitacoes);
    filtros.Grade->addWidget(edtDtAdesaoInicioFiltro, 1, filtros.Coluna++);
    edtDtAdesaoFimFiltro = new QLineEdit(this);
    edtDtAdesaoFimFiltro->setObjectName(QStringLiteral("edtDtAdesaoFimFiltro"));
    edtDtAdesaoFimFiltro->setInputMask(backoffice::kMascaraFiltroSolicitacoes);
    filtros.Grade->addWidget(edtDtAdesaoFimFiltro, 1, filtros.Coluna++);
    btnAtualizar = filtros.Atualizar();
    v->addLayout(filtros.Grade);

    rgTipoSolicitacao = backoffice::GrupoTipoSolicitacao(this, grpTipoSolicitacao);
    v->addWidget(rgTipoSolicitacao);

    auto *botoes = new QHBoxLayout;
    btnAtender = new QPushButton(QStringLiteral("Atender"), this);
    btnAtender->setObjectName(QStringLiteral("btnAtender"));
    btnRejeitar = new QPushButton(QStringLiteral("Rejeitar ou visualizar rejeições"), this);
    btnRejeitar->setObjectName(QStringLiteral("btnRejeitar"));
    btnNaoAtendida = new QPushButton(QStringLiteral("Não Atendida"), this);
    btnNaoAtendida->setObjectName(QStringLiteral("btnNaoAtendida"));
    btnNaoAtendida->setProperty("Tag", kNaoAtendidaFila);
    chbImpressaoRotacionada = new QCheckBox(QStringLiteral("Impressão de cartão rotacionada"), this);
    chbImpressaoRotacionada->setObjectName(QStringLiteral("chbImpressaoRotacionada"));
    lblQuantidade = new QLabel(QStringLiteral("Quantidade: 0"), this);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    botoes->addWidget(btnAtender);
    botoes->addWidget(btnRejeitar);
    botoes->addWidget(btnNaoAtendida);
    botoes->addWidget(chbImpressaoRotacionada);
    botoes->addStretch();
    botoes->addWidget(lblQuantidade);
    v->addLayout(botoes);

    LSV = new QTreeView(this);
    backoffice::PreparaListaSolicitacoes(LSV, QStringLiteral("LSV"));
    // Lets the view take one row's height for all of them instead of measuring each row, which
    // would cost a data request per row.
    LSV->setUniformRowHeights(true);
    ModeloLSV = new cpd::ModeloFila(this);
    LSV->setModel(ModeloLSV);
    LSV->setToolTip(QStringLiteral("Duplo clique na Solicitação já Atendida para poder visualizar a mesma."));
    // Iniciada, Adesaopaga and PEAPaga stay in the model but are squeezed to one fixed pixel. What
    // they say reaches the user through row colours and the adhesion ball.
    for (int c : {11, 12, 13}) {
        LSV->header()->setSectionResizeMode(c, QHeaderView::Fixed);
        LSV->setColumnWidth(c, 1);
    }
    // The header has to be clickable for sectionClicked to be emitted. Qt's sort indicator is off
    // because the order comes from the server query and not from the view.
    LSV->header()->setSectionsClickable(true);
    LSV->header()->setSortIndicatorShown(false);
    LSV->installEventFilter(this);
    v->addWidget(LSV, 1);

    auto *legenda = new QHBoxLayout;
    const QList<QPair<QString, QColor>> itens{{QStringLiteral("Não Atendida"), corStatusFila(0)}, {QStringLiteral("Atendida"), corStatusFila(1)},
                                              {QStringLiteral("Reanálise"), corStatusFila(2)},    {QStringLiteral("Rejeitada"), corStatusFila(3)},
                                              {QStringLiteral("Adesão Baixada"), kAdesaoBaixadaFila}, {QStringLiteral("Falta de Baixa da Adesão"), kFaltaBaixaFila}};
    backoffice::LegendaStatus(legenda, this, itens);
    auto *emAtendimento = new QLabel(QStringLiteral("Em Atendimento"), this);
    emAtendimento->setStyleSheet(QStringLiteral("color: %1").arg(kAzulAtendimentoFila.name()));
    auto *auditada = new QLabel(QStringLiteral("Auditada"), this);
    auditada->setStyleSheet(QStringLiteral("color: %1").arg(kRoxoAuditadaFila.name()));
    legenda->addWidget(emAtendimento);
    legenda->addWidget(auditada);
    legenda->addStretch();
    v->addLayout(legenda);
    v->addWidget(new QLabel(QStringLiteral("Solicitações Feitas pelo Operador de Telemarketing - Comercial irão aparecer em destaque cinza"), this));

    connect(btnAtualizar, &QPushButton::clicked, this, [this] { btnAtualizarClick(); });
    for (QLineEdit *e : {edtFiltro, edtDtAte, edtDtAdesaoInicioFiltro, edtDtAdesaoFimFiltro})
        connect(e, &QLineEdit::returnPressed, this, [this] { btnAtualizarClick(); });
    // The branches depend on the regional, so they are refilled before the load reads the chosen
    // branch.
    connect(CmbRegionais, qOverload<int>(&QComboBox::activated), this, [this](int) {
        MontaFiliais();
        MontaQry(0);
    });
    connect(cmbFilial, qOverload<int>(&QComboBox::activated), this, [this](int) { btnAtualizarClick(); });
    connect(cmbFiltrarPor, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbFiltrarPorClick(); });
    connect(chkFiltroAdesao, &QCheckBox::clicked, this, [this] { chkFiltroAdesaoClick(); });
    connect(grpTipoSolicitacao, &QButtonGroup::idClicked, this, [this](int) { btnAtualizarClick(); });
    connect(btnAtender, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnAtenderClick(); }); });
    connect(btnNaoAtendida, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnNaoAtendidaClick(); }); });
    // A hook, when set, takes over the whole action, including the check for a selected row.
    // Otherwise the selected request goes to the rejections window, and the queue is read again
    // after that call returns so that a changed status shows.
    connect(btnRejeitar, &QPushButton::clicked, this, [this] {
        if (RejeicaoSolicitacao()) {
            RejeicaoSolicitacao()(*this);
            return;
        }
        const std::optional<cpd::TLinhaFila> linha = LinhaSelecionada();
        if (!linha) {
            Local->MSG_OK(QStringLiteral("Selecione uma solicitação a rejeitar ou Visualizar."));
            return;
        }
        cpd::AbreRejeicoes(this, linha->idSolicitacao, linha->flSolicitacao == QLatin1String("S"), linha->cdContrato);
        MontaQry(0);
    });
    connect(LSV, &QTreeView::doubleClicked, this, [this](const QModelIndex &) { ExecutaAcao([this] { LSVDblClick(); }); });
    connect(LSV->header(), &QHeaderView::sectionClicked, this, [this](int c) { LSVColumnClick(c); });
}

TfrmSolicitacoesDasFiliais::~TfrmSolicitacoesDasFiliais() = default;

// Gives keyboard users a current row as soon as the list gets the focus. An existing selection is
// left alone, and the event is always passed on to the base class, so normal focus handling still
// takes place.
bool TfrmSolicitacoesDasFiliais::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the list with no row selected selects and focuses the first one.
    if (watched == LSV && event->type() == QEvent::FocusIn && ModeloLSV->rowCount() > 0 && !LSV->selectionModel()->hasSelection())
        LSV->selectionModel()->setCurrentIndex(ModeloLSV->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return TfrmSimples::eventFilter(watched, event);
}

// The order matters: the filter kind is set before cmbFiltrarPorClick reads it, the regionals are
// filled before the branches that depend on them, and the request kinds exist before the load at
// the end reads the checked one.
void TfrmSolicitacoesDasFiliais::FormShow()
{
    TfrmSimples::FormShow();
    cmbFiltrarPor->setCurrentIndex(fNaoAtendidas);
    const QString hoje = backoffice::HojeNoServidor(Local->dtServidor, &DM->ADOConnection1).toString(backoffice::kDataFiltroSolicitacoes);
    edtFiltro->setText(hoje);
    edtDtAte->setText(hoje);
    cmbFiltrarPorClick();
    chkFiltroAdesaoClick();
    MontaRegionais();
    MontaFiliais();
    btnNaoAtendida->setVisible(Local->TemPermissao(kNaoAtendidaFila));
    MontaOperacoes();
    // The queue opens listing the day's requests of the filter.
    btnAtualizarClick();
}

void TfrmSolicitacoesDasFiliais::MontaRegionais()
{
    ui::MontaCbbNaChave(CmbRegionais, QStringLiteral("select idRegional, nmRegional from tbgRegional where not flDesativada order by nmRegional"),
                        QStringLiteral("idRegional"), QStringLiteral("nmRegional"), QStringLiteral("TODAS AS REGIONAIS"), 0);
}

// The "all" item has key 0, which is sent as null and switches the condition off, so all branches
// are listed. A key such as 7 keeps only the branches of regional 7. The cast gives the null
// parameter a type.
void TfrmSolicitacoesDasFiliais::MontaFiliais()
{
    const int regional = CmbRegionais->currentData().toInt();
    ui::MontaCbbNaChave(cmbFilial, QStringLiteral(R"(
select idFilial, nmFilial from tbgFilial
 where cast(:r as integer) is null or idRegional = cast(:r as integer)
 order by nmFilial)"),
                        QStringLiteral("idFilial"), QStringLiteral("nmFilial"), QStringLiteral("TODAS AS FILIAIS DA REGIONAL"), 0,
                        {{QStringLiteral("r"), regional > 0 ? QVariant(regional) : QVariant()}});
}

// Creates the request kinds and then narrows them for members of the card groups. A button's id in
// the group is its position in itens, which is why the loop index can be used to find the button.
void TfrmSolicitacoesDasFiliais::MontaOperacoes()
{
    const QList<QPair<int, QString>> itens = backoffice::MontaOperacoesCPD(rgTipoSolicitacao, grpTipoSolicitacao, 5, true);
    // Undoes the lock that an earlier showing may have set, before the groups are looked up again.
    rgTipoSolicitacao->setEnabled(true);

    idVevevCartao = db::Volte(QStringLiteral(R"(
select count(*) as qt from segUsuarioVevev where idPessoa = cast(:u as integer) and idVevev in (49, 22))"),
                              QStringLiteral("qt"), {{QStringLiteral("u"), Local->idUsuario}}, 0, &DM->ADOConnection1)
                        .toInt();
    if (idVevevCartao > 0) {
        // Card groups: only card requests, and choosing the card item loads them.
        for (int i = 0; i < itens.size(); ++i)
            if (itens[i].first == 2) {
                // Checking a button by code does not emit idClicked, so the load that a user's
                // click would start has to be called explicitly. The group is then locked so that
                // another kind cannot be chosen.
                grpTipoSolicitacao->button(i)->setChecked(true);
                rgTipoSolicitacao->setEnabled(false);
                btnAtualizarClick();
                break;
            }
    }
}

// With nothing checked Qt returns -1; callers get 0, the first kind, instead.
int TfrmSolicitacoesDasFiliais::TipoSolicitacaoIndex() const { return std::max(grpTipoSolicitacao->checkedId(), 0); }

// An index without a button is ignored and the present choice stays. Like any change by code, it
// does not start a load.
void TfrmSolicitacoesDasFiliais::SetTipoSolicitacaoIndex(int i)
{
    if (QAbstractButton *b = grpTipoSolicitacao->button(i))
        b->setChecked(true);
}

// Switches the filter fields between a date period and a contract number. Code that changes the
// combo by setCurrentIndex must call this itself, because activated fires only for the user.
void TfrmSolicitacoesDasFiliais::cmbFiltrarPorClick()
{
    backoffice::MostraFiltroContrato(cmbFiltrarPor->currentIndex() == fContrato, lblFiltro, edtFiltro, lblAte, edtDtAte, backoffice::kMascaraFiltroSolicitacoes);
}

void TfrmSolicitacoesDasFiliais::chkFiltroAdesaoClick()
{
    edtDtAdesaoInicioFiltro->setEnabled(chkFiltroAdesao->isChecked());
    edtDtAdesaoFimFiltro->setEnabled(chkFiltroAdesao->isChecked());
}

// Checks the dates the load will need and stops at the first bad one. When searching by contract
// no date is checked, because MontaQry then leaves the request period out.
void TfrmSolicitacoesDasFiliais::btnAtualizarClick()
{
    if (cmbFiltrarPor->currentIndex() != fContrato) {
        auto [campo, mensagem] = backoffice::DataInvalida({{edtFiltro, QStringLiteral("A data inicial é inválida!")},
                                                           {edtDtAte, QStringLiteral("A data final é inválida!")}});
        // The adhesion dates are looked at only if the request dates were good, so the first
        // problem found is the one reported and focused.
        if (!campo && chkFiltroAdesao->isChecked())
            std::tie(campo, mensagem) =
                backoffice::DataInvalida({{edtDtAdesaoInicioFiltro, QStringLiteral("A data Inicial da Adesão é inválida!")},
                                          {edtDtAdesaoFimFiltro, QStringLiteral("A data Final da Adesão é inválida!")}});
        if (campo) {
            Local->MSG_OK(mensagem, true);
            campo->setFocus();
            return;
        }
    }
    MontaQry(0);
}

// Reads the screen into a filter, loads the list and refreshes Atual. Zero means the whole queue
// under the filters; another value asks for that single request. If nothing is found, Atual takes
// the new id but keeps every other value of the previous load, so a caller that needs those values
// must check first that its request was really loaded, as RecebeDeVolta does.
void TfrmSolicitacoesDasFiliais::MontaQry(int idSolicitacao)
{
    TFiltroFila f;
    f.idSolicitacao = idSolicitacao;
    if (QAbstractButton *b = grpTipoSolicitacao->checkedButton())
        f.idOperacao = b->property("idOperacao").toInt();
    // The combo's position is used directly as the status, so its items must keep the order of the
    // constants such as fNaoAtendidas and fContrato.
    f.status = cmbFiltrarPor->currentIndex();
    // A search by contract ignores regional, branch and request period: those fields keep the
    // defaults of TFiltroFila, and edtFiltro is read as a contract number instead of a date.
    f.porContrato = f.status == fContrato;
    if (f.porContrato) {
        f.cdContrato = edtFiltro->text().trimmed();
    } else {
        f.idRegional = CmbRegionais->currentData().toInt();
        f.idFilial = cmbFilial->currentData().toInt();
        f.inicio = QDate::fromString(edtFiltro->text(), backoffice::kDataFiltroSolicitacoes);
        f.fim = QDate::fromString(edtDtAte->text(), backoffice::kDataFiltroSolicitacoes);
    }
    if (chkFiltroAdesao->isChecked()) {
        // An adhesion date that is not a date leaves the adhesion period out.
        f.adesaoInicio = QDate::fromString(edtDtAdesaoInicioFiltro->text(), backoffice::kDataFiltroSolicitacoes);
        f.adesaoFim = QDate::fromString(edtDtAdesaoFimFiltro->text(), backoffice::kDataFiltroSolicitacoes);
        f.porAdesao = f.adesaoInicio.isValid() && f.adesaoFim.isValid();
    }

    Carrega(f);
    Atual.idSolicitacao_Qry = QString::number(idSolicitacao);
    // The current request: the values of the last row read.
    if (!Linhas.isEmpty()) {
        // After a load for one request this last row is that request. After a load of the whole
        // queue it is merely the last row of the list and not the one the user selected; actions
        // on a selection go through LinhaSelecionada.
        const TLinhaFila l = Linhas.at(Linhas.size() - 1);
        Atual.idContrato_Qry = l.idContrato;
        Atual.idFilial_Qry = l.idFilial;
        Atual.idUsuarioSolicita_Qry = l.idUsuarioSolicita;
        Atual.idOperacao_Qry = l.idOperacao;
        Atual.qtOperacao_Qry = l.qtOperacao;
        Atual.dtSolicitacao_Qry = l.dtSolicitacao;
        Atual.flInclusao_Qry = l.flInclusao;
        Atual.flMigracao_Qry = l.flMigracao;
        Atual.flSolicitacao_Qry = l.flSolicitacao;
        Atual.cdContrato_Qry = l.cdContrato;
        Atual.idVenda_Qry = l.idVenda;
        Atual.dtAdesao_Qry = l.dtAdesao;
        Atual.flAlteraPlano_Qry = l.flAlteraPlano;
    }
}

// The single place where rows enter the window. Filter, rows, list and count are replaced only
// after LeFila has returned, so if it throws, the previous load stays complete and consistent.
void TfrmSolicitacoesDasFiliais::Carrega(const TFiltroFila &f)
{
    const TLinhasFila lidas =
        LeFila(&DM->ADOConnection1, f, [](db::Query &q) { Local->SalvaTextoSQL(&q, QStringLiteral("SolicitacoesDasFiliais_MontaQry.sql")); });
    FiltroCarregado = f;
    Linhas = lidas;
    ModeloLSV->Mostra(Linhas);
    lblQuantidade->setText(QStringLiteral("Quantidade: ") + QString::number(Linhas.size()));
}

// Sorts from FiltroCarregado rather than from the screen, so filters edited but not yet applied do
// not slip in. Atual is not touched. The order lasts until the next MontaQry, which starts from a
// fresh filter without a column.
void TfrmSolicitacoesDasFiliais::LSVColumnClick(int coluna)
{
    // The rows of the last load again, sorted by the column on the server (a second click reverses).
    ui::AlternaOrdem(coluna, SortedColumn, Descending);
    TFiltroFila f = FiltroCarregado;
    f.colunaOrdem = coluna;
    f.ordemDescendente = Descending;
    Carrega(f);
}

// The view works on the model without a sorting proxy, so a view row is also the index in Linhas.
// The result is empty when nothing is selected, and each caller has to handle that.
std::optional<TLinhaFila> TfrmSolicitacoesDasFiliais::LinhaSelecionada() const
{
    const QModelIndexList sel = LSV->selectionModel()->selectedRows();
    if (sel.isEmpty())
        return std::nullopt;
    const int i = sel.first().row();
    if (i < 0 || i >= Linhas.size())
        return std::nullopt;
    return Linhas.at(i);
}

// Takes a snapshot of what is needed to bring the queue back: the selected request, the filters
// and the window position. The combos are kept as positions, not keys, so RestauraFiltros depends
// on the lists being filled the same way again.
TEntregaFila TfrmSolicitacoesDasFiliais::Entrega() const
{
    TEntregaFila e;
    const std::optional<TLinhaFila> l = LinhaSelecionada();
    e.idSolicitacao = l ? l->idSolicitacao : 0;
    e.param1 = CmbRegionais->currentIndex();
    e.param2 = cmbFilial->currentIndex();
    e.param3 = cmbFiltrarPor->currentIndex();
    e.rdbChecked = TipoSolicitacaoIndex();
    e.Filtro1 = edtFiltro->text();
    e.Filtro2 = edtDtAte->text();
    e.FiltroAdesaoMarcado = chkFiltroAdesao->isChecked();
    e.FiltroAdesao = edtDtAdesaoInicioFiltro->text();
    e.FiltroAdesao2 = edtDtAdesaoFimFiltro->text();
    const QPoint p = Posicao();
    e.JLeft = p.x();
    e.JTop = p.y();
    return e;
}

// Puts a snapshot from Entrega back. Setting an index by code runs no handler, so the dependent
// steps are called by hand: the branches are refilled before one of them is chosen, and
// cmbFiltrarPorClick arranges the filter fields before their texts return. It does not load
// anything; the caller does that.
void TfrmSolicitacoesDasFiliais::RestauraFiltros(const TEntregaFila &e)
{
    CmbRegionais->setCurrentIndex(e.param1);
    MontaFiliais();
    cmbFilial->setCurrentIndex(e.param2);
    cmbFiltrarPor->setCurrentIndex(e.param3);
    cmbFiltrarPorClick();
    edtFiltro->setText(e.Filtro1);
    edtDtAte->setText(e.Filtro2);
    chkFiltroAdesao->setChecked(e.FiltroAdesaoMarcado);
    chkFiltroAdesaoClick();
    edtDtAdesaoInicioFiltro->setText(e.FiltroAdesao);
    edtDtAdesaoFimFiltro->setText(e.FiltroAdesao2);
    SetTipoSolicitacaoIndex(e.rdbChecked);
}

void TfrmSolicitacoesDasFiliais::Posiciona(int left, int top)
{
    // Back where it was, but never outside the area (it may have been handed over maximised).
    if (QMdiSubWindow *s = JanelaMdi()) {
        s->move(left, top);
        mdi::DentroDaArea(s);
    } else {
        move(left, top);
    }
}

QPoint TfrmSolicitacoesDasFiliais::Posicao() const
{
    // Counterpart of Posiciona: inside the MDI area it is the frame window that has the position,
    // otherwise the form itself. Both must choose the same window for the coordinates to fit.
    if (QMdiSubWindow *s = JanelaMdi())
        return s->pos();
    return pos();
}

// Marks the selected request as in attendance and gives the viewer all it needs to come back. The
// mark comes first: if it is refused, the message has already been shown, the viewer is left
// untouched and the caller gets false.
bool TfrmSolicitacoesDasFiliais::EntregaAoVisor(TfrmVisualizadorCPD *visor, bool RemarcaAtendida)
{
    const std::optional<TLinhaFila> l = LinhaSelecionada();
    const int id = l ? l->idSolicitacao : 0;
    if (!AtendimentoSolicitacao(id, true))
        return false;
    // A maximised queue would hand its state to the viewer and the contract window, which are placed
    // side by side: it is restored first.
    if (QMdiSubWindow *s = JanelaMdi(); s && s->isMaximized())
        s->showNormal();
    // Copies only the TEntregaFila part of the viewer. The repeat-mark flag is part of that same
    // data, so it has to be set after this assignment, or the copy would overwrite it.
    static_cast<TEntregaFila &>(*visor) = Entrega();
    visor->ReMarcaAtendidaSolicitacao = RemarcaAtendida;
    visor->flGerenciamentoDeDocumento = false;
    visor->idSolicitacao = id;
    // The function captures nothing, not even this queue, since the window may be closed while the
    // viewer is open. The queue is looked up only when the viewer asks for it.
    visor->FilaDeVolta = [] { return static_cast<TFilaDoVisor *>(FilaDeVolta()); };
    // Remembered so that AbreCadastroDeContrato can attach the contract window to this viewer.
    m_visor = visor;
    return true;
}

// Returns the queue window already open, or creates and shows a new one, so a returning viewer
// gets a window to report to even if the user closed the queue.
TfrmSolicitacoesDasFiliais *TfrmSolicitacoesDasFiliais::FilaDeVolta()
{
    auto *fila = mdi::UltimaJanela<TfrmSolicitacoesDasFiliais>({QStringLiteral("Solicitações das Filiais")});
    if (!fila) {
        fila = new TfrmSolicitacoesDasFiliais();
        Local->MostraForm(fila, false);
    }
    return fila;
}

// Takes the request back from a viewer. The first load fetches just that request, so that Atual
// describes it when it is recorded as attended; the mark is then released, and the second load
// shows the whole queue again. Moving the full load forward would leave the last row of the queue
// in Atual.
void TfrmSolicitacoesDasFiliais::RecebeDeVolta(const TEntregaFila &e, const QString &tempo)
{
    RestauraFiltros(e);
    // A null text means that no time was measured and keeps the present value; an empty but
    // non-null text does replace it.
    if (!tempo.isNull())
        Atual.TempoAtendimento = tempo;
    Posiciona(e.JLeft, e.JTop);
    MontaQry(e.idSolicitacao);
    // The mark-attended step reads the current request the load left; a load that found nothing (the
    // request left the filter meanwhile, e.g. attended by someone else) would leave another row's values.
    // (A load for one request holds that request's row at most.)
    bool carregada = false;
    // Looks for the returned id among the loaded rows. With id 0, when no request was selected,
    // the loop does not run and the request counts as not loaded.
    for (int i = 0; e.idSolicitacao != 0 && i < Linhas.size() && !carregada; ++i)
        carregada = Linhas.idSolicitacao(i) == e.idSolicitacao;
    // Without the flag nothing is asked. With it, a request missing from the load gets only a
    // message, and one that is present is recorded only if the user says yes.
    if (e.ReMarcaAtendidaSolicitacao) {
        if (!carregada)
            Local->MSG_OK(QStringLiteral("A solicitação não está mais na lista com os filtros da fila; ela não foi gravada como atendida."));
        else if (Local->MSG_SIM_NAO(QStringLiteral("Deseja gravar a solicitação como atendida?")) == mrYes)
            MarcarComoAtendida();
    }
    // Released whatever the answer.
    AtendimentoSolicitacao(e.idSolicitacao, false);
    MontaQry(0);
}

// Sets or clears the attendance mark for the current user. A database error becomes a message and
// a false result, so callers must test the result and not expect an exception; errors of other
// types still pass through.
bool TfrmSolicitacoesDasFiliais::AtendimentoSolicitacao(int idSolicitacao, bool flAtendendo)
{
    try {
        atendimento::MarcaEmAtendimento(&DM->ADOConnection1, idSolicitacao, flAtendendo, Local->idUsuario);
        return true;
    } catch (const db::DbError &e) {
        // The server's own words: a refusal's reason, or the database's message.
        Local->MSG_OK(e.message(), true);
    }
    return false;
}

// Attends the selected request. The cheap checks on the loaded row come first, then the question
// to the server, whose state may be newer than the list, and at the end the window for the
// request's kind.
void TfrmSolicitacoesDasFiliais::btnAtenderClick()
{
    const std::optional<TLinhaFila> l = LinhaSelecionada();
    if (!l) {
        Local->MSG_OK(QStringLiteral("Selecione uma solicitação para Atender."));
        return;
    }
    if (l->Atendida()) {
        Local->MSG_OK(QStringLiteral("Solicitação Já Atendida!"));
        return;
    }
    // What the server would refuse is refused before any window opens.
    const QString recusa = atendimento::RecusaAtendimento(l->idSolicitacao, &DM->ADOConnection1);
    if (!recusa.isEmpty()) {
        Local->MSG_OK(recusa, true);
        return;
    }
    // Drops the time left by an earlier request, so that it cannot be taken for the time of this
    // one.
    Atual.TempoAtendimento.clear();
    // Field 16 holds the request kind and chooses the window. Kinds 5 to 9 and 11 share the
    // pre-contract viewer, and a kind not listed opens nothing.
    switch (l->Inteiro(16)) {
    case 1: ImprimeCarne(true); break;
    case 2: ImprimeCartao(true); break;
    case 3: VisualizaAlteracaoContratual(true); break;
    case 4: ImprimeContrato(true); break;
    case 5: case 6: case 7: case 8: case 9: case 11: VisualizaPreContrato(true); break;
    case 10: VisualizaAditivo(true); break;
    case 12: VisualizaAnexoArquivo(true); break;
    default: break;
    }
}

// The counterpart of btnAtenderClick for finished work: it accepts only requests already attended
// and sends open ones to the Atender button. It asks the server for no refusal before opening the
// window.
void TfrmSolicitacoesDasFiliais::LSVDblClick()
{
    const std::optional<TLinhaFila> l = LinhaSelecionada();
    if (!l) {
        Local->MSG_OK(QStringLiteral("Selecione uma solicitação!"));
        return;
    }
    if (!l->Atendida()) {
        Local->MSG_OK(QStringLiteral("Solicitação Aberta! Clique em Atender!"));
        return;
    }
    // Same field and kinds as in btnAtenderClick, but kind 12 has no case here. A new kind has to
    // be considered in both switches.
    switch (l->Inteiro(16)) {
    case 1: ImprimeCarne(true); break;
    case 2: ImprimeCartao(false); break;
    case 3: VisualizaAlteracaoContratual(false); break;
    case 4: ImprimeContrato(true); break;
    case 5: case 6: case 7: case 8: case 9: case 11: VisualizaPreContrato(false); break;
    case 10: VisualizaAditivo(false); break;
    default: break;   // attachments and unknown kinds: nothing
    }
}

// Opens the contract window below the given height and loads one contract into it. The key is set
// before MontaQry, and SetFields follows the load. If a viewer was remembered by EntregaAoVisor,
// it adopts the window, so that call has to come first for the two to be tied together.
TfrmCadastroDeContrato *TfrmSolicitacoesDasFiliais::AbreCadastroDeContrato(int top, int idContrato)
{
    TfrmCadastroDeContrato *c = cpd::JanelaDeContratoAbaixo(top);
    c->ChaveID = idContrato;
    c->MontaQry(true);
    c->SetFields();
    c->PGC->setCurrentIndex(1);
    if (m_visor)
        m_visor->AdotaJanelaContrato(c);
    return c;
}
