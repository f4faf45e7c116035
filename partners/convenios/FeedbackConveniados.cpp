/*
 * Builds the SQL behind the partner feedback screens: the unread notices of a user, the analytic
 * report, its three charts and the check lists that filter them. Report and charts share
 * selecaoFeedback, which fixes the joins, the period and the branch visibility, so a change there
 * reaches all four datasets at once. Callers add their own columns, extra joins, grouping and
 * order. The check list functions return SQL text only, leaving the binding and opening to whoever
 * uses it.
 */
#include "partners/convenios/FeedbackConveniados.h"

#include "core/db/ConsultaMontada.h"

namespace conveniados {

// A notice with three subjects gives three rows with the same idDestinatarioFeedback, so that key
// identifies the recipient row and not the line. Ordering by the feedback's id after the date
// keeps the subjects of one notice together when several share a date.
void AbreListagemFeedback(db::Query &q, int idUsuario)
{
    q.setSQL(QStringLiteral(
        "select D.idDestinatarioFeedback, rtrim(C.cdContrato::text) as cdContrato, CV.nmConveniado, F.dtNotificacao,"
        "       T.nmTipoFeedback, AF.nmAssunto, A.dsDescricao"
        "  from conConveniadoFeedBack F"
        "  join conConveniadoFeedbackAssunto A on A.idConveniadofeedback = F.idConveniadofeedback"
        "  join conConveniadoFeedbackDestinatarios D on D.idConveniadofeedback = F.idConveniadofeedback"
        "  join conConveniado CV on CV.idConveniado = F.idConveniado"
        "  join cntContrato C on C.idContrato = F.idContrato"
        "  join conAssuntoFeedback AF on AF.idAssuntoFeedback = A.idAssunto"
        "  join conTipoFeedback T on T.idTipoFeedback = AF.idTipoFeedback"
        " where D.idUsuario = :idUsuario and D.dtLida is null"
        " order by F.dtNotificacao, F.idConveniadofeedback, A.idRegistroAssuntoFeedback"));
    q.bind(QStringLiteral("idUsuario"), idUsuario);
    q.open();
}

// Only the spaces at both ends are ignored; those between words count towards the 20.
bool TratativaValida(const QString &texto) { return texto.trimmed().size() >= 20; }

namespace {

// Feedback, subjects and the partner's branch of the period, within the user's visible branches.
db::ConsultaMontada selecaoFeedback(const QString &colunas, const QString &juncoes, const FiltroFeedback &f)
{
    // The pieces are joined as plain text: `juncoes` must start with a space, and both arguments
    // may use the aliases declared here (FB, CV, F, R, FA, A, T, P). Visibility is tested with
    // exists, so no feedback line is repeated however many view rows match.
    db::ConsultaMontada c(QStringLiteral("select ") + colunas +
                          QStringLiteral("  from conConveniadoFeedBack FB"
                                         "  join cntContrato C on C.idContrato = FB.idContrato"
                                         "  join conConveniado CV on CV.idConveniado = FB.idConveniado"
                                         "  join tbgFilial F on F.idFilial = CV.idFilial"
                                         "  join tbgRegional R on R.idRegional = F.idRegional"
                                         "  join conConveniadoFeedbackAssunto FA on FA.idConveniadofeedback = FB.idConveniadofeedback"
                                         "  join conAssuntoFeedback A on A.idAssuntoFeedback = FA.idAssunto"
                                         "  join conTipoFeedback T on T.idTipoFeedback = A.idTipoFeedback"
                                         "  join tbgPessoa P on P.idPessoa = FB.idPessoa") +
                          juncoes +
                          QStringLiteral(" where FB.dtNotificacao >= :ini and FB.dtNotificacao < :fim"
                                         "   and exists (select 1 from vwVisibilidadeFilialUsuario VIS"
                                         "                where VIS.idUsuario = :usu and VIS.idFilial = F.idFilial)"));
    // The SQL compares with < :fim, so covering the whole of `ate` takes a :fim on the following
    // day: for 1 to 31 January, 1 February.
    c.periodo(f.de, f.ate).valor(QStringLiteral("usu"), f.idUsuarioLogado);
    // The three filters act on the partner's branch F, not on the contract's, and they add up: a
    // branch must satisfy each list that has checked keys.
    c.lista(QStringLiteral("F.idRegional"), QStringLiteral("reg"), f.regionais)
        .lista(QStringLiteral("F.idFilialAdministrativa"), QStringLiteral("fa"), f.filiaisAdm)
        .lista(QStringLiteral("F.idFilial"), QStringLiteral("fil"), f.filiais);
    return c;
}

// Qtd counts subject lines, not feedbacks: one notice with two subjects of the type adds one to
// each of them. Equal counts fall back to the name, which keeps the order of the bars stable.
void porAssuntoFeedback(db::Query &q, const FiltroFeedback &f, int tipo)
{
    db::ConsultaMontada c = selecaoFeedback(QStringLiteral("A.nmAssunto, count(*) as Qtd"), QString(), f);
    // The base text already ends inside its where clause, so this condition starts with "and" and
    // has to be added before abre appends the grouping.
    c.texto(QStringLiteral(" and A.idTipoFeedback = :tipo")).valor(QStringLiteral("tipo"), tipo);
    c.abre(q, QStringLiteral(" group by A.nmAssunto order by count(*) desc, A.nmAssunto"));
}

} // namespace

// Joining the recipients multiplies the lines: a feedback with two subjects and three recipients
// gives six. That join is therefore passed in from here and kept out of the shared selection,
// where it would inflate the chart counts.
void MontaRelatorioAnalitico(db::Query &q, const FiltroFeedback &f)
{
    selecaoFeedback(QStringLiteral("R.nmRegional, F.nmFilial, rtrim(C.cdContrato::text) as cdContrato, CV.nmConveniado, P.nmPessoa,"
                           " T.nmTipoFeedback, A.nmAssunto, FB.dtNotificacao,"
                           " to_char(D.dtLida, 'DD/MM/YYYY') as dtLida, D.dsLeitura, U.nmUsuario, CV.idConveniado"),
            QStringLiteral("  join conConveniadoFeedbackDestinatarios D on D.idConveniadofeedback = FB.idConveniadofeedback"
                           "  join vwUsuario U on U.idUsuario = D.idUsuario"),
            f)
        .abre(q, QStringLiteral(" order by R.nmRegional, F.nmFilial, CV.idConveniado, FB.dtNotificacao,"
                                " FB.idConveniadofeedback, FA.idRegistroAssuntoFeedback, U.nmUsuario"));
}

// A type or subject without feedback in the period gives no row at all, not a row with zero.
void MontaGraficos(db::Query &tipo, db::Query &positivo, db::Query &negativo, const FiltroFeedback &f)
{
    selecaoFeedback(QStringLiteral("T.nmTipoFeedback, count(*) as Qtd"), QString(), f)
        .abre(tipo, QStringLiteral(" group by T.idTipoFeedback, T.nmTipoFeedback order by T.idTipoFeedback"));
    porAssuntoFeedback(positivo, f, 1);
    porAssuntoFeedback(negativo, f, 2);
}

// The view is read per branch, so distinct reduces the branches of a regional to one item.
QString SqlRegionaisFeedback()
{
    return QStringLiteral("select distinct V.idRegional, V.nmRegional from vwVisibilidadeFilialUsuario V"
                          " where V.idUsuario = :usu and V.idRegional is not null and V.flRegionalDesativada = 0"
                          " order by V.nmRegional");
}

QString SqlFiliaisAdmFeedback()
{
    // The list condition has to stay between the where clause and the order by. Whoever opens the
    // text must bind :usu as well as the :reg list.
    return QStringLiteral("select distinct V.idFilialAdministrativa, V.nmFilialAdministrativa from vwVisibilidadeFilialUsuario V"
                          " where V.idUsuario = :usu and V.idFilialAdministrativa is not null"
                          "   and V.flFilialAdministrativaDesativada = 0") +
           db::ConsultaMontada::condicaoLista(QStringLiteral("V.idRegional"), QStringLiteral("reg")) +
           QStringLiteral(" order by V.nmFilialAdministrativa");
}

QString SqlFiliaisFeedback()
{
    // The list shows the branches themselves, so there is no distinct as in the two queries above.
    // Both upper lists narrow it, hence :reg and :fa.
    return QStringLiteral("select V.idFilial, V.nmFilial from vwVisibilidadeFilialUsuario V"
                          " where V.idUsuario = :usu and V.flFilialDesativada = 0") +
           db::ConsultaMontada::condicaoLista(QStringLiteral("V.idRegional"), QStringLiteral("reg")) +
           db::ConsultaMontada::condicaoLista(QStringLiteral("V.idFilialAdministrativa"), QStringLiteral("fa")) +
           QStringLiteral(" order by V.nmFilial");
}

} // namespace conveniados
