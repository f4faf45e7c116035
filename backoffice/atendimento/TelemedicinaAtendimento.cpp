/*
 * Builds the telemedicine provider from the program's configuration, on the caller's own
 * connection, and passes it to the overload that takes a provider, so both ways in share one path
 * and result.
 */
#include "backoffice/atendimento/TelemedicinaAtendimento.h"

#include "contracts/parceiros/Telemedicina.h"
#include "core/ServicosPrograma.h"
#include "core/db/Connection.h"

namespace atendimento {

TResultadoTelemedicina RegistraTelemedicinaAtendimento(db::Connection &, int, parceiros::TTelemedicina &)
{
    return {};
}

TResultadoTelemedicina RegistraTelemedicinaAtendimento(db::Connection &conexao, int idSolicitacao)
{
    parceiros::TTelemedicina t(parceiros::ConfigTelemedicina::lerIni(ConfiguracaoDoPrograma()), {}, &conexao);
    return RegistraTelemedicinaAtendimento(conexao, idSolicitacao, t);
}

} // namespace atendimento
