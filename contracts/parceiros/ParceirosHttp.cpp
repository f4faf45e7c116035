#include "contracts/parceiros/ParceirosHttp.h"

#include <QHostAddress>
#include <stdexcept>

namespace parceiros {

QUrl EnderecoParceiro(const QString &base, const QString &caminho)
{
    QString b = base.trimmed();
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
