#pragma once
// The analytic after-sales workbook: one sheet "Analitico", a block per branch with its calls and totals.
#include <QColor>
#include <QString>

namespace db { class Query; }
namespace office { class PastaDeTrabalho; }

namespace aftersales {

struct CabecalhoPlanilhaPosVenda {
    QString vendaDe, vendaAte;                  // as typed, "dd/mm/yyyy"
    QString regional, filialAdm, filial;        // the three titles
    QColor corSistema;                          // interior of the title and total rows
};

// Writes the rows of the detail query (sorted by branch, see AbreAtendimentos) into a new sheet of `pasta`.
// Each answer cell holds the answer in capitals (only a to z are raised), a line break and the observation,
// black when the answer is "Sim" and red otherwise.
void MontaPlanilhaAtendimentos(db::Query &q, const CabecalhoPlanilhaPosVenda &c, office::PastaDeTrabalho &pasta);

// "Não" -> "NãO": only the letters a to z change.
QString MaiusculasAZ(const QString &texto);

} // namespace aftersales
