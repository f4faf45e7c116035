#include "booklets/telas/CamposImpressao.h"

#include "core/Local.h"

#include <QLineEdit>

namespace booklets {

QLineEdit *NovoCampoReferencia(QWidget *pai, const QString &nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setInputMask(QStringLiteral("99/9999;_"));
    e->setMaximumWidth(90);
    return e;
}

bool LeReferencias(QLineEdit *ini, QLineEdit *fim, PeriodoReferencias &p, const QString &msgOrdem)
{
    p.inicio = PrimeiroDiaDaReferencia(ini->text());
    if (!p.inicio.isValid()) {
        Local->MSG_OK(QStringLiteral("A primeira data digitada está errada!"), true);
        ini->setFocus();
        return false;
    }
    p.fim = PrimeiroDiaDaReferencia(fim->text());
    if (!p.fim.isValid()) {
        Local->MSG_OK(QStringLiteral("A segunda data digitada está errada!"), true);
        fim->setFocus();
        return false;
    }
    if (p.fim < p.inicio) {
        Local->MSG_OK(msgOrdem, true);
        return false;
    }
    return true;
}

} // namespace booklets
