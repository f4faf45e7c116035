#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

#include "core/db/StoredProc.h"

// One argument of a server procedure call.
struct ArgProc {
    QString nome;
    QVariant valor;
    db::ParamDir dir = db::ParamDir::In;
};

// Runs a procedure on the main connection and returns its output and in-out values by name.
// Every registration procedure ends with "@Retorno"; it is added when missing.
QVariantMap ExecutaProc(const QString &proc, const QList<ArgProc> &args);

// Repeated calls in a loop: each procedure is prepared once and reused with new values.
class ChamadasRepetidas {
public:
    ChamadasRepetidas();
    ~ChamadasRepetidas();
    QVariantMap Executa(const QString &proc, const QList<ArgProc> &args);
private:
    struct Cache;
    std::unique_ptr<Cache> m;
};

// True when the "@Retorno" of a call reports failure (-1).
bool RetornoFalhou(const QVariantMap &saida);

