#pragma once
// Reading the back office's queue: the filters as values, the one statement that reads every value of a
// row, and the rows in the texts the list shows; the ordering of two rows by a column.
#include "backoffice/cpd/LinhaFila.h"

#include <QDate>
#include <QList>

#include <functional>

namespace db {
class Connection;
class Query;
}

namespace cpd {

struct TFiltroFila {
    int idSolicitacao = 0;         // one request only (0: all that match)
    int idOperacao = 0;            // 0: every kind
    bool porContrato = false;      // "CONTRATO": the contract number only (plus the adhesion period)
    QString cdContrato;
    int idRegional = 0, idFilial = 0;
    int status = 0;                // item of "Filtrar por" (0 not attended / in review, 1 attended, 2 rejected, 3 all)
    QDate inicio, fim;             // request period (left out unless both are valid)
    bool porAdesao = false;
    QDate adesaoInicio, adesaoFim;
};

// The rows of the queue for a filter, in the queue's order (returned first, the latest return first;
// then the oldest request first), their texts made as they are read. antesDeAbrir sees the query before it runs (the diagnostic copy).
TLinhasFila LeFila(db::Connection *conn, const TFiltroFila &f, const std::function<void(db::Query &)> &antesDeAbrir = {});

// Catch-up payment state of a sale row.
QString EstadoAtualizacao(bool flAtualizaFaturaVencidas, bool temFlag, int PEAPaga, int qtdFaturaAtualizar);

// Compares two rows by a list column (0 caption .. 13): negative, zero or positive. Dates as dates, an
// unattended row's attendance date as 01/01/1900 08:00, contract codes as numbers with blanks last,
// the other columns as texts without regard to case.
int ComparaLinhas(const TLinhaFila &a, const TLinhaFila &b, int coluna);

} // namespace cpd
