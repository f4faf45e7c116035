/*
 * Lets the user filter protocols, tick some of them and choose a department and a responsible
 * person for adding them to a sprint. The constructor builds the widgets and sets the default
 * filters, and FormShow runs the first search. MontaProtocolos reads the filters, queries through
 * TSprint and fills the visible list and Protocolos in step, so a row's index finds its record in
 * both. OK checks the choices and closes with 1, while Cancelar closes with 2; nothing is written
 * to the database here.
 */
#include "admin/sprints/frmIncluirProtocoloNoSprint.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/DataEdt.h"

#include "admin/sprints/Sprint.h"
#include "admin/protocolos/frameVisualizarProtocolo.h"
#include "core/ui/IntegerEdt.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/db/Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Fills a combo from a query, using the first selected column as the key and the second as the
// text. The order of columns in each SELECT passed here therefore matters, while their names do
// not.
void monta(QComboBox *cbb, const QString &padrao, const QString &sql, const QVariantMap &p = {})
{
    auto q = Local->NovaQuery(sql, nullptr, p);
    ui::MontaCbb(padrao, q->fieldNames().value(0), q->fieldNames().value(1), cbb, q.get(), true);
}
// Text that is empty or not a real date, such as 31/02/2024, gives an invalid QDate rather than an
// error.
QDate dataDoCampo(const QLineEdit *e) { return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy")); }
} // namespace

TfrmIncluirProtocoloNoSprint::TfrmIncluirProtocoloNoSprint(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmIncluirProtocoloNoSprint"));
    FechaComEsc = true;
    setWindowTitle(QStringLiteral("Incluir Protocolo no Sprint"));
    setMinimumSize(800, 600);
    auto *v = new QVBoxLayout(this);
    auto *filtros = new QGroupBox(QStringLiteral("Filtros para listar os protocolos"), this);
    auto *g = new QGridLayout(filtros);
    auto rotulo = [&](const QString &t, int r, int c) { g->addWidget(new QLabel(t, filtros), r, c); };
    auto data = [&](const QString &t, int c) {
        rotulo(t, 0, c);
        auto *e = new TDataEdt(filtros);
        // Lifts any maximum width the date field may have, so it can fill its grid column.
        e->setMaximumWidth(QWIDGETSIZE_MAX);
        g->addWidget(e, 1, c);
        return e;
    };
    // Puts the label in row r and the combo in row r + 1, so each call takes two grid rows. With r
    // = 2 it fills rows 2 and 3, which is why the title label starts at row 4.
    auto combo = [&](const QString &t, int r, int c) {
        rotulo(t, r, c);
        auto *cb = new QComboBox(filtros);
        g->addWidget(cb, r + 1, c);
        return cb;
    };
    edtDtInicio = data(QStringLiteral("Data de Início"), 0);
    edtDtFim = data(QStringLiteral("Data de Fim"), 1);
    cmbDestino = combo(QStringLiteral("Destino"), 0, 2);
    cmbAssunto = combo(QStringLiteral("Assunto"), 0, 3);
    cmbFilial = combo(QStringLiteral("Filial do protocolo"), 2, 0);
    cmbStatusSolicitacao = combo(QStringLiteral("Status da Solicitação"), 2, 1);
    cmbStatusProducao = combo(QStringLiteral("Status da Produção"), 2, 2);
    cmbSolicitante = combo(QStringLiteral("Solicitante"), 2, 3);
    rotulo(QStringLiteral("Título"), 4, 0);
    edtDsTitulo = new QLineEdit(filtros);
    g->addWidget(edtDsTitulo, 5, 0, 1, 2);
    rotulo(QStringLiteral("Número"), 4, 2);
    edtNnProtocolo = new TIntegerEdt(filtros);
    g->addWidget(edtNnProtocolo, 5, 2);
    chbNaoEstaoEmSprint = new QCheckBox(QStringLiteral("Protocolos que não estão em algum sprint"), filtros);
    g->addWidget(chbNaoEstaoEmSprint, 6, 0, 1, 2);
    auto *btnAtualizarLista = new QPushButton(QStringLiteral("Atualizar lista"), filtros);
    g->addWidget(btnAtualizarLista, 6, 3);
    v->addWidget(filtros);

    auto *defs = new QGroupBox(QStringLiteral("Definições"), this);
    auto *gd = new QGridLayout(defs);
    gd->addWidget(new QLabel(QStringLiteral("Departamento"), defs), 0, 0);
    cmbFiltroDepartamento = new QComboBox(defs);
    gd->addWidget(cmbFiltroDepartamento, 1, 0);
    gd->addWidget(new QLabel(QStringLiteral("Responsável"), defs), 0, 1);
    cmbResponsavel = new QComboBox(defs);
    gd->addWidget(cmbResponsavel, 1, 1);
    v->addWidget(defs);

    v->addWidget(new QLabel(QStringLiteral("Marque os protocolos a incluir"), this));
    lsvProtocolos = new TArvoreMarcavel(this, {QStringLiteral("Nº Protocolo"), QStringLiteral("Dt. Protocolo"),
                                                QStringLiteral("Título"), QStringLiteral("Solicitante"), QStringLiteral("Filial"),
                                                QStringLiteral("Empresa"), QStringLiteral("Status da Solicitação"),
                                                QStringLiteral("Status da Produção")});
    v->addWidget(lsvProtocolos, 1);
    chbMarcarTodos = new QCheckBox(QStringLiteral("Marcar todos"), this);
    lblQtProtocolos = new QLabel(this);
    auto *legenda = new QLabel(QStringLiteral("LEGENDA: Texto em azul: O protocolo está em um sprint  |  Clique duplo para visualizar o protocolo"), this);
    auto *h = new TLinhaDeBotoes(this, {{QStringLiteral("btnOK"), QStringLiteral("OK")},
                                        {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar")}});
    auto *btnOK = (*h)[0];
    auto *btnCancelar = (*h)[1];
    // The three inserts at 0, 1 and 2 keep the check box, the count and the legend left of the
    // buttons, and the stretch at 3 separates the two groups.
    h->insertWidget(0, chbMarcarTodos);
    h->insertWidget(1, lblQtProtocolos);
    h->insertWidget(2, legenda);
    h->insertStretch(3);
    v->addLayout(h);

    connect(btnAtualizarLista, &QPushButton::clicked, this, [this] { MontaProtocolos(); });
    // activated is emitted for user choices only, not for setCurrentIndex, so the constructor has
    // to call the dependent Monta methods itself.
    connect(cmbDestino, &QComboBox::activated, this, [this] { MontaAssuntos(); });
    connect(cmbStatusSolicitacao, &QComboBox::activated, this, [this] { MontaStatusProducao(); });
    connect(cmbFiltroDepartamento, &QComboBox::activated, this, [this] { MontaResponsaveis(); });
    connect(chbMarcarTodos, &QCheckBox::toggled, lsvProtocolos, &TArvoreMarcavel::MarcaTodos);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Fecha(2); });
    connect(lsvProtocolos, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *it) {
        // The row index is used directly on Protocolos. This holds because rows are added only at
        // top level and in the same order as the records; sorting the widget alone would open the
        // wrong protocol.
        const TproProtocolo &p = Protocolos[lsvProtocolos->indexOfTopLevelItem(it)];
        // The window lives on the stack, so it is destroyed, together with the layout and frame it
        // owns, when exec returns.
        TfrmSimples janela(this);
        // The number is replaced first, then the title and the requester in a single arg call.
        // Because of that, a title containing "%3" is shown as typed and not taken for a
        // placeholder.
        janela.setWindowTitle(QStringLiteral("Protocolo Nº %1  -  %2   (%3)").arg(p.nnProtocolo).arg(p.dsTitulo, p.nmSolicitante));
        janela.resize(735, 450);
        auto *l = new QVBoxLayout(&janela);
        auto *frame = new TframeVisualizarProtocolo(&janela);
        l->addWidget(frame);
        // The key must be in place before the three Monta calls, since they receive no argument
        // telling them which protocol to load.
        frame->idProtocolo = p.idProtocolo;
        frame->PgcProtocolo->setCurrentIndex(0);
        frame->MontaProtocolo();
        frame->MontaAnexos();
        frame->MontaHistorico();
        janela.exec();
    });

    // Filters start at their defaults every time.
    monta(cmbDestino, QStringLiteral("-- Todos os Destinos --"), QStringLiteral("SELECT idDestino, nmDestino FROM proDestino ORDER BY nmDestino"));
    cmbDestino->setCurrentIndex(qMax(0, ui::CbbIndiceDoObjeto(cmbDestino, 1)));
    // Has to follow the destination preselection, because the subject query uses the key currently
    // chosen there.
    MontaAssuntos();
    monta(cmbFilial, QStringLiteral("-- Todos as Filiais --"), QStringLiteral("SELECT idFilial, nmFilial FROM tbgFilial ORDER BY nmFilial"));
    monta(cmbStatusSolicitacao, QStringLiteral("-- Todos os Status --"),
          QStringLiteral("SELECT idStatusSolicitacao, nmStatusSolicitacao FROM proStatusSolicitacao ORDER BY nmStatusSolicitacao"));
    cmbStatusSolicitacao->setCurrentIndex(qMax(0, ui::CbbIndiceDoObjeto(cmbStatusSolicitacao, 1)));
    // Runs after the request status is preselected, for the same reason: the production statuses
    // are narrowed by that choice.
    MontaStatusProducao();
    monta(cmbSolicitante, QStringLiteral("-- Todos os Solicitantes --"),
          QStringLiteral("SELECT DISTINCT P.idPessoa, P.nmPessoa FROM tbgPessoa P JOIN proProtocolo PR ON PR.idSolicitante = P.idPessoa"
                         " ORDER BY P.nmPessoa"));
    monta(cmbFiltroDepartamento, QStringLiteral("-- Todos os Departamentos --"),
          QStringLiteral("SELECT idUnidadeFilial, dsUnidade FROM dbFolha.folUnidadeFilial ORDER BY dsUnidade"));
    MontaResponsaveis();
    // Ticking this box does not start a search; the value is read the next time MontaProtocolos
    // runs, first from FormShow.
    chbNaoEstaoEmSprint->setChecked(true);
}

// Rebuilds the subjects for the chosen destination. Refilling the combo discards the subject
// picked before, which might not belong to the new destination.
void TfrmIncluirProtocoloNoSprint::MontaAssuntos()
{
    monta(cmbAssunto, QStringLiteral("-- Todos os Assuntos --"),
          QStringLiteral("SELECT idAssunto, dsAssunto FROM proAssuntoDestino WHERE idDestino = :idDestino ORDER BY dsAssunto"),
          {{QStringLiteral("idDestino"), ui::CbbChave(cmbDestino)}});
}

// Lists production statuses that depend on the request status. A key of 0 or less makes the first
// SQL condition true and returns them all; a key of 2 returns only rows whose idStatusSolicitacao
// is 2.
void TfrmIncluirProtocoloNoSprint::MontaStatusProducao()
{
    const int ss = ui::CbbChave(cmbStatusSolicitacao);
    monta(cmbStatusProducao, QStringLiteral("-- Todos os Status --"),
          QStringLiteral("SELECT idStatusProducao, nmStatusProducao FROM proStatusProducao"
                         " WHERE (:ss <= 0 OR idStatusSolicitacao = :ss) ORDER BY idStatusProducao"),
          {{QStringLiteral("ss"), ss}});
}

void TfrmIncluirProtocoloNoSprint::MontaResponsaveis()
{
    auto q = TSprint::Responsaveis(ui::CbbChave(cmbFiltroDepartamento));
    ui::MontaCbb(QStringLiteral("-- Selecione o Responsável --"), QStringLiteral("idUsuario"), QStringLiteral("nmUsuario"),
                    cmbResponsavel, q.get(), true);
}

void TfrmIncluirProtocoloNoSprint::FormShow()
{
    TfrmSimples::FormShow();
    // Restores the saved size but never goes below 800 x 600, the minimum set in the constructor:
    // a stored width of 640 becomes 800. Without an Ini the current size is kept.
    if (Local->Ini)
        resize(qMax(800, Local->Ini->ReadInteger(QStringLiteral("Cadastro de Sprint - Tela de Adicionar"), QStringLiteral("Width"), 800)),
               qMax(600, Local->Ini->ReadInteger(QStringLiteral("Cadastro de Sprint - Tela de Adicionar"), QStringLiteral("Height"), 600)));
    // Searches on every showing, so the list reflects the current database contents and filters.
    MontaProtocolos();
}

void TfrmIncluirProtocoloNoSprint::FormClose(TCloseAction &Action)
{
    TfrmSimples::FormClose(Action);
    // Saves under the same section and keys that FormShow reads; the names must be changed in both
    // places together.
    if (Local->Ini) {
        Local->Ini->WriteInteger(QStringLiteral("Cadastro de Sprint - Tela de Adicionar"), QStringLiteral("Width"), width());
        Local->Ini->WriteInteger(QStringLiteral("Cadastro de Sprint - Tela de Adicionar"), QStringLiteral("Height"), height());
    }
}

// Collects the filters, runs the query and rebuilds the rows. Ticks made earlier are lost, since
// every row is created again unticked.
void TfrmIncluirProtocoloNoSprint::MontaProtocolos()
{
    TFiltroInclusao f;
    f.dtInicio = dataDoCampo(edtDtInicio);
    f.dtFim = dataDoCampo(edtDtFim);
    f.idDestino = ui::CbbChave(cmbDestino);
    f.idAssunto = ui::CbbChave(cmbAssunto);
    f.idFilial = ui::CbbChave(cmbFilial);
    f.idStatusSolicitacao = ui::CbbChave(cmbStatusSolicitacao);
    f.idStatusProducao = ui::CbbChave(cmbStatusProducao);
    f.idSolicitante = ui::CbbChave(cmbSolicitante);
    f.dsTitulo = edtDsTitulo->text();
    f.nnProtocolo = edtNnProtocolo->Valor();
    f.somenteForaDeSprint = chbNaoEstaoEmSprint->isChecked();
    auto q = TSprint::ProtocolosParaIncluir(f, Local);
    // The widget and Protocolos are emptied together because all lookups rely on both having the
    // same length and order.
    lsvProtocolos->clear();
    Protocolos.clear();
    for (q->first(); !q->eof(); q->next()) {
        TproProtocolo p;
        p.idProtocolo = q->fieldByName(QStringLiteral("idProtocolo")).asInteger();
        p.nnProtocolo = q->fieldByName(QStringLiteral("nnProtocolo")).asInteger();
        p.dsTitulo = q->fieldByName(QStringLiteral("dsTitulo")).asString();
        p.idStatusSolicitacao = q->fieldByName(QStringLiteral("idStatusSolicitacao")).asInteger();
        p.idStatusProducao = q->fieldByName(QStringLiteral("idStatusProducao")).asInteger();
        p.nmStatusSolicitacao = q->fieldByName(QStringLiteral("nmStatusSolicitacao")).asString();
        p.nmStatusProducao = q->fieldByName(QStringLiteral("nmStatusProducao")).asString();
        p.dsSolicitacao = q->fieldByName(QStringLiteral("dsSolicitacao")).asString();
        p.nmSolicitante = q->fieldByName(QStringLiteral("nmSolicitante")).asString();
        // Exactly one record is appended for each row created. Skipping either one for some result
        // would shift every later index.
        Protocolos << p;
        auto *it = new QTreeWidgetItem(lsvProtocolos, {QString::number(p.nnProtocolo),
                                                       q->fieldByName(QStringLiteral("dtProtocolo")).asDateTime().toString(QStringLiteral("dd/MM/yyyy")),
                                                       p.dsTitulo, p.nmSolicitante, q->fieldByName(QStringLiteral("nmFilial")).asString(),
                                                       q->fieldByName(QStringLiteral("nmFantasia")).asString(), p.nmStatusSolicitacao,
                                                       p.nmStatusProducao});
        it->setCheckState(0, Qt::Unchecked);
        const int qtSprint = q->fieldByName(QStringLiteral("qtSprint")).asInteger();
        // Keeps the sprint count on column 2 as hidden data, since no column displays it.
        it->setData(2, Qt::UserRole, qtSprint);
        // Colours every cell when the protocol is in at least one sprint, as the legend explains;
        // with a count of 0 the default colour stays.
        if (qtSprint >= 1)
            for (int c = 0; c < lsvProtocolos->columnCount(); ++c)
                it->setForeground(c, QBrush(Qt::blue));
    }
    lblQtProtocolos->setText(QStringLiteral("Quantidade: ") + QString::number(Protocolos.size()));
}

// Returns copies of the ticked records in list order, matching row i to Protocolos[i]. With rows 0
// and 2 ticked, the result holds Protocolos[0] and Protocolos[2]; with none ticked it is empty.
QList<TproProtocolo> TfrmIncluirProtocoloNoSprint::Marcados() const
{
    QList<TproProtocolo> r;
    for (int i = 0; i < lsvProtocolos->topLevelItemCount(); ++i)
        if (lsvProtocolos->topLevelItem(i)->checkState(0) == Qt::Checked)
            r << Protocolos[i];
    return r;
}

void TfrmIncluirProtocoloNoSprint::btnOKClick()
{
    if (Marcados().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Marque pelo menos um protocolo na lista"), true);
        return;
    }
    if (cmbFiltroDepartamento->currentIndex() <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione o departamento."), true);
        cmbFiltroDepartamento->setFocus();
        return;
    }
    // Reached only when both checks pass, so a result of 1 means that at least one protocol is
    // ticked and a department is chosen.
    Fecha(1);
}
