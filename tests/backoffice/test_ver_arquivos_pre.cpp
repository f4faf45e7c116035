// "Visualizar Arquivos" through its buttons: the picture's zoom limits and quarter turns, PDFs without
// zoom or turns, the plain view, the document-management opening, and the request's lists fetched from
// the web site.
#include "tests/backoffice/FixtureSolicitacao.h"
#include "tests/support/HttpTestServer.h"
#include "backoffice/cpd/frmVerArquivosPre.h"
#include "core/Local.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPdfView>
#include <QPdfWriter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

using testsupport::MessageRecorder;
using Arquivos = QList<TfrmVerArquivosPre::TArquivoLocal>;

namespace {

// A small picture and a two-page PDF written into dir.
QString figura(const QTemporaryDir &dir, const QString &nome = QStringLiteral("rg frente.png"))
{
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::blue);
    // The returned path is valid as long as dir lives. A second call with the same name overwrites
    // the same file.
    const QString caminho = dir.filePath(nome);
    img.save(caminho, "PNG");
    return caminho;
}

// Builds the document in memory so that the same bytes can serve both as a local file and as the
// body of a web reply.
QByteArray bytesPdf()
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    QPdfWriter w(&buf);
    QPainter p(&w);
    p.drawText(100, 100, QStringLiteral("Página um"));
    w.newPage();
    p.drawText(100, 100, QStringLiteral("Página dois"));
    // Painting has to end before b is returned, because the closing parts of a PDF are written
    // when the painter finishes. Left to the destructor, that would happen after the return value
    // is formed.
    p.end();
    return b;
}

// The content is the same two pages whatever the name, so tests can vary the extension alone. The
// QFile closes itself on return, which puts the bytes on disk before the caller uses the path.
QString pdf(const QTemporaryDir &dir, const QString &nome)
{
    QFile f(dir.filePath(nome));
    f.open(QIODevice::WriteOnly);
    f.write(bytesPdf());
    return f.fileName();
}

QByteArray bytesFigura()
{
    QImage img(30, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// True when the three zoom buttons are enabled together, and false as soon as one of them is off.
bool botoesZoom(const TfrmVerArquivosPre &f)
{
    return f.btnMenos->isEnabled() && f.btnRedefinir->isEnabled() && f.btnMais->isEnabled();
}
bool botoesGiro(const TfrmVerArquivosPre &f)
{
    return f.btnDireita->isEnabled() && f.btnEsquerda->isEnabled();
}

} // namespace

// googletest builds a new fixture object for each test, so the folder starts empty every time and
// is removed with its files when the test ends.
class VisualizarArquivos : public testsupport::FixtureSolicitacao {
protected:
    QTemporaryDir dir;
};

TEST_F(VisualizarArquivos, FiguraZoomDentroDosLimites)
{
    MessageRecorder msgs;
    TfrmVerArquivosPre f;
    f.show();
    // MontaArquivosLocais opens the first entry by itself: the picture page is current here before
    // a button has been pressed.
    f.MontaArquivosLocais(Arquivos{{figura(dir), QStringLiteral("RG - frente")}});
    EXPECT_EQ(f.cbbArquivo->currentText(), QStringLiteral("RG - frente"));
    ASSERT_EQ(f.Paginas->currentWidget(), f.Imagem);
    EXPECT_TRUE(f.Visivel);
    EXPECT_TRUE(botoesZoom(f));
    EXPECT_TRUE(botoesGiro(f));
    // The counter and the zoom in force on the view are read separately, because they must stay
    // equal at the limits too.
    EXPECT_EQ(f.ZoomAtual, 100);
    EXPECT_EQ(f.ZoomAplicado(), 100);

    // Steps are of 10 points, so nine presses go from 100 to 10, the lower limit.
    for (int i = 0; i < 9; ++i)
        f.btnMenos->click();
    EXPECT_EQ(f.ZoomAtual, 10);
    EXPECT_EQ(f.ZoomAplicado(), 10);
    EXPECT_DOUBLE_EQ(f.Imagem->transform().m11(), 0.1);
    f.btnMenos->click();   // the tenth is not taken
    EXPECT_EQ(f.ZoomAtual, 10);
    EXPECT_EQ(f.ZoomAplicado(), 10);
    // From 10 this press must give 20. Had the refused press been counted, the counter would stand
    // at 0 and this one would bring back just 10.
    f.btnMais->click();    // and the first press back changes the zoom at once
    EXPECT_EQ(f.ZoomAplicado(), 20);

    f.btnRedefinir->click();
    EXPECT_EQ(f.ZoomAtual, 100);
    // Ninety presses are enough (100 + 90 x 10 = 1000). The last five run into the upper limit and
    // must leave no trace.
    for (int i = 0; i < 95; ++i)
        f.btnMais->click();
    EXPECT_EQ(f.ZoomAtual, 1000);
    EXPECT_EQ(f.ZoomAplicado(), 1000);
    EXPECT_DOUBLE_EQ(f.Imagem->transform().m11(), 10.0);
    // One step down gives 990 at once. If the five surplus presses had been stored, the counter
    // would be at 1050 and the view would not move yet.
    f.btnMenos->click();
    EXPECT_EQ(f.ZoomAplicado(), 990);
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
}

TEST_F(VisualizarArquivos, GirosComUmContadorNasDuasDirecoes)
{
    TfrmVerArquivosPre f;
    f.show();
    f.MontaArquivosLocais(Arquivos{{figura(dir), QStringLiteral("RG")}});
    f.btnDireita->click();
    EXPECT_EQ(f.ClasseRotacao, QStringLiteral("gira_direita90"));
    f.btnDireita->click();
    f.btnEsquerda->click();
    // The degrees count the presses in both directions, and the last press gives the side: two
    // right and one left make 3 x 90 under the left class, applied as -270.
    EXPECT_EQ(f.ClasseRotacao, QStringLiteral("gira_esquerda270"));
    EXPECT_EQ(f.GrausAplicados(), -270);

    // A new showing starts without a turn; the fifth turn right comes back to 90.
    f.BitBtn1->click();
    // BitBtn1 shows the selected entry anew, which also restarts the count of turns.
    EXPECT_EQ(f.ClasseRotacao, QString());
    // The fourth turn keeps a class of its own, 360, instead of going back to the empty one. The
    // fifth starts again at 90, not at 450.
    const QStringList esperadas = {QStringLiteral("gira_direita90"), QStringLiteral("gira_direita180"), QStringLiteral("gira_direita270"),
                                   QStringLiteral("gira_direita360"), QStringLiteral("gira_direita90")};
    for (const QString &e : esperadas) {
        f.btnDireita->click();
        EXPECT_EQ(f.ClasseRotacao, e);
    }
    // The turn and the zoom go together on the view.
    f.btnMais->click();
    // A rotation puts its cosine in m11 and its sine in m12, both multiplied by the zoom. One
    // press from 100 gives 110 %, so m12 is 1 x 1.1 and m11 is 0 x 1.1. The comparison is
    // approximate because the values are floating point.
    const QTransform t = f.Imagem->transform();
    EXPECT_NEAR(t.m12(), 1.1, 1e-9);   // 90 degrees clockwise at 110 %
    EXPECT_NEAR(t.m11(), 0.0, 1e-9);
}

TEST_F(VisualizarArquivos, PdfSemZoomNemGiroEVisaoPadrao)
{
    MessageRecorder msgs;
    TfrmVerArquivosPre f;
    f.show();
    // The two PDFs have the extension in upper and in lower case, and both must lead to the PDF
    // page.
    f.MontaArquivosLocais(Arquivos{{figura(dir), QStringLiteral("RG")},
                                   {pdf(dir, QStringLiteral("contrato.PDF")), QStringLiteral("contrato.PDF")},
                                   {pdf(dir, QStringLiteral("anexo.pdf")), QStringLiteral("contrato.pdf")}});
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        f.cbbArquivo->setCurrentIndex(i);
        f.BitBtn1->click();
        EXPECT_EQ(f.Paginas->currentWidget(), f.Pdf);
        EXPECT_EQ(f.PaginasPdf(), 2);
        EXPECT_FALSE(f.Visivel);
        // The buttons are checked one by one because botoesZoom() is already false when a single
        // one is off.
        EXPECT_FALSE(f.btnMenos->isEnabled());
        EXPECT_FALSE(f.btnRedefinir->isEnabled());
        EXPECT_FALSE(f.btnMais->isEnabled());
        EXPECT_FALSE(botoesGiro(f));
        // click() on a disabled button does nothing in Qt, so the counter must stay at 100.
        f.btnMais->click();
        EXPECT_EQ(f.ZoomAtual, 100);
    }

    // The plain view of a picture zooms but never turns.
    f.cbbArquivo->setCurrentIndex(0);
    f.btnPadrao->click();
    EXPECT_EQ(f.Paginas->currentWidget(), f.Imagem);
    EXPECT_TRUE(botoesZoom(f));
    EXPECT_FALSE(f.btnDireita->isEnabled());
    EXPECT_FALSE(f.btnEsquerda->isEnabled());
    // ... and of a PDF neither.
    f.cbbArquivo->setCurrentIndex(1);
    f.btnPadrao->click();
    EXPECT_FALSE(botoesZoom(f));
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
}

TEST_F(VisualizarArquivos, ListaVaziaEArquivoIlegivel)
{
    MessageRecorder msgs;
    TfrmVerArquivosPre f;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Visualizar Arquivos"));
    EXPECT_EQ(f.cbbArquivo->count(), 0);
    // With nothing to show, both buttons must stay silent and leave the empty label in place.
    f.BitBtn1->click();
    f.btnPadrao->click();
    EXPECT_TRUE(msgs.messages.isEmpty());
    EXPECT_EQ(f.Paginas->currentWidget(), f.lblVazio);
    EXPECT_FALSE(botoesZoom(f));
    EXPECT_FALSE(botoesGiro(f));

    // A damaged picture and a missing copy: a message, the buttons stay off.
    QFile ruim(dir.filePath(QStringLiteral("ruim.png")));
    ASSERT_TRUE(ruim.open(QIODevice::WriteOnly));
    ruim.write("isto nao e uma imagem");
    // Closed before the viewer reads it, so that the bytes are on disk.
    ruim.close();
    // The damaged file comes first, so its message appears on loading, without a press. The second
    // entry has an empty label and is listed under its file name.
    f.MontaArquivosLocais(Arquivos{{ruim.fileName(), QStringLiteral("ruim.png")}, {dir.filePath(QStringLiteral("sumiu.png")), {}}});
    EXPECT_EQ(msgs.last(), QStringLiteral("Não foi possível abrir a imagem ruim.png."));
    EXPECT_FALSE(botoesZoom(f));
    EXPECT_EQ(f.cbbArquivo->itemText(1), QStringLiteral("sumiu.png"));
    f.cbbArquivo->setCurrentIndex(1);
    f.BitBtn1->click();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Arquivo não encontrado: ")));
    EXPECT_EQ(f.Paginas->currentWidget(), f.lblVazio);
}

TEST_F(VisualizarArquivos, AbertoPelaGestaoDeDocumentos)
{
    TfrmVerArquivosPre f;
    // The window has to be shown first: isVisible() is false for a child of a hidden window, and
    // the check on btnPadrao would then prove nothing.
    f.show();
    f.AbreArquivo(figura(dir));
    EXPECT_FALSE(f.BitBtn1->isEnabled());
    EXPECT_FALSE(f.cbbArquivo->isEnabled());
    EXPECT_FALSE(f.btnPadrao->isVisible());
    EXPECT_TRUE(botoesZoom(f));
    EXPECT_TRUE(botoesGiro(f));

    TfrmVerArquivosPre g;
    g.show();
    g.AbreArquivo(pdf(dir, QStringLiteral("CONTRATO.PDF")));
    EXPECT_EQ(g.Paginas->currentWidget(), g.Pdf);
    EXPECT_FALSE(botoesZoom(g));
    EXPECT_FALSE(botoesGiro(g));
    EXPECT_FALSE(g.btnPadrao->isVisible());
}

// The request's lists: the attachment request's files with their type, the add-on's, fetched under the
// web site's attachment folder; an "https" address is used as it is; a name that climbs out is refused.
TEST_F(VisualizarArquivos, ListasDaSolicitacaoBaixadasDoSite)
{
    MessageRecorder msgs;
    const QByteArray png = bytesFigura();
    const QByteArray doc = bytesPdf();
    // The replies are captured by value, so the handler has its own copies. It matches the stored
    // name (dsCaminho), not the displayed one, and answers 404 for other paths, which is what
    // perdido.png gets.
    testsupport::HttpTestServer web([png, doc](const testsupport::HttpTestRequest &r) {
        testsupport::HttpTestResponse resp;
        if (r.path == "/ArquivosAnexados/SolicitacaoCPD/2601-rg.png") {
            resp.contentType = "image/png";
            resp.body = png;
        } else if (r.path == "/ArquivosAnexados/SolicitacaoCPD/2601-termo.PDF") {
            resp.contentType = "application/pdf";
            resp.body = doc;
        } else {
            resp.status = 404;
        }
        return resp;
    });
    // Must be set before the first download. The window adds "SolicitacaoCPD/" and the stored name
    // to this folder, giving for example /ArquivosAnexados/SolicitacaoCPD/2601-rg.png.
    Local->DiretorioAnexos = web.baseUrl() + QStringLiteral("/ArquivosAnexados/");
    const int anexo = solicitacao(1);
    const int aditivo = solicitacao(1);
    // The attachment rows go in out of order on purpose. The combo must list them by file name
    // (foto, rg, termo, zz), not by label, which would bring zz.png, having no type, before the
    // typed ones.
    sql(QStringLiteral("insert into cntTipoArquivo (idTipoArquivo, nmTipoArquivo) overriding system value values (91, 'DOCUMENTO');"
                       "insert into cpdAnexoArquivo (idSolicitacao, nmArquivo, dsCaminho, idTipoArquivo) values"
                       " (%1, 'termo.PDF', '2601-termo.PDF', 91), (%1, 'rg.png', '2601-rg.png', 91), (%1, 'foto.png', 'perdido.png', null),"
                       " (%1, 'zz.png', '../../adm/segredo.png', null);"
                       "insert into cpdArquivoAditivo (idSolicitacao, nmArquivo, dsCaminho) values"
                       " (%2, 'ficha.png', 'https://nuvem.exemplo/ficha.png')")
            .arg(anexo)
            .arg(aditivo));

    TfrmVerArquivosPre f;
    f.idSolicitacao = anexo;
    f.flAnexoArquivo = true;
    f.MontaArquivos();
    f.show();
    // The list was built by hand and the window shown afterwards. Four entries mean that showing
    // it did not add them a second time.
    ASSERT_EQ(f.cbbArquivo->count(), 4);
    // The label is the type, " - " and the name. With a null type just "- " remains in front.
    EXPECT_EQ(f.cbbArquivo->itemText(0), QStringLiteral("- foto.png"));
    EXPECT_EQ(f.cbbArquivo->itemText(1), QStringLiteral("DOCUMENTO - rg.png"));
    EXPECT_EQ(f.cbbArquivo->itemText(2), QStringLiteral("DOCUMENTO - termo.PDF"));
    EXPECT_EQ(f.cbbArquivo->currentIndex(), 0);

    f.cbbArquivo->setCurrentIndex(1);
    f.BitBtn1->click();
    EXPECT_EQ(f.Paginas->currentWidget(), f.Imagem);
    EXPECT_TRUE(botoesGiro(f));
    f.cbbArquivo->setCurrentIndex(2);
    f.BitBtn1->click();
    EXPECT_EQ(f.Paginas->currentWidget(), f.Pdf);
    EXPECT_EQ(f.PaginasPdf(), 2);
    // Also proves that a list from the database does not open its first entry by itself: foto.png
    // was current at the start and is missing from the site, so fetching it would have left a
    // message.
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();

    // A file the site does not have.
    f.cbbArquivo->setCurrentIndex(0);
    f.BitBtn1->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Não foi possível baixar o arquivo - foto.png."));
    EXPECT_FALSE(botoesZoom(f));
    // A stored name that leaves the folder is never asked for.
    const int pedidos = web.requests().size();
    f.cbbArquivo->setCurrentIndex(3);
    f.BitBtn1->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Endereço do arquivo inválido: ../../adm/segredo.png"));
    EXPECT_EQ(web.requests().size(), pedidos);

    // The add-on's list; its "https" address goes out unchanged.
    QStringList pedidosUrl;
    TfrmVerArquivosPre g;
    // Replaces the download, so this part needs no network. It must write the target file and
    // return true only when the whole content was written.
    g.Baixa = [&](const QString &url, const QString &destino) {
        pedidosUrl << url;
        QFile d(destino);
        return d.open(QIODevice::WriteOnly) && d.write(png) == png.size();
    };
    g.idSolicitacao = aditivo;
    g.flAnexoArquivo = false;
    // MontaArquivos is not called here: showing the window fills the list, so the request and the
    // flag have to be set before.
    g.show();
    ASSERT_EQ(g.cbbArquivo->count(), 1);
    EXPECT_EQ(g.cbbArquivo->itemText(0), QStringLiteral("ficha.png"));
    g.BitBtn1->click();
    g.BitBtn1->click();   // fetched once per window
    EXPECT_EQ(pedidosUrl, QStringList{QStringLiteral("https://nuvem.exemplo/ficha.png")});
    EXPECT_TRUE(botoesZoom(g));
}
