#pragma once
// Whether the back office may open a contractual-change or an add-on request to attend it: a plan migration
// waits for its migration invoice to be paid, an add-on inclusion for its adhesion invoice.
#include <QString>

namespace db { class Connection; }

namespace atendimento {

// Why the session user cannot attend the request now (the server's own refusals: the queue's code, his own
// request, a request already attended), empty when he can. Asked before any window of the attendance opens.
QString RecusaAtendimento(int idSolicitacao, db::Connection *conn = nullptr);
// The refusal of a contractual change (request of operation 3), empty when it may be attended or looked at.
QString RecusaAlteracaoContratual(int idSolicitacao, db::Connection *conn = nullptr);
// The refusal of an add-on request (operation 10), empty when it may be attended or looked at.
QString RecusaAditivo(int idSolicitacao, db::Connection *conn = nullptr);

} // namespace atendimento
