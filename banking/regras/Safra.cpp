/*
 * Builds the Safra boleto by filling the free field from agency, account and sequence, then
 * letting the shared rules derive barcode and digitable line from it.
 */
#include "banking/regras/Bancos.h"

namespace banking {

QString FormataAgenciaContaSafra(const QString &agencia, const QString &conta)
{
    return FormataAgenciaContaGrafeno(agencia, conta);     // the same print
}

QString MontaCampoLivreSafra(const QString &agencia, const QString &conta, qint64 sequencia)
{
    // 1 + 5 + 9 + 9 + 1 = 25 digits. An agency or account that is too long loses its last
    // characters, but a sequence that does not fit is refused.
    return QLatin1Char('7') + ZerosEsquerda(agencia, 5) + ZerosEsquerda(conta, 9) + NumeroComZeros(sequencia, 9)
           + QLatin1Char('2');
}

BoletoCalculado CalculaBoletoSafra(const EntradaBoleto &e)
{
    BoletoCalculado b = InicioDoBoleto(e, FormataAgenciaContaSafra(e.agencia, e.conta));
    b.dsNossoNumero = NumeroComZeros(e.sequencia, 9);
    b.nnDocumento = NumeroDocumento(e.idFatura, 9);
    b.campoLivre = MontaCampoLivreSafra(e.agencia, e.conta, e.sequencia);
    CodigoPeloCampoLivre(b, QStringLiteral("422"), e);
    return b;
}

} // namespace banking
