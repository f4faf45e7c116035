/*
 * Lists what happened to a contract, newest first: its recorded events, the booklets printed for
 * it and its funeral service orders, joined by one query into the same columns. Showing the window
 * takes the contract id and fills the list; a click on a header then reorders the rows already
 * loaded, without another query. The column and direction of the last click are kept outside the
 * window, so they outlive it.
 */
#include "contracts/form/dialogos/frmHistoricoContrato.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/ListaSomenteLeitura.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

QV_REGISTRA_TELA(TfrmHistoricoContrato);

namespace {

// Column positions in the list; they must follow the order of the headings given in the
// constructor and of the texts given to each row.
enum { colHistData, colHistTipo, colHistResumo, colHistUsuario, colHistNome };

// The sort state lives for the whole run, shared by every history window; "Data" counts as sorted last.
struct OrdemHistorico {
    int coluna = colHistData;
    bool ascendente = true;
};
// A function-local static: created at the first call and returned by reference, so changes made by
// one window are seen by the next.
OrdemHistorico &ordemHistorico()
{
    static OrdemHistorico o;
    return o;
}

// Booklet references are "mm/yyyy": the first and last are taken by year and month.
const char *const kSqlHistorico = R"(
select EC.idEventoContrato as id, EC.dtEvento, cast(EC.dsSuma as text) as dsSuma, cast(E.dsEvento as text) as dsEvento,
       U.nmLogin, P.nmPessoa
  from cntEvento E
  join cntEventoContrato EC on EC.idTipoEvento = E.idTipoEvento
  join cntContrato C on C.idContrato = EC.idContrato
  left join segUsuario U on U.idPessoa = EC.idPessoa
  left join vwPessoa P on P.idPessoa = U.idPessoa
 where EC.idContrato = :idContrato
union all
select CA.idCarne, CA.dtImpresso,
       'Impressão de Carnê com Referência de ' || coalesce(R.cdInicio, '') || ' até ' || coalesce(R.cdFim, ''),
       'Impressão de Carnê', U.nmLogin, P.nmPessoa
  from cntCarne CA
  join segUsuario U on U.idPessoa = CA.idPessoaImprime
  join vwPessoa P on P.idPessoa = U.idPessoa
  left join lateral (
       select (array_agg(FC.cdReferencia order by right(FC.cdReferencia, 4), left(FC.cdReferencia, 2)))[1] as cdInicio,
              (array_agg(FC.cdReferencia order by right(FC.cdReferencia, 4) desc, left(FC.cdReferencia, 2) desc))[1] as cdFim
         from cntFaturaCarne FC where FC.idCarne = CA.idCarne) R on true
 where CA.idContrato = :idContrato
union all
select O.idOS, O.dtOS, 'Nº OS: ' || O.cdOS, 'OS do Funerário', U2.nmLogin, U2.nmUsuario
  from funOS O
  join vwUsuario U2 on U2.idUsuario = O.idUsuarioCadastro
 where O.idContrato = :idContrato
 order by 2 desc)";

} // namespace

TfrmHistoricoContrato::TfrmHistoricoContrato(QWidget *parent) : TfrmSimples(parent)
{
    auto *l = IniciaDialogo(QStringLiteral("frmHistoricoContrato"), QStringLiteral("Histórico do Contrato"), {900, 480});
    lsvHistorico = ui::ListaSomenteLeitura(this, QStringLiteral("lsvHistorico"),
                                           {QStringLiteral("Data"), QStringLiteral("Tipo"), QStringLiteral("Resumo"),
                                            QStringLiteral("Usuário"), QStringLiteral("Nome do Usuário")});
    lsvHistorico->header()->resizeSection(colHistData, 110);
    lsvHistorico->header()->resizeSection(colHistTipo, 160);
    lsvHistorico->header()->resizeSection(colHistResumo, 380);
    // A header emits sectionClicked only for clickable sections; without this the sorting would
    // never run.
    lsvHistorico->header()->setSectionsClickable(true);
    lsvHistorico->installEventFilter(this);
    l->addWidget(lsvHistorico);
    connect(lsvHistorico->header(), &QHeaderView::sectionClicked, this, &TfrmHistoricoContrato::OrdenaPorColuna);
}

void TfrmHistoricoContrato::FormShow()
{
    TfrmSimples::FormShow();
    // The opener can hand over the contract as a dynamic property `idContrato`; when it is not
    // set, the member's value is used. This has to come before the list is filled.
    if (property("idContrato").isValid())
        idContrato = property("idContrato").toInt();
    MontaHistorico();
}

// The fields are read by the names of the query's first select, which a union gives to the rows of
// all its parts. Events stay listed even without a matching user, since that part uses left joins;
// booklets and service orders need theirs. In a booklet with 12/2023 and 02/2024, the first
// reference is 12/2023, because the year is compared before the month.
void TfrmHistoricoContrato::MontaHistorico()
{
    lsvHistorico->clear();
    db::Query q;
    q.setSQL(QString::fromUtf8(kSqlHistorico));
    q.bind(QStringLiteral("idContrato"), idContrato);
    Local->SalvaTextoSQL(&q, QStringLiteral("HistoricoContrato.SQL"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QDateTime dt = q.fieldByName(QStringLiteral("dtEvento")).asDateTime();
        QString resumo = q.fieldByName(QStringLiteral("dsSuma")).asString().trimmed();
        // Carriage returns go first, so that a Windows line break becomes one blank: "a\r\nb" ends
        // up as "a b" on a single row.
        resumo.remove(QLatin1Char('\r'));
        resumo.replace(QLatin1Char('\n'), QLatin1Char(' '));
        auto *it = new QTreeWidgetItem(lsvHistorico,
                                       {dt.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
                                        q.fieldByName(QStringLiteral("dsEvento")).asString(), resumo,
                                        q.fieldByName(QStringLiteral("nmLogin")).asString(),
                                        q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed()});
        // The id comes from the event, booklet or service order table, depending on the row, so
        // the same number can appear on rows of different types.
        it->setData(colHistData, Qt::UserRole, q.fieldByName(QStringLiteral("id")).asInteger());
        // The real date is kept beside its text for sorting: as text, 02/01/2025 would come before
        // 15/12/2024.
        it->setData(colHistData, Qt::UserRole + 1, dt);
    }
}

// A second click on the same column turns the direction round; another column keeps the direction
// in force. From the initial state, a click on "Data" sorts descending, a following one on "Tipo"
// is descending too, and one more on "Tipo" is ascending.
void TfrmHistoricoContrato::OrdenaPorColuna(int coluna)
{
    OrdemHistorico &o = ordemHistorico();
    if (coluna == o.coluna)
        o.ascendente = !o.ascendente;
    o.coluna = coluna;
    QList<QTreeWidgetItem *> itens;
    // takeTopLevelItem hands each row over to the caller without deleting it; addTopLevelItems
    // gives them all back to the list after the sort.
    while (lsvHistorico->topLevelItemCount() > 0)
        itens << lsvHistorico->takeTopLevelItem(0);
    const bool asc = o.ascendente;
    // The stable sort keeps the earlier order among equal rows, so sorting by date and then by
    // user leaves each user's rows in date order.
    std::stable_sort(itens.begin(), itens.end(), [coluna, asc](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        int c;
        if (coluna == colHistData) {
            const QDateTime da = a->data(colHistData, Qt::UserRole + 1).toDateTime();
            const QDateTime db = b->data(colHistData, Qt::UserRole + 1).toDateTime();
            c = da < db ? -1 : (db < da ? 1 : 0);
        } else {
            c = a->text(coluna).compare(b->text(coluna), Qt::CaseInsensitive);
        }
        // Equal rows give false in both directions, as the sort requires; negating the ascending
        // result for descending would break that rule.
        return asc ? c < 0 : c > 0;
    });
    lsvHistorico->addTopLevelItems(itens);
}

// When the list gets the focus with no current row, the first one is selected, so the keyboard has
// a place to start from. An empty list is left alone, and the event still goes on to the base
// class.
bool TfrmHistoricoContrato::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lsvHistorico && event->type() == QEvent::FocusIn && !lsvHistorico->currentItem()
        && lsvHistorico->topLevelItemCount() > 0) {
        lsvHistorico->setCurrentItem(lsvHistorico->topLevelItem(0));
        lsvHistorico->topLevelItem(0)->setSelected(true);
    }
    return TfrmSimples::eventFilter(watched, event);
}
