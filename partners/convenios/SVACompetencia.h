#pragma once
// Value-added services per competence: how many contract services active in the month carry each SVA,
// as a report query and as a workbook.
#include <QString>

namespace db { class Query; }
namespace office { class PastaDeTrabalho; }

namespace conveniados {

// "mm/yyyy" naming a real month.
bool CompetenciaValida(const QString &competencia);
// dsSVA, vlSVA (current sale value) and qtSVA of the month's active contracts.
void AbreSVAPorCompetencia(db::Query &q, const QString &competencia);
// The sheet "SVA por Competência": title, competence line, headings on row 4 and a row per SVA from row 5.
void MontaPlanilhaSVAPorCompetencia(office::PastaDeTrabalho &pasta, const QString &competencia, db::Query &q);

} // namespace conveniados
