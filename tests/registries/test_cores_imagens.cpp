/*
 * Checks how colours are written as text and how pictures are recognised and stored. Colours are
 * converted to text and back and to and from QColor; pictures are encoded in memory, recognised by
 * their bytes and sent through the insert and update procedures, then read back from tbgImagem.
 * The colour and recognition tests need no database, while the storage test logs in a user first.
 */
#include "tests/support/PgFixture.h"
#include "core/util/CorRegional.h"
#include "registries/empresas/Imagem.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QBuffer>
#include <QImage>

using testsupport::DbTest;

// The stored colour text must read back as the same colour: other reports read it.
TEST(CorRegional, ColourTextRoundTrip)
{
    struct Caso { CorRegional::TColor cor; const char *texto; };
    // Standard colours are written with six hex digits and other plain values with eight: 0x808080
    // gives $808080, but 0x123456 gives $00123456. Colours with FF in the top byte, and
    // clMoneyGreen, are written by name.
    const Caso casos[] = {
        {0x0000FF, "$0000FF"}, {0xFF00FF, "$FF00FF"}, {0x000000, "$000000"}, {0xFFFFFF, "$FFFFFF"},
        {0x808080, "$808080"}, {0xC0C0C0, "$C0C0C0"}, {0x800000, "$800000"},
        {0xC0DCC0, "clMoneyGreen"}, {static_cast<CorRegional::TColor>(0xFF00000F), "clBtnFace"},
        // a system colour whose name contains a standard colour's name stays whole
        {static_cast<CorRegional::TColor>(0xFF000011), "clGrayText"},
        {0x123456, "$00123456"}, {0x0080FF, "$000080FF"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(CorRegional::CorParaTexto(c.cor), QString::fromLatin1(c.texto)) << c.texto;
        EXPECT_EQ(CorRegional::TextoParaCor(QString::fromLatin1(c.texto)), c.cor) << c.texto;
    }
    // texts written by older programs: names, aliases and padded text
    EXPECT_EQ(CorRegional::TextoParaCor(QStringLiteral("clRed")), 0x0000FF);
    // Names are read without regard to case, and this alias gives the same value as $C0C0C0.
    EXPECT_EQ(CorRegional::TextoParaCor(QStringLiteral("clLTGRAY")), 0xC0C0C0);
    EXPECT_EQ(CorRegional::TextoParaCor(QStringLiteral(" $0000FF  ")), 0x0000FF);
    // null, empty and unreadable text read as black
    EXPECT_EQ(CorRegional::TextoParaCor(QString()), 0);
    // Unreadable text gives 0, the same value as real black, so a caller cannot tell the two apart
    // by the result.
    EXPECT_EQ(CorRegional::TextoParaCor(QStringLiteral("azul")), 0);
    // screen colours: red is (255, 0, 0)
    EXPECT_EQ(CorRegional::ParaQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(CorRegional::DeQColor(QColor(255, 0, 255)), 0xFF00FF);
}

// Encodes a small one-colour picture in memory. The buffer writes straight into b, which stays
// empty when Qt has no writer for the format; the caller checks this for JPEG, whose support is a
// plugin.
static QByteArray salva(const char *formato)
{
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(QColor(10, 200, 30));
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, formato);
    return b;
}

TEST(Imagem, KindComesFromTheBytes)
{
    const QByteArray png = salva("PNG"), jpg = salva("JPEG"), bmp = salva("BMP");
    ASSERT_FALSE(jpg.isEmpty()) << "JPEG plugin";
    EXPECT_EQ(Imagem::TipoDosBytes(png), Imagem::Tipo::PNG);
    EXPECT_EQ(Imagem::TipoDosBytes(jpg), Imagem::Tipo::JPEG);
    EXPECT_EQ(Imagem::TipoDosBytes(bmp), Imagem::Tipo::BMP);
    // Qt reads GIF but does not write it, so a literal signature is used in place of an encoded
    // picture.
    EXPECT_EQ(Imagem::TipoDosBytes(QByteArray("GIF89a....")), Imagem::Tipo::GIF);
    EXPECT_EQ(Imagem::TipoDosBytes(QByteArray("BM12")), Imagem::Tipo::Nenhum);     // fewer than 5 bytes
    EXPECT_EQ(Imagem::TipoDosBytes(QByteArray("hello world")), Imagem::Tipo::Nenhum);
    for (const QByteArray &b : {png, jpg, bmp}) {
        const QImage img = Imagem::Decodifica(b);
        EXPECT_EQ(img.size(), QSize(6, 4));
    }
    EXPECT_TRUE(Imagem::Decodifica(QByteArray("hello world")).isNull());
    EXPECT_EQ(Imagem::FiltroExportacao(QStringLiteral("C:\\logos\\marca.gif")), QStringLiteral("Arquivo GIF (*.gif)"));
    // The path has Windows separators and must be cut at the backslash on any platform.
    EXPECT_EQ(Imagem::NomeSemPasta(QStringLiteral("C:\\logos\\marca.png")), QStringLiteral("marca.png"));
}

class Imagens : public DbTest {};

// A PNG imported from a file named ".jpg" is stored as PNG; altering only the name keeps the picture.
TEST_F(Imagens, StoredKindAndAlterKeepsPicture)
{
    entraComo(990, QStringLiteral("admin"), {109000231});
    const QByteArray png = salva("PNG");
    // Neither kind nor size is passed, so the stored values must come from the bytes: the name
    // says .jpg and the expected kind is PNG. Out parameters are read after execProc.
    db::StoredProc spi(QStringLiteral("SPItbgImagem"));
    spi.addParam("idImagem", db::ParamDir::Out).addParam("dsImagem", db::ParamDir::In, "Logo Tessar")
        .addParam("nmArquivo", db::ParamDir::In, "logo.jpg").addParam("imagem", db::ParamDir::In, png)
        .addParam("Retorno", db::ParamDir::Out);
    spi.execProc();
    const int id = spi.param("idImagem").toInt();
    ASSERT_GT(id, 0);

    db::StoredProc spu(QStringLiteral("SPUtbgImagem"));
    // The update sends the same picture bytes along with the new description.
    spu.addParam("idImagem", db::ParamDir::In, id).addParam("dsImagem", db::ParamDir::In, "Logo Nova")
        .addParam("nmArquivo", db::ParamDir::In, "logo.jpg").addParam("imagem", db::ParamDir::In, png)
        .addParam("Retorno", db::ParamDir::Out);
    spu.execProc();
    EXPECT_FALSE(spu.falhou());

    db::Query q;
    q.setSQL("select dsImagem, nmArquivo, imagem2, tamanho, tipo from tbgImagem where idImagem = :id");
    q.bind("id", id);
    q.open();
    EXPECT_EQ(q.fieldByName("dsImagem").asString(), "Logo Nova");
    EXPECT_EQ(q.fieldByName("tipo").asString(), "PNG");
    EXPECT_EQ(q.fieldByName("tamanho").asInteger(), png.size());
    EXPECT_EQ(q.fieldByName("imagem2").value().toByteArray(), png);
    EXPECT_EQ(Imagem::TipoDosBytes(q.fieldByName("imagem2").value().toByteArray()), Imagem::Tipo::PNG);

    // a brand without a picture stores neither picture nor file name; an empty name is refused
    spi.setParam("dsImagem", "Sem figura").setParam("nmArquivo", "").setParam("imagem", QByteArray());
    spi.execProc();
    EXPECT_FALSE(spi.falhou());
    EXPECT_TRUE(Local->Volte(QString("select imagem2 from tbgImagem where dsImagem = 'Sem figura'"), "imagem2").isNull());
    // Only the description changes from the call that has just succeeded, so the refusal can only
    // be due to the blank name.
    spi.setParam("dsImagem", "   ");
    EXPECT_THROW(spi.execProc(), db::ProcedimentoRecusado);
}
