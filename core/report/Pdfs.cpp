/*
 * Joins PDF files through qpdf, counts the pages of one, and turns one into PDF/A by running
 * Ghostscript as a child process. The three public functions share no state. The conversion writes
 * two small PostScript files to a temporary directory, passes them before and after the input on
 * the command line, and moves the result into place once the exit status and code have been
 * checked. Joining and converting report failures as ReportError; counting answers 0 instead.
 */
#include "core/report/Pdfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace report {

namespace {

// A text as a PostScript string of plain letters: the PDF/A writer drops document information it cannot
// carry into its metadata, so accents are left out.
QByteArray textoPostScript(const QString &s)
{
    QByteArray b("(");
    // Form D splits an accented letter into its base and a combining mark, and the mark then
    // matches no branch and disappears: "Ação (1)" becomes (Acao \(1\)). Other characters outside
    // printable ASCII, line breaks included, turn into a question mark.
    for (const QChar c : s.normalized(QString::NormalizationForm_D)) {
        const ushort u = c.unicode();
        if (u == '(' || u == ')' || u == '\\') {
            b += '\\';
            b += char(u);
        } else if (u >= 32 && u < 127) {
            b += char(u);
        } else if (!c.isMark()) {
            b += '?';
        }
    }
    return b + ')';
}

// The sRGB profile that Ghostscript ships.
QString perfilRgb()
{
    const QDir raiz(QStringLiteral("/usr/share/ghostscript"));
    // Subdirectories are tried in descending name order, and in each one srgb.icc comes before
    // default_rgb.icc. An empty result makes converteParaPdfA stop before it writes anything.
    for (const QString &versao : raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed))
        for (const char *nome : {"srgb.icc", "default_rgb.icc"}) {
            const QString p = raiz.filePath(versao + QStringLiteral("/iccprofiles/") + QLatin1String(nome));
            if (QFileInfo::exists(p))
                return p;
        }
    return QString();
}

} // namespace

void juntaPdfs(const QStringList &entradas, const QString &saida)
{
    try {
        QPDF destino;
        destino.emptyPDF();
        QPDFPageDocumentHelper paginasDestino(destino);
        std::vector<std::unique_ptr<QPDF>> origens;   // kept alive until the file is written
        for (const QString &e : entradas) {
            auto origem = std::make_unique<QPDF>();
            origem->processFile(QFile::encodeName(e).constData());
            for (QPDFPageObjectHelper &p : QPDFPageDocumentHelper(*origem).getAllPages())
                paginasDestino.addPage(p, false);
            // Moving the pointer leaves the QPDF object at its address, so the growing vector does
            // not disturb pages already added; qpdf may still fetch their stream data from it
            // during write().
            origens.push_back(std::move(origem));
        }
        QPDFWriter w(destino, QFile::encodeName(saida).constData());
        w.write();
    } catch (const std::exception &ex) {
        throw ReportError(QStringLiteral("Não foi possível juntar os PDFs: %1").arg(QString::fromLocal8Bit(ex.what())));
    }
}

int paginasDoPdf(const QString &arquivo)
{
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(arquivo).constData());
        return int(QPDFPageDocumentHelper(pdf).getAllPages().size());
    } catch (const std::exception &) {
        return 0;
    }
}

void converteParaPdfA(const QString &entrada, const QString &saida, const PdfOptions &info, const QString &assunto,
                      bool comprimir)
{
    const QString icc = perfilRgb();
    if (icc.isEmpty())
        throw ReportError(QStringLiteral("O Ghostscript não está instalado (perfil de cores sRGB ausente)."));
    QTemporaryDir tmp;
    const QString def = tmp.filePath(QStringLiteral("pdfa.ps"));
    QFile f(def);
    if (!f.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Não foi possível gravar em %1").arg(tmp.path()));
    // Run before the input, this prologue embeds the profile as a stream object and links it from
    // the catalog as the output intent; /N 3 is its number of colour components, matching the RGB
    // conversion requested below.
    QByteArray ps = "%!\n/ICCProfile (" + QFile::encodeName(icc) + ") def\n"
          "[/_objdef {icc_PDFA} /type /stream /OBJ pdfmark\n"
          "[{icc_PDFA} <</N 3>> /PUT pdfmark\n"
          "[{icc_PDFA} ICCProfile (r) file /PUT pdfmark\n"
          "[/_objdef {OutputIntent_PDFA} /type /dict /OBJ pdfmark\n"
          "[{OutputIntent_PDFA} << /Type /OutputIntent /S /GTS_PDFA1 /DestOutputProfile {icc_PDFA}"
          " /OutputConditionIdentifier (sRGB) >> /PUT pdfmark\n"
          "[{Catalog} <</OutputIntents [ {OutputIntent_PDFA} ]>> /PUT pdfmark\n";
    f.write(ps);
    f.close();
    // The document information goes after the pages: the input's own would replace it otherwise.
    const QString docinfo = tmp.filePath(QStringLiteral("docinfo.ps"));
    QFile fi(docinfo);
    if (!fi.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Não foi possível gravar em %1").arg(tmp.path()));
    fi.write("%!\n[ /Title " + textoPostScript(info.title) + " /Author " + textoPostScript(info.author) + " /Creator " +
             textoPostScript(info.creator) + " /Subject " + textoPostScript(assunto) + " /DOCINFO pdfmark\n");
    fi.close();

    // Ghostscript writes beside the target, so a run that exits with an error leaves an existing
    // saida untouched, and the later rename stays within one directory.
    const QString parcial = saida + QStringLiteral(".parcial");
    // Policy 1 lets the run go on by leaving out features that PDF/A does not allow. The prologue
    // opens the profile with the file operator, which Ghostscript's file access control refuses
    // unless the path is permitted explicitly.
    QStringList args{QStringLiteral("-q"), QStringLiteral("-dPDFA=3"), QStringLiteral("-dBATCH"), QStringLiteral("-dNOPAUSE"),
                     QStringLiteral("-dNOOUTERSAVE"), QStringLiteral("-dPDFACompatibilityPolicy=1"),
                     QStringLiteral("-sColorConversionStrategy=RGB"), QStringLiteral("-sProcessColorModel=DeviceRGB"),
                     QStringLiteral("-dCompatibilityLevel=1.7"), QStringLiteral("-sDEVICE=pdfwrite"),
                     QStringLiteral("--permit-file-read=") + icc};
    if (!comprimir)
        args << QStringLiteral("-dCompressPages=false");
    args << QStringLiteral("-sOutputFile=") + parcial << def << entrada << docinfo;
    QProcess gs;
    gs.start(QStringLiteral("gs"), args);
    if (!gs.waitForStarted(30000))
        throw ReportError(QStringLiteral("O Ghostscript (gs) não está instalado."));
    gs.waitForFinished(600000);
    if (gs.exitStatus() != QProcess::NormalExit || gs.exitCode() != 0 || !QFileInfo::exists(parcial)) {
        QFile::remove(parcial);
        throw ReportError(QStringLiteral("Não foi possível gerar o PDF/A: %1")
                              .arg(QString::fromLocal8Bit(gs.readAllStandardError() + gs.readAllStandardOutput()).trimmed()));
    }
    // QFile::rename does not overwrite an existing file, so the old one has to go first.
    QFile::remove(saida);
    if (!QFile::rename(parcial, saida))
        throw ReportError(QStringLiteral("Não foi possível gravar o PDF %1").arg(saida));
}

} // namespace report
