#pragma once
#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace webapi {

// A JSON object written compactly, its members in the order they were added. A name may be added
// twice (one bank reads a message list whose single object repeats its member).
class JsonOrdenado {
public:
    JsonOrdenado &texto(const QString &nome, const QString &valor);
    // A number already written as JSON (digits, an optional sign and decimal point).
    JsonOrdenado &numero(const QString &nome, const QByteArray &literal);
    JsonOrdenado &inteiro(const QString &nome, qint64 valor);
    JsonOrdenado &objeto(const QString &nome, const JsonOrdenado &valor);
    JsonOrdenado &lista(const QString &nome, const QList<JsonOrdenado> &itens);
    QByteArray json() const { return '{' + m_membros + '}'; }

private:
    JsonOrdenado &membro(const QString &nome, const QByteArray &valor);
    QByteArray m_membros;
};

// The value at a path of an answer: member names joined by full stops, array elements as "[n]"
// ("data.itens[0].nome"). Missing or null values give the default; numbers and booleans their text.
QString textoPorCaminho(const QJsonValue &raiz, const QString &caminho, const QString &padrao = QString());
// The value at a path (undefined when a step is missing).
QJsonValue valorPorCaminho(const QJsonValue &raiz, const QString &caminho);

} // namespace webapi
