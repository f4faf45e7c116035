#pragma once
#include <QDir>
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

} // namespace testsupport
