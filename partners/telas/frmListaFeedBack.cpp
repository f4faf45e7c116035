/*
 * Lists the feedback read for the logged-in user and marks a line as read once a text on its
 * handling is entered. Listagem stores each row's recipient id as hidden item data, and the
 * context menu action reads it back to call the stored procedure. The list is then read again from
 * the database instead of having its row edited, so the screen follows what the query returns.
 */
#include "partners/telas/frmListaFeedBack.h"
#include "partners/convenios/FeedbackConveniados.h"

#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/PecasDialogo.h"

#include <QEvent>
#include <QFont>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmListaFeedBack);

TfrmListaFeedBack::TfrmListaFeedBack(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmListaFeedBack"), QStringLiteral("Lista Feedback"), QSize(1000, 480));
    lblBanner = Nomeado<QLabel>(this, "lblBanner", QStringLiteral("LISTA DE FEEDBACK CONVENIADOS"));
    QFont f = lblBanner->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    lblBanner->setFont(f);
    lblBanner->setAlignment(Qt::AlignCenter);
    v->addWidget(lblBanner);

    lsvFeedBack = Nomeado<QTreeWidget>(this, "lsvFeedBack");
    lsvFeedBack->setRootIsDecorated(false);
    lsvFeedBack->setSelectionBehavior(QAbstractItemView::SelectRows);
    lsvFeedBack->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvFeedBack->setHeaderLabels({QStringLiteral("Contrato"), QStringLiteral("Conveniado"), QStringLiteral("Notificação"),
                                  QStringLiteral("Tipo"), QStringLiteral("Assunto"), QStringLiteral("Observação")});
    const int larguras[] = {80, 220, 90, 100, 200, 260};
    // The limit, the widths and the header labels all count six, so a new column has to be added
    // to each of them.
    for (int i = 0; i < 6; ++i)
        lsvFeedBack->setColumnWidth(i, larguras[i]);
    lsvFeedBack->setToolTip(QStringLiteral("Clique com Botão Direito na Notificação Se Deseja Marcar como Lida"));
    lsvFeedBack->setContextMenuPolicy(Qt::CustomContextMenu);
    // Sends the list's events through eventFilter of this form, which needs its FocusIn.
    lsvFeedBack->installEventFilter(this);
    v->addWidget(lsvFeedBack, 1);

    PopupMenu1 = new QMenu(this);
    MarcarComoLida1 = PopupMenu1->addAction(QStringLiteral("Marcar Como Lida"));
    MarcarComoLida1->setObjectName(QStringLiteral("MarcarComoLida1"));
    // The point arrives in viewport coordinates, so it is mapped through the viewport; mapping it
    // from the tree itself would shift the menu by the height of the header.
    connect(lsvFeedBack, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(lsvFeedBack->viewport()->mapToGlobal(p)); });
    connect(MarcarComoLida1, &QAction::triggered, this, &TfrmListaFeedBack::MarcarComoLida1Click);
}

void TfrmListaFeedBack::FormShow()
{
    TfrmSimples::FormShow();
    Listagem();
    // Focus comes after the rows are loaded, because eventFilter picks the first row on FocusIn
    // and would find nothing in an empty list.
    lsvFeedBack->setFocus();
}

void TfrmListaFeedBack::Listagem()
{
    // Deletes the old items, which makes the method repeatable; the current row is lost as well,
    // so no item pointer may be kept across a call.
    lsvFeedBack->clear();
    db::Query q;
    conveniados::AbreListagemFeedback(q, Local->idUsuario);
    for (q.first(); !q.eof(); q.next()) {
        // Giving the tree as parent appends the row and makes the tree its owner, so nothing here
        // deletes it.
        auto *it = new QTreeWidgetItem(lsvFeedBack);
        it->setText(0, q.fieldByName(QStringLiteral("cdContrato")).asString().trimmed());
        it->setText(1, q.fieldByName(QStringLiteral("nmConveniado")).asString().trimmed());
        it->setText(2, q.fieldByName(QStringLiteral("dtNotificacao")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
        it->setText(3, q.fieldByName(QStringLiteral("nmTipoFeedback")).asString().trimmed());
        it->setText(4, q.fieldByName(QStringLiteral("nmAssunto")).asString().trimmed());
        it->setText(5, q.fieldByName(QStringLiteral("dsDescricao")).asString());
        // The id is not displayed. MarcarComoLida1Click looks for it in this same column and role,
        // so the two places must change together.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idDestinatarioFeedback")).asInteger());
    }
}

// Entering the list selects its first line when none is chosen.
bool TfrmListaFeedBack::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lsvFeedBack && event->type() == QEvent::FocusIn && lsvFeedBack->topLevelItemCount() > 0
        && !lsvFeedBack->currentItem()) {
        lsvFeedBack->setCurrentItem(lsvFeedBack->topLevelItem(0));
        lsvFeedBack->topLevelItem(0)->setSelected(true);
    }
    // The base class decides the return value, so the list still receives the focus event and
    // handles it normally.
    return TfrmSimples::eventFilter(watched, event);
}

void TfrmListaFeedBack::MarcarComoLida1Click()
{
    // The action works on the current row, which is null when the list is empty or no row has been
    // chosen yet.
    QTreeWidgetItem *it = lsvFeedBack->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione a Notificação que Deseja Marcar como Lida"), true);
        return;
    }
    const int id = it->data(0, Qt::UserRole).toInt();
    QInputDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("Tratativa do FeedBack"));
    dlg.setLabelText(QStringLiteral("Descrição"));
    dlg.setTextValue(QString());
    // Cancelling gives an empty text, which then passes through the same check as a typed one
    // instead of having an exit of its own.
    const QString texto = dlg.exec() == QDialog::Accepted ? dlg.textValue() : QString();
    if (!conveniados::TratativaValida(texto)) {
        Local->MSG_OK(QStringLiteral("O texto Deve Conter No mínimo 20 Caracteres"));
        return;
    }
    // The procedure gets the recipient id and the text; Retorno goes in without a value because it
    // is an output parameter.
    ExecutaAcaoDetalhe([&](TAcao &a) {
        a.proc(QStringLiteral("SPUconConveniadoFeedbackDestinatarios"),
               {{QStringLiteral("idDestinatarioFeedback"), id}, {QStringLiteral("dsLeitura"), texto},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    });
    Listagem();
}
