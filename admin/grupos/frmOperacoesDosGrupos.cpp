/*
 * Links operations to user groups, with groups in the upper list and the selected group's
 * operations in the lower one. Choosing a group or a system reloads the operations through
 * MontaOperacoes. The two buttons write straight through OperacoesDosGrupos and then reload, so no
 * pending state is kept between clicks. Closing the form applies the user's permissions again.
 */
#include "admin/grupos/frmOperacoesDosGrupos.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/Operacoes.h"
#include "admin/grupos/ListaMarcavel.h"
#include "admin/grupos/OperacoesDosGrupos.h"
#include "core/MetadadosTelas.h"
#include "core/Local.h"
#include "core/ui/MessageSink.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"
#include "core/db/Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmOperacoesDosGrupos);

TfrmOperacoesDosGrupos::TfrmOperacoesDosGrupos(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmOperacoesDosGrupos"));
    FechaComEsc = true;
    AplicaMetadados(this);
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Selecione um Vevev"), this));
    lsvGrupos = new TListaMarcavel({QStringLiteral("Nome do Vevev"), QStringLiteral("Descrição")}, {300, 540},
                                   Local->CorSistema, this);
    lsvGrupos->setObjectName(QStringLiteral("lsvGrupos"));
    // The group list works by its current row, so it has no check marks; the operations list keeps
    // them to choose what to remove.
    lsvGrupos->SemMarcas();
    v->addWidget(lsvGrupos, 1);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Filtrar por Sistema"), this));
    cmbSistema = new QComboBox(this);
    cmbSistema->setObjectName(QStringLiteral("cmbSistema"));
    h->addWidget(cmbSistema, 1);
    v->addLayout(h);
    v->addWidget(new QLabel(QStringLiteral("Operações existentes no Vevev Selecionado"), this));
    lsvOperacoes = new TListaMarcavel({QStringLiteral("Operação"), QStringLiteral("Descrição")}, {500, 340},
                                      Local->CorSistema, this);
    lsvOperacoes->setObjectName(QStringLiteral("lsvOperacoes"));
    v->addWidget(lsvOperacoes, 1);
    ChbMarcaDesmarcaTodos = new QCheckBox(QStringLiteral("&Marca/desmarca todos"), this);
    ChbMarcaDesmarcaTodos->setObjectName(QStringLiteral("ChbMarcaDesmarcaTodos"));
    ChbMarcaDesmarcaTodos->setChecked(true);
    auto *b = new TLinhaDeBotoes(this, {{QStringLiteral("btnAdicionarVevev"), QStringLiteral("Adicionar Operações"), op::IncluirGrupoUsuario},
                                        {QStringLiteral("btnRemoverVevev"), QStringLiteral("Remover Operações"), op::IncluirGrupoUsuario}});
    // The buttons come back in the order they were declared: 0 adds, 1 removes. The stretch
    // inserted after the check box pushes them to the right.
    btnAdicionarVevev = (*b)[0];
    btnRemoverVevev = (*b)[1];
    b->insertWidget(0, ChbMarcaDesmarcaTodos);
    b->insertStretch(1, 1);
    v->addLayout(b);
    resize(900, 600);

    connect(lsvGrupos, &QTreeWidget::currentItemChanged, this, [this] { MontaOperacoes(); });
    // The activated signal comes from user choice only, so filling the combo in FormShow does not
    // trigger a reload.
    connect(cmbSistema, &QComboBox::activated, this, [this] { MontaOperacoes(); });
    connect(ChbMarcaDesmarcaTodos, &QCheckBox::clicked, this, [this](bool on) { lsvOperacoes->MarcaTodos(on); });
    connect(btnAdicionarVevev, &QPushButton::clicked, this, [this] { btnAdicionarVevevClick(); });
    connect(btnRemoverVevev, &QPushButton::clicked, this, [this] { btnRemoverVevevClick(); });
}

// Groups and systems are read again each time the form is shown, so changes made elsewhere appear.
void TfrmOperacoesDosGrupos::FormShow()
{
    TfrmSimples::FormShow();
    {
        // Refilling can change the current item, which would load operations for a half-built
        // list. The inner block ends the blocking as soon as the groups are in.
        const QSignalBlocker b(lsvGrupos);
        lsvGrupos->clear();
        auto q = Local->NovaQuery(QStringLiteral("select idVevev, nmVevev, dsVevev from segVevev order by nmVevev"));
        for (q->first(); !q->eof(); q->next())
            lsvGrupos->Adiciona(q->field(0).asInteger(), {q->field(1).asString(), q->field(2).asString()}, false);
    }
    cmbSistema->clear();
    // The first entry must stay at index 0, because SistemaEscolhido takes that position as "no
    // filter".
    cmbSistema->addItem(QStringLiteral("-- TODOS OS SISTEMAS --"), 0);
    auto s = Local->NovaQuery(QStringLiteral("select idSistema, nmSistema from segSistema order by nmSistema"));
    for (s->first(); !s->eof(); s->next())
        cmbSistema->addItem(s->field(1).asString().trimmed(), s->field(0).asInteger());
    cmbSistema->setCurrentIndex(0);
    // With signals blocked above, rows from an earlier showing would remain, so the list is
    // emptied explicitly.
    lsvOperacoes->clear();
}

void TfrmOperacoesDosGrupos::FormClose(TCloseAction &Action)
{
    // Operations may have been linked or unlinked for a group the user belongs to, so permissions
    // are renewed before the base close.
    ReaplicaPermissoesDoUsuario(*Local);
    TfrmSimples::FormClose(Action);
}

int TfrmOperacoesDosGrupos::GrupoSelecionado() const { return TListaMarcavel::Chave(lsvGrupos->currentItem()); }

// Returns 0 for all systems and also when the combo has no selection. An entry at index 2 holding
// id 7 returns 7.
int TfrmOperacoesDosGrupos::SistemaEscolhido() const
{
    return cmbSistema->currentIndex() > 0 ? cmbSistema->currentData().toInt() : 0;
}

// Rows are added unchecked although they already belong to the group: here a check means "remove
// this one", not "is linked".
void TfrmOperacoesDosGrupos::MontaOperacoes()
{
    lsvOperacoes->clear();
    const int g = GrupoSelecionado();
    if (g <= 0)
        return;
    for (const ItemAcesso &op : OperacoesDosGrupos::Operacoes(g, SistemaEscolhido()))
        lsvOperacoes->Adiciona(op.chave, op.colunas, false);
}

void TfrmOperacoesDosGrupos::btnAdicionarVevevClick()
{
    const int g = GrupoSelecionado();
    // The index is -1 while the combo is still empty, that is, before the form has been shown.
    if (g <= 0 || cmbSistema->currentIndex() < 0) {
        Local->MSG_OK(QStringLiteral("Selecione um grupo na lista de cima."), true);
        return;
    }
    QList<QPair<QString, int>> escolhidos;
    // The picker allows several choices and receives the group and system as the parameters g and
    // s. Cancelling leaves before anything is written.
    if (!Local->EscolherItensDoListView(QStringLiteral("Operações dos Grupos"),
                                        QStringLiteral("Selecione as operações para incluir"),
                                        {QStringLiteral("Operação"), QStringLiteral("Descrição")}, {450, 150},
                                        OperacoesDosGrupos::SqlOperacoes(false), escolhidos, true,
                                        {{QStringLiteral("g"), g}, {QStringLiteral("s"), SistemaEscolhido()}}))
        return;
    // Each choice is a text and id pair; just the ids are needed for the link.
    QList<int> ids;
    for (const auto &e : escolhidos)
        ids << e.second;
    OperacoesDosGrupos::Adiciona(g, ids);
    MontaOperacoes();
}

// Removes the checked operations after confirmation. The group needs no test of its own:
// MontaOperacoes adds rows for a valid group only, and changing the group reloads the list, so
// checked rows belong to the current group.
void TfrmOperacoesDosGrupos::btnRemoverVevevClick()
{
    const QList<int> marcados = lsvOperacoes->Marcados();
    if (marcados.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Marque na lista de baixo as operações a serem removidas."), true);
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente remover as operações selecionadas?")) != mrYes)
        return;
    OperacoesDosGrupos::Remove(GrupoSelecionado(), marcados);
    MontaOperacoes();
}
