#include "core/Seletor.h"
#include "core/Local.h"
#include "core/Telas.h"

#include <QWidget>

int AbreSeletor(const QString &classe, QWidget *origem, bool consulta, const std::function<void(QWidget *)> &prepara)
{
    QWidget *w = Telas::cria(classe);
    if (!w) {
        Local->MSG_OK(QStringLiteral("A tela %1 não está disponível nesta versão.").arg(classe), true);
        return 0;
    }
    if (prepara)
        prepara(w);
    const QPoint p = origem ? origem->mapToGlobal(QPoint(25, 25)) : QPoint(25, 25);
    Local->Coringa.clear();
    if (Local->MostraFormSP(w, true, consulta, p.x(), p.y()) != 1)
        return 0;
    return Local->Coringa.toInt();
}
