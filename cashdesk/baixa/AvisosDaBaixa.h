#pragma once
#include "core/util/Dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TSessaoUsuario;

// What the cash desk tells the cashier about the debtor on screen: other overdue debts of the group,
// persons close to a retirement benefit, a nearer service point, a payroll-loan margin; and the documents
// handed over at the desk. Reads return rows; writes take the session and throw on failure.
namespace cashdesk {

// ---------------------------------------------------------------- overdue debts

// Which debts a frame asks about: a plan contract's (every kind, cemetery contracts linked to it with two
// or more overdue invoices), or a cemetery contract's from the maintenance frame (plot and item sales) or
// from the plot-sale frame (maintenance).
enum class VarianteDeAtrasos { Plano, Manutencao, VendaCemiterio };

// One overdue debt. Tipo: 1 convalescent material not returned, 2 service-order instalment, 3 service-order
// agreement, 4 cemetery maintenance, 5 plot sale, 6 cemetery item sale. Qtd: rentals, days overdue (2),
// agreements (3) or overdue invoices (4-6). ID: the rental, the order, the cemetery contract or the sale.
struct AtrasoDoContrato {
    int idContrato = 0;
    int Qtd = 0;
    int Tipo = 0;
    QString cdContrato, Filial, cdJazigo, Jazigo, cdVenda;
    int ID = 0;
};

// The overdue debts of a contract (a plan contract, or a cemetery one in the cemetery variants), by kind.
QList<AtrasoDoContrato> LeAtrasosDoContrato(int idContrato, VarianteDeAtrasos variante);

// The notice's lines for a debt, followed by an empty line; nothing for a row that reports nothing.
QStringList LinhasDoAtraso(const AtrasoDoContrato &a);
// The error box an overdue service-order agreement raises at once; empty for other rows.
QString AlertaDoAtraso(const AtrasoDoContrato &a);
// The contract label of the notice.
QString RotuloContratoDosAtrasos(VarianteDeAtrasos variante, const QString &numeroContrato);

// Records that the cashier read an overdue notice of a debt (keys of 0 or less go as Null).
void RegistraLeituraDoAviso(const TSessaoUsuario &sessao, int idTipo, int idContrato, int idCemiterio, int idLocacao,
                            int idVenda, int idOS);

// ---------------------------------------------------------------- nearby service point

// The name of the service point of the street the contract's holder lives in, when it is set and is not the
// logged user's branch.
std::optional<QString> PontoDeAtendimentoProximo(const TSessaoUsuario &sessao, int idContrato);
QString TextoPontoDeAtendimento(const QString &nmFilial);

// ---------------------------------------------------------------- payroll-loan margin

struct MargemConsignado {
    int idContrato = 0;
    QString nmPessoa;
    util::Dinheiro vlMargem;
    QString cdCPF;     // formatted
    QString Data;      // limit date, dd/mm/yyyy
};
// The active margin on record for the contract's holder whose CPF is `cpf`, valid now.
std::optional<MargemConsignado> LeMargemConsignado(const QString &cpf, int idContrato);
// Records that the cashier saw the margin.
void RegistraLeituraConsignado(const TSessaoUsuario &sessao, int idContrato, const QString &cpf, util::Dinheiro vlMargem);

// ---------------------------------------------------------------- retirement benefit

struct PessoaProximaDeBeneficio {
    int idPessoa = 0;
    QString nmPessoa, Relacao, dtNascimento, cdTelefones, nmProfissao, Tipo;
    int sqDependente = 0;
    int Idade = 0;
};
// The holder (natural person) and dependants of the contract, not retired and alive, whose birthday falls
// in the month of `hoje` or the next one and whose age on `hoje` is one of the benefit ages.
QList<PessoaProximaDeBeneficio> LePessoasProximasDeBeneficio(int idContrato, const QDate &hoje);
// "Contrato: <number>  |  Titular: <holder>".
QString CabecalhoDoContrato(int idContrato);
// Records the answer for each person, all or none.
void MarcaAposentados(const TSessaoUsuario &sessao, const QList<int> &pessoas, bool flAposentado);
// Replaces a person's phones.
void AtualizaTelefonesBPC(const TSessaoUsuario &sessao, int idPessoa, const QString &cdTelefones);

// ---------------------------------------------------------------- documents delivered

inline const char *const kComentarioEntrega = "DOCUMENTO ENTREGUE NO QUORVANE WINDOWS -  TELA DE BAIXA";

struct EntregaAnterior {
    QString nmPessoa;   // trimmed receiver's name
    QString dtGuia;     // dd/mm/yyyy
};
// The latest delivery of a document kind for a contract.
std::optional<EntregaAnterior> UltimaEntregaDoDocumento(int idTipo, int idContrato);
QString PerguntaEntregaRepetida(const EntregaAnterior &e);
// Records a delivery now, by the session's user; returns its id.
int RegistraEntregaDeDocumento(const TSessaoUsuario &sessao, int idTipo, int idPessoaRecebeu, int idContrato);

struct OpcaoDeEscolha {
    int id = 0;
    QString texto;
};
// The living persons of a contract by name, and the active document kinds by name.
QList<OpcaoDeEscolha> PessoasVivasDoContrato(int idContrato);
QList<OpcaoDeEscolha> TiposDeDocumentoAtivos();

// ---------------------------------------------------------------- boleto on screen

// What the boleto dialog shows of an invoice's boleto: texts as shown, and the barcode's digits.
struct DadosBoletoEmTela {
    QString Banco, Referencia, ValorFatura, ValorBoleto, Vencimento, LinhaDigitavel, CodBarras;
};
// The boleto of an invoice (idBoleto of the bank idBancoBoleto); nullopt when it is not found.
std::optional<DadosBoletoEmTela> LeBoletoEmTela(int idFatura, int idBoleto, int idBancoBoleto);

} // namespace cashdesk
