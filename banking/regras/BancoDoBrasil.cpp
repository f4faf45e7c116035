#include "banking/regras/Bancos.h"

namespace banking {

QString FormataAgenciaContaBB(const QString &agencia, const QString &conta)
{
    return ZerosEsquerda(agencia, 6) + QLatin1Char('/') + ZerosEsquerda(conta, 7);
}

QString MontaCampoLivreBB(const QString &carteira, const QString &nossoNumero17)
{
    return QStringLiteral("000000") + nossoNumero17 + ZerosEsquerda(carteira, 2);
}

BoletoCalculado CalculaBoletoBB(const EntradaBoleto &e)
{
    BoletoCalculado b;
    b.dsAgenciaCodCedente = FormataAgenciaContaBB(e.agencia, e.conta);
    b.nnNossoNumero = QString::number(e.sequencia);
    // Agreement number and sequence, no check digit.
    b.dsNossoNumero = ZerosEsquerda(e.convenio, 7) + NumeroComZeros(e.sequencia, 10);
    b.nnDocumento = NumeroDocumento(e.idFatura, 10);
    b.cdCarteira = e.carteira;
    b.campoLivre = MontaCampoLivreBB(e.carteira, b.dsNossoNumero);
    b.cdCodBarras = MontaCodigoBarras(QStringLiteral("001"), FatorVencimento(e.vencimento), CampoValor(e.valor),
                                      b.campoLivre);
    b.dsLinhaDigitavel = MontaLinhaDigitavel(b.cdCodBarras);
    return b;
}

} // namespace banking
