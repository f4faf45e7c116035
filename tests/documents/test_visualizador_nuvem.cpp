// The cloud file viewer: its rules without a window (thumbnails, turns, zoom steps, names), and the window
// over the local S3 peer and a local web server: every entry listed whatever it holds, the pages shown per
// type, the zoom limits, the turns, the PDF's temporary copy and the download.
#include "tests/support/ArmazenamentoLocal.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/MessageRecorder.h"
#include "core/frmVerArquivosNaNuvem.h"
#include "core/Local.h"
#include "core/net/Armazenamento.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPdfWriter>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using testsupport::MessageRecorder;

namespace {

// Encodes a picture of one flat colour in memory, with no file. The same arguments give the same
// bytes again, which the download test relies on when it compares the saved file with a second
// call.
QByteArray imagem(int w, int h, const char *formato, QColor cor = Qt::blue)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(cor);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, formato);
    return b;
}

QByteArray pdf()
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    QPdfWriter w(&buf);
    QPainter p(&w);
    p.drawText(100, 100, QStringLiteral("página"));
    // Ending the painter makes the writer put the rest of the PDF into the buffer before b is
    // returned. Left to the destructors, that step could come after the return value was made.
    p.end();
    return b;
}

} // namespace

TEST(VisualizadorNuvemRegras, MiniaturaCentradaECortadaNaCelula)
{
    // A square or wide picture is brought to 180 across even if its height then passes the cell's
    // 120, while a tall one is brought to 120 high. So 50 x 100 grows by 1.2 to 60 x 120, and 360
    // x 120 halves to 180 x 60.
    EXPECT_EQ(nuvem::TamanhoDaMiniatura(QSize(500, 500)), QSize(180, 180));
    EXPECT_EQ(nuvem::TamanhoDaMiniatura(QSize(50, 100)), QSize(60, 120));
    EXPECT_EQ(nuvem::TamanhoDaMiniatura(QSize(360, 120)), QSize(180, 60));

    QImage quadrada(300, 300, QImage::Format_RGB32);
    quadrada.fill(Qt::red);
    const QImage c1 = nuvem::Miniatura(quadrada);
    ASSERT_EQ(c1.size(), QSize(180, 120));
    // 180 x 180 centred: 30 pixels cut at the top and at the bottom, so the whole cell is the picture.
    EXPECT_EQ(QColor(c1.pixel(90, 0)), QColor(Qt::red));
    EXPECT_EQ(QColor(c1.pixel(90, 119)), QColor(Qt::red));

    // This picture becomes 60 x 120 in a cell 180 wide, so (180 - 60) / 2 = 60 white columns stay
    // on each side. The red runs from column 60 to 119, and 59 and 120 are the first white ones
    // next to it.
    QImage retrato(50, 100, QImage::Format_RGB32);
    retrato.fill(Qt::red);
    const QImage c2 = nuvem::Miniatura(retrato);
    EXPECT_EQ(QColor(c2.pixel(59, 60)), QColor(Qt::white));
    EXPECT_EQ(QColor(c2.pixel(60, 60)), QColor(Qt::red));
    EXPECT_EQ(QColor(c2.pixel(119, 60)), QColor(Qt::red));
    EXPECT_EQ(QColor(c2.pixel(120, 60)), QColor(Qt::white));
}

TEST(VisualizadorNuvemRegras, GiroLevaCadaPixelAoSeuLugar)
{
    // Unequal sides make a turn that forgets to swap width and height fail on the size check,
    // before pixel() is asked for a place outside the picture.
    const int W = 3, H = 2;
    QImage img(W, H, QImage::Format_RGB32);
    // Each pixel gets its own colour, for instance (2, 1) gets red 100 and green 50, so a pixel
    // taken to the wrong place can't pass for the right one.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            img.setPixel(x, y, qRgb(x * 50, y * 50, 7));
    const QImage direita = nuvem::Gira(img, true), esquerda = nuvem::Gira(img, false);
    ASSERT_EQ(direita.size(), QSize(H, W));
    ASSERT_EQ(esquerda.size(), QSize(H, W));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // In a 3 x 2 picture the corner (0, 0) lands on (1, 0) after the right turn and on (0,
            // 2) after the left one. Both results start from the same source, so neither check
            // depends on the other.
            EXPECT_EQ(direita.pixel(H - 1 - y, x), img.pixel(x, y)) << x << "," << y;
            EXPECT_EQ(esquerda.pixel(y, W - 1 - x), img.pixel(x, y)) << x << "," << y;
        }
}

TEST(VisualizadorNuvemRegras, PassosDoZoomENomes)
{
    // The first and last steps return themselves instead of running off the scale, and the two
    // fitting modes have no neighbour in either direction.
    EXPECT_EQ(nuvem::DiminuiZoom(TZoom::zn25), TZoom::zn25);
    EXPECT_EQ(nuvem::DiminuiZoom(TZoom::zn100), TZoom::zn75);
    EXPECT_EQ(nuvem::AumentaZoom(TZoom::zn300), TZoom::zn300);
    EXPECT_EQ(nuvem::AumentaZoom(TZoom::zn200), TZoom::zn300);
    for (TZoom z : {TZoom::znLargura, TZoom::znInteira}) {
        EXPECT_EQ(nuvem::DiminuiZoom(z), z);
        EXPECT_EQ(nuvem::AumentaZoom(z), z);
    }
    // A percentage ignores the area given as the last argument. The fitting modes first take 20
    // pixels off it: width 220 leaves 200, so 100 x 40 doubles. For the whole picture, 480 x 100
    // is left and the height decides, with 100 / 40 = 2.5 giving 250 x 100.
    EXPECT_EQ(nuvem::TamanhoComZoom(TZoom::zn150, QSize(100, 40), QSize(500, 500)), QSize(150, 60));
    EXPECT_EQ(nuvem::TamanhoComZoom(TZoom::znLargura, QSize(100, 40), QSize(220, 500)), QSize(200, 80));
    EXPECT_EQ(nuvem::TamanhoComZoom(TZoom::znInteira, QSize(100, 40), QSize(500, 120)), QSize(250, 100));

    EXPECT_TRUE(nuvem::EhEndereco(QStringLiteral("https://x/a.pdf")));
    EXPECT_FALSE(nuvem::EhEndereco(QStringLiteral("HTTPS://x/a.pdf")));
    // A plain address of a named host is raised to https, while the loopback address keeps http,
    // so a server on the same machine can be read without a certificate.
    EXPECT_EQ(nuvem::EnderecoSeguro(QStringLiteral("http://servidor.exemplo.com.br/a.pdf")).scheme(), QStringLiteral("https"));
    EXPECT_EQ(nuvem::EnderecoSeguro(QStringLiteral("http://127.0.0.1:80/a.pdf")).scheme(), QStringLiteral("http"));

    // Only the last part of the path survives, with "\" counted as a separator too. The query goes
    // first, or the last address would end as "y". Accents are dropped, a blank or "%" becomes
    // "_", double dots shrink to one, and a name with nothing left becomes "arquivo".
    const struct { const char *chave, *nome; } nomes[] = {
        {"../../etc/passwd", "passwd"},
        {"contrato-anexos/2612-Relatório Mensal.pdf", "2612-Relatorio_Mensal.pdf"},
        {"..\\..\\x..pdf", "x.pdf"},
        {"pasta/..", "arquivo"},
        {"https://h/p/a%20b.pdf?x=../y", "a_20b.pdf"},
    };
    for (const auto &n : nomes)
        EXPECT_EQ(nuvem::NomeTemporario(QString::fromUtf8(n.chave)), QString::fromUtf8(n.nome)) << n.chave;
}

// Gives each test the storage peer of the base class and a work folder inside the test's temporary
// folder, so the viewer's copies can be looked for without touching the real one.
class VisualizadorNuvem : public testsupport::ArmazenamentoLocal {
protected:
    void SetUp() override
    {
        // The base has to run first, because the next line already uses local.
        ArmazenamentoLocal::SetUp();
        local->PastaTemporaria = tmp.path() + QStringLiteral("/trabalho/");
    }
    // Uploads the bytes to the "documentos" bucket under the given key, by way of one scratch file
    // that each call overwrites. The file is closed before the upload so that its content is
    // complete on disk. A failed assertion here ends only this helper, not the test that called
    // it.
    void guarda(const QString &chave, const QByteArray &bytes)
    {
        const QString f = tmp.filePath(QStringLiteral("envio"));
        QFile a(f);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(bytes);
        a.close();
        ASSERT_TRUE(local->Armazenamento().AWS_S3_EnviarArquivo(QStringLiteral("documentos"), f, chave));
    }
    // Finds a row by its exact caption and gives -1 when there is none. That value must not be
    // passed on to seleciona, which uses the item without a check.
    static int linhaDe(const TfrmVerArquivosNaNuvem &v, const QString &nome)
    {
        for (int i = 0; i < v.lsvImagens->count(); ++i)
            if (v.lsvImagens->item(i)->text() == nome)
                return i;
        return -1;
    }
    static void seleciona(TfrmVerArquivosNaNuvem &v, int linha)
    {
        v.lsvImagens->clearSelection();
        v.lsvImagens->item(linha)->setSelected(true);
    }
    MessageRecorder msgs;
};

// Good pictures, a corrupt JPEG, a ZIP, a PDF, a web address with an encoded name and a query, a missing
// key and a key written like an address in capitals: every one is listed, with its picture index.
TEST_F(VisualizadorNuvem, ListaTudoEMostraCadaTipoNaSuaPagina)
{
    guarda(QStringLiteral("contrato-anexos/foto.jpg"), imagem(40, 20, "JPG"));
    guarda(QStringLiteral("contrato-anexos/quadro.png"), imagem(30, 30, "PNG"));
    // The first 40 bytes keep the JPEG signature, so the file is still recognised by its start,
    // but the picture data is replaced by filler.
    QByteArray corrompido = imagem(40, 20, "JPG").left(40);
    corrompido.append(QByteArray(200, '\x13'));
    guarda(QStringLiteral("contrato-anexos/ruim.jpg"), corrompido);
    guarda(QStringLiteral("contrato-anexos/pacote.zip"), QByteArray("PK\x03\x04resto", 10));
    guarda(QStringLiteral("contrato-anexos/2612-Relatorio.pdf"), pdf());
    // Answers 404 unless the path arrives still percent-encoded, so the picture is found only if
    // the viewer sends the address as it was written. The comparison is by prefix, which leaves
    // room for the query.
    testsupport::HttpTestServer web([](const testsupport::HttpTestRequest &r) {
        testsupport::HttpTestResponse resp;
        if (!r.path.startsWith("/arquivos/Relat%C3%B3rio%20Final.png"))
            resp.status = 404;
        resp.body = imagem(10, 10, "PNG");
        return resp;
    });

    // The bucket, the folder and the entries are all given before show(); the checks on the list
    // and its messages come after it.
    TfrmVerArquivosNaNuvem v;
    v.BucketName = QStringLiteral("documentos");
    v.Pasta = QStringLiteral("contrato-anexos");
    v.Adiciona(QStringLiteral("foto.jpg"));
    v.Adiciona(QStringLiteral("ruim.jpg"));
    v.Adiciona(QStringLiteral("quadro.png"));
    v.Adiciona(QStringLiteral("pacote.zip"));
    v.Adiciona(QStringLiteral("Relatório.pdf"), QStringLiteral("2612-Relatorio.pdf"));
    v.Adiciona(web.baseUrl() + QStringLiteral("/arquivos/Relat%C3%B3rio%20Final.png?assinatura=1"));
    v.Adiciona(QStringLiteral("sumiu.jpg"));
    v.Adiciona(QStringLiteral("HTTPS://nao-e-endereco.jpg"));
    v.show();

    EXPECT_EQ(v.Pasta, QStringLiteral("contrato-anexos/"));
    ASSERT_EQ(v.lsvImagens->count(), 8);
    // Showing the window selects nothing, so no preview is open until the test selects a row.
    EXPECT_EQ(v.pgcPaginas->currentWidget(), v.tbsNenhuma);
    EXPECT_TRUE(v.lsvImagens->selectedItems().isEmpty());
    const auto indice = [&](const QString &nome) {
        const int l = linhaDe(v, nome);
        return l < 0 ? -1 : v.lsvImagens->item(l)->data(TfrmVerArquivosNaNuvem::kIndiceFigura).toInt();
    };
    // The numbers fit two fixed figures, 0 for an entry without a thumbnail and 1 for a PDF,
    // followed by one more for each picture that could be read: foto.jpg 2, quadro.png 3 and the
    // web picture 4, with the corrupt one taking none.
    EXPECT_EQ(indice(QStringLiteral("foto.jpg")), 2);
    EXPECT_EQ(indice(QStringLiteral("pacote.zip")), 0);
    EXPECT_EQ(indice(QStringLiteral("Relatório.pdf")), 1);
    EXPECT_EQ(indice(QStringLiteral("Relatório Final.png")), 4) << "fetched by HTTP, captioned decoded without the query";
    EXPECT_EQ(indice(QStringLiteral("sumiu.jpg")), 0);
    EXPECT_EQ(indice(QStringLiteral("nao-e-endereco.jpg")), 0) << "a capitalised address is a key";
    // The caption is only what follows the last slash, while the item's data keeps the key whole,
    // since that is what a later fetch needs.
    EXPECT_EQ(v.lsvImagens->item(7)->data(Qt::UserRole).toString(), QStringLiteral("HTTPS://nao-e-endereco.jpg"));
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Erro ao baixar arquivo para a memória. ERRO: "))) << msgs.last().toStdString();
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("sumiu.jpg")));

    // The corrupt JPEG is listed and shown as not available.
    seleciona(v, linhaDe(v, QStringLiteral("ruim.jpg")));
    // Two outcomes pass, because a JPEG decoder may refuse a cut stream or still give a partial
    // picture.
    EXPECT_TRUE(v.pgcPaginas->currentWidget() == v.tbsVisualizacaoNaoDisponivel || !v.imgBitmap->pixmap().isNull());

    seleciona(v, linhaDe(v, QStringLiteral("pacote.zip")));
    EXPECT_EQ(v.pgcPaginas->currentWidget(), v.tbsVisualizacaoNaoDisponivel);
    // isVisibleTo asks whether the button would show if the window did, so the answer doesn't
    // depend on the window really being on a screen.
    EXPECT_FALSE(v.btnGirarDireita->isVisibleTo(&v));

    // The PDF: a copy under the key's cleaned name in the work folder, gone when the window closes.
    seleciona(v, linhaDe(v, QStringLiteral("Relatório.pdf")));
    EXPECT_EQ(v.pgcPaginas->currentWidget(), v.tbsPDF);
    const QString copia = local->PastaTemporaria + QStringLiteral("ArquivosAmazonS3/2612-Relatorio.pdf");
    EXPECT_TRUE(QFile::exists(copia));

    // A picture: zoom limits, quarter turns, the plain page when nothing is selected.
    seleciona(v, linhaDe(v, QStringLiteral("foto.jpg")));
    EXPECT_EQ(v.pgcPaginas->currentWidget(), v.tbsImagem);
    EXPECT_TRUE(v.btnGirarDireita->isVisibleTo(&v));
    EXPECT_EQ(v.imgBitmap->size(), QSize(40, 20));
    // At 25% the 40 x 20 picture is 10 x 5 and a click on "smaller" must leave it so; at 300% it
    // is 120 x 60 and "larger" must do nothing.
    v.AplicaZoom(TZoom::zn25);
    v.btnDiminuirZoom->click();
    EXPECT_EQ(v.Zoom, TZoom::zn25);
    EXPECT_EQ(v.imgBitmap->size(), QSize(10, 5));
    v.AplicaZoom(TZoom::zn300);
    v.btnAumentarZoom->click();
    EXPECT_EQ(v.Zoom, TZoom::zn300);
    EXPECT_EQ(v.imgBitmap->size(), QSize(120, 60));
    v.AplicaZoom(TZoom::znLargura);
    EXPECT_FALSE(v.btnDiminuirZoom->isEnabled());
    EXPECT_FALSE(v.btnAumentarZoom->isEnabled());
    // Leaves the fitting mode before turning. The turns are then checked on the pixmap itself: 40
    // x 20 becomes 20 x 40, and the left turn undoes the right one.
    v.AplicaZoom(TZoom::zn100);
    v.btnGirarDireita->click();
    EXPECT_EQ(v.imgBitmap->pixmap().size(), QSize(20, 40));
    v.btnGirarEsquerda->click();
    EXPECT_EQ(v.imgBitmap->pixmap().size(), QSize(40, 20));

    // "Download" writes the bytes as fetched.
    const QString destino = tmp.filePath(QStringLiteral("salvo.jpg"));
    // Stands in for the question of where to save: it receives the suggested name and returns the
    // path. It holds destino by reference, so destino must live as long as the window may call it.
    v.EscolheDestino = [&](const QString &nome) {
        EXPECT_EQ(nome, QStringLiteral("foto.jpg"));
        return destino;
    };
    v.btnDownloadClick();
    QFile salvo(destino);
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    EXPECT_EQ(salvo.readAll(), imagem(40, 20, "JPG"));

    v.lsvImagens->clearSelection();
    // Clearing the selection doesn't go back to the empty page: the picture page stays, with its
    // label emptied and the turn buttons hidden.
    EXPECT_EQ(v.pgcPaginas->currentWidget(), v.tbsImagem);
    EXPECT_TRUE(v.imgBitmap->pixmap().isNull());
    EXPECT_FALSE(v.btnGirarDireita->isVisibleTo(&v));
    // Forgets the earlier messages, so the text checked below can only come from this click.
    msgs.clear();
    v.btnDownloadClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione o arquivo que deseja baixar."));

    v.close();
    EXPECT_FALSE(QFile::exists(copia));
}

// An empty list leaves an empty list and no page; a folder ending in "/" is kept as it is.
TEST_F(VisualizadorNuvem, ListaVazia)
{
    TfrmVerArquivosNaNuvem v;
    v.BucketName = QStringLiteral("documentos");
    v.Pasta = QStringLiteral("pre-contrato/");
    v.show();
    EXPECT_EQ(v.Pasta, QStringLiteral("pre-contrato/"));
    EXPECT_EQ(v.lsvImagens->count(), 0);
    EXPECT_EQ(v.pgcPaginas->currentWidget(), v.tbsNenhuma);
    // Both buttons are hidden in a window whose properties were left as created, apart from the
    // bucket and the folder.
    EXPECT_FALSE(v.btnIncluirArquivo->isVisibleTo(&v));
    EXPECT_FALSE(v.btnExcluirArquivo->isVisibleTo(&v));
}
