/*
 * Turns stored SQL text and named parameters into a positional statement, hands it to a Connection
 * and buffers what comes back, then serves that buffer by row position and column. valores()
 * builds the statement for both run() and abreBruto(), but run() is what fills the buffer. A Field
 * holds just a Query pointer and a column index, so its reads follow the query's current row. With
 * a row completer set, Field::value() and fieldIndex() can reach completa(), which fetches the
 * rest of a row in the middle of a const read. formatValue() turns single values into Brazilian
 * display text.
 */
#include "core/db/Query.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SqlText.h"

#include <QLocale>

namespace db {

// Held but not owned. connection() reads it on each call, so a query without a connection of its
// own follows a later setMainConnection().
static Connection *g_main = nullptr;
Connection *mainConnection() { return g_main; }
void setMainConnection(Connection *c) { g_main = c; }

// ---------------------------------------------------------------- Field

QString Field::name() const { return m_q->m_names.value(m_index); }

QVariant Field::value() const
{
    if (m_q->eof() || m_index < 0 || m_index >= m_q->m_names.size())
        return QVariant();
    // Columns from m_colunasLidas on were added by completa() for some row and may still be null
    // in this one. With three columns in the statement, index 3 asks for the completion and index
    // 2 does not. It must come before the read below, which then sees the filled row.
    if (m_index >= m_q->m_colunasLidas)
        m_q->completa(m_q->m_pos);
    return m_q->m_rows[m_q->m_pos][m_index];
}

// Past the last row value() is invalid, so the typed getters give their null results there instead
// of failing.
bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

QString Field::asString() const { return isNull() ? QString() : value().toString(); }
int Field::asInteger() const { return isNull() ? 0 : value().toInt(); }
qint64 Field::asLargeInt() const { return isNull() ? 0 : value().toLongLong(); }
double Field::asFloat() const { return isNull() ? 0.0 : value().toDouble(); }

bool Field::asBoolean() const
{
    if (isNull())
        return false;
    const QVariant v = value();
    // Text is compared here because QVariant::toBool() takes any string but "", "0" and "false" as
    // true, which would make "f" true.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("1") || s == QLatin1String("t") || s == QLatin1String("true");
    }
    return v.toBool();
}

QDate Field::asDate() const
{
    const QVariant v = value();
    if (isNull())
        return QDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (isNull())
        return QDateTime();
    // startOfDay() gives the first valid moment of the day in local time, which is later than
    // 00:00 where a clock change skips midnight.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

QString Field::displayText() const { return formatValue(value(), m_q->format(m_index)); }

void Field::setDisplayFormat(const QString &fmt)
{
    // The format is kept in the query per column, so it applies to every Field of that column.
    // close() and run() discard it, so it has to be set again after each new result.
    const_cast<Query *>(m_q)->format(m_index).displayFormat = fmt;
}

void Field::setDisplayValues(const QString &values)
{
    const_cast<Query *>(m_q)->format(m_index).displayValues = values;
}

// ---------------------------------------------------------------- Query

Query::Query(Connection *c) : m_conn(c) {}
Query::~Query() = default;

void Query::setConnection(Connection *c) { m_conn = c; }

Connection *Query::connection() const { return m_conn ? m_conn : mainConnection(); }

void Query::setSQL(const QString &sql) { m_sql = sql; }

void Query::addSQL(const QString &line)
{
    // The line break also keeps a "--" comment at the end of one line from swallowing the next.
    if (!m_sql.isEmpty())
        m_sql += QLatin1Char('\n');
    m_sql += line;
}

void Query::clearSQL() { m_sql.clear(); }

Query &Query::bind(const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        bind(it.key(), it.value());
    return *this;
}

Query &Query::bind(const QString &name, const QVariant &value)
{
    QString n = name;
    // One leading colon is dropped and the name lowered, so ":Codigo" and "codigo" fill the same
    // entry and the later call wins.
    if (n.startsWith(QLatin1Char(':')))
        n.remove(0, 1);
    m_params.insert(n.toLower(), value);
    return *this;
}

// Each occurrence of a name gets its own value: "a = :x or b = :x" becomes $1 and $2, both holding
// x. Bound parameters that the text does not mention are ignored, while a mentioned one without a
// value throws before anything is sent.
QString Query::valores(QVariantList &values) const
{
    const SqlText parsed = parsePlaceholders(m_sql);
    values.clear();
    values.reserve(parsed.names.size());
    for (const QString &n : parsed.names) {
        const auto it = m_params.constFind(n.toLower());
        if (it == m_params.constEnd())
            throw DbError(QStringLiteral("Parâmetro não informado: %1").arg(n), m_sql);
        if (numeroNaoFinito(it.value()))
            throw DbError(valorNumericoInvalido(n), m_sql);
        values << it.value();
    }
    return parsed.sql;
}

ResultadoBruto Query::abreBruto()
{
    Connection *c = connection();
    if (!c)
        throw DbError(QStringLiteral("Nenhuma conexão com o banco de dados."));
    QVariantList values;
    // Resolved before close(), so a missing parameter throws while the previous rows are still in
    // place.
    const QString texto = valores(values);
    close();
    m_mensagemServidor.clear();
    return c->runBruto(texto, values, m_timeout, &m_mensagemServidor, m_modoRelatorio);
}

// Both callers arrive with the query inactive: open() returns early when it is active and
// execSQL() closes first. Without fetchRows the names and rows of the result are dropped and the
// query stays inactive.
int Query::run(bool fetchRows)
{
    Connection *c = connection();
    if (!c)
        throw DbError(QStringLiteral("Nenhuma conexão com o banco de dados."));
    QVariantList values;
    const QString texto = valores(values);
    m_mensagemServidor.clear();
    ResultSet r = c->run(texto, values, m_timeout, &m_mensagemServidor, m_modoRelatorio);

    m_rows.clear();
    m_names.clear();
    m_index.clear();
    m_indexPeloNome.clear();
    if (fetchRows) {
        m_names = std::move(r.names);
        for (int i = 0; i < m_names.size(); ++i) {
            const QString key = m_names[i].toLower();
            // The first of two equal names wins: in "select a.id, b.id" the name "id" means column
            // 0, and the second is reached by index only.
            if (!m_index.contains(key))
                m_index.insert(key, i);
        }
        m_rows = std::move(r.rows);
    }
    m_formats = QVector<FieldFormat>(m_names.size());
    m_colunasLidas = m_names.size();
    // Sized after the rows are in place, with one flag per row. It stays empty without a
    // completer, and that emptiness is what tells fieldIndex() and completa() that the rows are
    // whole.
    m_linhaCompleta = QVector<bool>(m_completa ? m_rows.size() : 0, false);
    m_pos = 0;
    m_active = fetchRows;
    return r.rowsAffected;
}

void Query::open()
{
    // New SQL text or parameters take effect only after a close(), since an active query keeps its
    // buffer.
    if (m_active)
        return;
    run(true);
}

// Drops the result but keeps the SQL text, parameters, completer and last server message, so
// open() can run the same statement again. The name cache goes too, because its column numbers
// belong to this result.
void Query::close()
{
    m_active = false;
    m_rows.clear();
    m_names.clear();
    m_index.clear();
    m_indexPeloNome.clear();
    m_formats.clear();
    m_linhaCompleta.clear();
    m_colunasLidas = 0;
    m_pos = 0;
}

void Query::setCompletaLinha(CompletaLinha completa)
{
    m_completa = std::move(completa);
    // Rows already buffered all count as not completed for the new completer.
    m_linhaCompleta = QVector<bool>(m_completa ? m_rows.size() : 0, false);
}

// If the statement read id and nome and the completer returns id, nome and obs for row 4, the
// first two are overwritten in that row and obs becomes column 2, null in the other rows.
void Query::completa(int row) const
{
    if (!m_completa || row < 0 || row >= m_linhaCompleta.size() || m_linhaCompleta[row])
        return;
    QStringList nomes;
    QVariantList valores;
    m_completa(row, nomes, valores);
    // The buffer of rows is this query's own: reading the rest of a row changes no value a caller has read.
    auto *q = const_cast<Query *>(this);
    for (int i = 0; i < nomes.size(); ++i) {
        int col = m_index.value(nomes[i].toLower(), -1);
        if (col < 0) {
            col = q->m_names.size();
            q->m_names << nomes[i];
            q->m_index.insert(nomes[i].toLower(), col);
            // Every row must be as wide as m_names, because readers check a column number against
            // the names alone before indexing a row.
            for (auto &linha : q->m_rows)
                linha.append(QVariant());
        }
        q->m_rows[row][col] = valores.value(i);
    }
    // Marked only once the values are in, so a completer that throws leaves the row to be tried
    // again.
    q->m_linhaCompleta[row] = true;
}

int Query::execSQL()
{
    close();
    return run(false);
}

namespace {

bool mesmoValor(const QVariant &v, const QVariant &value, bool caseInsensitive)
{
    if (caseInsensitive)
        return v.toString().compare(value.toString(), Qt::CaseInsensitive) == 0;
    // When either side is text both are compared as text, so the number 5 matches "5" and a null
    // matches "".
    if (v.typeId() == QMetaType::QString || value.typeId() == QMetaType::QString)
        return v.toString() == value.toString();
    return v == value;
}

} // namespace

bool Query::locate(const QString &field, const QVariant &value, bool caseInsensitive)
{
    const int col = fieldIndex(field);
    if (col < 0)
        throw DbError(QStringLiteral("Campo não encontrado: %1").arg(field));
    // The search starts at the first row, whatever the current position, and moves the position
    // only on a match.
    for (int r = 0; r < m_rows.size(); ++r) {
        if (mesmoValor(m_rows[r][col], value, caseInsensitive)) {
            m_pos = r;
            return true;
        }
    }
    return false;
}

bool Query::locate(const QStringList &fields, const QVariantList &values)
{
    QVector<int> cols;
    for (const QString &f : fields) {
        cols << fieldIndex(f);
        if (cols.last() < 0)
            throw DbError(QStringLiteral("Campo não encontrado: %1").arg(f));
    }
    for (int r = 0; r < m_rows.size(); ++r) {
        bool todos = true;
        // A value missing from the list is compared as an invalid QVariant. With no fields at all,
        // the first row matches.
        for (int i = 0; i < cols.size() && todos; ++i)
            todos = mesmoValor(m_rows[r][cols[i]], values.value(i), false);
        if (todos) {
            m_pos = r;
            return true;
        }
    }
    return false;
}

int Query::fieldIndex(const QString &name) const
{
    // A loop over the rows asks for the same names row after row.
    const auto achado = m_indexPeloNome.constFind(name);
    // The cache is keyed by the exact spelling, which saves lowering the name on each call; "ID"
    // and "id" get separate entries for the same column.
    if (achado != m_indexPeloNome.constEnd())
        return achado.value();
    const QString chave = name.toLower();
    int i = m_index.value(chave, -1);
    if (i < 0 && !eof() && !m_linhaCompleta.isEmpty()) {
        completa(m_pos);
        i = m_index.value(chave, -1);
    }
    // A column found keeps its place until the next result; one missing may come with a row read whole.
    if (i >= 0)
        m_indexPeloNome.insert(name, i);
    return i;
}

Field Query::fieldByName(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("Campo não encontrado: %1").arg(name), m_sql);
    return Field(this, i);
}

// Reads the buffer as it stands and, unlike Field::value(), never completes a row, so painting a
// long list sets off no extra reads.
QVariant Query::cell(int row, int col) const
{
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_names.size())
        return QVariant();
    return m_rows[row][col];
}

// Changes the buffer in memory only; a position outside it is ignored.
void Query::setCell(int row, int col, const QVariant &v)
{
    if (row >= 0 && row < m_rows.size() && col >= 0 && col < m_names.size())
        m_rows[row][col] = v;
}

FieldFormat &Query::format(int col)
{
    // completa() adds names without touching the formats, so the list catches up here. The column
    // must exist, and the returned reference is good only until the formats are next resized or
    // cleared.
    if (m_formats.size() < m_names.size())
        m_formats.resize(m_names.size());
    return m_formats[col];
}

const FieldFormat &Query::format(int col) const
{
    static const FieldFormat empty;
    return (col >= 0 && col < m_formats.size()) ? m_formats[col] : empty;
}

// ---------------------------------------------------------------- formatting

QString formatoDeDataQt(QString f)
{
    // The program's formats write months "mm" and minutes "nn"; Qt writes "MM" and "mm".
    f.replace(QLatin1String("mm"), QLatin1String("MM"));
    // This has to follow the month step: in the reverse order the minutes of "dd/mm/yyyy hh:nn"
    // would become "mm" and then "MM".
    f.replace(QLatin1String("nn"), QLatin1String("mm"));
    return f;
}

// displayValues wins over displayFormat, which wins over the default for the type. A type that
// displayFormat has no case for, such as a boolean, falls through to that default.
QString formatValue(const QVariant &v, const FieldFormat &f)
{
    if (!v.isValid() || v.isNull())
        return QString();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    if (!f.displayValues.isEmpty()) {
        const QStringList parts = f.displayValues.split(QLatin1Char(';'));
        bool b = v.toBool();
        if (v.typeId() == QMetaType::QString)
            b = v.toString() == QLatin1String("1") || v.toString().toLower() == QLatin1String("true");
        // With "Sim;Não" true gives "Sim" and false "Não"; a missing part gives an empty text.
        return b ? parts.value(0) : parts.value(1);
    }
    if (!f.displayFormat.isEmpty()) {
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::QString: {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (!ok)
                return v.toString();
            int decimals = 0;
            const int dot = f.displayFormat.indexOf(QLatin1Char('.'));
            if (dot >= 0)
                decimals = f.displayFormat.size() - dot - 1;
            // Only the number of characters after the first dot counts: "#,##0.00" has 8
            // characters with the dot at 5, so 8 - 5 - 1 = 2 decimals and 1234.5 shows as
            // "1.234,50".
            return br.toString(d, 'f', decimals);
        }
        case QMetaType::QDate:
            return v.toDate().toString(formatoDeDataQt(f.displayFormat));
        case QMetaType::QDateTime:
            return v.toDateTime().toString(formatoDeDataQt(f.displayFormat));
        case QMetaType::QTime:
            return v.toTime().toString(formatoDeDataQt(f.displayFormat));
        default:
            break;
        }
    }
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A time of exactly midnight is taken as a plain date and is not shown.
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::Double:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as "0,3".
        return br.toString(v.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

} // namespace db
