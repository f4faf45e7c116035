#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

namespace db {

class Connection;
class Query;

// One value: column Campo of the first row of Comando (values bound from Params), Default when there is
// no row or the value is Null. A wrong column name raises even on an empty result.
QVariant Volte(const QString &Comando, const QString &Campo, const QVariantMap &Params = {},
               const QVariant &Default = QVariant(), Connection *Conexao = nullptr);
// An open query the caller owns (on the main connection when Conexao is null).
std::unique_ptr<Query> NovaQuery(const QString &Comando, Connection *Conexao = nullptr, const QVariantMap &Params = {});

} // namespace db
