/*
 * Computes the Itaú boleto. The account is first stripped of its digit, then the printed number
 * and the free field are derived from the same agency, account, portfolio and sequence. The
 * barcode wraps the free field, and the digitable line is read from the barcode, so the steps must
 * keep that order.
 */
#include "banking/regras/Bancos.h"

namespace banking {

QChar CalculaModulo10Itau(const QString &digitos) { return CalculaModulo10(digitos); }

QString FormataAgenciaContaItau(const QString &agencia, const QString &conta)
{
    return ZerosEsquerda(agencia, 4) + QLatin1Char('/') + ZerosEsquerda(conta, 7);
}

QString FatorVencimentoItau(const QDate &vencimento) { return FatorVencimento(vencimento); }

// DAC of the nosso número: module 10 over agency, account without its digit, portfolio and number.
static QChar dacNossoNumeroItau(const QString &agencia, const QString &contaSemDV, const QString &carteira,
                                const QString &n8)
{
    return CalculaModulo10Itau(agencia + contaSemDV + carteira + n8);
}

QString MontaCampoLivreItau(const QString &agencia, const QString &carteira, qint64 sequencia, const QString &contaSemDV)
{
    // 3 + 8 + 1 + 4 + 5 + 1 + 3 = 25 digits. Portfolio 109 and sequence 123 start it as
    // 10900000123, followed by the number's digit, agency, account, the account's digit and three
    // zeros.
    const QString n8 = NumeroComZeros(sequencia, 8);
    return ZerosEsquerda(carteira, 3) + n8 + dacNossoNumeroItau(agencia, contaSemDV, carteira, n8)
           + ZerosEsquerda(agencia, 4) + ZerosEsquerda(contaSemDV, 5) + CalculaModulo10Itau(agencia + contaSemDV)
           + QStringLiteral("000");
}

QString MontaCodigoBarrasItau(const QString &fator, const QString &campoLivre, util::Dinheiro valor)
{
    return MontaCodigoBarras(QStringLiteral("341"), fator, CampoValor(valor), campoLivre);
}

BoletoCalculado CalculaBoletoItau(const EntradaBoleto &e)
{
    // 12345-6 becomes 12345 for the check digits and the free field; the printed agency/account
    // still receives the whole parameter.
    const QString contaSemDV = AntesDoTracoOuTudo(e.conta);
    const QString n8 = NumeroComZeros(e.sequencia, 8);
    BoletoCalculado b = InicioDoBoleto(e, FormataAgenciaContaItau(e.agencia, e.conta));
    // Printed as 109/00000123- plus the digit. The free field gets its digit from the same helper,
    // so both agree as long as they receive the same parts.
    b.dsNossoNumero = e.carteira + QLatin1Char('/') + n8 + QLatin1Char('-')
                      + dacNossoNumeroItau(e.agencia, contaSemDV, e.carteira, n8);
    b.nnDocumento = NumeroDocumento(e.idFatura, 10);
    b.campoLivre = MontaCampoLivreItau(e.agencia, e.carteira, e.sequencia, contaSemDV);
    // The line is the barcode's own: its third group carries the account digit the free field computed.
    b.cdCodBarras = MontaCodigoBarrasItau(FatorVencimentoItau(e.vencimento), b.campoLivre, e.valor);
    b.dsLinhaDigitavel = MontaLinhaDigitavel(b.cdCodBarras);
    return b;
}

} // namespace banking
