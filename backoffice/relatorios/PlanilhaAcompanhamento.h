#pragma once
// The follow-up workbook: the listing and the per-branch counts and values of the follow-up report, in the
// sheets "ResumoValor", "ResumoQtd" and "Analitico" (in that order), headers on row 10, data from row 11,
// odd rows banded, branch totals and grand totals as formulas.
#include <QStringList>

namespace db { class Query; }
namespace office { class PastaDeTrabalho; }

namespace cpdrel {

// `filtros` are the four lines under each sheet's title (regional, administrative branch, branch, period).
// The three queries are open; they are read from their first row and left there.
void MontaPlanilhaAcompanhamento(db::Query &analitico, db::Query &resumoQtd, db::Query &resumoValor,
                                 const QStringList &filtros, office::PastaDeTrabalho &pasta);

} // namespace cpdrel
