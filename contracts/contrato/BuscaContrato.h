#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QHash>
#include <QPair>
#include <QVariantMap>
#include <QVector>

namespace db { class Query; }

// The contract searches: the seven kinds of the contract window and the six of the contract picker.
// Each kind first finds the matching keys through an index of its own (contract number, old client
// code, CPF, CNPJ; the name kinds through the name keys, by pages: BuscaNome), bounded, and only those
// rows are joined and sorted; the typed value always travels bound.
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
// Rows a page of a name search adds (the bound is a whole number of pages).
inline constexpr int PaginaBuscaContrato = 100;
static_assert(LimiteBuscaContrato % PaginaBuscaContrato == 0);

// The window's query. With porChave the rows are those of contract `chave` (one per dependant for the
// dependant kinds); otherwise those matching `texto` for `kind` (the name kinds: their first page, see
// BuscaNome). `ordem` as OrdemJanela reads it. Fills `params`.
QString SqlBuscaJanela(int kind, const QString &texto, bool porChave, int chave, const QString &ordem,
                       QVariantMap &params);
// fnInicioCicloContrato written into a statement over its three SQL expressions (the list computes it
// for every row it shows; a function call per row costs more than the row).
QString SqlInicioCiclo(const QString &adesao, const QString &quatroAnos, const QString &hoje);
// Columns of the search row the window orders by (the dependant kinds have two more).
QStringList OrdensJanela(bool dependentes);
// "column [ASC|DESC]" with one of OrdensJanela (any case); the contract number otherwise.
QString OrdemJanela(const QString &ordem, bool dependentes);

// The window's list `lista` (BuscaNome::sqlLista of kind `kind`) read in part: the rest of a row is its
// contract's row by key (SqlBuscaJanela), read when the window first asks for a field the list lacks.
void CompletaLinhasJanela(db::Query &lista, int kind);

// The picker's list `lista` (BuscaNome::sqlSeletor) read in part: the rest of a row is the whole row of its
// keys (idContrato, idPessoa, Tipo), read when the picker first asks for a column the list lacks.
void CompletaLinhasSeletor(db::Query &lista);

// The columns of a picker's row, as callers name them.
QStringList ColunasSeletor();

// The picker's query: holders, and with `dependentes` also the dependants (one row each), by name (the
// name kinds: their first page, see BuscaNome).
QString SqlBuscaSeletor(int kind, const QString &texto, bool dependentes, QVariantMap &params);

// The rows a window's name list shows (its columns of the list), kept while its next page is read.
class ListaAnterior {
public:
    ListaAnterior() = default;
    ListaAnterior(const db::Query &lista, bool dependentes);
    // Binds the rows' keys and their values of the list's column `coluna` (see BuscaNome::sqlListaSeguinte).
    void ordem(const QString &coluna, QVariantMap &params) const;
    // The rows of `lista` that are these rows, found by their keys, take back the values shown.
    void repoe(db::Query &lista) const;

private:
    QStringList m_nomes;   // the list's columns kept, lower case
    QVector<QVector<QVariant>> m_linhas;
    QHash<QPair<qint64, qint64>, int> m_chaves;   // (idContrato, idPessoaDependente or -1) -> row
};

// A search by name prefix, read by pages: the keys found so far in the order of the name index (the
// accent-free name, the person, the contract, the row's kind) and where the next page starts. The rows
// shown are those of the keys read, in the screen's order; a new page adds its keys and the screen shows
// them all again.
class BuscaNome {
public:
    // The window's kinds Associado and Dependente; the picker's Nome and Nome Social.
    static bool DaJanela(int kind);
    static bool DoSeletor(int kind);

    void iniciaJanela(int kind, const QString &texto);
    void iniciaSeletor(int kind, const QString &texto, bool dependentes);
    void limpa() { *this = BuscaNome(); }

    bool ativa() const { return m_ativa; }
    bool mesmaBusca(int kind, const QString &texto) const { return m_ativa && kind == m_kind && texto == m_texto; }
    int linhas() const { return int(m_contratos.size()); }
    // More keys may follow (the last page was full and the bound is not reached).
    bool haMais() const { return m_ativa && !m_fim; }
    // Reads the next page (at most PaginaBuscaContrato keys, never beyond LimiteBuscaContrato in all);
    // returns the keys added.
    int proximaPagina();

    // The next page's statement, values bound in `params`.
    QString sqlPagina(QVariantMap &params) const;
    // The lists of the keys read, with only the columns their grids show: the window's (ordered by
    // `ordem`, as OrdemJanela reads it; see CompletaLinhasJanela) and the picker's (CompletaLinhasSeletor).
    QString sqlLista(const QString &ordem, QVariantMap &params) const;
    QString sqlSeletor(QVariantMap &params) const;
    // The window's list after a new page (proximaPagina): `anterior`, the list of the pages before in the
    // same order (sqlLista or this), sends only each row's keys and value of the order, and only the new
    // page's keys are read; once open, anterior.repoe puts the rows shown back as they are. The rows and
    // their order are those sqlLista gives.
    QString sqlListaSeguinte(const QString &ordem, const ListaAnterior &anterior, QVariantMap &params) const;

private:
    enum class Nomes { Exibido, Civil, Social };
    bool m_ativa = false, m_fim = false;
    bool m_janela = false;
    int m_kind = -1;
    QString m_texto;
    Nomes m_nomes = Nomes::Exibido;
    bool m_titulares = true, m_dependentes = false;
    QList<int> m_contratos, m_pessoas;
    int m_inicioPagina = 0;   // where the keys of the last page read start
    QStringList m_tipos;
    QVariant m_nome, m_pessoa, m_contrato, m_tipo;   // the last key read; null before the first page
    void inicia(int kind, const QString &texto);
};

// The typed value as the search compares it: digits for the document kinds, the prefix pattern (upper
// case, like-escaped) for the name kinds, the number for the contract and old-code kinds (-1 when not a
// number).
QVariant ValorContrato(const QString &texto);
QString PrefixoNome(const QString &texto);

} // namespace contrato
