#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace testsupport {

// Text of a PDF (or of one page of it) as pdftotext extracts it, in compatibility form: fonts that
// draw "fi" or "fl" as one ligature glyph give the plain letters, as a reader searching the text would.
inline QString pdfText(const QString &pdf, int page = 0, int *exitCode = nullptr)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// The document title of a PDF as pdfinfo reads it.
inline QString pdfTitle(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    for (const QString &linha : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (linha.startsWith(QLatin1String("Title:")))
            return linha.mid(6).trimmed();
    return QString();
}

// The barcodes zbarimg reads on each page of a PDF (pages rendered at 200 dpi), page by page.
inline QList<QStringList> barrasDasPaginas(const QString &pdf, const QString &senha = QString())
{
    QList<QStringList> out;
    const QString dir = QFileInfo(pdf).dir().filePath(QStringLiteral("paginas"));
    QDir().mkpath(dir);
    QStringList args{QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png")};
    if (!senha.isEmpty())
        args << QStringLiteral("-upw") << senha;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), args << pdf << dir + QStringLiteral("/p"));
    p.waitForFinished(120000);
    QStringList pngs = QDir(dir).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString &png : pngs) {
        QProcess z;
        z.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), dir + QLatin1Char('/') + png});
        z.waitForFinished(60000);
        QStringList codigos = QString::fromUtf8(z.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &c : codigos)
            c = c.trimmed();
        out << codigos;
    }
    return out;
}

inline bool temFerramentasPdf()
{
    for (const char *t : {"pdftoppm", "zbarimg", "qpdf", "pdfinfo"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(t)).isEmpty())
            return false;
    return true;
}

// The quality of a JPEG as libjpeg scales its tables: the one whose scaled luminance table is the
// file's first table; 0 when none is (not a JPEG, or tables of another encoder).
inline int qualidadeJpeg(const QByteArray &jpeg)
{
    static const int padrao[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                   14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                   18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                   49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    static const int zigue[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                  12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                  35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                  58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    const auto byte = [&jpeg](qsizetype i) { return i < jpeg.size() ? int(uchar(jpeg[i])) : -1; };
    if (byte(0) != 0xFF || byte(1) != 0xD8)
        return 0;
    for (qsizetype i = 2; byte(i) == 0xFF;) {
        const int marcador = byte(i + 1);
        const qsizetype tamanho = (byte(i + 2) << 8) | byte(i + 3);
        if (marcador == 0xDB && byte(i + 4) == 0) {   // 8-bit table 0: the luminance one
            for (int q = 1; q <= 100; ++q) {
                const int escala = q < 50 ? 5000 / q : 200 - 2 * q;
                bool igual = true;
                for (int k = 0; k < 64 && igual; ++k)
                    igual = byte(i + 5 + k) == qBound(1, (padrao[zigue[k]] * escala + 50) / 100, 255);
                if (igual)
                    return q;
            }
            return 0;
        }
        if (marcador == 0xDA || tamanho < 2)
            break;
        i += 2 + tamanho;
    }
    return 0;
}

// The JPEG pictures of a PDF as pdfimages extracts them (in the order it lists them), with the
// qualities qualidadeJpeg reads; pictures stored another way are left out.
inline QList<int> qualidadesJpegDoPdf(const QString &pdf, const QString &senha = QString())
{
    const QString dir = QFileInfo(pdf).dir().filePath(QStringLiteral("imagens_") + QFileInfo(pdf).completeBaseName());
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    QStringList args{QStringLiteral("-j")};
    if (!senha.isEmpty())
        args << QStringLiteral("-upw") << senha;
    QProcess p;
    p.start(QStringLiteral("pdfimages"), args << pdf << dir + QStringLiteral("/i"));
    p.waitForFinished(120000);
    QList<int> out;
    for (const QString &nome : QDir(dir).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
        QFile f(QDir(dir).filePath(nome));
        out << (f.open(QIODevice::ReadOnly) ? qualidadeJpeg(f.readAll()) : 0);
    }
    return out;
}

} // namespace testsupport
