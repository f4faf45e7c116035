#pragma once
// The outside parties' secrets a test's flows read, in place of the server's: a value defined here is
// what net::Segredo answers until LimpaSegredosDeTeste.
#include "core/net/Segredos.h"

#include <QHash>
#include <QMutex>

namespace testsupport {

struct TabelaSegredosDeTeste {
    QMutex trava;
    QHash<QString, QString> valores;
    static TabelaSegredosDeTeste &instancia()
    {
        static TabelaSegredosDeTeste *t = new TabelaSegredosDeTeste;
        return *t;
    }
    static QString nome(const QString &secao, const QString &chave) { return secao.toLower() + QLatin1Char('/') + chave.toLower(); }
};

inline void DefineSegredoDeTeste(const QString &secao, const QString &chave, const QString &valor)
{
    TabelaSegredosDeTeste &t = TabelaSegredosDeTeste::instancia();
    {
        QMutexLocker l(&t.trava);
        t.valores.insert(TabelaSegredosDeTeste::nome(secao, chave), valor);
    }
    net::DefineFonteDeSegredos([](const QString &s, const QString &c) {
        TabelaSegredosDeTeste &t = TabelaSegredosDeTeste::instancia();
        QMutexLocker l(&t.trava);
        return t.valores.value(TabelaSegredosDeTeste::nome(s, c));
    });
}

inline void LimpaSegredosDeTeste()
{
    net::DefineFonteDeSegredos({});
    TabelaSegredosDeTeste &t = TabelaSegredosDeTeste::instancia();
    QMutexLocker l(&t.trava);
    t.valores.clear();
}

} // namespace testsupport
