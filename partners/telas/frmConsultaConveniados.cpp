/*
 * Finds partners by filters picked with the mouse. A press on a row's icon reaches eventFilter,
 * which hands the row to MoveParaFiltros or MoveDeVolta; both rebuild the row in the other list,
 * resize the filter panel and end in Busca. The chosen filters are kept only as rows of
 * lsvFiltros: the key under Qt::UserRole, the plain caption under kTexto and the source list under
 * kOrigem. The source lists are read from the database once, at the first FormShow, before the
 * first resize and search.
 */
#include "partners/telas/frmConsultaConveniados.h"
#include "partners/convenios/BuscaConveniados.h"

#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/PecasDialogo.h"
#include "core/MetadadosTelas.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmConsultaConveniados);

namespace {

// Set on filter rows only, as a void pointer; MoveDeVolta and Busca must read it back with the
// same type.
constexpr int kOrigem = Qt::UserRole + 1;   // the source list of a filter
// A filter row shows a prefix such as "Cidade: ", so the bare name is kept here for the way back.
constexpr int kTexto = Qt::UserRole + 2;    // the plain caption

// Used both as the row's size hint and in the panel height, which must agree or rows would be cut
// off.
constexpr int kAlturaFiltro = 14;   // one row of the added filters

// The window's small images, 13 pixels wide: 0 removes a filter, 1 adds one.
QIcon icone(bool acrescenta)
{
    QPixmap px(13, 13);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setPen(QColor(0, 0, 128));
    p.setBrush(acrescenta ? QColor(170, 230, 170) : QColor(250, 190, 190));
    p.drawRect(0, 0, 12, 12);
    p.setPen(QPen(acrescenta ? QColor(0, 110, 0) : QColor(170, 0, 0), 2));
    p.drawLine(3, 6, 10, 6);
    if (acrescenta)
        p.drawLine(6, 3, 6, 10);
    // Painting must end before the pixmap is copied into the icon.
    p.end();
    return QIcon(px);
}

// Puts a list under its caption in a new panel. The layout reparents the list to that panel,
// whatever parent it was created with. The caption label is handed out through lbl when asked for,
// because AjustaAlturaFiltros measures it.
QWidget *parte(QWidget *pai, const QString &rotulo, QListWidget *lista, QLabel **lbl = nullptr)
{
    auto *w = new QWidget(pai);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    auto *l = new QLabel(rotulo, w);
    if (lbl)
        *lbl = l;
    v->addWidget(l);
    v->addWidget(lista, 1);
    return w;
}

QListWidget *lista(QWidget *pai, const char *nome)
{
    auto *l = Nomeado<QListWidget>(pai, nome);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setIconSize(QSize(13, 13));
    return l;
}

} // namespace

TfrmConsultaConveniados::TfrmConsultaConveniados(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmConsultaConveniados"));
    AplicaMetadados(this);
    setWindowTitle(QStringLiteral("Consulta de Conveniados"));
    resize(959, 569);
    auto *h = new QHBoxLayout(this);
    auto *esquerda = new QSplitter(Qt::Vertical, this);
    lsvFiltros = lista(this, "lsvFiltros");
    lsvFiltros->setStyleSheet(QStringLiteral("QListWidget { background: rgb(198, 226, 255); }"));
    lsvCidade = lista(this, "lsvCidade");
    lsvEspecialidade = lista(this, "lsvEspecialidade");
    lsvServico = lista(this, "lsvServico");
    pnlFiltros = parte(esquerda, QStringLiteral("Filtros acrescentados:"), lsvFiltros, &lblFiltros);
    // An explicit minimum replaces the larger one the layout would impose, so the panel can shrink
    // to its caption.
    pnlFiltros->setMinimumHeight(1);
    lsvFiltros->setMinimumHeight(1);
    esquerda->setChildrenCollapsible(false);
    esquerda->addWidget(pnlFiltros);
    esquerda->addWidget(parte(esquerda, QStringLiteral("Filtrar por Cidade"), lsvCidade));
    esquerda->addWidget(parte(esquerda, QStringLiteral("Filtrar por Especialidade"), lsvEspecialidade));
    esquerda->addWidget(parte(esquerda, QStringLiteral("Filtrar por Serviço"), lsvServico));
    h->addWidget(esquerda, 1);
    ListView1 = lista(this, "ListView1");
    h->addWidget(parte(this, QStringLiteral("Conveniados encontrados:"), ListView1), 1);

    // A press on a row's icon moves it: into the filters from a source list, back from the filters.
    for (QListWidget *l : {lsvFiltros, lsvCidade, lsvEspecialidade, lsvServico})
        l->viewport()->installEventFilter(this);
}

// Asks the style for the decoration area of a row, using an option filled with the row's own icon,
// text, font and icon size. visualItemRect gives viewport coordinates, so the result compares
// directly with a mouse position on the viewport.
QRect TfrmConsultaConveniados::RetanguloDoIcone(QListWidget *lista, QListWidgetItem *it) const
{
    QStyleOptionViewItem op;
    op.initFrom(lista->viewport());
    op.rect = lista->visualItemRect(it);
    op.features = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    op.icon = it->icon();
    op.text = it->text();
    op.font = lista->font();
    op.decorationSize = lista->iconSize();
    op.decorationPosition = QStyleOptionViewItem::Left;
    op.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    op.widget = lista;
    return lista->style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &op, lista);
}

bool TfrmConsultaConveniados::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::MouseButtonPress) {
        for (QListWidget *l : {lsvFiltros, lsvCidade, lsvEspecialidade, lsvServico}) {
            // An item view gets its mouse events through its viewport, so that is the object to
            // compare.
            if (obj != l->viewport())
                continue;
            const QPoint pos = static_cast<QMouseEvent *>(ev)->position().toPoint();
            QListWidgetItem *it = l->itemAt(pos);
            // A press beside the icon or below the last row leaves the loop and is handled as an
            // ordinary press.
            if (!it || !RetanguloDoIcone(l, it).contains(pos))
                break;
            if (l == lsvFiltros)
                MoveDeVolta(it);
            else
                MoveParaFiltros(l, it);
            // The pressed row has been deleted by now; passing the event on could select whichever
            // row slid into its place.
            return true;
        }
    }
    return TfrmSimples::eventFilter(obj, ev);
}

void TfrmConsultaConveniados::FormShow()
{
    TfrmSimples::FormShow();
    // A second fill would put back into the source lists the entries that are already among the
    // filters.
    if (Montado)
        return;
    Montado = true;
    MontaListaCidades();
    MontaListaEspecialidades();
    MontaListaServicos();
    AjustaAlturaFiltros();
    Busca();
}

namespace {

// Reads by position: column 0 must be the integer key and column 1 the caption, in each query
// passed here.
void encheLista(QListWidget *l, const QString &sql)
{
    l->clear();
    db::Query q;
    q.setSQL(sql);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QListWidgetItem(icone(true), q.field(1).asString().trimmed(), l);
        it->setData(Qt::UserRole, q.field(0).asInteger());
        it->setData(kTexto, q.field(1).asString().trimmed());
    }
}

} // namespace

void TfrmConsultaConveniados::MontaListaCidades()
{
    // Only cities with at least one conLocal row are offered; the key as second sort column fixes
    // the order of cities with equal names.
    encheLista(lsvCidade, QStringLiteral("select distinct C.idCidade, trim(C.nmCidade) as nmCidade from tbgCidade C"
                                    " where exists (select 1 from conLocal L where L.idCidade = C.idCidade) order by 2, 1"));
}

void TfrmConsultaConveniados::MontaListaEspecialidades()
{
    encheLista(lsvEspecialidade, QStringLiteral("select idEspecialidade, nmEspecialidade from conEspecialidade order by nmEspecialidade"));
}

void TfrmConsultaConveniados::MontaListaServicos()
{
    encheLista(lsvServico, QStringLiteral("select idServico, nmServico from conServico order by nmServico"));
}

void TfrmConsultaConveniados::MoveParaFiltros(QListWidget *origem, QListWidgetItem *it)
{
    if (!it)
        return;
    const QString prefixo = origem == lsvCidade ? QStringLiteral("Cidade: ")
                            : origem == lsvEspecialidade ? QStringLiteral("Espec.: ")
                                                         : QStringLiteral("Serviço: ");
    auto *f = new QListWidgetItem(icone(false), prefixo + it->data(kTexto).toString(), lsvFiltros);
    f->setSizeHint(QSize(0, kAlturaFiltro));
    f->setData(Qt::UserRole, it->data(Qt::UserRole));
    f->setData(kTexto, it->data(kTexto));
    f->setData(kOrigem, QVariant::fromValue(static_cast<void *>(origem)));
    // takeItem gives up the list's ownership, so the row is deleted here; "it" must not be used
    // after this.
    delete origem->takeItem(origem->row(it));
    AjustaAlturaFiltros();
    Busca();
}

// Builds a fresh row from the stored caption and key, without the prefix, and appends it to the
// end of its source list. The filter row is deleted last, since its data is read until then.
void TfrmConsultaConveniados::MoveDeVolta(QListWidgetItem *it)
{
    if (!it)
        return;
    auto *origem = static_cast<QListWidget *>(it->data(kOrigem).value<void *>());
    if (origem) {
        auto *v = new QListWidgetItem(icone(true), it->data(kTexto).toString(), origem);
        v->setData(Qt::UserRole, it->data(Qt::UserRole));
        v->setData(kTexto, it->data(kTexto));
    }
    delete lsvFiltros->takeItem(lsvFiltros->row(it));
    AjustaAlturaFiltros();
    Busca();
}

// Gives the panel exactly the height its filters need and shares the difference among the other
// lists. Three filters need the caption part + 4 + 42 + 8 pixels; none need the caption part + 4.
void TfrmConsultaConveniados::AjustaAlturaFiltros()
{
    // list top + 4, plus one row per filter and 8 when there are any
    const int n = lsvFiltros->count();
    const int topo = lblFiltros->sizeHint().height() + pnlFiltros->layout()->spacing();
    const int altura = topo + 4 + (n == 0 ? 0 : kAlturaFiltro * n + 8);
    lsvFiltros->setVisible(n > 0);   // with no filters the panel keeps only its caption
    // The panel must stay a direct child of the splitter and its first part, as t[0] is taken for
    // its height.
    auto *divisor = qobject_cast<QSplitter *>(pnlFiltros->parentWidget());
    QList<int> t = divisor->sizes();
    int sobra = t.value(0) - altura;   // what the other parts gain (or give)
    t[0] = altura;
    for (int i = 1; i < t.size(); ++i) {
        // Dividing by the parts still to come leaves no rounding rest: 10 pixels over three lists
        // go out as 3, 3 and 4. A negative difference is taken away in the same manner.
        const int parte = sobra / (t.size() - i);
        t[i] = qMax(1, t[i] + parte);
        sobra -= parte;
    }
    divisor->setSizes(t);
}

// Rebuilds the criteria from the filter rows, sorting each key by its source list; a row from
// neither the city nor the speciality list counts as a service. Each partner's key stays under
// Qt::UserRole.
void TfrmConsultaConveniados::Busca()
{
    convenios::TFiltroBusca f;
    for (int i = 0; i < lsvFiltros->count(); ++i) {
        QListWidgetItem *it = lsvFiltros->item(i);
        auto *origem = static_cast<QListWidget *>(it->data(kOrigem).value<void *>());
        const int chave = it->data(Qt::UserRole).toInt();
        (origem == lsvCidade ? f.cidades : origem == lsvEspecialidade ? f.especialidades : f.servicos).append(chave);
    }
    ListView1->clear();
    for (const auto &p : convenios::BuscaConveniados(f)) {
        auto *it = new QListWidgetItem(p.second, ListView1);
        it->setData(Qt::UserRole, p.first);
    }
}
