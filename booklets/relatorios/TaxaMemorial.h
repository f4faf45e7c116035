#pragma once
// The memorial's plot fees paid in a period, per branch of settlement: the report's rows and the sheet.
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

namespace db { class Query; }
namespace office { class PastaDeTrabalho; }

namespace memorial {

constexpr int ServicosTaxaJazigo[] = {1410, 1411, 1412};

struct FiltroTaxaMemorial {
    QDate dtInicio, dtFim;        // both days included
    int idEmpresa = 0;            // 0: all
    int idFilialAdministrativa = 0;
    int idFilial = 0;
};

// One row per paid service line, by settling branch and payment date.
std::unique_ptr<db::Query> ConsultaTaxaMemorial(const FiltroTaxaMemorial &f);

// The sheet "Taxa Memorial Solvina": the five header lines (title, period, company, administrative
// branch, branch), the column titles on row 7, the rows from row 8 and the sum of the amounts below them.
void MontaPlanilhaTaxaMemorial(db::Query &q, const QStringList &cabecalho, office::PastaDeTrabalho &pasta);

} // namespace memorial
