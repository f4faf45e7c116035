#pragma once
#include <stdexcept>
#include <QString>

namespace db {

// A database failure. what() holds the server's message in UTF-8, never a password.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &msg, const QString &sql = QString())
        : std::runtime_error(msg.toStdString()), m_message(msg), m_sql(sql) {}
    const QString &message() const { return m_message; }
    const QString &sql() const { return m_sql; }
private:
    QString m_message;
    QString m_sql;
};

} // namespace db
