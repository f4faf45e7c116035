/*
 * Builds the check-box list pages of a promotion form and supplies the search filters and dialogs
 * that such forms share. Nova creates the widgets of a page and sets exactly one of clb and lsv;
 * the other methods branch on which one is set. Nova leaves sqlLista empty, so the caller fills it
 * before Carrega loads the rows that Marcados and Quantidade read back. The struct holds plain
 * pointers to widgets owned by their Qt parents, so its copies refer to the same page.
 */
#include "salesforce/telas/PaginaDetalhePromocao.h"

#include "core/Local.h"
#include "core/db/Query.h"
#include "core/frmMontaCheckBox.h"
#include "core/ui/MessageSink.h"
#include "core/ui/Listas.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

PaginaDetalhePromocao PaginaDetalhePromocao::Nova(QTabWidget *pgc, const QString &prefixo, const QString &aba,
                                                  const QString &titulo, const QStringList &colunas,
                                                  const QList<int> &larguras, bool marcaTodos)
{
    PaginaDetalhePromocao p;
    p.pagina = new QWidget;
    p.pagina->setObjectName(QStringLiteral("tbs") + prefixo);
    pgc->addTab(p.pagina, aba);
    auto *v = new QVBoxLayout(p.pagina);
    auto *cab = new QHBoxLayout;
    auto *lbl = new QLabel(titulo, p.pagina);
    QFont f = lbl->font();
    f.setBold(true);
    lbl->setFont(f);
    cab->addWidget(lbl, 1);
    p.btnAdicionar = new QPushButton(QStringLiteral("Adicionar"), p.pagina);
    p.btnAdicionar->setObjectName(QStringLiteral("btnAdicionar") + prefixo);
    p.btnRemover = new QPushButton(QStringLiteral("Remover"), p.pagina);
    p.btnRemover->setObjectName(QStringLiteral("btnRemover") + prefixo);
    cab->addWidget(p.btnAdicionar);
    cab->addWidget(p.btnRemover);
    v->addLayout(cab);
    // Without columns the page gets a check list and lsv stays null; with columns it gets a list
    // view and clb stays null.
    if (colunas.isEmpty()) {
        p.clb = new QListWidget(p.pagina);
        p.clb->setObjectName(QStringLiteral("clb") + prefixo);
        v->addWidget(p.clb, 1);
    } else {
        p.lsv = ui::NovaListaDeLinhas(p.pagina, colunas, larguras);
        p.lsv->setObjectName(QStringLiteral("lsv") + prefixo);
        v->addWidget(p.lsv, 1);
    }
    if (marcaTodos) {
        p.chkTodos = new QCheckBox(QStringLiteral("Marcar  / Desmarcar Todos"), p.pagina);
        p.chkTodos->setObjectName(QStringLiteral("chkTodos") + prefixo);
        v->addWidget(p.chkTodos);
        // The pointers are copied to locals because p is gone once Nova returns, while the lambda
        // lives as long as the box.
        QListWidget *clb = p.clb;
        QTreeWidget *lsv = p.lsv;
        QCheckBox *chk = p.chkTodos;
        // setChecked does not emit clicked, so setting the box from code leaves the rows as they
        // are.
        QObject::connect(chk, &QCheckBox::clicked, chk, [clb, lsv, chk] {
            const bool m = chk->isChecked();
            if (clb)
                for (int i = 0; i < clb->count(); ++i)
                    clb->item(i)->setCheckState(m ? Qt::Checked : Qt::Unchecked);
            if (lsv)
                ui::MarcaLsv(lsv, m);
        });
    }
    return p;
}

void PaginaDetalhePromocao::Carrega(int idPromocao) const
{
    db::Query q;
    q.setSQL(sqlLista);
    q.bind(QStringLiteral("promocao"), idPromocao);
    q.open();
    if (clb) {
        // The check list is filled by field name, so the query has to be open already for the key
        // and text names to be read.
        const QString chave = q.fieldCount() > 0 ? q.fieldNames().at(0) : QString();
        const QString texto = q.fieldCount() > 1 ? q.fieldNames().at(1) : QString();
        ui::MontaClb(chave, texto, clb, &q, true, true);
        return;
    }
    lsv->clear();
    for (q.first(); !q.eof(); q.next()) {
        QStringList textos;
        // Field 0 is the key and is not shown: a query of three fields fills columns 0 and 1 from
        // fields 1 and 2.
        for (int c = 1; c < q.fieldCount(); ++c)
            textos << q.field(c).asString().trimmed();
        auto *it = new QTreeWidgetItem(lsv, textos);
        it->setData(0, Qt::UserRole, q.field(0).asInteger());
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
    }
}

QList<int> PaginaDetalhePromocao::Marcados() const
{
    // Needs a page built by Nova: with both pointers null, the list view branch would dereference
    // null.
    return clb ? ui::MarcadosClb(clb) : ui::ChavesMarcadasLsv(lsv);
}

int PaginaDetalhePromocao::Quantidade() const
{
    return clb ? clb->count() : lsv->topLevelItemCount();
}

namespace promocaotela {

QCheckBox *CriaSomenteAtivas(QWidget *pnl)
{
    auto *chk = new QCheckBox(QStringLiteral("Somente Ativas"), pnl);
    chk->setObjectName(QStringLiteral("chkSomenteAtivas"));
    chk->setChecked(true);
    if (pnl->layout())
        pnl->layout()->addWidget(chk);
    return chk;
}

QString FiltroAtivas(const QCheckBox *somenteAtivas)
{
    if (!somenteAtivas->isChecked())
        return QString();
    // The casts drop the time of day, so both limits count as whole days: a promotion ending on
    // the 10th at 15:00 is still in force that evening. The enclosing query must name the
    // promotion table P.
    return QStringLiteral("cast(P.dtInicio as date) <= current_date and cast(P.dtFinal as date) >= current_date");
}

QString CondicaoDataInicio(const QString &texto, QVariantMap &params)
{
    const QDate d = promocoes::LeData(texto);
    // The condition "false" matches no row and uses no parameter, so params stays untouched.
    if (!d.isValid())
        return QStringLiteral("false");
    params.insert(QStringLiteral("dtBusca"), d);
    return QStringLiteral("cast(P.dtInicio as date) = :dtBusca");
}

bool MostraRecusa(QWidget *tela, const std::optional<promocoes::Recusa> &r)
{
    if (!r)
        return false;
    Local->MSG_OK(r->mensagem);
    // Focus moves after the message is shown; a field name that matches no child leaves the focus
    // alone, and the result is still true.
    if (auto *w = tela->findChild<QWidget *>(r->campo))
        w->setFocus();
    return true;
}

bool EscolheFiliais(QWidget *parent, const QString &sqlFiliais, int promocao, QList<int> *filiais)
{
    TfrmMontaCheckBox dlg(parent);
    dlg.lblTitulo->setText(QStringLiteral("SELECIONE A FILIAL"));
    db::Query q;
    q.setSQL(sqlFiliais);
    q.bind(QStringLiteral("promocao"), promocao);
    ui::MontaClb(QStringLiteral("idFilial"), QStringLiteral("nmFilial"), dlg.clbLista, &q, true, true);
    // On cancel the caller's list keeps its former content; on OK it is replaced, possibly by an
    // empty list when nothing is checked.
    if (dlg.exec() != mrOk)
        return false;
    *filiais = ui::MarcadosClb(dlg.clbLista);
    return true;
}

} // namespace promocaotela
