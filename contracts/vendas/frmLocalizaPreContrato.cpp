/*
 * Builds a search dialog that looks sales up in comVenda and hands the chosen one back as an id.
 * Enter in the text field leads to Montaqry, which runs the query and refills the list; Enter or a
 * double click on a row leads to Confirma, which closes with result 1. The list itself holds the
 * choice: each row carries its idVenda as hidden data, and idVenda() reads the current row.
 * flVisibilidadeFilial is read at every search, so it has to be set before the first one.
 */
#include "contracts/vendas/frmLocalizaPreContrato.h"

#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmLocalizaPreContrato::TfrmLocalizaPreContrato(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmLocalizaPreContrato"), QStringLiteral("Localiza Pré-Contrato"), QSize(560, 420));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *form = new QFormLayout;
    cmbLocalizaPor = new QComboBox(this);
    cmbLocalizaPor->setObjectName(QStringLiteral("cmbLocalizaPor"));
    // The order of these entries is a contract with the switch in Montaqry: 0 is the code, 1 the
    // name, and everything else falls to the CPF.
    cmbLocalizaPor->addItems({QStringLiteral("Contrato"), QStringLiteral("Nome"), QStringLiteral("CPF")});
    EdtLocaliza = new QLineEdit(this);
    EdtLocaliza->setObjectName(QStringLiteral("EdtLocaliza"));
    // Without this filter here and on the list below, eventFilter would not see their keys and
    // Enter would neither search nor choose.
    EdtLocaliza->installEventFilter(this);
    form->addRow(QStringLiteral("Localizar por:"), cmbLocalizaPor);
    form->addRow(QStringLiteral("Informação a ser pesquisada:"), EdtLocaliza);
    v->addLayout(form);
    dbg = new QTreeWidget(this);
    dbg->setObjectName(QStringLiteral("dbg"));
    dbg->setRootIsDecorated(false);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setHeaderLabels({QStringLiteral("Contrato"), QStringLiteral("dt. Venda"), QStringLiteral("Cliente"), QStringLiteral("CPF")});
    dbg->installEventFilter(this);
    v->addWidget(dbg, 1);
    connect(dbg, &QTreeWidget::itemDoubleClicked, this, [this] { Confirma(); });
}

void TfrmLocalizaPreContrato::FormShow()
{
    TfrmSimples::FormShow();
    EdtLocaliza->setFocus();
}

int TfrmLocalizaPreContrato::idVenda() const
{
    const QTreeWidgetItem *item = dbg->currentItem();
    // The id sits in column 0 under Qt::UserRole, where Montaqry stores it; the visible text of
    // that column is the contract code, not the id.
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void TfrmLocalizaPreContrato::Confirma()
{
    // With no current row the dialog stays open, so Enter on an empty list does nothing.
    if (dbg->topLevelItemCount() > 0 && dbg->currentItem())
        Fecha(1);
}

void TfrmLocalizaPreContrato::Montaqry()
{
    const QString texto = EdtLocaliza->text().trimmed();
    QVariantMap params{{QStringLiteral("t"), texto}};
    QString sql = QStringLiteral("select V.idVenda, V.cdContrato, V.dtVenda, V.nmCliente, V.cdCPF, S.dtAtendida"
                                 "  from comVenda V"
                                 "  left join cpdSolicitacao S on S.idSolicitacao = V.idSolicitacao");
    // An inner join, so a sale stays only if its branch is listed for the logged user; a user with
    // no rows in segVisibilidadeFilial finds nothing.
    if (flVisibilidadeFilial) {
        sql += QStringLiteral("  join segVisibilidadeFilial VV on VV.idFilial = V.idFilial and VV.idUsuario = :u");
        params.insert(QStringLiteral("u"), Local->idUsuario);
    }
    sql += QStringLiteral(" where not V.flExcluida and ");
    switch (cmbLocalizaPor->currentIndex()) {
    case 0:
        // The code is compared as text: whatever is typed, nothing but an equal code is found.
        sql += QStringLiteral("V.cdContrato::varchar = :t");
        break;
    case 1:
        // The % and _ typed by the user are escaped to count as plain characters, and only the %
        // appended at the end is a wildcard: "50%_a" becomes the pattern "50\%\_a%". ilike ignores
        // case.
        sql += QStringLiteral("V.nmCliente ilike replace(replace(:t, '%', '\\%'), '_', '\\_') || '%'");
        break;
    default:
        // The CPF has to equal the stored text exactly, apart from the outer spaces trimmed above;
        // punctuation is not removed.
        sql += QStringLiteral("V.cdCPF = :t");
        break;
    }
    sql += QStringLiteral(" order by V.nmCliente, V.dtVenda");
    auto q = db::NovaQuery(sql, nullptr, params);
    dbg->clear();
    dbg->setColumnWidth(0, 70);
    dbg->setColumnWidth(1, 70);
    dbg->setColumnWidth(2, 200);
    dbg->setColumnWidth(3, 80);
    for (q->first(); !q->eof(); q->next()) {
        auto *item = new QTreeWidgetItem(dbg);
        item->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idVenda")).asInteger());
        item->setText(0, q->fieldByName(QStringLiteral("cdContrato")).asString().trimmed());
        // A null sale date is shown as a blank cell.
        const QVariant dt = q->fieldByName(QStringLiteral("dtVenda")).value();
        item->setText(1, dt.isNull() ? QString() : dt.toDate().toString(QStringLiteral("dd/MM/yyyy")));
        item->setText(2, q->fieldByName(QStringLiteral("nmCliente")).asString().trimmed());
        item->setText(3, q->fieldByName(QStringLiteral("cdCPF")).asString().trimmed());
    }
    if (dbg->topLevelItemCount() > 0) {
        // Making the first row current and moving the focus lets a second Enter choose it straight
        // away.
        dbg->setCurrentItem(dbg->topLevelItem(0));
        dbg->setFocus();
    } else {
        Local->MSG_OK(QStringLiteral("Nenhum Contrato foi localizado!"));
        EdtLocaliza->clear();
        EdtLocaliza->setFocus();
    }
}

bool TfrmLocalizaPreContrato::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched == EdtLocaliza) {
            ExecutaAcao([this] { Montaqry(); });
            // Returning true ends the key here, so the same Enter does not travel on to the field
            // or the dialog.
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched == dbg) {
            Confirma();
            return true;
        }
    }
    return TfrmSimples::eventFilter(watched, event);
}
