/*
 * Builds the SQL text of two card reports and fills the caller's parameter map with the values
 * that text binds; no query is run here. Both reports take whole days, turning the last day into
 * an exclusive limit at the start of the next one. An optional filter adds its condition and its
 * parameter together, so each name put in the map is used by the text. Ids and dates are bound,
 * and what is pasted into the SQL comes from constants in the code.
 */
#include "contracts/cartoes/RelatoriosCartao.h"
#include "core/db/SqlText.h"

namespace cartoes {

// The inner joins demand an invoice, that invoice's contract and a requesting branch; only the
// holder may be missing, which leaves nmPessoa null.
QString SqlProtocolo(const QDate &ini, const QDate &fim, const QList<int> &filiais, int idFilialAdministrativa,
                     QVariantMap &params)
{
    QString sql = QStringLiteral("select CO.cdContrato, P.nmPessoa, F.cdReferencia, CA.dtSolicitado, CA.dtImpresso,"
                                 " FL.idFilial, FL.nmFilial"
                                 " from cntCartao CA join cntFatura F on F.idFatura = CA.idFatura"
                                 " join tbgFilial FL on FL.idFilial = CA.idFilialSolicita"
                                 " join cntContrato CO on CO.idContrato = F.idContrato"
                                 " left join tbgPessoa P on P.idPessoa = CO.idPessoa"
                                 " where CA.dtImpresso >= :ini and CA.dtImpresso < :fim");
    params[QStringLiteral("ini")] = ini.startOfDay();
    // With fim = 3 March the limit is 4 March 00:00 under a strict <, so a card printed on the 3rd
    // at 23:59 is in. Comparing with the start of `fim` itself would lose the last day.
    params[QStringLiteral("fim")] = fim.addDays(1).startOfDay();
    if (!filiais.isEmpty()) {
        // The ids travel as one bound value that the cast turns into an array, so the text is the
        // same for one branch or fifty. An empty list must skip the condition, because any() over
        // an empty array matches nothing.
        sql += QStringLiteral(" and CA.idFilialSolicita = any(cast(:filiais as integer[]))");
        params[QStringLiteral("filiais")] = db::ArrayDeChaves(filiais);
    }
    if (idFilialAdministrativa > 0) {
        sql += QStringLiteral(" and FL.idFilialAdministrativa = :adm");
        params[QStringLiteral("adm")] = idFilialAdministrativa;
    }
    return sql + QStringLiteral(" order by FL.nmFilial, CA.dtImpresso");
}

QString SqlCartoesImpressos(const FiltroCartoesImpressos &f, QVariantMap &params)
{
    params[QStringLiteral("ini")] = f.ini.startOfDay();
    params[QStringLiteral("fim")] = f.fim.addDays(1).startOfDay();
    // These conditions are appended to both halves of the union, so the aliases F and FA must
    // stand for the receiving branch and the invoice in each half.
    QString comum;
    // A null vlPago counts as zero, so an invoice without a paid value is free too.
    if (f.somenteGratuitos)
        comum += QStringLiteral(" and coalesce(FA.vlPago, 0) = 0");
    if (f.idRegional > 0) {
        comum += QStringLiteral(" and F.idRegional = :regional");
        params[QStringLiteral("regional")] = f.idRegional;
    }
    if (!f.administrativas.isEmpty()) {
        comum += QStringLiteral(" and F.idFilialAdministrativa = any(cast(:adms as integer[]))");
        params[QStringLiteral("adms")] = db::ArrayDeChaves(f.administrativas);
    }
    if (!f.filiais.isEmpty()) {
        comum += QStringLiteral(" and F.idFilial = any(cast(:filiais as integer[]))");
        params[QStringLiteral("filiais")] = db::ArrayDeChaves(f.filiais);
    }
    // Each half has its own date columns: attendance pairs with printing, and request with
    // request.
    const QString dataS = f.porAtendimento ? QStringLiteral("S.dtAtendida") : QStringLiteral("S.dtSolicitacao");
    const QString dataC = f.porAtendimento ? QStringLiteral("CA.dtImpresso") : QStringLiteral("CA.dtSolicitado");
    const QString solicitacoes =
        QStringLiteral("select S.idSolicitacao, S.dtSolicitacao, S.dtAtendida, S.idContrato, C.cdContrato, C.idFilial,"
                       " F.nmFilial, FC.nmFilial as FilialContrato, P.nmPessoa as nmUsuarioSolicita,"
                       " PA.nmPessoa as nmUsuarioAtende, FAD.nmFilialAdministrativa, FAD.idFilialAdministrativa"
                       " from cpdSolicitacao S join cntContrato C on C.idContrato = S.idContrato"
                       " join cpdCartao O on O.idSolicitacao = S.idSolicitacao"
                       " join cntFatura FA on FA.idFatura = O.idFatura"
                       " join tbgFilial F on F.idFilial = FA.idFilialBaixa"
                       " left join tbgFilialAdministrativa FAD on FAD.idFilialAdministrativa = F.idFilialAdministrativa"
                       " left join tbgFilial FC on FC.idFilial = C.idFilial"
                       " left join tbgPessoa P on P.idPessoa = S.idUsuarioSolicita"
                       " left join tbgPessoa PA on PA.idPessoa = S.idUsuarioAtende"
                       " where S.idOperacao = 2 and S.dtAtendida is not null and ") +
        dataS + QStringLiteral(" >= :ini and ") + dataS + QStringLiteral(" < :fim") + comum;
    // A union matches columns by position and takes the names of the first select, so both lists
    // must keep the same twelve columns in the same order. For these rows idSolicitacao therefore
    // holds idCartao, and dtAtendida the print date. The `not exists` drops a card whose invoice
    // has an attended request of operation 2, which the first half covers.
    const QString cartoes =
        QStringLiteral("select CA.idCartao, CA.dtSolicitado, CA.dtImpresso, CA.idContrato, C.cdContrato, F.idFilial,"
                       " F.nmFilial, FC.nmFilial, P.nmPessoa, 'SEM INFORMAÇÃO', FAD.nmFilialAdministrativa,"
                       " FAD.idFilialAdministrativa"
                       " from cntCartao CA join cntContrato C on C.idContrato = CA.idContrato"
                       " join cntFatura FA on FA.idFatura = CA.idFatura"
                       " join tbgFilial F on F.idFilial = FA.idFilialBaixa"
                       " left join tbgFilialAdministrativa FAD on FAD.idFilialAdministrativa = F.idFilialAdministrativa"
                       " left join tbgFilial FC on FC.idFilial = C.idFilial"
                       " left join tbgPessoa P on P.idPessoa = FA.idPessoaBaixa"
                       " where CA.dtImpresso is not null and ") +
        dataC + QStringLiteral(" >= :ini and ") + dataC + QStringLiteral(" < :fim") + comum +
        QStringLiteral(" and not exists (select 1 from cpdCartao O2 join cpdSolicitacao S2 on S2.idSolicitacao = O2.idSolicitacao"
                       " where O2.idFatura = CA.idFatura and S2.idOperacao = 2 and S2.dtAtendida is not null)");
    // The names are those of the first select. An order outside the list is pulled to its nearest
    // end, -1 to 0 and 7 to 3; a new entry must also raise that 3.
    static const char *const ordens[] = {"nmFilialAdministrativa, nmFilial, FilialContrato", "dtAtendida", "cdContrato",
                                         "nmUsuarioSolicita"};
    return QStringLiteral("select * from (") + solicitacoes + QStringLiteral(" union all ") + cartoes +
           QStringLiteral(") R order by ") + QString::fromLatin1(ordens[qBound(0, f.ordem, 3)]);
}

} // namespace cartoes
