/*
 * Shows the goals of one month, optionally for a single Vevev, and lets the user add or remove
 * them. FormShow sets the permission, the month and the group list before calling Listar, which
 * reads those fields again on each run. NovaMeta and Remove both end in a new listing, so the tree
 * follows the database. Each row holds its goal id, and the Delete key on the tree leads to Remove
 * through an event filter.
 */
#include "salesforce/telas/frmMetaXvdBordo.h"
#include "salesforce/metas/Metas.h"
#include "salesforce/telas/frmCadNovaMetaXvdBordo.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"
#include "core/util/Dinheiro.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmMetaXvdBordo);

TfrmMetaXvdBordo::TfrmMetaXvdBordo(QWidget *parent) : TfrmSimples(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmMetaXvdBordo"), QStringLiteral("Lista Meta XVD Bordo"), QSize(1000, 520));
    AplicaMetadados(this);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Competência*"), this));
    edtCompetencia = Nomeado<QLineEdit>(this, "edtCompetencia");
    // The mask supplies the slash and limits the entry to digits, but a month such as 13 still
    // fits; Listar checks the value before querying.
    edtCompetencia->setInputMask(QStringLiteral("99/9999"));
    edtCompetencia->setMaximumWidth(90);
    h->addWidget(edtCompetencia);
    h->addWidget(new QLabel(QStringLiteral("Vevev"), this));
    cbbVevev = Nomeado<QComboBox>(this, "cbbVevev");
    h->addWidget(cbbVevev, 1);
    btnListar = Nomeado<QPushButton>(this, "btnListar", QStringLiteral("Listar"));
    btnNovaMeta = Nomeado<QPushButton>(this, "btnNovaMeta", QStringLiteral("Nova Meta"));
    h->addWidget(btnListar);
    h->addWidget(btnNovaMeta);
    v->addLayout(h);
    lsvMetas = Nomeado<QTreeWidget>(this, "lsvMetas");
    lsvMetas->setHeaderLabels({QStringLiteral("Funcionário"), QStringLiteral("Vevev"), QStringLiteral("Meta"), QStringLiteral("Cargo"),
                               QStringLiteral("Lotação"), QStringLiteral("Unidade")});
    lsvMetas->setRootIsDecorated(false);
    lsvMetas->setColumnWidth(0, 220);
    lsvMetas->setColumnWidth(1, 150);
    lsvMetas->installEventFilter(this);
    v->addWidget(lsvMetas, 1);
    connect(btnListar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { Listar(); }); });
    connect(btnNovaMeta, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { NovaMeta(); }); });
}

void TfrmMetaXvdBordo::FormShow()
{
    TfrmSimples::FormShow();
    // The enabled state of this button doubles as the permission to remove, since Remove tests it.
    // Disabling it for another reason would block deletion as well.
    btnNovaMeta->setEnabled(Local->TemPermissao(109000264));
    // The stored server date is preferred and fetched only when invalid. A date in March 2024
    // gives 03/2024, the same layout that the competencia parameter receives.
    const QDateTime agora = Local->dtServidor.isValid() ? Local->dtServidor : Local->DataServidor();
    edtCompetencia->setText(agora.toString(QStringLiteral("MM/yyyy")));
    ui::MontaCbbNaChave(cbbVevev, QStringLiteral("select id, nmVevev from xvdVevev order by nmVevev"), QStringLiteral("id"),
                        QStringLiteral("nmVevev"), QStringLiteral("--TODOS OS GRUPOS"), 0);
    // The first listing needs the month and the group list filled above, because Listar takes its
    // filters from the widgets.
    Listar();
}

void TfrmMetaXvdBordo::Listar()
{
    // An invalid month stops here, before the tree is cleared, so the previous rows stay visible
    // while the user corrects the field.
    if (!metas::CompetenciaValida(edtCompetencia->text())) {
        Local->MSG_OK(QStringLiteral("Informe uma Competência Válida"));
        edtCompetencia->setFocus();
        return;
    }
    const int vevev = ui::CbbChaveEscolhida(cbbVevev);
    db::Query q;
    // A vevev of 0 switches off the group condition and leaves the month as the only filter. Both
    // joins are inner, so a goal appears only if its group and its career row are found. Missing
    // role, branch or unit texts become blanks.
    q.setSQL(QStringLiteral(
                 "select M.id, M.vlMeta, trim(V.nmVevev) as nmVevev, trim(C.nmFuncionario) as nmFuncionario,"
                 "       trim(coalesce(C.Cargo, '')) as Cargo, trim(coalesce(C.nmFilial, '')) as nmFilial,"
                 "       trim(coalesce(C.dsUnidade, '')) as dsUnidade"
                 "  from xvdMeta M"
                 "  join xvdVevev V on V.id = M.idVevev"
                 "  join dbFolha.vwCarreiraTodos C on C.idCarreira = M.idCarreira"
                 " where M.competencia = :competencia and (:vevev = 0 or M.idVevev = :vevev)"
                 " order by V.nmVevev, C.Cargo, C.dsUnidade, C.nmFuncionario"));
    q.bind(QStringLiteral("competencia"), edtCompetencia->text().trimmed());
    q.bind(QStringLiteral("vevev"), vevev);
    q.open();
    lsvMetas->clear();
    for (q.first(); !q.eof(); q.next()) {
        // The values must follow the order of the header labels: the branch name goes under
        // Lotação and dsUnidade under Unidade. The amount passes through Dinheiro to be formatted
        // as text.
        auto *it = new QTreeWidgetItem(lsvMetas, {q.fieldByName(QStringLiteral("nmFuncionario")).asString(),
                                                  q.fieldByName(QStringLiteral("nmVevev")).asString(),
                                                  util::Dinheiro::deVariant(q.fieldByName(QStringLiteral("vlMeta")).value()).formatado(),
                                                  q.fieldByName(QStringLiteral("Cargo")).asString(),
                                                  q.fieldByName(QStringLiteral("nmFilial")).asString(),
                                                  q.fieldByName(QStringLiteral("dsUnidade")).asString()});
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("id")).asInteger());
    }
}

void TfrmMetaXvdBordo::NovaMeta()
{
    TfrmCadNovaMetaXvdBordo dlg(this);
    // Anything but acceptance leaves the filters and rows as they were.
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The dialog is a local object, so its field can still be read after exec returns. Taking over
    // its month and going back to the first group entry keeps an earlier filter from hiding the
    // new goals.
    edtCompetencia->setText(dlg.edtCompetencia->text());
    cbbVevev->setCurrentIndex(0);
    Listar();
}

void TfrmMetaXvdBordo::Remove()
{
    QTreeWidgetItem *it = lsvMetas->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o Registro que deseja Remover"));
        return;
    }
    if (!btnNovaMeta->isEnabled()) {
        Local->MSG_OK(QStringLiteral("Sem Permissão Para Remover"));
        return;
    }
    // If ExcluiMeta throws, the listing is not repeated and the row remains. After a deletion
    // Listar uses the month now in the field, so an edit made since the last listing takes effect
    // here.
    metas::ExcluiMeta(it->data(0, Qt::UserRole).toInt());
    Listar();
}

bool TfrmMetaXvdBordo::eventFilter(QObject *o, QEvent *e)
{
    // Only Delete pressed on the tree is taken over, so the key keeps its normal editing function
    // in the month field.
    if (o == lsvMetas && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Delete) {
        ExecutaAcao([this] { Remove(); });
        return true;
    }
    return TfrmSimples::eventFilter(o, e);
}
