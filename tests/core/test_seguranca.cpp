// The database's privileges: the catalogue keeps every function, table, view and schema in line with the
// roles (the users' group, the pre-login role), and a connection of the group can do no more than that.
#include "tests/support/PgFixture.h"
#include "tests/core/Escritores.h"
#include "tests/support/PgCluster.h"
#include "core/Conexoes.h"
#include "core/AlteracaoSenha.h"
#include "core/PapeisBanco.h"
#include "core/UsuariosDemo.h"
#include "core/db/DbError.h"
#include "core/db/Migrator.h"
#include "core/db/Query.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QElapsedTimer>

#include <libpq-fe.h>

using testsupport::DbTest;

namespace {

// The first column of every row, as text.
QStringList segLinhas(db::Connection &c, const QString &sql)
{
    db::Query q(&c);
    q.setSQL(sql);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.field(0).asString();
    return out;
}

// Runs a statement on the workstation's connection: true when the server refused it for lack of privilege.
bool segRecusa(const QString &sql)
{
    try {
        db::Query q;
        q.setSQL(sql);
        q.execSQL();
        return false;
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.sqlState(), "42501") << sql.toStdString() << ": " << e.message().toStdString();
        return true;
    }
}

// The string literals of a C++ source (plain and raw), its comments left out.
QStringList segTextosDoFonte(const QString &s)
{
    QStringList out;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = s[i];
        if (s.mid(i, 2) == QLatin1String("//")) {
            const qsizetype j = s.indexOf(QLatin1Char('\n'), i);
            i = j < 0 ? n : j;
        } else if (s.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype j = s.indexOf(QLatin1String("*/"), i + 2);
            i = j < 0 ? n : j + 2;
        } else if (c == QLatin1Char('R') && i + 1 < n && s[i + 1] == QLatin1Char('"') &&
                   (i == 0 || !(s[i - 1].isLetterOrNumber() || s[i - 1] == QLatin1Char('_')))) {
            const qsizetype k = s.indexOf(QLatin1Char('('), i + 2);
            const QString fim = QLatin1Char(')') + s.mid(i + 2, k - i - 2) + QLatin1Char('"');
            const qsizetype e = s.indexOf(fim, k + 1);
            out << s.mid(k + 1, e - k - 1);
            i = e < 0 ? n : e + fim.size();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < n && s[j] != c)
                j += s[j] == QLatin1Char('\\') ? 2 : 1;
            if (c == QLatin1Char('"'))
                out << s.mid(i + 1, j - i - 1);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// The schemas of the program as the catalogue sees them, written here apart from the code under test.
const char *const kSegEsquemas = "n.nspname not in ('pg_catalog', 'information_schema') and n.nspname !~ '^pg_'";
const char *const kSegNaoExtensao = "not exists (select 1 from pg_depend d where d.objid = %1 and d.deptype = 'e')";

} // namespace

class Seguranca : public DbTest {};

// Every function of the program runs as its owner with a search_path that puts temporary objects last and
// the program's time zone, and is executed by the users' group exactly when the program calls it; IMMUTABLE
// helpers keep the caller's rights and read no table.
TEST_F(Seguranca, FuncoesDoPrograma)
{
    const QStringList erradas = segLinhas(ownerConnection(), QStringLiteral(
        "select p.oid::regprocedure || ': ' || m.motivo"
        "  from pg_proc p join pg_namespace n on n.oid = p.pronamespace"
        " cross join lateral (values"
        "  (case when not p.prosecdef and p.provolatile <> 'i' then 'sem SECURITY DEFINER' end),"
        "  (case when not coalesce((select c ~* '^search_path=.*,\\s*\"?pg_temp\"?\\s*$' from unnest(p.proconfig) c"
        "                            where c like 'search_path=%'), false) then 'search_path sem pg_temp no fim' end),"
        "  (case when p.proacl is null or exists (select 1 from aclexplode(p.proacl) x where x.grantee = 0)"
        "        then 'executável por PUBLIC' end),"
        "  (case when (p.oid <> 'fnaplicaseguranca()'::regprocedure and p.prorettype <> 'trigger'::regtype"
        "              and p.proname not in (select nmRotina from segRotinaInterna)"
        "              and (p.proname in (select nmRotina from segRotinaPrograma)"
        "                   or p.proname in (select nmRotina from segRotinaPreLogin)))"
        "             <> has_function_privilege('quorvane_usuarios', p.oid, 'EXECUTE')"
        "        then 'EXECUTE do grupo dos usuários' end),"
        "  (case when (p.prosecdef or p.provolatile <> 'i')"
        "             and not coalesce((select c = 'TimeZone=' || fnFusoDoPrograma() from unnest(p.proconfig) c"
        "                                where c ilike 'TimeZone=%'), false) then 'fuso horário não fixado' end)) m (motivo)"
        " where %1 and %2 and p.prokind in ('f', 'p') and m.motivo is not null"
        " order by 1").arg(QLatin1String(kSegEsquemas), QString::fromLatin1(kSegNaoExtensao).arg("p.oid")));
    EXPECT_TRUE(erradas.isEmpty()) << erradas.join('\n').toStdString();

    // The IMMUTABLE exception: such a function names no table or view of the program.
    const QStringList leem = segLinhas(ownerConnection(), QStringLiteral(
        "select p.oid::regprocedure || ' lê ' || c.oid::regclass"
        "  from pg_proc p, pg_class c join pg_namespace n on n.oid = c.relnamespace"
        " where not p.prosecdef and c.relkind in ('r', 'p', 'v', 'm', 'f') and %1 and %2"
        "   and p.pronamespace in (select n.oid from pg_namespace n where %1)"
        "   and p.prosrc ~* ('\\m' || case when n.nspname = 'public' then '' else n.nspname || '\\.' end || c.relname || '\\M')")
        .arg(QLatin1String(kSegEsquemas), QString::fromLatin1(kSegNaoExtensao).arg("p.oid")));
    EXPECT_TRUE(leem.isEmpty()) << leem.join('\n').toStdString();
    EXPECT_EQ(ownerValue("select count(*) from pg_proc where not prosecdef and proname = 'fnsemacento'").toInt(), 1)
        << "the accent-stripping helper stays an invoker";

    // The pre-login role runs exactly what the login window needs before the password, and the helpers that
    // set passwords and roles are nobody's to call.
    const QStringList preLogin = segLinhas(ownerConnection(), QStringLiteral(
        "select distinct p.proname from pg_proc p join pg_namespace n on n.oid = p.pronamespace"
        " where %1 and %2 and has_function_privilege('quorvane_prelogin', p.oid, 'EXECUTE') order by 1")
        .arg(QLatin1String(kSegEsquemas), QString::fromLatin1(kSegNaoExtensao).arg("p.oid")));
    EXPECT_EQ(preLogin, (QStringList{"fnexistelogin", "fnexistemusuarios", "fnfiliaisdologin", "fnfiliaisprelogin",
                                     "fnimagenslogin", "fnversoesdosistema", "spfalhalogin", "sppreparalogin"}));
    for (const char *f : {"fngravasenhadopapel", "fnsincronizapapel", "fnremovepapel", "fnregistrafalhalogin"})
        EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from pg_proc where proname = '%1'"
                                            " and has_function_privilege('quorvane_usuarios', oid, 'EXECUTE')").arg(f)).toInt(), 0) << f;
}

// The pre-login role reads no table, view or sequence of the program and creates nothing; its connection
// may list a login's branches but not read the users.
TEST_F(Seguranca, PreLoginNaoLeTabelas)
{
    // A database made from the template gets the default database rights: the owner's rules set them.
    ownerConnection().exec("select fnAplicaSeguranca()");
    const QStringList acessos = segLinhas(ownerConnection(), QStringLiteral(
        "select c.oid::regclass || ' ' || p"
        "  from pg_class c join pg_namespace n on n.oid = c.relnamespace,"
        "       unnest(array['SELECT', 'INSERT', 'UPDATE', 'DELETE', 'TRUNCATE', 'REFERENCES', 'TRIGGER']) p"
        " where %1 and c.relkind in ('r', 'p', 'v', 'm', 'f', 'S')"
        "   and case when c.relkind = 'S' then p = 'SELECT' and has_sequence_privilege('quorvane_prelogin', c.oid, 'SELECT')"
        "            else has_table_privilege('quorvane_prelogin', c.oid, p)"
        "              or (p in ('SELECT', 'INSERT', 'UPDATE', 'REFERENCES') and has_any_column_privilege('quorvane_prelogin', c.oid, p)) end"
        " union all select 'esquema ' || n.nspname from pg_namespace n"
        "  where %1 and (has_schema_privilege('quorvane_prelogin', n.oid, 'CREATE')"
        "                or (n.nspname <> 'public' and has_schema_privilege('quorvane_prelogin', n.oid, 'USAGE')))"
        " union all select 'banco' where has_database_privilege('quorvane_prelogin', current_database(), 'CREATE')"
        "                             or has_database_privilege('quorvane_prelogin', current_database(), 'TEMPORARY')")
        .arg(QLatin1String(kSegEsquemas)));
    EXPECT_TRUE(acessos.isEmpty()) << acessos.join('\n').toStdString();

    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (7, 'Maria')");
    sql("insert into segUsuario (idPessoa, nmLogin) values (7, 'maria')");
    db::ConnectionParams p = database->params();
    p.user = "quorvane_prelogin";
    ownerConnection().exec(QStringLiteral("alter role quorvane_prelogin password '%1'").arg(papeis::NovoVerificador("pre#1")));
    p.password = "pre#1";
    db::Connection pre("pre");
    pre.setParams(p);
    // The login tests, run beside these, fill the role's connection limit for a few seconds on purpose.
    for (QElapsedTimer espera; ; ) {
        if (!espera.isValid())
            espera.start();
        try {
            pre.open();
            break;
        } catch (const db::DbError &e) {
            if (!e.message().contains(QLatin1String("too many connections")) || espera.elapsed() > 60000)
                throw;
            QThread::msleep(200);
        }
    }
    db::Query q(&pre);
    q.setSQL("select fnExisteLogin('maria') as existe");
    q.open();
    EXPECT_TRUE(q.fieldByName("existe").asBoolean());
    for (const char *s : {"select nmLogin from segUsuario", "select * from tbgFilial", "select fnUsuarioSessao()",
                          "select * from vwUsuarioSenhaGravada", "select p_Retorno from SPDsegUsuario(7)"}) {
        db::Query r(&pre);
        r.setSQL(s);
        try {
            r.open();
            ADD_FAILURE() << s << ": the pre-login role was let through";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.sqlState(), "42501") << s << ": " << e.message().toStdString();
        }
    }
    EXPECT_EQ(ownerValue("select count(*) from segUsuario").toInt(), 1);
}

// The users' group writes nothing directly, creates nothing, and reads every table and view; no role of
// the program is more than it needs, and the owner owns every object of the program.
TEST_F(Seguranca, EstacaoSomenteLeTabelas)
{
    const QStringList escritas = segLinhas(ownerConnection(), QStringLiteral(
        "select c.oid::regclass || ' ' || p"
        "  from pg_class c join pg_namespace n on n.oid = c.relnamespace,"
        "       unnest(array['INSERT', 'UPDATE', 'DELETE', 'TRUNCATE', 'REFERENCES', 'TRIGGER', 'USAGE']) p"
        " where %1 and case when c.relkind = 'S' then p in ('USAGE', 'UPDATE') and has_sequence_privilege('quorvane_usuarios', c.oid, p)"
        "                   when p = 'USAGE' then false"
        "                   else has_table_privilege('quorvane_usuarios', c.oid, p)"
        "                     or (p in ('INSERT', 'UPDATE', 'REFERENCES')"
        "                         and has_any_column_privilege('quorvane_usuarios', c.oid, p)) end"
        " union all select 'esquema ' || n.nspname from pg_namespace n"
        "  where %1 and has_schema_privilege('quorvane_usuarios', n.oid, 'CREATE')"
        " union all select 'banco' where has_database_privilege('quorvane_usuarios', current_database(), 'CREATE')")
        .arg(QLatin1String(kSegEsquemas)));
    EXPECT_TRUE(escritas.isEmpty()) << escritas.join('\n').toStdString();

    const QStringList ilegiveis = segLinhas(ownerConnection(), QStringLiteral(
        "select c.oid::regclass::text from pg_class c join pg_namespace n on n.oid = c.relnamespace"
        " where %1 and c.relkind in ('r', 'p', 'v', 'm')"
        "   and not has_any_column_privilege('quorvane_usuarios', c.oid, 'SELECT')").arg(QLatin1String(kSegEsquemas)));
    EXPECT_TRUE(ilegiveis.isEmpty()) << ilegiveis.join('\n').toStdString();

    EXPECT_EQ(ownerValue("select string_agg(rolname || ':' || rolcanlogin || rolsuper || rolcreaterole || rolcreatedb, ' '"
                         " order by rolname) from pg_roles where rolname like 'quorvane\\_%' and rolname <> 'quorvane_teste'").toString(),
              "quorvane_dono:truefalsetruefalse quorvane_leitor:falsefalsefalsefalse quorvane_prelogin:truefalsefalsefalse"
              " quorvane_usuarios:falsefalsefalsefalse");
    const QStringList alheios = segLinhas(ownerConnection(), QStringLiteral(
        "select c.oid::regclass || ' de ' || c.relowner::regrole"
        "  from pg_class c join pg_namespace n on n.oid = c.relnamespace"
        " where %1 and %2 and c.relowner <> 'quorvane_dono'::regrole"
        " union all select p.oid::regprocedure || ' de ' || p.proowner::regrole"
        "  from pg_proc p join pg_namespace n on n.oid = p.pronamespace"
        " where %1 and %3 and p.proowner <> 'quorvane_dono'::regrole"
        // the rule variables' commands run as the role that may only read
        "   and not (p.proname = 'fnexecutacomandovariavel' and p.proowner = 'quorvane_leitor'::regrole)"
        " union all select 'banco de ' || datdba::regrole from pg_database"
        "  where datname = current_database() and datdba <> 'quorvane_dono'::regrole")
        .arg(QLatin1String(kSegEsquemas), QString::fromLatin1(kSegNaoExtensao).arg("c.oid"),
             QString::fromLatin1(kSegNaoExtensao).arg("p.oid")));
    EXPECT_TRUE(alheios.isEmpty()) << alheios.join('\n').toStdString();
}

// Writes through the workstation's connection are refused and change nothing.
TEST_F(Seguranca, EscritaDiretaRecusada)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (7, 'Maria')");
    sql("insert into segUsuario (idPessoa, nmLogin, dsSenha) values (7, 'maria', 'X')");
    for (const char *s : {"insert into tbgPessoa (nmPessoa) values ('Intrusa')",
                          "update segUsuario set dsSenha = 'Y' where idPessoa = 7",
                          "update segUsuario set nmLogin = 'admin' where idPessoa = 7",
                          "delete from segUsuario where idPessoa = 7",
                          "truncate cntParametro",
                          "create table public.tstIntrusa (id integer)",
                          "create function public.fnIntrusa() returns integer language sql as 'select 1'",
                          "create schema intruso"}) {
        EXPECT_TRUE(segRecusa(QString::fromLatin1(s))) << s;
    }
    EXPECT_EQ(ownerValue("select count(*) from tbgPessoa").toInt(), 1);
    EXPECT_EQ(ownerValue("select nmLogin || ' ' || dsSenha from segUsuario where idPessoa = 7").toString(), "maria X");
}

// Every registered secret column is unreadable, the rest of its table is, and a view that carries a secret
// under its own name (also through another view) hides it the same way once the owner's rules ran.
TEST_F(Seguranca, ColunasSecretasIlegiveis)
{
    const QStringList registradas = segLinhas(ownerConnection(),
        "select s.nmEsquema || '.' || s.nmTabela || '.' || s.nmColuna || '.' ||"
        " (select count(*) from information_schema.columns c where c.table_schema = lower(s.nmEsquema)"
        "   and c.table_name = lower(s.nmTabela) and c.column_name = lower(s.nmColuna))"
        " from segColunaSecreta s order by 1");
    for (const char *r : {"public.segUsuario.dsSenha", "public.tbgEmpresa.dsSenha", "public.tbgEmpresa.dsSenhaAssinatura",
                          "public.tbgEmpresa.dsSenhaPosVenda", "public.tbgPessoaJuridica.dsSenha"})
        EXPECT_TRUE(registradas.contains(QLatin1String(r) + ".1")) << r << " registered and present";
    for (const QString &r : registradas) {
        const QStringList p = r.split('.');
        EXPECT_EQ(p[3], "1") << r.toStdString() << ": no such column, the entry protects nothing";
        EXPECT_TRUE(segRecusa(QStringLiteral("select %1 from %2.%3").arg(p[2], p[0], p[1]))) << r.toStdString();
    }
    EXPECT_TRUE(segRecusa("select * from segUsuario"));
    EXPECT_FALSE(segRecusa("select idPessoa, nmLogin, dtVencimentoSenha from segUsuario"));
    EXPECT_FALSE(segRecusa("select idEmpresa, dsEmail, dsHost from tbgEmpresa"));
    EXPECT_FALSE(segRecusa("select flSenhaGravada from vwUsuarioSenhaGravada")) << "a flag is no secret";

    sql("create view vwTstUsuario as select U.idPessoa, U.nmLogin, U.dsSenha from segUsuario U;"
        "create view vwTstUsuario2 as select V.nmLogin, V.dsSenha from vwTstUsuario V");
    for (const char *v : {"vwTstUsuario", "vwTstUsuario2"}) {
        EXPECT_TRUE(segRecusa(QStringLiteral("select dsSenha from %1").arg(v))) << v;
        EXPECT_FALSE(segRecusa(QStringLiteral("select nmLogin from %1").arg(v))) << v;
    }
}

// A temporary table (or a stand-in of any kind) the workstation creates under a name a function uses
// changes neither what the function reads nor what it writes.
TEST_F(Seguranca, TabelaTemporariaNaoDesviaProcedimentos)
{
    sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ'), (2, 'CENTRO')");
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (7, 'Maria')");
    sql("insert into segUsuario (idPessoa, nmLogin, idFilial) values (7, 'maria', 1)");
    sql("insert into segVisibilidadeFilial values (7, 2)");
    entraComo(7, "maria");
    db::Connection &c = DM->ADOConnection1;
    c.exec("create temp table segUsuario (idPessoa integer, nmLogin varchar(50), idFilial integer, nmPapel varchar(63));"
           "insert into segUsuario values (7, 'maria', 1, 'outro'), (8, 'intrusa', 1, session_user);"
           "create temp table segConexao (idConexao integer, idPessoa integer, nnProcesso integer, dtConexao timestamp);"
           "insert into segConexao values (1, 7, pg_backend_pid(), localtimestamp);"
           "create temp table tmpNiveis (sid integer, bloq integer, niv integer);"
           "insert into tmpNiveis values (-1, -1, -1)");

    // Written: the real row, not the stand-in.
    liberaRotina("SPUsegUsuario_idFilial");
    EXPECT_EQ(Local->Volte("select p_Retorno from SPUsegUsuario_idFilial(7, 2)", "p_Retorno").toInt(), 0);
    EXPECT_EQ(ownerValue("select idFilial from segUsuario where idPessoa = 7").toInt(), 2);
    EXPECT_EQ(Local->Volte("select idFilial from pg_temp.segUsuario", "idFilial").toInt(), 1);
    // Read: the connection's user, whatever the stand-ins say.
    EXPECT_EQ(Local->Volte("select fnUsuarioDaConexao() as id", "id").toInt(), 7);
    // A function that once kept its work in a temporary table leaves the caller's alone.
    db::Query q;
    q.setSQL("select string_agg(nivel::text, ',' order by session_id) as n from fnNiveisBloqueio('{10,20}', '{0,10}')");
    q.open();
    EXPECT_EQ(q.fieldByName("n").asString(), "1,2");
    EXPECT_EQ(Local->Volte("select count(*) as n from pg_temp.tmpNiveis where sid = -1", "n").toInt(), 1);
}

// A routine that keeps its work in a temporary table stops, with a message, when the workstation created a
// table of that name beforehand: the caller's trigger on it never runs with the owner's rights. Without the
// stand-in the same call runs.
TEST_F(Seguranca, TemporariaDoChamadorNaoRodaComoDono)
{
    sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ')");
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (7, 'Maria')");
    sql("insert into segUsuario (idPessoa, nmLogin, idFilial) values (7, 'maria', 1)");
    entraComo(7, "maria", {109000032, 119020000});
    db::Connection &c = DM->ADOConnection1;
    c.exec("create function pg_temp.fnGatilhoIntruso() returns trigger language plpgsql as"
           " $f$ begin raise exception 'gatilho rodou como %', current_user; end $f$");
    const struct {
        const char *tabela, *colunas, *chamada;
    } casos[] = {
        {"tmpFaturaReceita",
         "idFatura integer, vlPago numeric, papel integer, idTipoFatura integer, idRegional integer, idGrupo integer,"
         " periodo timestamp",
         "select count(*) from fnReceitaRegional(1, 1, date '2024-01-01', date '2024-01-31', 0, null, null, null,"
         " null, null, null, null)"},
        {"tmpRetornoCobranca",
         "i integer, linha integer, nnCobranca bigint, cd varchar, dtOc date, vl numeric, dtPg date, contrato bigint,"
         " cob integer, fat integer",
         "select p_Retorno from SPIcntArquivoCobrancaRet('R.RET', 1, '{1}', '{99}', '{00}', null, null, null, null)"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.tabela);
        c.exec(QStringLiteral("create temp table %1 (%2); grant all on %1 to public;"
                              "create trigger t before insert or update or delete or truncate on %1"
                              " for each statement execute function pg_temp.fnGatilhoIntruso()")
                   .arg(QLatin1String(k.tabela), QLatin1String(k.colunas)));
        try {
            c.exec(QLatin1String(k.chamada));
            ADD_FAILURE() << "the routine ran over the caller's table";
        } catch (const db::DbError &e) {
            EXPECT_FALSE(e.message().contains("gatilho")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("já tem uma tabela temporária \"%1\"").arg(k.tabela)))
                << e.message().toStdString();
        }
        c.exec(QStringLiteral("drop table pg_temp.%1").arg(QLatin1String(k.tabela)));
        EXPECT_NO_THROW(c.exec(QLatin1String(k.chamada)));
    }
}

// The program, the runner of migrations and the demo data refuse a superuser's connection.
TEST_F(Seguranca, SuperusuarioRecusado)
{
    db::Connection su(QStringLiteral("qv_test_superusuario"));
    try {
        AbreConexaoDoPrograma(su, testsupport::serverParams(database->name()), QStringLiteral("Conexao.Principal"));
        FAIL() << "a superuser connection was accepted";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().contains("superusuário")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("usuário da estação e a sua senha na seção \"Conexao.Principal\""))
            << e.message().toStdString();
    }
    EXPECT_FALSE(su.isOpen());

    su.setParams(testsupport::serverParams(database->name()));
    su.open();
    EXPECT_THROW(db::Migrator(su).migrate(), db::DbError);
    EXPECT_THROW(db::Migrator(su).seed(), db::DbError);

    db::Connection estacao(QStringLiteral("qv_test_estacao"));
    AbreConexaoDoPrograma(estacao, database->params(), QStringLiteral("Conexao.Principal"));
    EXPECT_TRUE(estacao.isOpen());
}

// What a later migration adds is brought in line by the runner: its function runs as the owner for the
// workstation, its table is readable but for the column it registers as secret.
TEST_F(Seguranca, MigracaoPosteriorCoberta)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("migrations"));
    for (const QString &f : QDir(db::Migrator::findDbFolder() + "/migrations").entryList({"*.sql"}, QDir::Files))
        QFile::copy(db::Migrator::findDbFolder() + "/migrations/" + f, dir.filePath("migrations/" + f));
    QFile f(dir.filePath("migrations/9999_tst.sql"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("create table tstNovo (id integer, dsToken varchar(20));"
            "insert into tstNovo values (1, 'abc');"
            "insert into segColunaSecreta (nmEsquema, nmTabela, nmColuna) values ('public', 'tstNovo', 'dsToken');"
            "create function SPDtstNovo(p_id integer, out p_Retorno integer) language plpgsql as"
            " $$ begin delete from tstNovo where id = p_id; p_Retorno := 0; end $$;"
            "create function fnTstAjudante() returns integer language plpgsql as $$ begin delete from tstNovo; return 0; end $$;"
            "insert into segRotinaPrograma (nmRotina) values ('spdtstnovo');");
    f.close();
    EXPECT_EQ(db::Migrator(ownerConnection(), dir.path()).migrate(), QStringList{"9999_tst.sql"});

    EXPECT_FALSE(segRecusa("select id from tstNovo"));
    EXPECT_TRUE(segRecusa("select dsToken from tstNovo"));
    EXPECT_TRUE(segRecusa("delete from tstNovo"));
    EXPECT_TRUE(segRecusa("select fnTstAjudante()")) << "a routine the program does not call is nobody's";
    EXPECT_EQ(Local->Volte("select p_Retorno from SPDtstNovo(1)", "p_Retorno").toInt(), 0);
    EXPECT_EQ(ownerValue("select count(*) from tstNovo").toInt(), 0);
}

// The role's password reaches the server only as the verifier PostgreSQL keeps.
TEST(PapeisBanco, VerificadorScram)
{
    QByteArray sal;
    for (char i = 0; i < 16; ++i)
        sal.append(i);
    EXPECT_EQ(papeis::VerificadorScram("pencil", sal),
              "SCRAM-SHA-256$4096:AAECAwQFBgcICQoLDA0ODw==$zHCdol2044/ZyWzPLi7oxApCkamKw9Z+E4U/QApd/5Y=:"
              "dd5peBOitVnLNFu7VmwP+HiDaaw4OUCv396eVCWhYiE=");
}

// The demo administrator's password: every character class the password rule asks for, none of them
// in a fixed place, and no two alike.
TEST(PapeisBanco, SenhaComplexaSemPosicoesFixas)
{
    QSet<QString> senhas;
    QSet<int> posicoesDoSimbolo, posicoesDoDigito;
    QSet<QString> finais;
    for (int i = 0; i < 200; ++i) {
        const QString s = papeis::SenhaComplexa(12);
        ASSERT_EQ(s.size(), 12);
        int maiusculas = 0, minusculas = 0, digitos = 0, simbolos = 0;
        for (int j = 0; j < s.size(); ++j) {
            const QChar c = s[j];
            if (c.isUpper()) ++maiusculas;
            else if (c.isLower()) ++minusculas;
            else if (c.isDigit()) { ++digitos; posicoesDoDigito << j; }
            else { ++simbolos; posicoesDoSimbolo << j; }
        }
        EXPECT_TRUE(maiusculas && minusculas && digitos && simbolos) << s.toStdString();
        EXPECT_EQ(VerificaComplexidade(s), 3) << "the hardest level of the password rule";
        senhas << s;
        finais << s.right(3);
    }
    EXPECT_EQ(senhas.size(), 200);
    EXPECT_GT(finais.size(), 150) << "the end is as random as the rest";
    EXPECT_GT(posicoesDoSimbolo.size(), 8);
    EXPECT_GT(posicoesDoDigito.size(), 8);
}

namespace {

// What one pass over the routines the users' group may run found: the calls that wrote a row, and those
// that came back without writing but left their open transaction holding a row lock (an assigned
// transaction id) or an advisory lock, as a second connection sees it in pg_locks, each with the server's
// reason for the refusal.
struct Varredura {
    QStringList gravaram, travaram;
    int comChaves = 0;
};

// Calls every routine the users' group may run (but those declared as run by every logged user) on the
// connection c, with plausible arguments of its types; a routine whose parameters name keys (p_idX) is
// called a second time with the latest key of the table keyed by idX (the one its name speaks of first),
// so that a writer finding no row for the plain arguments still shows. Each call runs in its own
// transaction, left open while the owner's connection looks at its locks, and is then rolled back.
Varredura segVarreRotinas(db::Connection &dono, db::Connection &c)
{
    const QString valor = QStringLiteral(
        "case when t.typcategory = 'N' then '1'"
        "     when t.typcategory = 'S' then '''x'''"
        "     when t.typcategory = 'B' then 'true'"
        "     when t.oid = 'date'::regtype then 'current_date'"
        "     when t.typcategory = 'D' then 'localtimestamp'"
        "     when t.oid = 'bytea'::regtype then '''\\x00'''"
        "     when t.typcategory = 'A' and e.typcategory = 'N' then '''{1}'''"
        "     when t.typcategory = 'A' then '''{x}'''"
        "     when t.typcategory = 'U' and t.typname like 'json%' then '''{}'''"
        "     else 'null' end");
    // The latest key of the table whose one-column primary key the integer parameter p_idX names.
    const QString chave = QStringLiteral(
        "case when t.oid in ('int2'::regtype, 'int4'::regtype, 'int8'::regtype) and p.proargnames[a.ord] ~* '^p_id'"
        "     then (select format('(select max(%I) from %s)', k.attname, k.tabela)"
        "             from (select ca.attname, c.oid::regclass::text as tabela, c.relname"
        "                     from pg_constraint x join pg_class c on c.oid = x.conrelid"
        "                     join pg_attribute ca on ca.attrelid = c.oid and ca.attnum = x.conkey[1]"
        "                    where x.contype = 'p' and cardinality(x.conkey) = 1"
        "                      and ca.attname = lower(substr(p.proargnames[a.ord], 3))) k"
        "            order by strpos(p.proname, k.relname) = 0, length(k.relname), k.tabela limit 1) end");
    const QString argumentos = QStringLiteral(
        "coalesce((select string_agg(%1 || '::' || format_type(t.oid, null), ', ' order by a.ord)"
        "            from unnest(coalesce(p.proallargtypes, p.proargtypes::oid[])) with ordinality a (tipo, ord)"
        "            join pg_type t on t.oid = a.tipo left join pg_type e on e.oid = t.typelem"
        "           where p.proargmodes is null or p.proargmodes[a.ord] in ('i', 'b')"
        "              or (p.prokind = 'p' and p.proargmodes[a.ord] = 'o')), '')");
    db::Query q(&dono);
    q.setSQL(QStringLiteral(
        "select p.proname, p.prokind,"
        "       format('%I.%I', n.nspname, p.proname) as nome,"
        "       %1 as argumentos, %2 as comChaves"
        "  from pg_proc p join pg_namespace n on n.oid = p.pronamespace"
        " where %3 and %4 and p.prokind in ('f', 'p') and p.prorettype <> 'trigger'::regtype"
        "   and has_function_privilege('quorvane_usuarios', p.oid, 'EXECUTE')"
        "   and coalesce(obj_description(p.oid, 'pg_proc'), '') not like 'Sem código de operação:%'"
        " order by 1")
                 .arg(argumentos.arg(valor), argumentos.arg(QStringLiteral("coalesce(%1, %2)").arg(chave, valor)),
                      QLatin1String(kSegEsquemas), QString::fromLatin1(kSegNaoExtensao).arg("p.oid")));
    q.open();
    EXPECT_GT(q.recordCount(), 100);
    auto escritas = [&c] {
        db::Query e(&c);
        e.setSQL("select coalesce(sum(n_tup_ins + n_tup_upd + n_tup_del), 0)::bigint as n from pg_stat_xact_user_tables");
        e.open();
        return e.field(0).asLargeInt();
    };
    const QString travas = QStringLiteral(
        "select coalesce(string_agg(distinct locktype, ', '), '') from pg_locks"
        " where pid = %1 and granted and locktype in ('transactionid', 'advisory', 'tuple')")
                               .arg(segLinhas(c, QStringLiteral("select pg_backend_pid()")).value(0));
    Varredura v;
    for (q.first(); !q.eof(); q.next()) {
        const QString nome = q.fieldByName("nome").asString();
        QStringList listas{q.fieldByName("argumentos").asString()};
        if (q.fieldByName("comChaves").asString() != listas.first()) {
            listas << q.fieldByName("comChaves").asString();
            ++v.comChaves;
        }
        for (const QString &args : listas) {
            const QString chamada = q.fieldByName("prokind").asString() == "p"
                                        ? QStringLiteral("call %1(%2)").arg(nome, args)
                                        : QStringLiteral("select * from %1(%2)").arg(nome, args);
            c.exec("begin; set local statement_timeout = '5s'");
            const qint64 antes = escritas();
            bool ok = true;
            QString aviso;
            try {
                c.run(chamada, {}, 0, &aviso);
            } catch (const db::DbError &) {
                ok = false;   // refused with an error: nothing of it stays, its locks went with it
            }
            if (ok && escritas() > antes) {
                v.gravaram << chamada;
            } else if (ok) {
                const QString presas = segLinhas(dono, travas).value(0);
                if (!presas.isEmpty())
                    v.travaram << chamada + QStringLiteral("  [") + presas + QStringLiteral("] ") + aviso;
            }
            c.exec("rollback");
        }
    }
    return v;
}

} // namespace

// A user without any operation code, on a database with the demo rows: no routine writes a row, unless it
// is declared (in its catalogue comment) as one every logged user may run, with the reason; and none that
// refuses leaves a lock behind for the rest of the caller's transaction (the legitimate edit would wait on
// it until its lock timeout).
TEST_F(Seguranca, UsuarioSemDireitosNaoGravaNada)
{
    db::Migrator(ownerConnection()).seed({{"ADMIN_SENHA_MD5", QStringLiteral("0123456789ABCDEF0123456789ABCDEF")}});
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (900, 'Sem Direitos')");
    entraComo(900, "zero");
    const Varredura v = segVarreRotinas(ownerConnection(), DM->ADOConnection1);
    EXPECT_GT(v.comChaves, 100) << "routines called again with existing keys";
    EXPECT_TRUE(v.gravaram.isEmpty()) << v.gravaram.size() << " routine(s) wrote for a user without any code:\n"
                                      << v.gravaram.join('\n').toStdString();
    EXPECT_TRUE(v.travaram.isEmpty()) << v.travaram.size() << " routine(s) refused a user without any code but held a lock:\n"
                                      << v.travaram.join('\n').toStdString();
}

// A user holding every code of the demo administrator but working for a branch no demo row belongs to: a
// routine that refuses because the row is another branch's holds no lock afterwards, so the branch check
// comes before the row's lock and one branch's user cannot stall another's. (A refusal for the row's state,
// found under the lock of a row the user may change, is the rule's order and stays.)
TEST_F(Seguranca, UsuarioDeOutraFilialNaoTravaNada)
{
    db::Migrator(ownerConnection()).seed({{"ADMIN_SENHA_MD5", QStringLiteral("0123456789ABCDEF0123456789ABCDEF")}});
    sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (9901, 'FILIAL SEM REGISTROS')");
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (901, 'Outra Filial')");
    sql("insert into segUsuario (idPessoa, nmLogin, idFilial) values (901, 'outrafilial', 9901)");
    sql("insert into segUsuarioVevev (idPessoa, idVevev) select 901, idVevev from segUsuarioVevev where idPessoa = 1");
    entraComo(901, "outrafilial");
    ASSERT_EQ(ownerValue("select count(*) from segVisibilidadeFilial where idUsuario = 901").toInt(), 0);
    const Varredura v = segVarreRotinas(ownerConnection(), DM->ADOConnection1);
    // The refusals that say the row is outside the user's branches (each area words it its own way).
    const QStringList filial = v.travaram.filter(QRegularExpression(
        QStringLiteral("\\] .*(fora das filiais|filiais do usuário|filial do usuário|fora do seu acesso|entre as suas filiais)"),
        QRegularExpression::CaseInsensitiveOption));
    EXPECT_TRUE(filial.isEmpty()) << filial.size() << " routine(s) refused another branch's row but held a lock:\n"
                                  << filial.join('\n').toStdString();
}

// Read from the catalogue, apart from any call: every routine the users' group may run that writes (an
// insert, update, delete, truncate or merge of its own, in dynamic SQL too, or through a routine it calls)
// checks an operation code (fnChecaPermissao or fnTemPermissao, itself or through a routine it calls), or
// is declared as one every logged user may run.
TEST_F(Seguranca, EscritorSemCodigoDeclarado)
{
    const QStringList rotinas = segLinhas(ownerConnection(), vgEscritores() + QStringLiteral(
        ","
        " checa (nome) as ("
        "  select proname from f where src ~* '\\m(fnChecaPermissao|fnTemPermissao)\\s*\\('"
        "  union select c.de from chama c join checa k on k.nome = c.para)"
        " select distinct proname || case when proname in (select nome from checa) then ':checa'"
        "                                 when declarada then ':declarada' else ':nada' end"
        "   from f where executa and proname in (select nome from escreve)"
        "  order by 1"));
    const QStringList semCodigo = rotinas.filter(QRegularExpression(QStringLiteral(":nada$")));
    EXPECT_TRUE(semCodigo.isEmpty()) << "writers the users may run that check no operation code and are not declared: "
                                     << semCodigo.join(", ").toStdString();
    // The pass sees writes made through another routine and in dynamic SQL, and not dynamic reads.
    for (const char *escritor : {"sp_alteratodosestados:checa", "spumigracaocastrelo_vincula:checa", "splogin:declarada"})
        EXPECT_TRUE(rotinas.contains(QLatin1String(escritor))) << escritor;
    EXPECT_TRUE(rotinas.filter(QRegularExpression(QStringLiteral("^(fnversoesregistros|spverificaversaoregistro):"))).isEmpty());
}

// The demo administrator holds every operation code a routine checks, so that the demo reaches every screen
// and button on the server as well; but the restricted invoice launch (102031023), whose holder is restricted.
TEST_F(Seguranca, AdministradorDemoTemTodosOsCodigos)
{
    db::Migrator(ownerConnection()).seed({{"ADMIN_SENHA_MD5", QStringLiteral("0123456789ABCDEF0123456789ABCDEF")}});
    const QStringList faltam = segLinhas(ownerConnection(), QStringLiteral(
        "with codigos as ("
        "  select distinct c[1]::integer as cd"
        "    from pg_proc p join pg_namespace n on n.oid = p.pronamespace,"
        "         regexp_matches(p.prosrc, '\\marray\\[([0-9,\\s]+)\\]', 'g') a,"
        "         regexp_matches(a[1], '([1-9][0-9]{8})', 'g') c"
        "   where %1 and %2 and p.prosrc ~* '\\mfnChecaPermissao\\s*\\('"
        "  union"
        "  select distinct c[1]::integer"
        "    from pg_proc p join pg_namespace n on n.oid = p.pronamespace,"
        "         regexp_matches(p.prosrc, '\\mfnTemPermissao\\s*\\(\\s*([1-9][0-9]{8})\\s*\\)', 'gi') c"
        "   where %1 and %2)"
        " select k.cd::text from codigos k"
        "  where k.cd <> 102031023 and not exists (select 1 from segOperacao o join segOperacaoVevev ov on ov.idOperacao = o.idOperacao"
        "                      join segUsuarioVevev uv on uv.idVevev = ov.idVevev"
        "                      join segVevev g on g.idVevev = uv.idVevev"
        "                     where o.cdOperacao = k.cd and uv.idPessoa = 1 and coalesce(g.flExclusao, 0) = 0)"
        "  order by 1").arg(QLatin1String(kSegEsquemas), QString::fromLatin1(kSegNaoExtensao).arg("p.oid")));
    EXPECT_TRUE(faltam.isEmpty()) << "codes the demo administrator lacks: " << faltam.join(", ").toStdString();
    EXPECT_EQ(segLinhas(ownerConnection(), QStringLiteral(
                  "select g.nmVevev from segUsuarioVevev uv join segVevev g on g.idVevev = uv.idVevev"
                  " where uv.idPessoa = 1 and (g.flExclusao = 1 or exists (select 1 from segOperacaoVevev ov"
                  " join segOperacao o on o.idOperacao = ov.idOperacao where ov.idVevev = g.idVevev and o.cdOperacao = 102031023))")),
              QStringList()) << "no group of the administrator denies or restricts";
}

// Loading the demo data gives every demo user a password: each logs in with the one printed for it, the
// administrator's first in the printed block; a second pass renews only the administrator's.
TEST_F(Seguranca, CadaUsuarioDemoTemSenhaMostrada)
{
    db::Migrator(ownerConnection()).seed({{"ADMIN_SENHA_MD5", QStringLiteral("0123456789ABCDEF0123456789ABCDEF")}});
    const QList<demo::Credencial> credenciais = demo::SenhasIniciais(ownerConnection());
    QStringList logins;
    for (const demo::Credencial &c : credenciais)
        logins << c.login;
    EXPECT_EQ(logins, segLinhas(ownerConnection(), QStringLiteral(
                          "select nmLogin from segUsuario where flAtivo order by lower(nmLogin) <> 'admin', nmLogin")));
    ASSERT_GE(logins.size(), 2);
    EXPECT_EQ(logins.first(), "admin");
    const QString bloco = demo::BlocoDeCredenciais(credenciais);
    EXPECT_TRUE(bloco.startsWith(QString(50, '=') + "\nAdministrador de demonstração\n  login: admin\n")) << bloco.toStdString();
    EXPECT_TRUE(bloco.endsWith(QString(50, '='))) << bloco.toStdString();
    for (const demo::Credencial &c : credenciais) {
        SCOPED_TRACE(c.login.toStdString());
        EXPECT_TRUE(bloco.contains(c.login) && bloco.contains(c.senha));
        db::ConnectionParams p = db::mainConnection()->params();
        p.user = segLinhas(ownerConnection(), QStringLiteral("select nmPapel from segUsuario where nmLogin = '%1'").arg(c.login)).value(0);
        p.password = c.senha;
        db::Connection conexao(QStringLiteral("demo"));
        conexao.setParams(p);
        EXPECT_NO_THROW(conexao.open());
    }
    const QList<demo::Credencial> depois = demo::SenhasIniciais(ownerConnection());
    ASSERT_EQ(depois.size(), 1);
    EXPECT_EQ(depois.first().login, "admin");
}

// Every routine the program's code names in its SQL texts is one the users' group may run (a routine
// missing from the declared list would fail at run time), and no helper is among them.
TEST_F(Seguranca, RotinasChamadasPeloProgramaDeclaradas)
{
    QDir raiz(db::Migrator::findDbFolder());
    ASSERT_TRUE(raiz.cdUp());
    QSet<QString> palavras;
    const QRegularExpression palavra(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    for (const char *pasta : {"core", "admin", "registries", "contracts", "billing", "banking", "app"}) {
        QDirIterator it(raiz.filePath(QLatin1String(pasta)), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            for (const QString &t : segTextosDoFonte(QString::fromUtf8(f.readAll())))
                for (auto w = palavra.globalMatch(t); w.hasNext();)
                    palavras.insert(w.next().captured(0).toLower());
        }
    }
    ASSERT_GT(palavras.size(), 1000);
    const QStringList rotinas = segLinhas(ownerConnection(), QStringLiteral(
        "select distinct p.proname || ':' || has_function_privilege('quorvane_usuarios', p.oid, 'EXECUTE')"
        "  from pg_proc p join pg_namespace n on n.oid = p.pronamespace"
        " where %1 and %2 and p.prokind in ('f', 'p') and p.proname <> 'fnaplicaseguranca'")
        .arg(QLatin1String(kSegEsquemas), QString::fromLatin1(kSegNaoExtensao).arg("p.oid")));
    QStringList fora;
    for (const QString &r : rotinas) {
        const QString nome = r.section(':', 0, 0);
        if (palavras.contains(nome) && r.endsWith(":false"))
            fora << nome;
    }
    EXPECT_TRUE(fora.isEmpty()) << "named by the program but not executable by the users: " << fora.join(", ").toStdString();
}

// The card gateway's merchant id and key and the card tokens are nobody's to read; the routines that give
// them out refuse a user without the card recurrence's codes; the company mailbox password too.
TEST_F(Seguranca, SegredosSoParaQuemPrecisa)
{
    sql("insert into cntParametro (idParametro, nmParametro, vlTexto) overriding system value values"
        " (1230, 'MAXIPAGO - URL API', 'https://gw.invalid/api'), (1233, 'MAXIPAGO - MERCHANT ID', '100'),"
        " (1234, 'MAXIPAGO - MERCHANT KEY', 'chave-secreta')");
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (900, 'Sem Direitos'), (901, 'Caixa')");
    EXPECT_TRUE(ownerValue("select vlTexto from cntParametro where idParametro = 1234").isNull()) << "the value went to the secret table";
    EXPECT_EQ(ownerValue("select vlTexto from segParametroSecreto where idParametro = 1234").toString(), "chave-secreta");

    entraComo(900, "zero");
    for (const char *s : {"select dsTokenCartao from cntRecorrencia", "select dsTokenCartao from cntVendaDireta",
                          "select vlTexto from segParametroSecreto"})
        EXPECT_TRUE(segRecusa(s)) << s;
    EXPECT_TRUE(segRecusa("select * from fnParametrosGatewayCartao()"));
    EXPECT_TRUE(segRecusa("select fnTokenCartaoRecorrencia(1)"));
    EXPECT_TRUE(Local->Volte("select fnSenhaEmpresa(1, 'PAGAMENTOS', 'k') as s", "s").isNull());

    entraComo(901, "caixa", {102031010});
    EXPECT_EQ(Local->Volte("select merchantKey from fnParametrosGatewayCartao()", "merchantKey").toString(), "chave-secreta");
    // An empty value written through the parameter screens keeps the secret; a new one replaces it.
    sql("update cntParametro set vlTexto = '' where idParametro = 1234");
    EXPECT_EQ(Local->Volte("select merchantKey from fnParametrosGatewayCartao()", "merchantKey").toString(), "chave-secreta");
    sql("update cntParametro set vlTexto = 'nova-chave' where idParametro = 1234");
    EXPECT_EQ(Local->Volte("select merchantKey from fnParametrosGatewayCartao()", "merchantKey").toString(), "nova-chave");
}

// A server that loads auth_delay makes every refused password wait before it answers, so guessing a
// user's password over the network costs the delay per guess: 20 wrong passwords in a row over TCP, each on
// a raw connection, take at least 20 delays; the right one still gets in.
TEST(PapeisBanco, SenhaErradaPorTcpCustaOAtraso)
{
    testsupport::PgCluster servidor;
    ASSERT_TRUE(servidor.ok()) << servidor.error().toStdString();
    QTemporaryDir dir;
    QFile hba(dir.filePath("pg_hba.conf"));
    ASSERT_TRUE(hba.open(QIODevice::WriteOnly));
    hba.write("host all postgres 127.0.0.1/32 trust\nhost all all 127.0.0.1/32 scram-sha-256\n");
    hba.close();
    const QString arquivo = servidor.installFile(hba.fileName());
    const int atrasoMs = 150;
    ASSERT_TRUE(servidor.start({"shared_preload_libraries=auth_delay", QStringLiteral("auth_delay.milliseconds=%1").arg(atrasoMs),
                                "hba_file=" + arquivo, "password_encryption=scram-sha-256"}))
        << servidor.error().toStdString();
    // A raw libpq connection over TCP; null when refused.
    auto abre = [&servidor](const QString &usuario, const QString &senha) -> PGconn * {
        const QByteArray info = QStringLiteral("host=127.0.0.1 port=%1 dbname=postgres user=%2 password=%3 sslmode=disable")
                                    .arg(servidor.port()).arg(usuario, senha).toUtf8();
        PGconn *c = PQconnectdb(info.constData());
        if (PQstatus(c) == CONNECTION_OK)
            return c;
        PQfinish(c);
        return nullptr;
    };
    auto conecta = [&abre](const QString &usuario, const QString &senha) {
        PGconn *c = abre(usuario, senha);
        PQfinish(c);
        return c != nullptr;
    };
    PGconn *su = abre("postgres", "");
    ASSERT_TRUE(su);
    PQclear(PQexec(su, "create role vitima login password 'Certa#123'"));
    PQfinish(su);
    QElapsedTimer t;
    t.start();
    int aceitas = 0;
    for (int i = 0; i < 20; ++i)
        aceitas += conecta("vitima", QStringLiteral("chute%1").arg(i));
    EXPECT_EQ(aceitas, 0);
    EXPECT_GE(t.elapsed(), 20 * atrasoMs) << "each refused password waits the delay";
    EXPECT_TRUE(conecta("vitima", "Certa#123"));
}
