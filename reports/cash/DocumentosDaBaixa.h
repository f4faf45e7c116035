#pragma once
// The documents registered at the desks' settlements (cheques, cards, deposits) of a period: the list,
// one row per document, and the totals per deposit bank, each document counted once.
#include "core/db/ConsultaMontada.h"

#include <QDate>
#include <QList>

namespace caixa {

struct FiltroDocumentosDaBaixa {
    QDate inicio, fim;                 // whole days of the payments
    int idRegional = 0, idFilialAdm = 0, idFilial = 0;   // of the settling branch (0: any)
    QList<int> formas;                 // old payment-form codes ticked (empty: every form)
    QList<int> filiaisVisiveis;        // the branches the logged user sees
};

// The list: the document with its payment, its branch, the codes of its invoices joined by ", " and the
// three label and data columns of its kind.
db::ConsultaMontada ConsultaDocumentosDaBaixa(const FiltroDocumentosDaBaixa &f);
// Per deposit bank (empty name without one): total and count of documents.
db::ConsultaMontada ConsultaResumoDocumentosDaBaixa(const FiltroDocumentosDaBaixa &f);

// "TODAS AS FORMAS" when no form is ticked, else the names joined by ", ".
QString NomeDasFormas(const QStringList &marcadas);

} // namespace caixa
