/*
 * Builds a spreadsheet workbook in memory and saves it as an .xlsx package, a zip of XML parts
 * written with QuaZip and QXmlStreamWriter. Cells hold a value, a formula flag and an index into
 * their sheet's style table, so equal styles are stored once. Saving writes the sheets first, and
 * while doing so collects the cell formats of all sheets in one shared table; the styles part is
 * written from that table afterwards, so this order must stay. Pictures, relationships and content
 * types are tied together by numbers that several writers derive separately from the same
 * positions. Small helpers convert number formats, colours, column letters and dates, and a
 * replaceable hook opens a finished file.
 */
#include "core/office/Planilha.h"
#include "core/office/Colunas.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDate>
#include <QDesktopServices>
#include <QUrl>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QXmlStreamWriter>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include "core/office/EntradaZip.h"
#include <cmath>

namespace office {

// Turns a Brazilian number format into the notation stored in .xlsx by swapping the two
// separators: "#.##0,00" becomes "#,##0.00". Quoted, bracketed and escaped pieces are copied
// whole, so a comma or point inside them is not swapped. An empty format and "@" come back
// unchanged.
QString formatoXlsx(const QString &formatoBrasileiro)
{
    const QString f = formatoBrasileiro;
    if (f.isEmpty() || f == QLatin1String("@"))
        return f;
    // Date and time formats keep their codes.
    bool numerico = false;
    // A digit placeholder marks the format as numeric. "dd/mm/yyyy" has none and is returned as it
    // came; otherwise its letters would be collected as literal text and quoted.
    for (QChar c : f)
        if (c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('?'))
            numerico = true;
    if (!numerico)
        return f;
    // Characters that are no format code gather in literal and are released together before the
    // next code, so that a run of text gets a single pair of quotes.
    QString out, literal;
    auto fechaLiteral = [&] {
        if (literal.isEmpty())
            return;
        // Text with a letter is quoted because a bare letter could be read as a format code, such
        // as d or m. "R$ #.##0,00" gives "R$ " in quotes followed by #,##0.00, while signs such as
        // "-" or "(" stay bare.
        bool temLetra = false;
        for (QChar c : literal)
            if (c.isLetter()) temLetra = true;
        out += temLetra ? QLatin1Char('"') + literal + QLatin1Char('"') : literal;
        literal.clear();
    };
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == QLatin1Char('"')) {
            fechaLiteral();
            // The quoted piece is copied with both its quotes. Without a closing quote, ate is the
            // last character and the rest of the format is taken as it stands.
            const int fim = f.indexOf(QLatin1Char('"'), i + 1);
            const int ate = fim < 0 ? f.size() - 1 : fim;
            out += f.mid(i, ate - i + 1);
            i = ate;
        } else if (c == QLatin1Char('[')) {
            fechaLiteral();
            // Bracketed sections, such as a colour or a condition, follow the same rule as quotes:
            // copied through the closing bracket, or to the end when there is none.
            const int fim = f.indexOf(QLatin1Char(']'), i + 1);
            const int ate = fim < 0 ? f.size() - 1 : fim;
            out += f.mid(i, ate - i + 1);
            i = ate;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            fechaLiteral();
            // These three codes apply to the character after them, so both are copied and the
            // second is skipped. At the end of the format, mid simply yields the one character
            // left.
            out += f.mid(i, 2);
            ++i;
        } else if (c == QLatin1Char('.')) {
            fechaLiteral();
            out += QLatin1Char(',');
        } else if (c == QLatin1Char(',')) {
            fechaLiteral();
            out += QLatin1Char('.');
        } else if (QStringLiteral("#0?%;@").contains(c)) {
            fechaLiteral();
            out += c;
        } else {
            literal += c;
        }
    }
    // Text at the end of the format has no code after it to release it, so it is released here.
    fechaLiteral();
    return out;
}

// Windows packs a colour as 0x00BBGGRR, with red in the lowest byte. 0x00FF8000 therefore gives
// red 0x00, green 0x80 and blue 0xFF.
QColor corDoWindows(quint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Text key under which TabelaDeEstilos finds a style again. Two styles with the same key share one
// index, so a field added to EstiloCelula that matters for the look must be added here as well.
// The \x1f separators keep the free-text format and the font name from running into the
// neighbouring fields.
static QString chaveEstilo(const EstiloCelula &e)
{
    return e.formato + QLatin1Char('\x1f') + QString::number(e.tamanhoFonte) + (e.negrito ? u'B' : u'N') +
           (e.corFonte.isValid() ? e.corFonte.name() : QStringLiteral("-")) +
           (e.fundo.isValid() ? e.fundo.name() : QStringLiteral("-")) + QLatin1Char('\x1f') + e.fonte +
           (e.italico ? u'I' : u'R') + QString::number(e.alinhamento) + (e.borda ? u'|' : u' ');
}

// Returns the position of a style in the table, appending it when its key is new. Indices already
// handed out stay valid because entries are added at the end and not moved here; cells rely on
// that, since they store just the number.
int TabelaDeEstilos::indiceDe(const EstiloCelula &e)
{
    // The default style is answered with 0 without a lookup. The sheet writer depends on this: it
    // treats style 0 as "no style" and leaves blank cells with it out.
    if (e == EstiloCelula())
        return 0;
    const QString k = chaveEstilo(e);
    auto it = m_indice.constFind(k);
    if (it != m_indice.constEnd())
        return it.value();
    m_itens << e;
    m_indice.insert(k, m_itens.size() - 1);
    return m_itens.size() - 1;
}

Planilha::Planilha(QString nome) : m_nome(std::move(nome)) {}

int Planilha::estiloIndice(const EstiloCelula &e)
{
    return m_estilos.indiceDe(e);
}

// Gives the cell for writing and grows the sheet as needed; rows and columns count from 1. Rows
// are as long as their last touched column, so they may differ in length. The reference stays good
// until the sheet grows again, because a resize can move the cells.
Celula &Planilha::celulaRef(int linha, int coluna)
{
    Q_ASSERT(linha >= 1 && coluna >= 1);
    if (m_linhas.size() < linha)
        m_linhas.resize(linha);
    QVector<Celula> &l = m_linhas[linha - 1];
    if (l.size() < coluna)
        l.resize(coluna);
    // The widest row sets the column count, which the width adjustment and the writer use as their
    // loop limit.
    if (coluna > m_colunas)
        m_colunas = coluna;
    return l[coluna - 1];
}

// Replaces value and formula flag and leaves the style alone, so styling and filling a cell can
// happen in either order. With formula set, valor holds the formula's text, with or without the
// leading "=".
void Planilha::escreve(int linha, int coluna, const QVariant &valor, bool formula)
{
    Celula &c = celulaRef(linha, coluna);
    c.valor = valor;
    c.formula = formula;
}

// Edits a copy of the cell's style and stores the index of the result. The table entry itself must
// not be changed in place, since other cells may share it. The callback should not grow this
// sheet, because c is used again after it returns.
void Planilha::alteraEstilo(int linha, int coluna, const std::function<void(EstiloCelula &)> &altera)
{
    Celula &c = celulaRef(linha, coluna);
    EstiloCelula e = m_estilos[c.estilo];
    altera(e);
    c.estilo = estiloIndice(e);
}

// Read access that does not grow the sheet: a position outside the rows, or past the end of a
// short row, gives nullptr. The pointer is good until the sheet grows.
const Celula *Planilha::celula(int linha, int coluna) const
{
    if (linha < 1 || linha > m_linhas.size())
        return nullptr;
    const QVector<Celula> &l = m_linhas[linha - 1];
    return coluna >= 1 && coluna <= l.size() ? &l[coluna - 1] : nullptr;
}

// A cell that does not exist reports the default style, so callers need no check of their own.
EstiloCelula Planilha::estilo(int linha, int coluna) const
{
    const Celula *c = celula(linha, coluna);
    return c ? m_estilos[c->estilo] : EstiloCelula();
}

// The width is counted in characters, as in the file's col element. A width of zero or less is not
// written, and a later autoAjustarColunas replaces the value for the columns it covers.
void Planilha::setLarguraColuna(int coluna, double largura)
{
    m_larguras.insert(coluna, largura);
}

// The height is in points. This does not add rows: a height set beyond the last row of the sheet
// is not written unless a cell or picture extends the sheet that far.
void Planilha::setAlturaLinha(int linha, double pontos)
{
    m_alturas.insert(linha, pontos);
}

// Places a picture with its top left corner at the given cell and its size in millimetres. The
// image bytes are kept once per sheet: the SHA-1 of the PNG is the key, and a repeated picture
// reuses the media index of the first one.
void Planilha::insereImagem(int linha, int coluna, const QByteArray &png, double larguraMm, double alturaMm)
{
    const QByteArray chave = QCryptographicHash::hash(png, QCryptographicHash::Sha1);
    auto it = m_indiceMidia.constFind(chave);
    int midia;
    if (it != m_indiceMidia.constEnd()) {
        midia = it.value();
    } else {
        midia = m_midias.size();
        m_midias << png;
        m_indiceMidia.insert(chave, midia);
    }
    m_imagens << ImagemNaPlanilha{linha, coluna, midia, larguraMm, alturaMm};
    // The sheet is stretched to the picture's anchor cell, without creating cells there, so that
    // row and column counts include it.
    if (linha > m_linhas.size())
        m_linhas.resize(linha);
    m_colunas = qMax(m_colunas, coluna);
}

// The text form of a value, used both to measure column widths and to write cells stored as text.
// Floating-point numbers get two decimals and a point whatever the locale, so 1234.5 gives
// "1234.50"; integers, booleans and strings use QVariant's own conversion.
QString textoDaCelula(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Double: case QMetaType::Float:
        return QString::number(v.toDouble(), 'f', 2);
    default: return v.toString();
    }
}

// Estimates widths from text length, without font metrics, and overwrites earlier widths for
// columns 1 to m_colunas. It sees the cells present now, so it belongs after the sheet is filled
// and styled.
void Planilha::autoAjustarColunas()
{
    // Indexed by column number from 1, hence the extra element; entry 0 stays unused.
    QVector<int> maior(m_colunas + 1, 0);
    for (const auto &l : m_linhas)
        for (int c = 0; c < l.size(); ++c) {
            const Celula &cel = l[c];
            // For a formula the stored value is the formula text, whose length says nothing about
            // the width of its result.
            if (cel.formula || cel.valor.isNull())
                continue;
            int n = textoDaCelula(cel.valor).size();
            const EstiloCelula &e = m_estilos[cel.estilo];
            // The text measured has neither the currency sign nor the thousands separators that
            // the format adds, so four characters are allowed for them.
            if (e.formato.contains(QLatin1String("R$")))
                n += 4;
            // Larger fonts scale the count relative to size 11, in whole numbers: 10 characters at
            // size 14 count as 140 / 11 = 12.
            if (e.tamanhoFonte > 11)
                n = n * e.tamanhoFonte / 11;
            if (e.negrito)
                n += 1;
            maior[c + 1] = qMax(maior[c + 1], n);
        }
    // Adds a tenth and two characters of margin, then limits the result to 4 to 100. A date of 10
    // characters gives 10 * 1.1 + 2 = 13; a column with nothing to measure gives 2 and is raised
    // to 4.
    for (int c = 1; c <= m_colunas; ++c)
        m_larguras.insert(c, qBound(4.0, maior[c] * 1.1 + 2.0, 100.0));
}

PastaDeTrabalho::PastaDeTrabalho() = default;
PastaDeTrabalho::~PastaDeTrabalho() = default;

// Appends a sheet and returns a pointer that the workbook keeps owning. The sheets are held
// through unique_ptr, so earlier pointers remain valid when more are added. An empty name is
// numbered by position: the third sheet becomes "Planilha3".
Planilha *PastaDeTrabalho::adicionaPlanilha(const QString &nome)
{
    m_planilhas.push_back(std::make_unique<Planilha>(
        nome.isEmpty() ? QStringLiteral("Planilha%1").arg(m_planilhas.size() + 1) : nome));
    return m_planilhas.back().get();
}

// Column number to letters, in base 26 without a zero digit, which is why 1 is subtracted before
// both the remainder and the division. 28 gives remainder 1, "B", then 27 / 26 = 1 gives "A", so
// "AB"; 26 gives "Z" and stops. Zero or less gives an empty text.
QString LetrasDaColuna(int coluna)
{
    QString s;
    while (coluna > 0) {
        const int r = (coluna - 1) % 26;
        s.prepend(QChar('A' + r));
        coluna = (coluna - 1) / 26;
    }
    return s;
}

namespace {

// Characters XML 1.0 cannot carry are left out; spreadsheet cells hold at most 32767 characters.
QString textoXml(const QString &s)
{
    QString out;
    out.reserve(qMin<qsizetype>(s.size(), 32767));
    for (QChar c : s) {
        const ushort u = c.unicode();
        // Tab, line feed and carriage return are the control characters below 0x20 that XML 1.0
        // accepts, so line breaks within a cell survive.
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D)
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        out += c;
        if (out.size() >= 32767)
            break;
    }
    return out;
}

// Day serial of the 1900 date system: whole days plus the fraction of the day, so 18:00 adds 0.75.
// Counting from 30 December 1899 matches spreadsheets from 1 March 1900, serial 61, onwards,
// because their calendar includes a 29 February 1900 that did not exist. An invalid date counts as
// 0, which lets a lone time be written as a bare fraction.
double serialDaData(const QDate &d, const QTime &t)
{
    const double dias = d.isValid() ? QDate(1899, 12, 30).daysTo(d) : 0;
    return dias + (t.isValid() ? t.msecsSinceStartOfDay() / 86400000.0 : 0.0);
}

// The styles part wants alpha first; FF is opaque, so pure red becomes "FFFF0000". The alpha of
// the QColor is not used.
QString argb(const QColor &c)
{
    return QStringLiteral("FF%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Cell formats of the whole workbook: one per (style, number format) in use.
struct TabelaDeFormatos {
    TabelaDeEstilos xfs;
    // Returns the workbook-wide format number for a sheet's style. The implied format fills in
    // just when the style has none of its own, so a date with an explicit format keeps it. Style
    // indices of two sheets are unrelated, which is why the whole style is passed rather than its
    // index.
    int xf(const EstiloCelula &base, const QString &formatoImplicito)
    {
        EstiloCelula e = base;
        if (e.formato.isEmpty())
            e.formato = formatoImplicito;
        return xfs.indiceDe(e);
    }
};

// Writes one entry of the archive: opens it, lets the callback produce the content and closes it.
// An archive takes one open entry at a time, so a callback must not start another.
bool escreveEntrada(QuaZip &zip, const QString &nome, const std::function<bool(QIODevice &)> &escreve)
{
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::WriteOnly, entradaLegivel(nome), nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION))
        return false;
    const bool ok = escreve(f);
    // Closing finishes the compressed data and can fail by itself, so the zip error is read after
    // it.
    f.close();
    return ok && f.getZipError() == ZIP_OK;
}

const char *const kNsMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char *const kNsRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *const kNsPkgRel = "http://schemas.openxmlformats.org/package/2006/relationships";

// Writes one worksheet part and registers the formats it meets in fmt. The elements follow the
// order the worksheet schema prescribes: cols, sheetData, mergeCells, pageMargins, pageSetup,
// drawing. Spreadsheet programs may reject a sheet whose elements are in another order.
bool escrevePlanilha(QIODevice &dev, const Planilha &p, TabelaDeFormatos &fmt)
{
    // The XML is built in memory and handed to the archive in large blocks.
    QBuffer bloco;
    bloco.open(QIODevice::WriteOnly);
    bool gravou = true;
    // Passes the block on and empties it. The seek is needed because clearing the data does not
    // move the write position; the next write would otherwise start far into an empty buffer.
    // After a failed write, later blocks are dropped and gravou stays false.
    auto descarrega = [&] {
        gravou = gravou && dev.write(bloco.data()) == bloco.size();
        bloco.buffer().clear();
        bloco.seek(0);
    };
    QXmlStreamWriter x(&bloco);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeStartElement(QStringLiteral("worksheet"));
    x.writeDefaultNamespace(QString::fromLatin1(kNsMain));
    x.writeNamespace(QString::fromLatin1(kNsRel), QStringLiteral("r"));
    // The schema does not allow an empty cols element, so the columns are first searched for one
    // with a width.
    bool temLargura = false;
    for (int c = 1; c <= p.colunas() && !temLargura; ++c)
        temLargura = p.larguraColuna(c) > 0;
    if (temLargura) {
        x.writeStartElement(QStringLiteral("cols"));
        for (int c = 1; c <= p.colunas(); ++c) {
            const double w = p.larguraColuna(c);
            if (w <= 0)
                continue;
            x.writeEmptyElement(QStringLiteral("col"));
            x.writeAttribute(QStringLiteral("min"), QString::number(c));
            x.writeAttribute(QStringLiteral("max"), QString::number(c));
            x.writeAttribute(QStringLiteral("width"), QString::number(w, 'f', 2));
            x.writeAttribute(QStringLiteral("customWidth"), QStringLiteral("1"));
        }
        x.writeEndElement();
    }
    x.writeStartElement(QStringLiteral("sheetData"));
    QHash<int, int> cacheXf;
    // The column letters are worked out once here, since every written cell needs them for its
    // reference, such as "AB12".
    QVector<QString> letras(p.colunas() + 1);
    for (int c = 1; c <= p.colunas(); ++c)
        letras[c] = LetrasDaColuna(c);
    for (int l = 1; l <= p.linhas(); ++l) {
        const QString numLinha = QString::number(l);
        x.writeStartElement(QStringLiteral("row"));
        x.writeAttribute(QStringLiteral("r"), numLinha);
        if (const double ht = p.alturaLinha(l); ht > 0) {
            x.writeAttribute(QStringLiteral("ht"), QString::number(ht, 'f', 2));
            x.writeAttribute(QStringLiteral("customHeight"), QStringLiteral("1"));
        }
        for (int c = 1; c <= p.colunas(); ++c) {
            // Cells are absent just past the end of a row, so the first missing one means that the
            // rest of the row is missing too.
            const Celula *cel = p.celula(l, c);
            if (!cel)
                break;
            const QVariant &v = cel->valor;
            const EstiloCelula &estilo = p.estiloDoIndice(cel->estilo);
            const bool vazio = v.isNull() || !v.isValid();
            // A blank cell is skipped when it has no style. One with a style is still written,
            // because its fill or border has to show.
            if (vazio && cel->estilo == 0 && !cel->formula)
                continue;
            QString implicito;
            int tipoData = 0;            // 1 date, 2 date and time, 3 time
            QString tipo;                // t attribute
            QString valor;               // <v> text
            bool inline_ = false;
            if (cel->formula) {
                // formula written below
            } else if (vazio) {
                // a styled blank cell
            } else if (estilo.formato == QLatin1String("@") || v.typeId() == QMetaType::QString ||
                       v.typeId() == QMetaType::QByteArray || v.typeId() == QMetaType::QChar) {
                inline_ = true;
            } else {
                switch (v.typeId()) {
                case QMetaType::Bool:
                    tipo = QStringLiteral("b");
                    valor = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
                    break;
                case QMetaType::QDate:
                    implicito = QStringLiteral("dd/mm/yyyy");
                    tipoData = 1;
                    // Seventeen significant digits are enough to read back the same double, so
                    // times do not drift when the file is reloaded.
                    valor = QString::number(serialDaData(v.toDate(), QTime(0, 0)), 'g', 17);
                    break;
                case QMetaType::QDateTime: {
                    const QDateTime dt = v.toDateTime();
                    implicito = QStringLiteral("dd/mm/yyyy hh:mm:ss");
                    tipoData = 2;
                    valor = QString::number(serialDaData(dt.date(), dt.time()), 'g', 17);
                    break;
                }
                case QMetaType::QTime:
                    implicito = QStringLiteral("hh:mm:ss");
                    tipoData = 3;
                    valor = QString::number(serialDaData(QDate(), v.toTime()), 'g', 17);
                    break;
                case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
                case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
                    valor = QString::number(v.toLongLong());
                    break;
                // Other types are written as a number when they convert to a finite one. NaN,
                // infinity and values without a numeric form go out as text, because a numeric
                // cell cannot hold them.
                default: {
                    bool num = false;
                    const double d = v.toDouble(&num);
                    if (num && std::isfinite(d))
                        valor = QString::number(d, 'g', 17);
                    else
                        inline_ = true;
                }
                }
            }
            x.writeStartElement(QStringLiteral("c"));
            x.writeAttribute(QStringLiteral("r"), letras[c] + numLinha);
            // The cell format of this style and implied date format, looked up once per sheet.
            const int chaveXf = cel->estilo * 4 + tipoData;
            auto achado = cacheXf.constFind(chaveXf);
            const int s = achado != cacheXf.constEnd() ? achado.value() : *cacheXf.insert(chaveXf, fmt.xf(estilo, implicito));
            // Format 0 is what a cell without the attribute has, so it is left out to keep the
            // sheet small.
            if (s)
                x.writeAttribute(QStringLiteral("s"), QString::number(s));
            if (cel->formula) {
                // The f element holds the formula without its "=". No result is stored beside it,
                // so the value appears once a spreadsheet program calculates it.
                QString f = v.toString();
                if (f.startsWith(QLatin1Char('=')))
                    f.remove(0, 1);
                x.writeTextElement(QStringLiteral("f"), textoXml(f));
            } else if (inline_) {
                // Text is kept in the cell itself, so the package needs no shared string table.
                // The attribute has to be written before the child element is started.
                x.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
                x.writeStartElement(QStringLiteral("is"));
                x.writeStartElement(QStringLiteral("t"));
                const QString t = textoXml(textoDaCelula(v));
                // Without this attribute a reader may drop blanks at the start or end of the text.
                if (t != t.trimmed())
                    x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                x.writeCharacters(t);
                x.writeEndElement();
                x.writeEndElement();
            } else if (!valor.isEmpty()) {
                if (!tipo.isEmpty())
                    x.writeAttribute(QStringLiteral("t"), tipo);
                x.writeTextElement(QStringLiteral("v"), valor);
            }
            x.writeEndElement();
        }
        x.writeEndElement();
        // Checked after complete rows, so the block grows to about 1 MiB plus at most one row
        // before it is handed on.
        if (bloco.size() > (1 << 20))
            descarrega();
    }
    x.writeEndElement();   // sheetData
    if (!p.mesclas().isEmpty()) {
        x.writeStartElement(QStringLiteral("mergeCells"));
        x.writeAttribute(QStringLiteral("count"), QString::number(p.mesclas().size()));
        // The ranges go out exactly as stored, so they must already be in the file's notation,
        // such as "A1:C1".
        for (const QString &m : p.mesclas()) {
            x.writeEmptyElement(QStringLiteral("mergeCell"));
            x.writeAttribute(QStringLiteral("ref"), m);
        }
        x.writeEndElement();
    }
    if (p.tamanhoPapel() > 0) {
        x.writeEmptyElement(QStringLiteral("pageMargins"));
        // The schema requires all six margins once the element is present; the values are in
        // inches.
        for (const auto &[lado, valor] : {std::pair{"left", "0.7"}, {"right", "0.7"}, {"top", "0.75"},
                                          {"bottom", "0.75"}, {"header", "0.3"}, {"footer", "0.3"}})
            x.writeAttribute(QString::fromLatin1(lado), QString::fromLatin1(valor));
        x.writeEmptyElement(QStringLiteral("pageSetup"));
        x.writeAttribute(QStringLiteral("paperSize"), QString::number(p.tamanhoPapel()));
    }
    if (!p.imagens().isEmpty()) {
        x.writeEmptyElement(QStringLiteral("drawing"));
        // rId1 is the single entry that salvar writes into this sheet's relationships part,
        // pointing at its drawing.
        x.writeAttribute(QString::fromLatin1(kNsRel), QStringLiteral("id"), QStringLiteral("rId1"));
    }
    x.writeEndElement();   // worksheet
    x.writeEndDocument();
    // Hands over what is left since the last full block, including the closing tags.
    descarrega();
    return gravou && !x.hasError();
}

// The pictures of a sheet: one anchor per picture, pointing at the sheet's media (relationship
// rId<n+1> for media n of the sheet).
bool escreveDesenho(QIODevice &dev, const Planilha &p)
{
    const QString xdr = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing");
    const QString a = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
    // Drawings are measured in EMU, 914400 to the inch and so 36000 to the millimetre; a width of
    // 30 mm becomes 1080000.
    constexpr double emuPorMm = 36000;
    QXmlStreamWriter x(&dev);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    // Namespaces declared before the root element starts are attached to it, which lets all the
    // elements below share the prefixes.
    x.writeNamespace(xdr, QStringLiteral("xdr"));
    x.writeNamespace(a, QStringLiteral("a"));
    x.writeNamespace(QString::fromLatin1(kNsRel), QStringLiteral("r"));
    x.writeStartElement(xdr, QStringLiteral("wsDr"));
    int id = 1;
    for (const ImagemNaPlanilha &im : p.imagens()) {
        const QString cx = QString::number(qRound64(im.larguraMm * emuPorMm));
        const QString cy = QString::number(qRound64(im.alturaMm * emuPorMm));
        // This kind of anchor fixes one corner to a cell and gives the size separately, so
        // resizing rows or columns does not stretch the picture.
        x.writeStartElement(xdr, QStringLiteral("oneCellAnchor"));
        x.writeStartElement(xdr, QStringLiteral("from"));
        // Anchors count rows and columns from 0, while ImagemNaPlanilha counts from 1.
        x.writeTextElement(xdr, QStringLiteral("col"), QString::number(im.coluna - 1));
        x.writeTextElement(xdr, QStringLiteral("colOff"), QStringLiteral("0"));
        x.writeTextElement(xdr, QStringLiteral("row"), QString::number(im.linha - 1));
        x.writeTextElement(xdr, QStringLiteral("rowOff"), QStringLiteral("0"));
        x.writeEndElement();
        x.writeEmptyElement(xdr, QStringLiteral("ext"));
        x.writeAttribute(QStringLiteral("cx"), cx);
        x.writeAttribute(QStringLiteral("cy"), cy);
        x.writeStartElement(xdr, QStringLiteral("pic"));
        x.writeStartElement(xdr, QStringLiteral("nvPicPr"));
        x.writeEmptyElement(xdr, QStringLiteral("cNvPr"));
        // The number is raised before use, so the first picture has id 2 and the name "Imagem 1".
        // Ids must differ within a drawing, even when two pictures show the same media.
        x.writeAttribute(QStringLiteral("id"), QString::number(++id));
        x.writeAttribute(QStringLiteral("name"), QStringLiteral("Imagem %1").arg(id - 1));
        x.writeStartElement(xdr, QStringLiteral("cNvPicPr"));
        x.writeEmptyElement(a, QStringLiteral("picLocks"));
        x.writeAttribute(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
        x.writeEndElement();
        x.writeEndElement();   // nvPicPr
        x.writeStartElement(xdr, QStringLiteral("blipFill"));
        x.writeEmptyElement(a, QStringLiteral("blip"));
        // Media 0 is rId1 here because salvar lists the media in index order and escreveRelacoes
        // numbers them from 1.
        x.writeAttribute(QString::fromLatin1(kNsRel), QStringLiteral("embed"), QStringLiteral("rId%1").arg(im.midia + 1));
        x.writeStartElement(a, QStringLiteral("stretch"));
        x.writeEmptyElement(a, QStringLiteral("fillRect"));
        x.writeEndElement();
        x.writeEndElement();   // blipFill
        x.writeStartElement(xdr, QStringLiteral("spPr"));
        x.writeStartElement(a, QStringLiteral("xfrm"));
        x.writeEmptyElement(a, QStringLiteral("off"));
        x.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
        x.writeEmptyElement(a, QStringLiteral("ext"));
        x.writeAttribute(QStringLiteral("cx"), cx);
        x.writeAttribute(QStringLiteral("cy"), cy);
        x.writeEndElement();
        x.writeStartElement(a, QStringLiteral("prstGeom"));
        x.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
        x.writeEmptyElement(a, QStringLiteral("avLst"));
        x.writeEndElement();
        x.writeEndElement();   // spPr
        x.writeEndElement();   // pic
        x.writeEmptyElement(xdr, QStringLiteral("clientData"));
        x.writeEndElement();   // oneCellAnchor
    }
    x.writeEndElement();
    x.writeEndDocument();
    return !x.hasError();
}

// Writes a relationships part from two parallel lists, with tipos at least as long as alvos. The
// ids come from the position alone, so the order of the lists must match the rId numbers used by
// the part that refers to them.
bool escreveRelacoes(QIODevice &dev, const QStringList &tipos, const QStringList &alvos)
{
    QXmlStreamWriter x(&dev);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeStartElement(QStringLiteral("Relationships"));
    x.writeDefaultNamespace(QString::fromLatin1(kNsPkgRel));
    for (int i = 0; i < alvos.size(); ++i) {
        x.writeEmptyElement(QStringLiteral("Relationship"));
        x.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(i + 1));
        x.writeAttribute(QStringLiteral("Type"), tipos[i]);
        x.writeAttribute(QStringLiteral("Target"), alvos[i]);
    }
    x.writeEndElement();
    x.writeEndDocument();
    return !x.hasError();
}

// Writes the styles part from the finished format table. The fonts, fills and number formats are
// first reduced to distinct entries, and the cell formats then refer to them by index. Sections
// follow the order of the schema, and fmt must hold the formats of all sheets by now.
bool escreveEstilos(QIODevice &dev, const TabelaDeFormatos &fmt)
{
    QStringList codigos;                 // custom number formats, ids from 164
    QVector<int> idFormato, idFonte, idFundo;
    // Each font is a text of five parts: size, bold, colour, italic and name. Bold red Arial at 14
    // is "14|b|FFFF0000||Arial". The entry placed first is the workbook's default font, to which a
    // style with no font settings also leads.
    QStringList fontes{QStringLiteral("11||||")};
    QStringList fundos;
    for (int i = 0; i < fmt.xfs.size(); ++i) {
        const EstiloCelula &e = fmt.xfs[i];
        int id = 0;
        // 49 is the built-in id of the text format and 0 means General. Custom codes start at 164,
        // so the second distinct one gets 165. The codes are stored as they are in the style, with
        // no conversion by formatoXlsx here.
        if (e.formato == QLatin1String("@"))
            id = 49;
        else if (!e.formato.isEmpty()) {
            int i = codigos.indexOf(e.formato);
            if (i < 0) { codigos << e.formato; i = codigos.size() - 1; }
            id = 164 + i;
        }
        idFormato << id;
        const QString fonte = QString::number(e.tamanhoFonte > 0 ? e.tamanhoFonte : 11) + QLatin1Char('|') +
                              (e.negrito ? QStringLiteral("b") : QString()) + QLatin1Char('|') +
                              (e.corFonte.isValid() ? argb(e.corFonte) : QString()) + QLatin1Char('|') +
                              (e.italico ? QStringLiteral("i") : QString()) + QLatin1Char('|') + e.fonte;
        int f = fontes.indexOf(fonte);
        if (f < 0) { fontes << fonte; f = fontes.size() - 1; }
        idFonte << f;
        int fu = 0;
        if (e.fundo.isValid()) {
            const QString cor = argb(e.fundo);
            int i = fundos.indexOf(cor);
            if (i < 0) { fundos << cor; i = fundos.size() - 1; }
            fu = i + 2;                  // 0 and 1 are the two fills every workbook has
        }
        idFundo << fu;
    }
    QXmlStreamWriter x(&dev);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeStartElement(QStringLiteral("styleSheet"));
    x.writeDefaultNamespace(QString::fromLatin1(kNsMain));
    if (!codigos.isEmpty()) {
        x.writeStartElement(QStringLiteral("numFmts"));
        x.writeAttribute(QStringLiteral("count"), QString::number(codigos.size()));
        for (int i = 0; i < codigos.size(); ++i) {
            x.writeEmptyElement(QStringLiteral("numFmt"));
            x.writeAttribute(QStringLiteral("numFmtId"), QString::number(164 + i));
            x.writeAttribute(QStringLiteral("formatCode"), codigos[i]);
        }
        x.writeEndElement();
    }
    x.writeStartElement(QStringLiteral("fonts"));
    x.writeAttribute(QStringLiteral("count"), QString::number(fontes.size()));
    for (const QString &f : fontes) {
        const QStringList partes = f.split(QLatin1Char('|'));
        x.writeStartElement(QStringLiteral("font"));
        if (partes[1] == QLatin1String("b"))
            x.writeEmptyElement(QStringLiteral("b"));
        if (partes[3] == QLatin1String("i"))
            x.writeEmptyElement(QStringLiteral("i"));
        x.writeEmptyElement(QStringLiteral("sz"));
        x.writeAttribute(QStringLiteral("val"), partes[0]);
        if (!partes[2].isEmpty()) {
            x.writeEmptyElement(QStringLiteral("color"));
            x.writeAttribute(QStringLiteral("rgb"), partes[2]);
        }
        x.writeEmptyElement(QStringLiteral("name"));
        x.writeAttribute(QStringLiteral("val"), partes[4].isEmpty() ? QStringLiteral("Calibri") : partes[4]);
        x.writeEmptyElement(QStringLiteral("family"));
        x.writeAttribute(QStringLiteral("val"), QStringLiteral("2"));
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("fills"));
    x.writeAttribute(QStringLiteral("count"), QString::number(fundos.size() + 2));
    for (const char *padrao : {"none", "gray125"}) {
        x.writeStartElement(QStringLiteral("fill"));
        x.writeEmptyElement(QStringLiteral("patternFill"));
        x.writeAttribute(QStringLiteral("patternType"), QString::fromLatin1(padrao));
        x.writeEndElement();
    }
    for (const QString &cor : fundos) {
        x.writeStartElement(QStringLiteral("fill"));
        // In a solid fill the visible colour is the foreground one; the background entry merely
        // names the system colour.
        x.writeStartElement(QStringLiteral("patternFill"));
        x.writeAttribute(QStringLiteral("patternType"), QStringLiteral("solid"));
        x.writeEmptyElement(QStringLiteral("fgColor"));
        x.writeAttribute(QStringLiteral("rgb"), cor);
        x.writeEmptyElement(QStringLiteral("bgColor"));
        x.writeAttribute(QStringLiteral("indexed"), QStringLiteral("64"));
        x.writeEndElement();
        x.writeEndElement();
    }
    x.writeEndElement();
    // border 0: none; 1: a thin line on the four sides
    x.writeStartElement(QStringLiteral("borders"));
    x.writeAttribute(QStringLiteral("count"), QStringLiteral("2"));
    x.writeStartElement(QStringLiteral("border"));
    // The sides must appear in this order, and the empty ones mean no line.
    for (const char *lado : {"left", "right", "top", "bottom", "diagonal"})
        x.writeEmptyElement(QString::fromLatin1(lado));
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("border"));
    for (const char *lado : {"left", "right", "top", "bottom"}) {
        x.writeStartElement(QString::fromLatin1(lado));
        x.writeAttribute(QStringLiteral("style"), QStringLiteral("thin"));
        x.writeEmptyElement(QStringLiteral("color"));
        x.writeAttribute(QStringLiteral("auto"), QStringLiteral("1"));
        x.writeEndElement();
    }
    x.writeEmptyElement(QStringLiteral("diagonal"));
    x.writeEndElement();
    x.writeEndElement();
    // The base format that every cell format below refers to with xfId 0, and which the "Normal"
    // style names.
    x.writeStartElement(QStringLiteral("cellStyleXfs"));
    x.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
    x.writeEmptyElement(QStringLiteral("xf"));
    x.writeAttribute(QStringLiteral("numFmtId"), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("fontId"), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("fillId"), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("borderId"), QStringLiteral("0"));
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("cellXfs"));
    x.writeAttribute(QStringLiteral("count"), QString::number(fmt.xfs.size()));
    // The position written here is the number the cells carry in their s attribute, so the table
    // must go out complete and in order. The apply flags tell the reader to use the cell format's
    // own setting instead of the base format's.
    for (int i = 0; i < fmt.xfs.size(); ++i) {
        const int alinhamento = fmt.xfs[i].alinhamento;
        x.writeStartElement(QStringLiteral("xf"));
        x.writeAttribute(QStringLiteral("numFmtId"), QString::number(idFormato[i]));
        x.writeAttribute(QStringLiteral("fontId"), QString::number(idFonte[i]));
        x.writeAttribute(QStringLiteral("fillId"), QString::number(idFundo[i]));
        x.writeAttribute(QStringLiteral("borderId"), fmt.xfs[i].borda ? QStringLiteral("1") : QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
        if (idFormato[i]) x.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
        if (fmt.xfs[i].borda) x.writeAttribute(QStringLiteral("applyBorder"), QStringLiteral("1"));
        if (idFonte[i]) x.writeAttribute(QStringLiteral("applyFont"), QStringLiteral("1"));
        if (idFundo[i]) x.writeAttribute(QStringLiteral("applyFill"), QStringLiteral("1"));
        if (alinhamento != EstiloCelula::Geral) {
            static const char *const horizontal[] = {"general", "left", "center", "right"};
            x.writeAttribute(QStringLiteral("applyAlignment"), QStringLiteral("1"));
            x.writeEmptyElement(QStringLiteral("alignment"));
            // The numeric value of alinhamento picks the word, so the list must keep the order of
            // the enumeration: 1 is left, 2 center, 3 right. Values outside 0 to 3 are drawn to
            // the nearest end.
            x.writeAttribute(QStringLiteral("horizontal"), QString::fromLatin1(horizontal[qBound(0, alinhamento, 3)]));
        }
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("cellStyles"));
    x.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
    x.writeEmptyElement(QStringLiteral("cellStyle"));
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("Normal"));
    x.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("builtinId"), QStringLiteral("0"));
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return !x.hasError();
}

} // namespace

// Writes the whole package and returns whether it is in place under its final name; erro may be
// null. After the first failure ok stays false and the remaining entries are skipped, but the
// archive is still closed and the temporary file removed.
bool PastaDeTrabalho::salvar(const QString &arquivo, QString *erro) const
{
    // Written beside the target and moved over it at the end: a failure leaves no half-written workbook.
    const QString temporario = arquivo + QStringLiteral(".tmp");
    QFile::remove(temporario);
    QuaZip zip(temporario);
    if (!zip.open(QuaZip::mdCreate)) {
        if (erro) *erro = QStringLiteral("Não foi possível criar o arquivo \"%1\".").arg(arquivo);
        return false;
    }
    QStringList nomes;
    for (const auto &p : m_planilhas) {
        QString n = p->nome().left(31);
        for (QChar &c : n)
            if (QStringLiteral("[]:*?/\\").contains(c)) c = QLatin1Char('_');
        if (n.isEmpty() || nomes.contains(n, Qt::CaseInsensitive))
            n = QStringLiteral("Planilha%1").arg(nomes.size() + 1);
        nomes << n;
    }
    // A workbook must contain at least one sheet, so an empty one gets a name here and a blank
    // sheet further down.
    if (nomes.isEmpty())
        nomes << QStringLiteral("Planilha1");
    // Shared by all the sheets written below, which add to it as they go. The styles part can be
    // produced only after the last of them.
    TabelaDeFormatos fmt;
    bool ok = true;
    for (int i = 0; ok && i < int(m_planilhas.size()); ++i)
        ok = escreveEntrada(zip, QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1),
                            [&](QIODevice &d) { return escrevePlanilha(d, *m_planilhas[i], fmt); });
    if (ok && m_planilhas.empty()) {
        Planilha vazia(nomes.first());
        ok = escreveEntrada(zip, QStringLiteral("xl/worksheets/sheet1.xml"),
                            [&](QIODevice &d) { return escrevePlanilha(d, vazia, fmt); });
    }
    // Pictures: a drawing per sheet that has any, its media numbered across the workbook.
    QList<int> desenhos;
    int proximaMidia = 1;
    for (int i = 0; ok && i < int(m_planilhas.size()); ++i) {
        const Planilha &p = *m_planilhas[i];
        if (p.imagens().isEmpty())
            continue;
        // The drawing takes the number of its sheet, so numbers may have gaps: with pictures on
        // sheet 3 alone, the only drawing is drawing3.xml. The list is used again for the content
        // types.
        desenhos << i + 1;
        const QString n = QString::number(i + 1);
        QStringList tipos, alvos;
        for (int m = 0; ok && m < p.quantidadeDeMidias(); ++m) {
            // Names are unique across the workbook because the sheets share one media folder,
            // whereas the index m starts again at 0 in each sheet.
            const QString nome = QStringLiteral("image%1.png").arg(proximaMidia++);
            ok = escreveEntrada(zip, QStringLiteral("xl/media/") + nome,
                                [&](QIODevice &d) { return d.write(p.midia(m)) == p.midia(m).size(); });
            tipos << QString::fromLatin1(kNsRel) + QStringLiteral("/image");
            // Targets are relative to the folder of the part that owns them, here xl/drawings,
            // hence the step up.
            alvos << QStringLiteral("../media/") + nome;
        }
        ok = ok && escreveEntrada(zip, QStringLiteral("xl/drawings/drawing%1.xml").arg(n),
                                  [&](QIODevice &d) { return escreveDesenho(d, p); });
        ok = ok && escreveEntrada(zip, QStringLiteral("xl/drawings/_rels/drawing%1.xml.rels").arg(n),
                                  [&](QIODevice &d) { return escreveRelacoes(d, tipos, alvos); });
        ok = ok && escreveEntrada(zip, QStringLiteral("xl/worksheets/_rels/sheet%1.xml.rels").arg(n), [&](QIODevice &d) {
            return escreveRelacoes(d, {QString::fromLatin1(kNsRel) + QStringLiteral("/drawing")},
                                   {QStringLiteral("../drawings/drawing%1.xml").arg(n)});
        });
    }
    ok = ok && escreveEntrada(zip, QStringLiteral("xl/styles.xml"), [&](QIODevice &d) { return escreveEstilos(d, fmt); });
    ok = ok && escreveEntrada(zip, QStringLiteral("xl/workbook.xml"), [&](QIODevice &d) {
        QXmlStreamWriter x(&d);
        x.writeStartDocument(QStringLiteral("1.0"), true);
        x.writeStartElement(QStringLiteral("workbook"));
        x.writeDefaultNamespace(QString::fromLatin1(kNsMain));
        x.writeNamespace(QString::fromLatin1(kNsRel), QStringLiteral("r"));
        x.writeStartElement(QStringLiteral("sheets"));
        for (int i = 0; i < nomes.size(); ++i) {
            x.writeEmptyElement(QStringLiteral("sheet"));
            x.writeAttribute(QStringLiteral("name"), nomes[i]);
            x.writeAttribute(QStringLiteral("sheetId"), QString::number(i + 1));
            // Sheet i refers to rId i + 1, which the workbook's relationships part below must
            // assign to the same sheet.
            x.writeAttribute(QString::fromLatin1(kNsRel), QStringLiteral("id"), QStringLiteral("rId%1").arg(i + 1));
        }
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndDocument();
        return !x.hasError();
    });
    ok = ok && escreveEntrada(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), [&](QIODevice &d) {
        QStringList tipos, alvos;
        for (int i = 0; i < nomes.size(); ++i) {
            tipos << QString::fromLatin1(kNsRel) + QStringLiteral("/worksheet");
            alvos << QStringLiteral("worksheets/sheet%1.xml").arg(i + 1);
        }
        // The styles come after the sheets so that sheet i keeps rId i + 1; placed first, they
        // would shift all the sheet ids by one.
        tipos << QString::fromLatin1(kNsRel) + QStringLiteral("/styles");
        alvos << QStringLiteral("styles.xml");
        return escreveRelacoes(d, tipos, alvos);
    });
    // The entry point of the package: a reader starts with this relationship to find the workbook
    // part.
    ok = ok && escreveEntrada(zip, QStringLiteral("_rels/.rels"), [&](QIODevice &d) {
        d.write("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
        return true;
    });
    // Declares the type of each part. Pictures and relationships are covered by their extension,
    // while the workbook, styles, sheets and drawings need an entry by name, because the xml
    // extension alone says just that they are XML.
    ok = ok && escreveEntrada(zip, QStringLiteral("[Content_Types].xml"), [&](QIODevice &d) {
        QByteArray t = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                       "<Default Extension=\"png\" ContentType=\"image/png\"/>"
                       "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                       "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                       "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
                       "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
        for (int i = 0; i < nomes.size(); ++i)
            t += "<Override PartName=\"/xl/worksheets/sheet" + QByteArray::number(i + 1) +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        for (const int i : desenhos)
            t += "<Override PartName=\"/xl/drawings/drawing" + QByteArray::number(i) +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>";
        t += "</Types>";
        return d.write(t) == t.size();
    });
    // Closing writes the archive's directory, without which the file cannot be read, so its error
    // counts too. It also releases the file, which has to happen before the rename or removal.
    zip.close();
    ok = ok && zip.getZipError() == ZIP_OK;
    if (ok) {
        // QFile::rename does not overwrite an existing file, so the old target has to go first.
        QFile::remove(arquivo);
        ok = QFile::rename(temporario, arquivo);
    }
    if (!ok) {
        QFile::remove(temporario);
        if (erro) *erro = QStringLiteral("Não foi possível gravar a planilha \"%1\".").arg(arquivo);
    }
    return ok;
}

} // namespace office

namespace office {

// Holds the single hook used by the two functions below. As a static inside a function it is
// created on first use, so it can also be set from another file's static initialisation.
static std::function<bool(const QString &)> &abridor()
{
    static std::function<bool(const QString &)> a;
    return a;
}

// Opens a file through the hook when one is set, otherwise with the program the desktop associates
// with it. The hook replaces the desktop call entirely and its result is returned as it is.
bool abrirNoProgramaPadrao(const QString &arquivo)
{
    if (abridor())
        return abridor()(arquivo);
    // fromLocalFile builds a proper file URL from the path, so blanks and drive letters are
    // handled.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
}

// Installs the hook for the whole process, replacing the previous one. An empty function brings
// the desktop's default program back.
void definirAbridor(std::function<bool(const QString &)> a)
{
    abridor() = std::move(a);
}

} // namespace office
