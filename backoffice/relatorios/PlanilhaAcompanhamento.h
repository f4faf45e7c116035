#pragma once
// The follow-up workbook: the listing and the per-branch counts and values of the follow-up report, in the
// sheets "ResumoValor", "ResumoQtd" and "Analitico" (in that order), headers on row 10, data from row 11,
// odd rows banded, branch totals and grand totals as formulas.
#include <QStringList>

namespace db { class Query; }
namespace office { class PastaDeTrabalho; }
namespace report { class RowSource; }

namespace cpdrel {

// `filtros` are the four lines under each sheet's title (regional, administrative branch, branch, period).
// The listing is read row by row from its first (a batch at a time when it is a report::QueryBatches); the
// two summaries are open queries, read from their first row and left there.
void MontaPlanilhaAcompanhamento(report::RowSource &analitico, db::Query &resumoQtd, db::Query &resumoValor,
                                 const QStringList &filtros, office::PastaDeTrabalho &pasta);

} // namespace cpdrel
