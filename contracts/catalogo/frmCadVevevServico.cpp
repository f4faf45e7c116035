/*
 * Builds a record screen over cntVevevServico, with a second tab that assigns services to one of
 * those records, called a group there. Opening that tab reloads the groups, picks one and then
 * loads its services as a checkable list. Picking another group or switching the display filter
 * runs the same service loader. The group id held in idVevev links these steps: selection sets it,
 * and both the service query and the save use it. Ticks live only in the list widget until the
 * save button passes the ticked ids to the catalogue service.
 */
#include "contracts/catalogo/frmCadVevevServico.h"
#include "contracts/catalogo/CatalogoServico.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/PecasDialogo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadVevevServico);

namespace {
const QColor kCorMembro(0, 128, 128);   // teal: the service belongs to the chosen group
}

TfrmCadVevevServico::TfrmCadVevevServico(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadVevevServico"));
    AplicaMetadados(this);
    pgcDados->setTabText(0, QStringLiteral("Principal"));
    DescreveTabela(QStringLiteral("cntVevevServico"), QStringLiteral("idVevevServico"), QStringLiteral("SPIcntVevevServico"),
                   QStringLiteral("SPUcntVevevServico"), QStringLiteral("SPDcntVevevServico"));
    edtNmVevevServico = CampoTexto(QStringLiteral("nmVevevServico"), QStringLiteral("Nome do Vevev:"));
    CampoDescrito(QStringLiteral("nmVevevServico")).apara = true;
    CampoDescrito(QStringLiteral("nmVevevServico")).obrigatorio = QStringLiteral("Informe o Nome do Vevev.");
    chkAtivo = CampoMarca(QStringLiteral("flAtivo"), QStringLiteral("Ativo"));
    // Supplies the computed dsAtivo column that the grid shows below; the alias and the grid
    // column name must stay the same.
    ColunasExtras << QStringLiteral("case when flAtivo then 'Sim' else 'Não' end as dsAtivo");
    LimiteDescrito = 0;
    AdicionaBuscaPorColuna(QStringLiteral("Nome do Vevev"), QStringLiteral("nmVevevServico"));
    AdicionaColunaGrade(QStringLiteral("nmVevevServico"), QStringLiteral("Vevev"), 300);
    AdicionaColunaGrade(QStringLiteral("dsAtivo"), QStringLiteral("Ativo"), 60);

    tbsServicos = new QWidget;
    tbsServicos->setObjectName(QStringLiteral("tbsServicos"));
    pgcDados->addTab(tbsServicos, QStringLiteral("Serviços do Vevev"));
    auto *v = new QVBoxLayout(tbsServicos);
    auto *h = new QHBoxLayout;
    auto *esq = new QVBoxLayout;
    esq->addWidget(new QLabel(QStringLiteral("Escolha o grupo:"), tbsServicos));
    lstGrupos = Nomeado<QListWidget>(tbsServicos, "lstGrupos");
    esq->addWidget(lstGrupos);
    auto *dir = new QVBoxLayout;
    dir->addWidget(new QLabel(QStringLiteral("Escolha os serviços que fazem parte do grupo."), tbsServicos));
    lstServicos = Nomeado<QListWidget>(tbsServicos, "lstServicos");
    dir->addWidget(lstServicos);
    auto *marcas = new QHBoxLayout;
    chkMarcarTodos = Nomeado<QCheckBox>(tbsServicos, "chkMarcarTodos", QStringLiteral("Marcar/Desmarcar todos"));
    chkExibirTodos = Nomeado<QCheckBox>(tbsServicos, "chkExibirTodos", QStringLiteral("Exibir Todos"));
    btnGravarServicos = Nomeado<QPushButton>(tbsServicos, "btnGravarServicos", QStringLiteral("Gravar"));
    marcas->addWidget(chkMarcarTodos);
    marcas->addWidget(chkExibirTodos);
    marcas->addStretch(1);
    marcas->addWidget(btnGravarServicos);
    dir->addLayout(marcas);
    h->addLayout(esq, 1);
    h->addLayout(dir, 2);
    v->addLayout(h);
    v->addWidget(new QLabel(QStringLiteral("Obs: As alterações feitas nesta janela só terão efeito após clicar no botão gravar."),
                            tbsServicos));

    // Reloads on each switch to this tab, so groups added or renamed on the first tab show up.
    // Comparing the widget rather than an index keeps this working if tabs are reordered.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int i) {
        if (pgcDados->widget(i) == tbsServicos)
            MontaListaGrupos();
    });
    connect(lstGrupos, &QListWidget::currentRowChanged, this, [this] { lstGruposClick(); });
    // Both check boxes use clicked, which fires on user action but not on setChecked, so
    // lstGruposClick can reset them without triggering these handlers.
    connect(chkMarcarTodos, &QCheckBox::clicked, this, &TfrmCadVevevServico::chkMarcarTodosClick);
    connect(chkExibirTodos, &QCheckBox::clicked, this, [this] { MontaServicosDoVevev(); });
    connect(btnGravarServicos, &QPushButton::clicked, this, &TfrmCadVevevServico::btnGravarServicosClick);
}

void TfrmCadVevevServico::MontaListaGrupos()
{
    {
        // Clearing and filling can move the current row; without the blocker that would run
        // lstGruposClick on a half-built list.
        const QSignalBlocker b(lstGrupos);
        lstGrupos->clear();
        db::Query q;
        q.setSQL(QStringLiteral("select idVevevServico, nmVevevServico from cntVevevServico order by nmVevevServico"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            auto *it = new QListWidgetItem(q.fieldByName(QStringLiteral("nmVevevServico")).asString().trimmed(), lstGrupos);
            it->setData(Qt::UserRole, q.fieldByName(QStringLiteral("idVevevServico")).asInteger());
        }
    }
    // Preselects the record open on the main tab: with ids 3, 7, 9 and ChaveID 7, row 1 becomes
    // current and idVevev becomes 7. The selection is made with signals blocked so the explicit
    // call below loads the services just once. If the id is not in the list, no row is current and
    // MontaServicosDoVevev falls back to the first.
    if (ChaveID > 0) {
        for (int i = 0; i < lstGrupos->count(); ++i)
            if (lstGrupos->item(i)->data(Qt::UserRole).toInt() == ChaveID) {
                const QSignalBlocker b(lstGrupos);
                lstGrupos->setCurrentRow(i);
            }
        lstGruposClick();
    } else {
        MontaServicosDoVevev();
    }
}

void TfrmCadVevevServico::lstGruposClick()
{
    // A new group starts with its own members only, so the filter must be reset before the reload
    // reads it.
    chkMarcarTodos->setChecked(false);
    chkExibirTodos->setChecked(false);
    if (QListWidgetItem *it = lstGrupos->currentItem())
        idVevev = it->data(Qt::UserRole).toInt();
    MontaServicosDoVevev();
}

void TfrmCadVevevServico::MontaServicosDoVevev()
{
    // With nothing selected, the first group is taken and idVevev is set by hand, because the
    // blocked signal will not do it. With no groups at all, idVevev keeps its earlier value.
    if (!lstGrupos->currentItem() && lstGrupos->count() > 0) {
        const QSignalBlocker b(lstGrupos);
        lstGrupos->setCurrentRow(0);
        idVevev = lstGrupos->item(0)->data(Qt::UserRole).toInt();
    }
    const int grupo = lstGrupos->currentItem() ? lstGrupos->currentItem()->data(Qt::UserRole).toInt() : idVevev;
    lstServicos->clear();
    db::Query q;
    q.setSQL(QStringLiteral("select S.idServico, S.dsServico, S.idVevevServico from cntServico S"
                            " where :todos or S.idVevevServico = :grupo order by S.dsServico"));
    q.bind(QStringLiteral("todos"), chkExibirTodos->isChecked());
    q.bind(QStringLiteral("grupo"), idVevev);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QListWidgetItem(q.fieldByName(QStringLiteral("dsServico")).asString().trimmed(), lstServicos);
        it->setData(Qt::UserRole, q.fieldByName(QStringLiteral("idServico")).asInteger());
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // With group 7 and all services shown, a service stored under 7 is ticked, bold and teal,
        // while one under 3 is plain and unticked. The styling reflects stored membership, so it
        // does not follow ticks changed before saving.
        const bool membro = q.fieldByName(QStringLiteral("idVevevServico")).asInteger() == grupo;
        it->setCheckState(membro ? Qt::Checked : Qt::Unchecked);
        if (membro) {
            QFont f = it->font();
            f.setBold(true);
            it->setFont(f);
            it->setForeground(kCorMembro);
        }
    }
}

void TfrmCadVevevServico::chkMarcarTodosClick()
{
    // Changes just the rows now listed, and nothing is stored until btnGravarServicos is clicked.
    for (int i = 0; i < lstServicos->count(); ++i)
        lstServicos->item(i)->setCheckState(chkMarcarTodos->isChecked() ? Qt::Checked : Qt::Unchecked);
}

void TfrmCadVevevServico::btnGravarServicosClick()
{
    // Collects service ids from the listed rows only; a service hidden by the filter is not in the
    // list passed on.
    QList<int> marcados;
    for (int i = 0; i < lstServicos->count(); ++i)
        if (lstServicos->item(i)->checkState() == Qt::Checked)
            marcados << lstServicos->item(i)->data(Qt::UserRole).toInt();
    try {
        catalogo::GravaMembrosDoGrupo(idVevev, marcados);
    } catch (const std::exception &e) {
        Local->MSG_OK(QString::fromUtf8(e.what()), true);
    }
    // Runs after success and failure alike, so the list returns to what the database holds; after
    // a failed save, the user's unsaved ticks are lost.
    MontaServicosDoVevev();
}
