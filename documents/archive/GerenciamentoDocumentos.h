#pragma once
// The document management's list: holders' contracts already archived, the attended back-office requests
// (operations 1 and 2 aside) and the sale requests whose contract exists, each with its archive state;
// visible branches only, every filter bound.
#include "documents/archive/ArquivoFisico.h"

#include <QDate>

namespace db { class Query; }
#include <QList>
#include <QString>

namespace arquivo {

struct TFiltroGerenciamento {
    int idRegional = 0;
    int idFilial = 0;
    QList<int> status;
    QDate de, ate;             // invalid: no bound; "até" includes the whole day
    QString cdContrato;        // typed number, compared as text; empty: all
};

class TLinhaGerenciamento : public TDocArquivo {
public:
    QString nmPessoa;
    QString cdCaixa;
    int nrOrigem = 0;   // which of the three selects gave the row (1 holder, 2 attended request, 3 sale)
    int idVenda = 0;    // the sale of a row of the third
};

QList<TLinhaGerenciamento> ListaGerenciamento(const TFiltroGerenciamento &f, int idUsuario);
// A page of the list: at most `limite` rows, those past `depoisDe` (null: from the first), in the list's order.
// No two rows share the order's keys, so pages read one after another neither skip nor repeat a row.
QList<TLinhaGerenciamento> PaginaGerenciamento(const TFiltroGerenciamento &f, int idUsuario, const TLinhaGerenciamento *depoisDe,
                                               int limite);
// The list's statement and its values (for a raw read of the same rows); a page's statement (its values: the
// list's, :n and, `depois`, the last row's keys :cd, :sol, :doc, :ct, :org and :vd).
QString SqlGerenciamento();
QString SqlPaginaGerenciamento(bool depois);
void BindGerenciamento(db::Query &q, const TFiltroGerenciamento &f, int idUsuario);

// What a double click on a row opens, by its operation: 0 none ("Tipo de Documento Não existe
// Solicitação!"), 3 contractual change, 4 contract print, 5..9 and 11 sale, 10 add-on, -1 nothing.
int VisorDaOperacao(int idOperacao);

} // namespace arquivo
