#pragma once
// A JSON writer that keeps members in the order they are written (QJsonObject sorts its keys), with
// every name and string value escaped as JSON requires; UTF-8 output.
#include <QByteArray>
#include <QList>
#include <QString>

namespace assinatura {

class JsonOrdenado {
public:
    // `separador` goes between members and items (e.g. ",\r" for a carriage return after each one).
    explicit JsonOrdenado(QByteArray separador = QByteArrayLiteral(","));

    // `nome` empty: an item of the enclosing array (or the top value).
    JsonOrdenado &abreObjeto(const QString &nome = QString());
    JsonOrdenado &fechaObjeto();
    JsonOrdenado &abreLista(const QString &nome = QString());
    JsonOrdenado &fechaLista();
    JsonOrdenado &texto(const QString &nome, const QString &valor);
    JsonOrdenado &numero(const QString &nome, qint64 valor);
    JsonOrdenado &logico(const QString &nome, bool valor);

    QByteArray resultado() const { return m_saida; }
    static QByteArray Escapa(const QString &texto);   // a JSON string, quotes included

private:
    void inicio(const QString &nome);
    QByteArray m_sep;
    QByteArray m_saida;
    QList<bool> m_primeiro;
};

} // namespace assinatura
