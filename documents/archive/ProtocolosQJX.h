#pragma once
// The quality system's protocols: the history of one protocol (its 100 oldest entries) and a new entry,
// written for the session's QJX user by the server.
#include <QDateTime>
#include <QList>
#include <QString>

namespace qjx {

struct LinhaHistorico {
    int idHistorico = 0;
    QString dsHistorico;
    int nnProtocolo = 0;
    QDateTime dtHistorico;
    QString nmEvento;
    QString nmLogin;
};

QList<LinhaHistorico> Historico(int idProtocolo);
// The new entry's key; throws the server's reason.
int InsereHistorico(int idProtocolo, const QString &descricao, const QDate &data, int idEvento);

} // namespace qjx
