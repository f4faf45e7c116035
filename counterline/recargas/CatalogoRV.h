#pragma once
// The operator and product catalogue from the provider's portfolio: every GET first, then the
// catalogue cleared and written in one transaction; and the area-code value list.
#include "core/util/Dinheiro.h"
#include "counterline/recargas/ClienteRV.h"

#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace recargas {

using util::Dinheiro;

struct ProdutoPortfolio {
    QString productId, nome, kind, ddd;
    Dinheiro valor;
};
struct ProvedorPortfolio {
    QString provider, kind;
    QList<ProdutoPortfolio> produtos;
};
// The providers and each one's products (a failing GET throws before anything is written).
QList<ProvedorPortfolio> BuscaPortfolio(TClienteRV &cliente, const QString &login, const QString &senha);
// Whether the catalogue was already refreshed today (server's clock).
bool AtualizadoHoje(db::Connection *c = nullptr);
// Clears the catalogue and writes the portfolio, all in one transaction: a provider listed twice is
// inserted once (the flag of its first kind), a product code already written is skipped.
void GravaCatalogo(const QList<ProvedorPortfolio> &portfolio, db::Connection *c = nullptr);

// A record of the area-code list.
struct LinhaDDD {
    QString idProduto, nmProduto, dsProvedor, dsProvedorTipo, ddd;
    Dinheiro vlProduto;
};
QList<LinhaDDD> ListaDDDValor(const QList<ProvedorPortfolio> &portfolio);

} // namespace recargas
