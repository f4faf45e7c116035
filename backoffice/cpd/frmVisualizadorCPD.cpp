/*
 * Gives the request viewers their common frame: an optional stopwatch, the return of the request
 * to its queue on closing, and the download and display of attached files. The stopwatch keeps its
 * count only in the text of lblTempo, which each tick reads and rewrites and which goes to the
 * queue when the viewer closes. FormClose leads to devolveFila, which hands the request back
 * first, then closes the contract windows registered through AdotaJanelaContrato. Downloads from a
 * list or a panel all end in BaixaArquivo.
 */
#include "backoffice/cpd/VisualizadorCPD.h"

#include "backoffice/cpd/frmVerArquivosPre.h"
#include "backoffice/telas/FiltrosSolicitacoes.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "core/Local.h"
#include "core/frmVerArquivosNaNuvem.h"
#include "core/net/Armazenamento.h"
#include "core/ui/MessageSink.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cpd {

namespace {

// Used both to read lblTempo and to write it, so the label's initial "00:00:00" must keep this
// shape.
const QString kFormatoCronometro = QStringLiteral("HH:mm:ss");

} // namespace

TfrmVisualizadorCPD::TfrmVisualizadorCPD(const QString &nome, const QString &titulo, bool comCronometro, QWidget *parent)
    : TfrmSimples(parent)
{
    // Wide enough for its lists and labels, low enough for the contract window opened below it.
    QVBoxLayout *v = IniciaDialogo(nome, titulo, QSize(900, 341));
    // A viewer without the stopwatch gets no timer or time label, which is why FormClose and
    // devolveFila test Timer1 and lblTempo before using them.
    if (comCronometro) {
        pnlTempo = new QWidget(this);
        pnlTempo->setObjectName(QStringLiteral("pnlTempo"));
        auto *h = new QHBoxLayout(pnlTempo);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(QStringLiteral("Tempo Atendimento:"), pnlTempo));
        lblTempo = new QLabel(QStringLiteral("00:00:00"), pnlTempo);
        lblTempo->setObjectName(QStringLiteral("lblTempo"));
        h->addWidget(lblTempo);
        imgPause = new QToolButton(pnlTempo);
        imgPause->setObjectName(QStringLiteral("imgPause"));
        imgPause->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
        imgPause->setToolTip(QStringLiteral("Pausar"));
        imgPlay = new QToolButton(pnlTempo);
        imgPlay->setObjectName(QStringLiteral("imgPlay"));
        imgPlay->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
        imgPlay->setToolTip(QStringLiteral("Continuar"));
        imgPlay->setVisible(false);
        h->addWidget(imgPause);
        h->addWidget(imgPlay);
        h->addStretch();
        v->addWidget(pnlTempo);

        Timer1 = new QTimer(this);
        Timer1->setObjectName(QStringLiteral("Timer1"));
        Timer1->setInterval(1000);
        connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
        connect(imgPause, &QToolButton::clicked, this, [this] { imgPauseClick(); });
        connect(imgPlay, &QToolButton::clicked, this, [this] { imgPlayClick(); });
        Timer1->start();
    }
    // Created with or without the stopwatch and placed below it; derived viewers add their own
    // content here, and the stretch gives it the remaining height.
    Area = new QVBoxLayout;
    v->addLayout(Area, 1);

    EscolhePasta = [](const QString &tituloPasta) {
        QString pasta;
        if (!TGeral::SelectDirectory(tituloPasta, QString(), pasta))
            return QString();
        return pasta;
    };
}

TfrmVisualizadorCPD::~TfrmVisualizadorCPD() = default;

void TfrmVisualizadorCPD::Timer1Timer()
{
    // The time of day wraps: after "23:59:59" comes "00:00:00".
    QTime t = QTime::fromString(lblTempo->text(), kFormatoCronometro);
    // Text that does not parse counts as zero, so the next value shown is "00:00:01".
    if (!t.isValid())
        t = QTime(0, 0);
    lblTempo->setText(t.addMSecs(1000).toString(kFormatoCronometro));
}

// Pausing leaves lblTempo untouched, so imgPlayClick resumes from the time shown.
void TfrmVisualizadorCPD::imgPauseClick()
{
    imgPlay->setVisible(true);
    imgPause->setVisible(false);
    Timer1->stop();
}

void TfrmVisualizadorCPD::imgPlayClick()
{
    imgPause->setVisible(true);
    imgPlay->setVisible(false);
    // Starting the timer begins a full interval again: the part of a second elapsed before the
    // pause is not counted.
    Timer1->start();
}

// Registers a contract window to be closed with this viewer. Null is ignored and a window already
// listed is not added twice; the QPointer turns null by itself if the window is destroyed earlier.
void TfrmVisualizadorCPD::AdotaJanelaContrato(QWidget *janela)
{
    if (!janela)
        return;
    for (const QPointer<QWidget> &j : JanelasContrato)
        if (j == janela)
            return;
    JanelasContrato << QPointer<QWidget>(janela);
}

void TfrmVisualizadorCPD::PreparaLista(QTreeWidget *lista)
{
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Entering a list with rows and no current row: the first one becomes current and selected.
    backoffice::SelecionaAoEntrar(lista, true);
}

void TfrmVisualizadorCPD::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    // The base class handles the key first and may change it, as Key is a reference. Setting it to
    // 0 marks Escape as consumed before the viewer closes.
    if (Key == Qt::Key_Escape) {
        Key = 0;
        close();
    }
}

void TfrmVisualizadorCPD::FormClose(TCloseAction &Action)
{
    TfrmSimples::FormClose(Action);
    Action = caFree;
    if (Timer1)
        Timer1->stop();
    // In this mode closing returns nothing to the queue, and neither the contract windows nor
    // FechamentoExtra are touched.
    if (flGerenciamentoDeDocumento)
        return;
    devolveFila();
}

void TfrmVisualizadorCPD::devolveFila()
{
    // The queue is asked for only now, at closing. Without one, just the hand-over is skipped and
    // the windows below are still closed; a viewer without a stopwatch hands over an empty time.
    if (TFilaDoVisor *fila = FilaDeVolta ? FilaDeVolta() : nullptr)
        fila->RecebeDeVolta(*this, lblTempo ? lblTempo->text() : QString());

    // The contract windows this attendance opened or reused, unless one is in the middle of an include
    // or alteration: closing it would lose what was typed.
    for (const QPointer<QWidget> &j : JanelasContrato) {
        if (!j)
            continue;
        if (auto *c = qobject_cast<TfrmCadastroDeContrato *>(j.data()))
            if (c->OP == TfrmCadastroDeContrato::TOperacao::i || c->OP == TfrmCadastroDeContrato::TOperacao::a)
                continue;
        // Inside an MDI area the contract's parent is its subwindow; closing that takes the frame
        // along with the form.
        if (QMdiSubWindow *s = qobject_cast<QMdiSubWindow *>(j->parentWidget()))
            s->close();
        else
            j->close();
    }
    FechamentoExtra();
}

bool TfrmVisualizadorCPD::BaixaArquivoDaLista(QTreeWidget *lista, int colunaNome, int colunaArmazenado, const QString &prefixoNuvem,
                                              const QString &tituloPasta, const QString &msgConcluido)
{
    QTreeWidgetItem *it = lista ? lista->currentItem() : nullptr;
    // A list can have a current row that is not selected, so both are required; otherwise it
    // returns false without a message.
    if (!it || !it->isSelected())
        return false;
    return BaixaArquivo(it->text(colunaNome), it->text(colunaArmazenado), prefixoNuvem, tituloPasta, msgConcluido);
}

// Returns true only once the file is saved. A cancelled folder choice returns false silently,
// while a bad name or a failed download shows an error first.
bool TfrmVisualizadorCPD::BaixaArquivo(const QString &nmExibido, const QString &nmArmazenado, const QString &prefixoNuvem,
                                       const QString &tituloPasta, const QString &msgConcluido)
{
    QString pasta = EscolhePasta ? EscolhePasta(tituloPasta) : QString();
    if (pasta.isEmpty())
        return false;
    // Only the displayed name's last part: a name never leads out of the chosen folder.
    const QString nome = QFileInfo(QString(nmExibido).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    // A displayed name such as "docs\nota.pdf" has become "nota.pdf" by now, while one ending in a
    // slash leaves nothing and is refused.
    if (nome.isEmpty() || nome == QLatin1String("..") || nome == QLatin1String(".")) {
        Local->MSG_OK(QStringLiteral("ERRO: nome de arquivo inválido."), true);
        return false;
    }
    const QString destino = QDir(pasta).filePath(nome);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString erro;
    bool ok = false;
    try {
        net::TArmazenamento arm = Local->Armazenamento();
        // A stored name starting with "http", in either case, is used as a full address. Otherwise
        // it is a key under the prefix: "solicitacao-cpd/" and "a.pdf" give
        // "solicitacao-cpd/a.pdf".
        if (nmArmazenado.left(4).compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
            ok = arm.BaixarArquivo(nmArmazenado, destino);
        else
            ok = arm.AWS_S3_BaixarArquivo(arm.AWS_S3_Bucket(), prefixoNuvem + nmArmazenado, destino);
        if (!ok)
            erro = QStringLiteral("o arquivo não pôde ser baixado.");
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
        ok = false;
    }
    // Override cursors stack, so this undoes the one set above, before any message box appears.
    QApplication::restoreOverrideCursor();
    if (!ok) {
        QFile::remove(destino);
        Local->MSG_OK(QStringLiteral("ERRO: ") + erro, true);
        return false;
    }
    Local->MSG_OK(msgConcluido);
    return true;
}

std::function<void(TfrmVerArquivosNaNuvem *, TfrmVisualizadorCPD *)> &TfrmVisualizadorCPD::MostraArquivos()
{
    // One hook shared by all viewers, created empty on the first call. The returned reference lets
    // callers install a function that shows the files window in place of the default placement.
    static std::function<void(TfrmVerArquivosNaNuvem *, TfrmVisualizadorCPD *)> gancho;
    return gancho;
}

// Each pair holds the displayed name, then the stored one. An empty list opens nothing, and the
// include and delete buttons are hidden because the files are only viewed here.
void TfrmVisualizadorCPD::AbreVisualizadorDeArquivos(const QList<QPair<QString, QString>> &arquivos, const QString &prefixoNuvem)
{
    if (arquivos.isEmpty())
        return;
    auto *frm = new TfrmVerArquivosNaNuvem();
    frm->btnIncluirArquivo->hide();
    frm->btnExcluirArquivo->hide();
    frm->BucketName = Local->Armazenamento().AWS_S3_Bucket();
    frm->Pasta = prefixoNuvem;
    for (const auto &a : arquivos)
        frm->Adiciona(a.first, a.second);
    if (MostraArquivos()) {
        MostraArquivos()(frm, this);
        return;
    }
    // To the right of this viewer, as tall as the main window's area allows.
    frm->MostraAoLadoDe(JanelaMdi() ? static_cast<QWidget *>(JanelaMdi()) : this);
}

} // namespace cpd
