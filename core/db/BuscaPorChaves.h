#pragma once
// Searches over large tables (persons, contracts, dependants): the shape a screen reuses.
//
// The server side is one function that returns only the keys that match, through an index that fits
// that way of searching, and stops at the grid's bound (fnBuscaPessoaNome is the model: a
// "returns setof integer" function with a row estimate near the bound and sequential scans off inside).
// The screen reads those keys first, then its list query joins and sorts just those rows, the keys
// bound as one array (registries/pessoas/BuscaPessoaNome.h):
//
//   select K.idPessoa from public.fnBuscaPessoaNome(:texto, true, :limite) K(idPessoa)
//   select ... from vwPessoa P ... where P.idPessoa = any(:chaves::integer[]) order by P.nmPessoaOriginal
//
// so its plan is a handful of key look-ups whatever the statistics say, and both texts stay the same
// from one search to the next (prepared once). Display formats (CPF, CNPJ) are applied here, to the
// rows shown, not per row on the server.
#include <QString>
#include <functional>

namespace db {

class Query;

namespace busca {

// Rows a search fills the grid with at most.
inline constexpr int LimiteGrade = 100;

// Binds ":limite" to the grid's bound.
void bindLimite(Query &q, int limite = LimiteGrade);

// Count label after a search; a full grid says that more rows may match.
QString textoQuantidade(int linhas, int limite = LimiteGrade);

// Fills column `destino` of every buffered row with `formata` applied to column `origem`.
void formataColuna(Query &q, const QString &origem, const QString &destino,
                   const std::function<QString(const QString &)> &formata);

} // namespace busca
} // namespace db
