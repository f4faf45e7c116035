/*
 * Reads, computes, splits and writes money as whole cents in a qint64. Text goes through
 * FracaoDecimal, which turns it into an integer over a power of ten, so amounts and rates written
 * as text avoid floating point. vezesTaxa and percentual hand that fraction to vezes, which
 * multiplies in 128 bits and rounds once in divideArredondando. The two splitting methods also
 * hand out the cents that their division leaves over.
 */
#include "core/util/Dinheiro.h"

#include <cmath>
#include <limits>

namespace util {

namespace {

// Quotient of a/b rounded as asked (b > 0).
qint64 divideArredondando(__int128 a, __int128 b, Arredondamento modo)
{
    // Works on the magnitude, so halves round alike on both sides of zero: -5/2 gives -3 under
    // MeioParaLonge and -2 under MeioParaPar.
    const bool neg = a < 0;
    const __int128 abs = neg ? -a : a;
    __int128 q = abs / b;
    const __int128 r = abs % b;
    if (modo != Arredondamento::ParaBaixo && r != 0) {
        // Doubling the remainder compares it with half of b without a fraction. For 15/10 the
        // remainder 5 is exactly half and q is 1, odd, so MeioParaPar also goes up to 2.
        const __int128 dobro = r * 2;
        if (dobro > b || (dobro == b && (modo == Arredondamento::MeioParaLonge || (q % 2) != 0)))
            ++q;
    }
    return qint64(neg ? -q : q);
}

} // namespace

// Strips "R$" and the sign, finds the separators, checks the thousands groups, then builds the
// integers: "1.234,56" gives 123456/100 and ",5" gives 5/10.
std::optional<std::pair<qint64, qint64>> FracaoDecimal(QStringView texto)
{
    QString t = texto.trimmed().toString();
    t.remove(QLatin1String("R$"));
    t = t.trimmed();
    bool neg = false;
    if (t.startsWith(u'-')) {
        neg = true;
        t = t.mid(1).trimmed();
    }
    if (t.isEmpty())
        return std::nullopt;
    // The decimal separator is the last ',' or '.' unless only '.' appear as thousands groups
    // ("1.234" is read as one thousand two hundred and thirty-four only with a ',' present elsewhere;
    // alone it is the decimal 1.234).
    const qsizetype virgula = t.lastIndexOf(u',');
    const qsizetype ponto = t.lastIndexOf(u'.');
    QString inteira = t, decimais;
    QChar milhar;
    if (virgula >= 0 && ponto >= 0) {
        const qsizetype sep = std::max(virgula, ponto);
        milhar = sep == virgula ? u'.' : u',';
        inteira = t.left(sep);
        decimais = t.mid(sep + 1);
    } else if (virgula >= 0 || ponto >= 0) {
        const QChar c = virgula >= 0 ? u',' : u'.';
        if (t.count(c) > 1) { // "1.234.567": groups only
            milhar = c;
        } else {
            const qsizetype sep = std::max(virgula, ponto);
            inteira = t.left(sep);
            decimais = t.mid(sep + 1);
        }
    }
    if (!milhar.isNull()) {
        // The first group has one to three digits and the others exactly three, so "1234.567,89"
        // is refused.
        const QStringList grupos = inteira.split(milhar);
        for (qsizetype i = 0; i < grupos.size(); ++i)
            if ((i == 0 && (grupos[i].isEmpty() || grupos[i].size() > 3)) || (i > 0 && grupos[i].size() != 3))
                return std::nullopt;
        inteira = grupos.join(QString());
    }
    if (inteira.isEmpty())
        inteira = QStringLiteral("0");
    // At most 17 digits keep the numerator and the power of ten inside qint64.
    if (inteira.size() + decimais.size() > 17)
        return std::nullopt;
    // isDigit accepts digits of other scripts, but subtracting '0' below works for ASCII ones
    // alone.
    for (QChar c : inteira + decimais)
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
    qint64 num = 0;
    qint64 den = 1;
    for (QChar c : inteira + decimais)
        num = num * 10 + (c.unicode() - '0');
    for (qsizetype i = 0; i < decimais.size(); ++i)
        den *= 10;
    return std::make_pair(neg ? -num : num, den);
}

std::optional<Dinheiro> Dinheiro::deTexto(QStringView texto)
{
    const auto f = FracaoDecimal(texto);
    // A denominator above 100 means more than two decimals were written, zeros included: "1.500"
    // is 1500/1000 and is refused.
    if (!f || f->second > 100)
        return std::nullopt;
    return centavos(f->first * (100 / f->second));
}

Dinheiro Dinheiro::deDouble(double valor)
{
    // llround has no meaningful result for NaN or infinity, so these count as zero.
    if (!std::isfinite(valor))
        return {};
    return centavos(qint64(std::llround(valor * 100.0)));
}

Dinheiro Dinheiro::deVariant(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return deDouble(valor.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return reais(valor.toLongLong());
    default:
        return deTexto(valor.toString()).value_or(Dinheiro());
    }
}

QString Dinheiro::paraSql() const
{
    const qint64 abs = m_centavos < 0 ? -m_centavos : m_centavos;
    if (abs < 0)   // the one amount without an opposite
        return QStringLiteral("%1%2.%3")
            .arg(m_centavos < 0 ? QStringLiteral("-") : QString())
            .arg(abs / 100)
            .arg(abs % 100, 2, 10, QLatin1Char('0'));
    // Written from the last digit back: a launch writes hundreds of thousands of them.
    char texto[24];
    // Digits are written backwards from the end of the buffer; 19 digits, point and sign need 21
    // of the 24 bytes.
    char *p = texto + sizeof texto;
    *--p = char('0' + abs % 10);
    *--p = char('0' + abs / 10 % 10);
    *--p = '.';
    qint64 inteira = abs / 100;
    // The loop runs at least once to write the zero before the point: 5 cents give "0.05".
    do {
        *--p = char('0' + inteira % 10);
        inteira /= 10;
    } while (inteira > 0);
    if (m_centavos < 0)
        *--p = '-';
    return QString::fromLatin1(p, texto + sizeof texto - p);
}

QString Dinheiro::formatado() const
{
    const qint64 abs = m_centavos < 0 ? -m_centavos : m_centavos;
    QString inteira = QString::number(abs / 100);
    // From the right, "1234567" becomes "1234.567" and then "1.234.567"; stopping at i = 0 leaves
    // "123" without a leading dot.
    for (qsizetype i = inteira.size() - 3; i > 0; i -= 3)
        inteira.insert(i, u'.');
    return QStringLiteral("%1%2,%3")
        .arg(m_centavos < 0 ? QStringLiteral("-") : QString(), inteira)
        .arg(abs % 100, 2, 10, QLatin1Char('0'));
}

Dinheiro Dinheiro::vezes(qint64 numerador, qint64 denominador, Arredondamento modo) const
{
    if (denominador == 0)
        return {};
    __int128 a = __int128(m_centavos) * numerador;
    __int128 b = denominador;
    // divideArredondando needs b above zero, so the sign moves to the numerator.
    if (b < 0) {
        a = -a;
        b = -b;
    }
    return centavos(divideArredondando(a, b, modo));
}

std::optional<Dinheiro> Dinheiro::vezesTaxa(QStringView taxa, Arredondamento modo) const
{
    const auto f = FracaoDecimal(taxa);
    if (!f)
        return std::nullopt;
    return vezes(f->first, f->second, modo);
}

std::optional<Dinheiro> Dinheiro::percentual(QStringView taxa, Arredondamento modo) const
{
    const auto f = FracaoDecimal(taxa);
    // Keeps the multiplication by 100 inside qint64.
    if (!f || f->second > std::numeric_limits<qint64>::max() / 100)
        return std::nullopt;
    return vezes(f->first, f->second * 100, modo);
}

QList<Dinheiro> Dinheiro::reparte(int partes) const
{
    QList<Dinheiro> r;
    if (partes < 1)
        return r;
    // Division truncates toward zero, so the last part may differ by several cents: 0.05 over 3
    // gives 0.01, 0.01, 0.03.
    const qint64 parte = m_centavos / partes;
    for (int i = 0; i < partes - 1; ++i)
        r.append(centavos(parte));
    r.append(centavos(m_centavos - parte * (partes - 1)));
    return r;
}

QList<Dinheiro> Dinheiro::reparteProporcional(const QList<Dinheiro> &pesos) const
{
    __int128 soma = 0;
    for (const Dinheiro &p : pesos)
        soma += p.m_centavos;
    // With no weight to divide by, the split is equal; an empty list gives an empty result.
    if (pesos.isEmpty() || soma <= 0)
        return reparte(int(pesos.size()));
    const bool neg = m_centavos < 0;
    const __int128 total = neg ? -__int128(m_centavos) : __int128(m_centavos);
    QList<Dinheiro> r;
    QList<qint64> resto;
    qint64 distribuido = 0;
    // Parts are first cut down to whole cents and their remainders kept: 1.00 over weights of 1
    // and 2 cents gives 33 (remainder 1) and 66 (remainder 2).
    for (const Dinheiro &p : pesos) {
        const __int128 produto = total * qMax<qint64>(p.m_centavos, 0);
        const qint64 parte = qint64(produto / soma);
        r.append(centavos(parte));
        resto.append(qint64(produto % soma));
        distribuido += parte;
    }
    // The missing cents go one by one to the largest remainder, the earlier part winning a tie; in
    // the example the second part gets it, making 33 and 67.
    for (qint64 falta = qint64(total) - distribuido; falta > 0; --falta) {
        int maior = 0;
        for (int i = 1; i < resto.size(); ++i)
            if (resto[i] > resto[maior])
                maior = i;
        r[maior].m_centavos += 1;
        resto[maior] = -1;
    }
    if (neg)
        for (Dinheiro &d : r)
            d.m_centavos = -d.m_centavos;
    return r;
}

} // namespace util
