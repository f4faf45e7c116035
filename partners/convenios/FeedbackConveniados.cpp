#include "partners/convenios/FeedbackConveniados.h"

namespace conveniados {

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

} // namespace conveniados
