// Outputs that leave the painter: encrypted PDF (qpdf), spreadsheet (xlsx) and RTF.
#include "core/report/Report.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <map>

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include "core/office/Planilha.h"

#include "core/report/Render.h"

namespace report {

void encryptPdf(const QString &in, const QString &out, const PdfOptions &opt)
{
    QString owner = opt.ownerPassword;
    if (owner.isEmpty()) {
        // Without an owner password anybody holding the user password could lift the restrictions.
        QByteArray rnd(24, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(rnd.data()), rnd.size() / 4);
        owner = QString::fromLatin1(rnd.toBase64());
    }
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(in).constData());
        QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
        info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(opt.title.toStdString()));
        info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(opt.author.toStdString()));
        info.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString(opt.creator.toStdString()));
        info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString("Quorvane"));
        pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));
        const QByteArray tmpOut = QFile::encodeName(out + QStringLiteral(".parcial"));
        QPDFWriter w(pdf, tmpOut.constData());
        const QByteArray user = opt.userPassword.toUtf8(), own = owner.toUtf8();
        w.setR6EncryptionParameters(user.constData(), own.constData(), true, opt.allowCopy, opt.allowModify,
                                    opt.allowAnnotate, opt.allowAnnotate, opt.allowModify,
                                    opt.allowPrint ? qpdf_r3p_full : qpdf_r3p_none, true);
        w.write();
    } catch (const std::exception &e) {
        QFile::remove(out + QStringLiteral(".parcial"));
        throw ReportError(QStringLiteral("Não foi possível proteger o PDF: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    QFile::remove(out);
    if (!QFile::rename(out + QStringLiteral(".parcial"), out))
        throw ReportError(QStringLiteral("Não foi possível gravar o PDF %1").arg(out));
}

namespace {

// Text items of a page as rows (by their top, to the half millimetre) of items ordered by x.
std::map<int, std::vector<const Item *>> rowsOf(const RenderedPage &page)
{
    std::map<int, std::vector<const Item *>> rows;
    for (const Item &it : page.items)
        if (it.kind == Item::Text && !it.text.trimmed().isEmpty())
            rows[qRound(it.r.y() * 2)].push_back(&it);
    for (auto &r : rows)
        std::sort(r.second.begin(), r.second.end(), [](const Item *a, const Item *b) { return a->r.x() < b->r.x(); });
    return rows;
}

bool numericValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double: case QMetaType::UInt:
    case QMetaType::ULongLong: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

void Report::exportXlsx(const QString &path)
{
    // Pass 1 finds the columns (left edges of the texts); pass 2 writes the cells.
    std::vector<int> edges;
    forEachPage([&](const RenderedPage &page, int) {
        for (const Item &it : page.items)
            if (it.kind == Item::Text) {
                const int x = qRound(it.r.x());
                if (std::find(edges.begin(), edges.end(), x) == edges.end())
                    edges.push_back(x);
            }
    });
    std::sort(edges.begin(), edges.end());
    // Written through the program's own xlsx writer: libxlsxwriter and QuaZip cannot share a process.
    office::PastaDeTrabalho wb;
    QString sheet = templateName();
    sheet.replace(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")), QStringLiteral("_"));
    office::Planilha *ws = wb.adicionaPlanilha(sheet.left(31));
    office::EstiloCelula negrito;
    negrito.negrito = true;
    const int bold = ws->estiloIndice(negrito);
    std::vector<double> widths(edges.size(), 8);
    int row = 0;
    forEachPage([&](const RenderedPage &page, int total) {
        for (const auto &[y, items] : rowsOf(page)) {
            (void)y;
            for (const Item *it : items) {
                const auto pos = std::lower_bound(edges.begin(), edges.end(), qRound(it->r.x()));
                const int col = int(pos - edges.begin());
                office::Celula &c = ws->celulaRef(row + 1, col + 1);
                c.valor = numericValue(it->value) ? QVariant(it->value.toDouble()) : QVariant(itemText(*it, total));
                c.estilo = it->obj->font.bold() ? bold : 0;
                widths[col] = qMax(widths[col], qMin(80.0, it->r.width() / 2.0));
            }
            ++row;
        }
    });
    for (size_t c = 0; c < widths.size(); ++c)
        ws->setLarguraColuna(int(c) + 1, widths[c]);
    QString erro;
    if (!wb.salvar(path, &erro))
        throw ReportError(QStringLiteral("Não foi possível gravar a planilha %1: %2").arg(path, erro));
}

namespace {

QByteArray rtfText(const QString &s)
{
    QByteArray out;
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') { out += '\\'; out += char(u); }
        else if (u == '\n') out += "\\line ";
        else if (u < 128) out += char(u);
        else out += "\\u" + QByteArray::number(qint16(u)) + '?';
    }
    return out;
}

int twips(double mm) { return qRound(mm * 1440 / 25.4); }

} // namespace

void Report::exportRtf(const QString &path)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Não foi possível gravar %1: %2").arg(path, f.errorString()));
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}{\\*\\generator Quorvane;}\n";
    bool first = true;
    forEachPage([&](const RenderedPage &page, int total) {
        if (first) {
            out += "\\paperw" + QByteArray::number(twips(page.size.width())) + "\\paperh" +
                   QByteArray::number(twips(page.size.height())) + "\\margl567\\margr567\\margt567\\margb567\n";
        } else {
            out += "\\page\n";
        }
        first = false;
        // Pictures as PNG, in the order of the page.
        for (const Item &it : page.items) {
            if (it.kind != Item::Picture)
                continue;
            QByteArray png;
            QBuffer buf(&png);
            buf.open(QIODevice::WriteOnly);
            it.image.save(&buf, "PNG");
            out += "{\\pard{\\pict\\pngblip\\picwgoal" + QByteArray::number(twips(it.r.width())) + "\\pichgoal" +
                   QByteArray::number(twips(it.r.height())) + "\n" + png.toHex() + "}\\par}\n";
        }
        for (const auto &[y, items] : rowsOf(page)) {
            (void)y;
            out += "\\pard\\plain\\f0";
            const double left = 10;
            for (size_t i = 1; i < items.size(); ++i)
                out += "\\tx" + QByteArray::number(twips(qMax(0.0, items[i]->r.x() - left)));
            const double size = items.front()->obj->font.pointSizeF();
            out += "\\fs" + QByteArray::number(qRound(size * 2)) + ' ';
            for (size_t i = 0; i < items.size(); ++i) {
                if (i > 0) out += "\\tab ";
                const bool b = items[i]->obj->font.bold();
                if (b) out += "{\\b ";
                out += rtfText(itemText(*items[i], total));
                if (b) out += '}';
            }
            out += "\\par\n";
        }
    });
    out += "}\n";
    f.write(out);
    if (!f.commit())
        throw ReportError(QStringLiteral("Não foi possível gravar %1: %2").arg(path, f.errorString()));
}

} // namespace report
