#pragma once
#include "banking/regras/PagadorBoleto.h"
#include "banking/webapi/ClienteApiBanco.h"

#include <QString>

// Boletos on the group's own collection accounts (finContaBancaria): Itaú (accounts 2 to 4), BMP (5),
// BV (6) and QI (7). The boleto and its queue row are written and committed first; Itaú and BV accounts
// with API credentials then register the boleto online and record the bank's answer, or fall back to the
// remittance file.
namespace webapi {

// The invoice's boleto on an account; idFilial is the issuing branch.
struct PedidoFinBoleto : banking::PagadorBoleto {
    int idContaBancaria = 0;
    int idFatura = 0;

    PedidoFinBoleto() = default;
    PedidoFinBoleto(const banking::PagadorBoleto &pagador, int idConta, int idFatura_)
        : banking::PagadorBoleto(pagador), idContaBancaria(idConta), idFatura(idFatura_)
    {
    }
};

// True when the boleto was stored and queued (whatever the online registration's outcome); false with the
// reason in mensagem otherwise. Another account id gives false with an empty message.
bool GeraFinBoleto(const PedidoFinBoleto &p, QString &mensagem, const ConfigApis &cfg);
// The same with the settings of the program's "Config.ini".
bool GeraFinBoleto(const PedidoFinBoleto &p, QString &mensagem);

// Sends the write-off instruction of a BV boleto (the unified cancellation queues its "02" first); true when
// the bank answered "codigo" 0, else the reason in mensagem (no credential row, refusal, no answer).
bool CancelaBoletoBVAPI(int idBoleto, QString &mensagem, const ConfigApis &cfg);
bool CancelaBoletoBVAPI(int idBoleto, QString &mensagem);

} // namespace webapi
