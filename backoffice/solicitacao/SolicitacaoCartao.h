#pragma once
// Card requests: the contract's next card-fee reference and the card's price, and what a new card request
// writes besides its request row: the card fee settled at once, for card or deposit payments the payment
// that settles it, the card row and its persons.
#include <QString>

#include "core/util/Dinheiro.h"

namespace db { class Connection; }

namespace backoffice {

namespace op {
// The card's fee is settled at the counter: filing a card request takes the cash desk's code.
constexpr int CaixaCartao = 103010000;
}

class GravadorSolicitacao;
struct DadosSolicitacao;
struct ContextoSolicitacao;
// The labels of a new card request (next reference, price) or of a stored one (its fee's reference and
// paid value, its validity).
void CarregaRotulosCartao(DadosSolicitacao &d, const ContextoSolicitacao &c, bool guardado);

// "Forma de Pagamento do Cartão": 0 "Espécie", 1 "Cartão de Crédito", 2 "Déposito Bancário".
enum FormaPagamentoCartao { fpcEspecie = 0, fpcCartaoCredito = 1, fpcDeposito = 2 };
// The payment form written for the choice (2 credit card, 3 deposit); 0 when no payment is written.
int FormaPagamentoDoc(int formaPagamentoCartao);

// "CRT" and the next number of the contract's card fees (deleted ones included); empty beyond CRT999.
QString ProximaReferenciaCartao(db::Connection *conn, int idContrato);
// Price of the service "CARTAO" of the company of the contract's branch; zero when none.
util::Dinheiro ValorCartao(db::Connection *conn, int idContrato);
// "R$ " and the value with thousands separator and two decimals.
QString TextoValorCartao(const util::Dinheiro &v);

// The card block of a new request (idSolicitacao just filed).
void GravaCartaoNovo(GravadorSolicitacao &g, int idSolicitacao);
// The card block of a correction: the persons rewritten; fee, payment and validity untouched.
void GravaCartaoCorrecao(GravadorSolicitacao &g, int idSolicitacao);

} // namespace backoffice
