/*
 * Turns the typed limit into a date-time and runs the insert or delete procedure of the card
 * release for a list of branches. A null date-time stands for "no limit" from the parser through
 * to the insert.
 */
#include "registries/filiais/CartaoComercial.h"
#include "registries/comum/Rotinas.h"
#include "core/db/StoredProc.h"

const QString CartaoComercial::MsgDataInvalida = QStringLiteral("Data Limite inválida. Informe a data no formato dd/mm/aaaa.");

bool CartaoComercial::LeData(const QString &texto, QDateTime &data)
{
    data = QDateTime();
    QString t = texto;
    // A blank masked field still holds its slashes ("  /  /    "), so they are dropped for the
    // blank test only; the parse below reads the text as typed.
    t.remove(QLatin1Char('/'));
    if (t.trimmed().isEmpty())
        return true;
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return false;
    data = QDateTime(d, QTime(0, 0));
    return true;
}

void CartaoComercial::Adiciona(const QList<int> &filiais, const QDateTime &limite)
{
    db::StoredProc sp(QStringLiteral("SPItbgFilialCrtComercial"));
    // idFilial has no value yet; execProcParaCada receives its name together with the keys.
    sp.addParam(QStringLiteral("idFilial"))
        .addParam(QStringLiteral("dtLimitePermissao"), db::ParamDir::In,
                  limite.isValid() ? QVariant(limite) : QVariant(QMetaType::fromType<QDateTime>()))
        .addParam(QStringLiteral("Retorno"), db::ParamDir::InOut);
    sp.execProcParaCada(QStringLiteral("idFilial"), filiais);
}

void CartaoComercial::Remove(const QList<int> &filiais)
{
    db::StoredProc sp(QStringLiteral("SPDtbgFilialCrtComercial"));
    sp.addParam(QStringLiteral("idFilial")).addParam(QStringLiteral("Retorno"), db::ParamDir::InOut);
    sp.execProcParaCada(QStringLiteral("idFilial"), filiais);
}
