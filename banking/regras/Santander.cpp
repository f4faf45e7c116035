/*
 * Builds the Santander boleto, with the agreement number as beneficiary code. The barcode is made
 * first and LinhaPeloCodigo reads the free field back from it, so the order of the calls matters.
 */
#include "banking/regras/Bancos.h"

namespace banking {

QString FormataAgenciaContaSantander(const QString &agencia, const QString &codigoBeneficiario)
{
    return ZerosEsquerda(agencia, 6) + QLatin1Char('/') + ZerosEsquerda(codigoBeneficiario, 7);
}

QString MontaCodigoBarrasSantander(const QString &fator, const QString &codigoBeneficiario,
                                   const QString &nossoNumeroComDV, util::Dinheiro valor)
{
    // The beneficiary code enters the free field as written: it must be the bank's 7 digits.
    if (codigoBeneficiario.size() != 7 || !SoDigitos(codigoBeneficiario))
        throw ErroBoleto(QStringLiteral("O código do beneficiário (convênio) do Santander deve ter 7 dígitos."));
    // 1 + 7 + 13 + 1 + 3 = 25 digits; the 8-character number from CalculaBoletoSantander gets five
    // zeros on its left.
    const QString campoLivre = QLatin1Char('9') + codigoBeneficiario + ZerosEsquerda(nossoNumeroComDV, 13)
                               + QLatin1Char('0') + QStringLiteral("101");
    return MontaCodigoBarras(QStringLiteral("033"), fator, CampoValor(valor), campoLivre);
}

BoletoCalculado CalculaBoletoSantander(const EntradaBoleto &e)
{
    BoletoCalculado b = InicioDoBoleto(e, FormataAgenciaContaSantander(e.agencia, e.convenio));
    // The check digit is taken over the unpadded number, as leading zeros add nothing to the
    // weighted sum. For 1234 the sum is 30, the remainder 8 and the digit 3, giving "00012343".
    b.dsNossoNumero = NumeroComZeros(e.sequencia, 7) + CalculaDVNossoNumeroSantander(b.nnNossoNumero);
    b.nnDocumento = NumeroDocumento(e.idFatura, 10);
    b.cdCarteira = QStringLiteral("101");
    b.cdCodBarras = MontaCodigoBarrasSantander(FatorVencimento(e.vencimento), e.convenio, b.dsNossoNumero,
                                               e.valor);
    LinhaPeloCodigo(b);
    return b;
}

} // namespace banking
