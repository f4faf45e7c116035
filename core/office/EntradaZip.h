#pragma once
// Entries of the archives the office writers produce (xlsx, docx).
#include <QFile>
#include <quazipnewinfo.h>

namespace office {

// An entry as a regular file readable by all (0644), so that unzip and other clients restore it
// readable; without it the entry carries no permission at all.
inline QuaZipNewInfo entradaLegivel(const QString &nome)
{
    QuaZipNewInfo info(nome);
    info.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup |
                        QFile::ReadOther);
    return info;
}

} // namespace office
