/*
 * Lists documents by filter, with their archive state, and runs the archive actions on the current
 * row. A search goes from btnVisualizarClick to MontaLista, which turns the fields into a filter,
 * and on to ModeloGerenciamento::Abre, which reads the first page; later pages are read as the
 * grid is scrolled, each starting from the last row held. The actions get their row through
 * linhaAtual, a pointer into the model that must not be used once the list is read again.
 * Archiving, undoing and visiting a box end by reading the list again from the first page.
 */
#include "documents/archive/frmGerenciamentoDeDocumentos.h"
#include "documents/archive/frmCaixas.h"
#include "backoffice/cpd/frmNovaVisualizacaoContratual.h"
#include "backoffice/cpd/frmVisualizaPreContrato.h"
#include "backoffice/cpd/frmVisualizaVendaAditivo.h"
#include "contracts/impressao/frmImpContrato.h"
#include "core/Geral.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/frmVerArquivosNaNuvem.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/DataEdt.h"
#include "core/ui/Tag.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QToolButton>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmGerenciamentoDeDocumentos);

namespace {
// An empty field gives a null date, which is how the filter carries an open limit. Text that is no
// date throws, so MontaLista stops before it touches the model and the former rows stay on screen.
QDate DataDoCampo(const TDataEdt *e)
{
    if (e->Vazia())
        return {};
    if (!e->Data().isValid())
        throw std::runtime_error(QStringLiteral("A data %1 é inválida!").arg(e->text()).toStdString());
    return e->Data();
}

} // namespace

namespace arquivo {

ModeloGerenciamento::ModeloGerenciamento(const QStringList &titulos, QObject *pai) : QAbstractTableModel(pai), m_titulos(titulos) {}

// Replaces the whole content with the first page for a new filter. Filter and user are stored
// because lePagina must repeat the same query for the following pages; reading them from the
// screen later would mix two searches if the fields had changed meanwhile.
void ModeloGerenciamento::Abre(const TFiltroGerenciamento &f, int idUsuario)
{
    // The first page is read within the reset (a failure reaches the caller with the list empty): a grid told
    // of an empty list that may fetch more would ask for a page of its own before this one.
    beginResetModel();
    m_linhas.clear();
    m_filtro = f;
    m_idUsuario = idUsuario;
    comecaLeitura();
    try {
        m_linhas = PaginaGerenciamento(m_filtro, m_idUsuario, nullptr, pagina());
    } catch (...) {
        // A reset that was begun must also be ended, or the attached views would stay stuck in it.
        // The error then goes on to the caller, with m_linhas still empty because the assignment
        // did not take place.
        endResetModel();
        throw;
    }
    // The size of the page is reported before the reset ends, so that a view asking canFetchMore
    // right afterwards gets an answer based on this page.
    paginaLida(m_linhas.size());
    endResetModel();
}

// Rows exist only at the top level; the 0 under a valid parent keeps the tree view from looking
// for children of a row.
int ModeloGerenciamento::rowCount(const QModelIndex &pai) const { return pai.isValid() ? 0 : int(m_linhas.size()); }

// The titles fix the number of columns, so their order must agree with the column numbers in
// data().
int ModeloGerenciamento::columnCount(const QModelIndex &pai) const { return pai.isValid() ? 0 : int(m_titulos.size()); }

QVariant ModeloGerenciamento::headerData(int secao, Qt::Orientation o, int papel) const
{
    if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < m_titulos.size())
        return m_titulos[secao];
    return {};
}

// Column 0 has no text and carries the row number in UserRole, while column 3, the contract,
// carries the id of the archived document. The roles are settled before the switch, so its cases
// deal with display text only.
QVariant ModeloGerenciamento::data(const QModelIndex &i, int papel) const
{
    if (!i.isValid() || i.row() >= m_linhas.size())
        return {};
    const TLinhaGerenciamento &l = m_linhas[i.row()];
    if (papel == Qt::UserRole)
        return i.column() == 0 ? QVariant(i.row()) : i.column() == 3 ? QVariant(l.idDocumentoArquivo) : QVariant();
    if (papel == Qt::TextAlignmentRole)
        return i.column() == 3 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    if (papel != Qt::DisplayRole)
        return {};
    switch (i.column()) {
    case 1: return l.nmTipoDocumento;
    // A document without a request date shows a blank instead of an invalid date.
    case 2: return l.dtSolicitacaoCPD.isValid() ? l.dtSolicitacaoCPD.toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QStringLiteral(" ");
    case 3: return l.cdContrato;
    case 4: return l.nmPessoa;
    case 5: return TextoArquivado(l);
    case 6: return QString::number(l.qtArqDigitais);
    case 7: return l.cdCaixa;
    case 8: return TextoAuditado(l);
    case 9: return TextoAprovado(l);
    case 10: return QString(l.nmFilial + QLatin1Char(' '));
    case 11: return QString(l.nmRegional + QLatin1Char(' '));
    default: return {};
    }
}

// True while the paging state says that reading is still under way; the view asks this when it
// nears the end of its rows.
bool ModeloGerenciamento::canFetchMore(const QModelIndex &pai) const { return !pai.isValid() && lendo(); }

// The condition is tested again here because fetchMore can also be called directly, and a call
// after the last page must not read anything.
void ModeloGerenciamento::fetchMore(const QModelIndex &pai)
{
    if (canFetchMore(pai))
        lePaginaPor([this] { lePagina(); });
}

// Reads the page that follows the last row held, or the first page when there is none. The query
// runs before any row is announced, so a failed read leaves the model and its views as they were.
void ModeloGerenciamento::lePagina()
{
    const QList<TLinhaGerenciamento> linhas =
        PaginaGerenciamento(m_filtro, m_idUsuario, m_linhas.isEmpty() ? nullptr : &m_linhas.constLast(), pagina());
    const int n = int(linhas.size());
    // Reported before the rows are inserted, since the insertion can make the view ask at once
    // whether more can be fetched. An empty page is reported too, and returns before
    // beginInsertRows, which would otherwise receive a last row smaller than the first.
    paginaLida(n);
    if (n == 0)
        return;
    // The range is inclusive: with 50 rows held and 20 read, rows 50 to 69 are announced.
    beginInsertRows(QModelIndex(), int(m_linhas.size()), int(m_linhas.size()) + n - 1);
    m_linhas.append(linhas);
    endInsertRows();
}

} // namespace arquivo

// Builds the filter fields on the tbsFiltros page and the grid with its buttons on the tbsDados
// page, both provided by the base form. No data is read here; FormShow fills the combos, and the
// grid stays empty until a search.
TfrmGerenciamentoDeDocumentos::TfrmGerenciamentoDeDocumentos(QWidget *parent) : TfrmImpPAI(parent)
{
    setObjectName(QStringLiteral("frmGerenciamentoDeDocumentos"));
    setWindowTitle(QStringLiteral("Gerenciamento de Documentos"));
    AplicaMetadados(this);
    lblTitulo->setText(QStringLiteral("Gerenciamento de Documentos"));
    auto *filtros = new QWidget(tbsFiltros);
    filtros->setGeometry(8, 40, 600, 340);
    auto *form = new QFormLayout(filtros);
    cbbRegional = new QComboBox(filtros);
    cbbRegional->setObjectName(QStringLiteral("cbbRegional"));
    cbbFilial = new QComboBox(filtros);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    auto *status = new QWidget(filtros);
    auto *linhaStatus = new QHBoxLayout(status);
    linhaStatus->setContentsMargins(0, 0, 0, 0);
    linhaStatus->setSpacing(0);
    edtStatus = new QLineEdit(status);
    edtStatus->setObjectName(QStringLiteral("edtStatus"));
    edtStatus->setReadOnly(true);
    btnStatus = new QToolButton(status);
    btnStatus->setObjectName(QStringLiteral("btnStatus"));
    btnStatus->setArrowType(Qt::DownArrow);
    linhaStatus->addWidget(edtStatus, 1);
    linhaStatus->addWidget(btnStatus);
    // the check list drops over the fields below the status field
    clbStatus = new QListWidget(filtros);
    clbStatus->setObjectName(QStringLiteral("clbStatus"));
    clbStatus->hide();
    // The list has to close when the user goes elsewhere, and its loss of focus reaches the form
    // only through this filter.
    clbStatus->installEventFilter(this);
    edtContrato = new QLineEdit(filtros);
    edtContrato->setObjectName(QStringLiteral("edtContrato"));
    edtDe = new TDataEdt(filtros);
    edtDe->setObjectName(QStringLiteral("edtDe"));
    edtAte = new TDataEdt(filtros);
    edtAte->setObjectName(QStringLiteral("edtAte"));
    form->addRow(QStringLiteral("Regional do contrato"), cbbRegional);
    form->addRow(QStringLiteral("Filial do contrato"), cbbFilial);
    form->addRow(QStringLiteral("Status do Contrato"), status);
    form->addRow(QStringLiteral("Nº do Contrato"), edtContrato);
    form->addRow(QStringLiteral("Solicitação De:"), edtDe);
    form->addRow(QStringLiteral("Até:"), edtAte);

    auto *dados = new QVBoxLayout;
    lsv = new QTreeView(tbsDados);
    lsv->setRootIsDecorated(false);
    // Equal row heights spare the view from measuring each row as pages are added.
    lsv->setUniformRowHeights(true);
    lsv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The titles follow the column numbers used in ModeloGerenciamento::data(), with a blank one
    // for column 0. The view is the model's parent, so both are destroyed together.
    lsv->setModel(Modelo = new arquivo::ModeloGerenciamento(
        {QString(), QStringLiteral("Tipo de Documento"), QStringLiteral("Dt. Solicitação"), QStringLiteral("Contrato"),
         QStringLiteral("Associado"), QStringLiteral("Aquivado"), QStringLiteral("Arq. Digitais"), QStringLiteral("Caixa"),
         QStringLiteral("Auditado"), QStringLiteral("Aprovado"), QStringLiteral("Filial"), QStringLiteral("Regional")},
        lsv));
    // One width for each title above; a column added there needs its width at the same position
    // here.
    const QList<int> larguras{24, 150, 110, 70, 170, 140, 60, 90, 140, 60, 110, 110};
    for (int i = 0; i < larguras.size(); ++i)
        lsv->setColumnWidth(i, larguras[i]);
    lsv->setObjectName(QStringLiteral("lsv"));
    // Pages asked for by scrolling come from the view and not from a button, so the model receives
    // the form's ExecutaAcao to run those reads in.
    Modelo->Executa = [this](const std::function<void()> &leitura) { ExecutaAcao(leitura); };
    lsv->setToolTip(QStringLiteral("Duplo Clique sobre o Item pra Abrir a solicitação"));
    dados->addWidget(lsv, 1);
    dados->addWidget(LegendaDosEstados(tbsDados));
    auto *botoes = new QHBoxLayout;
    btnVerArquivos = new QPushButton(QStringLiteral("Ver Arquivos Digitais"), tbsDados);
    btnVerArquivos->setObjectName(QStringLiteral("btnVerArquivos"));
    SetTag(btnVerArquivos, 102030525);
    btnArquivar = new QPushButton(QStringLiteral("Arquivar Pendente"), tbsDados);
    btnArquivar->setObjectName(QStringLiteral("btnArquivar"));
    SetTag(btnArquivar, 102030523);
    btnVerCaixa = new QPushButton(QStringLiteral("Ver/Auditar Caixa"), tbsDados);
    btnVerCaixa->setObjectName(QStringLiteral("btnVerCaixa"));
    SetTag(btnVerCaixa, 102030522);
    btnDesfazer = new QPushButton(QStringLiteral("Desfazer arquivamento"), tbsDados);
    btnDesfazer->setObjectName(QStringLiteral("btnDesfazer"));
    SetTag(btnDesfazer, 102030524);
    botoes->addSpacing(120);
    for (QPushButton *b : {btnVerArquivos, btnArquivar, btnVerCaixa, btnDesfazer})
        botoes->addWidget(b);
    botoes->addStretch();
    dados->addLayout(botoes);
    auto *area = new QWidget(tbsDados);
    area->setLayout(dados);
    area->setGeometry(0, 0, 1000, 420);
    area->setObjectName(QStringLiteral("pnlDados"));
    resize(1000, 470);
    FechaComEsc = true;

    connect(cbbRegional, &QComboBox::activated, this, [this] { MontaFiliais(); });
    connect(btnStatus, &QToolButton::clicked, this, [this] { AlternaListaDeStatus(); });
    connect(edtContrato, &QLineEdit::returnPressed, this, [this] { btnVisualizarClick(); });
    connect(lsv, &QAbstractItemView::doubleClicked, this, [this] { Abre(); });
    connect(btnArquivar, &QPushButton::clicked, this, [this] { Arquivar(); });
    connect(btnVerCaixa, &QPushButton::clicked, this, [this] { VerCaixa(); });
    connect(btnVerArquivos, &QPushButton::clicked, this, [this] { VerArquivos(); });
    connect(btnDesfazer, &QPushButton::clicked, this, [this] { Desfazer(); });
}

// Prepares the filters on each showing. The regionals must be loaded before MontaFiliais, which
// filters by the key chosen there, and the status list is emptied first because a second showing
// would otherwise add its entries twice.
void TfrmGerenciamentoDeDocumentos::FormShow()
{
    TfrmImpPAI::FormShow();
    Local->DesabilitaOperacoes(this);
    try {
        arquivo::TArquivamento(Local->Armazenamento()).GaranteBucket();
    } catch (const std::exception &) {
        // the scans' storage is not reachable: the list works all the same
    }
    ui::MontaCbbNaChave(cbbRegional, QStringLiteral("select idRegional, nmRegional from tbgRegional"
                                                    " where not coalesce(flDesativada, false) order by nmRegional"),
                        QStringLiteral("idRegional"), QStringLiteral("nmRegional"), QStringLiteral("-- TODAS AS REGIONAIS --"), 0);
    MontaFiliais();
    clbStatus->clear();
    clbStatus->hide();
    edtStatus->clear();
    auto q = Local->NovaQuery(QStringLiteral("select idStatus, nmStatus from cntStatus order by nmStatus"));
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QListWidgetItem(q->field(1).asString().trimmed(), clbStatus);
        // The id travels with the item because the filter works with ids; the text serves only for
        // display.
        it->setData(Qt::UserRole, q->field(0).asInteger());
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    cbbRegional->setFocus();
    // Kept for the life of this showing, so that Abre can test it on each double click without
    // asking again.
    PermissaoAtendimentoCPD = Local->TemPermissao(104240000);
}

// Opens the list of statuses under its field, or closes it when it is already open. Closing goes
// through FechaListaDeStatus, so the field gets the new choice in this way of closing too.
void TfrmGerenciamentoDeDocumentos::AlternaListaDeStatus()
{
    if (clbStatus->isVisible()) {
        FechaListaDeStatus();
        return;
    }
    // The field sits inside a small row widget of its own, so the position of that row's lower
    // edge is converted to the coordinates of the list's parent before the list is placed there.
    QWidget *linha = edtStatus->parentWidget();
    const QPoint abaixo = linha->mapTo(clbStatus->parentWidget(), QPoint(0, linha->height()));
    clbStatus->setGeometry(abaixo.x(), abaixo.y(), linha->width(), 130);
    // Raised to lie over the fields below, then given the focus: without it no FocusOut would come
    // later, and a click elsewhere would leave the list open.
    clbStatus->raise();
    clbStatus->show();
    clbStatus->setFocus();
}

// Writes the checked names into the read-only field, for instance "ATIVO, CANCELADO", and hides
// the list. The field is only a summary; MontaLista reads the check marks themselves, so the text
// never needs to be parsed back.
void TfrmGerenciamentoDeDocumentos::FechaListaDeStatus()
{
    QStringList nomes;
    for (int i = 0; i < clbStatus->count(); ++i)
        if (clbStatus->item(i)->checkState() == Qt::Checked)
            nomes << clbStatus->item(i)->text();
    edtStatus->setText(nomes.join(QStringLiteral(", ")));
    clbStatus->hide();
}

// Acts only while the list is showing, so a loss of focus by a hidden list does not run the
// closing again. The event is passed on to the base class and not consumed, as the list needs it
// for its own focus handling.
bool TfrmGerenciamentoDeDocumentos::eventFilter(QObject *o, QEvent *e)
{
    if (o == clbStatus && e->type() == QEvent::FocusOut && clbStatus->isVisible())
        FechaListaDeStatus();
    return TfrmImpPAI::eventFilter(o, e);
}

// A regional key of 0 stands for all regionals and switches that condition off. The join on
// visibility applies in both cases, so the combo offers only branches this user may see.
void TfrmGerenciamentoDeDocumentos::MontaFiliais()
{
    ui::MontaCbbNaChave(cbbFilial, QStringLiteral("select F.idFilial, F.nmFilial from tbgFilial F"
                                                  " join segVisibilidadeFilial VF on VF.idFilial = F.idFilial and VF.idUsuario = :usu"
                                                  " where (:r = 0 or F.idRegional = :r) order by F.nmFilial"),
                        QStringLiteral("idFilial"), QStringLiteral("nmFilial"),
                        QStringLiteral("-- TODAS AS FILIAIS DA REGIONAL SELECIONADA --"), 0,
                        {{QStringLiteral("usu"), Local->idUsuario}, {QStringLiteral("r"), ui::CbbChave(cbbRegional)}});
}

// The base class goes on only if the list was read. MontaLista can throw for a bad date or a
// failed query; ok then stays false, because the assignment after it is not reached.
void TfrmGerenciamentoDeDocumentos::btnVisualizarClick()
{
    bool ok = false;
    ExecutaAcao([&] {
        MontaLista();
        ok = true;
    });
    if (ok)
        TfrmImpPAI::btnVisualizarClick();
}

// Gathers the filter from the screen and starts the list again at its first page, losing the
// current row and the scrolled pages. The dates are converted before Abre is called, so a bad one
// does not disturb the list on screen. With no status checked, f.status is left empty.
void TfrmGerenciamentoDeDocumentos::MontaLista()
{
    arquivo::TFiltroGerenciamento f;
    f.idRegional = ui::CbbChave(cbbRegional);
    f.idFilial = ui::CbbChave(cbbFilial);
    for (int i = 0; i < clbStatus->count(); ++i)
        if (clbStatus->item(i)->checkState() == Qt::Checked)
            f.status << clbStatus->item(i)->data(Qt::UserRole).toInt();
    f.de = DataDoCampo(edtDe);
    f.ate = DataDoCampo(edtAte);
    f.cdContrato = edtContrato->text();
    Modelo->Abre(f, Local->idUsuario);
}

// Returns the row in the model itself and not a copy. The pointer holds only until the rows
// change, by a new search or by another page being appended, so callers copy what they need before
// starting anything that may reload. Null means that no row is current.
const arquivo::TLinhaGerenciamento *TfrmGerenciamentoDeDocumentos::linhaAtual() const
{
    const QModelIndex atual = lsv->currentIndex();
    if (!atual.isValid())
        return nullptr;
    const int i = atual.row();
    return i >= 0 && i < Modelo->rowCount() ? &Modelo->Linha(i) : nullptr;
}

// Opens the request behind the document in the viewer that suits its operation. VisorDaOperacao
// makes the choice: 0 has no request to show and gives a message, while a number without a case
// here does nothing.
void TfrmGerenciamentoDeDocumentos::Abre()
{
    if (!PermissaoAtendimentoCPD) {
        Local->MSG_OK(QStringLiteral("Somente CPD tem Acesso a Essa opção!"));
        return;
    }
    const arquivo::TLinhaGerenciamento *l = linhaAtual();
    if (!l) {
        Local->MSG_OK(QStringLiteral("Selecione o Item que deseja Visualizar!"));
        return;
    }
    switch (arquivo::VisorDaOperacao(l->idOperacao)) {
    case 0:
        Local->MSG_OK(QStringLiteral("Tipo de Documento Não existe Solicitação!"));
        break;
    case 3: {
        // Created without a parent and freed when closed, so the window lives on its own beside
        // this screen. The request id must be set before MontaSolicitacaoContratual, which loads
        // the data by it.
        auto *v = new TfrmNovaVisualizacaoContratual(nullptr);
        v->setAttribute(Qt::WA_DeleteOnClose);
        v->flGerenciamentoDeDocumento = true;
        v->idSolicitacao = l->idSolicitacaoCPD;
        v->MontaSolicitacaoContratual();
        v->resize(v->width(), 460);
        v->show();
        break;
    }
    case 4: {
        auto *v = new TfrmImpContrato(nullptr);
        v->setAttribute(Qt::WA_DeleteOnClose);
        // This viewer is driven by the contract number in its search field and not by a request
        // id, so the text goes in before Montaqry runs.
        v->edtLocaliza->setText(l->cdContrato);
        v->Montaqry();
        v->show();
        break;
    }
    case 5: {
        auto *v = new TfrmVisualizaPreContrato(nullptr);
        v->setAttribute(Qt::WA_DeleteOnClose);
        v->flGerenciamentoDeDocumento = true;
        v->idSolicitacao = l->idSolicitacaoCPD;
        v->MontaQry();
        v->resize(788, 328);
        v->show();
        break;
    }
    case 10: {
        auto *v = new TfrmVisualizaVendaAditivo(nullptr);
        v->setAttribute(Qt::WA_DeleteOnClose);
        v->flGerenciamentoDeDocumento = true;
        v->idSolicitacao = l->idSolicitacaoCPD;
        v->MontaSolicitacao();
        v->show();
        break;
    }
    default:
        break;
    }
}

// Only a document still waiting can be archived. The list is read again only when the dialog
// reports success, so cancelling keeps the current row and the scroll position.
void TfrmGerenciamentoDeDocumentos::Arquivar()
{
    const arquivo::TLinhaGerenciamento *l = linhaAtual();
    if (!l) {
        Local->MSG_OK(QStringLiteral("Selecione um contrato para colocar na caixa."));
        return;
    }
    if (l->flArquivado) {
        Local->MSG_OK(QStringLiteral("Este contrato já foi arquivado!"));
        return;
    }
    if (ArquivaDocumento(this, l->idContrato, l->idSolicitacaoCPD))
        ExecutaAcao([this] { MontaLista(); });
}

// Opens the box holding the document; an idCaixa of 0 or less means it is in none.
void TfrmGerenciamentoDeDocumentos::VerCaixa()
{
    const arquivo::TLinhaGerenciamento *l = linhaAtual();
    if (!l) {
        Local->MSG_OK(QStringLiteral("Selecione um documento para visualizar a sua caixa."));
        return;
    }
    if (l->idCaixa <= 0) {
        Local->MSG_OK(QStringLiteral("Esse documento não está arquivado."));
        return;
    }
    {
        // The block ends the dialog's life before the list is reloaded. The reload comes without a
        // condition, since the box window can audit documents and take in contracts whatever way
        // it is closed.
        TfrmVisualizaCaixa v(this);
        v.idCaixa = l->idCaixa;
        v.exec();
    }
    ExecutaAcao([this] { MontaLista(); });
}

// Shows the scans of an archived document and afterwards records which files are left. The dialog
// works on the storage location given by TArquivamento, in the folder named after the document's
// id.
void TfrmGerenciamentoDeDocumentos::VerArquivos()
{
    const arquivo::TLinhaGerenciamento *l = linhaAtual();
    if (!l) {
        Local->MSG_OK(QStringLiteral("Selecione um contrato."));
        return;
    }
    if (!l->flArquivado) {
        Local->MSG_OK(QStringLiteral("Este contrato não foi arquivado, portando não tem arquivos digitais!"));
        return;
    }
    // Copied out because l points into the model's rows, and the dialog that follows runs an event
    // loop of its own.
    const int id = l->idDocumentoArquivo;
    ExecutaAcao([&] {
        arquivo::TArquivamento arq(Local->Armazenamento());
        TfrmVerArquivosNaNuvem v(this);
        v.BucketName = arq.LocalNaNuvem().Bucket;
        v.AWSRegion = arq.LocalNaNuvem().Regiao;
        v.AWSStorageEndpoint = arq.LocalNaNuvem().Endpoint;
        v.Pasta = QString::number(id);
        for (const QString &nome : arq.ArquivosGravados(id))
            v.Adiciona(nome, nome);
        v.exec();
        QStringList nomes;
        // The dialog may hold names with the document's folder in front. That prefix is cut, so
        // with a folder of "57/" the name "57/a.pdf" becomes "a.pdf"; names without it stay as
        // they are.
        const QString pasta = arquivo::TArquivamento::Pasta(id);
        for (const auto &e : v.ListaDeArquivos) {
            QString n = e.first;
            if (n.startsWith(pasta))
                n = n.mid(pasta.size());
            nomes << n;
        }
        // Runs after the dialog closes, whatever its result, with the full list of remaining names
        // and not just the changes.
        arq.SincronizaArquivosDigitais(id, nomes);
    });
}

// Undoes the archiving after a confirmation. Two kinds of failure are kept apart: an exception
// leaves ok false and ends the method without a reload, while a text returned in falha comes from
// a call that did finish, so the list is read again and that text is shown instead of the success
// message.
void TfrmGerenciamentoDeDocumentos::Desfazer()
{
    const arquivo::TLinhaGerenciamento *l = linhaAtual();
    if (!l) {
        Local->MSG_OK(QStringLiteral("Selecione um contrato para desfazer o arquivamento."));
        return;
    }
    if (!l->flArquivado) {
        Local->MSG_OK(QStringLiteral("Este contrato não foi arquivado ainda!"));
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente desfazer este arquivamento?")) != mrYes)
        return;
    // Copied before the work starts, as the reload below replaces the rows that l points into.
    const int id = l->idDocumentoArquivo;
    QString falha;
    bool ok = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ExecutaAcao([&] {
        falha = arquivo::TArquivamento(Local->Armazenamento()).DesfazArquivamento(id);
        ok = true;
    });
    // Override cursors are stacked, so this must run exactly once for the one set above; it
    // therefore comes before the early return for a failed action.
    QApplication::restoreOverrideCursor();
    if (!ok)
        return;
    // Reloaded before the message, so the user already sees the new state behind it.
    ExecutaAcao([this] { MontaLista(); });
    if (!falha.isEmpty())
        Local->MSG_OK(falha, true);
    else
        Local->MSG_OK(QStringLiteral("Operação concluída!"));
}
