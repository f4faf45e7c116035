#pragma once
#include <QString>

class TSessaoUsuario;

// Checks and links of the contract window around its holder: the holder's document in other contracts,
// the document checks before boletos, the billing postal code, and the cemetery contract of a plan that
// holds a plot of temporary concession.
namespace contrato {

// Service of the cemetery plot of temporary concession.
inline constexpr int ServicoJazigoConcessaoTemporaria = 1343;

// The notice listing the contracts where the CPF (holder or dependant) or, when given, the CNPJ
// (holder) appears; empty when there is none or both are empty. The CNPJ wins when both are given.
QString ContratosDoDocumento(const QString &cdCPF, const QString &cdCNPJ);

// The holder's document before boletos: empty when valid, else the message to show.
QString VerificaCPF_CNPJ(bool pessoaFisica, const QString &cdCPF, const QString &cdCNPJ);
// The payment-kind check of automatic debit: empty when valid, else the message to show.
QString VerificaDocumentoDebito(bool pessoaFisica, const QString &documento);
// Billing postal code: true when it holds exactly 8 digits.
bool CEPCobrancaValido(const QString &cdCEP);
QString MensagemCEPCobranca();

// Whether a new holder may be included from the contract window for a branch (the branches listed
// under the constants group 'FilialSemInclusaoTitular' may not).
bool FilialIncluiTitular(int idFilial);

// The cemetery contract of plan contract `idContrato` (type 3, status 2, the holder's data, acquired at
// the server's clock); returns its number as text. Errors and refusals propagate.
QString InsereContratoCemiterio(const TSessaoUsuario &sessao, int idContrato);
// Whether any cemetery contract of the plan contract has events (a burial, for instance).
bool ContaEventosContratoCemiterio(int idContratoPlano);
// Closes (status 6) every cemetery contract of the plan contract (the server checks the session's user).
void AlteraStatusContratoCemiterio(int idContratoPlano);

} // namespace contrato
