/*
 * Computes the Banco do Brasil boleto: agreement and sequence form the number, the number and
 * portfolio form the free field, and barcode and line follow from that.
 */
#include "banking/regras/Bancos.h"

namespace banking {

QString FormataAgenciaContaBB(const QString &agencia, const QString &conta)
{
    return ZerosEsquerda(agencia, 6) + QLatin1Char('/') + ZerosEsquerda(conta, 7);
}

QString MontaCampoLivreBB(const QString &carteira, const QString &nossoNumero17)
{
    // 6 zeros + 17 + 2 make the 25 digits; nossoNumero17 is not padded here, so it must arrive
    // complete.
    return QStringLiteral("000000") + nossoNumero17 + ZerosEsquerda(carteira, 2);
}

BoletoCalculado CalculaBoletoBB(const EntradaBoleto &e)
{
    BoletoCalculado b = InicioDoBoleto(e, FormataAgenciaContaBB(e.agencia, e.conta));
    // Agreement number and sequence, no check digit.
    b.dsNossoNumero = ZerosEsquerda(e.convenio, 7) + NumeroComZeros(e.sequencia, 10);
    b.nnDocumento = NumeroDocumento(e.idFatura, 10);
    b.campoLivre = MontaCampoLivreBB(e.carteira, b.dsNossoNumero);
    CodigoPeloCampoLivre(b, QStringLiteral("001"), e);
    return b;
}

} // namespace banking
