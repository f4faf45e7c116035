// The request viewers' common frame: the close that gives the request back to the queue (a new queue or
// the last one open, filters, position, the question and the released mark), document management, the
// stopwatch, the contract windows closed with the viewer, and the downloads of a row's file.
#include "tests/backoffice/FixtureFila.h"
#include "tests/support/ArmazenamentoLocal.h"
#include "backoffice/cpd/VisualizadorCPD.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "core/net/Armazenamento.h"
#include "core/frmVerArquivosNaNuvem.h"
#include <QTreeWidget>
#include <QListWidget>
#include "core/ui/MessageSink.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using testsupport::MessageRecorder;
using Fila = TfrmSolicitacoesDasFiliais;

namespace {

// A viewer as the request kinds write theirs: a list in the frame's area.
class VisorTeste : public cpd::TfrmVisualizadorCPD {
public:
    VisorTeste() : TfrmVisualizadorCPD(QStringLiteral("frmVisorTeste"), QStringLiteral("Visor Teste"))
    {
        // Parented to the viewer, which therefore frees it.
        lista = new QTreeWidget(this);
        // Column 0 holds the shown name and column 1 the stored path, the indexes the download
        // test passes to BaixaArquivoDaLista.
        lista->setColumnCount(2);
        PreparaLista(lista);
        Area->addWidget(lista);
    }
    QTreeWidget *lista;
    int extras = 0;

protected:
    void FechamentoExtra() override { ++extras; }
};

// Runs the event loop until cond holds (true) or two seconds pass (false).
template <class F> bool espera(F cond)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Tests the condition once more, so one that turns true during the last pass still counts.
    return cond();
}

// Keeps events running for the given time. A plain sleep would hold back the timers, and a check
// that a paused stopwatch stands still would prove nothing.
void pausa(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Sends the key to the child that has the window's focus, or to the window itself when there is
// none, as a real key press would arrive.
void esc(QWidget *w)
{
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w->focusWidget() ? w->focusWidget() : w, &e);
}

} // namespace

// Each test starts with two requests for the same 501, one of kind 12 at 09:00 and one of kind 2
// at 10:00, which the queue lists in that order.
class VisualizadorCPD : public testsupport::FixtureFila {
protected:
    void SetUp() override
    {
        FixtureFila::SetUp();
        if (HasFatalFailure())
            return;
        anexo = pedido(12, 501, "09:00");
        cartao = pedido(2, 501, "10:00");
    }

    // Attends `id` from a queue filtered on "TODAS" with the add-on kind chosen and moved to (30, 40): the
    // queue hands it to a test viewer and closes, as the routines of the dispatch do.
    VisorTeste *atende(int id, bool remarca)
    {
        Fila *f = abreFila();
        filtra(*f, Fila::fTodas);
        // Set before the hand-over, which passes the position on to the viewer as JLeft and JTop.
        f->Posiciona(30, 40);
        seleciona(*f, id);
        auto *v = new VisorTeste();
        // Must come before the queue closes: it copies the filter and position into the viewer and
        // marks the request as being attended.
        f->EntregaAoVisor(v, remarca);
        Local->MostraForm(v, false);
        // Moves the viewer away from (30, 40), so a queue found there later took the position from
        // the stored values and not from the viewer's own place.
        v->JanelaMdi()->move(0, 0);
        f->JanelaMdi()->close();
        // Lets the closed queue go before the test counts open ones. The returned viewer frees
        // itself on close, so it must not be used after esc.
        processa();
        return v;
    }
    // Reads the flag from the database, so it tells what was stored and not what a window
    // believes.
    bool marcada(int id) { return conta(QStringLiteral("select count(*) from cpdSolicitacao where flAtendendo and idSolicitacao = %1").arg(id)); }

    int anexo = 0, cartao = 0;
};

TEST_F(VisualizadorCPD, FechaSemFilaAbertaCriaUmaComOsFiltros)
{
    MessageRecorder msgs;
    VisorTeste *v = atende(anexo, true);
    EXPECT_TRUE(marcada(anexo)) << "marked from the hand-over";
    EXPECT_TRUE(janelas<Fila>().isEmpty());
    EXPECT_EQ(v->idSolicitacao, anexo);
    // The filter travels as the index of the queue's combo box and is compared with that index
    // again after the close.
    EXPECT_EQ(v->param3, int(Fila::fTodas));
    EXPECT_EQ(QPoint(v->JLeft, v->JTop), QPoint(30, 40));
    EXPECT_TRUE(v->ReMarcaAtendidaSolicitacao);

    // Queues the reply to the question that the close asks because atende was called with remarca
    // true.
    msgs.answers = {mrNo};
    esc(v);
    processa();
    const QList<Fila *> filas = janelas<Fila>();
    ASSERT_EQ(filas.size(), 1);
    Fila *f = filas.first();
    EXPECT_EQ(f->cmbFiltrarPor->currentIndex(), int(Fila::fTodas));
    EXPECT_EQ(f->Posicao(), QPoint(30, 40));
    EXPECT_EQ(ids(*f), (QList<int>{anexo, cartao})) << "reloaded with the whole filter";
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Deseja gravar a solicitação como atendida?")});
    EXPECT_FALSE(marcada(anexo)) << "\"Não\" still releases the request";
    // Once the request is released, the queue's current request goes back to "0".
    EXPECT_EQ(f->Atual.idSolicitacao_Qry, QStringLiteral("0"));
}

TEST_F(VisualizadorCPD, SolicitacaoQueSaiuDaListaNaoEGravada)
{
    MessageRecorder msgs;
    VisorTeste *v = atende(anexo, true);
    // Narrows the handed-over filter to requests not yet attended. With the update below, the
    // reloaded queue can no longer find this one.
    v->param3 = Fila::fNaoAtendidas;
    sql(QStringLiteral("update cpdSolicitacao set dtAtendida = localtimestamp where idSolicitacao = %1").arg(anexo));
    esc(v);
    processa();
    // The warning takes the place of the question, even though remarca was true, and the mark is
    // still released.
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("A solicitação não está mais na lista com os filtros da fila; ela não foi gravada como "
                                                       "atendida.")})
        << "the values of another row are never recorded";
    EXPECT_FALSE(marcada(anexo));
}

TEST_F(VisualizadorCPD, AUltimaFilaAbertaRecebeOsFiltros)
{
    MessageRecorder msgs;
    VisorTeste *v = atende(cartao, false);
    // Both queues open after the hand-over with their default filter. The first must keep it,
    // while the second, being the last opened, receives the viewer's filter and position.
    Fila *primeira = abreFila();
    Fila *ultima = abreFila();
    esc(v);
    processa();
    EXPECT_EQ(janelas<Fila>().size(), 2) << "no new queue";
    EXPECT_EQ(ultima->cmbFiltrarPor->currentIndex(), int(Fila::fTodas));
    EXPECT_EQ(ultima->Posicao(), QPoint(30, 40));
    EXPECT_EQ(primeira->cmbFiltrarPor->currentIndex(), int(Fila::fNaoAtendidas));
    EXPECT_TRUE(msgs.texts().isEmpty()) << "looked at again: nothing asked";
    EXPECT_FALSE(marcada(cartao));
}

TEST_F(VisualizadorCPD, GerenciamentoDeDocumentoNaoTocaEmNada)
{
    MessageRecorder msgs;
    auto *contrato = new TfrmCadastroDeContrato();
    contrato->setWindowTitle(QStringLiteral("Cadastro de Contratos"));
    Local->MostraForm(contrato, false);
    // Sets the mark by hand, so that a close which wrongly released the request would show in the
    // last check.
    sql(QStringLiteral("update cpdSolicitacao set flAtendendo = true where idSolicitacao = %1").arg(anexo));
    auto *v = new VisorTeste();
    Local->MostraForm(v, false);
    v->flGerenciamentoDeDocumento = true;
    v->idSolicitacao = anexo;
    // Adopted windows are closed with the viewer in normal attendance. Here the contract window
    // must stay open.
    v->AdotaJanelaContrato(contrato);
    // QPointer turns null when the object is destroyed, which lets the test ask about the viewer
    // after its close.
    QPointer<VisorTeste> vivo(v);
    esc(v);
    processa();
    EXPECT_TRUE(vivo.isNull()) << "freed on close";
    EXPECT_TRUE(janelas<Fila>().isEmpty());
    EXPECT_EQ(janelas<TfrmCadastroDeContrato>().size(), 1);
    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_TRUE(marcada(anexo));
}

TEST_F(VisualizadorCPD, CronometroPausaENaoConta)
{
    MessageRecorder msgs;
    VisorTeste *v = atende(anexo, false);
    EXPECT_EQ(v->lblTempo->text(), QStringLiteral("00:00:00"));
    EXPECT_TRUE(v->Timer1->isActive());
    EXPECT_EQ(v->Timer1->interval(), 1000);
    v->Timer1->setInterval(5);   // one second of the stopwatch per tick, sooner
    // Comparing the texts works because HH:mm:ss has a fixed width with leading zeros, so text
    // order is time order.
    EXPECT_TRUE(espera([&] { return v->lblTempo->text() >= QStringLiteral("00:00:03"); }));

    v->imgPause->click();
    // isVisibleTo asks whether the button would show if the viewer did, so the result does not
    // depend on the parent windows being on screen.
    EXPECT_FALSE(v->imgPause->isVisibleTo(v));
    EXPECT_TRUE(v->imgPlay->isVisibleTo(v));
    const QString parado = v->lblTempo->text();
    // At one tick per 5 ms, 60 ms leaves room for about twelve ticks, enough to expose a stopwatch
    // that kept running.
    pausa(60);
    EXPECT_EQ(v->lblTempo->text(), parado) << "paused time is not counted";

    v->imgPlay->click();
    EXPECT_TRUE(v->imgPause->isVisibleTo(v));
    EXPECT_TRUE(espera([&] { return v->lblTempo->text() > parado; }));
    v->imgPause->click();
    const QString final = v->lblTempo->text();
    // Turns the label into seconds since midnight: "00:00:05" gives 5.
    EXPECT_LT(QTime(0, 0).secsTo(QTime::fromString(final, QStringLiteral("HH:mm:ss"))), 60);

    // The time of day wraps.
    v->lblTempo->setText(QStringLiteral("23:59:59"));
    v->imgPlay->click();
    EXPECT_TRUE(espera([&] { return v->lblTempo->text() < QStringLiteral("00:01:00"); }));
    v->imgPause->click();
    // Read after the pause, so no tick can change the time between here and the close.
    const QString entregue = v->lblTempo->text();

    esc(v);
    processa();
    ASSERT_EQ(janelas<Fila>().size(), 1);
    EXPECT_EQ(janelas<Fila>().first()->Atual.TempoAtendimento, entregue) << "the queue gets the attendance time";
}

TEST_F(VisualizadorCPD, FechaSoAsJanelasDeContratoQueAbriu)
{
    MessageRecorder msgs;
    auto *outra = new TfrmCadastroDeContrato();
    outra->setWindowTitle(QStringLiteral("Cadastro de Contratos - JANELA AUXILIAR"));
    Local->MostraForm(outra, false);

    Fila *f = abreFila();
    filtra(*f, Fila::fTodas);
    seleciona(*f, anexo);
    auto *v = new VisorTeste();
    f->EntregaAoVisor(v, false);
    Local->MostraForm(v, false);
    // Opened through the queue after the hand-over, so the window counts as used by this viewer,
    // although it was already open before the attendance.
    QPointer<TfrmCadastroDeContrato> usada = f->AbreCadastroDeContrato(341, 501);
    EXPECT_EQ(usada.data(), outra) << "an open contract window is reused";
    auto *incluindo = new TfrmCadastroDeContrato();
    incluindo->setWindowTitle(QStringLiteral("Cadastro de Contratos"));
    Local->MostraForm(incluindo, false);
    // Puts the window in the middle of an inclusion. It is adopted just below and must still
    // survive the close, since closing it would lose the contract being typed.
    incluindo->OP = TfrmCadastroDeContrato::TOperacao::i;
    v->AdotaJanelaContrato(incluindo);
    // Has the same title as the adopted window but is not adopted, so closing by title alone would
    // fail the test.
    auto *alheia = new TfrmCadastroDeContrato();
    alheia->setWindowTitle(QStringLiteral("Cadastro de Contratos"));
    Local->MostraForm(alheia, false);
    f->JanelaMdi()->close();
    processa();

    esc(v);
    processa();
    // Taken after the close has been processed. Of the three contract windows, the one used must
    // be gone and the other two present.
    const QList<TfrmCadastroDeContrato *> abertas = janelas<TfrmCadastroDeContrato>();
    EXPECT_TRUE(usada.isNull()) << "the window the attendance used";
    EXPECT_TRUE(abertas.contains(incluindo)) << "a contract being included stays open";
    EXPECT_TRUE(abertas.contains(alheia)) << "a contract window the viewer did not use stays open";
    EXPECT_EQ(v == nullptr, false);
}

TEST_F(VisualizadorCPD, ListaEntraNaPrimeiraLinhaSemEditar)
{
    MessageRecorder msgs;
    auto *v = new VisorTeste();
    v->flGerenciamentoDeDocumento = true;
    Local->MostraForm(v, false);
    new QTreeWidgetItem(v->lista, QStringList{QStringLiteral("a.pdf"), QStringLiteral("x/a.pdf")});
    new QTreeWidgetItem(v->lista, QStringList{QStringLiteral("b.pdf"), QStringLiteral("x/b.pdf")});
    // The main window is shown and made active so that the list inside it can hold the focus.
    principal->show();
    QApplication::setActiveWindow(principal.get());
    v->lista->setFocus();
    // Delivered by hand, so the test does not rely on the window system sending the focus event.
    QFocusEvent entra(QEvent::FocusIn);
    QApplication::sendEvent(v->lista, &entra);
    ASSERT_TRUE(v->lista->currentItem());
    EXPECT_EQ(v->lista->currentItem()->text(0), QStringLiteral("a.pdf"));
    EXPECT_TRUE(v->lista->currentItem()->isSelected());
    EXPECT_EQ(v->lista->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// Downloads from the local S3 peer.
class VisualizadorDownload : public testsupport::ArmazenamentoLocal {
protected:
    void SetUp() override
    {
        ArmazenamentoLocal::SetUp();
        if (HasFatalFailure())
            return;
        net::TArmazenamento arm = local->Armazenamento();
        // The bucket must exist before the upload below.
        arm.AWS_S3_CriaBucket(QStringLiteral("documentos"));
        QFile f(tmp.filePath(QStringLiteral("origem.pdf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 anexo");
        f.close();
        // This is the one object stored, so any other path makes the download fail. Its bytes are
        // compared later with what the cloud viewer receives.
        ASSERT_TRUE(arm.AWS_S3_EnviarArquivo(QStringLiteral("documentos"), f.fileName(), QStringLiteral("solicitacao-cpd/250101-rg.pdf")));
        QDir(tmp.path()).mkpath(QStringLiteral("destino"));
        destino = tmp.filePath(QStringLiteral("destino"));
    }
    QString destino;
};

TEST_F(VisualizadorDownload, BaixaOuMostraOErroSemArquivo)
{
    MessageRecorder msgs;
    VisorTeste v;
    v.flGerenciamentoDeDocumento = true;
    QStringList titulos;
    // Records each title, so the test can tell whether the folder was asked for at all.
    v.EscolhePasta = [&](const QString &t) {
        titulos << t;
        return destino;
    };
    new QTreeWidgetItem(v.lista, QStringList{QStringLiteral("rg.pdf"), QStringLiteral("250101-rg.pdf")});
    new QTreeWidgetItem(v.lista, QStringList{QStringLiteral("sumiu.pdf"), QStringLiteral("250101-sumiu.pdf")});
    // The name climbs out of the folder while the path points to the stored object, so the
    // download itself succeeds and the name alone is under test.
    new QTreeWidgetItem(v.lista, QStringList{QStringLiteral("../../fora.pdf"), QStringLiteral("250101-rg.pdf")});

    // The rows exist but none is current yet, and the call must return before it asks for a
    // folder.
    EXPECT_FALSE(v.BaixaArquivoDaLista(v.lista, 0, 1, QStringLiteral("solicitacao-cpd/"))) << "no row selected: nothing";
    EXPECT_TRUE(titulos.isEmpty());

    struct Caso {
        int linha;
        bool ok;
        const char *arquivo;
    };
    // Row 2 expects "fora.pdf" because "../../fora.pdf" is cut to its last part and saved inside
    // destino.
    const Caso casos[] = {{0, true, "rg.pdf"}, {1, false, "sumiu.pdf"}, {2, true, "fora.pdf"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.linha);
        v.lista->setCurrentItem(v.lista->topLevelItem(c.linha));
        // Cleared for each case, so last() cannot return a message left by the previous row.
        msgs.clear();
        EXPECT_EQ(v.BaixaArquivoDaLista(v.lista, 0, 1, QStringLiteral("solicitacao-cpd/")), c.ok);
        const QString arquivo = QDir(destino).filePath(QString::fromLatin1(c.arquivo));
        EXPECT_EQ(QFile::exists(arquivo), c.ok);
        if (c.ok) {
            EXPECT_EQ(msgs.last(), QStringLiteral("Download Concluído!"));
        } else {
            EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("ERRO: "))) << msgs.last().toStdString();
            EXPECT_FALSE(msgs.texts().contains(QStringLiteral("Download Concluído!")));
        }
    }
    EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("fora.pdf")))) << "a name never leads out of the folder";
    EXPECT_EQ(titulos.first(), QStringLiteral("Selecione uma pasta para baixar os arquivos:"));

    // Cancelled folder: nothing.
    v.EscolhePasta = [](const QString &) { return QString(); };
    msgs.clear();
    EXPECT_FALSE(v.BaixaArquivo(QStringLiteral("rg.pdf"), QStringLiteral("250101-rg.pdf"), QStringLiteral("solicitacao-cpd/")));
    EXPECT_TRUE(msgs.texts().isEmpty());

    // The cloud viewer gets the files under the folder; a missing one is listed and reported.
    QStringList nomes;
    QList<QByteArray> conteudos;
    // Receives the filled window in place of the user, notes names and contents, then deletes it.
    // The locals it captures must outlive its use.
    cpd::TfrmVisualizadorCPD::MostraArquivos() = [&](TfrmVerArquivosNaNuvem *f, cpd::TfrmVisualizadorCPD *) {
        f->show();
        for (int i = 0; i < f->lsvImagens->count(); ++i) {
            nomes << f->lsvImagens->item(i)->text();
            conteudos << f->ArquivoDaLinha(i)->Conteudo;
        }
        delete f;
    };
    v.AbreVisualizadorDeArquivos({{QStringLiteral("rg.pdf"), QStringLiteral("250101-rg.pdf")}}, QStringLiteral("solicitacao-cpd/"));
    EXPECT_EQ(nomes, QStringList{QStringLiteral("rg.pdf")});
    EXPECT_EQ(conteudos, QList<QByteArray>{QByteArray("%PDF-1.4 anexo")});
    msgs.clear();
    nomes.clear();
    // The failed file keeps its line in the viewer, so the user sees which one is missing, and the
    // error is reported beside it.
    v.AbreVisualizadorDeArquivos({{QStringLiteral("sumiu.pdf"), QStringLiteral("250101-sumiu.pdf")}}, QStringLiteral("solicitacao-cpd/"));
    EXPECT_EQ(nomes, QStringList{QStringLiteral("sumiu.pdf")});
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Erro ao baixar arquivo para a memória. ERRO: "))) << msgs.last().toStdString();
    // The next call needs the null hook to reach the default window, and the lambda must not
    // outlive the locals it refers to.
    cpd::TfrmVisualizadorCPD::MostraArquivos() = nullptr;

    // Without a hook the files open in "Visualizar Arquivos na Nuvem".
    v.AbreVisualizadorDeArquivos({{QStringLiteral("rg.pdf"), QStringLiteral("250101-rg.pdf")}}, QStringLiteral("solicitacao-cpd/"));
    QWidget *paginas = nullptr;
    // The default window is not returned to the caller, so it is looked up by title among the
    // visible top-level windows.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QStringLiteral("Visualizar Arquivos na Nuvem") && w->isVisible())
            paginas = w;
    ASSERT_TRUE(paginas);
    paginas->close();
    // Deferred deletions wait for an event loop that this test does not run, so they are delivered
    // here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
