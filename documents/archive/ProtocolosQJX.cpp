/*
 * Reads a protocol's history with one bound select and adds entries through a stored procedure,
 * whose output parameter gives the new key.
 */
#include "documents/archive/ProtocolosQJX.h"
#include "core/AcaoDetalhe.h"
#include "core/db/Query.h"

namespace qjx {

QList<LinhaHistorico> Historico(int idProtocolo)
{
    db::Query q(db::mainConnection());
    // The joins are inner, so an entry whose event or user has no match is left out. The limit
    // applies after the sort: of 130 entries, the 100 oldest come back and the 30 newest do not.
    // Equal dates are ordered by idHistorico, which keeps the order stable for entries dated to
    // the day alone.
    q.setSQL(QStringLiteral(
        "select H.idHistorico, H.dtHistorico, H.dsHistorico, P.nnProtocolo, E.nmEvento, U.nmLogin"
        "  from qjxHistorico H"
        "  join qjxProtocolo P on P.idProtocolo = H.idProtocolo"
        "  join qjxEvento E on E.idEvento = H.idEvento"
        "  join vwqjxUsuario U on U.idUsuario = H.idUsuario"
        " where H.idProtocolo = :id"
        " order by H.dtHistorico, H.idHistorico"
        " limit 100"));
    q.bind(QStringLiteral("id"), idProtocolo);
    q.open();
    QList<LinhaHistorico> linhas;
    for (q.first(); !q.eof(); q.next()) {
        LinhaHistorico l;
        l.idHistorico = q.fieldByName(QStringLiteral("idHistorico")).asInteger();
        l.dsHistorico = q.fieldByName(QStringLiteral("dsHistorico")).asString().trimmed();
        l.nnProtocolo = q.fieldByName(QStringLiteral("nnProtocolo")).asInteger();
        l.dtHistorico = q.fieldByName(QStringLiteral("dtHistorico")).asDateTime();
        l.nmEvento = q.fieldByName(QStringLiteral("nmEvento")).asString().trimmed();
        l.nmLogin = q.fieldByName(QStringLiteral("nmLogin")).asString().trimmed();
        linhas << l;
    }
    return linhas;
}

int InsereHistorico(int idProtocolo, const QString &descricao, const QDate &data, int idEvento)
{
    // The date goes in at midnight, so two entries for the same day carry equal times. idUsuario
    // goes as null because the server supplies the session's user.
    const QVariantMap r = TAcao::Proc(QStringLiteral("SPIqjxHistorico"),
                                      {{QStringLiteral("idHistorico"), QVariant(), db::ParamDir::Out},
                                       {QStringLiteral("dtHistorico"), QDateTime(data, QTime(0, 0))},
                                       {QStringLiteral("dsHistorico"), descricao},
                                       {QStringLiteral("idProtocolo"), idProtocolo},
                                       {QStringLiteral("idEvento"), idEvento},
                                       {QStringLiteral("idUsuario"), QVariant()}});
    // Gives 0 if the result holds no idHistorico.
    return r.value(QStringLiteral("idHistorico")).toInt();
}

} // namespace qjx
