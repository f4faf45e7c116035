// Text cleaning, file types, encodings and file utilities.
#include "tests/services/ContextoSimples.h"
#include "core/util/Textos.h"
#include "core/office/Planilha.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <quazip.h>
#include <quazipfile.h>
#include <QPainter>

using Textos = ContextoSimples;

// Creates or truncates the file and returns its full path. The local QFile is closed by its
// destructor on return, so the bytes are flushed before the caller opens the path again. WriteOnly
// drops older content, which the ZIP test uses to plant a stale archive.
static QString gravaArquivo(const QString &pasta, const QString &nome, const QByteArray &bytes)
{
    const QString caminho = pasta + QLatin1Char('/') + nome;
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return caminho;
}

TEST_F(Textos, LimpezaDeTextosENomes)
{
    // With the flag true, each unsuitable character becomes its own underscore and runs are not
    // merged: the three characters " & " give "___". With false, only the accents are folded. The
    // dot before the extension survives in both modes.
    EXPECT_EQ(util::TrocaCaracterEspecial(QStringLiteral("Ação & Cia"), true), QStringLiteral("Acao___Cia"));
    EXPECT_EQ(util::TrocaCaracterEspecial(QStringLiteral("Ação & Cia"), false), QStringLiteral("Acao & Cia"));
    EXPECT_EQ(util::TrocaCaracterEspecial(QStringLiteral("Relatório nº 1.pdf"), true), QStringLiteral("Relatorio_no_1.pdf"));
    EXPECT_EQ(util::TrocaCaracterEspecial(QStringLiteral("ÂNGELA Müller (1ª via)?.pdf"), true),
              QStringLiteral("ANGELA_Muller__1a_via__.pdf"));
    EXPECT_EQ(util::RemoveAcento(QStringLiteral("Ação São João ü")), QStringLiteral("Acao Sao Joao u"));
    EXPECT_EQ(util::RemoveAcento(QStringLiteral("plain-ASCII_1.txt")), QStringLiteral("plain-ASCII_1.txt"));
    // Accented letters are replaced here, not folded as in the calls above. After the "1", the
    // four characters ")", "/", "ç" and "ã" give four underscores, and only the plain "o" remains.
    EXPECT_EQ(util::AjustaStringParaURL(QStringLiteral("Meu arquivo (1)/ção.pdf")), QStringLiteral("Meu_arquivo__1____o.pdf"));
    const QString url = QStringLiteral("https://arquivos.exemplo/arquivos/doc%20final.pdf?versao=2&x=1");
    // The name is what follows the last slash, cut before the "?". The flag decides whether
    // percent escapes are decoded, so "%20" becomes a space or stays as it is. Text without a
    // slash comes back whole.
    EXPECT_EQ(util::ObterNomeArquivoDaUrl(url, true), QStringLiteral("doc final.pdf"));
    EXPECT_EQ(util::ObterNomeArquivoDaUrl(url, false), QStringLiteral("doc%20final.pdf"));
    EXPECT_EQ(util::ObterNomeArquivoDaUrl(QStringLiteral("semBarra.txt"), false), QStringLiteral("semBarra.txt"));
}

TEST_F(Textos, TipoDeArquivoPelaAssinatura)
{
    QTemporaryDir dir;
    // The two detectors use different names for the same content, so each case carries both
    // answers: "JPEG" from a path is "JPG" in memory, and RAR is recognised only from a path.
    struct Caso { const char *nome; QByteArray bytes; const char *porCaminho; const char *emMemoria; };
    const QList<Caso> casos = {
        {"a.jpg", QByteArray::fromHex("FFD8FFE000104A464946000101000001"), "JPEG", "JPG"},
        {"curto.png", QByteArray::fromHex("89504E470D0A1A0A0000"), "PNG", "PNG"},
        {"a.bmp", QByteArray("BM") + QByteArray(20, 'x'), "BMP", "BMP"},
        {"a.gif", QByteArray("GIF89a"), "GIF", "GIF"},
        {"a.pdf", QByteArray("%PDF-1.7\n"), "PDF", "PDF"},
        {"a.mp3", QByteArray("ID3\x03"), "MP3", "MP3"},
        {"mz.exe", QByteArray("MZ"), "EXE/DLL", "EXE"},
        {"a.rar", QByteArray::fromHex("526172211A0700CF"), "RAR", "Desconhecido"},
        {"a.gz", QByteArray::fromHex("1F8B0800"), "GZ", "GZ"},
        {"a.txt", QByteArray("texto qualquer"), "Desconhecido", "Desconhecido"},
        {"vazio", QByteArray(), "Desconhecido", "Desconhecido"},
    };
    for (const Caso &c : casos) {
        const QString caminho = gravaArquivo(dir.path(), QString::fromLatin1(c.nome), c.bytes);
        EXPECT_EQ(util::DetectarTipoDeArquivo(caminho), QString::fromLatin1(c.porCaminho)) << c.nome;
        QByteArray dados = c.bytes;
        QBuffer buf(&dados);
        buf.open(QIODevice::ReadOnly);
        // Starts the device away from its beginning, at 1, or at 0 for the empty case. A right
        // answer then shows that the signature is read from the start of the data, and the check
        // on pos() shows that the position is put back.
        buf.seek(qMin<qint64>(1, dados.size()));
        EXPECT_EQ(util::DetectarTipoDeArquivo_EmMemoria(&buf), QString::fromLatin1(c.emMemoria)) << c.nome;
        EXPECT_EQ(buf.pos(), qMin<qint64>(1, dados.size())) << "the caller's position is kept";
    }
    EXPECT_EQ(util::DetectarTipoDeArquivo(dir.path() + QStringLiteral("/nao-existe")), QStringLiteral("Desconhecido"));
    // A null device, like a path that does not exist, gives the unknown type instead of an
    // exception.
    EXPECT_EQ(util::DetectarTipoDeArquivo_EmMemoria(nullptr), QStringLiteral("Desconhecido"));

    // An office document is a ZIP.
    office::PastaDeTrabalho wb;
    wb.adicionaPlanilha()->escreve(1, 1, QStringLiteral("x"));
    const QString xlsx = dir.path() + QStringLiteral("/doc.xlsx");
    ASSERT_TRUE(wb.salvar(xlsx));
    EXPECT_EQ(util::DetectarTipoDeArquivo(xlsx), QStringLiteral("ZIP (ou DOCX/XLSX/ODT)"));
    QFile f(xlsx);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(util::DetectarTipoDeArquivo_EmMemoria(&f), QStringLiteral("ZIP"));
}

TEST_F(Textos, TamanhosDeArquivo)
{
    struct Caso { qint64 bytes; const char *texto; };
    // The unit changes only above the limit: 1024 is still bytes and 1048576 is still "1024 KB".
    // Values have at most two decimals, a decimal comma and no trailing zeros: 1025/1024 is about
    // 1.001 and gives "1 KB", while 1234567/1048576 is about 1.177 and gives "1,18 MB".
    for (const Caso &c : std::initializer_list<Caso>{
             {0, "0 bytes"}, {1024, "1024 bytes"}, {1025, "1 KB"}, {1536, "1,5 KB"}, {1048576, "1024 KB"},
             {1572864, "1,5 MB"}, {1073741825, "1 GB"}, {5LL * 1073741824 + 536870912, "5,5 GB"}, {1234567, "1,18 MB"}})
        EXPECT_EQ(util::FormatarTamanhoDeArquivo(c.bytes), QString::fromLatin1(c.texto)) << c.bytes;

    QTemporaryDir dir;
    EXPECT_EQ(util::TamanhoDoArquivo(gravaArquivo(dir.path(), QStringLiteral("x.bin"), QByteArray(300, 'a'))), 300);
    // A missing file gives -1, a value that no real size can have.
    EXPECT_EQ(util::TamanhoDoArquivo(dir.path() + QStringLiteral("/nada.bin")), -1);
}

TEST_F(Textos, Base64EmLinhasDe76)
{
    QTemporaryDir dir;
    QByteArray bytes;
    // The cast wraps at 256, and since 7 is odd, 1000 steps go through all byte values, including
    // zero and the line-break bytes. Base64 turns 1000 bytes into 1336 characters: 17 full lines
    // of 76 and a last one of 44.
    for (int i = 0; i < 1000; ++i)
        bytes += char(i * 7);
    const QString origem = gravaArquivo(dir.path(), QStringLiteral("origem.bin"), bytes);
    const QByteArray b64 = util::EncodeB64(origem);
    const QList<QByteArray> linhas = b64.split('\n');
    ASSERT_GT(linhas.size(), 2);
    // The last line is left out because it may be shorter and carries no line break. Splitting on
    // the line feed leaves the carriage return on the others, hence 77.
    for (int i = 0; i + 1 < linhas.size(); ++i) {
        EXPECT_EQ(linhas[i].size(), 77) << "76 characters and the carriage return";
        EXPECT_TRUE(linhas[i].endsWith('\r'));
    }
    EXPECT_FALSE(b64.endsWith("\r\n"));
    const QString destino = dir.path() + QStringLiteral("/destino.bin");
    // The text is passed with its line breaks, so the decoder has to skip them to give back the
    // same bytes.
    util::DecodeB64(QString::fromLatin1(b64), destino);
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    EXPECT_THROW(util::EncodeB64(dir.path() + QStringLiteral("/nada.bin")), std::runtime_error);
}

TEST_F(Textos, ZipDeUmArquivoSubstituiOAnterior)
{
    QTemporaryDir dir;
    const QByteArray conteudo = QByteArray("linha de relatório\n").repeated(500);
    gravaArquivo(dir.path(), QStringLiteral("relatorio.txt"), conteudo);
    // An empty name, an empty folder and a missing source are reported with false, while a name
    // that climbs out of the folder throws.
    EXPECT_FALSE(util::CompactarArquivoZIP(QString(), dir.path()));
    EXPECT_FALSE(util::CompactarArquivoZIP(QStringLiteral("relatorio.txt"), QString()));
    EXPECT_FALSE(util::CompactarArquivoZIP(QStringLiteral("nao-existe.txt"), dir.path()));
    EXPECT_THROW(util::CompactarArquivoZIP(QStringLiteral("../relatorio.txt"), dir.path()), std::runtime_error);

    const QString zip = dir.path() + QStringLiteral("/relatorio.zip");
    // The target starts as something that is not a ZIP, and the call is then made twice. The first
    // call must replace the junk and the second a valid archive. The single entry in the list
    // below shows that nothing was appended.
    gravaArquivo(dir.path(), QStringLiteral("relatorio.zip"), QByteArray("arquivo antigo"));
    ASSERT_TRUE(util::CompactarArquivoZIP(QStringLiteral("relatorio.txt"), dir.path()));
    ASSERT_TRUE(util::CompactarArquivoZIP(QStringLiteral("relatorio.txt"), dir.path()));
    QuaZip z(zip);
    ASSERT_TRUE(z.open(QuaZip::mdUnzip));
    EXPECT_EQ(z.getFileNameList(), QStringList{QStringLiteral("relatorio.txt")});
    ASSERT_TRUE(z.setCurrentFile(QStringLiteral("relatorio.txt")));
    QuaZipFile zf(&z);
    ASSERT_TRUE(zf.open(QIODevice::ReadOnly));
    EXPECT_EQ(zf.readAll(), conteudo);
    // The source has 500 lines of 20 bytes in UTF-8, so the archive must stay under 2500 bytes,
    // headers included. An entry that was merely stored would fail.
    EXPECT_LT(QFileInfo(zip).size(), conteudo.size() / 4) << "compressed with Deflate";
}

TEST_F(Textos, CoresECifra)
{
    // Each channel grows or shrinks by the given fraction and is capped: 200 * 1.5 = 300 becomes
    // 255, while 100 becomes 150 and 10 becomes 15.
    EXPECT_EQ(util::IncColor(QColor(100, 200, 10), 0.5), QColor(150, 255, 15));
    EXPECT_EQ(util::IncColor(QColor(100, 200, 10), -0.5), QColor(50, 100, 5));

    // With 256 rows the row number is also the step of the gradient, so both end colours must be
    // met exactly. Row 128 is 128/255 of the way: red reaches 128, and green 128 * 128 / 255,
    // about 64.
    QImage img(10, 256, QImage::Format_RGB32);
    QPainter p(&img);
    util::DesenhaGradiente(&p, 10, 256, QColor(0, 0, 0), QColor(255, 128, 0), true);
    p.end();
    EXPECT_EQ(QColor(img.pixel(5, 0)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(img.pixel(5, 255)), QColor(255, 128, 0));
    EXPECT_EQ(QColor(img.pixel(5, 128)), QColor(128, 64, 0));

    const QString texto = QStringLiteral("Senha Secreta 123");
    const QString cifrado = util::EncryptSTR(texto, 4711, 33598, 27518);
    // The text must change, and the same three numbers must bring it back. The encrypted form
    // itself is not pinned down here.
    EXPECT_NE(cifrado, texto);
    EXPECT_EQ(util::DecryptSTR(cifrado, 4711, 33598, 27518), texto);
}

// SalvaComoUTF8: the text's UTF-8 bytes without a byte-order mark over the file; a blank text writes
// nothing and leaves the file as it was.
TEST_F(Textos, SalvaComoUTF8)
{
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("saida.txt"));
    ASSERT_TRUE(util::SalvaComoUTF8(f, QStringLiteral("Ação\r\nlinha 2")));
    QFile a(f);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), QByteArray("A\xc3\xa7\xc3\xa3o\r\nlinha 2"));
    a.close();
    // Writing nothing still counts as success. The 15 bytes checked below are those of the first
    // call: 13 characters, with two bytes each for "ç" and "ã".
    EXPECT_TRUE(util::SalvaComoUTF8(f, QStringLiteral("   ")));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.size(), 15) << "a blank text leaves the file";
    a.close();
    // The folder of the target is not created on demand; a missing one gives false.
    EXPECT_FALSE(util::SalvaComoUTF8(dir.filePath(QStringLiteral("sem/pasta.txt")), QStringLiteral("x")));
}
