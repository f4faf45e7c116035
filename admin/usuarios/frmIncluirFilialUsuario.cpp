/*
 * Fills a pick list with the branches or stock locations that a user lacks, narrowed by two
 * optional filters, and closes with mrOk once something is ticked. The constructor only builds and
 * wires the widgets; FormShow loads the data, so idUsuario and idTipoInclusao must be set before
 * the window is shown. Both filters feed MontaLista, which rebuilds the list from their current
 * keys. Nothing is saved here: whoever opened the window reads Marcados() after mrOk.
 */
#include "admin/usuarios/frmIncluirFilialUsuario.h"
#include "admin/usuarios/AcessosUsuario.h"
#include "core/Local.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmIncluirFilialUsuario::TfrmIncluirFilialUsuario(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmIncluirFilialUsuario"));
    FechaComEsc = true;
    setWindowTitle(QStringLiteral("Incluir Filial Usuário"));
    auto *v = new QVBoxLayout(this);
    auto *g = new QGroupBox(QStringLiteral("Filtros Opcionais"), this);
    auto *f = new QFormLayout(g);
    cbbRegional = new QComboBox(g);
    cbbRegional->setObjectName(QStringLiteral("cbbRegional"));
    cbbFilialAdm = new QComboBox(g);
    cbbFilialAdm->setObjectName(QStringLiteral("cbbFilialAdm"));
    f->addRow(QStringLiteral("Regional"), cbbRegional);
    f->addRow(QStringLiteral("Filial Administrativa"), cbbFilialAdm);
    v->addWidget(g);
    clbFilial = new QListWidget(this);
    clbFilial->setObjectName(QStringLiteral("clbFilial"));
    v->addWidget(clbFilial, 1);
    chkTodos = new QCheckBox(QStringLiteral("Marcar  / Desmarcar Todos"), this);
    chkTodos->setObjectName(QStringLiteral("chkTodos"));
    auto *h = new TLinhaDeBotoes(this, {{QStringLiteral("btnIncluir"), QStringLiteral("Gravar")},
                                        {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar")}});
    // The indexes follow the order of the button list given to TLinhaDeBotoes, so reordering that
    // list would swap the two pointers.
    btnIncluir = (*h)[0];
    btnCancelar = (*h)[1];
    h->insertWidget(0, chkTodos);
    h->insertStretch(1, 1);
    v->addLayout(h);
    resize(480, 460);

    // activated fires only when the user picks an entry, so refilling a combo from code does not
    // start a reload. The administrative branches are rebuilt first because MontaLista reads the
    // key selected there.
    connect(cbbRegional, &QComboBox::activated, this, [this] {
        MontaFiliaisAdm();
        MontaLista();
    });
    connect(cbbFilialAdm, &QComboBox::activated, this, [this] { MontaLista(); });
    connect(chkTodos, &QCheckBox::clicked, this, [this](bool on) {
        for (int i = 0; i < clbFilial->count(); ++i)
            clbFilial->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
    connect(btnIncluir, &QPushButton::clicked, this, [this] { btnIncluirClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Fecha(mrCancel); });
}

void TfrmIncluirFilialUsuario::FormShow()
{
    // The order matters: the administrative branch query needs the regional key, and the list
    // needs both keys.
    TfrmSimples::FormShow();
    MontaRegionais();
    MontaFiliaisAdm();
    MontaLista();
}

void TfrmIncluirFilialUsuario::MontaRegionais()
{
    ui::MontaCbbNaChave(cbbRegional, QStringLiteral("select idRegional, nmRegional from tbgRegional"
                                                    " where not flDesativada order by nmRegional"),
                        QStringLiteral("idRegional"), QStringLiteral("nmRegional"), QStringLiteral("--TODAS AS REGIONAIS"), 0);
}

// A regional key of 0 switches the filter off: reg = 0 lists the active administrative branches of
// all regionals, reg = 3 only those with idRegional 3. An empty combo also gives 0, since toInt()
// on an invalid QVariant is 0.
void TfrmIncluirFilialUsuario::MontaFiliaisAdm()
{
    ui::MontaCbbNaChave(cbbFilialAdm, QStringLiteral("select idFilialAdministrativa, nmFilialAdministrativa"
                                                     " from tbgFilialAdministrativa"
                                                     " where not flDesativada and (:reg = 0 or idRegional = :reg)"
                                                     " order by nmFilialAdministrativa"),
                        QStringLiteral("idFilialAdministrativa"), QStringLiteral("nmFilialAdministrativa"),
                        QStringLiteral("--TODAS AS FILIAIS ADM"), 0, {{QStringLiteral("reg"), cbbRegional->currentData().toInt()}});
}

// Clearing the list drops earlier ticks, so changing a filter starts the selection again. Only
// idTipoInclusao 1 asks for stock locations; other values mean branches.
void TfrmIncluirFilialUsuario::MontaLista()
{
    clbFilial->clear();
    const auto lista = idTipoInclusao == 1 ? AcessosUsuario::Locais : AcessosUsuario::Filiais;
    for (const ItemAcesso &it : AcessosUsuario(idUsuario).Candidatos(lista, cbbRegional->currentData().toInt(),
                                                                     cbbFilialAdm->currentData().toInt())) {
        auto *item = new QListWidgetItem(it.colunas.value(0), clbFilial);
        item->setData(Qt::UserRole, it.chave);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws the check box only once an item has a check state, so it is set even though
        // unchecked.
        item->setCheckState(Qt::Unchecked);
    }
}

QList<int> TfrmIncluirFilialUsuario::Marcados() const { return ui::MarcadosClb(clbFilial); }

// With nothing ticked the window stays open and the focus returns to the list, so mrOk implies at
// least one key in Marcados().
void TfrmIncluirFilialUsuario::btnIncluirClick()
{
    if (Marcados().isEmpty()) {
        Local->MSG_OK(idTipoInclusao == 1 ? QStringLiteral("Selecione os Locais que deseja Incluir")
                                          : QStringLiteral("Selecione as Filias que deseja Incluir"),
                      true);
        clbFilial->setFocus();
        return;
    }
    Fecha(mrOk);
}
