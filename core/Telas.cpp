/*
 * Maps class names to screen factories and remembers the MDI area.
 */
#include "core/Telas.h"

#include <QMap>
#include <QMdiArea>
#include <QPointer>

static QMap<QString, Telas::Fabrica> &registro()
{
    // Built on first use, because QV_REGISTRA_TELA registers from static initialisers in no fixed
    // order across files.
    static QMap<QString, Telas::Fabrica> r;
    return r;
}

// Becomes null by itself when the area is destroyed.
static QPointer<QMdiArea> g_area;

bool Telas::registra(const QString &classe, Fabrica f)
{
    registro().insert(classe, std::move(f));
    return true;
}

bool Telas::existe(const QString &classe) { return registro().contains(classe); }

QWidget *Telas::cria(const QString &classe)
{
    auto it = registro().find(classe);
    return it == registro().end() ? nullptr : (*it)();
}

QStringList Telas::classes() { return registro().keys(); }

void Telas::setAreaMdi(QMdiArea *area) { g_area = area; }
QMdiArea *Telas::areaMdi() { return g_area; }
