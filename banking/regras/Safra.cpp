#include "banking/regras/Bancos.h"

namespace banking {

QString FormataAgenciaContaSafra(const QString &agencia, const QString &conta)
{
    return ZerosEsquerda(agencia, 6) + QStringLiteral(" / ") + ZerosEsquerda(conta, 9);
}

QString MontaCampoLivreSafra(const QString &agencia, const QString &conta, qint64 sequencia)
{
    return QLatin1Char('7') + ZerosEsquerda(agencia, 5) + ZerosEsquerda(conta, 9) + NumeroComZeros(sequencia, 9)
           + QLatin1Char('2');
}

BoletoCalculado CalculaBoletoSafra(const EntradaBoleto &e)
{
    BoletoCalculado b;
    b.dsAgenciaCodCedente = FormataAgenciaContaSafra(e.agencia, e.conta);
    b.nnNossoNumero = QString::number(e.sequencia);
    b.dsNossoNumero = NumeroComZeros(e.sequencia, 9);
    b.nnDocumento = NumeroDocumento(e.idFatura, 9);
    b.cdCarteira = e.carteira;
    b.campoLivre = MontaCampoLivreSafra(e.agencia, e.conta, e.sequencia);
    b.cdCodBarras = MontaCodigoBarras(QStringLiteral("422"), FatorVencimento(e.vencimento), CampoValor(e.valor),
                                      b.campoLivre);
    b.dsLinhaDigitavel = MontaLinhaDigitavel(b.cdCodBarras);
    return b;
}

} // namespace banking
