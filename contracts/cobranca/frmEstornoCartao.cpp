/*
 * Shows the cards of a contract next to the invoice that carries each one, and reverses the chosen
 * card through a stored procedure. The caller sets both contract fields before showing: cdContrato
 * is only displayed, while idContrato selects the rows. The card id kept in each row is what the
 * reversal sends to the server.
 */
#include "contracts/cobranca/frmEstornoCartao.h"

#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/ListaSomenteLeitura.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmEstornoCartao::TfrmEstornoCartao(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmEstornoCartao"), QStringLiteral("Estorno de Cartão"));
    lblContrato = new QLabel(this);
    v->addWidget(lblContrato);
    LsvCartoes = ui::ListaSomenteLeitura(this, QStringLiteral("LsvCartoes"),
                                         {QStringLiteral("Referência"), QStringLiteral("Pagamento"), QStringLiteral("Impressão")});
    v->addWidget(LsvCartoes, 1);
    auto *b = new TLinhaDeBotoes(this, {{QStringLiteral("btnEstorna"), QStringLiteral("Estorna"), 0, &btnEstorna,
                                         [this] { btnEstornaClick(); }}});
    b->insertStretch(0);
    v->addLayout(b);
    // A double click makes the row current first, so the handler finds it just as it does for the
    // button.
    connect(LsvCartoes, &QTreeWidget::itemDoubleClicked, this, [this] { btnEstornaClick(); });
}

void TfrmEstornoCartao::FormShow()
{
    TfrmSimples::FormShow();
    lblContrato->setText(QStringLiteral("Contato: %1").arg(cdContrato));
    MontaCartoes();
}

void TfrmEstornoCartao::MontaCartoes()
{
    db::Query q;
    // The inner join leaves out invoices without a card and repeats an invoice that has several,
    // one row for each card.
    q.setSQL(QStringLiteral("select C.idCartao, F.cdReferencia, F.dtPago, C.dtImpresso from cntFatura F"
                            " join cntCartao C on C.idFatura = F.idFatura where F.idContrato = :c"
                            " order by F.cdReferencia, C.idCartao"));
    q.bind(QStringLiteral("c"), idContrato);
    q.open();
    LsvCartoes->clear();
    // A null date gives an empty cell, as for an invoice not yet paid or a card not yet printed.
    auto data = [&q](const char *c) {
        const db::Field f = q.fieldByName(QString::fromLatin1(c));
        return f.isNull() ? QString() : f.asDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    };
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(LsvCartoes);
        it->setText(0, q.fieldByName(QStringLiteral("cdReferencia")).asString().trimmed());
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idCartao")).asInteger());
        it->setText(1, data("dtPago"));
        it->setText(2, data("dtImpresso"));
    }
}

void TfrmEstornoCartao::btnEstornaClick()
{
    QTreeWidgetItem *it = LsvCartoes->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Você deve primeiro selecionar um item!"), true);
        return;
    }
    // Disabled before the call, so the button cannot start a second reversal while this one is
    // running or its message is open.
    btnEstorna->setEnabled(false);
    // The card, its fee and its invoice change together on the server.
    ExecutaAcao([it] {
        TAcao::Proc(QStringLiteral("SP_EstornaCartao"), {{QStringLiteral("idCartao"), it->data(0, Qt::UserRole).toInt()}});
        Local->MSG_OK(QStringLiteral("Operação Concluída!"));
    });
    Fecha(1);
}
