/*
 * Shows the events of a set of invoices in a list that can be sorted by its headers. The caller
 * fills idFaturas before the dialog is shown; FormShow then runs MontaEventos, which turns those
 * ids into a database array, reads fnHistoricoFaturas and adds one ItemEvento per row. A header
 * click goes through ordena, which updates the shared sort state and calls sortItems, and that
 * compares the rows through ItemEvento's own operator.
 */
#include "contracts/cobranca/frmHistoricoFaturaAdm.h"

#include "core/Local.h"
#include "core/db/Query.h"
#include "core/util/Dinheiro.h"
#include "core/ui/ListaSomenteLeitura.h"

#include <QBrush>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The values serve as column indexes, so their order must match the titles given to
// ListaSomenteLeitura in the constructor.
enum ColunaEvento { cData, cReferencia, cUsuario, cNomeUsuario, cTipo, cVencimento, cVlFatura, cDtPago, cVlPago,
                    cUsuarioBaixa, cFilialBaixa, cUsuarioAudita };

// The sort column and direction, shared by every opening for the rest of the run.
int colunaOrdem = cData;
Qt::SortOrder sentidoOrdem = Qt::AscendingOrder;

bool colunaDeData(int c) { return c == cData || c == cVencimento || c == cDtPago; }

// A date column compares as date and time (a text that is not one counts as zero); the others as
// text without regard to case.
qint64 instante(const QString &s)
{
    // The whole text must fit the format, so 05/03/2024 fails the first one and is read by the
    // second as midnight of that day.
    for (const char *f : {"dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
        const QDateTime d = QDateTime::fromString(s, QString::fromLatin1(f));
        if (d.isValid())
            return d.toMSecsSinceEpoch();
    }
    return 0;
}

class ItemEvento : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &o) const override
    {
        // sortItems sets the tree's sort column before it compares; an item outside a tree falls
        // back to column 0.
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (colunaDeData(c))
            return instante(text(c)) < instante(o.text(c));
        return text(c).compare(o.text(c), Qt::CaseInsensitive) < 0;
    }
};

// A null amount gives a blank cell, which keeps it apart from an amount of zero.
QString dinheiro(const QVariant &v) { return v.isNull() ? QString() : util::Dinheiro::deVariant(v).formatado(); }

} // namespace

TfrmHistoricoFaturaAdm::TfrmHistoricoFaturaAdm(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmHistoricoFaturaAdm"), QStringLiteral("Histórico de Faturas"), {1000, 400});
    lblCodigo = new QLabel(this);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    v->addWidget(lblCodigo);
    lsvEventos = ui::ListaSomenteLeitura(
        this, QStringLiteral("lsvEventos"),
        {QStringLiteral("Data"), QStringLiteral("Referência"), QStringLiteral("Usuário"), QStringLiteral("Nome do Usuário"),
         QStringLiteral("Tipo"), QStringLiteral("Vencimento"), QStringLiteral("Vl. Fatura"), QStringLiteral("Dt. Pago"),
         QStringLiteral("Vl. Pago"), QStringLiteral("Usuário Baixa"), QStringLiteral("Filial Baixa"), QStringLiteral("Usuário Audita")});
    // The header emits sectionClicked only while its sections are clickable, so ordena depends on
    // this.
    lsvEventos->header()->setSectionsClickable(true);
    connect(lsvEventos->header(), &QHeaderView::sectionClicked, this, [this](int c) { ordena(c); });
    v->addWidget(lsvEventos, 1);
}

void TfrmHistoricoFaturaAdm::FormShow()
{
    TfrmSimples::FormShow();
    ExecutaAcao([this] { MontaEventos(); });
}

void TfrmHistoricoFaturaAdm::ordena(int coluna)
{
    // A run starts with Data ascending, so a first click on Data sorts it descending; a click on
    // Vencimento after that sorts ascending, and a second one descending.
    if (coluna == colunaOrdem)
        sentidoOrdem = sentidoOrdem == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else {
        colunaOrdem = coluna;
        sentidoOrdem = Qt::AscendingOrder;
    }
    lsvEventos->sortItems(colunaOrdem, sentidoOrdem);
}

void TfrmHistoricoFaturaAdm::MontaEventos()
{
    // Clearing first keeps a repeated call from listing the same events twice.
    lsvEventos->clear();
    QStringList ids;
    // Each piece is trimmed and must parse as an integer, or it is dropped: "12, x, 15" leaves 12
    // and 15.
    for (const QString &p : idFaturas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = p.trimmed().toInt(&ok);
        if (ok)
            ids << QString::number(id);
    }
    db::Query q;
    q.setSQL(QStringLiteral("select * from fnHistoricoFaturas(cast(:ids as integer[]))"));
    // The ids travel as one array literal, such as {12,15}, which the statement casts to
    // integer[]; with no valid id it is {} and the query still runs.
    q.bind(QStringLiteral("ids"), QStringLiteral("{%1}").arg(ids.join(QLatin1Char(','))));
    Local->SalvaTextoSQL(&q, QStringLiteral("HistoricoFaturas.SQL"));
    q.open();
    const QString dataHora = QStringLiteral("dd/MM/yyyy HH:mm");
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new ItemEvento(lsvEventos);
        auto texto = [&q](const char *c) { return q.fieldByName(QString::fromLatin1(c)).asString().trimmed(); };
        auto valor = [&q](const char *c) { return q.value(QString::fromLatin1(c)); };
        const QDateTime pago = valor("dtPago").toDateTime();
        it->setText(cData, valor("dtEvento").toDateTime().toString(dataHora));
        // The record's id rides on the first cell as hidden data, so it takes no column.
        it->setData(cData, Qt::UserRole, valor("idRegistro").toInt());
        it->setText(cReferencia, texto("cdReferencia"));
        it->setText(cUsuario, texto("nmLogin"));
        it->setText(cNomeUsuario, texto("nmUsuario"));
        it->setText(cTipo, texto("dsTipo"));
        it->setText(cVencimento, valor("dtVencimento").toDate().toString(QStringLiteral("dd/MM/yyyy")));
        it->setText(cVlFatura, dinheiro(valor("vlFatura")));
        it->setText(cDtPago, pago.isValid() ? pago.toString(dataHora) : QString());
        it->setText(cVlPago, dinheiro(valor("vlPago")));
        it->setText(cUsuarioBaixa, texto("UsuarioBaixa"));
        it->setText(cFilialBaixa, texto("FilialBaixa"));
        it->setText(cUsuarioAudita, texto("UsuarioAudita"));
        const QString tipo = it->text(cTipo);
        // A default QColor is invalid, and stays so for types that match neither test below; those
        // rows keep the list's normal text colour.
        QColor cor;
        if (tipo.startsWith(QLatin1String("PROC. ")))
            cor = Qt::blue;
        else if (tipo == QLatin1String("CORBAN"))
            cor = Qt::darkGreen;
        if (cor.isValid())
            for (int c = 0; c < lsvEventos->columnCount(); ++c)
                it->setForeground(c, QBrush(cor));
    }
}
