#include "core/PapeisBanco.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Migrator.h"
#include "core/db/Query.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace papeis {

// Role, database and extension names go into statements that take no parameters: only plain
// identifiers are accepted.
static const QString &identificador(const QString &nome)
{
    static const QRegularExpression ok(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!ok.match(nome).hasMatch())
        throw db::DbError(QStringLiteral("Nome inválido para o banco de dados: %1").arg(nome));
    return nome;
}

static bool existe(db::Connection &c, const QString &sql, const QString &nome)
{
    db::Query q(&c);
    q.setSQL(sql);
    q.bind(QStringLiteral("nome"), nome);
    q.open();
    return !q.isEmpty();
}

QStringList CriaPapeis(db::Connection &su)
{
    QStringList criados;
    struct Papel { const QString &nome; const char *atributos; };
    const Papel papeisDoPrograma[] = {
        {Dono, "login nosuperuser nocreatedb createrole noreplication nobypassrls"},
        {Usuarios, "nologin nosuperuser nocreatedb nocreaterole noreplication nobypassrls"},
        {PreLogin, "login nosuperuser nocreatedb nocreaterole noreplication nobypassrls noinherit"},
    };
    for (const Papel &p : papeisDoPrograma) {
        if (!existe(su, QStringLiteral("select 1 from pg_roles where rolname = :nome"), p.nome)) {
            su.exec(QStringLiteral("create role %1 %2").arg(identificador(p.nome), QLatin1String(p.atributos)));
            criados << p.nome;
        } else {
            su.exec(QStringLiteral("alter role %1 %2").arg(identificador(p.nome), QLatin1String(p.atributos)));
        }
    }
    // The owner's procedures create the users' roles in the group, and the session monitor's functions see
    // and end the connections of every user's role.
    su.exec(QStringLiteral("grant %1 to %2 with admin option").arg(Usuarios, Dono));
    su.exec(QStringLiteral("grant pg_signal_backend, pg_read_all_stats to %1").arg(Dono));
    // The pre-login role never takes every connection of the server: a fifth of them, between 5 and 100.
    su.exec(QStringLiteral("do $$ begin execute format('alter role %I connection limit %s', '%1',"
                           " greatest(5, least(100, current_setting('max_connections')::integer / 5))); end $$")
                .arg(PreLogin));
    // The pre-login role's connections are short.
    su.exec(QStringLiteral("alter role %1 set statement_timeout = '30s'").arg(PreLogin));
    su.exec(QStringLiteral("alter role %1 set lock_timeout = '5s'").arg(PreLogin));
    su.exec(QStringLiteral("alter role %1 set idle_in_transaction_session_timeout = '60s'").arg(PreLogin));
    // The shared workstation role of older installations goes once no database grants it anything
    // (the migrations revoke what it had).
    if (existe(su, QStringLiteral("select 1 from pg_roles where rolname = :nome"), EstacaoAntiga)) {
        try {
            su.exec(QStringLiteral("drop role %1").arg(EstacaoAntiga));
        } catch (const db::DbError &) {
        }
    }
    return criados;
}

QString NovoVerificador(const QString &senha)
{
    QByteArray sal(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(sal.data()), sal.size() / 4);
    return VerificadorScram(senha, sal);
}

QString VerificadorScram(const QString &senha, const QByteArray &sal)
{
    const int iteracoes = 4096;
    const QByteArray salgada =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, senha.toUtf8(), sal, iteracoes, 32);
    const QByteArray chaveCliente =
        QMessageAuthenticationCode::hash("Client Key", salgada, QCryptographicHash::Sha256);
    const QByteArray chaveGuardada = QCryptographicHash::hash(chaveCliente, QCryptographicHash::Sha256);
    const QByteArray chaveServidor =
        QMessageAuthenticationCode::hash("Server Key", salgada, QCryptographicHash::Sha256);
    return QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
        .arg(iteracoes)
        .arg(QString::fromLatin1(sal.toBase64()), QString::fromLatin1(chaveGuardada.toBase64()),
             QString::fromLatin1(chaveServidor.toBase64()));
}

void DefineSenha(db::Connection &su, const QString &papel, const QString &senha)
{
    // The verifier holds only base64 digits, '$' and ':', so it is safe inside a literal.
    su.exec(QStringLiteral("alter role %1 password '%2'").arg(identificador(papel), NovoVerificador(senha)));
}

bool CriaBanco(db::Connection &su, const QString &nome)
{
    if (existe(su, QStringLiteral("select 1 from pg_database where datname = :nome"), nome.toLower())) {
        // Objects of another owner would stay out of the owner's reach (and its migrations').
        if (!existe(su, QStringLiteral("select 1 from pg_database where datname = :nome and datdba::regrole::text = '%1'")
                            .arg(Dono),
                    nome.toLower()))
            throw db::DbError(QStringLiteral("O banco de dados %1 já existe e não pertence a %2: recrie-o (ou o cluster de "
                                             "demonstração) para que o dono seja %2.")
                                  .arg(nome, Dono));
        DefineParametrosDoBanco(su, nome);
        return false;
    }
    su.exec(QStringLiteral("create database %1 owner %2").arg(identificador(nome), Dono));
    DefineParametrosDoBanco(su, nome);
    return true;
}

void DefineParametrosDoBanco(db::Connection &su, const QString &nome)
{
    // Bound values (passwords and tokens among them) never reach the server's log.
    for (const char *p : {"log_parameter_max_length", "log_parameter_max_length_on_error"})
        su.exec(QStringLiteral("alter database %1 set %2 = 0").arg(identificador(nome), QLatin1String(p)));
}

void CriaExtensoes(db::Connection &su, const QString &pastaDb)
{
    for (const QString &e : db::Migrator::extensions(pastaDb))
        su.exec(QStringLiteral("create extension if not exists %1").arg(identificador(e)));
    // Every role may signal its own processes by default, so the login windows' shared pre-login role could end
    // or cancel each other's connections. Only the owner's routines end sessions, after their own checks.
    for (const char *f : {"pg_catalog.pg_terminate_backend(integer, bigint)", "pg_catalog.pg_cancel_backend(integer)"}) {
        su.exec(QStringLiteral("revoke execute on function %1 from public").arg(QLatin1String(f)));
        su.exec(QStringLiteral("grant execute on function %1 to %2").arg(QLatin1String(f), Dono));
    }
}

QString SenhaAleatoria(int tamanho)
{
    static const char alfabeto[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    QString s;
    for (int i = 0; i < tamanho; ++i)
        s += QLatin1Char(alfabeto[QRandomGenerator::system()->bounded(int(sizeof(alfabeto) - 1))]);
    return s;
}

QString SenhaComplexa(int tamanho)
{
    static const char *const classes[] = {"ABCDEFGHJKLMNPQRSTUVWXYZ", "abcdefghijkmnpqrstuvwxyz", "23456789", "#$%&*+=?@"};
    QRandomGenerator *r = QRandomGenerator::system();
    auto sorteia = [r](const QByteArray &de) { return QLatin1Char(de.at(r->bounded(int(de.size())))); };
    QByteArray todos;
    QString s;
    for (const char *c : classes) {
        s += sorteia(QByteArray(c));
        todos += c;
    }
    while (s.size() < tamanho)
        s += sorteia(todos);
    // Shuffled, so the required characters are not where they were drawn.
    for (int i = int(s.size()) - 1; i > 0; --i)
        std::swap(s[i], s[r->bounded(i + 1)]);
    return s;
}

} // namespace papeis
