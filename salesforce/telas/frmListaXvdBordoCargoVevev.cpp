/*
 * Lists the links between a Vevev, a payroll role and an optional unit, with a search on one
 * chosen column. Lista rebuilds the rows and stores the link id in each, Novo opens the
 * registration dialog and lists again when it is accepted, and Exclui deletes the current row by
 * its stored id. FormShow reads the permissions before the first listing. The Delete key reaches
 * Exclui through an event filter installed on the tree.
 */
#include "salesforce/telas/frmListaXvdBordoCargoVevev.h"
#include "salesforce/metas/Metas.h"
#include "salesforce/telas/frmCadxvdCargoVevev.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/ui/PecasDialogo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmListaXvdBordoCargoVevev);

TfrmListaXvdBordoCargoVevev::TfrmListaXvdBordoCargoVevev(QWidget *parent) : TfrmSimples(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmListaXvdBordoCargoVevev"), QStringLiteral("Lista Cargo / Vevev"), QSize(820, 500));
    AplicaMetadados(this);
    auto *h = new QHBoxLayout;
    cbbCriterio = Nomeado<QComboBox>(this, "cbbCriterio");
    // The order of these entries must match the colunas array in Lista, because the index of the
    // chosen entry picks the column to search.
    cbbCriterio->addItems({QStringLiteral("Vevev"), QStringLiteral("Cargo"), QStringLiteral("Lotação")});
    edtPesquisa = Nomeado<QLineEdit>(this, "edtPesquisa");
    edtPesquisa->setToolTip(QStringLiteral("Deve se Informar o que se deseja Pesquisar"));
    btnListar = Nomeado<QPushButton>(this, "btnListar", QStringLiteral("Listar"));
    btnNovo = Nomeado<QPushButton>(this, "btnNovo", QStringLiteral("Novo"));
    auto *menu = new QMenu(btnNovo);
    menu->addAction(QStringLiteral("Único"), this, [this] { ExecutaAcao([this] { Novo(false); }); });
    menu->addAction(QStringLiteral("Múltiplo"), this, [this] { ExecutaAcao([this] { Novo(true); }); });
    // With a menu attached, pressing the button opens the menu, so the two actions carry the work
    // and no clicked handler is connected.
    btnNovo->setMenu(menu);
    h->addWidget(cbbCriterio);
    h->addWidget(edtPesquisa, 1);
    h->addWidget(btnListar);
    h->addWidget(btnNovo);
    v->addLayout(h);
    lsvLista = Nomeado<QTreeWidget>(this, "lsvLista");
    lsvLista->setHeaderLabels({QStringLiteral("Vevev"), QStringLiteral("Cargo"), QStringLiteral("Unidade Lotação")});
    lsvLista->setRootIsDecorated(false);
    lsvLista->setColumnWidth(0, 250);
    lsvLista->setColumnWidth(1, 250);
    lsvLista->setToolTip(QStringLiteral("Selecione o registro e pressione DELETE para excluir"));
    lsvLista->installEventFilter(this);
    v->addWidget(lsvLista, 1);
    connect(btnListar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { Lista(); }); });
}

void TfrmListaXvdBordoCargoVevev::FormShow()
{
    TfrmSimples::FormShow();
    btnNovo->setEnabled(Local->TemPermissao(109000260));
    // Kept in a field because deletion has no button to disable; Exclui tests it when the key is
    // pressed.
    flPermissaoExcluir = Local->TemPermissao(109000262);
    Lista();
}

// Only the column name is placed in the SQL text, and it comes from a fixed array; the typed text
// goes in as a bound parameter. The clamp turns the index -1 of a list without a choice into 0, so
// the search falls on V.nmVevev.
void TfrmListaXvdBordoCargoVevev::Lista()
{
    static const char *const colunas[] = {"V.nmVevev", "C.nmCtps", "U.dsUnidade"};
    db::Query q;
    // The left join keeps links without a unit and shows them with a blank. A search by unit
    // leaves those links out, because ilike on a null is not true.
    QString sql = QStringLiteral(
        "select L.id, trim(V.nmVevev) as nmVevev, trim(C.nmCtps) as nmCtps, trim(coalesce(U.dsUnidade, '')) as dsUnidade"
        "  from xvdCargoVevev L"
        "  join xvdVevev V on V.id = L.idVevev"
        "  join dbFolha.folCargo C on C.idCargo = L.idCargo"
        "  left join dbFolha.folUnidadeFilial U on U.idUnidadeFilial = L.idLotacao");
    const QString texto = edtPesquisa->text().trimmed();
    if (!texto.isEmpty())
        sql += QStringLiteral(" where %1 ilike :texto").arg(QLatin1String(colunas[std::clamp(cbbCriterio->currentIndex(), 0, 2)]));
    q.setSQL(sql + QStringLiteral(" order by V.nmVevev, C.nmCtps, U.dsUnidade"));
    // The parameter exists only when the where clause was added, so both steps hang on the same
    // test of the trimmed text.
    if (!texto.isEmpty())
        q.bind(QStringLiteral("texto"), db::LikeContem(texto));
    q.open();
    lsvLista->clear();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvLista, {q.fieldByName(QStringLiteral("nmVevev")).asString(),
                                                  q.fieldByName(QStringLiteral("nmCtps")).asString(),
                                                  q.fieldByName(QStringLiteral("dsUnidade")).asString()});
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("id")).asInteger());
    }
}

void TfrmListaXvdBordoCargoVevev::Novo(bool multiplo)
{
    TfrmCadxvdCargoVevev dlg(this);
    // The mode must be set before exec, which does not return until the dialog closes.
    dlg.flMultiplo = multiplo;
    if (dlg.exec() == QDialog::Accepted)
        Lista();
}

void TfrmListaXvdBordoCargoVevev::Exclui()
{
    QTreeWidgetItem *it = lsvLista->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("selecione o Registro que deseja Excluir"), true);
        return;
    }
    if (!flPermissaoExcluir) {
        Local->MSG_OK(QStringLiteral("Sem Permissão Para Excluir"), true);
        return;
    }
    // The row goes only after ExcluiLink returns, so an exception leaves it on screen. Deleting a
    // QTreeWidgetItem also takes it out of its tree, which spares a new query and keeps the other
    // rows in place.
    metas::ExcluiLink(it->data(0, Qt::UserRole).toInt());
    Local->MSG_OK(QStringLiteral("Excluido com Sucesso"));
    delete it;
}

// Returning true consumes the Delete key so the tree does not process it too. Other events
// continue to the base class filter.
bool TfrmListaXvdBordoCargoVevev::eventFilter(QObject *o, QEvent *e)
{
    if (o == lsvLista && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Delete) {
        ExecutaAcao([this] { Exclui(); });
        return true;
    }
    return TfrmSimples::eventFilter(o, e);
}
