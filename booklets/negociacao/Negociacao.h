#pragma once
// Debt negotiation: a contract's open monthly invoices settled by one new invoice (type 18, "001")
// payable by boleto, written with its links and history in one transaction with the boleto; the
// negotiations of a contract and their deletion.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include "core/util/Dinheiro.h"

namespace negociacao {

namespace op {
constexpr int CadastraNegociacao = 109000140;
constexpr int ConsultaNegociacao = 109000141;
constexpr int ExcluiNegociacao = 109000154;
} // namespace op

constexpr int TipoFaturaNegociacao = 18;
constexpr int FormaPagamentoBoleto = 4;
constexpr int BancoBoletoFixo = 9;          // Grafeno, with parameter 9010 on
constexpr int ParametroBancoFixo = 9010;

// The contract as the negotiation screen shows it; `encontrado` false when it has no open invoice or
// lacks its holder, billing address or branch.
struct ContratoNegociacao {
    bool encontrado = false;
    int idContrato = 0;
    QString cdContrato;
    int idPessoa = 0;
    QString nmPessoa, cdTelefones, dsEmail;
    int idLogradouro = 0;
    QString nmLogradouro, nmBairro, nmCidade, sgEstado, cdCEP;
    QString nnEnderecoCobra;
    int idFilial = 0;
    int idFilialAdm = 0;
    bool flPessoaFisica = true;
    QString cdCPFCNPJ;
};
ContratoNegociacao LeContrato(int idContrato);

struct FaturaAberta {
    int idFatura = 0;
    QString cdReferencia;
    QDate dtVencimento;
    util::Dinheiro vlFatura;
};
// Open monthly invoices of the contract that are in no negotiation, by due date.
QList<FaturaAberta> FaturasAbertas(int idContrato);

// Amounts as the lists show them: two decimals, comma, no thousands separator; and back.
QString TextoValor(util::Dinheiro v);
util::Dinheiro TextoParaValor(const QString &texto);

// The bank of the branch's boletos, or the fixed one when parameter 9010 is on.
int BancoDoBoleto(int idFilial);
// The fixed bank wants a due date after today; the others accept today.
bool VencimentoAceito(int idBanco, const QDate &vencimento, const QDateTime &agora);

// What the holder checks refuse (empty when the data is fine); the postal code is checked apart.
QString ErroDocumentoTitular(const ContratoNegociacao &c);
bool CEPCompleto(const QString &cep);

struct PedidoNegociacao {
    ContratoNegociacao contrato;
    QList<int> idFaturas;
    util::Dinheiro vlParcela;
    QDate dtVencimento;
    QDate dtNegociacao;
    QString dsJustificativa;
};
struct ResultadoNegociacao {
    bool ok = false;
    QString erro;
    int idFatura = 0;
    int idNegociacao = 0;
};
// Every check first (holder's document, the bank's due-date rule); then invoice, negotiation, links,
// history and boleto in one transaction: any refusal rolls all back and tells why.
ResultadoNegociacao GravaNegociacao(const PedidoNegociacao &p);

// The negotiations of a contract, by date.
struct NegociacaoDoContrato {
    int idNegociacao = 0;
    QDateTime dtNegociacao;
    QString dsJustificativa;
    QString nmUsuario;
    int idFatura = 0;
    util::Dinheiro vlFatura;
    int idBoleto = 0;          // 0 when the invoice has no boleto
    int idBancoBoleto = 0;
};
QList<NegociacaoDoContrato> NegociacoesDoContrato(int idContrato);

// Deletes a negotiation (right, unpaid invoice and lock checked on the server) and cancels its boleto in
// the same transaction; false with the reason when anything refuses, and then nothing changed.
bool ExcluiNegociacao(int idNegociacao, QString &erro);

} // namespace negociacao
