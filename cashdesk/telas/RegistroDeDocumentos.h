#pragma once
#include "core/util/Dinheiro.h"

#include <QList>

class QWidget;

// Opens the payment-documents dialog `Tela` over `pai` for a settlement of `vlTotal`: true with the
// documents typed in `docs` when it is confirmed, false (and `docs` untouched) when it is closed.
template <class Tela, class Documento>
bool RegistraDocumentos(QWidget *pai, util::Dinheiro vlTotal, QList<Documento> &docs)
{
    Tela dlg(pai);
    dlg.vlTotal = vlTotal;
    if (dlg.exec() != 1)
        return false;
    docs = dlg.Documentos();
    return true;
}
