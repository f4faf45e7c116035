/*
 * Builds the text of a JSON object member by member and, separately, reads single values out of a
 * parsed one by path. The adding methods turn their value into JSON text and hand it to membro,
 * which appends it to one growing byte string, so the order of calls is the order of output. On
 * the reading side textoPorCaminho leaves the walk to valorPorCaminho and only turns the result
 * into text.
 */
#include "banking/webapi/JsonOrdenado.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace webapi {

namespace {

QByteArray textoJson(const QString &s)
{
    // Qt's writer escapes the text; the array's brackets are taken off again.
    const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

} // namespace

JsonOrdenado &JsonOrdenado::membro(const QString &nome, const QByteArray &valor)
{
    if (!m_membros.isEmpty())
        m_membros += ',';
    // Only the name is escaped here; valor goes in as it stands, so it must already be finished
    // JSON.
    m_membros += textoJson(nome) + ':' + valor;
    return *this;
}

JsonOrdenado &JsonOrdenado::texto(const QString &nome, const QString &valor) { return membro(nome, textoJson(valor)); }

JsonOrdenado &JsonOrdenado::numero(const QString &nome, const QByteArray &literal) { return membro(nome, literal); }

JsonOrdenado &JsonOrdenado::inteiro(const QString &nome, qint64 valor) { return membro(nome, QByteArray::number(valor)); }

JsonOrdenado &JsonOrdenado::objeto(const QString &nome, const JsonOrdenado &valor) { return membro(nome, valor.json()); }

JsonOrdenado &JsonOrdenado::lista(const QString &nome, const QList<JsonOrdenado> &itens)
{
    QByteArray a = "[";
    for (int i = 0; i < itens.size(); ++i)
        a += (i ? "," : "") + itens[i].json();
    return membro(nome, a + ']');
}

QJsonValue valorPorCaminho(const QJsonValue &raiz, const QString &caminho)
{
    static const QRegularExpression passo(QStringLiteral("^([^\\[]*)((?:\\[\\d+\\])*)$"));
    static const QRegularExpression indice(QStringLiteral("\\[(\\d+)\\]"));
    QJsonValue v = raiz;
    for (const QString &p : caminho.split(QLatin1Char('.'))) {
        const auto m = passo.match(p);
        if (!m.hasMatch())
            return QJsonValue(QJsonValue::Undefined);
        // A step without a name, such as "[0]", indexes the current value directly, so a root
        // array can be reached; an empty path returns the root itself.
        if (!m.captured(1).isEmpty()) {
            if (!v.isObject())
                return QJsonValue(QJsonValue::Undefined);
            v = v.toObject().value(m.captured(1));
        }
        auto it = indice.globalMatch(m.captured(2));
        while (it.hasNext()) {
            const int i = it.next().captured(1).toInt();
            if (!v.isArray() || i >= v.toArray().size())
                return QJsonValue(QJsonValue::Undefined);
            v = v.toArray().at(i);
        }
    }
    return v;
}

QString textoPorCaminho(const QJsonValue &raiz, const QString &caminho, const QString &padrao)
{
    const QJsonValue v = valorPorCaminho(raiz, caminho);
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Whole numbers print as integers (150.0 gives "150"); others get 17 significant digits,
        // enough to recover the same double.
        return d == static_cast<double>(static_cast<qint64>(d)) ? QString::number(static_cast<qint64>(d))
                                                                 : QString::number(d, 'g', 17);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return padrao;
}

} // namespace webapi
