/*
 * Checks typed CPF, CNPJ, e-mail and date texts without touching the database. The two document
 * checks share one modulo 11 routine and accept bare digits, so callers strip the mask with
 * RetornaNumeros first.
 */
#include "registries/Validacoes.h"

#include <QRegularExpression>

QString TValidacoes::RetornaNumeros(const QString &Texto)
{
    QString r;
    // Compared with ASCII 0 to 9, so digits of other scripts are dropped too.
    for (const QChar c : Texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += c;
    return r;
}

static bool todosIguais(const QString &s)
{
    // An empty text skips the loop and counts as all equal, so at(0) is never read on it.
    for (const QChar c : s)
        if (c != s.at(0))
            return false;
    return true;
}

static int digitoMod11(const QString &numeros, const QList<int> &pesos)
{
    int soma = 0;
    // The weights set how many leading digits are summed; numeros must be at least that long.
    for (int i = 0; i < pesos.size(); ++i)
        soma += numeros.at(i).digitValue() * pesos.at(i);
    const int resto = soma % 11;
    // Remainders 0 and 1 give 0, since 11 - 1 would not fit one digit. For CPF 123456789 the sum
    // is 210, remainder 1, digit 0; with that 0 appended it is 255, remainder 2, digit 9.
    return resto < 2 ? 0 : 11 - resto;
}

bool TValidacoes::ValidaCPF(const QString &cpf)
{
    // Repeated digits need their own test: 11111111111 satisfies the arithmetic.
    if (cpf.size() != 11 || RetornaNumeros(cpf) != cpf || todosIguais(cpf))
        return false;
    const int d1 = digitoMod11(cpf, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    const int d2 = digitoMod11(cpf, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    return cpf.at(9).digitValue() == d1 && cpf.at(10).digitValue() == d2;
}

bool TValidacoes::ValidaCNPJ(const QString &cnpj)
{
    if (cnpj.size() != 14 || RetornaNumeros(cnpj) != cnpj || todosIguais(cnpj))
        return false;
    const int d1 = digitoMod11(cnpj, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    const int d2 = digitoMod11(cnpj, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return cnpj.at(12).digitValue() == d1 && cnpj.at(13).digitValue() == d2;
}

bool TValidacoes::ValidaEmail(const QString &email)
{
    static const QRegularExpression re(
        QStringLiteral("^[a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*@"
                       "(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\\.)+[a-z]{2,}$"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(email).hasMatch();
}

bool TValidacoes::ValidaData(const QString &Data, bool DataObrigatoria)
{
    // An unfilled mask such as "__/__/____" has no digits and passes.
    if (!DataObrigatoria && RetornaNumeros(Data).isEmpty())
        return true;
    return QDate::fromString(Data.trimmed(), QStringLiteral("dd/MM/yyyy")).isValid();
}

QDate TValidacoes::Data(const QString &Texto)
{
    if (RetornaNumeros(Texto).isEmpty())
        return QDate();
    return QDate::fromString(Texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}
