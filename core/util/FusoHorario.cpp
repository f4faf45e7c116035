/*
 * Sets TZ to the system's zone file on Unix, leaving a TZ already set alone.
 */
#include "core/util/FusoHorario.h"

#include <QFileInfo>
#include <QtGlobal>

namespace util {

void FixaFusoHorarioDoSistema()
{
#ifdef Q_OS_UNIX
    const char *arquivo = "/etc/localtime";
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QString::fromLatin1(arquivo)))
        qputenv("TZ", QByteArray(":") + arquivo);
#endif
}

} // namespace util
