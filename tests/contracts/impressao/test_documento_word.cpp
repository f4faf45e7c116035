/*
 * Exercises the filling of a Word document in memory: text replacement, repetition of a block per
 * row, and the swap of a marked picture. Each test builds a small .docx from a list of paragraphs,
 * loads it, applies the operations and compares either the plain text or single entries of the
 * saved package, which is a zip. The last test follows the whole path to paper, saving to disk and
 * converting to PDF, so it needs LibreOffice and the unzip program on the machine.
 */
#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <quazip.h>
#include <quazipfile.h>

#include "core/office/ConversorPdf.h"
#include "core/office/DocumentoWord.h"
#include "tests/support/Docx.h"
#include "tests/support/Pdf.h"
#include "tests/support/Peers.h"

using testsupport::docxDeParagrafos;

namespace {

office::DocumentoWord abre(const QStringList &paragrafos)
{
    office::DocumentoWord d;
    // EXPECT, not ASSERT, because ASSERT needs a void function; after a failed load the document
    // is still returned and the caller's own checks run.
    EXPECT_TRUE(d.carregar(docxDeParagrafos(paragrafos)));
    return d;
}

// Reads one entry of the package from memory. A name that is not in the zip gives an empty array,
// so the caller's comparison fails instead of reading a wrong entry.
QByteArray entrada(const QByteArray &docx, const QString &nome)
{
    // QBuffer needs a non-const array, and it must outlive the zip that reads through it.
    QByteArray copia = docx;
    QBuffer buf(&copia);
    QuaZip zip(&buf);
    zip.open(QuaZip::mdUnzip);
    if (!zip.setCurrentFile(nome))
        return QByteArray();
    QuaZipFile f(&zip);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

TEST(DocumentoWord, SubstituiPalavraInteiraSemDiferenciarMaiusculasEmRunsPartidos)
{
    struct Caso { QStringList paragrafos; QString esperado; };
    // A bar in a paragraph splits it into separate runs and is not part of the text, so
    // "nm|Titu|lar" must still be found as nmTitular. The last case has the name inside longer
    // words, once followed and once preceded by letters, and nothing may change.
    const std::vector<Caso> casos = {
        {{QStringLiteral("Contratante: nmTitular.")}, QStringLiteral("Contratante: MARIA.")},
        {{QStringLiteral("Contratante: nm|Titu|lar fim")}, QStringLiteral("Contratante: MARIA fim")},
        {{QStringLiteral("NMTITULAR e NmTitular")}, QStringLiteral("MARIA e MARIA")},
        {{QStringLiteral("nmTitularConjuge fica; xnmTitular fica")}, QStringLiteral("nmTitularConjuge fica; xnmTitular fica")},
    };
    for (const Caso &c : casos) {
        office::DocumentoWord d = abre(c.paragrafos);
        d.substituirTexto(QStringLiteral("nmTitular"), QStringLiteral("MARIA"));
        EXPECT_EQ(d.texto(), c.esperado) << c.paragrafos.join(QLatin1Char('/')).toStdString();
    }
}

TEST(DocumentoWord, BlocoDeListaRepeteUmaVezPorLinhaNaOrdem)
{
    const QStringList modelo = {QStringLiteral("Dependentes:"), QStringLiteral("<%Lista|Dep>"),
                                QStringLiteral("sqDep - nmDep"), QStringLiteral("<%FimListaDep>"),
                                QStringLiteral("Primeiro: nmDep")};
    const QStringList nomes = {QStringLiteral("ANA"), QStringLiteral("BRUNO"), QStringLiteral("CAIO")};
    office::DocumentoWord d = abre(modelo);
    // The callback gets a row index from 0 and replaces on the same document that is being
    // repeated, so row 0 prints as 1 - ANA.
    const bool achou = d.repeteBloco(QStringLiteral("<%ListaDep>"), QStringLiteral("<%FimListaDep>"), 3, [&](int i) {
        d.substituirTexto(QStringLiteral("sqDep"), QString::number(i + 1));
        d.substituirTexto(QStringLiteral("nmDep"), nomes[i]);
    });
    EXPECT_TRUE(achou);
    // The markers' paragraphs stay empty; a variable outside the block takes the first row.
    EXPECT_EQ(d.texto(), QStringLiteral("Dependentes:\n\n1 - ANA\n2 - BRUNO\n3 - CAIO\n\nPrimeiro: ANA"));

    // With zero rows and no last argument the block's paragraph stays once with its variables
    // unfilled; only the markers' text goes.
    office::DocumentoWord vazio = abre(modelo);
    vazio.repeteBloco(QStringLiteral("<%ListaDep>"), QStringLiteral("<%FimListaDep>"), 0, [](int) {});
    EXPECT_EQ(vazio.texto(), QStringLiteral("Dependentes:\n\nsqDep - nmDep\n\nPrimeiro: nmDep"));

    // The final true removes the block's paragraph when there are no rows, leaving just the two
    // empty marker paragraphs.
    office::DocumentoWord removido = abre(modelo);
    removido.repeteBloco(QStringLiteral("<%ListaDep>"), QStringLiteral("<%FimListaDep>"), 0, [](int) {}, true);
    EXPECT_EQ(removido.texto(), QStringLiteral("Dependentes:\n\n\nPrimeiro: nmDep"));

    // Without the end marker the call returns false and never runs the callback, yet the start
    // marker's text is still cleared.
    office::DocumentoWord semFim = abre({QStringLiteral("<%ListaDep>"), QStringLiteral("nmDep")});
    int chamadas = 0;
    EXPECT_FALSE(semFim.repeteBloco(QStringLiteral("<%ListaDep>"), QStringLiteral("<%FimListaDep>"), 2,
                                    [&](int) { ++chamadas; }));
    EXPECT_EQ(chamadas, 0);
    EXPECT_EQ(semFim.texto(), QStringLiteral("\nnmDep"));
}

TEST(DocumentoWord, TrocaAFiguraMarcadaPeloLogoNoMesmoLugar)
{
    office::DocumentoWord d = abre({QStringLiteral("@LOGO"), QStringLiteral("texto"), QStringLiteral("@LOGO")});
    const QByteArray logo = testsupport::pngDeCor(Qt::blue);
    EXPECT_EQ(d.substituiImagem(QStringLiteral("<%LogoEmpresa>"), logo, QStringLiteral("png")), 2);
    const QByteArray docx = d.salvar();
    EXPECT_EQ(entrada(docx, QStringLiteral("word/media/qv_imagem1.png")), logo);
    const QString corpo = QString::fromUtf8(entrada(docx, QStringLiteral("word/document.xml")));
    // Both pictures refer to the same relationship, so the logo is stored once however often it
    // appears.
    EXPECT_EQ(corpo.count(QStringLiteral("r:embed=\"rIdQv1\"")), 2);
    EXPECT_FALSE(corpo.contains(QStringLiteral("LogoEmpresa")));
    // The drawing keeps its width: 914400 EMU is one inch.
    EXPECT_TRUE(corpo.contains(QStringLiteral("cx=\"914400\"")));
    EXPECT_TRUE(QString::fromUtf8(entrada(docx, QStringLiteral("word/_rels/document.xml.rels"))).contains(QStringLiteral("media/qv_imagem1.png")));

    office::DocumentoWord semMarca = abre({QStringLiteral("texto")});
    EXPECT_EQ(semMarca.substituiImagem(QStringLiteral("<%LogoEmpresa>"), logo, QStringLiteral("png")), 0);
}

TEST(DocumentoWord, DocumentoPreenchidoViraPdfNoLibreOffice)
{
    office::DocumentoWord d = abre({QStringLiteral("Contrato de nm|Titular"), QStringLiteral("@LOGO"),
                                    QStringLiteral("  "), QStringLiteral("AÇÃO fim")});
    d.substituirTexto(QStringLiteral("nmTitular"), QStringLiteral("JOANA D'ARC"));
    d.substituiImagem(QStringLiteral("<%LogoEmpresa>"), testsupport::pngDeCor(Qt::green), QStringLiteral("png"));
    QTemporaryDir tmp;
    const QString docx = tmp.filePath(QStringLiteral("Plano.docx"));
    QFile f(docx);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(d.salvar());
    // Closing flushes the file, so the converter reads it complete.
    f.close();
    QString erro;
    ASSERT_TRUE(office::converteParaPdf({docx}, tmp.path(), &erro)) << erro.toStdString();
    const QString texto = testsupport::pdfText(tmp.filePath(QStringLiteral("Plano.pdf")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Contrato de JOANA D'ARC"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("AÇÃO fim")));

    // Every entry a regular file readable by all (unix mode 0644), as unzip restores it.
    const QStringList modos = testsupport::zipEntryModes(docx);
    // Keeps the loop below from passing on an empty list.
    ASSERT_GE(modos.size(), 3);
    for (const QString &m : modos)
        EXPECT_TRUE(m.endsWith(QStringLiteral(" 3 0o100644"))) << m.toStdString();
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-q"), docx, QStringLiteral("-d"), tmp.filePath(QStringLiteral("x"))});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    const QFileInfo corpo(tmp.filePath(QStringLiteral("x/word/document.xml")));
    EXPECT_TRUE(corpo.permissions().testFlag(QFileDevice::ReadOwner) && corpo.permissions().testFlag(QFileDevice::ReadOther));

    // Plain text is not a zip package, so loading fails and fills the message the user would read.
    office::DocumentoWord ruim;
    EXPECT_FALSE(ruim.carregar("isto não é um docx", &erro));
    EXPECT_EQ(erro, QStringLiteral("O arquivo não é um documento do Word (.docx)."));
}
