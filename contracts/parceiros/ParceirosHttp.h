#pragma once
// What the two partner clients share: their section of "Config.ini", the address of a call and the
// escaping of JSON texts.
#include <QByteArray>
#include <QString>
#include <QUrl>

class TIniFile;

namespace parceiros {

// A partner's section of "Config.ini": the address ("Url"), the login under `chaveLogin`, the server's
// secret of the same section under `chaveSegredo`, and "TempoLimite" in seconds (`padraoSeg` when
// missing, bounded to 1..`maximoSeg`).
struct SecaoDoParceiro {
    const char *secao, *chaveLogin, *chaveSegredo;
    int padraoSeg, maximoSeg;
};
struct LidoDoParceiro {
    QString url, login, segredo;
    int tempoLimiteMs = 0;
};
LidoDoParceiro LeSecaoDoParceiro(const TIniFile &ini, const SecaoDoParceiro &s);
// A client's settings read from its section (the defaults when there is no settings file): `login` and
// `segredo` name the client's own members.
template <class Config>
Config LeConfigDoParceiro(const TIniFile *ini, const SecaoDoParceiro &s, QString Config::*login, QString Config::*segredo)
{
    Config c;
    if (!ini)
        return c;
    const LidoDoParceiro lido = LeSecaoDoParceiro(*ini, s);
    c.url = lido.url;
    c.*login = lido.login;
    c.*segredo = lido.segredo;
    c.tempoLimiteMs = lido.tempoLimiteMs;
    return c;
}

// The base address joined with a fixed path. Only https is accepted, except on this machine's loopback
// (the tests' peers); anything else throws with a message for the user.
QUrl EnderecoParceiro(const QString &base, const QString &caminho);
// A JSON string literal (quotes included) with every character below 32 or above 127 written as \uXXXX.
QByteArray TextoJsonAscii(const QString &s);

} // namespace parceiros
