#include "admin/grupos/ChamadaProc.h"
#include "core/Local.h"

QString LoginConectado()
{
    return Local ? Local->nmLogin : QString();
}
