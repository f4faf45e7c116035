#pragma once
// The top-up reports: the launches of a period (analytic, synthetic per branch and operator, ranking of
// branches) and the open values of the branches (launches not yet billed). Every query reads only the
// branches the user sees.
#include "core/db/ConsultaMontada.h"
#include "core/util/Dinheiro.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace recargas {

// "Filtro por Boletos".
enum FiltroBoleto { fbSemFiltro = 0, fbComBoleto = 1, fbSemBoleto = 2, fbNumeroBoleto = 3 };

struct FiltroRecargas {
    int idUsuarioSessao = 0;                       // whose visible branches
    QDate inicio, fim;                             // both inclusive; invalid when typed wrong
    int idRegional = 0, idFilialAdm = 0, idFilial = 0, idUsuario = 0;
    QStringList operadoras;
    FiltroBoleto boleto = fbSemFiltro;
    QString cdBoleto;
    bool somenteManuais = false;
};

// The first refusal of the filters, in the screen's order; empty when they are fine.
QString ValidaFiltroRecargas(const FiltroRecargas &f);
// The operators as the report prints them: 'CLARO', 'OI'.
QString ListaOperadoras(const QStringList &operadoras);

db::ConsultaMontada ConsultaRecargasAnalitico(const FiltroRecargas &f);
db::ConsultaMontada ConsultaRecargasSintetico(const FiltroRecargas &f);
db::ConsultaMontada ConsultaRecargasResumoSintetico(const FiltroRecargas &f);
db::ConsultaMontada ConsultaRecargasRanking(const FiltroRecargas &f);

// Open values: billable launches (no boleto, not awaiting the provider's confirmation), whatever their date.
struct FiltroValoresEmAberto {
    int idUsuarioSessao = 0;
    int idFilialAdm = 0, idFilial = 0;
    bool acimaLimite = false;
    util::Dinheiro vlMinimo;
};
db::ConsultaMontada ConsultaValoresEmAberto(const FiltroValoresEmAberto &f);          // "relatorio"
db::ConsultaMontada ConsultaValoresEmAbertoAnalitico(const FiltroValoresEmAberto &f); // "Analitico"
db::ConsultaMontada ConsultaValoresEmAbertoResumo(const FiltroValoresEmAberto &f);    // "resumo"

} // namespace recargas
