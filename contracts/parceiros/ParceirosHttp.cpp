/*
 * Supplies the partner clients with bounded settings, checked call addresses and ASCII-only JSON
 * texts, so that neither has to repeat those rules.
 */
#include "contracts/parceiros/ParceirosHttp.h"
#include "core/net/Segredos.h"
#include "core/util/IniFile.h"

#include <QHostAddress>
#include <stdexcept>

namespace parceiros {

LidoDoParceiro LeSecaoDoParceiro(const TIniFile &ini, const SecaoDoParceiro &s)
{
    const QString secao = QString::fromLatin1(s.secao);
    LidoDoParceiro l;
    l.url = ini.ReadString(secao, QStringLiteral("Url")).trimmed();
    l.login = ini.ReadString(secao, QString::fromLatin1(s.chaveLogin)).trimmed();
    l.segredo = net::Segredo(secao, QString::fromLatin1(s.chaveSegredo));   // the server's secret
    // The bound comes before the conversion to milliseconds: with a maximum of 120, a value of 500
    // gives 120000 and -5 gives 1000.
    l.tempoLimiteMs = qBound(1, ini.ReadInteger(secao, QStringLiteral("TempoLimite"), s.padraoSeg), s.maximoSeg) * 1000;
    return l;
}

QUrl EnderecoParceiro(const QString &base, const QString &caminho)
{
    QString b = base.trimmed();
    // Trailing slashes go because the fixed paths begin with one: "x//" plus "/auth" gives
    // "x/auth".
    while (b.endsWith(QLatin1Char('/')))
        b.chop(1);
    const QUrl u(b + caminho);
    const bool local = u.host() == QLatin1String("localhost") || QHostAddress(u.host()).isLoopback();
    if (!u.isValid() || u.host().isEmpty() || (u.scheme() != QLatin1String("https") && !(local && u.scheme() == QLatin1String("http"))))
        throw std::runtime_error("O endereço do parceiro não está configurado ou não é HTTPS.");
    return u;
}

QByteArray TextoJsonAscii(const QString &s)
{
    QByteArray r = "\"";
    for (const QChar c : s) {
        const ushort u = c.unicode();
        if (u == '"')
            r += "\\\"";
        else if (u == '\\')
            r += "\\\\";
        else if (u < 32 || u > 127)
            r += "\\u" + QByteArray::number(u, 16).rightJustified(4, '0');
        else
            r += char(u);
    }
    return r + '"';
}

} // namespace parceiros
