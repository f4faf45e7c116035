/*
 * Lists cashiers with a tick for a closed cash and saves the ticks in one go. The data runs down a
 * chain: the administrative branch narrows the branches, and both, with the only-closed box,
 * narrow the users. Each link reads the current choice of the one before it, so they must be
 * filled in that order. The ticks live only in the list until the save button is pressed, and a
 * refill builds them again from the stored state.
 */
#include "reports/telas/frmFechamentoDeCaixa.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/ui/Listas.h"
#include "reports/cash/FechamentoCaixa.h"
#include "reports/cash/SecoesCaixa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmFechamentoDeCaixa);

TfrmFechamentoDeCaixa::TfrmFechamentoDeCaixa(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *raiz = IniciaDialogo(QStringLiteral("frmFechamentoDeCaixa"), QStringLiteral("Fechamento de Caixa"), QSize(460, 520));
    auto *grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Filial Administrativa:")), 0, 0);
    cbFilialAdm = new QComboBox;
    cbFilialAdm->setObjectName(QStringLiteral("cbFilialAdm"));
    grade->addWidget(cbFilialAdm, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Filial:")), 1, 0);
    cbFilial = new QComboBox;
    cbFilial->setObjectName(QStringLiteral("cbFilial"));
    grade->addWidget(cbFilial, 1, 1);
    raiz->addLayout(grade);
    raiz->addWidget(new QLabel(QStringLiteral("Marque um usuário para fechar o caixa ou desmarque para reabrir:")));
    lsvUsuarios = new QTreeWidget;
    lsvUsuarios->setObjectName(QStringLiteral("lsvUsuarios"));
    lsvUsuarios->setHeaderLabels({QStringLiteral("Usuário"), QStringLiteral("Nome")});
    lsvUsuarios->setRootIsDecorated(false);
    lsvUsuarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvUsuarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvUsuarios->header()->resizeSection(0, 120);
    lsvUsuarios->header()->resizeSection(1, 250);
    raiz->addWidget(lsvUsuarios, 1);
    auto *rodape = new QHBoxLayout;
    chbSomenteFechados = new QCheckBox(QStringLiteral("Exibir somente os fechados"));
    chbSomenteFechados->setObjectName(QStringLiteral("chbSomenteFechados"));
    btnGrava = new QPushButton(QStringLiteral("Grava"));
    btnGrava->setObjectName(QStringLiteral("btnGrava"));
    rodape->addWidget(chbSomenteFechados);
    rodape->addStretch(1);
    rodape->addWidget(btnGrava);
    raiz->addLayout(rodape);

    // The activated signal comes only from a user's choice, not from a position set by code, so
    // the fills done on showing do not trigger these handlers. The branches are rebuilt before the
    // users because the user query reads the branch combo.
    connect(cbFilialAdm, qOverload<int>(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            MontaFiliais();
            MontaUsuarios();
        });
    });
    connect(cbFilial, qOverload<int>(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaUsuarios(); }); });
    // Unlike activated, toggled also fires when code changes the box; btnGravaClick relies on this
    // to reload the list.
    connect(chbSomenteFechados, &QCheckBox::toggled, this, [this] { ExecutaAcao([this] { MontaUsuarios(); }); });
    connect(btnGrava, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnGravaClick(); }); });
}

// Runs the whole chain from the top, so both combos have their keys before the users are read.
void TfrmFechamentoDeCaixa::FormShow()
{
    TfrmSimples::FormShow();
    MontaFiliaisAdm();
    MontaFiliais();
    MontaUsuarios();
    cbFilialAdm->setFocus();
}

void TfrmFechamentoDeCaixa::MontaFiliaisAdm()
{
    // An administrative branch is offered only if it is active and owns at least one branch the
    // user may see. The visible ids travel as one array parameter; an empty array matches nothing,
    // which leaves just the "all" item.
    db::Query q;
    q.setSQL(QStringLiteral("select F.idFilialAdministrativa as id, trim(F.nmFilialAdministrativa) as nm"
                            " from tbgFilialAdministrativa F where not F.flDesativada"
                            " and F.idFilialAdministrativa in (select FI.idFilialAdministrativa from tbgFilial FI"
                            "   where FI.idFilial = any (cast(:vis as integer[]))) order by 2"));
    q.bind(QStringLiteral("vis"), db::ArrayDeChaves(caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario)));
    q.open();
    ui::MontaCbb(QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"), QStringLiteral("id"), QStringLiteral("nm"), cbFilialAdm, &q, true);
    // Starts on the user's own administrative branch, which MontaFiliais then reads as its filter.
    ui::PosicionaCbb(cbFilialAdm, Local->Sessao().idFilialAdministrativaUsuario);
}

// Refills the branches under the chosen administrative branch. Key 0 switches that filter off:
// with fa = 0 all visible branches come, with fa = 7 just the visible ones whose administrative
// branch is 7.
void TfrmFechamentoDeCaixa::MontaFiliais()
{
    db::Query q;
    q.setSQL(QStringLiteral("select F.idFilial as id, trim(F.nmFilial) as nm from tbgFilial F"
                            " where (:fa = 0 or F.idFilialAdministrativa = :fa)"
                            " and F.idFilial = any (cast(:vis as integer[])) order by 2"));
    q.bind(QStringLiteral("fa"), ui::CbbChaveEscolhida(cbFilialAdm));
    q.bind(QStringLiteral("vis"), db::ArrayDeChaves(caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario)));
    q.open();
    ui::MontaCbb(QStringLiteral("-- TODAS AS FILIAIS --"), QStringLiteral("id"), QStringLiteral("nm"), cbFilial, &q, true);
    // Each refill goes back to the user's own branch, so a branch chosen earlier is not kept when
    // the administrative branch changes.
    ui::PosicionaCbb(cbFilial, Local->idFilialUsuario);
}

void TfrmFechamentoDeCaixa::MontaUsuarios()
{
    // Clearing deletes the rows, and with them any tick not yet saved.
    lsvUsuarios->clear();
    const auto usuarios = caixa::UsuariosDoFechamento(Local->idUsuario, ui::CbbChaveEscolhida(cbFilialAdm),
                                                      ui::CbbChaveEscolhida(cbFilial), chbSomenteFechados->isChecked());
    for (const caixa::UsuarioFechamento &u : usuarios) {
        // The tree given as parent appends the row and owns it.
        auto *it = new QTreeWidgetItem(lsvUsuarios);
        it->setText(0, u.nmLogin);
        it->setText(1, u.nmPessoa);
        // The person id is hidden in the first column; btnGravaClick identifies the user by it,
        // not by the login text.
        it->setData(0, Qt::UserRole, u.idPessoa);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // A valid closing date means closed, so it becomes the tick.
        it->setCheckState(0, u.dtFechado.isValid() ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmFechamentoDeCaixa::btnGravaClick()
{
    // Unticked rows are sent too, as false, because an untick is how a cash is reopened. With rows
    // 12 ticked and 15 unticked the list is {12, true}, {15, false}. Users filtered out of the
    // list are not in it.
    QList<QPair<int, bool>> marcas;
    for (int i = 0; i < lsvUsuarios->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = lsvUsuarios->topLevelItem(i);
        marcas.append({it->data(0, Qt::UserRole).toInt(), it->checkState(0) == Qt::Checked});
    }
    if (!marcas.isEmpty())
        caixa::GravaFechamento(marcas);
    // Either branch reloads the list once with the only-closed filter on. If the box is already
    // ticked, setChecked(true) would send no signal, so the reload is called directly; if not,
    // ticking it fires toggled, whose handler reloads.
    if (chbSomenteFechados->isChecked())
        MontaUsuarios();
    else
        chbSomenteFechados->setChecked(true);
    Local->MSG_OK(QStringLiteral("Informações gravadas!"));
}
