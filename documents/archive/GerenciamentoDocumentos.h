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
};

QList<TLinhaGerenciamento> ListaGerenciamento(const TFiltroGerenciamento &f, int idUsuario);
// The list's statement and its values (for a raw read of the same rows).
QString SqlGerenciamento();
void BindGerenciamento(db::Query &q, const TFiltroGerenciamento &f, int idUsuario);

// What a double click on a row opens, by its operation: 0 none ("Tipo de Documento Não existe
// Solicitação!"), 3 contractual change, 4 contract print, 5..9 and 11 sale, 10 add-on, -1 nothing.
int VisorDaOperacao(int idOperacao);

} // namespace arquivo
