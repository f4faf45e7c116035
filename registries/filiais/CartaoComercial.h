#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

// Branches released to give commercial cards (tbgFilialCrtComercial).
class CartaoComercial {
public:
    // The typed limit "dd/mm/yyyy": ok and a null date-time when blank; false when it is no date.
    static bool LeData(const QString &texto, QDateTime &data);
    // Releases every branch with the same limit (null = none), in one transaction.
    static void Adiciona(const QList<int> &filiais, const QDateTime &limite);
    // Withdraws the release of every branch, in one transaction.
    static void Remove(const QList<int> &filiais);
    static const QString MsgDataInvalida;
};
