/*
 * Turns a list of named parameters into a "select * from proc(...)" call and copies the result row
 * back into them. Both execProc and execProcRetornoBruto go through executaChamada, which binds
 * the inputs, opens the query, fills the outputs and keeps the return value; only execProc then
 * turns a -1 into an exception. The query object is created on first use and reused by later
 * calls. Procedure and parameter names are checked against a strict pattern when set, because they
 * are pasted into the SQL, while values travel as bound parameters.
 */
#include "core/db/StoredProc.h"
#include "core/db/Query.h"
#include "core/db/DbError.h"
#include "core/db/Connection.h"

#include <QHash>
#include <QRegularExpression>

namespace db {

// Lets callers write "@idFatura" or "idFatura" for the same parameter; one leading '@' is dropped.
static QString cleanName(const QString &n)
{
    QString s = n.trimmed();
    if (s.startsWith(QLatin1Char('@')))
        s.remove(0, 1);
    return s;
}

// A value the server could not take for a parameter (a date that does not exist, a number too large,
// a text that is no number or date, a text too long) refuses the call like the procedure's own checks
// do: the Portuguese reason, naming the parameter when the server quoted its value. Empty for any other
// failure. A value a table's check refuses is such a refusal too.
static QString motivoValorRecusado(const DbError &e, const QVector<ProcParam> &params)
{
    // Keyed by SQLSTATE. A code that is not here gives an empty reason, and executaChamada then
    // rethrows the original error.
    static const QHash<QString, QString> motivos{
        {QStringLiteral("22001"), QStringLiteral("Texto longo demais")},
        {QStringLiteral("22003"), QStringLiteral("Valor numérico acima do limite aceito")},
        {QStringLiteral("22007"), QStringLiteral("Data ou hora em formato inválido")},
        {QStringLiteral("22008"), QStringLiteral("Data inexistente ou fora do intervalo aceito")},
        {QStringLiteral("22P02"), QStringLiteral("Valor em formato inválido")},
    };
    // A table's own check of a value (Connection names the field and the reason in the first line).
    if (e.sqlState() == QLatin1String("23514") && e.message().startsWith(QStringLiteral("Valor inválido no campo ")))
        return e.message().section(QLatin1Char('\n'), 0, 0).chopped(1) + QStringLiteral("; nada foi gravado.");
    const QString motivo = motivos.value(e.sqlState());
    if (motivo.isEmpty())
        return QString();
    QString parametro;
    // Captures the value quoted at the end of a line: 12x in `invalid input syntax for type
    // integer: "12x"`. The multiline option lets '$' match there even when more lines follow.
    static const QRegularExpression citado(QStringLiteral(": \"(.*)\"$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = citado.match(e.message());
    if (m.hasMatch()) {
        for (const ProcParam &p : params) {
            // Out parameters are not sent and null ones have no text to compare, so neither can be
            // the refused value.
            if (p.dir == ParamDir::Out || p.value.isNull() || p.value.toString() != m.captured(1))
                continue;
            if (!parametro.isEmpty()) {   // two parameters hold the value: name none
                parametro.clear();
                break;
            }
            parametro = p.name;
        }
    }
    return parametro.isEmpty() ? QStringLiteral("%1; nada foi gravado.").arg(motivo)
                               : QStringLiteral("%1 no parâmetro %2; nada foi gravado.").arg(motivo, parametro);
}

StoredProc::StoredProc(const QString &procName, Connection *c) : m_conn(c)
{
    setProcName(procName);
}

StoredProc::~StoredProc() = default;

// Reduces SQL Server style names: "dbo.SPIcntFatura;1" becomes "SPIcntFatura", and "x.dbo.y" or
// "x..y" becomes "x.y". A bad name throws before m_proc changes. An empty one is accepted here and
// refused only when the call runs.
void StoredProc::setProcName(const QString &name)
{
    QString s = name.trimmed();
    const int semi = s.indexOf(QLatin1Char(';'));
    if (semi >= 0)
        s.truncate(semi);
    if (s.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive))
        s.remove(0, 4);
    s.replace(QLatin1String(".dbo."), QLatin1String("."), Qt::CaseInsensitive);
    s.replace(QLatin1String(".."), QLatin1String("."));
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!s.isEmpty() && !valid.match(s).hasMatch())
        throw DbError(QStringLiteral("Nome de procedimento inválido: %1").arg(name));
    m_proc = s;
    m_builtFor.clear();
}

void StoredProc::setConnection(Connection *c)
{
    m_conn = c;
    // A query that already exists was created with the earlier connection, so it has to be
    // switched too.
    if (m_query)
        m_query->setConnection(c);
}

Connection *StoredProc::connection() const { return m_conn ? m_conn : mainConnection(); }

// Declaring a name again, in any letter case, replaces its direction and value but keeps its
// position and first spelling, so the list holds no duplicates.
StoredProc &StoredProc::addParam(const QString &name, ParamDir dir, const QVariant &value)
{
    const QString n = cleanName(name);
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!valid.match(n).hasMatch())
        throw DbError(QStringLiteral("Nome de parâmetro inválido: %1").arg(name));
    const int i = indexOf(n);
    if (i >= 0) {
        m_params[i].dir = dir;
        m_params[i].value = value;
    } else {
        m_params.push_back(ProcParam{n, dir, value});
    }
    m_builtFor.clear();
    return *this;
}

void StoredProc::clearParams()
{
    m_params.clear();
    m_builtFor.clear();
}

int StoredProc::indexOf(const QString &name) const
{
    const QString n = cleanName(name);
    for (int i = 0; i < m_params.size(); ++i)
        if (m_params[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool StoredProc::hasParam(const QString &name) const { return indexOf(name) >= 0; }

StoredProc &StoredProc::setParam(const QString &name, const QVariant &value)
{
    const int i = indexOf(name);
    if (i < 0)
        throw DbError(QStringLiteral("Parâmetro %1 não existe em %2").arg(name, m_proc));
    m_params[i].value = value;
    return *this;
}

QVariant StoredProc::param(const QString &name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw DbError(QStringLiteral("Parâmetro %1 não existe em %2").arg(name, m_proc));
    return m_params[i].value;
}

// Names and directions stay, so the call text remains the same and only the values are blank.
void StoredProc::clearValues()
{
    for (auto &p : m_params)
        p.value = QVariant();
}

// Out parameters are left out because they come back as columns. For SPx with In a, Out b and
// InOut c the text is "select * from SPx(p_a => :a, p_c => :c)".
QString StoredProc::callText() const
{
    QStringList args;
    for (const auto &p : m_params)
        if (p.dir != ParamDir::Out)
            args << QStringLiteral("p_%1 => :%1").arg(p.name);
    return QStringLiteral("select * from %1(%2)").arg(m_proc, args.join(QStringLiteral(", ")));
}

Query &StoredProc::result()
{
    if (!m_query)
        m_query = std::make_unique<Query>(m_conn);
    return *m_query;
}

void StoredProc::executaChamada()
{
    if (m_proc.isEmpty())
        throw DbError(QStringLiteral("Procedimento sem nome."));
    Query &q = result();
    q.close();
    // Cleared before anything can throw, so a failed call does not leave an earlier call's return
    // value behind.
    m_retorno = QVariant();
    const QString text = callText();
    // New values alone do not change the text, so repeated calls skip setSQL and only bind again.
    if (m_builtFor != text) {
        q.setSQL(text);
        m_builtFor = text;
    }
    q.clearParams();
    for (const auto &p : m_params)
        if (p.dir != ParamDir::Out)
            q.bind(p.name, p.value);
    try {
        q.open();
    } catch (const DbError &e) {
        // Only refused values become ProcedimentoRecusado; a bare throw passes other errors on
        // unchanged. The last argument is empty because the reason was worded here, not sent by
        // the procedure.
        const QString motivo = motivoValorRecusado(e, m_params);
        if (motivo.isEmpty())
            throw;
        throw ProcedimentoRecusado(m_proc, motivo, QString());
    }
    // Without a row the outputs keep the values they had and m_retorno stays invalid, which
    // falhou() does not count as failure.
    if (q.isEmpty())
        return;
    q.first();
    for (auto &p : m_params) {
        if (p.dir == ParamDir::In)
            continue;
        // The column is looked for as "p_x" first and then as plain "x"; when neither exists the
        // parameter is left untouched.
        int col = q.fieldIndex(QStringLiteral("p_") + p.name);
        if (col < 0)
            col = q.fieldIndex(p.name);
        if (col >= 0)
            p.value = q.field(col).value();
    }
    int col = q.fieldIndex(QStringLiteral("p_Retorno"));
    if (col < 0)
        col = q.fieldIndex(QStringLiteral("Retorno"));
    if (col >= 0)
        m_retorno = q.field(col).value();
}

// The text of the refusal is the first one available: the server's notice, the caller's
// m_mensagemRecusa, then the generic sentence. The server's part is also passed separately, empty
// or not.
void StoredProc::execProc()
{
    executaChamada();
    if (!falhou())
        return;
    const QString servidor = mensagemServidor();
    QString texto = servidor;
    if (texto.isEmpty())
        texto = m_mensagemRecusa;
    if (texto.isEmpty())
        texto = QStringLiteral("A operação foi recusada sem um motivo informado; nada foi gravado por ela.");
    throw ProcedimentoRecusado(m_proc, texto, servidor);
}

QVariant StoredProc::execProcRetornoBruto()
{
    executaChamada();
    return m_retorno;
}

QString StoredProc::mensagemServidor() const
{
    return m_query ? m_query->mensagemServidor() : QString();
}

bool StoredProc::falhou() const
{
    return m_retorno.isValid() && !m_retorno.isNull() && m_retorno.toInt() == -1;
}

// The direction of an argument counts only when it is new here; a parameter already declared keeps
// its own and just takes the value.
QVariantMap StoredProc::executa(const QList<ArgProc> &args)
{
    for (const ArgProc &a : args) {
        if (hasParam(a.nome))
            setParam(a.nome, a.valor);
        else
            addParam(a.nome, a.dir, a.valor);
    }
    execProc();
    QVariantMap saida;
    for (const ProcParam &p : m_params)
        if (p.dir != ParamDir::In)
            saida.insert(p.name, p.value);
    if (!hasParam(QStringLiteral("Retorno")))
        saida.insert(QStringLiteral("Retorno"), m_retorno);
    return saida;
}

// The parameter must already be declared, since setParam throws for an unknown name. Any exception
// leaves the loop before commit() is reached.
void StoredProc::execProcParaCada(const QString &parametro, const QList<int> &ids)
{
    Connection *c = connection();
    if (!c)
        throw DbError(QStringLiteral("Nenhuma conexão com o banco de dados."));
    Transaction tr(*c);
    for (int id : ids) {
        setParam(parametro, id);
        execProc();
    }
    tr.commit();
}

// The StoredProc lives only for this call, so the outputs are returned as a map of their own.
QVariantMap executaProc(const QString &proc, const QList<ArgProc> &args, Connection *c)
{
    StoredProc sp(proc, c);
    return sp.executa(args);
}

} // namespace db
