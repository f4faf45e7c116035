#pragma once
// The counter line's boleto reports: boletos not settled in an emission period, and settled boletos by
// payment and/or credit date; both banks or one, of the user's visible branches. A boleto counts as settled
// by the bank when a return record of it carries a paying code (Bradesco 06, 15, 17; Itaú 06, 07, 08).
#include <QDate>

namespace db {
class Query;
}

namespace ondrela {

enum class BancoFiltro { Todos = 0, Bradesco = 1, Itau = 2 };

struct FiltroBoletosOndrela {
    int idUsuario = 0;       // "all" is this user's visible branches
    int idFilialAdm = 0;     // 0: every administrative branch
    int idFilial = 0;        // 0: every branch
    BancoFiltro banco = BancoFiltro::Todos;
    QDate inicio, fim;                       // emission (unsettled report)
    bool porPagamento = false, porCredito = false;
    QDate inicioPagamento, fimPagamento, inicioCredito, fimCredito;
};

void AbreBoletosNaoBaixados(db::Query &q, const FiltroBoletosOndrela &f);
void AbreBoletosBaixados(db::Query &q, const FiltroBoletosOndrela &f);

} // namespace ondrela
