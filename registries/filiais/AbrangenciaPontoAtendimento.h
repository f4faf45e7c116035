#pragma once
#include <QList>
#include <QString>

namespace db { class Query; }

// Attendance-point coverage: the streets narrowed down by cities and neighbourhoods get (or lose) the
// branch that serves them, all in one transaction.
class AbrangenciaPontoAtendimento {
public:
    // Lists of the screen (each with its key and text columns as the screen shows them).
    static void AbreCidades(db::Query &q);
    static void AbreBairros(db::Query &q, const QList<int> &cidades);
    static void AbreLogradouros(db::Query &q, const QList<int> &bairros);
    // Branches that belong to an administrative branch ("idFilial", "dsPonto").
    static void AbrePontos(db::Query &q);

    // Sets the attendance point (0 clears it) of every street in one statement and one transaction;
    // any failure rolls every street back and is thrown.
    static void Define(const QList<int> &logradouros, int idPontoAtendimento, const QString &login);
    // Information text after "&Definir".
    static QString MensagemSucesso(int idPontoAtendimento, const QString &textoPonto);
};
