/*
 * Modal editor for one protocol within a sprint, combining the protocol's own details, its sprint
 * fields and its list of activities. FormShow fills the widgets from ids that must already be set
 * on the form, so those ids have to be assigned before it is shown. Activity actions are sent to
 * TSprint at once, then the list is reloaded or patched and the progress recalculated from the
 * Atividades list, whose order matches the rows on screen. The remaining fields are only validated
 * by btnOKClick, which closes with 1 and leaves their values in the widgets. Cancelling closes
 * with 2 and does not undo activity changes.
 */
#include "admin/sprints/frmEditarProtocoloNoSprint.h"
#include "core/ui/DataEdt.h"
#include "core/Operacoes.h"
#include "core/ui/LinhaDeBotoes.h"

#include "admin/protocolos/frameVisualizarProtocolo.h"
#include "admin/protocolos/frmEditaAtividadeProtocolo.h"
#include "core/ui/IntegerEdt.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/db/Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Tells a filled date field from a blank one: text holding only separators, such as "  /  /    ",
// has no digit and counts as blank, while "01/  /    " counts as filled and must then parse as a
// date.
bool temDigito(const QString &t)
{
    // Static, so the pattern is built once and reused by later calls.
    static const QRegularExpression d(QStringLiteral("\\d"));
    return t.contains(d);
}
} // namespace

// Builds the widgets and wires the signals only; no data is read here, because the ids the queries
// depend on are used later, in FormShow.
TfrmEditarProtocoloNoSprint::TfrmEditarProtocoloNoSprint(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmEditarProtocoloNoSprint"));
    FechaComEsc = true;
    setWindowTitle(QStringLiteral("Editar Protocolo do Sprint"));
    auto *v = new QVBoxLayout(this);
    edtTitulo = new QLineEdit(this);
    edtTitulo->setFrame(false);
    edtTitulo->setReadOnly(true);
    // Read-only and without focus, so the title looks like a label and is skipped when tabbing.
    edtTitulo->setFocusPolicy(Qt::NoFocus);
    edtTitulo->setStyleSheet(QStringLiteral("color: #0080FF;"));
    v->addWidget(edtTitulo);
    frameVisualizarProtocolo1 = new TframeVisualizarProtocolo(this);
    v->addWidget(frameVisualizarProtocolo1, 1);

    auto *ps = new QGroupBox(QStringLiteral("Protocolo no Sprint"), this);
    auto *g = new QGridLayout(ps);
    g->addWidget(new QLabel(QStringLiteral("Departamento"), ps), 0, 0);
    cmbFiltroDepartamento = new QComboBox(ps);
    g->addWidget(cmbFiltroDepartamento, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Responsável"), ps), 0, 1);
    cmbResponsavel = new QComboBox(ps);
    g->addWidget(cmbResponsavel, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Prioridade"), ps), 0, 2);
    edtNrPrioridade = new TIntegerEdt(ps);
    g->addWidget(edtNrPrioridade, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Dt. Previsão"), ps), 0, 3);
    edtDtPrevisao = new TDataEdt(ps);
    g->addWidget(edtDtPrevisao, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Observações"), ps), 2, 0);
    mmoDsObservacoes = new QPlainTextEdit(ps);
    mmoDsObservacoes->setMaximumHeight(60);
    g->addWidget(mmoDsObservacoes, 3, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Usuário que inseriu o protocolo no Sprint"), ps), 4, 0);
    lblUsuarioInseriu = new QLabel(ps);
    g->addWidget(lblUsuarioInseriu, 4, 1, 1, 3);
    v->addWidget(ps);

    auto *at = new QGroupBox(QStringLiteral("Atividades"), this);
    auto *ha = new QHBoxLayout(at);
    lsvAtividades = ui::NovaListaDeLinhas(at, {QStringLiteral("Atividade"), QStringLiteral("Peso"), QStringLiteral("Previsão")});
    lsvAtividades->installEventFilter(this);
    ha->addWidget(lsvAtividades, 1);
    Gauge1 = new QProgressBar(at);
    Gauge1->setOrientation(Qt::Vertical);
    Gauge1->setTextVisible(false);
    // The gauge works in percent, so values given to it are kept within 0 to 100.
    Gauge1->setRange(0, 100);
    ha->addWidget(Gauge1);
    // The buttons are reached below by position, so the order of this list must match the indexes
    // 0 to 6 in the connect calls.
    auto *botoes = new TLinhaDeBotoes(at, {{QStringLiteral("btnAdicionar"), QStringLiteral("Adicionar")},
                                           {QStringLiteral("btnRemover"), QStringLiteral("Remover")},
                                           {QStringLiteral("btnEditar"), QStringLiteral("Editar")},
                                           {QStringLiteral("btnAcima"), QStringLiteral("↑")},
                                           {QStringLiteral("btnAbaixo"), QStringLiteral("↓")},
                                           {QStringLiteral("btnConcluida"), QStringLiteral("Concluida")},
                                           {QStringLiteral("btnNaoConcluida"), QStringLiteral("Não Concluída")}},
                                      QBoxLayout::TopToBottom);
    ha->addLayout(botoes);
    v->addWidget(at);
    // Tells the user that activity changes are stored immediately, unlike the fields that wait for
    // OK.
    v->addWidget(new QLabel(QStringLiteral("OBS: as ações na lista de Atividades são efetivadas independente de clicar em \"OK\""), this));

    auto *baixo = new QHBoxLayout();
    baixo->addWidget(new QLabel(QStringLiteral("Progresso (%)"), this));
    edtNrProgresso = new TIntegerEdt(this);
    baixo->addWidget(edtNrProgresso);
    baixo->addWidget(new QLabel(QStringLiteral("Dt. Entrega"), this));
    edtDtEntrega = new TDataEdt(this);
    baixo->addWidget(edtDtEntrega);
    baixo->addWidget(new QLabel(QStringLiteral("Status da Produção"), this));
    cmbStatusProducao = new QComboBox(this);
    baixo->addWidget(cmbStatusProducao);
    auto *confirma = new TLinhaDeBotoes(this, {{QStringLiteral("btnOK"), QStringLiteral("OK")},
                                               {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar")}});
    // Index 0 is OK and 1 is Cancelar, following the order of the list above.
    auto *ok = (*confirma)[0];
    auto *cancelar = (*confirma)[1];
    baixo->addLayout(confirma);
    v->addLayout(baixo);

    connect((*botoes)[0], &QPushButton::clicked, this, [this] { AdicionarAtividade(); });
    connect((*botoes)[1], &QPushButton::clicked, this, [this] { RemoverAtividade(); });
    connect((*botoes)[2], &QPushButton::clicked, this, [this] { EditarAtividade(); });
    connect((*botoes)[3], &QPushButton::clicked, this, [this] { MoveAtividade(true); });
    connect((*botoes)[4], &QPushButton::clicked, this, [this] { MoveAtividade(false); });
    connect((*botoes)[5], &QPushButton::clicked, this, [this] { ConcluiAtividade(true); });
    connect((*botoes)[6], &QPushButton::clicked, this, [this] { ConcluiAtividade(false); });
    // Double click toggles completion: the current flag is read from the record at the selected
    // row and its opposite is passed on.
    connect(lsvAtividades, &QTreeWidget::itemDoubleClicked, this, [this] {
        const int i = AtividadeSelecionada();
        if (i >= 0)
            ConcluiAtividade(!Atividades[i].flConcluida);
    });
    // The field accepts free typing, so the gauge value is clamped: 150 shows as 100 and -5 as 0.
    // The text itself stays as typed and is checked on OK.
    connect(edtNrProgresso, &QLineEdit::textChanged, this, [this] { Gauge1->setValue(qBound(0, edtNrProgresso->Valor(), 100)); });
    // activated fires on a user's choice and not on setCurrentIndex, which is why FormShow calls
    // MontaResponsaveis itself after selecting the department.
    connect(cmbFiltroDepartamento, &QComboBox::activated, this, [this] { MontaResponsaveis(); });
    connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(cancelar, &QPushButton::clicked, this, [this] { Fecha(2); });
}

// Single point through which the activity dialog is run: a handler in ExecutaDialogo, when set,
// replaces exec() and supplies the result. Callers treat 1 as accepted and anything else as
// cancelled.
int TfrmEditarProtocoloNoSprint::executa(TfrmEditaAtividadeProtocolo &d)
{
    return ExecutaDialogo ? ExecutaDialogo(&d) : d.exec();
}

// Loads everything in dependency order: the protocol frame before the title that reads its fields,
// and the department before the list of responsible users that is filtered by it.
void TfrmEditarProtocoloNoSprint::FormShow()
{
    TfrmSimples::FormShow();
    // Local->Ini may be null; the form then keeps its current size. With an Ini but no saved size,
    // 770 by 700 is used.
    if (Local->Ini)
        resize(Local->Ini->ReadInteger(QStringLiteral("Editar Protocolo"), QStringLiteral("Width"), 770),
               Local->Ini->ReadInteger(QStringLiteral("Editar Protocolo"), QStringLiteral("Height"), 700));
    // The frame needs the id before its Monta methods run.
    frameVisualizarProtocolo1->idProtocolo = idProtocolo;
    frameVisualizarProtocolo1->PgcProtocolo->setCurrentIndex(0);
    frameVisualizarProtocolo1->MontaProtocolo();
    frameVisualizarProtocolo1->MontaAnexos();
    frameVisualizarProtocolo1->MontaHistorico();
    // Built from the frame's fields once they are filled, plus the requester's name looked up by
    // query, giving the form "Nº 123  -  Title  (Requester)". The name defaults to an empty
    // string, leaving empty parentheses.
    edtTitulo->setText(QStringLiteral("Nº ") + frameVisualizarProtocolo1->edtNnProtocolo->text() + QStringLiteral("  -  ") +
                       frameVisualizarProtocolo1->edtTitulo->text() + QStringLiteral("  (") +
                       Local->Volte(QStringLiteral("SELECT P.nmPessoa FROM proProtocolo R JOIN tbgPessoa P ON P.idPessoa = R.idSolicitante"
                                                   " WHERE R.idProtocolo = :id"),
                                    QStringLiteral("nmPessoa"), QVariantMap{{QStringLiteral("id"), idProtocolo}}, QString())
                           .toString() +
                       QStringLiteral(")"));

    auto q = Local->NovaQuery(QStringLiteral("SELECT idUnidadeFilial, dsUnidade FROM dbFolha.folUnidadeFilial ORDER BY dsUnidade"));
    ui::MontaCbb(QStringLiteral("-- Todos os Departamentos --"), QStringLiteral("idUnidadeFilial"), QStringLiteral("dsUnidade"),
                    cmbFiltroDepartamento, q.get(), true);
    // If the department is not in the list, the negative index is raised to 0, so the first row is
    // selected instead of none.
    if (idDepartamento > 0)
        cmbFiltroDepartamento->setCurrentIndex(qMax(0, ui::CbbIndiceDoObjeto(cmbFiltroDepartamento, idDepartamento)));
    MontaResponsaveis();

    // Status and the combo are cleared together and filled in the same loop, so that combo index i
    // is Status[i]; StatusEscolhido relies on this. Clearing also avoids duplicates if the form is
    // shown again.
    Status.clear();
    cmbStatusProducao->clear();
    auto s = Local->NovaQuery(QStringLiteral("SELECT idStatusProducao, nmStatusProducao, idStatusSolicitacao FROM proStatusProducao"
                                             " ORDER BY cdOrdem, idStatusProducao"));
    for (s->first(); !s->eof(); s->next()) {
        Status << TStatusProducao{s->fieldByName(QStringLiteral("idStatusProducao")).asInteger(),
                                  s->fieldByName(QStringLiteral("nmStatusProducao")).asString(),
                                  s->fieldByName(QStringLiteral("idStatusSolicitacao")).asInteger()};
        cmbStatusProducao->addItem(Status.last().nmStatusProducao, Status.last().idStatusProducao);
        // Selects the row just added when it is the protocol's current status.
        if (Status.last().idStatusProducao == idStatusProducao)
            cmbStatusProducao->setCurrentIndex(cmbStatusProducao->count() - 1);
    }
    MontaAtividades();
    // Without this permission the responsible user and the priority can be seen but not changed;
    // the other fields stay enabled.
    const bool pode = Local->TemPermissao(op::AlterarResponsavelNoSprint);
    cmbResponsavel->setEnabled(pode);
    edtNrPrioridade->setEnabled(pode);
    // Sets the gauge from the value already in the field, since textChanged does not fire when
    // nothing changes. Progress is not recalculated on opening, so a stored figure survives until
    // an activity action.
    Gauge1->setValue(qBound(0, edtNrProgresso->Valor(), 100));
}

// Saves the window size under the same keys that FormShow reads, so the next opening restores it.
void TfrmEditarProtocoloNoSprint::FormClose(TCloseAction &Action)
{
    TfrmSimples::FormClose(Action);
    if (Local->Ini) {
        Local->Ini->WriteInteger(QStringLiteral("Editar Protocolo"), QStringLiteral("Width"), width());
        Local->Ini->WriteInteger(QStringLiteral("Editar Protocolo"), QStringLiteral("Height"), height());
    }
}

// Delete removes the selected activity only while the list has focus, so the key keeps its normal
// use in the text fields.
void TfrmEditarProtocoloNoSprint::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Delete && lsvAtividades->hasFocus()) {
        // The key is cleared before the removal, marking it as consumed for whoever reads Key
        // afterwards.
        Key = 0;
        RemoverAtividade();
    }
}

// Reloads the responsible users for the department chosen in the filter.
void TfrmEditarProtocoloNoSprint::MontaResponsaveis()
{
    auto q = TSprint::Responsaveis(ui::CbbChave(cmbFiltroDepartamento));
    ui::MontaCbb(QStringLiteral("-- Selecione um Responsável --"), QStringLiteral("idUsuario"), QStringLiteral("nmUsuario"),
                    cmbResponsavel, q.get(), true);
    // The current responsible user is preselected only while the filter is on the protocol's own
    // department; after switching to another one, the user has to choose again. A user missing
    // from the list falls back to row 0.
    if (idUsuarioResponsavel > 0 && ui::CbbChave(cmbFiltroDepartamento) == idDepartamento)
        cmbResponsavel->setCurrentIndex(qMax(0, ui::CbbIndiceDoObjeto(cmbResponsavel, idUsuarioResponsavel)));
}

// Reloads the activities and rebuilds the rows in the same order, so row i always shows
// Atividades[i]. Clearing the list drops the selection, so a caller that needs it must set it
// again.
void TfrmEditarProtocoloNoSprint::MontaAtividades()
{
    Atividades = TSprint::Atividades(idProtocoloSprint);
    lsvAtividades->clear();
    for (const TproAtividade &a : Atividades) {
        auto *it = new QTreeWidgetItem(lsvAtividades, {a.dsAtividade, QString::number(a.nrPeso), TSprint::FormataData(a.dtPrevisao)});
        it->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        // The check mark is added to the displayed text only; dsAtividade stays unchanged, so it
        // never reaches the stored record.
        if (a.flConcluida)
            it->setText(0, QStringLiteral("✔ ") + a.dsAtividade);
    }
}

// Returns the selected row as an index into Atividades, or -1 when there is none.
int TfrmEditarProtocoloNoSprint::AtividadeSelecionada() const
{
    const QTreeWidgetItem *it = lsvAtividades->currentItem();
    // A current item can exist without being selected, so both are required. The cast is needed
    // because indexOfTopLevelItem takes a non-const pointer, and the item is not modified.
    return it && it->isSelected() ? lsvAtividades->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(it)) : -1;
}

// Derives progress from the weights and completion flags in Atividades, so the list must be up to
// date before the call. The result replaces any figure typed by hand.
void TfrmEditarProtocoloNoSprint::CalculaProgresso()
{
    QVector<TPesoAtividade> pesos;
    for (const TproAtividade &a : Atividades)
        pesos << TPesoAtividade{a.nrPeso, a.flConcluida};
    const int p = TSprint::CalculaProgresso(pesos);
    edtNrProgresso->setValor(p);
    Gauge1->setValue(p);
    // On reaching 100 the delivery date is filled with the server's date, but only if blank: a
    // date already entered is kept, and falling below 100 later does not erase it.
    if (p == 100 && !temDigito(edtDtEntrega->text()))
        edtDtEntrega->setText(Local->DataServidor().toString(QStringLiteral("dd/MM/yyyy")));
}

// Copies the latest forecast date among the activities into the protocol's forecast field. TSprint
// is asked by id, so activity changes must be saved first. With no date found, the field keeps its
// content.
void TfrmEditarProtocoloNoSprint::AtualizaPrevisao()
{
    const QDateTime d = TSprint::MaiorPrevisao(idProtocoloSprint);
    if (!TSprint::DataVazia(d))
        edtDtPrevisao->setText(TSprint::FormataData(d));
}

void TfrmEditarProtocoloNoSprint::AdicionarAtividade()
{
    TfrmEditaAtividadeProtocolo d(this);
    // A new activity starts with weight 1.
    d.edtNrPeso->setValor(1);
    if (executa(d) != 1)
        return;
    // Only the description, weight and forecast are taken from the dialog; the other fields keep
    // the record's defaults.
    TproAtividade a;
    a.idProtocoloSprint = idProtocoloSprint;
    a.dsAtividade = d.edtDsAtividade->text();
    a.nrPeso = d.edtNrPeso->Valor();
    a.dtPrevisao = d.Previsao();
    TSprint::IncluiAtividade(a);
    // Reload first, because the progress is calculated from the refreshed list.
    MontaAtividades();
    CalculaProgresso();
    AtualizaPrevisao();
}

void TfrmEditarProtocoloNoSprint::EditarAtividade()
{
    const int i = AtividadeSelecionada();
    if (i < 0) {
        Local->MSG_OK(QStringLiteral("Selecione na lista a atividade que deseja alterar."), true);
        return;
    }
    // Works on a copy, so cancelling the dialog leaves the list untouched. Fields not read back
    // below, such as the id and the order, keep their stored values.
    TproAtividade a = Atividades[i];
    TfrmEditaAtividadeProtocolo d(this);
    d.edtDsAtividade->setText(a.dsAtividade);
    d.edtNrPeso->setValor(a.nrPeso);
    d.DefinePrevisao(a.dtPrevisao);
    d.chbFlConcluida->setChecked(a.flConcluida);
    d.edtNrOrdem->setValor(a.nrOrdem);
    if (executa(d) != 1)
        return;
    a.dsAtividade = d.edtDsAtividade->text();
    a.nrPeso = d.edtNrPeso->Valor();
    a.dtPrevisao = d.Previsao();
    a.flConcluida = d.chbFlConcluida->isChecked();
    TSprint::AlteraAtividade(a);
    MontaAtividades();
    CalculaProgresso();
    AtualizaPrevisao();
}

void TfrmEditarProtocoloNoSprint::RemoverAtividade()
{
    const int i = AtividadeSelecionada();
    if (i < 0) {
        Local->MSG_OK(QStringLiteral("Selecione na lista a atividade que deseja remover."), true);
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente remover esta atividade do protocolo?")) != mrYes)
        return;
    // The id is read from Atividades before the reload replaces the list.
    TSprint::RemoveAtividade(Atividades[i].idAtividade);
    MontaAtividades();
    CalculaProgresso();
}

// Marks the selected activity as done or not done, saves it and changes only its row text. Without
// a rebuild the selection stays, so the user can go on acting on the same row.
void TfrmEditarProtocoloNoSprint::ConcluiAtividade(bool concluida)
{
    const int i = AtividadeSelecionada();
    if (i < 0) {
        Local->MSG_OK(QStringLiteral("Selecione a atividade na lista."), true);
        return;
    }
    // The flag is set in the list itself, not in a copy, because CalculaProgresso reads it from
    // there.
    Atividades[i].flConcluida = concluida;
    TSprint::AlteraAtividade(Atividades[i]);
    lsvAtividades->topLevelItem(i)->setText(0, (concluida ? QStringLiteral("✔ ") : QString()) + Atividades[i].dsAtividade);
    CalculaProgresso();
}

// Swaps the selected activity with its neighbour. With three rows, moving row 2 up swaps it with
// row 1, while moving row 0 up gives -1 and moving row 2 down gives 3, both of which end in a
// message.
void TfrmEditarProtocoloNoSprint::MoveAtividade(bool acima)
{
    const int i = AtividadeSelecionada();
    if (i < 0) {
        Local->MSG_OK(QStringLiteral("Selecione na lista a atividade que deseja alterar a ordem."), true);
        return;
    }
    const int j = acima ? i - 1 : i + 1;
    if (j < 0 || j >= Atividades.size()) {
        Local->MSG_OK(acima ? QStringLiteral("Esta atividade já é a primeira da lista.") : QStringLiteral("Esta atividade já é a última da lista."));
        lsvAtividades->setCurrentItem(lsvAtividades->topLevelItem(i));
        return;
    }
    TSprint::TrocaOrdem(Atividades[i].idAtividade, Atividades[j].idAtividade);
    MontaAtividades();
    // The reload dropped the selection, so the target row is selected again and focused, which
    // lets the user press the button repeatedly to keep moving the activity.
    lsvAtividades->setCurrentItem(lsvAtividades->topLevelItem(j));
    lsvAtividades->setFocus();
}

// Returns the full record behind the chosen row, including idStatusSolicitacao, which the combo
// does not hold. Without a valid selection it returns a default-constructed record.
TStatusProducao TfrmEditarProtocoloNoSprint::StatusEscolhido() const
{
    const int i = cmbStatusProducao->currentIndex();
    return i >= 0 && i < Status.size() ? Status[i] : TStatusProducao{};
}

// Checks the fields in turn and stops at the first failure, showing a message, focusing the field
// and keeping the form open. It saves nothing itself.
void TfrmEditarProtocoloNoSprint::btnOKClick()
{
    const int progresso = edtNrProgresso->Valor();
    if (progresso < 0 || progresso > 100) {
        Local->MSG_OK(QStringLiteral("O progresso deve ser entre 0 e 100."), true);
        edtNrProgresso->setFocus();
        return;
    }
    // Row 0 counts as no choice, the same row MontaResponsaveis falls back to when the user is not
    // found.
    if (cmbResponsavel->currentIndex() <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione o responsável."), true);
        cmbResponsavel->setFocus();
        return;
    }
    if (cmbStatusProducao->currentIndex() <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione o Status."), true);
        cmbStatusProducao->setFocus();
        return;
    }
    // Both dates are optional: a field without digits is accepted as blank. Once a digit is
    // present, the text must be a real date in dd/MM/yyyy, so 31/02/2024 is refused.
    for (QLineEdit *e : {edtDtPrevisao, edtDtEntrega})
        if (temDigito(e->text()) && !QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy")).isValid()) {
            Local->MSG_OK(QStringLiteral("A data digitada é inválida"), true);
            e->setFocus();
            return;
        }
    Fecha(1);
}
