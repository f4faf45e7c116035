/*
 * Wraps a download callback so that true, false or a std::exception each ends in exactly one box.
 */
#include "core/ui/BaixaComAviso.h"
#include "core/ui/Avisos.h"

#include <QApplication>

#include <exception>

void BaixaComAviso(const std::function<bool()> &baixa, const QString &seNao)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    QString erro;
    try {
        ok = baixa();
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
    }
    // Undoes the push above before the box opens, so the user answers it with the normal cursor.
    QApplication::restoreOverrideCursor();
    if (ok)
        TAvisos::Programa().Aviso(QStringLiteral("Download Concluído!"));
    else
        TAvisos::Programa().Erro(QStringLiteral("ERRO: ") + (erro.isEmpty() ? seNao : erro));
}
