#pragma once
// A collection-agency registration: what the registration screen writes, its save checks, the branch
// check digit of bank 30, the texts of the agency's occurrences and of the pending-change counters.
#include "core/util/Dinheiro.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

class TAcao;

namespace centercob {

// The registration as typed. Dates are the fields' texts ("dd/mm/yyyy"); the card number and security
// code are null to keep what is stored (the form never gets them back), '' to erase them.
struct TCobranca {
    int idCobranca = 0;
    int idContrato = 0;
    QString cdTipoCobranca = QStringLiteral("E");   // "E" energy bill, "C" credit card, "D" automatic debit
    QString nnUnidadeConsumidora;
    QString dtFaturamento, dtVencimento;
    bool flPessoaFisica = true;
    QString nmTitularConta, nmRazaoSocial, cdCPFCNPJTitular, cdRGInscEst, dtNascimento, dsEMail;
    QString dsEndereco, nnEndereco, nmBairro, nmCidade, cdUF, cdCEP, dsComplemento;
    QString dsTelefone1, dsTelefone2, dsCelular, nmPai, nmMae;
    QString cdConcessionaria;                        // brand or bank code; energy: "73"
    QString dtVencimentoPrimeira;
    util::Dinheiro vlParcela;
    QString nnCliente;                               // the contract's code
    QString nnAgencia, nnDigitoAgencia, nnConta, nnDigitoConta, cdOperacaoConta;
    QVariant nnCartaoCredito, cdSegurancaCartao;
    QString dsValidadeCartao;                        // "mm/yyyy"
    bool flVencimentoUtil = false;
    int nnDiasUteis = 0;
};

// The field a refused save points at.
enum class CampoCobranca { Valor, VencimentoPrimeira, Cep, DataLeitura, VencimentoConta, ValidadeCartao, Bandeira, Banco, Contrato };

struct TRecusaCobranca {
    CampoCobranca campo;
    QString mensagem;
};

// A mandatory date "dd/mm/yyyy" (years 1900..2100); an invalid one gives a null date.
QDate DataDoCampo(const QString &texto);

// The save's checks in the screen's order; nullopt when the registration may be written.
std::optional<TRecusaCobranca> ValidaCobranca(const TCobranca &c);

// The branch check digit when leaving "Agência": bank 30 computes it (weights 5, 4, 3, 2 from the left;
// r = sum mod 11: "0" for 0, "X" for 1, else 11 - r); banks 36, 54 and 55 clear it (""); any other bank,
// none chosen or an agency that is not digits computes nothing (nullopt).
std::optional<QString> DigitoAgencia(int banco, const QString &agencia);

// The agency's occurrence text of a code in a layout (1 registrations, 2 instalments); "" when unknown.
QString TextoOcorrencia(int layout, int codigo);

// The counters of pending changes: kind 'I' new, 'A' changed, 'C' cancelled.
QString TextoPendentes(char tipo, int quantidade);

// Writes the registration through its insert or update procedure (one action, with its pending change);
// the new key goes back into c.idCobranca. chaveSegredos encrypts the card data.
void GravaCobranca(TAcao &a, TCobranca &c, const QString &chaveSegredos);
// Cancels a registration (its "C" change).
void CancelaCobranca(TAcao &a, int idCobranca);

} // namespace centercob
