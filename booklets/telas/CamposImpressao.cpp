/*
 * Builds month entry fields and turns a pair of them into a period, checking the start before the
 * end; p is filled along the way, so on false it may be partly changed.
 */
#include "booklets/telas/CamposImpressao.h"

#include "core/ui/Avisos.h"

#include <QLineEdit>

namespace booklets {

QLineEdit *NovoCampoReferencia(QWidget *pai, const QString &nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    // The mask fixes only the digit positions: 13/2024 fits it, so LeReferencias must still test
    // validity.
    e->setInputMask(QStringLiteral("99/9999;_"));
    e->setMaximumWidth(90);
    return e;
}

bool LeReferencias(QLineEdit *ini, QLineEdit *fim, PeriodoReferencias &p, const QString &msgOrdem)
{
    p.inicio = PrimeiroDiaDaReferencia(ini->text());
    if (!p.inicio.isValid()) {
        TAvisos::Programa().Erro(QStringLiteral("A primeira data digitada está errada!"));
        ini->setFocus();
        return false;
    }
    p.fim = PrimeiroDiaDaReferencia(fim->text());
    if (!p.fim.isValid()) {
        TAvisos::Programa().Erro(QStringLiteral("A segunda data digitada está errada!"));
        fim->setFocus();
        return false;
    }
    // Equal months pass.
    if (p.fim < p.inicio) {
        TAvisos::Programa().Erro(msgOrdem);
        return false;
    }
    return true;
}

} // namespace booklets
