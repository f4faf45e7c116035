#pragma once
#include <QObject>
#include <QVariant>

// Operation code (or other integer tag) of a window, control or menu action; 0 when none.
inline int Tag(const QObject *o)
{
    return o ? o->property("Tag").toInt() : 0;
}

inline void SetTag(QObject *o, int tag)
{
    if (o)
        o->setProperty("Tag", tag);
}
