/*
 * Shows the release notes that the database holds for the running version. The constructor only
 * lays out the window; title colour, version number and notes are filled in at each show, from the
 * shared Local object and a query. On closing, done() writes the version under the system's name
 * in Local->Ini.
 */
#include "core/frmBoasVindas.h"
#include "core/Local.h"
#include "core/db/Query.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TfrmBoasVindas::TfrmBoasVindas(QWidget *parent) : TfrmSimplesBase(parent)
{
    setFixedSize(560, 420);
    FechaComEsc = true;
    auto *v = new QVBoxLayout(this);
    lblTitulo = new QLabel(QStringLiteral("Novidades desta versão"), this);
    QFont f(QStringLiteral("Calibri"));
    f.setPixelSize(24);
    f.setBold(true);
    lblTitulo->setFont(f);
    v->addWidget(lblTitulo);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Esta é a versão nº"), this));
    lblVersao = new QLabel(this);
    QFont b = lblVersao->font();
    b.setBold(true);
    lblVersao->setFont(b);
    h->addWidget(lblVersao);
    h->addStretch();
    v->addLayout(h);
    redVersoes = new QTextEdit(this);
    redVersoes->setReadOnly(true);
    redVersoes->setFrameShape(QFrame::NoFrame);
    redVersoes->setStyleSheet(QStringLiteral("background: rgb(249, 249, 249)"));
    v->addWidget(redVersoes);
    v->addWidget(new QLabel(QStringLiteral("Para ver as alterações das versões anteriores, clique no menu \"Ajuda\" e depois em "
                                           "\"Sobre...\""), this));
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    v->addWidget(fechar, 0, Qt::AlignRight);
    // accept() ends in done(), so this button records the version like the other ways of closing.
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    fechar->setFocus();
}

QStringList TfrmBoasVindas::NotasDaVersaoAtual()
{
    db::Query q;
    q.setSQL(QStringLiteral(
        " select V.dsVersao from segVersaoSistema V join segSistema S on S.idSistema = V.idSistema"
        " where S.nmSistema = :sistema and V.nnVersao1 = :v1 and V.nnVersao2 = :v2 and V.nnVersao3 = :v3"
        "   and V.nnVersao4 = :v4 order by V.idVersaoSistema"));
    // The version parts are compared as integers, so "03" matches 3, and a part that is not a
    // number becomes 0.
    q.bind(QStringLiteral("sistema"), Local->nmSistema);
    q.bind(QStringLiteral("v1"), Local->nnVersao1.toInt());
    q.bind(QStringLiteral("v2"), Local->nnVersao2.toInt());
    q.bind(QStringLiteral("v3"), Local->nnVersao3.toInt());
    q.bind(QStringLiteral("v4"), Local->nnVersao4.toInt());
    q.open();
    QStringList linhas;
    // Each row adds its note and a line with one space, so notes A and B appear with a
    // blank-looking line between them. No rows give an empty list.
    for (q.first(); !q.eof(); q.next())
        linhas << q.fieldByName(QStringLiteral("dsVersao")).asString() << QStringLiteral(" ");
    return linhas;
}

void TfrmBoasVindas::showEvent(QShowEvent *e)
{
    TfrmSimplesBase::showEvent(e);
    setWindowTitle(Local->nmSistema);
    lblTitulo->setStyleSheet(QStringLiteral("color:%1").arg(Local->CorSistema.name()));
    lblVersao->setText(Local->Versao);
    // The query runs again at each show. The notes are set as plain text, so any markup in them
    // appears literally.
    redVersoes->setPlainText(NotasDaVersaoAtual().join(QLatin1Char('\n')));
}

void TfrmBoasVindas::done(int r)
{
    // Closed in any way: this version's notes count as seen on this computer.
    Local->Ini->WriteString(Local->nmSistema, QStringLiteral("MensagemUltimaVersao"), Local->Versao);
    TfrmSimplesBase::done(r);
}
