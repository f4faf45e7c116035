/*
 * Runs SQL on PostgreSQL through libpq and turns results into Qt values and server errors into
 * DbError with a Portuguese message. run and runBruto both go through runResult, which encodes the
 * values, makes sure the session is usable, prepares or reuses the statement and hands failures to
 * fail. begin, commit and rollback nest through savepoints counted in m_depth, and Transaction
 * ties a level to a scope. The session handle, the prepared statements, the depth and the queue of
 * after-commit callbacks belong together: connect and close reset them as one.
 */
#include "core/db/Connection.h"
#include "core/db/DbError.h"

#include <libpq-fe.h>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <limits>
#include <memory>

namespace db {

namespace {

// Type OIDs of the built-in types the results are converted from.
enum PgTipo : Oid {
    // A type without an entry here reaches callers as QString, through the default branches of
    // pgTipoQt and pgValor. A new one needs a case in both, with the same Qt type, so that null
    // and filled values of a column agree.
    pgBool = 16, pgBytea = 17, pgInt8 = 20, pgInt2 = 21, pgInt4 = 23, pgFloat4 = 700, pgFloat8 = 701,
    pgDate = 1082, pgTime = 1083, pgTimestamp = 1114, pgTimestamptz = 1184, pgNumeric = 1700,
};

// Statements kept prepared per connection; the oldest is released beyond this.
constexpr int kPgMaxPrepared = 300;

const QString kPgSemConexao = QStringLiteral("Nenhuma conexão com o banco de dados.");
const QString kPgPerdida = QStringLiteral(
    "A conexão com o banco de dados foi perdida. Repita a operação: a conexão será refeita automaticamente.");
const QString kPgTransacaoDesfeita = QStringLiteral(
    "A transação foi desfeita por causa de um erro anterior; nada dela foi gravado.");

struct PgResultFree {
    void operator()(PGresult *r) const { PQclear(r); }
};
using PgResultPtr = std::unique_ptr<PGresult, PgResultFree>;

// ------------------------------------------------------------------ values sent

bool pgValorNulo(const QVariant &v)
{
    // In Qt 6 QVariant::isNull does not look inside the held value, so a variant holding a null
    // QString or an invalid QDate gets past this test and is caught by the switch. An empty string
    // that is not null stays a value and is sent as ''.
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString().isNull();
    case QMetaType::QByteArray: return v.toByteArray().isNull();
    case QMetaType::QDate: return v.toDate().isNull();
    case QMetaType::QTime: return !v.toTime().isValid();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    default: return false;
    }
}

// Finite values only: NaN and the infinities are refused before (PgParametros).
QByteArray pgTextoDoDouble(double d) { return QByteArray::number(d, 'g', QLocale::FloatingPointShortest); }

// Local wall-clock time with its offset: a timestamp column keeps the wall clock, a timestamptz the instant.
QByteArray pgTextoDaDataHora(const QDateTime &dt)
{
    const QDateTime local = dt.toLocalTime();
    const int off = local.offsetFromUtc();
    // The sign is written apart, so the division and the remainder work on a positive number: an
    // offset of -12600 s gives 3 hours and 1800 / 60 = 30 minutes, written "-03:30".
    const int a = std::abs(off);
    return (local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + (off < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
            QStringLiteral("%1:%2").arg(a / 3600, 2, 10, QLatin1Char('0')).arg(a % 3600 / 60, 2, 10, QLatin1Char('0')))
        .toLatin1();
}

// Parameters in libpq's form: text values (types inferred by the server), byte arrays as binary bytea.
struct PgParametros {
    // Owns the bytes that ponteiros points into, so this object must outlive the libpq call that
    // uses it. The vectors get their final size before the loop, which keeps the reference to the
    // current element valid.
    QVector<QByteArray> dados;
    QVector<const char *> ponteiros;
    // libpq reads the length only for binary parameters; text ones end at their terminating zero.
    QVector<int> tamanhos;
    QVector<int> formatos;
    // 0 leaves the type for the server to infer from the statement.
    QVector<Oid> tipos;
    QByteArray assinatura;   // one letter per parameter: the statement is prepared per signature

    explicit PgParametros(const QVariantList &valores)
    {
        const int n = valores.size();
        dados.resize(n);
        ponteiros.resize(n);
        tamanhos.resize(n);
        formatos.resize(n);
        tipos.resize(n);
        for (int i = 0; i < n; ++i) {
            const QVariant &v = valores[i];
            formatos[i] = 0;
            tipos[i] = 0;
            // A null pointer is how libpq is told SQL NULL. A null QByteArray still gets the bytea
            // type and the letter 'b', so the same SQL with an empty or a filled blob shares one
            // prepared statement. A blob, a number and a null string give the signature "btt".
            if (pgValorNulo(v)) {
                ponteiros[i] = nullptr;
                tamanhos[i] = 0;
                assinatura += v.typeId() == QMetaType::QByteArray ? 'b' : 't';
                if (v.typeId() == QMetaType::QByteArray)
                    tipos[i] = pgBytea;
                continue;
            }
            QByteArray &d = dados[i];
            switch (v.typeId()) {
            case QMetaType::Bool: d = v.toBool() ? "t" : "f"; break;
            case QMetaType::Double:
            case QMetaType::Float:
                // Reported by position, counted from 1 as in the SQL: the second value is named
                // "$2".
                if (numeroNaoFinito(v))
                    throw DbError(valorNumericoInvalido(QStringLiteral("$%1").arg(i + 1)));
                d = pgTextoDoDouble(v.toDouble());
                break;
            case QMetaType::Int:
            case QMetaType::Short:
            case QMetaType::Long:
            case QMetaType::LongLong: d = QByteArray::number(v.toLongLong()); break;
            case QMetaType::UInt:
            case QMetaType::UShort:
            case QMetaType::ULong:
            case QMetaType::ULongLong: d = QByteArray::number(v.toULongLong()); break;
            case QMetaType::QDate: d = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1(); break;
            case QMetaType::QTime: d = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1(); break;
            case QMetaType::QDateTime: d = pgTextoDaDataHora(v.toDateTime()); break;
            case QMetaType::QByteArray:
                d = v.toByteArray();
                // Binary format sends the bytes as they are, zeros included, with no escaping; the
                // length set below is what delimits them.
                formatos[i] = 1;
                tipos[i] = pgBytea;
                break;
            default:
                if (!v.canConvert<QString>())
                    throw DbError(QStringLiteral("Tipo de valor não aceito como parâmetro: %1").arg(QLatin1String(v.typeName())));
                d = v.toString().toUtf8();
                break;
            }
            assinatura += tipos[i] == pgBytea ? 'b' : 't';
            ponteiros[i] = d.constData();
            tamanhos[i] = int(d.size());
        }
    }
};

// ------------------------------------------------------------------ values received

int pgNumero(const QByteArray &s, int &pos, int digitos)
{
    // Reads at most digitos digits and leaves pos on the first character not taken. The result is
    // -1 when there is no digit at pos, which lets callers tell a missing number from a zero. With
    // "2024-05" and a limit of 9 it returns 2024 and leaves pos at the dash. Nine digits still fit
    // an int.
    int v = 0, lidos = 0;
    while (pos < s.size() && lidos < digitos && s[pos] >= '0' && s[pos] <= '9') {
        v = v * 10 + (s[pos] - '0');
        ++pos;
        ++lidos;
    }
    return lidos ? v : -1;
}

// "HH:MM:SS[.ffffff]" from pos; milliseconds kept.
QTime pgHora(const QByteArray &s, int &pos)
{
    const int h = pgNumero(s, pos, 2);
    // The separator is tested and stepped over in the same condition; the size test before it
    // keeps the index inside the text.
    if (h < 0 || pos >= s.size() || s[pos++] != ':')
        return QTime();
    const int m = pgNumero(s, pos, 2);
    if (m < 0 || pos >= s.size() || s[pos++] != ':')
        return QTime();
    const int sec = pgNumero(s, pos, 2);
    int ms = 0;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        int casas = 0;
        // The fraction can have fewer than three digits or up to six. Digits past the third are
        // counted but dropped, and the loop after this one pads short ones: ".5" gives 5, then 50,
        // then 500 ms, while ".123456" gives 123.
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            if (casas < 3)
                ms = ms * 10 + (s[pos] - '0');
            ++casas;
            ++pos;
        }
        for (; casas < 3; ++casas)
            ms *= 10;
    }
    return QTime(h, m, sec, ms);
}

QDate pgData(const QByteArray &s, int &pos)
{
    // ISO output: "YYYY-MM-DD"; "infinity" and dates before Christ come back invalid.
    const int y = pgNumero(s, pos, 9);
    if (y < 0 || pos >= s.size() || s[pos++] != '-')
        return QDate();
    const int m = pgNumero(s, pos, 2);
    if (m < 0 || pos >= s.size() || s[pos++] != '-')
        return QDate();
    const int d = pgNumero(s, pos, 2);
    // The digits before the mark parse like those of a common date, so without this test
    // "0044-03-15 BC" would come back as the year 44. The whole text is checked because in a
    // timestamp the mark follows the time.
    if (s.endsWith(" BC"))
        return QDate();
    return QDate(y, m, d);
}

QDateTime pgDataHora(const QByteArray &s, bool comFuso)
{
    int pos = 0;
    const QDate d = pgData(s, pos);
    if (!d.isValid() || pos >= s.size() || s[pos++] != ' ')
        return QDateTime();
    const QTime t = pgHora(s, pos);
    // Without an offset the digits are taken as local wall-clock time, the counterpart of what
    // pgTextoDaDataHora sends.
    if (!comFuso)
        return QDateTime(d, t);
    int off = 0;
    // The offset may carry minutes and seconds or just hours, hence the optional parts. For
    // "2024-01-10 12:00:00-03" off is -10800; the clock is first read as UTC and the offset
    // subtracted, giving 15:00 UTC, which is then shown in local time.
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        const int sinal = s[pos++] == '-' ? -1 : 1;
        const int h = pgNumero(s, pos, 2);
        int m = 0, sec = 0;
        if (pos < s.size() && s[pos] == ':') { ++pos; m = pgNumero(s, pos, 2); }
        if (pos < s.size() && s[pos] == ':') { ++pos; sec = pgNumero(s, pos, 2); }
        off = sinal * (h * 3600 + m * 60 + sec);
    }
    return QDateTime(d, t, Qt::UTC).addSecs(-off).toLocalTime();
}

double pgDouble(const QByteArray &s)
{
    if (s == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (s == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (s == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    return s.toDouble();
}

QMetaType pgTipoQt(Oid tipo)
{
    // Gives a null its column type, and must agree with what pgValor returns for the same OID.
    // numeric becomes a double, so digits beyond a double's precision are rounded.
    switch (tipo) {
    case pgBool: return QMetaType::fromType<bool>();
    case pgBytea: return QMetaType::fromType<QByteArray>();
    case pgInt8: return QMetaType::fromType<qlonglong>();
    case pgInt2:
    case pgInt4: return QMetaType::fromType<int>();
    case pgFloat4:
    case pgFloat8:
    case pgNumeric: return QMetaType::fromType<double>();
    case pgDate: return QMetaType::fromType<QDate>();
    case pgTime: return QMetaType::fromType<QTime>();
    case pgTimestamp:
    case pgTimestamptz: return QMetaType::fromType<QDateTime>();
    default: return QMetaType::fromType<QString>();
    }
}

QVariant pgValor(const PGresult *r, int row, int col, Oid tipo)
{
    // A null keeps the column's Qt type. Sent back as a parameter it is still recognised by
    // pgValorNulo, and a null blob is still bound as bytea.
    if (PQgetisnull(r, row, col))
        return QVariant(pgTipoQt(tipo));
    const char *p = PQgetvalue(r, row, col);
    // A view of libpq's buffer, not a copy: it is valid while the PGresult lives and must not
    // leave this function. The branches below build values of their own from it.
    const QByteArray s = QByteArray::fromRawData(p, PQgetlength(r, row, col));
    int pos = 0;
    switch (tipo) {
    case pgBool: return s == "t";
    case pgInt2:
    case pgInt4: return s.toInt();
    case pgInt8: return s.toLongLong();
    case pgFloat4:
    case pgFloat8:
    case pgNumeric: return pgDouble(s);
    case pgDate: return pgData(s, pos);
    case pgTime: return pgHora(s, pos);
    case pgTimestamp: return pgDataHora(s, false);
    case pgTimestamptz: return pgDataHora(s, true);
    case pgBytea:
        // The server writes bytea either as "\x" followed by hex digits or in the older escape
        // form, depending on its bytea_output setting. The escape form is decoded into memory that
        // libpq allocates, so it is copied out and then released with PQfreemem.
        if (s.startsWith("\\x"))
            return QByteArray::fromHex(s.mid(2));
        else {
            size_t n = 0;
            unsigned char *b = PQunescapeBytea(reinterpret_cast<const unsigned char *>(p), &n);
            const QByteArray out(reinterpret_cast<const char *>(b), qsizetype(n));
            PQfreemem(b);
            return out;
        }
    default: return QString::fromUtf8(s.data(), s.size());
    }
}

ResultSet pgResultado(const PGresult *r)
{
    ResultSet out;
    out.commandTag = QString::fromUtf8(PQcmdStatus(const_cast<PGresult *>(r)));
    // PQcmdTuples gives text, "3" for "UPDATE 3", and an empty string for commands that count no
    // rows, which toInt turns into 0.
    out.rowsAffected = QByteArray(PQcmdTuples(const_cast<PGresult *>(r))).toInt();
    // A command that returns no row set ends here with just its tag and count; names and rows stay
    // empty.
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        return out;
    const int nc = PQnfields(r), nr = PQntuples(r);
    QVector<Oid> tipos(nc);
    for (int c = 0; c < nc; ++c) {
        out.names << QString::fromUtf8(PQfname(r, c));
        tipos[c] = PQftype(r, c);
    }
    out.rows.reserve(nr);
    for (int row = 0; row < nr; ++row) {
        QVector<QVariant> linha(nc);
        for (int c = 0; c < nc; ++c) {
            // A blob the same as the row before's (a logo on every row) is decoded once and shared.
            if (tipos[c] == pgBytea && row > 0 && !PQgetisnull(r, row, c) && !PQgetisnull(r, row - 1, c)
                && PQgetlength(r, row, c) == PQgetlength(r, row - 1, c)
                && memcmp(PQgetvalue(r, row, c), PQgetvalue(r, row - 1, c), size_t(PQgetlength(r, row, c))) == 0) {
                // The current row is appended after its columns are filled, so back() is still the
                // previous row.
                linha[c] = out.rows.back()[c];
                continue;
            }
            linha[c] = pgValor(r, row, c, tipos[c]);
        }
        out.rows.push_back(std::move(linha));
    }
    return out;
}

// ------------------------------------------------------------------ errors

QString pgCampo(const PGresult *r, int campo)
{
    // libpq returns a null pointer for a field the error does not carry, which becomes an empty
    // string here.
    return r ? QString::fromUtf8(PQresultErrorField(r, campo)).trimmed() : QString();
}

bool pgPerdeuConexao(const QString &estado)
{
    // Class 08 holds the connection errors and the 57P0x codes cover a server shutting down or
    // ending the session. A cancelled statement, 57014, does not match, so a timeout does not mark
    // the connection as lost.
    return estado.startsWith(QLatin1String("08")) || estado.startsWith(QLatin1String("57P0"));
}

// The Portuguese message of a server error, the server's own text kept below it.
QString pgMensagem(const QString &estado, const QString &primaria, const QString &detalhe)
{
    // A state with no message of its own falls through to the end and returns the server's text
    // alone, which may be empty; fail then supplies a generic sentence.
    QString servidor = primaria;
    if (!detalhe.isEmpty())
        servidor += QLatin1Char('\n') + detalhe;
    auto com = [&](const QString &texto) { return servidor.isEmpty() ? texto : texto + QLatin1Char('\n') + servidor; };
    if (estado == QLatin1String("23505"))
        return com(QStringLiteral("Registro duplicado: já existe um registro com estes dados."));
    // The one SQLSTATE covers both directions of a foreign key, so the wording has to decide, and
    // the server may answer in English or Portuguese. A message starting with "update or delete"
    // means the row is in use; with none of the fragments found, the referenced row is taken as
    // missing.
    if (estado == QLatin1String("23503")) {
        // deleting (or changing the key of) a row others point at, or pointing at a row that does not exist
        const bool emUso = primaria.startsWith(QLatin1String("update or delete")) ||
                           detalhe.contains(QLatin1String("still referenced")) ||
                           primaria.contains(QLatin1String("exclus")) || detalhe.contains(QLatin1String("referenciad"));
        return com(emUso ? QStringLiteral("Este registro não pode ser excluído: ele está em uso em outros cadastros.")
                         : QStringLiteral("Um registro referenciado não existe: verifique os códigos informados."));
    }
    if (estado == QLatin1String("23514")) {
        // the table's own checks of a value: "<column>_finito", "<column>_data", "<column>_nao_negativo", "<column>_faixa", "<column>_tamanho"
        static const QRegularExpression restricao(
            QStringLiteral("\"([a-z0-9_]+)_(finito|data|nao_negativo|faixa|tamanho)\"$"));
        // The constraint name must be the last thing in the message, in double quotes.
        // "preco_venda_faixa" gives the field preco_venda and the kind faixa, so the text reads
        // "Valor inválido no campo preco_venda: fora da faixa aceita." A name outside this pattern
        // gets the general message below.
        const QRegularExpressionMatch m = restricao.match(primaria);
        if (m.hasMatch()) {
            const QString campo = m.captured(1), tipo = m.captured(2);
            const QString motivo = tipo == QLatin1String("finito") ? QStringLiteral("não é um número válido (NaN ou infinito)")
                                   : tipo == QLatin1String("data") ? QStringLiteral("fora do intervalo aceito (01/01/1900 a 31/12/2100)")
                                   : tipo == QLatin1String("nao_negativo") ? QStringLiteral("não pode ser negativo")
                                   : tipo == QLatin1String("faixa") ? QStringLiteral("fora da faixa aceita")
                                                                           : QStringLiteral("longo demais");
            return com(QStringLiteral("Valor inválido no campo %1: %2.").arg(campo, motivo));
        }
        return com(QStringLiteral("Valor inválido: o registro não atende às regras do cadastro."));
    }
    if (estado == QLatin1String("22001"))
        return com(QStringLiteral("Valor longo demais para o campo."));
    if (estado == QLatin1String("22003"))
        return com(QStringLiteral("Valor numérico acima do limite aceito pelo campo."));
    if (estado == QLatin1String("22007"))
        return com(QStringLiteral("Data ou hora em formato inválido."));
    if (estado == QLatin1String("22008"))
        return com(QStringLiteral("Data inexistente ou fora do intervalo aceito."));
    if (estado == QLatin1String("22P02"))
        return com(QStringLiteral("Valor em formato inválido."));
    if (estado == QLatin1String("42501"))
        return com(QStringLiteral("Permissão negada: o usuário não tem acesso a esta operação no banco de dados."));
    if (estado == QLatin1String("57014"))
        return com(QStringLiteral("A operação excedeu o tempo limite e foi cancelada."));
    if (estado == QLatin1String("25P02"))
        return com(kPgTransacaoDesfeita);
    if (pgPerdeuConexao(estado))
        return com(kPgPerdida);
    return servidor;
}

QString pgSemSenha(QString texto, const QString &senha)
{
    // An empty search text matches at each position, so without this test the mask would be
    // inserted all through the message.
    if (!senha.isEmpty())
        texto.replace(senha, QStringLiteral("****"));
    return texto;
}

// Why a connection could not be opened, in Portuguese, libpq's text below.
QString pgFalhaAoConectar(const ConnectionParams &p, const QString &libpq)
{
    const QString alvo = p.describe();
    // A failed connection yields no result and so no SQLSTATE field to read; the wording of
    // libpq's message is what tells the causes apart.
    if (libpq.contains(QLatin1String("certificate")) || libpq.contains(QLatin1String("SSL error")) ||
        libpq.contains(QLatin1String("certificado")))
        return QStringLiteral("A identidade do servidor de banco de dados (%1) não foi confirmada: o certificado dele não "
                              "é reconhecido pela autoridade certificadora configurada (CertificadoCA).\r%2")
            .arg(alvo, libpq);
    if (libpq.contains(QLatin1String("does not support SSL")))
        return QStringLiteral("O servidor de banco de dados (%1) não aceita conexão segura (TLS).\r%2").arg(alvo, libpq);
    // Both texts go in with one arg call, so a percent sign followed by a digit in the first is
    // not taken as a place for the second.
    return QStringLiteral("Não foi possível conectar ao banco de dados (%1).\r%2").arg(alvo, libpq);
}

} // namespace

bool numeroNaoFinito(const QVariant &v)
{
    // Only floating-point variants are examined. Text that spells "NaN" and an invalid variant
    // both give false.
    if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float)
        return false;
    return !std::isfinite(v.toDouble());
}

QString ajustesDeRelatorio(bool local)
{
    // The third argument of set_config: true keeps the setting until the transaction ends, false
    // for the session. The result is a piece of a select list, not a statement, so the caller puts
    // the "select" in front.
    const QString onde = local ? QStringLiteral("true") : QStringLiteral("false");
    return QStringLiteral("set_config('plan_cache_mode', 'force_custom_plan', %1), set_config('work_mem', '64MB', %1)").arg(onde);
}

QString valorNumericoInvalido(const QString &parametro)
{
    return QStringLiteral("Valor numérico inválido (NaN ou infinito) no parâmetro %1.").arg(parametro);
}

// ------------------------------------------------------------------ ConnectionParams

ConnectionParams ConnectionParams::fromServer(const QString &servidor, const QString &database)
{
    ConnectionParams p;
    p.database = database;
    QString s = servidor.trimmed();
    static const QRegularExpression portRe(QStringLiteral("^(.*)[:,](\\d+)$"));
    const auto m = portRe.match(s);
    // The greedy first group splits at the last separator: "srv1:5433" and "srv1,5433" both give
    // host srv1 and port 5433. With no port in the text, the structure's default port stays.
    if (m.hasMatch()) {
        p.host = m.captured(1).trimmed();
        p.port = m.captured(2).toInt();
    } else {
        p.host = s;
    }
    // An empty host would make isLocalSocket true and leave the choice to libpq, so it is
    // replaced: ":5433" becomes localhost on port 5433.
    if (p.host.isEmpty())
        p.host = QStringLiteral("localhost");
    return p;
}

QString ConnectionParams::describe() const
{
    // Builds for example "maria@srv1:5432/loja"; a local socket is shown without a port. The text
    // goes into connection error messages, and the password is not part of it.
    QString d = host;
    if (!isLocalSocket())
        d += QLatin1Char(':') + QString::number(port);
    d += QLatin1Char('/') + database;
    if (!user.isEmpty())
        d = user + QLatin1Char('@') + d;
    return d;
}

bool ConnectionParams::isLocalSocket() const
{
    // libpq takes a host starting with "/" as the directory of a Unix socket and one starting with
    // "@" as an abstract socket; with no host it falls back to its own default.
    return host.isEmpty() || host.startsWith(QLatin1Char('/')) || host.startsWith(QLatin1Char('@'));
}

QString ConnectionParams::effectiveSslMode() const
{
    if (!sslMode.isEmpty())
        return sslMode;
    // verify-full demands a certificate from a known authority that also matches the host name. An
    // explicitly set mode wins over this default.
    return isLocalSocket() ? QStringLiteral("disable") : QStringLiteral("verify-full");
}

// ------------------------------------------------------------------ Connection

Connection::Connection(const QString &name) : m_name(name) {}

Connection::~Connection() { close(); }

// libpq calls this while it is reading the answer to a statement, with the pointer connect
// registered in arg. The message must therefore be cleared before a statement is sent and read
// after it; with several matching notices the last one stays. The registered address is this
// object's, so it has to stay in place while the session is open.
void Connection::onNotice(void *arg, const pg_result *r)
{
    // Procedures tell why they refused with a notice of their own SQLSTATE; every other notice is dropped.
    if (qstrcmp(PQresultErrorField(r, PG_DIAG_SQLSTATE), "QV001") == 0)
        static_cast<Connection *>(arg)->m_serverMessage = pgCampo(r, PG_DIAG_MESSAGE_PRIMARY);
}

void Connection::connect()
{
    QString app = m_params.applicationName;
    app.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")));
    QList<QPair<QByteArray, QByteArray>> opcoes{
        {"host", m_params.host.toUtf8()},
        {"port", QByteArray::number(m_params.port)},
        // Database names are created unquoted, so the server keeps them in lower case.
        {"dbname", m_params.database.toLower().toUtf8()},
        {"connect_timeout", QByteArray::number(m_params.connectTimeout)},
        {"client_encoding", "UTF8"},
        {"sslmode", m_params.effectiveSslMode().toUtf8()},
    };
    // Relies on host being the first entry of the list above. Leaving the keyword out lets libpq
    // use its default.
    if (m_params.host.isEmpty())
        opcoes.removeFirst();
    if (!m_params.user.isEmpty())
        opcoes.append({"user", m_params.user.toUtf8()});
    if (!m_params.password.isEmpty())
        opcoes.append({"password", m_params.password.toUtf8()});
    if (!app.isEmpty())
        opcoes.append({"application_name", app.toUtf8()});
    if (!m_params.sslRootCert.isEmpty())
        opcoes.append({"sslrootcert", m_params.sslRootCert.toUtf8()});
    QVector<const char *> chaves, valores;
    // The pointers lead into the byte arrays of opcoes, so the list is complete before this loop
    // and must live until the connection call returns.
    for (const auto &o : opcoes) {
        chaves << o.first.constData();
        valores << o.second.constData();
    }
    // libpq finds the end of the two arrays by a null keyword.
    chaves << nullptr;
    valores << nullptr;

    // The final 0 keeps libpq from expanding dbname as a connection string, so the name is taken
    // literally.
    PGconn *c = PQconnectdbParams(chaves.constData(), valores.constData(), 0);
    if (!c || PQstatus(c) != CONNECTION_OK) {
        // The error text and the password flag live in the connection object, so both are read
        // before PQfinish frees it. PQfinish is due after a failed attempt as well.
        const QString err = c ? QString::fromUtf8(PQerrorMessage(c)).trimmed() : QString();
        // The server asked for the password we sent and refused the login: a wrong password, an unknown
        // role or one that may not log in (the server tells no more).
        const bool senhaRecusada = c && PQconnectionUsedPassword(c);
        PQfinish(c);
        throw DbError(pgFalhaAoConectar(m_params, pgSemSenha(err, m_params.password)), QString(),
                      senhaRecusada ? QStringLiteral("28P01") : QStringLiteral("08001"));
    }
    PQsetNoticeReceiver(c, &Connection::onNotice, this);
    // The program's statements are short look-ups and bounded sets: compiling them (JIT) costs more than
    // it saves, and a row bound can push a search's estimated cost over the compile threshold.
    PGresult *r = PQexec(c, "set datestyle to 'ISO, DMY'; set client_min_messages to notice; set jit to off");
    // The batch stops at its first failure, so this one status covers the three settings. They
    // matter elsewhere: pgData and pgDataHora parse the ISO form, and onNotice depends on notices
    // being sent.
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    const QString err = pgCampo(r, PG_DIAG_MESSAGE_PRIMARY);
    PQclear(r);
    if (!ok) {
        PQfinish(c);
        throw DbError(pgFalhaAoConectar(m_params, err), QString(), QStringLiteral("08001"));
    }
    // The old handle is given up once its replacement is ready. If an attempt fails earlier, m_pg
    // stays set, and ensureUsable can try again on the next action instead of reporting that there
    // is no connection.
    if (m_pg)
        PQfinish(m_pg);
    m_pg = c;
    // Prepared statements and transactions end with the session, so the bookkeeping of both is
    // emptied here. The generation becomes part of the new statement names.
    ++m_generation;
    m_prepared.clear();
    m_preparedOrder.clear();
    m_depth = 0;
    m_aposConfirmar.clear();
    m_lost = false;
}

void Connection::open()
{
    // Closing first means that a failed open leaves the object closed, not holding the former
    // session.
    close();
    connect();
}

void Connection::close()
{
    if (m_pg)
        PQfinish(m_pg);
    m_pg = nullptr;
    m_depth = 0;
    // Callbacks waiting for a commit are dropped unrun: the server rolls back an open transaction
    // when the session ends.
    m_aposConfirmar.clear();
    m_lost = false;
    m_prepared.clear();
    m_preparedOrder.clear();
}

bool Connection::isOpen() const { return m_pg != nullptr; }

int Connection::backendPid() const { return m_pg && !m_lost ? PQbackendPID(m_pg) : 0; }

// A connection found lost is reopened (same parameters, session settings, no transaction open) before
// the next action; the hook then rebuilds what the server kept for the old session.
void Connection::ensureUsable()
{
    // A connection that was never opened, or was closed, is an error; just one that was open and
    // broke is rebuilt.
    if (!m_pg)
        throw DbError(kPgSemConexao);
    if (!m_lost && PQstatus(m_pg) == CONNECTION_OK)
        return;
    // Set before the attempt so that a failure is remembered and the next action tries again;
    // connect clears it on success.
    m_lost = true;
    m_depth = 0;
    m_aposConfirmar.clear();
    try {
        connect();
    } catch (const DbError &e) {
        throw DbError(kPgPerdida + QLatin1Char('\n') + e.message(), QString(), e.sqlState());
    }
    // By now connect has cleared m_lost and stored a working handle, so statements the hook runs
    // on this connection pass the check above and do not start another reconnection.
    if (m_aoReconectar) {
        try {
            m_aoReconectar(*this);
        } catch (...) {
            m_lost = true;   // the session was not rebuilt: the next action reconnects and tries again
            throw;
        }
    }
}

// Takes ownership of r, frees it and throws, so callers must not touch r afterwards. The fields
// are copied out first because PQclear releases their text. r may be null, when libpq could not
// produce a result; the message then comes from the connection.
void Connection::fail(pg_result *r, const QString &sql)
{
    QString estado = pgCampo(r, PG_DIAG_SQLSTATE);
    const QString primaria = r ? pgCampo(r, PG_DIAG_MESSAGE_PRIMARY) : QString();
    const QString detalhe = pgCampo(r, PG_DIAG_MESSAGE_DETAIL);
    const QString libpq = QString::fromUtf8(PQerrorMessage(m_pg)).trimmed();
    PQclear(r);
    // When the link breaks in the middle of a statement there may be no SQLSTATE, or an unrelated
    // one. 08006 makes the tests below treat it as a lost connection.
    if (PQstatus(m_pg) == CONNECTION_BAD && !pgPerdeuConexao(estado))
        estado = QStringLiteral("08006");
    QString msg = pgMensagem(estado, primaria.isEmpty() ? libpq : primaria, detalhe);
    // The server has dropped the transaction with the session, so the depth goes back to zero and
    // its callbacks are discarded; ensureUsable reconnects on the next action.
    if (pgPerdeuConexao(estado)) {
        m_lost = true;
        m_depth = 0;
        m_aposConfirmar.clear();
    }
    if (msg.isEmpty())
        msg = QStringLiteral("Falha no banco de dados (SQLSTATE %1).")
                  .arg(estado.isEmpty() ? QStringLiteral("desconhecido") : estado);
    throw DbError(msg, sql, estado);
}

pg_result *Connection::execRaw(const QString &sql)
{
    ensureUsable();
    m_serverMessage.clear();
    PGresult *r = PQexec(m_pg, sql.toUtf8().constData());
    const ExecStatusType st = PQresultStatus(r);
    // An empty statement is accepted as success. On failure fail frees the result; otherwise the
    // caller owns it and must clear it.
    if (!r || (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_EMPTY_QUERY))
        fail(r, sql);
    return r;
}

void Connection::exec(const QString &sql) { PQclear(execRaw(sql)); }

QByteArray Connection::preparedName(const QByteArray &sql, const QByteArray &signature, const QVector<Oid> &types)
{
    // The signature holds just the letters b and t, so the first line break ends it and two
    // different pairs cannot give the same key. runResult builds the same key when it discards a
    // statement.
    const QByteArray chave = signature + '\n' + sql;
    const auto it = m_prepared.constFind(chave);
    if (it != m_prepared.constEnd())
        return it.value();
    // The order is that of preparation: finding a statement again does not move it, so a much-used
    // one can be released and is prepared anew on its next use.
    if (m_preparedOrder.size() >= kPgMaxPrepared) {
        const QByteArray velho = m_prepared.take(m_preparedOrder.takeFirst());
        // fails only inside a failed transaction; the name is never used again either way
        PQclear(PQexec(m_pg, ("deallocate " + velho).constData()));
    }
    // In "qv2_15", 2 is the session's generation and 15 the statement counter. A fresh number for
    // each preparation avoids a clash with a name whose release failed.
    const QByteArray nome = "qv" + QByteArray::number(m_generation) + '_' + QByteArray::number(++m_nextStatement);
    PGresult *r = PQprepare(m_pg, nome.constData(), sql.constData(), int(types.size()), types.constData());
    // Recorded after the server accepts it; a rejected statement throws here and leaves no entry
    // behind.
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        fail(r, QString::fromUtf8(sql));
    PQclear(r);
    m_prepared.insert(chave, nome);
    m_preparedOrder << chave;
    return nome;
}

// Runs one statement and returns a result the caller must free. The order is encode the values,
// check the session, apply the settings of this run, execute, undo the settings, and then look at
// the outcome. Failures leave through fail as a DbError.
pg_result *Connection::runResult(const QString &sql, const QVariantList &values, int timeoutSeconds, QString *serverMessage,
                                 bool relatorio)
{
    // values first: one that may not be sent fails before the connection is touched
    const PgParametros par(values);
    ensureUsable();
    // The settings of this run, set before it and undone after it in one round trip each. A report's two are
    // put back as they were (read in the round trip that sets them): inside a transaction both ways are
    // local to it, so a caller's own "set local" of either holds on after the statement.
    QStringList ajustes, desfaz;
    if (timeoutSeconds > 0) {
        // The setting is in milliseconds, so 30 seconds become 30000. The product is computed in
        // 64 bits because an int would overflow from 2147484 seconds on.
        ajustes << QStringLiteral("set statement_timeout = %1").arg(qint64(timeoutSeconds) * 1000);
        desfaz << QStringLiteral("reset statement_timeout");
    }
    const PGTransactionStatusType estado = PQtransactionStatus(m_pg);
    // Asks libpq for the server's state and not m_depth, so a transaction started with plain SQL
    // counts too.
    const bool local = estado == PQTRANS_INTRANS || estado == PQTRANS_INERROR;
    if (relatorio)
        ajustes << QStringLiteral("select current_setting('plan_cache_mode'), current_setting('work_mem'), ")
                       + ajustesDeRelatorio(local);
    QByteArray antes[2];
    if (!ajustes.isEmpty()) {
        PGresult *a = execRaw(ajustes.join(QStringLiteral("; ")));
        // PQexec hands back the result of the last statement, and the select is placed last, after
        // the timeout. Its first two columns are evaluated before the set_config calls, so they
        // hold the former values. They are copied because PQclear frees them.
        if (relatorio && PQresultStatus(a) == PGRES_TUPLES_OK && PQntuples(a) == 1) {
            antes[0] = PQgetvalue(a, 0, 0);
            antes[1] = PQgetvalue(a, 0, 1);
        }
        PQclear(a);
    }
    // The settings end with the run, however it ends (a statement that cannot be prepared throws); inside a
    // failed transaction the undoing fails, and the rollback undoes the set.
    struct Desfaz {
        pg_conn *pg;
        QByteArray sql;
        bool relatorio;
        bool local;
        QByteArray antes[2];
        // Called once explicitly after the statement and again by the destructor. It empties its
        // own work at the end, so the second call does nothing; the destructor matters when
        // preparing throws.
        void agora()
        {
            if (pg && PQstatus(pg) == CONNECTION_OK) {
                // PQexec is used directly because execRaw would clear m_serverMessage, which
                // runResult reads after this, and could throw out of the destructor. The outcome
                // is ignored.
                if (!sql.isEmpty())
                    PQclear(PQexec(pg, sql.constData()));
                if (relatorio) {
                    const char *valores[2] = {antes[0].constData(), antes[1].constData()};
                    PQclear(PQexecParams(pg, local ? "select set_config('plan_cache_mode', $1, true), set_config('work_mem', $2, true)"
                                                   : "select set_config('plan_cache_mode', $1, false), set_config('work_mem', $2, false)",
                                         2, nullptr, valores, nullptr, nullptr, 0));
                }
            }
            sql.clear();
            relatorio = false;
        }
        ~Desfaz() { agora(); }
    } desfazAoSair{m_pg, desfaz.join(QStringLiteral("; ")).toUtf8(), relatorio && !antes[0].isEmpty(), local, {antes[0], antes[1]}};
    // Cleared after the settings were sent, so that what remains is a notice from this statement.
    m_serverMessage.clear();
    const QByteArray texto = sql.toUtf8();
    PGresult *r = nullptr;
    if (values.isEmpty()) {
        // no values: the text may hold several statements
        r = PQexec(m_pg, texto.constData());
    } else {
        for (int tentativa = 0;; ++tentativa) {
            // A refusal to prepare throws from here, past the loop; desfazAoSair then puts the
            // settings back.
            const QByteArray nome = preparedName(texto, par.assinatura, par.tipos);
            r = PQexecPrepared(m_pg, nome.constData(), int(values.size()), par.ponteiros.constData(),
                               par.tamanhos.constData(), par.formatos.constData(), 0);
            // A table changed under a prepared statement: prepare it again (outside a transaction, now).
            if (tentativa == 0 && PQresultStatus(r) == PGRES_FATAL_ERROR &&
                qstrcmp(PQresultErrorField(r, PG_DIAG_SQLSTATE), "0A000") == 0) {
                // Forgetting the key makes the next preparation use a new name. Outside a
                // transaction that happens at once, in a second and last attempt. Inside one the
                // error has already aborted the transaction, so a retry would be refused: the
                // error goes to the caller, and a later call prepares again.
                m_prepared.remove(par.assinatura + '\n' + texto);
                if (m_depth == 0) {
                    PQclear(r);
                    continue;
                }
            }
            break;
        }
    }
    // Undone before the status is examined, since fail throws. r stays readable: a PGresult does
    // not depend on what the connection does next.
    desfazAoSair.agora();
    // Filled in before a failure is raised, so the caller has the procedure's notice even when the
    // call throws.
    if (serverMessage)
        *serverMessage = m_serverMessage;
    const ExecStatusType st = PQresultStatus(r);
    if (!r || (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_EMPTY_QUERY))
        fail(r, sql);
    return r;
}

ResultSet Connection::run(const QString &sql, const QVariantList &values, int timeoutSeconds, QString *serverMessage,
                          bool relatorio)
{
    // The guard frees the result even if converting it throws.
    const PgResultPtr guarda(runResult(sql, values, timeoutSeconds, serverMessage, relatorio));
    return pgResultado(guarda.get());
}

ResultadoBruto Connection::runBruto(const QString &sql, const QVariantList &values, int timeoutSeconds,
                                    QString *serverMessage, bool relatorio)
{
    ResultadoBruto out;
    // The result is held by a shared pointer with its own deleter, so copies of ResultadoBruto
    // share one PGresult and the last one frees it. Nothing is converted here; readers take cells
    // as they need them.
    out.m_r.reset(runResult(sql, values, timeoutSeconds, serverMessage, relatorio), PgResultFree());
    if (PQresultStatus(out.m_r.get()) == PGRES_TUPLES_OK) {
        out.m_linhas = PQntuples(out.m_r.get());
        out.m_colunas = PQnfields(out.m_r.get());
    }
    return out;
}

QString ResultadoBruto::nome(int coluna) const
{
    // An index out of range gives an empty name. The cell readers below make no such check, so
    // their callers must stay within the row and column counts.
    return coluna >= 0 && coluna < m_colunas ? QString::fromUtf8(PQfname(m_r.get(), coluna)) : QString();
}

bool ResultadoBruto::nulo(int linha, int coluna) const
{
    return PQgetisnull(m_r.get(), linha, coluna) != 0;
}

const char *ResultadoBruto::valor(int linha, int coluna) const
{
    // The pointer belongs to the result and ends with it. SQL NULL also reads as an empty string
    // here, so nulo has to be asked to tell the two apart.
    return PQgetvalue(m_r.get(), linha, coluna);
}

int ResultadoBruto::tamanho(int linha, int coluna) const
{
    // Length in bytes of the text form, not in characters or decoded size: a three-byte blob in
    // hex form, "\x010203", counts 8.
    return PQgetlength(m_r.get(), linha, coluna);
}

QVariant ResultadoBruto::convertido(int linha, int coluna) const
{
    return pgValor(m_r.get(), linha, coluna, PQftype(m_r.get(), coluna));
}

void Connection::begin()
{
    // Comes before the depth is read, because reconnecting sets it back to zero and the choice
    // below must see that.
    ensureUsable();
    // The outermost level opens the transaction and deeper ones set savepoints: the second begin
    // finds depth 1 and creates qv_sp1. The depth grows after the server agrees, so a failure
    // leaves it as it was.
    if (m_depth == 0)
        exec(QStringLiteral("begin"));
    else
        exec(QStringLiteral("savepoint qv_sp%1").arg(m_depth));
    ++m_depth;
}

void Connection::commit()
{
    if (m_depth <= 0)
        throw DbError(QStringLiteral("Nenhuma transação aberta para confirmar."));
    if (!m_pg || m_lost || PQstatus(m_pg) != CONNECTION_OK) {
        // the server dropped the transaction with the connection
        m_lost = m_pg != nullptr;
        m_depth = 0;
        m_aposConfirmar.clear();
        throw DbError(kPgPerdida, QStringLiteral("commit"), QStringLiteral("08006"));
    }
    // Lowered first so that the number matches the one begin used: from depth 2 it becomes 1, and
    // qv_sp1 is released. Depth 0 means the real commit.
    --m_depth;
    if (m_depth > 0) {
        exec(QStringLiteral("release savepoint qv_sp%1").arg(m_depth));
        // What the released savepoint queued now belongs to the enclosing level.
        for (AposConfirmar &a : m_aposConfirmar)
            a.nivel = qMin(a.nivel, m_depth);
        return;
    }
    QVector<AposConfirmar> aposConfirmar;
    // Taken out of the member before the commit is sent. If the commit throws or turns out to be a
    // rollback, the callbacks vanish with the local list and do not run.
    aposConfirmar.swap(m_aposConfirmar);
    const PgResultPtr r(execRaw(QStringLiteral("commit")));
    // After an error inside the transaction the server answers COMMIT with a rollback.
    if (qstrcmp(PQcmdStatus(r.get()), "ROLLBACK") == 0)
        throw DbError(kPgTransacaoDesfeita, QStringLiteral("commit"), QStringLiteral("25P02"));
    // The data is stored by now, so an exception from a callback is swallowed: it must not look
    // like a failed commit nor keep the later ones from running. The depth is already 0, so a
    // callback may open a transaction of its own.
    for (AposConfirmar &a : aposConfirmar) {
        try {
            a.f();
        } catch (...) {
        }
    }
}

void Connection::depoisDaConfirmacao(std::function<void()> f)
{
    if (!f)
        return;
    // With no transaction open there is nothing to wait for, so it runs at once, and here its
    // exceptions do reach the caller.
    if (m_depth <= 0) {
        f();
        return;
    }
    // The level lets a rollback drop just what was queued inside the part being undone.
    m_aposConfirmar.append({m_depth, std::move(f)});
}

void Connection::descartaAposConfirmar()
{
    // Drops what was queued deeper than the level the transaction is now at.
    m_aposConfirmar.erase(std::remove_if(m_aposConfirmar.begin(), m_aposConfirmar.end(),
                                         [this](const AposConfirmar &a) { return a.nivel > m_depth; }),
                          m_aposConfirmar.end());
}

void Connection::rollback()
{
    // Without an open transaction this does nothing, unlike commit, which throws.
    if (m_depth <= 0)
        return;
    if (!m_pg || m_lost || PQstatus(m_pg) != CONNECTION_OK) {
        m_lost = m_pg != nullptr;
        m_depth = 0;
        m_aposConfirmar.clear();
        return;
    }
    // Lowered before the queue is trimmed and the name is built. From depth 2 it becomes 1:
    // callbacks of level 2 are dropped, those of level 1 stay, and the server goes back to qv_sp1.
    // The savepoint outlives that; a later begin at this depth sets a newer one of the same name,
    // which takes over.
    --m_depth;
    descartaAposConfirmar();
    if (m_depth == 0)
        exec(QStringLiteral("rollback"));
    else
        exec(QStringLiteral("rollback to savepoint qv_sp%1").arg(m_depth));
}

Transaction::Transaction(Connection &c) : m_conn(c) { m_conn.begin(); }

Transaction::~Transaction()
{
    // A scope left without commit or rollback, by a return or an exception, undoes its level.
    // Errors are swallowed because an exception leaving a destructor would end the program.
    if (!m_done) {
        try { m_conn.rollback(); } catch (...) {}
    }
}

void Transaction::commit()
{
    // Set before the call: the connection lowers its depth even when the commit fails, so a second
    // rollback from the destructor would undo the enclosing level.
    m_done = true;
    m_conn.commit();
}

void Transaction::rollback()
{
    m_done = true;
    m_conn.rollback();
}

} // namespace db

namespace db {

LimiteDeComando::LimiteDeComando(Connection &c, int minutos) : m_conn(c)
{
    // 15 gives '15min'. Zero and negative numbers both become '0min', which PostgreSQL takes as no
    // limit.
    m_conn.exec(QStringLiteral("set statement_timeout = '%1min'").arg(qMax(0, minutos)));
}

LimiteDeComando::~LimiteDeComando()
{
    try {
        // Returns to the session's default, not to a value set by an earlier statement, so nested
        // limits do not restore one another.
        m_conn.exec(QStringLiteral("reset statement_timeout"));
    } catch (const std::exception &) {
        // The connection is gone or its transaction failed: the next connection starts with the role's limit.
    }
}

} // namespace db
