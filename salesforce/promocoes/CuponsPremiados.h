#pragma once
// The prize-winning coupons: given the drawn number N and the quantity K, the K coupons nearest to N
// (the K up to N and the K above it, then the K nearest of both; at equal distance the higher number
// first). N and K are whole numbers, K at least 1, bound to the query.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db { class Query; }

namespace promocoes {

struct SorteioCupons {
    qint64 nnSorteado = 0;
    int qtCupons = 0;
};
// "Número Sorteado" and "Qtd de Cupons" as typed; the message when either is no whole number or K < 1.
std::optional<SorteioCupons> LeSorteioCupons(const QString &numero, const QString &quantidade, QString &mensagem);

// The twenty-year promotion's coupons generated from dtInicial to dtFinal (whole days), of the branches
// given (every branch when empty): Cupom, Dif, idFilial, nmFilial, cdContrato, Titular, dtGeracao.
void AbreCuponsPremiados(db::Query &q, const SorteioCupons &s, const QDate &dtInicial, const QDate &dtFinal,
                         const QList<int> &filiais);
// The counter business line's coupons (odlCupom) of the branches given: Cupom, Dif, nmFilial.
void AbreCuponsPremiadosOndrela(db::Query &q, const SorteioCupons &s, const QList<int> &filiais);
// The cash desk's promotion coupons (promoCPCupom) of the regionals given (every one when empty); the
// coupon numbers are compared as numbers and a coupon whose number is not one is left out: nnCupom,
// cdContrato, Dif, idRegional, nmRegional, idFilial, nmFilial.
void AbreCuponsPremiados2018(db::Query &q, const SorteioCupons &s, const QList<int> &regionais);

} // namespace promocoes
