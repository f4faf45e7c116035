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
    for (const QString &papel : {Dono, Estacao}) {
        const QString atributos = QStringLiteral("login nosuperuser nocreatedb nocreaterole");
        if (!existe(su, QStringLiteral("select 1 from pg_roles where rolname = :nome"), papel)) {
            su.exec(QStringLiteral("create role %1 %2").arg(identificador(papel), atributos));
            criados << papel;
        } else if (existe(su, QStringLiteral("select 1 from pg_roles where rolname = :nome and (rolsuper or rolcreatedb"
                                             " or rolcreaterole or not rolcanlogin)"),
                          papel)) {
            su.exec(QStringLiteral("alter role %1 %2").arg(papel, atributos));
        }
    }
    // The owner's functions see and end the workstation's sessions (the session monitor's
    // fnUsuarioDaConexao and SPFinalizaSessao): a member of the role has that right over its sessions.
    su.exec(QStringLiteral("grant %1 to %2").arg(Estacao, Dono));
    return criados;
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
    QByteArray sal(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(sal.data()), sal.size() / 4);
    // The verifier holds only base64 digits, '$' and ':', so it is safe inside a literal.
    su.exec(QStringLiteral("alter role %1 password '%2'").arg(identificador(papel), VerificadorScram(senha, sal)));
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
        return false;
    }
    su.exec(QStringLiteral("create database %1 owner %2").arg(identificador(nome), Dono));
    return true;
}

void CriaExtensoes(db::Connection &su, const QString &pastaDb)
{
    for (const QString &e : db::Migrator::extensions(pastaDb))
        su.exec(QStringLiteral("create extension if not exists %1").arg(identificador(e)));
}

QString SenhaAleatoria(int tamanho)
{
    static const char alfabeto[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    QString s;
    for (int i = 0; i < tamanho; ++i)
        s += QLatin1Char(alfabeto[QRandomGenerator::system()->bounded(int(sizeof(alfabeto) - 1))]);
    return s;
}

} // namespace papeis
