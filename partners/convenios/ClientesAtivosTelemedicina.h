#pragma once
// Active telemedicine clients of a month: the contract services with telemedicine access that count as
// active, with the persons each covers and those registered with the telemedicine provider, as a query
// and as a workbook.
#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

namespace db { class Query; }
namespace office { class PastaDeTrabalho; class Planilha; }

namespace conveniados {

// First day of the month of a "mm/yyyy" competence; an invalid date when the text names no month.
QDate InicioCompetencia(const QString &competencia);

struct FiltroClientesAtivosTeleMedicina {
    QDate competencia;                          // first day of the month
    QList<int> regionais, filiaisAdm, filiais;  // empty: no condition
    int idUsuarioLogado = 0;                    // rows only of the branches this user sees
};

// cdContrato, dsServico, nmFilial, QtdVida, QtdRegistro, ordered by branch name. A contract service counts
// when it was adhered before the next month and its contract has at most one overdue monthly fee.
void AbreClientesAtivosTeleMedicina(db::Query &q, const FiltroClientesAtivosTeleMedicina &f);

// The screen's lists ("chave", "texto"), all within the branches of :logado and of line of business 1:
// regionals; administrative branches of the ticked regionals (:regionais); branches of the ticked
// regionals and administrative branches (:filiaisAdm). An empty key array adds no condition.
QString SqlRegionaisTeleMedicina();
QString SqlFiliaisAdmTeleMedicina();
QString SqlFiliaisTeleMedicina();

// Sheet "ClientesTeleMedicina": title lines on A2 to A4, headings on row 6, a row per query row from row
// 7 and the total row after them (with no rows it is row 7 and its totals are 0). Without the lives
// column the sheet has four columns and one sum. The query must be open; it is left after its last row.
office::Planilha *MontaPlanilhaClientesAtivosTeleMedicina(office::PastaDeTrabalho &pasta, const QString &competencia,
                                                         db::Query &q, bool exibeQtdVida, const QColor &corSistema);

} // namespace conveniados
