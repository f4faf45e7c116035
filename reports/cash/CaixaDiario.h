#pragma once
// The daily analytic cash spreadsheet: the contract invoices paid in a period, one row each, then a
// summary per services text made of spreadsheet formulas over the detail, and its totals.
#include "core/db/ConsultaMontada.h"

#include <QDate>
#include <QList>
#include <QString>

namespace office { class Planilha; }
namespace db { class Query; }

namespace caixa {

struct FiltroDiario {
    QDate inicio, fim;        // whole days, both included
    int idFilialAdm = 0;      // where the invoice was settled (0: all)
    int idFilial = 0;
    int escolha = 1;          // 0 fees and cards, 1 fees only (reference not "CRT..."), 2 cards only ("CRT...")
    QList<int> visiveis;      // the branches the logged user sees
};

// idContrato, cdContrato, dsServicos, cdReferencia, vlPago, dtPago; by payment date and contract code.
db::ConsultaMontada ConsultaDiario(const FiltroDiario &f);

// Writes the sheet "Caixa Diário - Analítico" from the opened detail: headings, detail from row 6, the
// summary two rows below it (one row per distinct services text of the detail, so every detail row
// falls in exactly one SUMIF row) and the totals one row below the summary.
void MontaPlanilhaDiaria(office::Planilha &p, db::Query &detalhe, const QString &usuario, const QDate &emissao);

} // namespace caixa
