/*
 * Shows a check list of branches, narrowed by two combos, and closes with 1 on OK or 2 on cancel.
 * The list query also takes IDsFiliaisExistentes and idFilialPropria, so these must be set before
 * the form is shown. The combos and the list share one query object, which is why they are loaded
 * one after another with signals blocked. Escolhidas reads the ticks directly from the list, so it
 * reflects what is on screen.
 */
#include "registries/frmEscolherFiliais.h"
#include "registries/Rotinas.h"
#include "registries/SelecaoFiliais.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/Telas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

QV_REGISTRA_TELA(TfrmEscolherFiliais);

TfrmEscolherFiliais::TfrmEscolherFiliais(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmEscolherFiliais"));
    setWindowTitle(QStringLiteral("Escolher itens"));
    resize(680, 480);
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    cmbRegionais = new QComboBox(this);
    cmbFiliaisAdministrativas = new QComboBox(this);
    f->addRow(QStringLiteral("Regional"), cmbRegionais);
    f->addRow(QStringLiteral("Filial Administrativa"), cmbFiliaisAdministrativas);
    v->addLayout(f);
    v->addWidget(new QLabel(QStringLiteral("Selecione as filiais desejadas:"), this));
    lsvFiliais = new QTreeWidget(this);
    lsvFiliais->setHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Descrição")});
    lsvFiliais->setColumnWidth(0, 250);
    lsvFiliais->setColumnWidth(1, 350);
    lsvFiliais->setRootIsDecorated(false);
    lsvFiliais->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(lsvFiliais, 1);
    auto *h = new QHBoxLayout;
    chbMarcarTodos = new QCheckBox(QStringLiteral("Marcar todos"), this);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    h->addWidget(chbMarcarTodos);
    h->addStretch(1);
    h->addWidget(btnOK);
    h->addWidget(btnCancelar);
    v->addLayout(h);
    // A change in either combo rebuilds the whole list with both filters, and ticks already made
    // are lost.
    connect(cmbRegionais, &QComboBox::currentIndexChanged, this, [this] { MontaFiliais(); });
    connect(cmbFiliaisAdministrativas, &QComboBox::currentIndexChanged, this, [this] { MontaFiliais(); });
    // clicked fires on a user's click but not on setChecked, so code may set the box without
    // touching the rows.
    connect(chbMarcarTodos, &QCheckBox::clicked, this, [this] { chbMarcarTodosClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Fecha(2); });
}

void TfrmEscolherFiliais::FormShow()
{
    TfrmSimples::FormShow();
    MontaRegionais();
    MontaFiliaisAdministrativas();
    // This comes last because it reads the keys chosen in both combos.
    MontaFiliais();
}

void TfrmEscolherFiliais::MontaRegionais()
{
    // Without the blocker, filling the combo could trigger MontaFiliais, which would reopen the
    // shared qry while this combo is still being filled from it.
    const QSignalBlocker b(cmbRegionais);
    qry.setSQL(QStringLiteral("select idRegional, nmRegional from tbgRegional where flDesativada = false order by nmRegional"));
    ui::MontaCbbNaChave(cmbRegionais, qry, QStringLiteral("idRegional"), QStringLiteral("nmRegional"),
                        QStringLiteral("-- TODAS AS REGIONAIS --"), 0);
}

void TfrmEscolherFiliais::MontaFiliaisAdministrativas()
{
    // The same guard as in MontaRegionais, since this combo is filled from the shared qry too.
    const QSignalBlocker b(cmbFiliaisAdministrativas);
    qry.setSQL(QStringLiteral("select idFilialAdministrativa, nmFilialAdministrativa from tbgFilialAdministrativa"
                              " where flDesativada = false order by nmFilialAdministrativa"));
    ui::MontaCbbNaChave(cmbFiliaisAdministrativas, qry, QStringLiteral("idFilialAdministrativa"),
                        QStringLiteral("nmFilialAdministrativa"), QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"), 0);
}

void TfrmEscolherFiliais::MontaFiliais()
{
    SelecaoFiliais::AbreFiliais(qry, ui::CbbChaveEscolhida(cmbRegionais), ui::CbbChaveEscolhida(cmbFiliaisAdministrativas),
                                IDsFiliaisExistentes, idFilialPropria);
    lsvFiliais->clear();
    for (qry.first(); !qry.eof(); qry.next()) {
        // The second column, headed Descrição, shows the regional name. The administrative branch
        // name is kept in that column's UserRole and is not displayed.
        auto *it = new QTreeWidgetItem(lsvFiliais, {qry.fieldByName(QStringLiteral("nmFilial")).asString(),
                                                    qry.fieldByName(QStringLiteral("nmRegional")).asString()});
        it->setData(0, Qt::UserRole, qry.fieldByName(QStringLiteral("idFilial")).asInteger());
        it->setData(1, Qt::UserRole, qry.fieldByName(QStringLiteral("nmFilialAdministrativa")).asString());
        // A tree item shows a check box only once a check state has been set, so even unticked
        // rows need this.
        it->setCheckState(0, Qt::Unchecked);
    }
}

// Returns the ids of ticked rows in list order, taken from the UserRole of column 0; no tick gives
// an empty list.
QList<int> TfrmEscolherFiliais::Escolhidas() const
{
    QList<int> out;
    for (int i = 0; i < lsvFiliais->topLevelItemCount(); ++i)
        if (lsvFiliais->topLevelItem(i)->checkState(0) == Qt::Checked)
            out << lsvFiliais->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    return out;
}

void TfrmEscolherFiliais::chbMarcarTodosClick()
{
    for (int i = 0; i < lsvFiliais->topLevelItemCount(); ++i)
        lsvFiliais->topLevelItem(i)->setCheckState(0, chbMarcarTodos->isChecked() ? Qt::Checked : Qt::Unchecked);
}

void TfrmEscolherFiliais::btnOKClick()
{
    // With nothing ticked the form stays open, so a close with 1 from this button means that
    // Escolhidas has at least one id.
    if (Escolhidas().isEmpty()) {
        Local->MSG_OK(QStringLiteral("É necessário selecionar pelo menos uma filial na lista."), true);
        return;
    }
    Fecha(1);
}
