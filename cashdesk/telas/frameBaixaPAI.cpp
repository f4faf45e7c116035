/*
 * Common base of the settlement screens: it lists a debtor's open and paid invoices, totals the
 * ticked ones and settles them. AbreDevedor stores the id in IDPrincipal, which tab changes use to
 * reload the lists. Ticks lead to AtualizaTotal, which writes the total on FormBaixa and enables
 * its button, and ProcessoDeBaixa hands the ticked rows to a run kept in m_processo, so that a
 * failed attempt can be resumed. The rows are working data: amounts and due dates are read back
 * from cell text and the invoice id from column 0's user data, so those formats must not change.
 */
#include "cashdesk/telas/frameBaixaPAI.h"
#include "cashdesk/baixa/AvisosDaBaixa.h"
#include "cashdesk/telas/RegistroDeDocumentos.h"
#include "cashdesk/telas/frmBoletoEmTela.h"
#include "cashdesk/telas/frmDocumentosDaBaixa.h"
#include "cashdesk/telas/frmEscolherPessoa.h"
#include "cashdesk/telas/frmExibeMsgConsignado.h"
#include "cashdesk/telas/frmNotificacaoAposentados.h"
#include "cashdesk/telas/frmNotificacaoAtrasos.h"

#include "core/Local.h"
#include "core/ui/MessageSink.h"
#include "core/db/Query.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/ListaSomenteLeitura.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace cashdesk {

namespace frameBaixaBase {

// Draws the open list: overdue rows in red, rows of a debt agreement in bold.
class DesenhoDasAbertas : public QStyledItemDelegate {
public:
    // The frame is also the QObject parent, so the delegate is freed with it and m_frame stays
    // valid.
    DesenhoDasAbertas(TframeBaixaPAI *frame) : QStyledItemDelegate(frame), m_frame(frame) {}
protected:
    void initStyleOption(QStyleOptionViewItem *op, const QModelIndex &index) const override
    {
        // The inherited call fills in palette and font, so it has to run before the changes below,
        // or it would overwrite them.
        QStyledItemDelegate::initStyleOption(op, index);
        // The row number serves as top-level index, which holds as long as the list is flat and
        // has no child rows.
        const QTreeWidgetItem *item = m_frame->lsvFaturasAbertas->topLevelItem(index.row());
        if (!item)
            return;
        const QColor cor = m_frame->CorDaLinha(item);
        op->palette.setColor(QPalette::Text, cor);
        // The selected row gets the same colour, so an overdue invoice stays red when highlighted.
        op->palette.setColor(QPalette::HighlightedText, cor);
        op->font.setBold(m_frame->DeAcordo(item));
    }
private:
    TframeBaixaPAI *m_frame;
};

} // namespace frameBaixaBase

// Widths are given by position from column 0, while aDireita holds column numbers. Just the
// headings are aligned here; the cells must be aligned as rows are added, as PreencheFaturasPagas
// does.
QTreeWidget *TframeBaixaPAI::NovaLista(QWidget *pai, const char *nome, const QStringList &titulos,
                                       const QList<int> &larguras, const QList<int> &aDireita)
{
    QTreeWidget *l = ui::ListaSomenteLeitura(pai, nome, titulos);
    for (int i = 0; i < larguras.size(); ++i)
        l->setColumnWidth(i, larguras[i]);
    for (int c : aDireita)
        l->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    return l;
}


TframeBaixaPAI::TframeBaixaPAI(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    lblTipoDeFatura = new QLabel(this);
    lblTipoDeFatura->setObjectName("lblTipoDeFatura");
    QFont f(QStringLiteral("Calibri"));
    f.setPixelSize(16);
    lblTipoDeFatura->setFont(f);
    lblTipoDeFatura->setStyleSheet(QStringLiteral("color: rgb(0, 96, 191);"));
    lay->addWidget(lblTipoDeFatura);

    pgcFaturas = new QTabWidget(this);
    pgcFaturas->setObjectName("pgcFaturas");
    pgcFaturas->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 110px; }"));
    // The three pages are made without a parent because addTab takes ownership of them.
    tbsFaturasAbertas = new QWidget;
    tbsFaturasAbertas->setObjectName("tbsFaturasAbertas");
    tbsFaturasPagas = new QWidget;
    tbsFaturasPagas->setObjectName("tbsFaturasPagas");
    tbsDetalhes = new QWidget;
    tbsDetalhes->setObjectName("tbsDetalhes");
    pgcFaturas->addTab(tbsFaturasAbertas, QStringLiteral("Faturas &Abertas"));
    pgcFaturas->addTab(tbsFaturasPagas, QStringLiteral("Faturas &Pagas"));
    pgcFaturas->addTab(tbsDetalhes, QStringLiteral("Detalhes"));
    lay->addWidget(pgcFaturas, 1);

    // The column order is relied on elsewhere: 0 is the reference with the tick box, 1 the amount
    // and 2 the due date. Extra columns belong after these.
    lsvFaturasAbertas = NovaLista(tbsFaturasAbertas, "lsvFaturasAbertas",
                                  {QStringLiteral("Referência"), QStringLiteral("Valor"), QStringLiteral("Vencimento")},
                                  {100, 80, 100}, {1});
    lsvFaturasAbertas->setItemDelegate(new frameBaixaBase::DesenhoDasAbertas(this));
    (new QVBoxLayout(tbsFaturasAbertas))->addWidget(lsvFaturasAbertas);
    lsvFaturasPagas = NovaLista(tbsFaturasPagas, "lsvFaturasPagas",
                                {QStringLiteral("Referência"), QStringLiteral("Valor"), QStringLiteral("Vencimento"),
                                 QStringLiteral("Data Pgto"), QStringLiteral("Valor Pago"), QStringLiteral("Usuário"),
                                 QStringLiteral("Nome do Usuário")},
                                {80, 70, 80, 120, 80, 85, 290}, {1, 4});
    (new QVBoxLayout(tbsFaturasPagas))->addWidget(lsvFaturasPagas);
    // The details page gets an empty layout, which derived frames can fill.
    new QVBoxLayout(tbsDetalhes);

    qryPrincipal = std::make_unique<db::Query>();
    qryFaturasAbertas = std::make_unique<db::Query>();
    qryFaturasPagas = std::make_unique<db::Query>();
    qryTemp = std::make_unique<db::Query>();
    qryPrincipal->setCommandTimeout(0);
    qryFaturasAbertas->setCommandTimeout(0);

    // Ticks change the total: by mouse or space bar as the cashier ticks, and whenever a tick changes.
    lsvFaturasAbertas->viewport()->installEventFilter(this);
    // Key events reach the list itself while mouse events reach its viewport, so the filter sits
    // on both.
    lsvFaturasAbertas->installEventFilter(this);
    // Ticks live in column 0. Changes to other columns, such as texts set while a list is filled,
    // must not trigger a new total.
    connect(lsvFaturasAbertas, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int col) {
        if (col == 0)
            AtualizaTotal();
    });
    connect(pgcFaturas, &QTabWidget::currentChanged, this, [this] { pgcFaturasChange(); });
}

// Defined here because the unique_ptr members need their complete types where the destructor is
// generated.
TframeBaixaPAI::~TframeBaixaPAI() = default;

// Returns a reference to one static function object, so a replacement assigned through it applies
// to every frame until it is changed again.
TframeBaixaPAI::DialogoDeDocumentos &TframeBaixaPAI::FabricaDeDocumentos()
{
    // The desk's own dialog; a test may put another in its place.
    static DialogoDeDocumentos f = RegistraDocumentos<TfrmDocumentosDaBaixa, DocumentoDaBaixa>;
    return f;
}

TframeBaixaPAI::DialogoBoletoEmTela &TframeBaixaPAI::FabricaBoletoEmTela()
{
    // The desk's own dialog; a test may put another in its place.
    static DialogoBoletoEmTela f = [](QWidget *pai, int idFatura, int idBoleto, int idBancoBoleto) {
        // With no data to show, the answer is false, the same as a dialog that was not accepted;
        // BoletoEmTela then leaves the invoice to be settled at the desk.
        const std::optional<DadosBoletoEmTela> d = LeBoletoEmTela(idFatura, idBoleto, idBancoBoleto);
        if (!d)
            return false;
        auto *dlg = new TfrmBoletoEmTela(pai);   // frees itself when closed
        dlg->lblBanco->setText(d->Banco);
        dlg->lblReferencia->setText(d->Referencia);
        dlg->lblValorFatura->setText(d->ValorFatura);
        dlg->lblValorBoleto->setText(d->ValorBoleto);
        dlg->lblVencimento->setText(d->Vencimento);
        dlg->lblLinhaDigitavel->setText(d->LinhaDigitavel);
        dlg->cdCodBarras = d->CodBarras;
        return dlg->exec() == QDialog::Accepted;
    };
    return f;
}

// A filter runs before the list handles the event, so a tick changed by this very click is picked
// up by itemChanged afterwards. The event is passed on, as the list still has to toggle the box.
bool TframeBaixaPAI::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == lsvFaturasAbertas->viewport() && ev->type() == QEvent::MouseButtonRelease)
        AtualizaTotal();
    else if (obj == lsvFaturasAbertas && ev->type() == QEvent::KeyRelease
             && static_cast<QKeyEvent *>(ev)->key() == Qt::Key_Space)
        AtualizaTotal();
    return QWidget::eventFilter(obj, ev);
}

// With no debtor loaded there is nothing to read. Otherwise each visit to the open or paid tab
// queries again, which is how the paid list gets filled; the details tab loads nothing.
void TframeBaixaPAI::pgcFaturasChange()
{
    if (IDPrincipal <= 0)
        return;
    if (pgcFaturas->currentWidget() == tbsFaturasAbertas)
        MontaFaturasAbertas(IDPrincipal);
    else if (pgcFaturas->currentWidget() == tbsFaturasPagas)
        MontaFaturasPagas(IDPrincipal);
}

// Empties the screen and drops an unfinished run, so that its documents cannot carry over to the
// next debtor.
void TframeBaixaPAI::LimpaTela()
{
    qryPrincipal->close();
    lsvFaturasAbertas->clear();
    lsvFaturasPagas->clear();
    {
        // Going back to the first tab would otherwise fire pgcFaturasChange and refill the list
        // just cleared, since IDPrincipal still holds the old id here.
        QSignalBlocker b(pgcFaturas);
        pgcFaturas->setCurrentWidget(tbsFaturasAbertas);
    }
    TerminaProcesso();
}

void TframeBaixaPAI::ExibeInformacoes(int, const QString &, bool)
{
    ExibeMensagens(false);
}

void TframeBaixaPAI::ExibeMensagens(bool)
{
    Local->MSG_OK(QStringLiteral("Este tipo de fatura não permite gravar mensagens."));
}

// Turns an exception into a false result with its text in Erro. Without an exception the result is
// true, as CancelaBoletoDebito sets it once its work is done.
bool TframeBaixaPAI::PosBaixa(int idFatura, const QDateTime &, QString &Erro)
{
    Erro.clear();
    // A cancellation that fails takes the invoice back with it; no message inside the transaction.
    try {
        bool ok = false;
        CancelaBoletoDebito(ok, idFatura);
        return ok;
    } catch (const std::exception &e) {
        Erro = QString::fromUtf8(e.what());
        return false;
    }
}

// Turns a cell text back into an amount. Dots are taken as thousands separators: "R$ 1.234,56"
// becomes "1234,56". Cells must therefore use a comma for decimals, as "10.50" would be read as
// 1050. The result is empty when the text is not a number.
std::optional<util::Dinheiro> TframeBaixaPAI::LeValor(const QString &texto)
{
    QString t = texto;
    t.remove(QLocale().currencySymbol());
    // Removed separately because the locale's currency symbol need not be R$.
    t.remove(QStringLiteral("R$"));
    t.remove(QLatin1Char('.'));
    return util::Dinheiro::deTexto(t.trimmed());
}

int TframeBaixaPAI::QtdFaturasMarcadas() const
{
    int n = 0;
    for (int i = 0; i < lsvFaturasAbertas->topLevelItemCount(); ++i)
        if (lsvFaturasAbertas->topLevelItem(i)->checkState(0) == Qt::Checked)
            ++n;
    return n;
}

// Tells whether a ticked row directly follows an unticked one. With three rows, ticking 0 and 1
// gives false, while ticking 0 and 2 gives true. "Earlier" means position in the list, so the
// result depends on the order in which the query returns the invoices.
bool TframeBaixaPAI::TemAnteriorAberta() const
{
    for (int i = 1; i < lsvFaturasAbertas->topLevelItemCount(); ++i)
        if (lsvFaturasAbertas->topLevelItem(i)->checkState(0) == Qt::Checked
            && lsvFaturasAbertas->topLevelItem(i - 1)->checkState(0) != Qt::Checked)
            return true;
    return false;
}

// Loads a debtor and returns false, with a message and a cleared screen, when the main query finds
// none. The open invoices are read just for a debtor that exists.
bool TframeBaixaPAI::AbreDevedor(int ID, const QString &naoEncontrado)
{
    {
        // The tab change must stay silent, because IDPrincipal still belongs to the previous
        // debtor and its invoices would be loaded.
        QSignalBlocker b(pgcFaturas);
        pgcFaturas->setCurrentIndex(0);
    }
    IDPrincipal = ID;
    MontaDadosPrincipais(ID);
    if (!qryPrincipal->active() || qryPrincipal->isEmpty()) {
        Local->MSG_OK(naoEncontrado, true);
        LimpaTela();
        return false;
    }
    MontaFaturasAbertas(ID);
    return true;
}

// Gives a warning and nothing more: the ticks stay as they are. It must be called after the
// requested invoice has been ticked.
void TframeBaixaPAI::AvisaAnteriorAberta(const QString &Referencia, bool UsouLeitor)
{
    if (UsouLeitor && TemAnteriorAberta())
        Local->MSG_OK(QStringLiteral("Não é permitido baixar o mês ") + Referencia
                          + QStringLiteral(".\nExistem faturas anteriores em aberto.\n\n"
                                           "Após fechar esta mensagem, selecione outra fatura ou pressione F12 para "
                                           "voltar ao início."),
                      true);
}

// Looks for the reference among the open invoices, then among the paid ones. The query is searched
// first, and the matching row is then found by the start of its text, ignoring case; the first
// such row is the one ticked or selected.
void TframeBaixaPAI::MarcaFaturaAberta(int, const QString &cdReferencia)
{
    const QString ref = cdReferencia.trimmed();
    if (qryFaturasAbertas->active() && lsvFaturasAbertas->topLevelItemCount() > 0
        && qryFaturasAbertas->locate(QStringLiteral("cdReferencia"), ref, true)) {
        // Read right after locate, while the query still stands on the invoice found.
        const util::Dinheiro valor = util::Dinheiro::deVariant(qryFaturasAbertas->fieldByName(QStringLiteral("vlFatura")).value());
        for (int i = 0; i < lsvFaturasAbertas->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = lsvFaturasAbertas->topLevelItem(i);
            if (item->text(0).startsWith(ref, Qt::CaseInsensitive)) {
                item->setCheckState(0, Qt::Checked);
                break;
            }
        }
        // FormBaixa may be null, in which case the invoice is ticked but no amount or focus is
        // set.
        if (FormBaixa) {
            FormBaixa->edtValor()->setValor(valor.paraDouble());
            FormBaixa->edtRecebido()->setFocus();
        }
        return;
    }
    pgcFaturas->setCurrentWidget(tbsFaturasPagas);   // fills the paid list
    if (qryFaturasPagas->active() && qryFaturasPagas->locate(QStringLiteral("cdReferencia"), ref, true)) {
        Local->MSG_OK(QStringLiteral("A referência '") + ref + QStringLiteral("' já está paga!"));
        for (int i = 0; i < lsvFaturasPagas->topLevelItemCount(); ++i)
            if (lsvFaturasPagas->topLevelItem(i)->text(0).startsWith(ref, Qt::CaseInsensitive)) {
                lsvFaturasPagas->setCurrentItem(lsvFaturasPagas->topLevelItem(i));
                break;
            }
    } else {
        Local->MSG_OK(QStringLiteral("A referência '") + ref + QStringLiteral("' não foi encontrada!"), true);
    }
    lsvFaturasPagas->setFocus();
}

// Scans the result by cell instead of calling locate, so the query's current record is not
// disturbed. A closed query, an absent field and an unknown invoice all give an empty QVariant.
QVariant TframeBaixaPAI::ValorDaFatura(int idFatura, const QString &campo) const
{
    if (!qryFaturasAbertas->active() || !qryFaturasAbertas->hasField(campo))
        return QVariant();
    const int col = qryFaturasAbertas->fieldIndex(QStringLiteral("idFatura"));
    const int colCampo = qryFaturasAbertas->fieldIndex(campo);
    for (int r = 0; r < qryFaturasAbertas->recordCount(); ++r)
        if (qryFaturasAbertas->cell(r, col).toInt() == idFatura)
            return qryFaturasAbertas->cell(r, colCampo);
    return QVariant();
}

// Needs the query already open and positions it itself. Null dates and amounts become blank cells,
// so an unknown amount differs from "R$ 0,00". With comCartao the query must also return
// cdNumeroCartao, and the list needs a column 7, beyond the seven (0 to 6) created in the
// constructor.
void TframeBaixaPAI::PreencheFaturasPagas(bool comCartao)
{
    auto moeda = [](const QVariant &v) {
        return v.isNull() ? QString() : QStringLiteral("R$ ") + util::Dinheiro::deVariant(v).formatado();
    };
    lsvFaturasPagas->clear();
    for (qryFaturasPagas->first(); !qryFaturasPagas->eof(); qryFaturasPagas->next()) {
        auto campo = [&](const char *n) { return qryFaturasPagas->fieldByName(QString::fromLatin1(n)).value(); };
        auto *item = new QTreeWidgetItem(lsvFaturasPagas);
        // The invoice id travels with the row as user data; the visible reference is for people.
        item->setData(0, Qt::UserRole, campo("idFatura").toInt());
        item->setText(0, campo("cdReferencia").toString().trimmed());
        item->setText(1, moeda(campo("vlFatura")));
        const QVariant venc = campo("dtVencimento");
        item->setText(2, venc.isNull() ? QString() : venc.toDate().toString(QStringLiteral("dd/MM/yyyy")));
        const QVariant pago = campo("dtPago");
        item->setText(3, pago.isNull() ? QString() : pago.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        item->setText(4, moeda(campo("vlPago")));
        item->setText(5, campo("nmLogin").toString());
        item->setText(6, campo("nmPessoa").toString().trimmed());
        if (comCartao)
            item->setText(7, campo("cdNumeroCartao").toString().trimmed());
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Adds up the ticked rows from their cell texts and enables the settle button when at least one is
// ticked and their amounts can be read. If the ticked values read 100,00, then something
// unreadable, then 50,00, the total shown is 100,00, the button is off and the message names the
// second row.
void TframeBaixaPAI::AtualizaTotal()
{
    if (!FormBaixa)
        return;
    util::Dinheiro total;
    bool algumaMarcada = false;
    QString ilegivel;   // the reference of the first ticked row whose amounts cannot be read
    // An amount that cannot be read stops the sum where it is, says so, and nothing can be settled.
    auto soma = [&](const QTreeWidgetItem *item, int subItem) {
        // The column numbers passed in count from the one after the reference: 0 is the amount in
        // column 1, and an nnColJuros of 2 would mean column 3. FaturasMarcadas uses the same
        // numbering.
        const auto v = LeValor(item->text(subItem + 1));
        if (!v)
            return false;
        total += *v;
        return true;
    };
    bool legivel = true;
    for (int i = 0; i < lsvFaturasAbertas->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lsvFaturasAbertas->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        algumaMarcada = true;
        if (!legivel)
            continue;
        legivel = soma(item, 0);
        // Interest and fine join the sum when flAplicaMulta is set; an nnColIGPM of 1 or more then
        // brings in both the IGPM and the expense columns.
        if (legivel && flAplicaMulta) {
            legivel = soma(item, nnColJuros) && soma(item, nnColMulta);
            if (legivel && nnColIGPM >= 1)
                legivel = soma(item, nnColIGPM) && soma(item, nnColDespesa);
        }
        if (!legivel)
            ilegivel = item->text(0).trimmed();
    }
    // ProcessoDeBaixa later takes the run's total from this field, so it has to be current before
    // the settlement starts.
    FormBaixa->edtValor()->setValor(total.paraDouble());
    FormBaixa->btnBaixar()->setEnabled(algumaMarcada && legivel);
    if (!legivel)
        Local->MSG_OK(QStringLiteral("O valor da fatura %1 não pôde ser lido: o total não inclui esta fatura nem as "
                                     "seguintes e a baixa não será feita.").arg(ilegivel),
                      true);
}

// Compares with midnight at the start of the due date, so an invoice due on 10/05 already counts
// as overdue at 08:00 that day. The date is parsed from the cell, which must hold dd/MM/yyyy.
bool TframeBaixaPAI::VencidaEm(const QTreeWidgetItem *item, const QDateTime &agora)
{
    const QDate venc = QDate::fromString(item->text(2).trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!venc.isValid())
        return false;   // no due date: it falls due now
    return agora > QDateTime(venc, QTime(0, 0));
}

// Called while the list is being painted, so it reads by cell and does not move the query. Where
// the query has no idAcordo field, no row counts as belonging to an agreement.
bool TframeBaixaPAI::DeAcordo(const QTreeWidgetItem *item) const
{
    if (!qryFaturasAbertas->active() || !qryFaturasAbertas->hasField(QStringLiteral("idAcordo")))
        return false;
    const int id = item->data(0, Qt::UserRole).toInt();
    const int col = qryFaturasAbertas->fieldIndex(QStringLiteral("idFatura"));
    const int colAcordo = qryFaturasAbertas->fieldIndex(QStringLiteral("idAcordo"));
    for (int r = 0; r < qryFaturasAbertas->recordCount(); ++r)
        if (qryFaturasAbertas->cell(r, col).toInt() == id)
            return !qryFaturasAbertas->cell(r, colAcordo).isNull();
    return false;
}

QColor TframeBaixaPAI::CorDaLinha(const QTreeWidgetItem *item) const
{
    return VencidaEm(item, QDateTime::currentDateTime()) ? QColor(Qt::red) : palette().color(QPalette::Text);
}

// Copies the ticked rows into plain records. Amounts, reference and due date come from the cells;
// invoice type and discounts come from the query and are filled in when the invoice is found
// there. An unreadable amount throws, so the caller gets either the complete list or none.
QList<FaturaMarcada> TframeBaixaPAI::FaturasMarcadas() const
{
    QList<FaturaMarcada> r;
    auto valor = [](const QTreeWidgetItem *item, int subItem) {
        const auto v = LeValor(item->text(subItem + 1));
        if (!v)
            throw std::runtime_error(QStringLiteral("O valor \"%1\" da fatura %2 não é um número válido.")
                                         .arg(item->text(subItem + 1), item->text(0)).toStdString());
        return *v;
    };
    for (int i = 0; i < lsvFaturasAbertas->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lsvFaturasAbertas->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        FaturaMarcada f;
        f.idFatura = item->data(0, Qt::UserRole).toInt();
        f.cdReferencia = item->text(0);
        f.dtVencimento = QDate::fromString(item->text(2).trimmed(), QStringLiteral("dd/MM/yyyy"));
        f.vlFatura = valor(item, 0);
        if (flAplicaMulta) {
            f.vlJuros = valor(item, nnColJuros);
            f.vlMulta = valor(item, nnColMulta);
        }
        if (qryFaturasAbertas->active() && qryFaturasAbertas->locate(QStringLiteral("idFatura"), f.idFatura)) {
            auto campo = [&](const char *nome) {
                const QString n = QString::fromLatin1(nome);
                // Queries differ between frames; a field that is absent gives an empty value
                // instead of a failed read.
                return qryFaturasAbertas->hasField(n) ? qryFaturasAbertas->value(n) : QVariant();
            };
            f.idTipoFatura = campo("idTipoFatura").toInt();
            f.vlDescontoAutomatico = util::Dinheiro::deVariant(campo("vlDescontoAutomatico"));
            f.vlDesconto = util::Dinheiro::deVariant(campo("vlDesconto"));
        }
        r << f;
    }
    return r;
}

// Forgets the run, its debtor and the boletos already offered. After this the next settlement
// starts afresh and asks for documents again.
void TframeBaixaPAI::TerminaProcesso()
{
    m_processo.reset();
    m_idProcesso = 0;
    m_boletosOferecidos.clear();
}

// Offers the boleto of each ticked invoice once per run. A false answer from BoletoEmTela means
// that it was taken as received, so the invoice is unticked and not settled at the desk.
void TframeBaixaPAI::OfereceBoletos()
{
    if (!flBoletoEmTela)
        return;
    for (int i = 0; i < lsvFaturasAbertas->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lsvFaturasAbertas->topLevelItem(i);
        const int id = item->data(0, Qt::UserRole).toInt();
        if (item->checkState(0) != Qt::Checked || m_boletosOferecidos.contains(id))
            continue;
        // Recorded before the dialog opens, so a retry of the same run does not offer the same
        // boleto twice.
        m_boletosOferecidos.insert(id);
        if (!BoletoEmTela(id))
            item->setCheckState(0, Qt::Unchecked);
    }
    AtualizaTotal();
}

// Reads the open invoices again and ticks those in the given set, clearing the tick on the rest.
// Ids that have left the list are simply ignored.
void TframeBaixaPAI::RecarregaMarcadas(const QSet<int> &marcadas)
{
    MontaFaturasAbertas(IDPrincipal);
    // Without the block each tick would recompute the total and could repeat the message about an
    // unreadable amount; one call at the end is enough.
    QSignalBlocker b(lsvFaturasAbertas);
    for (int i = 0; i < lsvFaturasAbertas->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lsvFaturasAbertas->topLevelItem(i);
        item->setCheckState(0, marcadas.contains(item->data(0, Qt::UserRole).toInt()) ? Qt::Checked : Qt::Unchecked);
    }
    AtualizaTotal();
}

// Settles the ticked invoices in a run that outlives a failure. The documents and the total are
// fixed when the run is created, so a retry goes on with the same ones. Success ends the run and
// clears the whole form.
void TframeBaixaPAI::ProcessoDeBaixa(int QtdSel)
{
    Q_UNUSED(QtdSel);
    if (!FormBaixa)
        return;
    // A run left over from another debtor must not be continued with this one's invoices.
    if (m_processo && m_idProcesso != IDPrincipal)
        TerminaProcesso();

    // The boleto on screen comes before the run and outside its transactions.
    OfereceBoletos();
    // Counted after the boletos, which may have unticked the last invoice.
    if (QtdFaturasMarcadas() == 0)
        return;

    // An amount that cannot be read stops here, before any dialog.
    const QList<FaturaMarcada> faturas = FaturasMarcadas();
    if (!m_processo) {
        const util::Dinheiro vlTotal = util::Dinheiro::deDouble(FormBaixa->edtValor()->Valor());
        QList<DocumentoDaBaixa> docs;
        if (FormBaixa->chbRegistrarDocumentos()->isChecked()) {
            auto &dialogo = FabricaDeDocumentos();
            // Leaving here creates no run, so the next attempt asks for the documents again.
            if (!dialogo || !dialogo(this, vlTotal, docs)) {
                Local->MSG_OK(QStringLiteral("A opção 'Registrar Documentos' está marcada, mas não foi registrado "
                                             "nenhum documento.\nNENHUMA FATURA FOI BAIXADA!"),
                              true);
                return;
            }
        }
        m_processo = std::make_unique<TProcessoDeBaixa>(Local->Sessao(), *this, docs, vlTotal);
        m_idProcesso = IDPrincipal;
    }

    // Baixadas grows over the life of the run. With 2 settled in an earlier attempt and 5 after
    // this one, mid(2) returns the 3 that belong to this attempt.
    const qsizetype jaBaixadas = m_processo->Baixadas().size();
    try {
        // The run shows its own loading window, one for all the invoices.
        m_processo->Baixa(faturas, flAplicaMulta);
    } catch (const std::exception &e) {
        // The settled invoices leave the list, the others stay ticked; the next "&Baixar" goes on with
        // the same run.
        const QList<int> baixadas = m_processo->Baixadas().mid(jaBaixadas);
        QSet<int> restantes;
        QStringList refs;
        for (const FaturaMarcada &f : faturas) {
            if (baixadas.contains(f.idFatura))
                refs << f.cdReferencia;
            else
                restantes.insert(f.idFatura);
        }
        QString baixou = refs.isEmpty()
            ? QStringLiteral("Nenhuma fatura foi baixada.")
            : QStringLiteral("Faturas baixadas: %1.").arg(refs.join(QStringLiteral(", ")));
        // The reload can fail as well. Its message is added to the first one, so the cashier still
        // learns why the settlement stopped and which invoices went through.
        try {
            RecarregaMarcadas(restantes);
        } catch (const std::exception &r) {
            baixou += QStringLiteral("\n\n") + QString::fromUtf8(r.what());
        }
        Local->MSG_OK(QString::fromUtf8(e.what()) + QStringLiteral("\n\n") + baixou, true);
        return;
    }
    TerminaProcesso();
    FormBaixa->LimpaTela();
}

// Gathers the ticked references containing "00/": "00/2024" counts as annual, "05/2024" does not.
// Both flags are reset first, so they stay false when no such invoice is ticked.
void TframeBaixaPAI::VerificaFaturaAnual()
{
    FaturaAnual = false;
    PermitePagarAnualRetroativo = false;
    QList<int> anuais;
    for (int i = 0; i < lsvFaturasAbertas->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lsvFaturasAbertas->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked && item->text(0).contains(QStringLiteral("00/")))
            anuais << item->data(0, Qt::UserRole).toInt();
    }
    if (anuais.isEmpty())
        return;
    const FaturaAnualMarcada r = cashdesk::VerificaFaturaAnual(anuais);
    FaturaAnual = r.FaturaAnual;
    PermitePagarAnualRetroativo = r.PermitePagarAnualRetroativo;
    // The date is stored as a day count from 30/12/1899, the TDateTime convention: 01/01/2024
    // becomes 45292.
    if (r.dtVencimento.isValid())
        DataVencimentoFatura = int(QDate(1899, 12, 30).daysTo(r.dtVencimento));
}

bool TframeBaixaPAI::PermiteCorbanFilialRestrita()
{
    return cashdesk::PermiteCorbanFilialRestrita(Local->Sessao());
}

// Returns true when the invoice should still be settled at the desk: it has no boleto, there is no
// dialog, or the dialog was not accepted. When accepted, the boleto is marked as received and the
// result is false, which makes OfereceBoletos untick the row.
bool TframeBaixaPAI::BoletoEmTela(int idFatura)
{
    const BoletoDaFatura b = UltimoBoletoDaFatura(idFatura);
    idBoletoAux = b.idBoleto;
    idBancoBoletoAux = b.idBancoBoleto;
    auto &dialogo = FabricaBoletoEmTela();
    if (idBoletoAux == 0 || !dialogo)
        return true;
    if (!dialogo(this, idFatura, idBoletoAux, idBancoBoletoAux))
        return true;
    MarcaBoletoComoRecebido(idFatura, idBoletoAux, idBancoBoletoAux);
    return false;
}

void TframeBaixaPAI::MarcaBoletoComoRecebido(int idFatura, int idBoleto, int idBancoBoleto)
{
    cashdesk::MarcaBoletoComoRecebido(Local->Sessao(), idFatura, idBoleto, idBancoBoleto);
}

// Result is set after the call returns, so an exception leaves it as the caller had it; PosBaixa
// relies on that by starting from false. The boleto found is kept in the two auxiliary fields.
void TframeBaixaPAI::CancelaBoletoDebito(bool &Result, int idFatura)
{
    const BoletoDaFatura b = cashdesk::CancelaBoletoDebito(Local->Sessao(), idFatura, flRecebeuBoleto);
    idBoletoAux = b.idBoleto;
    idBancoBoletoAux = b.idBancoBoleto;
    Result = true;
}

// Uses IDPrincipal as the contract number, so it fits frames whose debtor is loaded by contract.
// Refusing the question, leaving the person dialog or declining a repeated delivery ends it with
// nothing recorded.
void TframeBaixaPAI::EntregaDocumento()
{
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja registrar a entrega de um documento?")) != mrYes)
        return;
    TfrmEscolherPessoa escolha(this);
    escolha.idContrato = IDPrincipal;
    if (escolha.exec() != 1)
        return;
    try {
        QString nmPessoa, dtGuia;
        // The second question is asked just when an earlier delivery exists, as the call on the
        // left must be true and has by then filled in the name and date.
        if (VerificaDocumentoEntregue(escolha.idTipoDocumento, IDPrincipal, nmPessoa, dtGuia)
            && Local->MSG_OK_CANCELAR(PerguntaEntregaRepetida({nmPessoa, dtGuia})) != mrOk)
            return;
        RegistraEntregaDeDocumento(Local->Sessao(), escolha.idTipoDocumento, escolha.idPessoaContrato, IDPrincipal);
    } catch (const std::exception &e) {
        Local->MSG_OK(QString::fromUtf8(e.what()), true);
        return;
    }
    Local->MSG_OK(QStringLiteral("DOCUMENTO ENTREGUE!"));
}

// The two output texts are written when an earlier delivery is found and left untouched otherwise.
bool TframeBaixaPAI::VerificaDocumentoEntregue(int idTipo, int idContrado, QString &nmPessoa, QString &dtGuia)
{
    const std::optional<EntregaAnterior> e = UltimaEntregaDoDocumento(idTipo, idContrado);
    if (!e)
        return false;
    nmPessoa = e->nmPessoa;
    dtGuia = e->dtGuia;
    return true;
}

// Shows what a contract owes and, for the plan variant, records that it was read. If both flags
// are set, maintenance wins over the cemetery sale.
void TframeBaixaPAI::VerificaAtrasosContrato(int idContrato, bool flManutencao, bool flVendacemiterio,
                                             const QString &NumeroContrato, const QString &Titular)
{
    const VarianteDeAtrasos variante = flManutencao       ? VarianteDeAtrasos::Manutencao
                                       : flVendacemiterio ? VarianteDeAtrasos::VendaCemiterio
                                                          : VarianteDeAtrasos::Plano;
    const QList<AtrasoDoContrato> atrasos = LeAtrasosDoContrato(idContrato, variante);
    if (atrasos.isEmpty())
        return;
    TfrmNotificacaoAtrasos aviso(this);
    aviso.lblContrato->setText(RotuloContratoDosAtrasos(variante, NumeroContrato));
    aviso.lblTitular->setText(QStringLiteral("Titular : ") + Titular);
    for (const AtrasoDoContrato &a : atrasos) {
        for (const QString &linha : LinhasDoAtraso(a))
            aviso.mmoMsgs->appendPlainText(linha);
        const QString alerta = AlertaDoAtraso(a);
        // These alerts appear while the notice is being filled, before it is shown.
        if (!alerta.isEmpty())
            Local->MSG_OK(alerta, true);
    }
    // The reading is recorded after the notice is confirmed, and not for the maintenance or
    // cemetery variants.
    if (aviso.exec() != 1 || variante != VarianteDeAtrasos::Plano)
        return;
    for (const AtrasoDoContrato &a : atrasos) {
        // The type decides which argument receives the id, the others being 0: type 4 with ID 37
        // calls MarcaComoLido(4, idContrato, 37, 0, 0, 0). These arguments are plain integers, so
        // a swapped position would compile without complaint.
        switch (a.Tipo) {
        case 1: MarcaComoLido(a.Tipo, idContrato, 0, a.ID, 0, 0); break;
        case 2:
        case 3: MarcaComoLido(a.Tipo, idContrato, 0, 0, 0, a.ID); break;
        case 4: MarcaComoLido(a.Tipo, idContrato, a.ID, 0, 0, 0); break;
        default: MarcaComoLido(a.Tipo, idContrato, 0, 0, a.ID, 0); break;
        }
    }
}

// The dialog is filled before it is shown, and an empty list means it is not shown. Nothing is
// recorded unless it is confirmed.
void TframeBaixaPAI::VerificaAposentados(int idContrato)
{
    TfrmNotificacaoAposentados aviso(this);
    aviso.idContrato = idContrato;
    aviso.MontaAposentados();
    if (aviso.lsvAposentados->topLevelItemCount() == 0)
        return;
    if (aviso.exec() != 1)
        return;
    MarcaAposentados(Local->Sessao(), aviso.PessoasMarcadas(), aviso.flAposentado);
}

void TframeBaixaPAI::VerificaPontoDeAtendimentoProximo(int idContrato)
{
    const std::optional<QString> filial = PontoDeAtendimentoProximo(Local->Sessao(), idContrato);
    if (filial)
        Local->MSG_OK(TextoPontoDeAtendimento(*filial));
}

void TframeBaixaPAI::MarcaComoLido(int idTipo, int idContrato, int idCemiterio, int idlocacao, int idVenda, int idOS)
{
    RegistraLeituraDoAviso(Local->Sessao(), idTipo, idContrato, idCemiterio, idlocacao, idVenda, idOS);
}

// Stays silent when no margin is found. The notice shows the CPF and contract from the record
// read, not the arguments passed in.
void TframeBaixaPAI::VerificaLimiteConsignado(const QString &cpf, int idContrato)
{
    const std::optional<MargemConsignado> m = LeMargemConsignado(cpf, idContrato);
    if (!m)
        return;
    auto *aviso = new TfrmExibeMsgConsignado(this);   // frees itself when closed
    aviso->nome = m->nmPessoa;
    aviso->cpf = m->cdCPF;
    aviso->data = m->Data;
    aviso->valor = m->vlMargem;
    aviso->idContrato = m->idContrato;
    aviso->exec();
}

} // namespace cashdesk
