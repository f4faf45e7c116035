/*
 * Edits the text of one script topic beside a list of the variables that can be pasted into it.
 * The caller sets idTopicoScript before showing, because FormShow uses it to load the current text
 * and then fills the dictionary. Clicking a dictionary row copies its variable name to the
 * clipboard. Saving here only checks that the text isn't blank and closes with result 1; nothing
 * is written to the database, so the caller takes the text from mmoMensagem and stores it.
 */
#include "aftersales/telas/frmEditaMensagemPosVenda.h"

#include "core/Local.h"
#include "core/db/Query.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmEditaMensagemPosVenda::TfrmEditaMensagemPosVenda(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmEditaMensagemPosVenda"), QStringLiteral("Edita Texto"), QSize(900, 480));
    pnlTopico = Nomeado<QLabel>(this, "pnlTopico");
    QFont f = pnlTopico->font();
    f.setBold(true);
    pnlTopico->setFont(f);
    v->addWidget(pnlTopico);
    auto *h = new QHBoxLayout;
    mmoMensagem = Nomeado<QPlainTextEdit>(this, "mmoMensagem");
    h->addWidget(mmoMensagem, 3);
    auto *dic = new QVBoxLayout;
    dic->addWidget(new QLabel(QStringLiteral("DICIONÁRIO DE DADOS"), this));
    lsvDicionario = ui::NovaListaDeLinhas(this, {QStringLiteral("Campo"), QStringLiteral("Informação")}, {150, 250});
    lsvDicionario->setObjectName(QStringLiteral("lsvDicionario"));
    dic->addWidget(lsvDicionario);
    h->addLayout(dic, 2);
    v->addLayout(h, 1);
    auto *fecho = new QHBoxLayout;
    fecho->addStretch(1);
    btnSalvar = Nomeado<QPushButton>(this, "btnSalvar", QStringLiteral("Salvar"));
    // Stops Enter from pressing Salvar by way of the automatic default button.
    btnSalvar->setAutoDefault(false);
    fecho->addWidget(btnSalvar);
    v->addLayout(fecho);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmEditaMensagemPosVenda::btnSalvarClick);
    connect(lsvDicionario, &QTreeWidget::itemClicked, this, [this] { lsvDicionarioClick(); });
}

// Reloads both parts on each show, so text left from an earlier topic is cleared first. Of the
// topic's questions only the first by nnSequencia is used, with the lower idQuestionario settling
// a tie. A topic with no question leaves the editor empty.
void TfrmEditaMensagemPosVenda::FormShow()
{
    TfrmSimples::FormShow();
    mmoMensagem->clear();
    db::Query q;
    q.setSQL(QStringLiteral("select P.nmPergunta from tbgQuestionario Q left join tbgPerguntas P on P.idPergunta = Q.idPergunta"
                            " where Q.idTopicoScript = :topico order by Q.nnSequencia, Q.idQuestionario limit 1"));
    q.bind(QStringLiteral("topico"), idTopicoScript);
    q.open();
    if (!q.isEmpty())
        mmoMensagem->setPlainText(q.fieldByName(QStringLiteral("nmPergunta")).asString().trimmed());
    lsvDicionario->clear();
    db::Query d;
    d.setSQL(QStringLiteral("select idRegistro, dsVariavel, dsDescricao from comDicionarioDadosVenda order by dsVariavel"));
    d.open();
    for (d.first(); !d.eof(); d.next()) {
        auto *it = new QTreeWidgetItem(lsvDicionario, {d.fieldByName(QStringLiteral("dsVariavel")).asString().trimmed(),
                                                        d.fieldByName(QStringLiteral("dsDescricao")).asString().trimmed()});
        // The row's database id travels with the item, out of sight, in column 0's user data.
        it->setData(0, Qt::UserRole, d.fieldByName(QStringLiteral("idRegistro")).asInteger());
    }
}

void TfrmEditaMensagemPosVenda::lsvDicionarioClick()
{
    // Mouse clicks make the row current before itemClicked arrives, so this is the clicked row.
    QTreeWidgetItem *it = lsvDicionario->currentItem();
    if (!it)
        return;
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(it->text(0));
}

void TfrmEditaMensagemPosVenda::btnSalvarClick()
{
    // Text of only spaces or line breaks counts as empty and keeps the dialog open.
    if (mmoMensagem->toPlainText().trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Informe a Mensagem a Ser Utilizada."), true);
        mmoMensagem->setFocus();
        return;
    }
    Fecha(1);
}
