#pragma once
// Queries of the card delivery protocol and of the printed-cards report.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace cartoes {

// Cards printed from `ini` to the whole day `fim`, of the ticked requesting branches (none: all) and
// of an administrative branch (0: any); by branch and print time.
QString SqlProtocolo(const QDate &ini, const QDate &fim, const QList<int> &filiais, int idFilialAdministrativa,
                     QVariantMap &params);

struct FiltroCartoesImpressos {
    QDate ini, fim;
    bool porAtendimento = false;      // the attendance / print date instead of the request date
    bool somenteGratuitos = false;
    int idRegional = 0;
    QList<int> administrativas, filiais;   // the receiving branch's; empty: all
    int ordem = 0;                    // 0 administrative branch, 1 attendance date, 2 contract, 3 requester
};

// Attended back-office card requests and printed card rows; a card reached through both is listed once
// (by its request). Users who received a free card fee may be missing.
QString SqlCartoesImpressos(const FiltroCartoesImpressos &f, QVariantMap &params);

} // namespace cartoes
