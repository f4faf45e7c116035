#pragma once
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The contract searches: the seven kinds of the contract window and the six of the contract picker.
// Each kind first finds the matching keys through an index of its own (contract number, old client
// code, CPF, CNPJ, name prefix), bounded, and only those rows are joined and sorted; the typed value
// always travels bound.
namespace contrato {

// Kinds of "Localizar por:" of the contract window, in the list's order.
enum class BuscaJanela { Contrato = 0, Associado, Dependente, CPFTitular, CNPJTitular, CodAntigo, CPFDependente };
QStringList TitulosBuscaJanela();
// Dependant kinds give one row per matching dependant.
bool BuscaPorDependente(int kind);
// "!999.999.999-99;0;_" for the CPF kinds, "!99.999.999/9999-99;0;_" for the CNPJ kind, "" otherwise.
QString MascaraBuscaJanela(int kind);

// Kinds of the contract picker, in the list's order.
enum class BuscaSeletor { Contrato = 0, Nome, NomeSocial, CPF, CNPJ, ContratoAntigo };
QStringList TitulosBuscaSeletor();
QString MascaraPorTitulo(const QString &titulo);   // "CPF" / "CNPJ" masks, "" otherwise

// Rows a search returns at most.
inline constexpr int LimiteBuscaContrato = 1000;

// The window's query. With porChave the rows are those of contract `chave` (one per dependant for the
// dependant kinds); otherwise those matching `texto` for `kind`. `ordem` as OrdemJanela reads it.
// Fills `params`.
QString SqlBuscaJanela(int kind, const QString &texto, bool porChave, int chave, const QString &ordem,
                       QVariantMap &params);
// Columns of the search row the window orders by (the dependant kinds have two more).
QStringList OrdensJanela(bool dependentes);
// "column [ASC|DESC]" with one of OrdensJanela (any case); the contract number otherwise.
QString OrdemJanela(const QString &ordem, bool dependentes);

// The columns of a picker's row, as callers name them.
QStringList ColunasSeletor();

// The picker's query: holders, and with `dependentes` also the dependants (one row each), by name.
QString SqlBuscaSeletor(int kind, const QString &texto, bool dependentes, QVariantMap &params);

// The typed value as the search compares it: digits for the document kinds, the prefix pattern (upper
// case, like-escaped) for the name kinds, the number for the contract and old-code kinds (-1 when not a
// number).
QVariant ValorContrato(const QString &texto);
QString PrefixoNome(const QString &texto);

} // namespace contrato
