#pragma once
// The value-added-service additive mail merge: per branch, the lines of the additives of the active
// contracts holding a chosen service (the service at its value without SVA, then its SVAs), in groups of
// exactly Q contracts, and the PDF file of each group.
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Query; }
namespace report { class Report; }

namespace conveniados {

// Opens the lines of branch `idFilial` for the services `servicos`, grouped by `qtPorArquivo`
// (GroupNumber = (dense rank - 1) div Q + 1; numero = line within the contract; qtContratosTotal).
void AbreMalaDiretaSVA(db::Query &q, int idFilial, const QList<int> &servicos, int qtPorArquivo);

// The group numbers present in an opened mail-merge query, in order (none when it has no rows).
QList<int> GruposMalaDireta(db::Query &q);

// Writes one PDF per group of the opened query into `pasta`, named "<branch>-<g>.pdf" (author "Qor",
// creator "Comercial"), with `modelo` loaded for each; returns the files written.
QStringList GravaArquivosMalaDireta(db::Query &q, const QString &modelo, const QString &pasta, const QString &nmFilial);

} // namespace conveniados
