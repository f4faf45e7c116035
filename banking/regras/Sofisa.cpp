/*
 * Builds the Sofisa boleto, whose own number carries a module 10 digit over agency, portfolio and
 * sequence; the free field is cut back out of the finished barcode.
 */
#include "banking/regras/Bancos.h"

namespace banking {

QString FormataAgenciaContaSofisa(const QString &agencia, const QString &conta)
{
    return ZerosEsquerda(agencia, 6) + QLatin1Char('/') + ZerosEsquerda(conta, 7);
}

QString MontaCodigoBarrasSofisa(const QString &fator, const QString &conta, const QString &nossoNumeroImpresso,
                                util::Dinheiro valor, const QString &agenciaParte)
{
    // Agency part and account go in as written, so it takes 4 and 7 digits to fill the free field:
    // 4 + 3 + 7 + 11 = 25.
    return MontaCodigoBarras(QStringLiteral("637"), fator, CampoValor(valor),
                             agenciaParte + QStringLiteral("121") + conta + ZerosEsquerda(nossoNumeroImpresso, 11));
}

BoletoCalculado CalculaBoletoSofisa(const EntradaBoleto &e)
{
    const QString agenciaParte = AntesDoTraco(e.agencia);
    const QString n10 = NumeroComZeros(e.sequencia, 10);
    BoletoCalculado b = InicioDoBoleto(e, FormataAgenciaContaSofisa(e.agencia, e.conta));
    // Agency "0001-9" and sequence 1 give a total of 9 and so the digit 1, and the number is
    // "00000000011".
    b.dsNossoNumero = n10 + CalculaModulo10(ZerosEsquerda(agenciaParte, 4) + QStringLiteral("121") + n10);
    b.nnDocumento = b.nnNossoNumero;
    b.cdCarteira = QStringLiteral("121");
    b.cdCodBarras = MontaCodigoBarrasSofisa(FatorVencimento(e.vencimento), e.conta, b.dsNossoNumero, e.valor,
                                            agenciaParte);
    LinhaPeloCodigo(b);
    return b;
}

} // namespace banking
