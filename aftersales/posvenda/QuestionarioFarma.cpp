/*
 * Sends one pharmacy interview to a stored procedure, taking the answers from the caller and the
 * user's key from the session.
 */
#include "aftersales/posvenda/QuestionarioFarma.h"

#include "core/SessaoUsuario.h"
#include "core/db/StoredProc.h"

namespace aftersales {

void GravaQuestionarioFarma(const TSessaoUsuario &sessao, const RespostasFarma &r, db::Connection *c)
{
    // Answers travel as the positions held in RespostasFarma, without translation or range checks,
    // so an unanswered farmacia is sent as -1. Values are paired with parameters by name, and
    // these names must match the procedure's. The two output parameters are declared but their
    // values are not handed back to the caller.
    db::executaProc(QStringLiteral("SPItbgQuestionarioFarmaTavoro"),
                    {{QStringLiteral("contrato"), r.contrato},
                     {QStringLiteral("valor"), r.valor},
                     {QStringLiteral("continuo"), r.continuo},
                     {QStringLiteral("qtdContinuo"), r.qtdContinuo},
                     {QStringLiteral("formaPagamento"), r.formaPagamento},
                     {QStringLiteral("farmacia"), r.farmacia},
                     {QStringLiteral("perfumaria"), r.perfumaria},
                     {QStringLiteral("diaMedicamento"), r.diaMedicamento},
                     {QStringLiteral("diaPagamento"), r.diaPagamento},
                     {QStringLiteral("entrega"), r.entrega},
                     {QStringLiteral("idUsuario"), sessao.idUsuario},
                     {QStringLiteral("idQuestionarioFarmaTavoro"), QVariant(), db::ParamDir::Out},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                    c);
}

} // namespace aftersales
