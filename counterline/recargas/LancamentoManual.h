#pragma once
// The manual launch of a top-up sale, optionally with a SIM chip taken from the branch's stock: the
// operators a branch may launch, its limit of days back, the checks of the typed date and the launch
// itself (one server procedure, all or nothing).
#include "core/ui/Avisos.h"
#include "core/util/Dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace recargas {

struct OperadoraManual {
    int idOPeradora = 0;
    QString nmOPeradora;
    bool chip = false;            // sells a chip of the stock, at the fixed value vlItem
    util::Dinheiro vlItem;
};
// The operators of the combo: every one where the branch may launch any, otherwise the off-line ones;
// ordered by flOnline, then name.
QList<OperadoraManual> OperadorasManuais(int idFilial, db::Connection *c = nullptr);
// The days a sale may be dated back at the branch.
int LimiteRetroativo(int idFilial, db::Connection *c = nullptr);
// The checks of the typed date ("dd/MM/yyyy"): the message of the first refusal, or empty.
QString ChecaDataManual(const QString &texto, const QDate &hoje, int limite);

struct ResultadoManual {
    bool ok = false;
    int idLancamento = 0;
    bool chip = false;
    double qtAnterior = 0;        // the chip position's quantity before the launch
};
// The launch; a refusal or failure is shown through `avisos` with nothing written.
ResultadoManual LancaManual(const QDate &data, const OperadoraManual &op, const util::Dinheiro &valor, int idFilial,
                            TAvisos &avisos, db::Connection *c = nullptr);
// The warning after a chip launch that emptied the position; empty otherwise.
QString AvisoEstoqueChip(const ResultadoManual &r);

} // namespace recargas
