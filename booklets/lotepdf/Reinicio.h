#pragma once
#include <QString>
#include <QStringList>

namespace booklets::lotepdf {

// Starts the program again as the same user without anyone typing: the login and branch as arguments,
// the password only in the new process's environment (QUORVANE_SENHA), never on its command line.
// False when the process could not start.
bool ReiniciaComSenha(const QString &programa, const QStringList &argumentos, const QString &senha);

} // namespace booklets::lotepdf
