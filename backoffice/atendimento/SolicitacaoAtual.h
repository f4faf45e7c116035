#pragma once
// The request the queue is working on, in the text forms its list shows them: the queue fills it from
// its one-request load or from the selected row, and marking or undoing an attendance reads it.
#include <QString>

namespace atendimento {

struct TSolicitacaoAtual {
    QString idSolicitacao_Qry = QStringLiteral("0"); // "0": take the selected row
    QString idContrato_Qry;                          // " " when the request has no contract
    QString idFilial_Qry;
    QString idUsuarioSolicita_Qry;                   // " " when none
    QString idOperacao_Qry;
    QString qtOperacao_Qry;
    QString dtSolicitacao_Qry;                       // "dd/MM/yyyy hh:mm:ss"
    QString flInclusao_Qry;                          // "S" / "N"
    QString flMigracao_Qry;                          // "1" / "0"
    QString flSolicitacao_Qry;                       // "S" contract request, "N" sale request
    QString cdContrato_Qry;
    QString idVenda_Qry;
    QString dtAdesao_Qry;                            // "    dd/MM/yyyy hh:mm" or " "
    QString flAlteraPlano_Qry;                       // "True" / "False"
    QString TempoAtendimento;                        // "hh:mm:ss" from a viewer's stopwatch, or empty
};

} // namespace atendimento
