#include "banking/webapi/CalculoBoleto.h"

#include "banking/regras/RegrasBoleto.h"
#include "banking/webapi/TextosApi.h"

namespace webapi {

// The shared number rules of every boleto (banking/regras).
int modulo10(const QString &digitos) { return banking::CalculaModulo10(digitos).digitValue(); }

int digitoCodigoBarras(const QString &digitos43) { return banking::CalculaDVCodigoBarras(digitos43).digitValue(); }

QString fatorVencimento(const QDate &vencimento) { return banking::FatorVencimento(vencimento); }

QString semDigito(const QString &conta) { return conta.trimmed().section(QLatin1Char('-'), 0, 0); }

QString codigoBarras(const QString &cdBanco, const QDate &vencimento, util::Dinheiro valor, const QString &campoLivre)
{
    const QString semDv = semDigito(cdBanco) + QLatin1Char('9') + fatorVencimento(vencimento) + zeros(valor.emCentavos(), 10) +
                          campoLivre;
    return semDv.left(4) + QString::number(digitoCodigoBarras(semDv)) + semDv.mid(4);
}

namespace {

// One field of a digitable line: its digits and their module-10 digit.
QString campoLinha(const QString &digitos) { return digitos + QString::number(modulo10(digitos)); }

// b(i, j): positions i to j of a barcode, counted from 1.
QString trecho(const QString &b, int i, int j) { return b.mid(i - 1, j - i + 1); }

} // namespace

QString linhaDigitavel(const QString &b)
{
    return campoLinha(trecho(b, 1, 4) + trecho(b, 20, 24)) + campoLinha(trecho(b, 25, 34)) +
           campoLinha(trecho(b, 35, 44)) + trecho(b, 5, 5) + trecho(b, 6, 19);
}

int dacItau(const QString &agencia, const QString &conta, const QString &carteira, const QString &nn8)
{
    return modulo10(agencia.trimmed() + semDigito(conta) + carteira.trimmed() + nn8);
}

QString campoLivreItau(const QString &agencia, const QString &carteira, qint64 nn, const QString &conta)
{
    const QString ag = agencia.trimmed(), cc = semDigito(conta), nn8 = zeros(nn, 8);
    return carteira.trimmed() + nn8 + QString::number(dacItau(ag, cc, carteira, nn8)) + zeros(ag, 4) + zeros(cc, 5) +
           QString::number(modulo10(ag + cc)) + QStringLiteral("000");
}

QString linhaDigitavelItau(const QString &b, const QString &contaCedente)
{
    const int dac = modulo10(trecho(b, 32, 35) + trecho(b, 36, 40) + trecho(b, 20, 22) + trecho(b, 23, 30));
    return campoLinha(trecho(b, 1, 3) + trecho(b, 4, 4) + trecho(b, 20, 22) + trecho(b, 23, 24)) +
           campoLinha(trecho(b, 25, 30) + QString::number(dac) + trecho(b, 32, 34)) +
           campoLinha(trecho(b, 35, 35) + trecho(b, 36, 40) + contaCedente.trimmed().mid(6, 1) + QStringLiteral("000")) +
           trecho(b, 5, 5) + trecho(b, 6, 19);
}

QChar digitoNossoNumeroBmp(const QString &carteira, qint64 nn)
{
    return banking::CalculaDVNossoNumeroBradesco(carteira.trimmed() + zeros(nn, 11));
}

QString nossoNumeroBmp(const QString &carteira, qint64 nn)
{
    return zeros(nn, 11) + QLatin1Char('-') + digitoNossoNumeroBmp(carteira, nn);
}

QString campoLivreBmp(const QString &agencia, const QString &carteira, qint64 nn, const QString &conta)
{
    return zeros(semDigito(agencia), 4) + zeros(carteira.trimmed(), 2) + zeros(nn, 11) + zeros(semDigito(conta), 7) +
           QLatin1Char('0');
}

} // namespace webapi
