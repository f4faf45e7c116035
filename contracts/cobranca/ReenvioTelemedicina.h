#pragma once
#include <QString>

namespace parceiros { class TTelemedicina; }

namespace cobranca {
// "Reenviar Clientes": every person of the contract's telemedicine services sent to the provider again,
// one token for the run; the first refusal stops it. The message to show (with its kind in erro);
// empty when no token could be had (the client showed why).
QString ReenviaClientesTelemedicina(int idContrato, parceiros::TTelemedicina &t, bool &erro);
}
