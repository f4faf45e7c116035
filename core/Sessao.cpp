#include "core/Sessao.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

const char *const kVariavelSessao = "QUORVANE_SESSAO";

ParametrosLogin LeArgumentosLogin(const QStringList &args)
{
    ParametrosLogin p;
    const struct { const char *prefixo; QString ParametrosLogin::*campo; } mapa[] = {
        {"Login=", &ParametrosLogin::Login},       {"Senha=", &ParametrosLogin::Senha},
        {"Servidor=", &ParametrosLogin::Servidor}, {"Database=", &ParametrosLogin::Database},
        {"Filial=", &ParametrosLogin::Filial},
    };
    for (const QString &a : args)
        for (const auto &m : mapa) {
            const QString prefixo = QString::fromLatin1(m.prefixo);
            if (a.startsWith(prefixo, Qt::CaseSensitive))
                p.*(m.campo) = a.mid(prefixo.size());
        }
    return p;
}

void TomaSessaoHerdada(ParametrosLogin &p)
{
    const QByteArray bruto = qgetenv(kVariavelSessao);
    if (bruto.isEmpty())
        return;
    qunsetenv(kVariavelSessao);
    const QJsonObject o = QJsonDocument::fromJson(bruto).object();
    if (o.isEmpty())
        return;
    p.Login = o.value(QStringLiteral("Login")).toString();
    p.Senha = o.value(QStringLiteral("Senha")).toString();
    p.Filial = o.value(QStringLiteral("Filial")).toString();
}

QProcessEnvironment AmbienteComSessao(const QString &login, const QString &senha, int idFilial)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QJsonObject o{{QStringLiteral("Login"), login},
                        {QStringLiteral("Senha"), senha},
                        {QStringLiteral("Filial"), QString::number(idFilial)}};
    env.insert(QString::fromLatin1(kVariavelSessao), QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    return env;
}

bool ExecutaPrograma(const QString &programa, const QStringList &argumentos, const QProcessEnvironment &ambiente)
{
    QProcess p;
    p.setProgram(programa);
    p.setArguments(argumentos);
    p.setProcessEnvironment(ambiente);
    p.setStandardInputFile(QProcess::nullDevice());
    return p.startDetached();
}
