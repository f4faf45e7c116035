/*
 * Computes the Grafeno boleto and its due date. The calculation takes the due date as given, so
 * the five-day rule has to be applied before it.
 */
#include "banking/regras/Bancos.h"

namespace banking {

QDateTime VencimentoGrafeno(const QDate &vencimentoFatura, const QDateTime &agora)
{
    // For an invoice due on the 20th, the 14th at 10:00 still keeps that date at midnight; the
    // 15th at 10:00 gives the 20th at 10:00, keeping the time of day.
    if (QDateTime(vencimentoFatura.addDays(-5), QTime(0, 0)) > agora)
        return QDateTime(vencimentoFatura, QTime(0, 0));
    return agora.addDays(5);
}

QString FormataAgenciaContaGrafeno(const QString &agencia, const QString &conta)
{
    return ZerosEsquerda(agencia, 6) + QStringLiteral(" / ") + ZerosEsquerda(conta, 9);
}

QString MontaCampoLivreGrafeno(const QString &agencia, const QString &conta, qint64 sequencia)
{
    // 4 + 10 + 11 = 25 digits; the account keeps its check digit but loses the dash, 12345-6
    // becoming 0000123456.
    return ZerosEsquerda(AntesDoTracoOuTudo(agencia), 4) + ZerosEsquerda(AntesDoTracoOuTudo(conta) + DepoisDoTraco(conta), 10)
           + NumeroComZeros(sequencia, 11);
}

BoletoCalculado CalculaBoletoGrafeno(const EntradaBoleto &e)
{
    const QString n11 = NumeroComZeros(e.sequencia, 11);
    BoletoCalculado b = InicioDoBoleto(e, FormataAgenciaContaGrafeno(e.agencia, e.conta));
    // The portfolio counts in the digit although it is not printed.
    b.dsNossoNumero = n11 + QLatin1Char('-') + CalculaDVNossoNumeroGrafeno(e.carteira + n11);
    b.nnDocumento = NumeroDocumento(e.idFatura, 9);
    b.campoLivre = MontaCampoLivreGrafeno(e.agencia, e.conta, e.sequencia);
    CodigoPeloCampoLivre(b, QStringLiteral("310"), e);
    return b;
}

} // namespace banking
