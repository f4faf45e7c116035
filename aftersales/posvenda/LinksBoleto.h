#pragma once
// The boleto links of the open invoices: the group's boleto page for the checked invoices and the
// contract history row of a delivered link.
#include <QString>

class TSessaoUsuario;
namespace db { class Connection; }

namespace aftersales {

// "<site>/adm/Boletos.aspx?" with the invoice type's key (10 "faturasManutencao=", 11 "faturasJazigo=",
// any other "faturas=") and the keys joined by "@".
QString LinkBoletos(const QString &site, int idTipoFatura, const QString &faturas);

// History type 9 "IMPRESSÃO DE BOLETO: POS VENDA - LINK BOLETO" of the contract, dated by the server now,
// for the session's user and branch.
void RegistraLinkBoletoEnviado(const TSessaoUsuario &sessao, int cdContrato, db::Connection *c = nullptr);

} // namespace aftersales
