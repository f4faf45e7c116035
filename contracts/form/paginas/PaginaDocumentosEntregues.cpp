/*
 * Fills a read-only list with the documents handed over for one contract. Mostra is the entry
 * point: a positive contract id goes to MontaDocumentosEntregues, which queries and rebuilds the
 * rows, while zero or a negative id just empties the list. The tree is built once in the
 * constructor and reused for each contract shown.
 */
#include "contracts/form/paginas/PaginaDocumentosEntregues.h"
#include "core/Local.h"
#include "core/db/Query.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

TPaginaDocumentosEntregues::TPaginaDocumentosEntregues(QWidget *parent) : TPaginaContrato(parent)
{
    setObjectName(QStringLiteral("TbsDocumentosEntregues"));
    auto *raiz = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Documentos Entregues"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    raiz->addWidget(titulo);
    lvDocumentosEntregues = new QTreeWidget(this);
    lvDocumentosEntregues->setObjectName(QStringLiteral("lvDocumentosEntregues"));
    lvDocumentosEntregues->setRootIsDecorated(false);
    lvDocumentosEntregues->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvDocumentosEntregues->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Documento"),
                                            QStringLiteral("Usuário que entregou"), QStringLiteral("Cliente que recebeu"),
                                            QStringLiteral("Outra pessoa que recebeu")});
    // Sections 1 and 2 are the document and the user who delivered it, the columns with the longer
    // texts.
    lvDocumentosEntregues->header()->resizeSection(1, 220);
    lvDocumentosEntregues->header()->resizeSection(2, 220);
    raiz->addWidget(lvDocumentosEntregues, 1);
}

void TPaginaDocumentosEntregues::Mostra(int idContrato)
{
    if (idContrato > 0)
        MontaDocumentosEntregues(idContrato);
    else
        lvDocumentosEntregues->clear();
    // The date comes from the server, not from this computer's clock, and is read again each time
    // the page is shown.
    DataAtual = Local->DataServidor().date();
}

void TPaginaDocumentosEntregues::MontaDocumentosEntregues(int idContrato)
{
    // Cleared before the query, so rows of the previous contract cannot remain if this one has
    // none.
    lvDocumentosEntregues->clear();
    db::Query q;
    // The left joins keep a delivery that has no matching user or receiving person. The id in the
    // ordering keeps deliveries of the same day in a fixed order.
    q.setSQL(QStringLiteral("select D.idDocumentoEntregue, D.dtEntregue, T.nmDocumento,"
                            "       trim(U.nmUsuario) || ' - ' || trim(U.nmLogin) as nmUsuario, P.nmPessoa,"
                            "       D.nmOutraPessoaRecebeu"
                            "  from cntDocumentosEntregues D"
                            "  join cntTipoDocumentoEntregue T on T.idTipo = D.idTipo"
                            "  left join vwUsuario U on U.idUsuario = D.idUsuarioEntregou"
                            "  left join tbgPessoa P on P.idPessoa = D.idPessoaRecebeu"
                            " where D.idContrato = :id order by D.dtEntregue, D.idDocumentoEntregue"));
    q.bind(QStringLiteral("id"), idContrato);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        // Giving the tree as parent appends the row and makes the tree its owner.
        auto *it = new QTreeWidgetItem(lvDocumentosEntregues,
                                       {q.fieldByName(QStringLiteral("dtEntregue")).asDateTime().toString(QStringLiteral("dd/MM/yyyy")),
                                        q.fieldByName(QStringLiteral("nmDocumento")).asString().trimmed(),
                                        q.fieldByName(QStringLiteral("nmUsuario")).asString(),
                                        q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed(),
                                        q.fieldByName(QStringLiteral("nmOutraPessoaRecebeu")).asString().trimmed()});
        // The first column carries the record's key under Qt::UserRole, since no visible column
        // shows it.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idDocumentoEntregue")).asInteger());
    }
}
