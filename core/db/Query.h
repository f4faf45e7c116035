#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QHash>
#include <QDate>
#include <QDateTime>
#include <functional>
#include <memory>

namespace db {

class Connection;
class Query;
class ResultadoBruto;

// The main connection that queries use when none is given (the data module's ADOConnection1).
Connection *mainConnection();
void setMainConnection(Connection *c);

// Display format of a column, as grids and list helpers show it.
struct FieldFormat {
    QString displayFormat;  // "#,##0.00", "dd/mm/yyyy", "dd/mm/yyyy hh:nn", "hh:nn"
    QString displayValues;  // booleans: "Sim;Não"
};

// One column of the current row of a Query.
class Field {
public:
    Field(const Query *q, int index) : m_q(q), m_index(index) {}
    QString name() const;
    QVariant value() const;
    bool isNull() const;
    QString asString() const;       // Null gives ""
    int asInteger() const;          // Null gives 0
    qint64 asLargeInt() const;
    double asFloat() const;         // Null gives 0
    bool asBoolean() const;         // Null gives false
    QDate asDate() const;
    QDateTime asDateTime() const;
    QString displayText() const;    // formatted with the column's display format
    void setDisplayFormat(const QString &fmt);
    void setDisplayValues(const QString &values);
private:
    const Query *m_q;
    int m_index;
};

// SQL text with named parameters (":name"), always bound; rows are buffered on open().
class Query {
public:
    explicit Query(Connection *c = nullptr);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    void setConnection(Connection *c);
    Connection *connection() const;

    // SQL text
    void setSQL(const QString &sql);
    void addSQL(const QString &line);     // appends a line
    void clearSQL();
    QString sql() const { return m_sql; }

    // Parameters, by name without the leading ':'
    Query &bind(const QString &name, const QVariant &value);
    // Every value of the map under its key's name.
    Query &bind(const QVariantMap &values);
    void setParam(const QString &name, const QVariant &value) { bind(name, value); }
    void clearParams() { m_params.clear(); }

    // Seconds; 0 means no limit (the default).
    void setCommandTimeout(int seconds) { m_timeout = seconds; }
    // The statement runs as a report's (db::ajustesDeRelatorio): planned for the values of each run, whose best
    // plan depends on the period and the filters chosen. Kept until set again.
    void setModoRelatorio(bool sim) { m_modoRelatorio = sim; }
    bool modoRelatorio() const { return m_modoRelatorio; }

    void open();                 // runs and buffers the rows; throws DbError
    // Runs the statement with its parameters and hands its rows over as the server sent them, for readers
    // that turn many rows into their own values; the query itself stays closed (no rows buffered).
    ResultadoBruto abreBruto();
    void close();
    bool active() const { return m_active; }
    int execSQL();               // runs a statement without rows; returns rows affected

    // The last refusal message the server sent while the statement ran (notices of SQLSTATE QV001).
    const QString &mensagemServidor() const { return m_mensagemServidor; }

    // Navigation over the buffered rows
    int recordCount() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    void first() { m_pos = 0; }
    void last() { m_pos = m_rows.isEmpty() ? 0 : m_rows.size() - 1; }
    void next() { if (m_pos < m_rows.size()) ++m_pos; }
    void prior() { if (m_pos > 0) --m_pos; }
    bool eof() const { return m_pos >= m_rows.size(); }
    bool bof() const { return m_pos == 0; }
    int recNo() const { return m_pos; }
    void setRecNo(int row) { m_pos = row; }
    bool locate(const QString &field, const QVariant &value, bool caseInsensitive = false);
    // The first row whose fields hold all the values (compared as locate compares one); the position stays
    // where it was when none does.
    bool locate(const QStringList &fields, const QVariantList &values);

    // Rows read in part: the statement read the columns a list shows, and `completa` reads the whole of
    // one row (its columns' names and values) when a field of that row is first asked for that the list
    // did not read, or a name the query does not have yet. Columns it brings that the statement lacked
    // are added at the end (null in the rows not completed yet). Kept until set again (nullptr: whole rows).
    using CompletaLinha = std::function<void(int row, QStringList &nomes, QVariantList &valores)>;
    void setCompletaLinha(CompletaLinha completa);

    // Columns
    int fieldCount() const { return m_names.size(); }
    QStringList fieldNames() const { return m_names; }
    int fieldIndex(const QString &name) const;   // -1 when absent
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    Field fieldByName(const QString &name) const;   // throws DbError when absent
    Field field(int index) const { return Field(this, index); }
    QVariant value(const QString &name) const { return fieldByName(name).value(); }

    // Raw access for models
    QVariant cell(int row, int col) const;
    void setCell(int row, int col, const QVariant &v);
    FieldFormat &format(int col);
    const FieldFormat &format(int col) const;

private:
    friend class Field;
    int run(bool fetchRows);
    // The statement in positional form and its values in order; throws DbError for a value missing or not sent.
    QString valores(QVariantList &values) const;
    // Reads the rest of `row` when rows are read in part and it is not whole yet (see setCompletaLinha).
    void completa(int row) const;

    Connection *m_conn = nullptr;
    QString m_sql;
    QHash<QString, QVariant> m_params;
    int m_timeout = 0;
    bool m_modoRelatorio = false;
    bool m_active = false;
    QStringList m_names;
    QHash<QString, int> m_index;     // lower-case name -> column
    mutable QHash<QString, int> m_indexPeloNome;   // names as asked for, found once per result
    QVector<QVector<QVariant>> m_rows;
    QVector<FieldFormat> m_formats;
    int m_pos = 0;
    QString m_mensagemServidor;
    CompletaLinha m_completa;
    int m_colunasLidas = 0;            // columns of the statement itself
    QVector<bool> m_linhaCompleta;     // rows read in part: those read whole since
};

// A date format of the program's own form ("dd/mm/yyyy hh:nn": months mm, minutes nn) in Qt's form.
QString formatoDeDataQt(QString formato);

// Formats a value for display with a grid column format ("#,##0.00", "dd/mm/yyyy", ...).
QString formatValue(const QVariant &v, const FieldFormat &f);

} // namespace db
