/*
 * Adapts the shared boleto rules to the web-API accounts: module 10 and barcode check digits come
 * back as numbers, and accounts are trimmed and lose what follows their hyphen. The Itaú and BMP
 * free fields built here fit codigoBarras, whose result linhaDigitavel takes.
 */
#include "banking/webapi/CalculoBoleto.h"

#include "banking/regras/Bancos.h"
#include "banking/webapi/TextosApi.h"

namespace webapi {

// The shared number rules of every boleto (banking/regras).
int modulo10(const QString &digitos) { return banking::CalculaModulo10(digitos).digitValue(); }

int digitoCodigoBarras(const QString &digitos43) { return banking::CalculaDVCodigoBarras(digitos43).digitValue(); }

QString fatorVencimento(const QDate &vencimento) { return banking::FatorVencimento(vencimento); }

// A text without a hyphen comes back whole: "12345-6" and "12345" both give "12345".
QString semDigito(const QString &conta) { return conta.trimmed().section(QLatin1Char('-'), 0, 0); }

QString codigoBarras(const QString &cdBanco, const QDate &vencimento, util::Dinheiro valor, const QString &campoLivre)
{
    // The parts must add up to 43 digits, 3 + 1 + 4 + 10 + 25, for the barcode to have its 44.
    const QString semDv = semDigito(cdBanco) + QLatin1Char('9') + fatorVencimento(vencimento) + zeros(valor.emCentavos(), 10) +
                          campoLivre;
    return semDv.left(4) + QString::number(digitoCodigoBarras(semDv)) + semDv.mid(4);
}

QString linhaDigitavel(const QString &b)
{
    // 54 characters less 3 dots and 4 blanks leave 47 digits.
    return QString(banking::MontaLinhaDigitavel(b)).remove(QLatin1Char('.')).remove(QLatin1Char(' '));
}

int dacItau(const QString &agencia, const QString &conta, const QString &carteira, const QString &nn8)
{
    // Agency 0001, account 00002, portfolio 109 and nn8 00000003 total 21, so the digit is 9.
    return modulo10(agencia.trimmed() + semDigito(conta) + carteira.trimmed() + nn8);
}

QString campoLivreItau(const QString &agencia, const QString &carteira, qint64 nn, const QString &conta)
{
    const QString ag = agencia.trimmed(), cc = semDigito(conta), nn8 = zeros(nn, 8);
    // 3 + 8 + 1 + 4 + 5 + 1 + 3 = 25 digits, given a 3-digit portfolio.
    return carteira.trimmed() + nn8 + QString::number(dacItau(ag, cc, carteira, nn8)) + zeros(ag, 4) + zeros(cc, 5) +
           QString::number(modulo10(ag + cc)) + QStringLiteral("000");
}

QChar digitoNossoNumeroBmp(const QString &carteira, qint64 nn)
{
    // Portfolio 09 and nn 1 sum to 9 * 7 + 1 * 2 = 65, remainder 10, digit 1, so nossoNumeroBmp
    // gives "00000000001-1".
    return banking::CalculaDVNossoNumeroBradesco(carteira.trimmed() + zeros(nn, 11));
}

QString nossoNumeroBmp(const QString &carteira, qint64 nn)
{
    return zeros(nn, 11) + QLatin1Char('-') + digitoNossoNumeroBmp(carteira, nn);
}

// Bradesco's free field; an agency or account stored without "-" keeps all its digits.
QString campoLivreBmp(const QString &agencia, const QString &carteira, qint64 nn, const QString &conta)
{
    const QString ag = banking::AntesDoTracoOuTudo(agencia.trimmed()), cc = banking::AntesDoTracoOuTudo(conta.trimmed());
    // 4 + 2 + 11 + 7 + 1 = 25 digits; an agency or account that is too long is cut, while such an
    // nn is refused.
    return banking::ZerosEsquerda(ag, 4) + banking::ZerosEsquerda(carteira.trimmed(), 2) + banking::NumeroComZeros(nn, 11)
           + banking::ZerosEsquerda(cc, 7) + QLatin1Char('0');
}

} // namespace webapi
