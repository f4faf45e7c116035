#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class TSessaoUsuario;

// The contract's choice lists and the small reads its window shows.
namespace contrato {

// A choice list: its query, key and text columns, and the text of its first entry (none when empty).
struct ListaEscolha {
    QString sql, chave, texto, primeiro;
};

enum class ListaContrato {
    Filiais,          // active branches
    MotivosCompra,
    Publicidades,     // the last advertising seen
    Concorrentes,
    Status,           // no first entry
    Tipos,            // no first entry; by description, descending
    BancosBoleto,     // banks that send boleto files
    Convenios,        // every company agreement
    ConveniosVigentes // agreements still in force (a contract being included)
};
ListaEscolha Lista(ListaContrato qual);

// The address lists: 0 states, 1 cities, 2 districts, 3 streets; each child's query takes its parent's
// key as :pai.
ListaEscolha NivelEndereco(int nivel);
// A street's CEP and the keys above it; all empty when the street is unknown.
struct EnderecoDoLogradouro {
    QString cdCEP;
    int ids[3] = {0, 0, 0};   // state, city, neighbourhood
    // The street's district (empty when it has none), its city and its state's abbreviation.
    QString nmDistrito, nmCidade, sgEstado;
};
EnderecoDoLogradouro EnderecoLogradouro(int idLogradouro);

// The holder's record (natural or legal person) by lower-case column; empty when the person is unknown.
QVariantMap PessoaFisicaTitular(int idPessoa);
QVariantMap PessoaJuridicaTitular(int idPessoa);
// Whether the natural person has a death date.
bool PessoaFalecida(int idPessoa);

// The holder's contacts and addresses gathered by enrichment, each with its record id.
struct ItemEnriquecimento {
    int idRegistro = 0;
    QStringList colunas;
};
QList<ItemEnriquecimento> ContatosEnriquecidos(int idPessoa);
QList<ItemEnriquecimento> EnderecosEnriquecidos(int idPessoa);

// Whether the contract type asks for the competitor.
bool TipoExibeConcorrente(int idTipo);
// The sale's first single-plan service; 0 when none.
int ServicoUnicoDaVenda(int idVenda);
// Days since the contract's adhesion.
int DiasDesdeAdesao(int idContrato);

// Whether the due day may be changed: code 109000165 and, without 109000030, a paid first monthly invoice
// in the first 45 days after the (new) adhesion, or later a contract not delinquent.
bool PodeAlterarVencimento(const TSessaoUsuario &sessao, int idContrato, int diasDesdeNovaAdesao,
                           int idStatusAdimplenciaComercial);

} // namespace contrato
