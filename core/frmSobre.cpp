/*
 * Fills and shows the about box, and hides an export behind its OK button. The constructor builds
 * empty labels; each showEvent fills them from Local and the version query, clears Lista and puts
 * the focus on Button1. From then on eventFilter sees the keys sent to that button and gathers
 * their characters in Lista through Digitado. When they spell "tag", ListaDeTags walks the menus
 * of the main window and the result goes to a text file the user names.
 */
#include "core/frmSobre.h"
#include "core/Local.h"
#include "core/ui/Tag.h"
#include "core/db/Query.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <functional>
#include <QPushButton>
#include <QTextEdit>
#include <QTextStream>
#include <QVBoxLayout>

TfrmSobre::TfrmSobre(QWidget *parent) : TfrmSimplesBase(parent)
{
    setWindowTitle(QStringLiteral("Sobre o Programa"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(520, 460);
    auto *v = new QVBoxLayout(this);
    img1 = new QLabel(this);
    img1->setFixedSize(48, 48);
    v->addWidget(img1);
    lblPrograma = new QLabel(this);
    QFont f(QStringLiteral("Calibri"));
    f.setPixelSize(24);
    f.setBold(true);
    lblPrograma->setFont(f);
    lblDsSistema = new QLabel(this);
    lblVersao = new QLabel(this);
    lblCopyright = new QLabel(this);
    for (QLabel *l : {lblPrograma, lblDsSistema, lblVersao, lblCopyright})
        v->addWidget(l);
    v->addWidget(new QLabel(QStringLiteral("Histórico das versões:"), this));
    redVersoes = new QTextEdit(this);
    redVersoes->setReadOnly(true);
    redVersoes->setFrameShape(QFrame::NoFrame);
    v->addWidget(redVersoes);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Filial do computador:"), this));
    lblFilial = new QLabel(this);
    lblFilial->setStyleSheet(QStringLiteral("color: red"));
    h->addWidget(lblFilial);
    h->addStretch();
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setDefault(true);
    h->addWidget(Button1);
    v->addLayout(h);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    // The filter sits on this button alone, so typed keys are noticed only while it has the focus.
    Button1->installEventFilter(this);
}

QList<QPair<QString, QString>> TfrmSobre::HistoricoDeVersoes()
{
    db::Query q;
    // concat_ws leaves out null parts, so 3, 2, null, 1 reads "3.2.1". The sort uses the four
    // columns and not the joined text, where "1.9" would come ahead of "1.10" in descending order.
    q.setSQL(QStringLiteral(
        " select concat_ws('.', V.nnVersao1, V.nnVersao2, V.nnVersao3, V.nnVersao4) as nnVersao, V.dsVersao"
        " from segVersaoSistema V join segSistema S on S.idSistema = V.idSistema"
        " where V.flAtiva and S.nmSistema = :sistema"
        " order by V.nnVersao1 desc, V.nnVersao2 desc, V.nnVersao3 desc, V.nnVersao4 desc"));
    // The system is matched by name: without a segSistema row named like Local->nmSistema the
    // history is empty.
    q.bind(QStringLiteral("sistema"), Local->nmSistema);
    q.open();
    QList<QPair<QString, QString>> out;
    for (q.first(); !q.eof(); q.next())
        out << qMakePair(q.fieldByName(QStringLiteral("nnVersao")).asString(), q.fieldByName(QStringLiteral("dsVersao")).asString());
    return out;
}

void TfrmSobre::showEvent(QShowEvent *e)
{
    TfrmSimplesBase::showEvent(e);
    img1->setPixmap(windowIcon().pixmap(48, 48));
    lblPrograma->setText(Local->nmSistema);
    lblPrograma->setStyleSheet(QStringLiteral("color:%1").arg(Local->CorSistema.name()));
    lblDsSistema->setText(Local->dsSistema);
    lblVersao->setText(QStringLiteral("Versão: ") + Local->Versao);
    lblCopyright->setText(Local->Copyright);
    // A new showing starts the word again, so characters typed before it don't count.
    Lista.clear();
    QString html;
    // The notes are escaped first and only then get their <br>; the other way round the tags would
    // show as text. Both values go in one arg call, so a "%1" inside a note is left as it is.
    for (const auto &v : HistoricoDeVersoes())
        html += QStringLiteral("<p style='font-size:11pt'><b>Versão %1</b></p><p style='font-size:10pt'>%2</p><p> </p>")
                    .arg(v.first.toHtmlEscaped(), v.second.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    redVersoes->setHtml(html);
    // Back to the top, where the newest version is.
    redVersoes->moveCursor(QTextCursor::Start);
    lblFilial->setText(Local->nmFilialComputador);
    // Without the focus here the filter would not receive the letters of "tag".
    Button1->setFocus();
}

QStringList TfrmSobre::ListaDeTags(QWidget *janela)
{
    QStringList l{QStringLiteral("LISTA DE TAGS DA JANELA PRINCIPAL"), QString()};
    // Without a window the result is just the title and a blank line.
    if (!janela)
        return l;
    // Menus already written. A submenu reached through its parent's item is also found by
    // findChildren below, and would be listed twice without this set.
    QSet<QMenu *> listados;
    // A std::function, because the lambda has to call itself for submenus.
    std::function<void(const QList<QAction *> &)> lista = [&](const QList<QAction *> &itens) {
        for (QAction *a : itens) {
            l << a->property("dica").toString() + QStringLiteral(" - \t") + QString::number(Tag(a));
            if (QMenu *m = a->menu(); m && !listados.contains(m)) {
                listados.insert(m);
                lista(m->actions());
            }
        }
    };
    // menuBar() creates a bar when the window has none, so menuWidget() is asked first.
    if (auto *principal = qobject_cast<QMainWindow *>(janela); principal && principal->menuWidget())
        lista(principal->menuBar()->actions());
    for (QMenu *m : janela->findChildren<QMenu *>())
        if (!listados.contains(m)) {
            listados.insert(m);
            lista(m->actions());
        }
    return l;
}

bool TfrmSobre::Digitado(const QString &texto)
{
    // True is returned just for the character that completes the word: "t", "a", "g" gives false,
    // false, true, and a fourth character gives false. The match is exact, so "Tag" or "xtag"
    // fails until the next showing.
    const bool antes = Lista == QLatin1String("tag");
    Lista += texto;
    return !antes && Lista == QLatin1String("tag");
}

bool TfrmSobre::eventFilter(QObject *o, QEvent *e)
{
    if (o == Button1 && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Escape) {
            // Esc closes with the accepted result, as the OK button does.
            accept();
            return true;
        }
        // Shift, arrows and the like carry no text and leave Lista alone. Letters before the last
        // one still go on to the base filter.
        if (!k->text().isEmpty() && Digitado(k->text())) {
            QWidget *principal = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmPrincipal"))
                    principal = w;
            const QStringList linhas = ListaDeTags(principal);
            const QString nome = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar Arquivo de Tags"), QString(),
                                                              QStringLiteral("Arquivo de Texto (*.TXT)"));
            if (!nome.isEmpty()) {
                // "lista" becomes "lista.TXT"; a name already ending in .txt, in whatever case, is
                // kept.
                QFile f(nome.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) ? nome : nome + QStringLiteral(".TXT"));
                if (f.open(QIODevice::WriteOnly | QIODevice::Text))
                    QTextStream(&f) << linhas.join(QLatin1Char('\n')) << '\n';
            }
            // The completing key is consumed, even when the user cancels the file dialog.
            return true;
        }
    }
    return TfrmSimplesBase::eventFilter(o, e);
}
