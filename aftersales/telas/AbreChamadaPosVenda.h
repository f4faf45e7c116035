#pragma once
// Opening the scripted after-sales call from the work list and from the choice dialog.
#include <QString>
#include <functional>

namespace aftersales {

struct ChamadaPosVenda {
    int idVenda = 0;
    QString cdContrato;
    QString nnAssinatura = QStringLiteral("0");
    int idPosVenda = 0;
    int idFilial = 0;
    int idScript = 0;
    bool flkinBox = false;
};

// Creates the call as an MDI child with the fields and runs its two loaders. Replaceable (a test records
// the calls instead).
std::function<void(const ChamadaPosVenda &)> &AbreChamadaPosVenda();

} // namespace aftersales
