/*
 * Carries login data into the program and on to a restarted copy, taking the password from the
 * environment instead of the arguments.
 */
#include "core/Sessao.h"

#include <QProcess>

ParametrosLogin LeArgumentosLogin(const QStringList &args)
{
    ParametrosLogin p;
    const struct { const char *prefixo; QString ParametrosLogin::*campo; } mapa[] = {
        {"Login=", &ParametrosLogin::Login},       {"Servidor=", &ParametrosLogin::Servidor},
        {"Database=", &ParametrosLogin::Database}, {"Filial=", &ParametrosLogin::Filial},
    };
    for (const QString &a : args)
        for (const auto &m : mapa) {
            const QString prefixo = QString::fromLatin1(m.prefixo);
            // "Login=ana" stores "ana"; "login=ana" matches no prefix and is ignored.
            if (a.startsWith(prefixo, Qt::CaseSensitive))
                p.*(m.campo) = a.mid(prefixo.size());
        }
    return p;
}

QString TomaSenhaDoAmbiente()
{
    static const char variavel[] = "QUORVANE_SENHA";
    const QString senha = qEnvironmentVariable(variavel);
    // Must follow the read above, which already holds its own copy of the text.
    qunsetenv(variavel);
    return senha;
}

// The prefixes must stay the ones LeArgumentosLogin looks for.
QStringList ArgumentosDoReinicio(const QString &login, int idFilial)
{
    return {QStringLiteral("Login=") + login, QStringLiteral("Filial=") + QString::number(idFilial)};
}

bool ExecutaPrograma(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.setProgram(programa);
    p.setArguments(argumentos);
    // The detached program reads end of file at once instead of sharing this one's standard input.
    p.setStandardInputFile(QProcess::nullDevice());
    return p.startDetached();
}
