/*
 * Computes the C6 boleto. Unlike banks that start from a stored free field, it builds the barcode
 * directly and then reads both the line and the free field back from it.
 */
#include "banking/regras/Bancos.h"

namespace banking {

QString FormataAgenciaContaC6(const QString &agencia, const QString &conta)
{
    return ZerosEsquerda(agencia, 6) + QLatin1Char('/') + ZerosEsquerda(conta, 7);
}

QString MontaCodigoBarrasC6(const QString &fator, const QString &conta, qint64 sequencia, util::Dinheiro valor,
                            const QString &carteira)
{
    // 12 + 10 + 2 digits and the closing 4 fill the 25 positions.
    return MontaCodigoBarras(QStringLiteral("336"), fator, CampoValor(valor),
                             ZerosEsquerda(conta, 12) + NumeroComZeros(sequencia, 10) + ZerosEsquerda(carteira, 2)
                                 + QLatin1Char('4'));
}

BoletoCalculado CalculaBoletoC6(const EntradaBoleto &e)
{
    BoletoCalculado b = InicioDoBoleto(e, FormataAgenciaContaC6(e.agencia, e.conta));
    // The digit covers more than is printed: portfolio 10 and sequence 123 are checked as
    // 0100000000123, but print as 123 plus the digit.
    b.dsNossoNumero = b.nnNossoNumero
                      + CalculaDVNossoNumeroC6(QLatin1Char('0') + ZerosEsquerda(e.carteira, 2)
                                               + NumeroComZeros(e.sequencia, 10));
    b.nnDocumento = b.nnNossoNumero;
    b.cdCodBarras = MontaCodigoBarrasC6(FatorVencimento(e.vencimento), e.conta, e.sequencia, e.valor,
                                        e.carteira);
    // Must follow the barcode, its only source.
    LinhaPeloCodigo(b);
    return b;
}

} // namespace banking
