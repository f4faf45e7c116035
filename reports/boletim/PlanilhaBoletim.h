#pragma once
// The after-sales bulletin as a workbook: six sheets (tabs Mapa, AuditoriMotivo, IntervaloEnvio,
// TipoRejeicao, TipoSolicitacao, Resumo), each with the filters in its heading, coloured header and total
// rows and formulas for the totals.
#include <QColor>
#include <QString>

namespace db { class Query; }
namespace office { class PastaDeTrabalho; }

namespace boletim {

struct Cabecalho {
    QString periodo, regional, filialAdm, filial;
    QString grupo;               // caption of the grouping as shown ("Regional", ...)
    QColor corSistema;           // header and total rows
};

// The letters of a spreadsheet column: 1 A ... 26 Z, 27 AA.
QString LetraColunaExcel(int coluna);

// Reads each open section query from its first row to its end.
void PlanilhaPosVenda(office::PastaDeTrabalho &pasta, const Cabecalho &cab, db::Query &tipo, db::Query &tipoSolicitacao,
                      db::Query &tipoRejeicao, db::Query &intervalo, db::Query &auditoriaMotivo, db::Query &mapa);

} // namespace boletim
