/*
 * Climbs the parent chain from an object to its nearest ancestor implementing JanelaContrato,
 * skipping the object itself.
 */
#include "contracts/contrato/JanelaContrato.h"

#include <QObject>

namespace contrato {

JanelaContrato *JanelaDe(const QObject *o)
{
    for (QObject *p = o ? o->parent() : nullptr; p; p = p->parent())
        if (auto *j = dynamic_cast<JanelaContrato *>(p))
            return j;
    return nullptr;
}

} // namespace contrato
