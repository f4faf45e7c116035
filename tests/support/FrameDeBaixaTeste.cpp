/*
 * Fills the open and paid lists of a settlement frame from cntFatura and writes a line to passos
 * at each step of a settlement, so a test can compare the order of the calls. PreBaixa and
 * PosBaixa record and then let the base class do its work, unless a test has set its own answer
 * for the former; the other steps only record. ExibeInformacoes is the way in: it keeps the
 * contract's id, loads the open rows and may tick one. A stand-alone host supplies the controls a
 * frame expects around it, and two free functions imitate the cashier's mouse and keyboard on a
 * list.
 */
#include "tests/support/FrameDeBaixaTeste.h"

#include "core/db/Query.h"
#include "core/ui/FloatEdt.h"
#include "core/util/Dinheiro.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

namespace testsupport {

namespace {
QString ValorDaLista(const QVariant &v) { return util::Dinheiro::deVariant(v).formatado(); }
// Interest and fine go without thousands separators, as the frames that apply them write them.
QString ValorSemMilhar(const QVariant &v) { return util::Dinheiro::deVariant(v).formatado().remove(QLatin1Char('.')); }
} // namespace

TFrameDeBaixaTeste::TFrameDeBaixaTeste(QWidget *parent) : cashdesk::TframeBaixaPAI(parent)
{
    lblTipoDeFatura->setText(QStringLiteral("Faturas de teste"));
    lsvFaturasAbertas->setHeaderLabels({QStringLiteral("Referência"), QStringLiteral("Valor"),
                                        QStringLiteral("Vencimento"), QStringLiteral("Juros"), QStringLiteral("Multa")});
}

void TFrameDeBaixaTeste::LimpaTela()
{
    IDPrincipal = 0;
    cashdesk::TframeBaixaPAI::LimpaTela();
}

// Loads only the open list; the paid one is filled by its own call.
void TFrameDeBaixaTeste::ExibeInformacoes(int ID, const QString &Referencia, bool)
{
    IDPrincipal = ID;
    MontaFaturasAbertas(ID);
    // Ticked after the load, when the signal blocker of MontaFaturasAbertas is gone, so listeners
    // of the list hear of this change as they would of a click. A reference that is not listed
    // ticks nothing.
    if (!Referencia.isEmpty())
        if (QTreeWidgetItem *item = Linha(Referencia))
            item->setCheckState(0, Qt::Checked);
}

void TFrameDeBaixaTeste::MontaFaturasAbertas(int ID)
{
    qryFaturasAbertas->close();
    // Null interest, fine and type come back as 0, while discount, agreement and due date may stay
    // null. The discount is read once and given under two field names. idFatura breaks ties, so
    // invoices due on the same day keep a stable order.
    qryFaturasAbertas->setSQL(QStringLiteral(
        "select idFatura, cdReferencia, dtVencimento, vlFatura, coalesce(vlJuros, 0) as vlJuros, "
        "coalesce(vlMulta, 0) as vlMulta, coalesce(idTipoFatura, 0) as idTipoFatura, idAcordo, "
        "vlDesconto as vlDescontoAutomatico, vlDesconto, idContrato "
        "from cntFatura where idContrato = :id and dtPago is null and not flExcluida "
        "order by dtVencimento, idFatura"));
    qryFaturasAbertas->bind(QStringLiteral("id"), ID);
    qryFaturasAbertas->open();
    // Clearing and filling would otherwise emit itemChanged for every cell written; the signals
    // stay blocked until the method returns.
    QSignalBlocker b(lsvFaturasAbertas);
    lsvFaturasAbertas->clear();
    for (qryFaturasAbertas->first(); !qryFaturasAbertas->eof(); qryFaturasAbertas->next()) {
        auto *item = new QTreeWidgetItem(lsvFaturasAbertas);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state, so the unticked state has to
        // be set explicitly.
        item->setCheckState(0, Qt::Unchecked);
        item->setText(0, qryFaturasAbertas->fieldByName(QStringLiteral("cdReferencia")).asString());
        // The invoice's key travels with the row in column 0 under UserRole; the visible reference
        // need not be unique.
        item->setData(0, Qt::UserRole, qryFaturasAbertas->fieldByName(QStringLiteral("idFatura")).asInteger());
        item->setText(1, ValorDaLista(qryFaturasAbertas->value(QStringLiteral("vlFatura"))));
        const QDate venc = qryFaturasAbertas->fieldByName(QStringLiteral("dtVencimento")).asDate();
        item->setText(2, venc.isValid() ? venc.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        item->setText(3, ValorSemMilhar(qryFaturasAbertas->value(QStringLiteral("vlJuros"))));
        item->setText(4, ValorSemMilhar(qryFaturasAbertas->value(QStringLiteral("vlMulta"))));
    }
}

// Takes the rows whose dtPago is set, the opposite of the open list's test, so no invoice can
// qualify for both. Here columns 3 and 4 hold the payment time and the amount paid, and the rows
// get no check box.
void TFrameDeBaixaTeste::MontaFaturasPagas(int ID)
{
    qryFaturasPagas->close();
    qryFaturasPagas->setSQL(QStringLiteral(
        "select idFatura, cdReferencia, dtVencimento, vlFatura, dtPago, vlPago from cntFatura "
        "where idContrato = :id and dtPago is not null order by dtVencimento, idFatura"));
    qryFaturasPagas->bind(QStringLiteral("id"), ID);
    qryFaturasPagas->open();
    lsvFaturasPagas->clear();
    for (qryFaturasPagas->first(); !qryFaturasPagas->eof(); qryFaturasPagas->next()) {
        auto *item = new QTreeWidgetItem(lsvFaturasPagas);
        item->setText(0, qryFaturasPagas->fieldByName(QStringLiteral("cdReferencia")).asString());
        item->setData(0, Qt::UserRole, qryFaturasPagas->fieldByName(QStringLiteral("idFatura")).asInteger());
        item->setText(1, ValorDaLista(qryFaturasPagas->value(QStringLiteral("vlFatura"))));
        item->setText(2, qryFaturasPagas->fieldByName(QStringLiteral("dtVencimento")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
        item->setText(3, qryFaturasPagas->fieldByName(QStringLiteral("dtPago")).asDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        item->setText(4, ValorDaLista(qryFaturasPagas->value(QStringLiteral("vlPago"))));
    }
}

void TFrameDeBaixaTeste::InicioDoProcessoDeBaixa() { passos << QStringLiteral("Inicio"); }

bool TFrameDeBaixaTeste::PreBaixa(int idFatura, const QDateTime &dtPago, QString &Erro)
{
    // Recorded before the answer is known, so a refused invoice still leaves its step.
    passos << QStringLiteral("PreBaixa %1").arg(idFatura);
    // The test's function replaces the base check entirely; its result and whatever it writes to
    // Erro go straight back to the caller.
    if (preBaixa)
        return preBaixa(idFatura, Erro);
    return cashdesk::TframeBaixaPAI::PreBaixa(idFatura, dtPago, Erro);
}

bool TFrameDeBaixaTeste::PosBaixa(int idFatura, const QDateTime &dtPago, QString &Erro)
{
    passos << QStringLiteral("PosBaixa %1").arg(idFatura);
    return cashdesk::TframeBaixaPAI::PosBaixa(idFatura, dtPago, Erro);
}

void TFrameDeBaixaTeste::PosCommit(int idFatura) { passos << QStringLiteral("PosCommit %1").arg(idFatura); }

// Leaves only the id and the formatted amount in passos, thousands separators included; no slip is
// made.
void TFrameDeBaixaTeste::Autenticar(int idFatura, util::Dinheiro vlFatura, const QString &, const QDate &,
                                    const QDateTime &)
{
    passos << QStringLiteral("Autenticar %1 %2").arg(idFatura).arg(vlFatura.formatado());
}

void TFrameDeBaixaTeste::FinalDoProcessoDeBaixa() { passos << QStringLiteral("Final"); }

// Compares the whole text of column 0 and returns the first match, which is the earliest due when
// a reference repeats. The list owns the item: the pointer dies at the next MontaFaturasAbertas,
// which clears the rows.
QTreeWidgetItem *TFrameDeBaixaTeste::Linha(const QString &referencia) const
{
    for (int i = 0; i < lsvFaturasAbertas->topLevelItemCount(); ++i)
        if (lsvFaturasAbertas->topLevelItem(i)->text(0) == referencia)
            return lsvFaturasAbertas->topLevelItem(i);
    return nullptr;
}

// Builds the four controls as children of the host, which deletes them with itself. The settle
// button starts disabled, so a test can see whether the frame enables it.
THostDeBaixaTeste::THostDeBaixaTeste(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QHBoxLayout(this);
    m_valor = new TFloatEdt(this);
    m_valor->setObjectName(QStringLiteral("edtValor"));
    m_recebido = new TFloatEdt(this);
    m_recebido->setObjectName(QStringLiteral("edtRecebido"));
    m_baixar = new QPushButton(QStringLiteral("&Baixar"), this);
    m_baixar->setObjectName(QStringLiteral("btnBaixar"));
    m_baixar->setEnabled(false);
    m_documentos = new QCheckBox(QStringLiteral("Registrar documentos"), this);
    m_documentos->setObjectName(QStringLiteral("chbRegistrarDocumentos"));
    // The casts give the braced list a single element type; the four pointers differ and the loop
    // could not deduce one.
    for (QWidget *w : {static_cast<QWidget *>(m_valor), static_cast<QWidget *>(m_recebido),
                       static_cast<QWidget *>(m_baixar), static_cast<QWidget *>(m_documentos)})
        lay->addWidget(w);
}

void ClicaNaMarca(QTreeWidget *lista, int linha)
{
    QTreeWidgetItem *item = lista->topLevelItem(linha);
    // Scrolled into view first, because the rectangle read below is in viewport coordinates and
    // depends on the scroll position. The row must exist: its item is used without a check.
    lista->scrollToItem(item);
    QStyleOptionViewItem opt;
    opt.initFrom(lista);
    opt.rect = lista->visualItemRect(item);
    // The item's rectangle spans all the columns, but the box sits in the first one.
    opt.rect.setWidth(lista->columnWidth(0));
    // Without this feature the style reserves no room for a box and there would be no centre to
    // aim at.
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QPoint p = lista->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, lista).center();
    const QPointF pos(p);
    const QPointF global(lista->viewport()->mapToGlobal(p));
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Sent to the viewport, which is where an item view takes its mouse events and what the
    // position is relative to. The check state changes on the release, so both halves of the click
    // are needed.
    QApplication::sendEvent(lista->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(lista->viewport(), &release);
}

void EspacoNaLinha(QTreeWidget *lista, int linha)
{
    // The space bar acts on the current item, so the row is made current first. Keys go to the
    // list itself, not to its viewport.
    lista->setCurrentItem(lista->topLevelItem(linha));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(lista, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(lista, &release);
}

} // namespace testsupport
