/*
 * Gives each database test a private, already migrated database and a logged-in user.
 * templateDatabase() migrates one template per set of migrations, TempDatabase clones it, and
 * DbTest::SetUp points the data module at the clone with the plain role while a second connection
 * works as the owner. entraComo() then creates a user through the owner and reopens a connection
 * under that user's role. The template is shared by the test programs on a server, so its building
 * is guarded by a server-side lock; roles belong to the whole cluster, not to one database, and
 * are therefore created and dropped separately.
 */
#include "tests/support/PgFixture.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/PapeisBanco.h"
#include "core/db/DbError.h"
#include "core/db/Migrator.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/Senha.h"
#include "tests/support/SegredosDeTeste.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QRegularExpression>
#include <atomic>

namespace testsupport {

db::ConnectionParams serverParams(const QString &database)
{
    db::ConnectionParams p;
    // The test variable wins, then PostgreSQL's usual one, then the default. A variable set to an
    // empty text counts as set, so an empty port becomes 0.
    p.host = qEnvironmentVariable("QV_TEST_PGHOST", qEnvironmentVariable("PGHOST", QStringLiteral("localhost")));
    p.port = qEnvironmentVariable("QV_TEST_PGPORT", qEnvironmentVariable("PGPORT", QStringLiteral("5432"))).toInt();
    p.user = qEnvironmentVariable("QV_TEST_PGUSER", qEnvironmentVariable("PGUSER"));
    p.database = database;
    p.applicationName = QStringLiteral("quorvane-tests");
    return p;
}

QString papelDeTeste() { return QStringLiteral("quorvane_teste"); }

// Names the template by content: 12 hex digits over the fixed text and each migration's name and
// contents, taken in name order so the same files give the same result. Changing the fixed text
// also forces a new template. Nothing else is covered: a change in the code that creates roles or
// extensions leaves the name as it was.
static QString migrationsHash()
{
    const QString dir = db::Migrator::findDbFolder() + QStringLiteral("/migrations");
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData("owned by the owner role");
    for (const QString &f : QDir(dir).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(dir + QLatin1Char('/') + f);
        if (file.open(QIODevice::ReadOnly)) {
            h.addData(f.toUtf8());
            h.addData(file.readAll());
        }
    }
    return QString::fromLatin1(h.result().toHex().left(12));
}

QString templateDatabase()
{
    static QString name;
    // Worked out once per process; later calls return without touching the server.
    if (!name.isEmpty())
        return name;
    const QString tpl = QStringLiteral("qv_tpl_") + migrationsHash();
    db::Connection adm(QStringLiteral("qv_test_admin"));
    // Advisory locks are per database, so every test program has to take this one while connected
    // to the same database, here "postgres".
    adm.setParams(serverParams(QStringLiteral("postgres")));
    adm.open();
    // One test program builds the template while the others wait.
    adm.exec(QStringLiteral("select pg_advisory_lock(872341)"));
    try {
        db::Query q(&adm);
        q.setSQL(QStringLiteral("select 1 as x from pg_database where datname = :n"));
        q.bind(QStringLiteral("n"), tpl);
        q.open();
        // Runs in each test process, even when the template is already there: the roles live in
        // the cluster and the template's existence does not prove them. The lock keeps two
        // programs from creating them at once.
        papeis::CriaPapeis(adm);
        // The tests' plain connection: a member of the users' group that is no program user, as the
        // program's connection was before anybody logged in.
        db::Query t(&adm);
        t.setSQL(QStringLiteral("select 1 as x from pg_roles where rolname = :n"));
        t.bind(QStringLiteral("n"), papelDeTeste());
        t.open();
        if (t.isEmpty())
            adm.exec(QStringLiteral("create role %1 login in role %2").arg(papelDeTeste(), papeis::Usuarios));
        if (q.isEmpty()) {
            // The work is done under another name and renamed at the end, so a database with the
            // final name is always fully migrated. What an interrupted build left behind is
            // dropped by the next one.
            const QString building = tpl + QStringLiteral("_build");
            adm.exec(QStringLiteral("drop database if exists %1").arg(building));
            papeis::CriaBanco(adm, building);
            {
                // Extensions are created over the server's test account, before the migrations,
                // which run as the owner role so that the objects they create belong to it.
                db::Connection su(QStringLiteral("qv_test_extensions"));
                su.setParams(serverParams(building));
                su.open();
                papeis::CriaExtensoes(su);
            }
            {
                db::ConnectionParams dono = serverParams(building);
                dono.user = papeis::Dono;
                db::Connection c(QStringLiteral("qv_test_build"));
                c.setParams(dono);
                c.open();
                db::Migrator(c).migrate();
                // PostgreSQL refuses to rename a database that has sessions on it, so this
                // connection has to be closed before the rename below.
                c.close();
            }
            adm.exec(QStringLiteral("alter database %1 rename to %2").arg(building, tpl));
        }
    } catch (...) {
        // The lock belongs to the session, not to a transaction, so an error does not release it;
        // it is given back here before the exception goes on, or the waiting programs would stay
        // blocked while this session lives.
        adm.exec(QStringLiteral("select pg_advisory_unlock(872341)"));
        throw;
    }
    adm.exec(QStringLiteral("select pg_advisory_unlock(872341)"));
    name = tpl;
    return name;
}

// One connection kept open for the whole process and shared by all TempDatabase objects. It sits
// on "postgres" because a database can be neither cloned while others are connected to it nor
// dropped from within.
static db::Connection &adminConnection()
{
    static db::Connection *c = nullptr;
    if (!c) {
        c = new db::Connection(QStringLiteral("qv_test_clone"));
        c->setParams(serverParams(QStringLiteral("postgres")));
        c->open();
    }
    return *c;
}

TempDatabase::TempDatabase()
{
    static std::atomic<int> counter{0};
    const QString tpl = templateDatabase();
    // The process id separates programs running side by side, the counter the databases of one
    // program: process 4321 makes qv_t_4321_0, then qv_t_4321_1.
    m_name = QStringLiteral("qv_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter++);
    adminConnection().exec(QStringLiteral("create database %1 template %2 owner %3 strategy file_copy")
                               .arg(m_name, tpl, papeis::Dono));
}

db::ConnectionParams TempDatabase::params() const
{
    db::ConnectionParams p = serverParams(m_name);
    p.user = papelDeTeste();
    return p;
}

db::ConnectionParams TempDatabase::ownerParams() const
{
    db::ConnectionParams p = serverParams(m_name);
    p.user = papeis::Dono;
    return p;
}

TempDatabase::~TempDatabase()
{
    // A destructor must not throw, so errors end here and the test's result stands. "with (force)"
    // ends sessions a test left open, which would otherwise block the drop.
    try {
        adminConnection().exec(QStringLiteral("drop database if exists %1 with (force)").arg(m_name));
        // The roles of the database's users go with it (they own nothing and are granted nothing elsewhere).
        db::Query q(&adminConnection());
        // The anchors and "_u" keep other databases' roles out: for qv_t_4321_1 the role
        // qv_t_4321_1_u7 matches and qv_t_4321_10_u7 does not. The database is dropped first
        // because PostgreSQL refuses to drop a role that still has privileges in one.
        q.setSQL(QStringLiteral("select rolname from pg_roles where rolname ~ ('^' || :nome || '_u[0-9]+$')"));
        q.bind(QStringLiteral("nome"), m_name.toLower());
        q.open();
        QStringList papeisDoBanco;
        for (q.first(); !q.eof(); q.next())
            papeisDoBanco << q.field(0).asString();
        for (const QString &p : papeisDoBanco)
            adminConnection().exec(QStringLiteral("drop role if exists %1").arg(p));
    } catch (...) {
    }
}

db::ConnectionParams TempDatabase::userParams(const QString &papel, const QString &senha) const
{
    db::ConnectionParams p = serverParams(m_name);
    p.user = papel;
    p.password = senha;
    return p;
}

void DbTest::SetUp()
{
    database = std::make_unique<TempDatabase>();
    local = std::make_unique<TLocal>();
    Local = local.get();
    dm = std::make_unique<TDM>();
    dm->ADOConnection1.setParams(database->params());
    dm->ADOConnection1.open();
    m_owner = std::make_unique<db::Connection>(QStringLiteral("qv_test_owner"));
    m_owner->setParams(database->ownerParams());
    m_owner->open();
    // Borrowed, not owned: it points at m_owner or, after connectMainAsOwner(), at the data
    // module's connection.
    m_sqlConnection = m_owner.get();
}

void DbTest::connectMainAsOwner()
{
    dm->ADOConnection1.setParams(database->ownerParams());
    dm->ADOConnection1.open();
    // From here sql() and liberaRotinas() share the main connection's session. ownerValue() still
    // reads through m_owner, so it sees only what the main connection has committed.
    m_sqlConnection = &dm->ADOConnection1;
}

void DbTest::TearDown()
{
    LimpaSegredosDeTeste();   // no test's secrets reach the next one
    m_sqlConnection = nullptr;
    m_owner.reset();
    // googletest calls TearDown even when SetUp failed, so dm may not exist yet. Connections go
    // before the database, which is dropped last.
    if (dm)
        dm->ADOConnection1.close();
    dm.reset();
    DM = nullptr;
    Local = nullptr;
    local.reset();
    database.reset();
}

void DbTest::sql(const QString &text)
{
    // The routine pattern captures the name without its schema: "create or replace function
    // dbo.fnX(" gives fnX.
    static const QRegularExpression ddl(QStringLiteral("\\b(create|alter)\\s"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression funcao(QStringLiteral("\\bcreate\\s+(?:or\\s+replace\\s+)?(?:function|procedure)\\s+"
                                                          "(?:[A-Za-z_][A-Za-z0-9_]*\\.)?([A-Za-z_][A-Za-z0-9_]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    m_sqlConnection->exec(text);
    // A routine a test makes stands for one a migration would declare as called by the program.
    for (auto m = funcao.globalMatch(text); m.hasNext();)
        liberaRotina(m.next().captured(1));
    // Runs after the text, since privileges can only be given on objects that exist. A text
    // creating two functions applies security three times: once for each liberaRotina() and once
    // here.
    if (ddl.match(text).hasMatch())
        m_sqlConnection->exec(QStringLiteral("select fnAplicaSeguranca()"));
}

void DbTest::liberaRotina(const QString &nome) { liberaRotinas({nome}); }

void DbTest::liberaRotinas(const QStringList &nomes)
{
    // Names are stored in lower case, as PostgreSQL folds unquoted ones, and a repeated name is
    // ignored. Security is applied once after the loop, so a list costs less than single calls.
    for (const QString &nome : nomes) {
        db::Query q(m_sqlConnection);
        q.setSQL(QStringLiteral("insert into segRotinaPrograma (nmRotina) values (lower(:n)) on conflict do nothing"));
        q.bind(QStringLiteral("n"), nome);
        q.execSQL();
    }
    m_sqlConnection->exec(QStringLiteral("select fnAplicaSeguranca()"));
}

QVariant DbTest::ownerValue(const QString &text, const QVariantMap &params)
{
    db::Query q(m_owner.get());
    q.setSQL(text);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

int entraComo(db::Connection &dono, int idPessoa, const QString &login, const QList<int> &codigos,
              db::Connection *conexao)
{
    auto sql = [&dono](const QString &text) { dono.exec(text); };
    // Test data of our own: the login is a plain word, the ids are numbers.
    if (!QRegularExpression(QStringLiteral("^[A-Za-z0-9_.]+$")).match(login).hasMatch())
        throw std::invalid_argument("login de teste inválido");
    const QString id = QString::number(idPessoa);
    const QString senha = QStringLiteral("Teste#123");
    sql(QStringLiteral("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (%1, '%2')"
                       " on conflict do nothing").arg(id, login));
    sql(QStringLiteral("insert into segUsuario (idPessoa, nmLogin) values (%1, '%2') on conflict (idPessoa) do nothing")
            .arg(id, login));
    // The row's trigger made the user's role; the test gives it a known password.
    db::Query papelQ(&dono);
    // The role's name is read back rather than built here; on a second call for the same id the
    // insert did nothing and this finds the existing user's role.
    papelQ.setSQL(QStringLiteral("select nmPapel from segUsuario where idPessoa = :id"));
    papelQ.bind(QStringLiteral("id"), idPessoa);
    papelQ.open();
    const QString papel = papelQ.field(0).asString();
    papeis::DefineSenha(dono, papel, senha);
    sql(QStringLiteral("update segUsuario set dsSenha = null, flSenhaDefinida = true where idPessoa = %1").arg(id));
    if (!codigos.isEmpty()) {
        QStringList lista;
        for (int c : codigos)
            lista << QString::number(c);
        const QString cods = lista.join(QLatin1Char(','));
        // Keys far above the small ones tests give their own rows.
        sql(QStringLiteral("insert into segOperacao (idOperacao, cdOperacao, nmOperacao) overriding system value"
                           " select (select coalesce(max(idOperacao), 0) from segOperacao) + 1000 + row_number() over (),"
                           "        c, 'Teste ' || c from unnest(array[%1]) c"
                           "  where not exists (select 1 from segOperacao o where o.cdOperacao = c)").arg(cods));
        sql(QStringLiteral("insert into segVevev (idVevev, nmVevev, flExclusao) overriding system value"
                           " select coalesce(max(idVevev), 0) + 1000, 'TESTE %1', 0 from segVevev").arg(login));
        // When several operations share a code, the ordering makes "distinct on" keep the one with
        // the lowest id, so each code is granted once.
        sql(QStringLiteral("insert into segOperacaoVevev (idOperacao, idVevev)"
                           " select distinct on (o.cdOperacao) o.idOperacao, g.idVevev"
                           "   from segOperacao o, segVevev g"
                           "  where o.cdOperacao = any (array[%1]) and g.nmVevev = 'TESTE %2'"
                           "  order by o.cdOperacao, o.idOperacao").arg(cods, login));
        sql(QStringLiteral("insert into segUsuarioVevev (idPessoa, idVevev)"
                           " select %1, idVevev from segVevev where nmVevev = 'TESTE %2'").arg(id, login));
    }
    // The connection is reopened as the user's own role, as the program's is at the login.
    db::Connection &c = conexao ? *conexao : *db::mainConnection();
    // Starting from the current parameters keeps host, port and database; only the user and
    // password change.
    db::ConnectionParams p = c.params();
    p.user = papel;
    p.password = senha;
    c.close();
    c.setParams(p);
    c.open();
    db::StoredProc sp(QStringLiteral("spLogin"), &c);
    sp.addParam(QStringLiteral("nmEstacao"), db::ParamDir::In, QStringLiteral("teste"));
    sp.addParam(QStringLiteral("idFilial"), db::ParamDir::In, QVariant(QMetaType(QMetaType::Int)));
    sp.addParam(QStringLiteral("idUsuario"), db::ParamDir::Out);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.execProc();
    // A refusal by the procedure is read from its result and turned into an exception, so a test
    // cannot go on with a login that was not recorded.
    if (sp.falhou())
        throw std::runtime_error(sp.mensagemServidor().toStdString());
    if (conexao)
        return idPessoa;
    // Only for the main connection. Local must already point at a context object, as DbTest::SetUp
    // arranges.
    Local->idUsuario = idPessoa;
    Local->nmLogin = login;
    Local->dsSenha = senha;
    Local->SelecionaOperacoes();
    return idPessoa;
}

} // namespace testsupport
