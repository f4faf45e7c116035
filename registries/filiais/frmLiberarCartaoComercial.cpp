/*
 * Moves branches between two lists, those without and those with permission to give commercial
 * cards. Both lists are read from the database and carry the branch id in each item, so the
 * buttons work on ids and not on the shown text. After a change the lists are not edited in place
 * but read again, which also drops the selection. F5 and F6 run the same methods as the buttons.
 */
#include "registries/filiais/frmLiberarCartaoComercial.h"
#include "core/ui/DataEdt.h"
#include "registries/filiais/CartaoComercial.h"
#include "core/Local.h"
#include "core/ui/MessageSink.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"
#include "core/db/Query.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmLiberarCartaoComercial);

// Refills a list from a query, which must return the columns idFilial and nmFilial under exactly
// these names. The id is stored under Qt::UserRole, where escolhidas finds it.
static void enche(QListWidget *l, const QString &sql)
{
    l->clear();
    db::Query q;
    q.setSQL(sql);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QListWidgetItem(q.fieldByName(QStringLiteral("nmFilial")).asString().trimmed(), l);
        it->setData(Qt::UserRole, q.fieldByName(QStringLiteral("idFilial")).asInteger());
    }
}

// Returns the ids of the selected items in list order, or an empty list when nothing is selected.
static QList<int> escolhidas(const QListWidget *l)
{
    QList<int> out;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->isSelected())
            out << l->item(i)->data(Qt::UserRole).toInt();
    return out;
}

TfrmLiberarCartaoComercial::TfrmLiberarCartaoComercial(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmLiberarCartaoComercial"));
    setWindowTitle(QStringLiteral("Permissão de Cartão Comercial"));
    resize(760, 480);
    FechaComEsc = true;
    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Selecione a Filial que deseja Permitir Emitir Cartão Comercial"), this), 0, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Filiais Sem Permissão"), this), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Filiais Com Permissão"), this), 1, 2);
    const QFont fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lstSemPermissao = new QListWidget(this);
    lstComPermissao = new QListWidget(this);
    for (auto *l : {lstSemPermissao, lstComPermissao}) {
        // Extended selection lets several branches be added or removed at once, with Ctrl or
        // Shift.
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setFont(fixa);
    }
    auto *meio = new QVBoxLayout;
    meio->addStretch(1);
    meio->addWidget(new QLabel(QStringLiteral("Data Limite: "), this));
    edtDtLimite = new TDataEdt(this);
    edtDtLimite->setMaximumWidth(QWIDGETSIZE_MAX);
    btnAdicionar = new QPushButton(QStringLiteral("Adicionar (F5)  >>"), this);
    btnRemover = new QPushButton(QStringLiteral("<< &Remover (F6)"), this);
    meio->addWidget(edtDtLimite);
    meio->addWidget(btnAdicionar);
    meio->addWidget(btnRemover);
    meio->addStretch(1);
    g->addWidget(lstSemPermissao, 2, 0);
    g->addLayout(meio, 2, 1);
    g->addWidget(lstComPermissao, 2, 2);
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { btnAdicionarClick(); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { btnRemoverClick(); });
}

void TfrmLiberarCartaoComercial::FormShow()
{
    TfrmSimples::FormShow();
    montaComPermissao();
    montaSemPermissao();
}

void TfrmLiberarCartaoComercial::montaComPermissao()
{
    // In SQL a null joined to text gives null, so without a limit date the whole suffix, "até"
    // included, becomes empty and the name stands alone. The left join keeps a permission listed
    // even when its branch row is not found.
    enche(lstComPermissao, QStringLiteral("select C.idFilial, coalesce(F.nmFilial, '') || coalesce('  (até '"
                                          " || to_char(C.dtLimitePermissao, 'DD/MM/YYYY') || ')', '') as nmFilial"
                                          " from tbgFilialCrtComercial C left join tbgFilial F on F.idFilial = C.idFilial"
                                          " order by F.nmFilial"));
}

void TfrmLiberarCartaoComercial::montaSemPermissao()
{
    // Takes the branches with no row in tbgFilialCrtComercial, so one branch cannot stand in both
    // lists.
    enche(lstSemPermissao, QStringLiteral("select F.idFilial, F.nmFilial from tbgFilial F where not exists"
                                          " (select 1 from tbgFilialCrtComercial C where C.idFilial = F.idFilial)"
                                          " order by F.nmFilial"));
}

// One limit date applies to all the branches selected. Nothing selected gives a message, and a
// refused confirmation adds nothing; both still reload the lists and clear the date.
void TfrmLiberarCartaoComercial::btnAdicionarClick()
{
    const QList<int> ids = escolhidas(lstSemPermissao);
    if (ids.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Selecione uma Filial para incluir a Permissão"), true);
    } else if (Local->MSG_SIM_NAO(QStringLiteral("Deseja Adicionar Permissão a Filial selecionada?")) == mrYes) {
        QDateTime limite;
        if (!CartaoComercial::LeData(edtDtLimite->text(), limite)) {
            Local->MSG_OK(CartaoComercial::MsgDataInvalida, true);
            edtDtLimite->setFocus();
            // Leaves before the reload, so the selection and the typed date survive and the user
            // can correct the date and try again.
            return;
        }
        CartaoComercial::Adiciona(ids, limite);
    }
    montaComPermissao();
    montaSemPermissao();
    // Emptied so that the next addition does not take over this date by accident.
    edtDtLimite->clear();
}

void TfrmLiberarCartaoComercial::btnRemoverClick()
{
    const QList<int> ids = escolhidas(lstComPermissao);
    if (ids.isEmpty())
        Local->MSG_OK(QStringLiteral("Selecione uma Filial na qual deseja remover a permissão"), true);
    else if (Local->MSG_SIM_NAO(QStringLiteral("Deseja Remover a Permissão da Filial selecionada?")) == mrYes)
        CartaoComercial::Remove(ids);
    // Reloaded on every path, even when nothing was removed.
    montaComPermissao();
    montaSemPermissao();
}

void TfrmLiberarCartaoComercial::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_F5) {
        // Key is passed by reference; setting it to 0 tells the caller that the key has been used
        // up.
        Key = 0;
        btnAdicionarClick();
        return;
    }
    if (Key == Qt::Key_F6) {
        Key = 0;
        btnRemoverClick();
        return;
    }
    TfrmSimples::FormKeyDown(Key, Shift);
}
