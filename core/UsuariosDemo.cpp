/*
 * Gives demo users random passwords and formats them for printing. NovaSenhaDoAdministrador and
 * SenhasIniciais pick the users from segUsuario, and both go through defineSenhaDemo, which sets
 * the role's password and marks the row. The plain text is not written to the table, so the caller
 * must keep the returned values for BlocoDeCredenciais.
 */
#include "core/UsuariosDemo.h"
#include "core/PapeisBanco.h"
#include "core/db/Connection.h"

namespace demo {

namespace {

// The user's role gets the password; the old digest of the demo file is no credential any more.
void defineSenhaDemo(db::Connection &dono, const QString &papel, const QString &senha)
{
    papeis::DefineSenha(dono, papel, senha);
    // The flag takes the user out of the next SenhasIniciais selection, which the null digest
    // alone would not do.
    dono.run(QStringLiteral("update segUsuario set dsSenha = null, flSenhaDefinida = true where nmPapel = $1"), {papel});
}

} // namespace

QString NovaSenhaDoAdministrador(db::Connection &dono)
{
    const auto r = dono.run(QStringLiteral("select nmPapel from segUsuario where lower(nmLogin) = 'admin'"), {});
    // A null nmPapel reads as empty text; without a role there is nothing to give a password to.
    if (r.rows.isEmpty() || r.rows.first().value(0).toString().isEmpty())
        return QString();
    const QString senha = papeis::SenhaComplexa(12);
    defineSenhaDemo(dono, r.rows.first().value(0).toString(), senha);
    return senha;
}

QList<Credencial> SenhasIniciais(db::Connection &dono)
{
    QList<Credencial> lista;
    // The administrator qualifies on every call, even with a password already set; the others only
    // while they have neither digest nor flag. False sorts before true, so "<> 'admin'" puts the
    // administrator first.
    const auto r = dono.run(QStringLiteral("select nmLogin, nmPapel from segUsuario"
                                           " where nmPapel is not null and flAtivo"
                                           "   and (lower(nmLogin) = 'admin' or (dsSenha is null and not flSenhaDefinida))"
                                           " order by lower(nmLogin) <> 'admin', nmLogin"),
                            {});
    for (const auto &linha : r.rows) {
        const QString senha = papeis::SenhaComplexa(12);
        defineSenhaDemo(dono, linha.value(1).toString(), senha);
        lista << Credencial{linha.value(0).toString(), senha};
    }
    return lista;
}

QString BlocoDeCredenciais(const QList<Credencial> &credenciais)
{
    const QString linha(50, QLatin1Char('='));
    QString admin, outros;
    // The two-argument arg() replaces both markers in one pass, so a "%2" inside a login is
    // printed as it stands.
    for (const Credencial &c : credenciais) {
        if (c.login.compare(QLatin1String("admin"), Qt::CaseInsensitive) == 0)
            admin += QStringLiteral("  login: %1\n  senha: %2\n").arg(c.login, c.senha);
        else
            outros += QStringLiteral("  login: %1   senha: %2\n").arg(c.login, c.senha);
    }
    QString t = linha + QLatin1Char('\n');
    if (!admin.isEmpty())
        t += QStringLiteral("Administrador de demonstração\n") + admin;
    if (!outros.isEmpty())
        t += QStringLiteral("Outros usuários de demonstração\n") + outros;
    return t + QStringLiteral("(anote as senhas: elas não são mostradas de novo)\n") + linha;
}

} // namespace demo
