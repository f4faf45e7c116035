/*
 * Answers requests for outside parties' secrets with a query to the server, and clears the old
 * copies out of the settings file. InstalaSegredosDoServidor registers a callback that runs
 * fnSegredoExterno for each request. MoveSegredosDoConfig walks the list of known secrets, hands
 * each value it finds to fnGuardaSegredoExterno and then deletes its key.
 */
#include "core/SegredosServidor.h"

#include "core/SessaoUsuario.h"
#include "core/db/Consulta.h"
#include "core/net/Segredos.h"
#include "core/util/IniFile.h"

#include <QVariantMap>

void InstalaSegredosDoServidor()
{
    net::DefineFonteDeSegredos([](const QString &secao, const QString &chave) {
        return db::Volte(QStringLiteral("select fnSegredoExterno(:secao, :chave) as v"), QStringLiteral("v"),
                         QVariantMap{{QStringLiteral("secao"), secao}, {QStringLiteral("chave"), chave}})
            .toString();
    });
}

int MoveSegredosDoConfig(TIniFile &ini, const TSessaoUsuario &sessao)
{
    // The codes of the parameter registry's "Alterar", as the server's writer checks them.
    if (!sessao.TemPermissao(104030002) && !sessao.TemPermissao(109000228))
        return 0;
    int limpas = 0;
    for (const net::SegredoExterno &s : net::SegredosExternos()) {
        const QString secao = QString::fromLatin1(s.secao), chave = QString::fromLatin1(s.chave);
        if (!ini.ValueExists(secao, chave))
            continue;
        const QString valor = ini.ReadString(secao, chave).trimmed();
        // A blank value is not sent to the server, but its key is still deleted and counted.
        if (!valor.isEmpty()) {
            const int r = db::Volte(QStringLiteral("select fnGuardaSegredoExterno(:secao, :chave, :valor) as r"),
                                    QStringLiteral("r"),
                                    QVariantMap{{QStringLiteral("secao"), secao},
                                                {QStringLiteral("chave"), chave},
                                                {QStringLiteral("valor"), valor}},
                                    -1)
                              .toInt();
            // A negative answer leaves the line in the file, so the value is not lost and a later
            // login can try again.
            if (r < 0)
                continue;
        }
        ini.DeleteKey(secao, chave);
        ++limpas;
    }
    return limpas;
}
