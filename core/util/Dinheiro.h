#pragma once
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <compare>
#include <optional>

namespace util {

// How a product or quotient that falls between two cents is rounded.
enum class Arredondamento {
    MeioParaLonge, // 0.005 -> 0.01, -0.005 -> -0.01
    MeioParaPar,   // 0.005 -> 0.00, 0.015 -> 0.02 (banker's rounding)
    ParaBaixo,     // truncates toward zero
};

// An amount of money held exactly, in cents. The data layer hands numeric columns over as double;
// deVariant rounds them to the cent, and paraVariant binds the amount back as the text "1234.56",
// which PostgreSQL reads into numeric without loss.
class Dinheiro {
public:
    constexpr Dinheiro() = default;
    static constexpr Dinheiro centavos(qint64 c) { Dinheiro d; d.m_centavos = c; return d; }
    static constexpr Dinheiro reais(qint64 r) { return centavos(r * 100); }

    // "1234.56", "1234,56", "1.234,56", "R$ 1.234,56", "-0,5", "10". More than two decimals, two
    // separators in the wrong places or any other character give nullopt.
    static std::optional<Dinheiro> deTexto(QStringView texto);
    static Dinheiro deDouble(double valor); // rounded to the cent, half away from zero
    // Null or invalid -> 0; double/float rounded; integers are whole reais; text as deTexto (0 if invalid).
    static Dinheiro deVariant(const QVariant &valor);

    constexpr qint64 emCentavos() const { return m_centavos; }
    double paraDouble() const { return double(m_centavos) / 100.0; } // for display widgets only
    QString paraSql() const;                                         // "-1234.56"
    QString formatado() const;                                       // "-1.234,56"
    QVariant paraVariant() const { return paraSql(); }
    constexpr bool zero() const { return m_centavos == 0; }
    constexpr bool negativo() const { return m_centavos < 0; }

    constexpr Dinheiro operator+(Dinheiro o) const { return centavos(m_centavos + o.m_centavos); }
    constexpr Dinheiro operator-(Dinheiro o) const { return centavos(m_centavos - o.m_centavos); }
    constexpr Dinheiro operator-() const { return centavos(-m_centavos); }
    constexpr Dinheiro operator*(qint64 n) const { return centavos(m_centavos * n); }
    constexpr Dinheiro &operator+=(Dinheiro o) { m_centavos += o.m_centavos; return *this; }
    constexpr Dinheiro &operator-=(Dinheiro o) { m_centavos -= o.m_centavos; return *this; }
    constexpr auto operator<=>(const Dinheiro &) const = default;

    // The amount times numerador/denominador, rounded to the cent as asked.
    Dinheiro vezes(qint64 numerador, qint64 denominador,
                   Arredondamento modo = Arredondamento::MeioParaLonge) const;
    // The amount times an exact decimal rate written as text ("0.1", "1,25"); nullopt if the text is not a number.
    std::optional<Dinheiro> vezesTaxa(QStringView taxa, Arredondamento modo = Arredondamento::MeioParaLonge) const;
    // taxa per cent of the amount: 10 % of 89.90 is 8.99.
    std::optional<Dinheiro> percentual(QStringView taxa, Arredondamento modo = Arredondamento::MeioParaLonge) const;
    // The amount split in n parts that add up to it exactly: the parts are equal to the cent and the
    // last one takes the remainder (100.00 over 3 -> 33.33, 33.33, 33.34). n < 1 gives an empty list.
    QList<Dinheiro> reparte(int partes) const;

private:
    qint64 m_centavos = 0;
};

// An exact decimal written as text, as numerador/denominador (a power of ten): "12,5" -> 125/10.
std::optional<std::pair<qint64, qint64>> FracaoDecimal(QStringView texto);

} // namespace util
