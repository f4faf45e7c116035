#pragma once
#include <QProcess>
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

} // namespace testsupport
