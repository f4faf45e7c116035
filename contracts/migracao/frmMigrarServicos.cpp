/*
 * Lets the user pick service groups, tick old services, choose a new one and start the migration.
 * The ticked groups feed both the list of old services and the combo of new ones, each with its
 * own pair of filters, so the groups must be loaded before either. Service ids travel as item data
 * behind the visible text and are read back when the migration runs. The click handler checks the
 * selections, MigrarServicos asks for confirmation, runs the work and reports it, and both lists
 * are then reloaded.
 */
#include "contracts/migracao/frmMigrarServicos.h"

#include "contracts/migracao/MigracaoServicos.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/util/Dinheiro.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/PecasDialogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmMigrarServicos);

namespace {

QCheckBox *caixa(QWidget *pai, const char *nome, const QString &texto, bool marcada)
{
    auto *c = Nomeado<QCheckBox>(pai, nome, texto);
    c->setChecked(marcada);
    return c;
}

QString valorEmReais(const QVariant &v)
{
    return QStringLiteral("R$ ") + util::Dinheiro::deVariant(v).formatado();
}

// A list of services that receives the focus makes its first row the current and selected one.
class PrimeiraLinhaAoEntrar : public QObject {
public:
    using QObject::QObject;
    // This reacts to each FocusIn, whatever caused it, so coming back to the list also returns to
    // the first row. The row count is checked first because an empty list has no item 0. Check
    // marks are not touched, and returning false lets the list handle the focus event as usual.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *lista = qobject_cast<QTreeWidget *>(o);
        if (e->type() == QEvent::FocusIn && lista && lista->topLevelItemCount() > 0) {
            lista->setCurrentItem(lista->topLevelItem(0));
            // Whether setCurrentItem also selects the row depends on the list's selection mode, so
            // the selection is set explicitly.
            lista->topLevelItem(0)->setSelected(true);
        }
        return false;
    }
};

} // namespace

TfrmMigrarServicos::TfrmMigrarServicos(QWidget *parent) : TfrmSimples(parent)
{
    // Closing the window deletes the object, so it must be created with new and its pointer must
    // not be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Migrar Serviços"));
    FechaComEsc = true;
    auto *raiz = new QVBoxLayout(this);

    auto *grupo = new QGroupBox(QStringLiteral("Filtragem dos serviços"), this);
    auto *vg = new QVBoxLayout(grupo);
    vg->addWidget(new QLabel(QStringLiteral("Exibir somente serviços dos grupos selecionados:"), grupo));
    clbVevevServico = new QListWidget(grupo);
    clbVevevServico->setObjectName(QStringLiteral("clbVevevServico"));
    vg->addWidget(clbVevevServico);
    // This initial tick is more than a caption state: MontaGrupos reads it to decide whether the
    // groups start ticked. Started unticked, the form would open with both lists empty and a
    // request to select a group.
    ChbMarcaDesmarcaTodos = caixa(grupo, "ChbMarcaDesmarcaTodos", QStringLiteral("Seleciona Todos"), true);
    vg->addWidget(ChbMarcaDesmarcaTodos);
    btnAtualizarLista = new QPushButton(QStringLiteral("Atualizar Lista"), grupo);
    btnAtualizarLista->setObjectName(QStringLiteral("btnAtualizarLista"));
    vg->addWidget(btnAtualizarLista);
    raiz->addWidget(grupo);

    raiz->addWidget(new QLabel(QStringLiteral("Selecione abaixo os serviços para serem migrados:"), this));
    // Captions are not edited.
    lsvServicos = ui::ListaSomenteLeitura(this, QStringLiteral("lsvServicos"),
                                          {QStringLiteral("Descrição"), QStringLiteral("Valor"), QStringLiteral("Único"),
                                           QStringLiteral("Qtd. Clientes*"), QStringLiteral("Ativo")});
    lsvServicos->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    // The filter has the form as its parent and is destroyed with it.
    lsvServicos->installEventFilter(new PrimeiraLinhaAoEntrar(this));
    raiz->addWidget(lsvServicos);
    auto *filtrosAntigo = new QHBoxLayout;
    // The old services start unfiltered, so inactive ones can be migrated away from, while the
    // combo of new services below starts limited to active ones.
    ChbExibirAtivoAntigo = caixa(this, "ChbExibirAtivoAntigo", QStringLiteral("Exibir Apenas Ativos"), false);
    ChbExibirUnicoAntigo = caixa(this, "ChbExibirUnicoAntigo", QStringLiteral("Exibir Apenas Único"), false);
    filtrosAntigo->addWidget(ChbExibirAtivoAntigo);
    filtrosAntigo->addWidget(ChbExibirUnicoAntigo);
    filtrosAntigo->addStretch();
    filtrosAntigo->addWidget(new QLabel(QStringLiteral("* Clientes ativos/negociação"), this));
    raiz->addLayout(filtrosAntigo);

    raiz->addWidget(new QLabel(QStringLiteral("Selecione abaixo o novo serviço:"), this));
    CmbNovoServico = new QComboBox(this);
    CmbNovoServico->setObjectName(QStringLiteral("CmbNovoServico"));
    raiz->addWidget(CmbNovoServico);
    auto *filtrosNovo = new QHBoxLayout;
    ChbExibirAtivoNovo = caixa(this, "ChbExibirAtivoNovo", QStringLiteral("Exibir Apenas Ativos"), true);
    ChbExibirUnicoNovo = caixa(this, "ChbExibirUnicoNovo", QStringLiteral("Exibir Apenas Único"), false);
    filtrosNovo->addWidget(ChbExibirAtivoNovo);
    filtrosNovo->addWidget(ChbExibirUnicoNovo);
    filtrosNovo->addStretch();
    raiz->addLayout(filtrosNovo);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Nº Plano Funerária Padrão"), this));
    edtPadrao = new TIntegerEdt(this);
    edtPadrao->setObjectName(QStringLiteral("edtPadrao"));
    // Zero means no plan number: the migration then uses the procedure without that argument and
    // the question leaves the number out.
    edtPadrao->setValor(0);
    rodape->addWidget(edtPadrao);
    rodape->addWidget(new QLabel(QStringLiteral("* Filtra contratos de acordo com o valor do ajuste "), this));
    rodape->addStretch();
    btnMigrar = new QPushButton(QStringLiteral("&Migrar"), this);
    btnMigrar->setObjectName(QStringLiteral("btnMigrar"));
    rodape->addWidget(btnMigrar);
    raiz->addLayout(rodape);
    resize(760, 620);

    // Ticking a group reloads nothing by itself. The lists follow the groups when this button or
    // one of the filter boxes is clicked, since each reload reads the ticks again.
    connect(btnAtualizarLista, &QPushButton::clicked, this, [this] {
        ExecutaAcao([this] {
            MontaServicos();
            MontaNovosServicos();
        });
    });
    // The clicked signal comes from the user's action and not from setChecked, so setting a box in
    // code does not run a query. These two boxes refill just the old services, and the next two
    // just the combo, which keeps the ticks made in the list.
    for (QCheckBox *c : {ChbExibirAtivoAntigo, ChbExibirUnicoAntigo})
        connect(c, &QCheckBox::clicked, this, [this] { ExecutaAcao([this] { MontaServicos(); }); });
    for (QCheckBox *c : {ChbExibirAtivoNovo, ChbExibirUnicoNovo})
        connect(c, &QCheckBox::clicked, this, [this] { ExecutaAcao([this] { MontaNovosServicos(); }); });
    // This changes the ticks alone; the service lists stay as they are until the next reload.
    connect(ChbMarcaDesmarcaTodos, &QCheckBox::clicked, this, [this](bool marcado) {
        for (int i = 0; i < clbVevevServico->count(); ++i)
            clbVevevServico->item(i)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    });
    connect(btnMigrar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnMigrarClick(); }); });
}

void TfrmMigrarServicos::FormShow()
{
    TfrmSimples::FormShow();
    // The order matters: both service loads read the ticked groups and would find none before this
    // call.
    MontaGrupos();
    MontaServicos();
    MontaNovosServicos();
}

void TfrmMigrarServicos::MontaGrupos()
{
    db::Query q;
    q.setSQL(QStringLiteral("select idVevevServico, nmVevevServico from cntVevevServico order by nmVevevServico"));
    // The groups start ticked, as "Seleciona Todos" shows, so the lists open filled.
    ui::MontaClb(QStringLiteral("idVevevServico"), QStringLiteral("nmVevevServico"), clbVevevServico, &q, true, true,
                 ChbMarcaDesmarcaTodos->isChecked());
}

// Tests for a ticked group and, if there is none, tells the user and moves the focus to the group
// list. The callers clear their own control first, so a false result leaves it empty, and
// btnMigrarClick then refuses to go on.
bool TfrmMigrarServicos::GruposMarcados()
{
    if (!ui::MarcadosClb(clbVevevServico).isEmpty())
        return true;
    Local->MSG_OK(QStringLiteral("Selecione pelo menos um grupo de serviço para poder listar os serviços"));
    clbVevevServico->setFocus();
    return false;
}

void TfrmMigrarServicos::MontaServicos()
{
    // Clearing drops the ticks as well, so any reload, including a change of filter, makes the
    // user tick the services again.
    lsvServicos->clear();
    if (!GruposMarcados())
        return;
    db::Query q;
    // The values fill FiltroServicos by position: groups, active, single. Swapping the two flags
    // would still compile and would filter by the wrong column.
    contratos::AbreServicosMigracao(q, {ui::MarcadosClb(clbVevevServico), ChbExibirAtivoAntigo->isChecked(),
                                        ChbExibirUnicoAntigo->isChecked()});
    Local->SalvaTextoSQL(&q, QStringLiteral("MigrarServicos - MontaServicos.sql"));
    auto simNao = [](bool b) { return b ? QStringLiteral("Sim") : QStringLiteral("Não"); };
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvServicos);
        it->setText(0, q.fieldByName(QStringLiteral("dsServico")).asString());
        it->setText(1, valorEmReais(q.value(QStringLiteral("vlServico"))));
        it->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        it->setText(2, simNao(q.fieldByName(QStringLiteral("flUnico")).asBoolean()));
        it->setText(3, QString::number(q.fieldByName(QStringLiteral("qtd")).asInteger()));
        it->setText(4, simNao(q.fieldByName(QStringLiteral("flAtivo")).asBoolean()));
        // The id is kept in column 0 under UserRole, and MigrarServicos reads it from the same
        // column and role; the two must change together.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idServico")).asInteger());
        // A tree item shows a check box only once it has a check state, so this line is what makes
        // the row tickable.
        it->setCheckState(0, Qt::Unchecked);
    }
}

// Fills the combo from the same query as the old services, but with the second pair of filters.
// The id is stored as the entry's data, which MigrarServicos reads through currentData. An earlier
// choice is lost here and the first entry becomes current.
void TfrmMigrarServicos::MontaNovosServicos()
{
    CmbNovoServico->clear();
    if (!GruposMarcados())
        return;
    db::Query q;
    contratos::AbreServicosMigracao(q, {ui::MarcadosClb(clbVevevServico), ChbExibirAtivoNovo->isChecked(),
                                        ChbExibirUnicoNovo->isChecked()});
    for (q.first(); !q.eof(); q.next())
        CmbNovoServico->addItem(q.fieldByName(QStringLiteral("dsServico")).asString() + QStringLiteral(" - ") +
                                    valorEmReais(q.value(QStringLiteral("vlServico"))),
                                q.fieldByName(QStringLiteral("idServico")).asInteger());
    if (CmbNovoServico->count() > 0)
        CmbNovoServico->setCurrentIndex(0);
}

// The checks run from the widest cause to the narrowest: no old services listed, no new service
// available, nothing ticked. An empty list sends the focus to the groups, where it can be
// refilled, and a missing tick sends it to the list itself.
void TfrmMigrarServicos::btnMigrarClick()
{
    if (lsvServicos->topLevelItemCount() == 0) {
        Local->MSG_OK(QStringLiteral("Não é possível migrar serviços porque a lista de serviços a serem migrados está vazia."), true);
        clbVevevServico->setFocus();
        return;
    }
    if (CmbNovoServico->count() == 0) {
        Local->MSG_OK(QStringLiteral("Não é possível migrar serviços porque a lista dos novos serviços está vazia."), true);
        clbVevevServico->setFocus();
        return;
    }
    if (ui::MarcadosLsv(lsvServicos).isEmpty()) {
        Local->MSG_OK(QStringLiteral("Selecione o(s) serviço(s) que serão migrados para outro serviço"));
        lsvServicos->setFocus();
        return;
    }
    MigrarServicos();
}

// Relies on the checks in btnMigrarClick: with an empty combo, currentData would convert to 0 and
// be passed on as the new service's id.
void TfrmMigrarServicos::MigrarServicos()
{
    QList<QPair<int, QString>> antigos;
    for (QTreeWidgetItem *it : ui::MarcadosLsv(lsvServicos))
        antigos << qMakePair(it->data(0, Qt::UserRole).toInt(), it->text(0));
    // Read once, so the number the user confirms is the number used. With two services ticked and
    // 5 typed, the question speaks of 2 serviço(s) and ends in "com o plano funerária padrão nº
    // 5?".
    const int padrao = edtPadrao->Valor();
    QString pergunta = QStringLiteral("Confirma a migração dos contratos ativos e em negociação de %1 serviço(s) para \"%2\"")
                           .arg(antigos.size())
                           .arg(CmbNovoServico->currentText());
    if (padrao > 0)
        pergunta += QStringLiteral(" com o plano funerária padrão nº %1").arg(padrao);
    if (Local->MSG_SIM_NAO(pergunta + QStringLiteral("?")) != mrYes)
        return;
    Local->MSG_Carregando(QStringLiteral("Migrando serviços...\rAguarde..."));
    // Refusals and database errors come back inside the result instead of being thrown, so the
    // waiting message is closed for them too and the partial outcome is reported.
    const contratos::ResultadoMigracao r =
        contratos::MigraServicos(antigos, CmbNovoServico->currentData().toInt(), padrao);
    Local->CarregandoFechar();
    Local->MSG_OK(r.Mensagem(), !r.servicoComFalha.isEmpty());
    // Contracts have moved, so the counts on screen are out of date even after a run that stopped
    // halfway.
    MontaServicos();
    MontaNovosServicos();
}
