/*
 * Reads the server's client sessions into a list, works out who blocks whom and how often each
 * session has been seen, and lets a permitted user end one. Atualiza drives the refresh: it runs
 * the SqlSessoes query, turns rows into TSessao values, makes two passes over them and then asks
 * the server for the blocking levels. The repetition history lives in the object and carries over
 * from one refresh to the next until it is cleared, while the static functions work only on their
 * arguments and the connection. Cor, Compara and TextoSQL then serve the display of the rows that
 * Atualiza stored.
 */
#include "admin/sistemas/MonitorSessoes.h"
#include "core/db/SqlText.h"

#include "core/ServicosPrograma.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QDate>

namespace {

// Pads to two digits and keeps the last two, so 7 gives "07" and 123 gives "23".
QString doisDigitos(qint64 n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0')).right(2);
}

// Server tools show as the server itself.
const char *const kFerramentasDoServidor = "'^(psql|pg_dump|pg_restore|pg_basebackup|pgAdmin|PostgreSQL)'";

} // namespace

// The order here is a contract with Compara, which picks numeric, date or text comparison by
// position: 0, 1, 2, 14 and 17 are numbers and 12 is a date. Moving or inserting a column means
// changing those cases too. A session that is not blocked shows an empty text instead of 0.
QStringList TSessao::colunas() const
{
    return {QString::number(session_id), bloqueador ? QString::number(bloqueador) : QString(), QString::number(nivel),
            nmLogin, nmPessoa, TempoExecutando, TempoLogin, BancoDados, command, host_name, program_name, nnVersao,
            dtAcesso, flUltimoAcesso, rows, status1, status2, QString::number(cont)};
}

// SqlSessoes looks for this text with STRPOS, so it has to match character for character,
// including the padding before each line end. The line breaks also matter to the SQL itself,
// because "--1" comments out the rest of its line.
QString TMonitorSessoes::ConsultaVigiada()
{
    return QStringList{
        QStringLiteral(" SELECT F.cdReferencia, F.dtVencimento, F.vlFatura, B.vlDocumento "),
        QStringLiteral("       ,B.BancoBoleto, B.cdCodBarras, B.dsLinhaDigitavel          "),
        QStringLiteral(" FROM vwFaturaComAcordo F  (NOLOCK) --1                           "),
        QStringLiteral(" JOIN vwBoletoUnificado B  (NOLOCK) ON B.idFatura = F.idFatura    "),
        QStringLiteral(" WHERE F.idFatura       = ")}
        .join(QStringLiteral("\r\n"));
}

// Builds one row per client connection, leaving out the monitor's own and those idle without an
// open transaction. Of several blockers only the lowest pid is kept, and 0 stands for none. The
// pattern of server tools is put in with arg(), which replaces each %1, so another percent sign
// followed by a digit in this text would be taken as a placeholder. The other inputs are bound
// parameters, and an empty servidorApp or palavra switches its test off.
QString TMonitorSessoes::SqlSessoes()
{
    const QString ferramentas = QString::fromLatin1(kFerramentasDoServidor);
    // Process ids are reused, so a segConexao row counts only if it is not older than the backend
    // itself. The start is cut to the second and eased by one more: a backend started at
    // 10:00:05.7 accepts logins from 10:00:04 on. The newest such row wins, and the left joins
    // keep sessions that have no login record.
    return QStringLiteral(
        " SELECT A.pid AS session_id, COALESCE(BL.bloqueador, 0) AS blocking_session_id,\n"
        "        COALESCE(SU.nmLogin, CASE WHEN SU.idPessoa IS NULL AND A.application_name ~ %1 THEN 'POSTGRESQL' END) nmLogin,\n"
        "        COALESCE(SUP.nmPessoa, CASE WHEN SU.idPessoa IS NULL AND A.application_name ~ %1 THEN 'POSTGRESQL' END) nmPessoa,\n"
        "        FLOOR(EXTRACT(EPOCH FROM (clock_timestamp() - A.backend_start)))::bigint sgLogin,\n"
        "        FLOOR(EXTRACT(EPOCH FROM (clock_timestamp() - COALESCE(A.query_start, A.backend_start))))::bigint sgExecutando,\n"
        "        COALESCE(A.datname, 'postgres') BancoDados,\n"
        "        COALESCE(A.query, '') sql_command,\n"
        "        CASE WHEN A.state = 'active' THEN UPPER(SPLIT_PART(REGEXP_REPLACE(LTRIM(A.query), '\\s+', ' ', 'g'), ' ', 1))\n"
        "             ELSE 'AWAITING COMMAND' END command,\n"
        "        CASE WHEN :servidorApp <> '' AND COALESCE(A.client_hostname, HOST(A.client_addr)) = :servidorApp\n"
        "             THEN '*SERVIDOR_APP*' ELSE COALESCE(A.client_hostname, HOST(A.client_addr), '[local]') END host_name,\n"
        "        CASE WHEN A.application_name ~ %1 THEN '*POSTGRESQL*' ELSE A.application_name END program_name,\n"
        "        CASE WHEN A.state = 'active' THEN CASE WHEN A.wait_event_type = 'Lock' OR BL.bloqueador IS NOT NULL THEN 'suspended' ELSE 'running' END END status1,\n"
        "        CASE WHEN A.state = 'active' THEN 'running' ELSE 'sleeping' END status2,\n"
        "        SU.nnVersao,\n"
        "        CASE WHEN SU.flUltimo THEN 'SIM' ELSE 'NÃO' END flUltimoAcesso,\n"
        "        TO_CHAR(SU.dtConexao, 'DD/MM/YYYY') dtAcesso,\n"
        "        CASE WHEN :palavra <> '' AND STRPOS(LOWER(A.query), LOWER(:palavra)) > 0 THEN 1 ELSE 0 END flPalavra,\n"
        "        CASE WHEN STRPOS(A.query, :consultaVigiada) > 0 THEN 1 ELSE 0 END flCorban\n"
        " FROM fnConexoesDoServidor() A\n"
        " LEFT JOIN LATERAL (SELECT MIN(b) bloqueador FROM UNNEST(pg_blocking_pids(A.pid)) b) BL ON TRUE\n"
        " LEFT JOIN LATERAL (SELECT C.idPessoa, C.nmLogin, C.nnVersao, C.dtConexao,\n"
        "                           C.idConexao = (SELECT MAX(C2.idConexao) FROM segConexao C2 WHERE C2.idPessoa = C.idPessoa) flUltimo\n"
        "                      FROM segConexao C\n"
        "                     WHERE C.nnProcesso = A.pid\n"
        "                       AND C.dtConexao >= DATE_TRUNC('second', A.backend_start)::timestamp - INTERVAL '1 second'\n"
        "                     ORDER BY C.idConexao DESC LIMIT 1) SU ON TRUE\n"
        " LEFT JOIN tbgPessoa SUP ON SUP.idPessoa = SU.idPessoa\n"
        " WHERE A.backend_type = 'client backend' AND A.pid <> pg_backend_pid()\n"
        "   AND (A.state IS DISTINCT FROM 'idle' OR A.xact_start IS NOT NULL)\n"
        " ORDER BY COALESCE(BL.bloqueador, 0), A.pid, COALESCE(A.query_start, A.state_change)\n"
        " LIMIT 1000")
        .arg(ferramentas);
}

// Splits the seconds by division and remainder: 93784 is 1 day, 2 hours, 3 minutes and 4 seconds,
// and gives "01 02:03:04.784". Negative input counts as 0, and from 100 days on only the last two
// digits of the days remain. The fixed width lets Compara sort these columns as plain text below
// that limit.
QString TMonitorSessoes::FormataTempo(qint64 s)
{
    if (s < 0)
        s = 0;
    return doisDigitos(s / 86400) + QLatin1Char(' ') + doisDigitos((s / 3600) % 24) + QLatin1Char(':') +
           doisDigitos((s / 60) % 60) + QLatin1Char(':') + doisDigitos(s % 60) + QLatin1Char('.') +
           QString::number(s).rightJustified(3, QLatin1Char('0')).right(3);
}

int TMonitorSessoes::ContaOcorrencias(const QString &sub, const QString &texto)
{
    if (sub.isEmpty() || texto.isEmpty())
        return 0;
    int n = 0;
    // The search resumes after the whole match. Atualiza looks for " 12," in " 12, 12, 15," and
    // gets 2, because each id there has its own leading space and closing comma.
    for (int i = texto.indexOf(sub); i >= 0; i = texto.indexOf(sub, i + sub.size()))
        ++n;
    return n;
}

bool TMonitorSessoes::IdNaLista(int id, const QString &lista)
{
    QString normal = lista;
    // Widening each comma lets a list typed as "12,15" match as well as "12, 15"; extra spaces
    // before an id do no harm, but a space between an id and its comma prevents the match. The
    // delimiters on both sides keep 1 from matching inside 12, and an empty list contains no id.
    normal.replace(QLatin1Char(','), QStringLiteral(", "));
    return (QLatin1Char(' ') + normal + QLatin1Char(',')).contains(QLatin1Char(' ') + QString::number(id) + QLatin1Char(','));
}

// The first test that holds decides, so a highlighted session keeps its highlight even when it is
// sleeping or also contains the searched word.
TCorSessao TMonitorSessoes::Cor(const TSessao &s, const QString &destaque1, const QString &destaque2)
{
    if (IdNaLista(s.session_id, destaque1))
        return TCorSessao::Destaque1;
    if (IdNaLista(s.session_id, destaque2))
        return TCorSessao::Destaque2;
    if (s.flPalavra)
        return TCorSessao::Palavra;
    if (s.flCorban)
        return TCorSessao::ConsultaVigiada;
    if (s.status2 == QLatin1String("sleeping"))
        return TCorSessao::Dormindo;
    return TCorSessao::Normal;
}

// The heading lines are SQL comments, each closed by CR LF, so the whole text can still be run as
// a statement. The wrapper marks are removed wherever they occur, after the trim, so blanks that
// stood inside them remain.
QString TMonitorSessoes::TextoSQL(const TSessao &s)
{
    QString sql = s.sql_command.trimmed();
    sql.remove(QStringLiteral("<?query --"));
    sql.remove(QStringLiteral("--?>"));
    return QStringLiteral("--SESSION ID: ") + QString::number(s.session_id) + QStringLiteral("\r\n") +
           QStringLiteral("--USUÁRIO: ") + s.nmLogin + QStringLiteral(" / ") + s.nmPessoa + QStringLiteral("\r\n") +
           QStringLiteral("--PC/ORIGEM: ") + s.host_name + QStringLiteral(" / ") + s.program_name + QStringLiteral("\r\n") + sql;
}

// Compares the displayed texts from colunas, not the fields. A column outside the list makes the
// rows equal. The result is negative, zero or positive, and the text case need not return exactly
// -1 or 1.
int TMonitorSessoes::Compara(const TSessao &a, const TSessao &b, int coluna)
{
    const QStringList ca = a.colunas(), cb = b.colunas();
    if (coluna < 0 || coluna >= ca.size())
        return 0;
    const QString &x = ca[coluna], &y = cb[coluna];
    switch (coluna) {
    case 0: case 1: case 2: case 14: case 17: {
        // As text "10" would come before "9". An empty cell converts to 0, so sessions without a
        // blocker sort together ahead of the blocked ones.
        const qint64 nx = x.toLongLong(), ny = y.toLongLong();
        return nx < ny ? -1 : (nx > ny ? 1 : 0);
    }
    case 12: {
        const QDate dx = QDate::fromString(x, QStringLiteral("dd/MM/yyyy"));
        const QDate dy = QDate::fromString(y, QStringLiteral("dd/MM/yyyy"));
        // Day-first texts do not sort by date, so they are compared as Julian days: "15/12/2023"
        // comes before "02/01/2024". A missing or unreadable date counts as 0 and sorts first.
        const qint64 jx = dx.isValid() ? dx.toJulianDay() : 0, jy = dy.isValid() ? dy.toJulianDay() : 0;
        return jx < jy ? -1 : (jx > jy ? 1 : 0);
    }
    default:
        return x.compare(y, Qt::CaseInsensitive);
    }
}

// The two lists are parallel: position i of bloqueadores is the blocker of position i of sessoes,
// with 0 for none. The answer has one level per entry of sessoes in the same order, whatever order
// the server returns its rows in, and 0 for a session the server left out.
QVector<int> TMonitorSessoes::NiveisNoServidor(const QVector<int> &sessoes, const QVector<int> &bloqueadores,
                                               db::Connection *conexao)
{
    db::Query q(conexao);
    q.setSQL(QStringLiteral("SELECT session_id, nivel FROM fnNiveisBloqueio(CAST(:sessoes AS integer[]), CAST(:bloqueadores AS integer[]))"));
    q.bind(QStringLiteral("sessoes"), db::ArrayDeChaves(sessoes));
    q.bind(QStringLiteral("bloqueadores"), db::ArrayDeChaves(bloqueadores));
    q.open();
    QHash<int, int> nivel;
    for (q.first(); !q.eof(); q.next())
        nivel.insert(q.fieldByName(QStringLiteral("session_id")).asInteger(), q.fieldByName(QStringLiteral("nivel")).asInteger());
    QVector<int> r;
    for (int s : sessoes)
        r << nivel.value(s);
    return r;
}

// Sessoes is replaced only at the end, so an exception on the way leaves the earlier rows in
// place.
void TMonitorSessoes::Atualiza(db::Connection *conexao, TServicosPrograma *servicos)
{
    db::Query q(conexao);
    q.setSQL(SqlSessoes());
    q.bind(QStringLiteral("palavra"), PalavraQRY.trimmed());
    q.bind(QStringLiteral("consultaVigiada"), ConsultaVigiada());
    q.bind(QStringLiteral("servidorApp"), NomeServidorApp.trimmed());
    if (servicos)
        servicos->SalvaTextoSQL(&q, QStringLiteral("ConexoesAtivas_MontaListaSessoes.sql"));
    q.open();

    QVector<TSessao> lista;
    for (q.first(); !q.eof(); q.next()) {
        TSessao s;
        s.session_id = q.fieldByName(QStringLiteral("session_id")).asInteger();
        s.bloqueador = q.fieldByName(QStringLiteral("blocking_session_id")).asInteger();
        s.nmLogin = q.fieldByName(QStringLiteral("nmLogin")).asString();
        s.nmPessoa = q.fieldByName(QStringLiteral("nmPessoa")).asString();
        s.TempoLogin = FormataTempo(q.fieldByName(QStringLiteral("sgLogin")).asLargeInt());
        s.TempoExecutando = FormataTempo(q.fieldByName(QStringLiteral("sgExecutando")).asLargeInt());
        s.BancoDados = q.fieldByName(QStringLiteral("BancoDados")).asString();
        s.sql_command = q.fieldByName(QStringLiteral("sql_command")).asString();
        s.command = q.fieldByName(QStringLiteral("command")).asString();
        s.host_name = q.fieldByName(QStringLiteral("host_name")).asString();
        s.program_name = q.fieldByName(QStringLiteral("program_name")).asString();
        s.status1 = q.fieldByName(QStringLiteral("status1")).asString();
        s.status2 = q.fieldByName(QStringLiteral("status2")).asString();
        s.nnVersao = q.fieldByName(QStringLiteral("nnVersao")).asString();
        s.flUltimoAcesso = q.fieldByName(QStringLiteral("flUltimoAcesso")).asString();
        s.dtAcesso = q.fieldByName(QStringLiteral("dtAcesso")).asString();
        s.flPalavra = q.fieldByName(QStringLiteral("flPalavra")).asInteger() == 1;
        s.flCorban = q.fieldByName(QStringLiteral("flCorban")).asInteger() == 1;
        lista << s;
    }
    q.close();

    // First pass: blockers and the repetition history.
    ListaSessionsBloqueadores = QStringLiteral("0");
    QVector<int> sessoes, bloqueadores;
    for (const TSessao &s : lista) {
        sessoes << s.session_id;
        bloqueadores << s.bloqueador;
        // The history is extended, not restarted, so after three refreshes a session seen in each
        // of them has three entries here and a cont of 3.
        if (!ListaSessionsRepeticoes.isEmpty())
            ListaSessionsRepeticoes += QStringLiteral(", ");
        ListaSessionsRepeticoes += QString::number(s.session_id);
    }

    // Second pass: who blocks whom, images, warnings and counters.
    Alertas = 0;
    // This needs the first pass to be complete: a blocker may stand before or after the sessions
    // it blocks, and the count must include the current refresh, which makes it at least 1.
    for (TSessao &s : lista) {
        s.imagem = s.bloqueador ? 1 : 0;
        s.nivel = 0;
        // Runs once per blocked session, without stopping at the first match. If 40 blocks 51 and
        // 52, then 40 is added twice to the blockers and raises Alertas by 2. Ids in IgnorarIDs
        // only stay out of Alertas; they are still marked and listed. A session that both waits
        // and blocks ends with image 2.
        for (int b : bloqueadores) {
            if (b != s.session_id)
                continue;
            s.nivel = 1;
            s.imagem = 2;
            ListaSessionsBloqueadores += QStringLiteral(", ") + QString::number(s.session_id);
            if (!IdNaLista(s.session_id, IgnorarIDs))
                ++Alertas;
        }
        s.cont = ContaOcorrencias(QLatin1Char(' ') + QString::number(s.session_id) + QLatin1Char(','),
                                  QLatin1Char(' ') + ListaSessionsRepeticoes + QLatin1Char(','));
    }

    if (!lista.isEmpty()) {
        // The levels from the server overwrite the provisional 0 or 1 set above. Matching by index
        // holds because lista has not been reordered since sessoes was filled.
        const QVector<int> niveis = NiveisNoServidor(sessoes, bloqueadores, conexao);
        for (int i = 0; i < lista.size(); ++i)
            lista[i].nivel = niveis[i];
    }
    Sessoes = lista;
}

// A NULL answer from the server function counts as no right.
bool TMonitorSessoes::PodeFinalizarSessoes(db::Connection *conexao)
{
    db::Query q(conexao);
    q.setSQL(QStringLiteral("SELECT COALESCE(fnPodeFinalizarSessoes(fnUsuarioDaConexao()), FALSE) pode"));
    q.open();
    return q.fieldByName(QStringLiteral("pode")).asBoolean();
}

TFinalizacao TMonitorSessoes::FinalizaSessao(int session_id, bool apenasCancela, db::Connection *conexao)
{
    db::StoredProc sp(QStringLiteral("SPFinalizaSessao"), conexao);
    sp.addParam(QStringLiteral("nnProcesso"), db::ParamDir::In, session_id);
    sp.addParam(QStringLiteral("flApenasCancela"), db::ParamDir::In, apenasCancela);
    // -1 (no right) and -2 (no such session) are answers told apart here, not failures to raise.
    const int r = sp.execProcRetornoBruto().toInt();
    // Only 0 means done and only -1 means no right; -2 and every other value are reported as
    // session not found.
    if (r == 0)
        return TFinalizacao::Finalizada;
    return r == -1 ? TFinalizacao::SemPermissao : TFinalizacao::NaoEncontrada;
}

QVector<TFalhaLogin> TMonitorSessoes::FalhasDeLogin(db::Connection *conexao)
{
    db::Query q(conexao);
    // The window is the last 24 hours from now, not the calendar day. The id breaks ties between
    // failures with the same time, and the COALESCE calls turn a missing person or station into an
    // empty text. The values below fill TFalhaLogin by position, so their order must follow its
    // fields.
    q.setSQL(QStringLiteral(
        " SELECT TO_CHAR(F.dtFalha, 'DD/MM/YYYY HH24:MI:SS') dtFalha, F.nmLogin, COALESCE(P.nmPessoa, '') nmPessoa,"
        "        COALESCE(F.nmEstacao, '') nmEstacao, F.dsMotivo"
        " FROM segFalhaLogin F"
        " LEFT JOIN tbgPessoa P ON P.idPessoa = F.idPessoa"
        " WHERE F.dtFalha >= LOCALTIMESTAMP - INTERVAL '24 hours'"
        " ORDER BY F.dtFalha DESC, F.idFalhaLogin DESC LIMIT 200"));
    q.open();
    QVector<TFalhaLogin> out;
    for (q.first(); !q.eof(); q.next())
        out << TFalhaLogin{q.fieldByName(QStringLiteral("dtFalha")).asString(), q.fieldByName(QStringLiteral("nmLogin")).asString(),
                           q.fieldByName(QStringLiteral("nmPessoa")).asString(), q.fieldByName(QStringLiteral("nmEstacao")).asString(),
                           q.fieldByName(QStringLiteral("dsMotivo")).asString()};
    return out;
}
