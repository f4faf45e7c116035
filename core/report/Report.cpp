/*
 * Loads a report template, lays it out over the data it is given and turns the pages into PDF, PNG
 * or plain text for a printer port. The usual order is load, then datasets, variables and hidden
 * pages, then prepare or an output call. Outputs get their pages from forEachPage, which replays
 * prepared pages or lays them out one by one as they are drawn, so a long run needs no page list
 * in memory. Dataset and variable names are stored in lower case. Loading reports failure by
 * returning false and keeping the message, while later steps throw ReportError.
 */
#include "core/report/Report.h"

#include <QCoreApplication>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include "core/report/Host.h"
#include "core/report/PortaBruta.h"
#include "core/report/Render.h"

namespace report {

namespace {
const Host *g_host = nullptr;
} // namespace

// Keeps the pointer without owning it, so the host must outlive its use here; null means no host,
// which callers of host() check for.
void setHost(const Host *h) { g_host = h; }
const Host *host() { return g_host; }

Report::Report(QObject *parent) : QObject(parent) {}
Report::~Report() = default;

QString Report::templatesFolder()
{
    if (QCoreApplication::instance()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Relatorios"));
        if (QDir(beside).exists())
            return beside;
    }
#ifdef QUORVANE_SOURCE_DIR
    return QStringLiteral(QUORVANE_SOURCE_DIR "/Relatorios");
#else
    return QDir::current().filePath(QStringLiteral("Relatorios"));
#endif
}

// Turns a name in one of the accepted spellings into the path of an existing file, or an empty
// string. "\Relatorios\Nota.fr3" becomes "/Relatorios/Nota.fr3", loses the slash and the 11
// characters of "Relatorios/", drops .fr3 and ends as Nota.xml.
QString Report::templatePath(const QString &name)
{
    QString n = name.trimmed();
    n.replace(u'\\', u'/');
    while (n.startsWith(u'/'))
        n.remove(0, 1);
    if (n.startsWith(QLatin1String("Relatorios/"), Qt::CaseInsensitive))
        n = n.mid(11);
    // Names given with the old extension still find our template.
    if (n.endsWith(QLatin1String(".fr3"), Qt::CaseInsensitive))
        n.chop(4);
    if (!n.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        n += QLatin1String(".xml");
    // A name never leaves the templates folder.
    if (n.isEmpty() || n.contains(QLatin1String("../")) || QFileInfo(n).isAbsolute())
        return QString();
    const QString path = QDir(templatesFolder()).filePath(n);
    return QFileInfo(path).isFile() ? path : QString();
}

bool Report::load(const QString &name)
{
    const QString path = templatePath(name);
    if (path.isEmpty()) {
        m_error = QStringLiteral("Modelo de relatório não encontrado: ") + name;
        return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Modelo de relatório não encontrado: ") + name;
        return false;
    }
    if (!loadFromData(f.readAll(), QFileInfo(path).completeBaseName(), QFileInfo(path).absolutePath()))
        return false;
    // Set after loadFromData, which clears it; the preview's Edit button depends on it.
    m_file = path;
    return true;
}

// A failed parse drops the earlier template and keeps the message, which prepare and forEachPage
// later throw. A good one clears the hidden pages, so those are chosen after loading; datasets and
// variables stay.
bool Report::loadFromData(const QByteArray &xml, const QString &name, const QString &folder)
{
    try {
        m_tpl = Template::parse(xml, name, folder.isEmpty() ? templatesFolder() : folder);
    } catch (const ReportError &e) {
        m_tpl.reset();
        m_error = e.message();
        return false;
    }
    m_file.clear();
    m_error.clear();
    m_hiddenIndexes.clear();
    m_hiddenNames.clear();
    return true;
}

QString Report::templateName() const { return m_tpl ? m_tpl->name : QString(); }

// Wraps the query in a QueryRows that the report owns in m_queryRows, while m_datasets holds the
// plain pointer handed to the layout. Setting the same name again replaces both.
void Report::setDataset(const QString &name, db::Query *query)
{
    auto &owned = m_queryRows[name.toLower()];
    owned = std::make_shared<QueryRows>(query);
    m_datasets.insert(name.toLower(), owned.get());
}

void Report::setDataset(const QString &name, RowSource *rows)
{
    // The new pointer goes in before the old QueryRows is released, so m_datasets is not left with
    // a freed one. The caller keeps ownership of rows, which must live until the last output.
    m_datasets.insert(name.toLower(), rows);
    m_queryRows.remove(name.toLower());
}

void Report::clearDatasets()
{
    m_datasets.clear();
    m_queryRows.clear();
}

void Report::setVariable(const QString &name, const QVariant &value) { m_variables.insert(name.toLower(), value); }

QVariant Report::variable(const QString &name) const { return m_variables.value(name.toLower()); }

void Report::hidePage(int index) { m_hiddenIndexes.insert(index); }

void Report::hidePage(const QString &name) { m_hiddenNames.insert(name.toLower()); }

bool Report::hasPage(const QString &name) const { return m_tpl && m_tpl->page(name); }

namespace {
// Every band of the template, the nested ones after their parent.
void forEachBand(Template &t, const std::function<void(Band &)> &fn)
{
    std::function<void(Band *)> banda = [&](Band *b) {
        if (!b)
            return;
        fn(*b);
        for (auto &c : b->children)
            banda(c.get());
    };
    for (auto &p : t.pages) {
        for (Band *b : {p->title.get(), p->pageHeader.get(), p->columnHeader.get(), p->pageFooter.get(), p->summary.get()})
            banda(b);
        for (auto &g : p->groups) {
            banda(g->header.get());
            banda(g->footer.get());
        }
        std::function<void(DataBlock &)> bloco = [&](DataBlock &d) {
            banda(d.band.get());
            for (auto &s : d.subs)
                if (s.detail)
                    bloco(*s.detail);
        };
        for (auto &d : p->blocks)
            bloco(*d);
    }
}

// Every object of the template, band by band as above.
void forEachObject(Template &t, const std::function<void(Object &)> &fn)
{
    forEachBand(t, [&](Band &b) {
        for (Object &o : b.objects)
            fn(o);
    });
}
} // namespace

bool Report::hasObject(const QString &name) const
{
    bool achou = false;
    if (m_tpl)
        forEachObject(*m_tpl, [&](Object &o) { achou = achou || o.name.compare(name, Qt::CaseInsensitive) == 0; });
    return achou;
}

void Report::hideObject(const QString &name)
{
    if (!m_tpl)
        return;
    // A constant false condition replaces the object's own, in the loaded template itself, so it
    // lasts until a template is loaded again. Objects that share the name all get it.
    const Expr nunca = Expr::compile(QStringLiteral("false"));
    forEachObject(*m_tpl, [&](Object &o) {
        if (o.name.compare(name, Qt::CaseInsensitive) == 0)
            o.visible = nunca;
    });
}


// Turns an object with a repeatDataset into side-by-side copies, one for each field whose name
// matches. It runs before each layout, so it first removes the copies of the previous run;
// otherwise they would pile up.
void Report::expandColumns()
{
    forEachBand(*m_tpl, [this](Band &b) {
        std::vector<Object> &objs = b.objects;
        objs.erase(std::remove_if(objs.begin(), objs.end(), [](const Object &o) { return o.repeatCopy; }), objs.end());
        std::vector<Object> copias;
        for (const Object &o : objs) {
            if (o.repeatDataset.isEmpty())
                continue;
            RowSource *rows = m_datasets.value(o.repeatDataset.toLower());
            if (!rows)
                continue;
            // The whole field name must match: M\d takes M1 but not M10 or TM1.
            const QRegularExpression re(QRegularExpression::anchoredPattern(o.repeatMatch));
            int i = 0;
            for (const QString &coluna : rows->fieldNames()) {
                if (!re.match(coluna).hasMatch())
                    continue;
                Object c = o;
                c.repeatDataset.clear();
                c.repeatCopy = true;
                c.visible = Expr();
                // i counts the matches and not the fields, so the copies stand without gaps: from
                // x 50 with width 20 they go to 50, 70 and 90.
                c.x = o.x + i++ * o.w;
                QString texto = o.repeatText;
                c.text = TextTemplate::compile(texto.replace(QStringLiteral("{coluna}"), coluna), o.repeatFormat);
                copias.push_back(std::move(c));
            }
        }
        for (Object &c : copias)
            objs.push_back(std::move(c));
    });
}

// Lays out the pages and keeps them, so that preview and outputs share one result. With append
// they follow those already there: after 3 pages the layout is given 4 as its start.
void Report::prepare(bool append)
{
    if (!m_tpl)
        throw ReportError(m_error.isEmpty() ? QStringLiteral("Nenhum modelo de relatório carregado.") : m_error);
    expandColumns();
    if (!append)
        m_prepared.clear();
    Layout layout(m_tpl, m_datasets, m_variables, m_hiddenIndexes, m_hiddenNames);
    layout.run(int(m_prepared.size()) + 1, [this](RenderedPage &p) { m_prepared.push_back(std::move(p)); });
}

void Report::forEachPage(const std::function<void(const RenderedPage &, int)> &fn)
{
    if (!m_prepared.empty()) {
        const int total = int(m_prepared.size());
        for (const RenderedPage &p : m_prepared)
            fn(p, total);
        return;
    }
    if (!m_tpl)
        throw ReportError(m_error.isEmpty() ? QStringLiteral("Nenhum modelo de relatório carregado.") : m_error);
    expandColumns();
    Layout layout(m_tpl, m_datasets, m_variables, m_hiddenIndexes, m_hiddenNames);
    int total = 0;
    // The total must be known while the first page is drawn, so a template that prints it is laid
    // out twice, the first time with its pages thrown away. Otherwise the total handed on stays 0.
    if (m_tpl->usesTotalPages)
        total = layout.run(1, [](RenderedPage &) {});
    layout.run(1, [&](RenderedPage &p) { fn(p, total); });
}

// ------------------------------------------------------------------ PDF

namespace {

QByteArray pdfText(const QString &s)
{
    // UTF-16BE with byte-order mark, as a hexadecimal string: safe for any character.
    QByteArray out = "<FEFF";
    // QString holds UTF-16 units, so a character beyond the basic range goes out as its two
    // surrogates, as the encoding asks. "Aç" gives FEFF004100E7.
    for (QChar c : s)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

// Rewrites the document information of a finished PDF as an incremental update at its end, and
// marks the file as PDF 1.7 in its header (the writer's 1.6 output is valid 1.7): nothing of the pages
// is read again, so it costs the same for one page or ten thousand.
void setPdfInfo(const QString &path, const PdfOptions &opt)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        throw ReportError(QStringLiteral("Não foi possível gravar o PDF %1: %2").arg(path, f.errorString()));
    // Eight bytes replace eight, so the object offsets stored in the file stay right.
    if (f.peek(7) == "%PDF-1." && (!f.seek(0) || f.write("%PDF-1.7") != 8))
        throw ReportError(QStringLiteral("Não foi possível gravar o PDF %1: %2").arg(path, f.errorString()));
    const qint64 size = f.size();
    // The trailer is looked for in the last 4096 bytes alone; if one of its entries is missing
    // there, the function throws.
    f.seek(qMax<qint64>(0, size - 4096));
    const QString tail = QString::fromLatin1(f.read(4096));
    const auto grab = [&](const char *re) {
        QRegularExpressionMatchIterator it = QRegularExpression(QLatin1String(re)).globalMatch(tail);
        QString last;
        while (it.hasNext()) last = it.next().captured(1);
        return last;
    };
    const QString sizeStr = grab("/Size\\s+(\\d+)"), root = grab("/Root\\s+(\\d+\\s+\\d+)\\s+R"),
                  prev = grab("startxref\\s+(\\d+)");
    if (sizeStr.isEmpty() || root.isEmpty() || prev.isEmpty())
        throw ReportError(QStringLiteral("PDF sem trailer legível: %1").arg(path));
    // /Size is one more than the highest object number, which makes it the first free one: with
    // /Size 42 the new object is 42 and the new /Size 43.
    const int obj = sizeStr.toInt();
    QByteArray add = "\n";
    // Offsets count from the start of the file, so each is noted just before its part is appended;
    // the newline adds 1.
    const qint64 objOffset = size + add.size();
    add += QByteArray::number(obj) + " 0 obj\n<<\n/Title " + pdfText(opt.title) + "\n/Author " + pdfText(opt.author) +
           "\n/Creator " + pdfText(opt.creator) + "\n/Producer " + pdfText(QStringLiteral("Quorvane")) +
           "\n/CreationDate (D:" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
           "Z)\n>>\nendobj\n";
    const qint64 xref = size + add.size();
    // Cross-reference entries are exactly 20 bytes, so the padding and the blank before the
    // newline must stay. /Prev leads readers to the old table for all other objects.
    add += "xref\n0 1\n0000000000 65535 f \n" + QByteArray::number(obj) + " 1\n" +
           QByteArray::number(objOffset).rightJustified(10, '0') + " 00000 n \ntrailer\n<<\n/Size " +
           QByteArray::number(obj + 1) + "\n/Root " + root.toLatin1() + " R\n/Info " + QByteArray::number(obj) +
           " 0 R\n/Prev " + prev.toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    f.seek(size);
    if (f.write(add) != add.size())
        throw ReportError(QStringLiteral("Não foi possível gravar o PDF %1: %2").arg(path, f.errorString()));
}

} // namespace

void encryptPdf(const QString &in, const QString &out, const PdfOptions &opt);   // Export.cpp
void recompressPictures(const QString &path, int quality);                         // PdfImagens.cpp

// Writes to a temporary target first, so a run that fails while drawing leaves an existing file at
// path untouched. The steps depend on their order: draw, recompress the pictures, then add the
// document information or encrypt into path. Returns the number of pages, 0 for the blank
// document.
int Report::exportPdf(const QString &path, const PdfOptions &opt)
{
    const bool crypt = !opt.userPassword.isEmpty();
    QTemporaryDir tmp;
    // The clear copy of an encrypted document stays in the temporary folder, which is deleted with
    // tmp. Otherwise the target lies beside path, in the same folder, so the final rename needs no
    // copy.
    QString target = crypt ? tmp.filePath(QStringLiteral("claro.pdf")) : path + QStringLiteral(".parcial");
    int pages = 0;
    // A chosen picture quality: the writer keeps the pictures without loss, and they are stored again at
    // that quality once the pages are written.
    const bool quality = opt.jpegQuality > 0;
    bool pictures = false;
    try {
        QPdfWriter w(target);
        w.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);   // the newest this Qt writes; the header says 1.7
        w.setResolution(720);
        w.setCreator(opt.creator);
        w.setTitle(opt.title.isEmpty() ? documentTitle() : opt.title);
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        ShapedTextCache shaped;
        const double k = 720 / 25.4;
        forEachPage([&](const RenderedPage &page, int total) {
            const QPageSize ps(page.size, QPageSize::Millimeter);
            if (pages == 0) {
                // begin opens the first page and newPage the later ones, so the size is set before
                // either.
                w.setPageSize(ps);
                if (!painter.begin(&w))
                    throw ReportError(QStringLiteral("Não foi possível criar o PDF %1").arg(path));
                painter.setRenderHint(QPainter::LosslessImageRendering, quality);
            } else {
                w.setPageSize(ps);
                w.newPage();
            }
            if (quality && !pictures)
                pictures = std::any_of(page.items.begin(), page.items.end(),
                                       [](const Item &it) { return it.kind == Item::Picture; });
            paintPage(painter, page, k, total, &shaped);
            ++pages;
        });
        if (pages == 0) {
            // A run without pages still gives a valid (blank) document.
            if (!painter.begin(&w))
                throw ReportError(QStringLiteral("Não foi possível criar o PDF %1").arg(path));
        }
        painter.end();
        if (pictures)
            recompressPictures(target, opt.jpegQuality);
    } catch (...) {
        // The painter and the writer are already destroyed here, so the file is closed and can be
        // removed.
        QFile::remove(target);
        throw;
    }
    PdfOptions info = opt;
    if (info.title.isEmpty())
        info.title = documentTitle();
    if (crypt) {
        encryptPdf(target, path, info);
    } else {
        setPdfInfo(target, info);
        // QFile::rename does not replace an existing file, so the old one goes first, once the new
        // one is complete.
        QFile::remove(path);
        if (!QFile::rename(target, path))
            throw ReportError(QStringLiteral("Não foi possível gravar o PDF %1").arg(path));
    }
    return pages;
}

// ------------------------------------------------------------------ images

QImage Report::renderPage(const RenderedPage &page, int totalPages, double dpi)
{
    const double k = dpi / 25.4;
    // A4 at 300 dpi gives 2480 by 3508 pixels, and the 11811 dots per metre set below let a reader
    // recover the paper size.
    QImage img(qRound(page.size.width() * k), qRound(page.size.height() * k), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, page, k, totalPages);
    return img;
}

QStringList Report::exportPng(const QString &folder, const QString &baseName, int dpi)
{
    QDir().mkpath(folder);
    QStringList files;
    forEachPage([&](const RenderedPage &page, int total) {
        const QString file = QDir(folder).filePath(QStringLiteral("%1_%2.png").arg(baseName).arg(page.number));
        if (!renderPage(page, total, dpi).save(file, "PNG"))
            throw ReportError(QStringLiteral("Não foi possível gravar a imagem %1").arg(file));
        files << file;
    });
    return files;
}

// ------------------------------------------------------------------ plain text

QString Report::toText()
{
    // 10 characters per inch, 6 lines per inch: the grid of a matrix printer.
    constexpr double colMm = 2.54, rowMm = 25.4 / 6;
    QString out;
    forEachPage([&](const RenderedPage &page, int total) {
        // Partial cells are dropped: an A4 page gives 82 columns and 70 rows.
        const int cols = int(page.size.width() / colMm), rows = int(page.size.height() / rowMm);
        QVector<QString> grid(rows, QString(cols, u' '));
        // Characters outside the grid are dropped, so items reaching over the page edge need no
        // check, and a later item overwrites an earlier one in the same cell.
        auto put = [&](int row, int col, const QString &s) {
            if (row < 0 || row >= rows)
                return;
            for (int i = 0; i < s.size(); ++i)
                if (col + i >= 0 && col + i < cols)
                    grid[row][col + i] = s[i];
        };
        for (const Item &it : page.items) {
            const int row = qRound(it.r.y() / rowMm), col = qRound(it.r.x() / colMm);
            if (it.kind == Item::Line && it.r.height() < 0.01) {
                put(row, col, QString(qMax(1, qRound(it.r.width() / colMm)), u'-'));
            } else if (it.kind == Item::Text) {
                const int width = qMax(1, int(it.r.width() / colMm));
                const QStringList lines = itemText(it, total).split(u'\n');
                for (int l = 0; l < lines.size(); ++l) {
                    // Text is cut to its box. With a width of 10, a text of 4 moves 6 columns when
                    // aligned right and 3 when centred.
                    QString s = lines[l].left(width);
                    int c = col;
                    if (it.obj->align & Qt::AlignRight) c += width - int(s.size());
                    else if (it.obj->align & Qt::AlignHCenter) c += (width - int(s.size())) / 2;
                    put(row + l, c, s);
                }
            }
        }
        while (!grid.isEmpty() && grid.last().trimmed().isEmpty())
            grid.removeLast();
        for (QString &line : grid) {
            while (line.endsWith(u' ')) line.chop(1);
            out += line + QStringLiteral("\r\n");
        }
        out += QStringLiteral("\f\r\n");   // a line holding a form feed alone ends the page
    });
    return out;
}

QString Report::portaDeImpressao()
{
    const Host *h = host();
    return h ? h->printerPort().trimmed() : QString();
}

void Report::printText(const QString &port)
{
    const QString target = port.isEmpty() ? portaDeImpressao() : port;
    if (target.isEmpty())
        throw ReportError(QStringLiteral("Porta de impressão não configurada (Config.ini, seção Quorvane, chave PortaDeImpressao)."));
    // The whole report is laid out and converted before anything goes to the port, so a layout
    // error sends nothing to the printer.
    EscreveNaPorta(target, ConverteAcentos(toText()));
}

// Converts printText's output one character at a time. Overstruck letters take three bytes but one
// printed column, since the backspace steps back, so toText's columns stay aligned.
QByteArray ConverteAcentos(const QString &texto)
{
    // Accented letters in the printers' PC code page 437, or overstruck with a backspace where it has
    // none; everything else in Windows-1252.
    static const QHash<QChar, QByteArray> acentos = {
        {u'á', "\xA0"}, {u'Á', "A\x08'"}, {u'ã', "a\x08~"}, {u'Ã', "A\x08~"}, {u'â', "\x83"}, {u'Â', "\x8F"},
        {u'ä', "\x84"}, {u'Ä', "\x8E"}, {u'à', "\x85"}, {u'À', "A\x08`"}, {u'é', "\x82"}, {u'É', "\x90"},
        {u'ê', "\x88"}, {u'Ê', "E\x08^"}, {u'ë', "\x89"}, {u'Ë', "E\x08'"}, {u'í', "\xA1"}, {u'Í', "I\x08'"},
        {u'î', "\x8C"}, {u'Î', "I\x08^"}, {u'ï', "\x8B"}, {u'Ï', "I\x08'"}, {u'ó', "\xA2"}, {u'Ó', "O\x08'"},
        {u'õ', "o\x08~"}, {u'Õ', "O\x08~"}, {u'ô', "\x93"}, {u'Ô', "O\x08^"}, {u'ö', "\x94"}, {u'Ö', "\x99"},
        {u'ú', "\xA3"}, {u'Ú', "U\x08'"}, {u'û', "\x96"}, {u'Û', "U\x08^"}, {u'ü', "\x81"}, {u'Ü', "\x9A"},
        {u'ç', "\x87"}, {u'Ç', "\x80"}, {u'º', "\xF8"}};
    static const QHash<QChar, char> cp1252 = {
        {u'€', '\x80'}, {u'‚', '\x82'}, {u'ƒ', '\x83'}, {u'„', '\x84'}, {u'…', '\x85'}, {u'†', '\x86'}, {u'‡', '\x87'},
        {u'ˆ', '\x88'}, {u'‰', '\x89'}, {u'Š', '\x8A'}, {u'‹', '\x8B'}, {u'Œ', '\x8C'}, {u'Ž', '\x8E'}, {u'‘', '\x91'},
        {u'’', '\x92'}, {u'“', '\x93'}, {u'”', '\x94'}, {u'•', '\x95'}, {u'–', '\x96'}, {u'—', '\x97'}, {u'˜', '\x98'},
        {u'™', '\x99'}, {u'š', '\x9A'}, {u'›', '\x9B'}, {u'œ', '\x9C'}, {u'ž', '\x9E'}, {u'Ÿ', '\x9F'}};
    QByteArray out;
    out.reserve(texto.size());
    for (const QChar c : texto) {
        auto a = acentos.constFind(c);
        // Looked up first because these letters are also below 256: ç must leave as 0x87 and not
        // as 0xE7, its Windows-1252 code.
        if (a != acentos.constEnd()) { out += *a; continue; }
        if (c.unicode() < 256) { out += char(c.unicode()); continue; }
        // What is left lies above 255: the table gives the characters that have a Windows-1252
        // code, and the rest become a question mark.
        out += cp1252.value(c, '?');
    }
    return out;
}

// ------------------------------------------------------------------ preview settings

void DesabilitaEdicaoDeRelatorios(QObject *form)
{
    if (!form)
        return;
    // Reaches direct children alone. ReportPreview reads allowEdit when it is built, so this has
    // to run before the preview opens.
    for (QObject *child : form->children())
        if (auto *r = qobject_cast<Report *>(child))
            r->previewOptions().allowEdit = false;
}

} // namespace report
