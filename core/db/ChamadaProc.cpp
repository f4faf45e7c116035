/*
 * Calls server procedures with named arguments and gathers their non-input values in a map. Both
 * entry points end in executa: ExecutaProc builds a StoredProc for one call, while
 * ChamadasRepetidas keeps one per procedure name, so its parameters are still there on the next
 * call.
 */
#include "core/db/ChamadaProc.h"

#include <QHash>

static QVariantMap executa(db::StoredProc &sp, const QList<ArgProc> &args)
{
    bool temRetorno = false;
    for (const ArgProc &a : args) {
        // On a reused StoredProc the parameter exists from the call before, so it gets a new value
        // instead of a second entry.
        if (sp.hasParam(a.nome))
            sp.setParam(a.nome, a.valor);
        else
            sp.addParam(a.nome, a.dir, a.valor);
        temRetorno = temRetorno || a.nome.compare(QLatin1String("Retorno"), Qt::CaseInsensitive) == 0;
    }
    if (!temRetorno && !sp.hasParam(QStringLiteral("Retorno")))
        sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.execProc();
    QVariantMap saida;
    for (const db::ProcParam &p : sp.params())
        if (p.dir != db::ParamDir::In)
            saida.insert(p.name, p.value);
    return saida;
}

QVariantMap ExecutaProc(const QString &proc, const QList<ArgProc> &args)
{
    db::StoredProc sp(proc);
    return executa(sp, args);
}

struct ChamadasRepetidas::Cache {
    QHash<QString, std::shared_ptr<db::StoredProc>> procs;
};

ChamadasRepetidas::ChamadasRepetidas() : m(std::make_unique<Cache>()) {}
ChamadasRepetidas::~ChamadasRepetidas() = default;

QVariantMap ChamadasRepetidas::Executa(const QString &proc, const QList<ArgProc> &args)
{
    std::shared_ptr<db::StoredProc> &sp = m->procs[proc];
    if (!sp)
        sp = std::make_shared<db::StoredProc>(proc);
    return executa(*sp, args);
}

bool RetornoFalhou(const QVariantMap &saida)
{
    const QVariant r = saida.value(QStringLiteral("Retorno"));
    // A missing or null Retorno does not count as failure.
    return !r.isNull() && r.isValid() && r.toInt() == -1;
}
