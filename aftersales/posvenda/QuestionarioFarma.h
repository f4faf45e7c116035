#pragma once
// The pharmacy questionnaire's interview: the positions of the chosen answers, saved as one row.
class TSessaoUsuario;
namespace db { class Connection; }

namespace aftersales {

struct RespostasFarma {
    int contrato = 0, valor = 0, continuo = 1, qtdContinuo = 0, formaPagamento = 0;
    int farmacia = -1;   // none chosen
    int perfumaria = 1, diaMedicamento = 1, diaPagamento = 1, entrega = 1;
};

// Saves the interview for the session's user; a refusal throws.
void GravaQuestionarioFarma(const TSessaoUsuario &sessao, const RespostasFarma &r, db::Connection *c = nullptr);

} // namespace aftersales
