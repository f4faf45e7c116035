#pragma once
#include <QString>

// The program's own booklet barcode: a string of decimal digits whose first two digits
// (PrefixoCodigoDeBarras) give the kind of debt and whose length and fields follow from the kind.
// Pure functions: composing a barcode for printing and reading one back at the cash desk.
namespace booklets {

// The kinds, by prefix.
inline constexpr int kPrefixoContratoPlano = 1;          // plan contract booklet page, 16 digits
inline constexpr int kPrefixoLocacaoMaterial = 5;        // material rental, 12 digits
inline constexpr int kPrefixoVendaMaterial = 6;          // material sale, 12 digits
inline constexpr int kPrefixoManutencaoCemiterio = 10;   // cemetery maintenance booklet page, 14 digits
inline constexpr int kPrefixoVendaCemiterio = 11;        // cemetery plot sale (11 and 12), 12 digits
inline constexpr int kPrefixoVendaCemiterio2 = 12;
inline constexpr int kPrefixoLoteamento = 13;            // land-lot instalment, 17 digits
inline constexpr int kPrefixoOrdemDeServico = 99;        // optical-shop service order, 16 digits

// A bank's boleto barcode is this long; it is not one of ours.
inline constexpr int kTamanhoCodigoDeBarrasBoleto = 44;

inline const char *const kErroTamanhoCodigoDeBarras = "ERRO: O tamanho do código de barras é inválido!";
inline const char *const kErroCodigoDeBarrasNaoNumerico = "ERRO: O código de barras deve conter somente números!";
inline const char *const kErroTipoCodigoDeBarras = "ERRO: O tipo do código de barras não é reconhecido!";

// Digits 1-2 as a number; -1 when the text does not start with two digits.
int PrefixoCodigoDeBarras(const QString &cdBarras);
// The length of a barcode of that kind; 0 for a prefix that is no kind of ours.
int TamanhoDoCodigoDeBarras(int prefixo);

// Composing. Each answers an empty text when a field does not fit its positions (a negative number,
// too many digits, a code that is not all digits, a malformed reference): no barcode is printed then.

// Kind 01: "01", the contract code trimmed and left-padded with zeros to 8 digits, month and year of
// the reference "mm/yyyy".
QString CodigoDeBarrasContrato(const QString &cdContrato, const QString &cdReferencia);
// The booklet's 15-character nosso número, built the same way: the contract code padded to 8 digits,
// month, year, then "9".
QString NossoNumeroCarne(const QString &cdContrato, const QString &cdReferencia);
// Kind 10: the prefix, the cemetery contract code padded to 6 digits, month and year. The cemetery
// booklet print file writes the invoice type's two-digit code in the prefix's place.
QString CodigoDeBarrasManutencaoCemiterio(const QString &cdContrato, const QString &cdReferencia,
                                          int prefixo = kPrefixoManutencaoCemiterio);
// Kind 13: the land-lot contract id padded to 7 digits, the invoice id padded to 8.
QString CodigoDeBarrasLoteamento(qint64 idContrato, qint64 idFatura);
// Kinds 05, 06, 11 and 12: the code padded to 7 digits, the instalment padded to 3.
QString CodigoDeBarrasLocacao(qint64 cdLocacao, int nnParcela);
QString CodigoDeBarrasVendaMaterial(qint64 cdVenda, int nnParcela);
QString CodigoDeBarrasVendaCemiterio(qint64 cdVenda, int nnParcela, int prefixo = kPrefixoVendaCemiterio);
// Kind 99: the service-order id padded to 10 digits, then "0000" for the reference "Entrada" (the
// down payment) or, for a reference "nn/n", its two parts as two digits each ("02/3" gives "0203").
QString CodigoDeBarrasOrdemDeServico(qint64 idOS, const QString &referencia);

// Reading.
struct CodigoDeBarrasLido {
    int PrefixoCodigoDeBarras = -1;
    bool boleto = false;   // 44 digits: a bank's barcode, read by the plan-fee frame
    // The debtor's code as read, leading zeros included: contract code (01, 10), land-lot contract id
    // (13), rental or sale code (05, 06, 11, 12), service-order id (99).
    QString codigo;
    qint64 numero = 0;     // the same as a number
    // What the desk ticks: "mm/yyyy" (01, 10), the invoice id's 8 digits (13), the instalment's 3
    // digits (05, 06, 11, 12), "Entrada" or "nn/n" (99).
    QString referencia;
    QString erro;          // empty when the barcode was read
    bool ok() const { return erro.isEmpty(); }
};

// Reads a barcode: only digits, the kind from the prefix, the length the kind asks for. A wrong
// length, an unknown prefix or a character that is not a digit gives an error text and no fields.
CodigoDeBarrasLido LeCodigoDeBarras(const QString &cdBarras);

} // namespace booklets
