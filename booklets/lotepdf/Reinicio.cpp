/*
 * Launches a detached process that gets its own copy of the environment and no console input.
 */
#include "booklets/lotepdf/Reinicio.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace booklets::lotepdf {

bool ReiniciaComSenha(const QString &programa, const QStringList &argumentos, const QString &senha)
{
    QProcess p;
    p.setProgram(programa);
    p.setArguments(argumentos);
    // Begins with the full system environment because setProcessEnvironment replaces the inherited
    // one instead of adding to it.
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("QUORVANE_SENHA"), senha);
    p.setProcessEnvironment(amb);
    p.setStandardInputFile(QProcess::nullDevice());
    return p.startDetached();
}

} // namespace booklets::lotepdf
