/*
 * Runs a stored procedure with the caller's arguments, returns its non-input parameters by name,
 * and reads the "Retorno" status from that map.
 */
#include "admin/ChamadaProc.h"
#include "core/Local.h"

QVariantMap ExecutaProc(const QString &proc, const QList<ArgProc> &args)
{
    db::StoredProc sp(proc);
    bool temRetorno = false;
    for (const ArgProc &a : args) {
        sp.addParam(a.nome, a.dir, a.valor);
        temRetorno = temRetorno || a.nome.compare(QLatin1String("Retorno"), Qt::CaseInsensitive) == 0;
    }
    // Retorno is added only when the caller did not declare it, in whatever case, so it is not
    // declared twice.
    if (!temRetorno)
        sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.execProc();
    QVariantMap saida;
    for (const db::ProcParam &p : sp.params())
        if (p.dir != db::ParamDir::In)
            saida.insert(p.name, p.value);
    return saida;
}

bool RetornoFalhou(const QVariantMap &saida)
{
    // Only -1 means failure; an absent or null Retorno gives false.
    const QVariant r = saida.value(QStringLiteral("Retorno"));
    return !r.isNull() && r.isValid() && r.toInt() == -1;
}

QString LoginConectado()
{
    return Local ? Local->nmLogin : QString();
}
