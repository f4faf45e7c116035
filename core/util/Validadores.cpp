// Validators, value conversions and the amount in words.
#include "core/util/Validadores.h"
#include "core/util/FormatosBR.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace util {

// Both result values are evaluated before the call, unlike with the ?: operator, so neither
// argument may depend on the condition being true: a division guarded by Condicao would still run.
QVariant IIF(bool Condicao, const QVariant &RetornoTrue, const QVariant &RetornoFalse)
{
    return Condicao ? RetornoTrue : RetornoFalse;
}

// Null is a value read as Null (from the database or set so); an unassigned value is not.
static bool ehNulo(const QVariant &v)
{
    return v.isValid() && v.isNull();
}

QVariant ISNULL(const QVariant &Expressao, const QVariant &Default)
{
    return ehNulo(Expressao) ? Default : Expressao;
}

// Gives a string on success and otherwise Default just as it was passed, whatever its type. Text
// that cannot be read as a date, and types other than date, date-time and string, also end in
// Default rather than in an error.
QVariant ISNULL_DateTime_ToStr(const QVariant &Data, const QString &Formato, const QVariant &Default)
{
    if (ehNulo(Data) || !Data.isValid())
        return Default;
    QDateTime dt;
    switch (Data.typeId()) {
    // A plain date gets midnight, so the zero-date test and the formatting below work on one type.
    case QMetaType::QDate: dt = QDateTime(Data.toDate(), QTime(0, 0)); break;
    case QMetaType::QDateTime: dt = Data.toDateTime(); break;
    case QMetaType::QString:
        if (!formatos::lerDataHora(Data.toString(), dt))
            return Default;
        break;
    default:
        return Default;
    }
    // The zero date (30/12/1899 00:00) stands for "no date".
    if (!dt.isValid() || dt == QDateTime(QDate(1899, 12, 30), QTime(0, 0)))
        return Default;
    return formatos::formataDataHora(dt, Formato);
}

// Zero is an ordinary value here and is formatted; it is not replaced by Default as the zero date
// is above.
QVariant ISNULL_Float_ToStr(const QVariant &Numero, const QString &Formato, const QVariant &Default)
{
    if (ehNulo(Numero) || !Numero.isValid())
        return Default;
    return formatos::formataNumero(Formato, Numero.toDouble());
}

QVariant ISNULL_Integer_ToStr(const QVariant &Numero, const QVariant &Default)
{
    if (ehNulo(Numero) || !Numero.isValid())
        return Default;
    return QString::number(Numero.toLongLong());
}

// Null of the value's own kind, as the database hands Nulls back.
static QVariant nulo(const QVariant &v) { return QVariant(v.metaType()); }

// Turns the "nothing entered" values into Null: 0, 0.0 and blank text. Other text comes back
// trimmed, so " ab " becomes "ab"; callers must not count on outer spaces surviving.
QVariant RetornaNulo(const QVariant &Valor)
{
    switch (Valor.typeId()) {
    case QMetaType::Int:
        return Valor.toInt() == 0 ? nulo(Valor) : Valor;
    case QMetaType::Double:
        return Valor.toDouble() == 0.0 ? nulo(Valor) : Valor;
    case QMetaType::QString: {
        const QString t = Valor.toString().trimmed();
        return t.isEmpty() ? nulo(Valor) : QVariant(t);
    }
    default:
        // Other kinds (dates, booleans) reach the procedure as they are.
        return Valor;
    }
}

// Extends RetornaNulo to the remaining numeric types, which that function passes through: a
// LongLong 0 stays 0 there and becomes Null here. The conversion to double serves just the
// comparison; a non-zero value is returned in its own type.
QVariant ValidaValor(const QVariant &Valor)
{
    switch (Valor.typeId()) {
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::UInt: case QMetaType::Float:
    case QMetaType::Short: case QMetaType::UShort:
        return Valor.toDouble() == 0.0 ? nulo(Valor) : Valor;
    default:
        return RetornaNulo(Valor);
    }
}

// Tells an untouched input mask from a typed value: "  /  /    " holds separators but no digit.
static bool temDigito(const QString &s)
{
    for (QChar c : s)
        if (c.isDigit())
            return true;
    return false;
}

// An optional date without digits counts as left blank and passes. One digit is enough to make the
// whole text subject to parsing.
bool ValidaData(const QString &Data, bool DataObrigatoria)
{
    if (!DataObrigatoria && !temDigito(Data))
        return true;
    QDateTime dt;
    return formatos::lerDataHora(Data, dt);
}

bool ValidaHora(const QString &Hora, bool HoraObrigatoria)
{
    if (!HoraObrigatoria && !temDigito(Hora))
        return true;
    QDateTime dt;
    bool soHora = false;
    // The parser must run first because it fills soHora. A text holding a full date is refused
    // even when it parses.
    return formatos::lerDataHora(Hora, dt, &soHora) && soHora;
}

// True for an empty text too: the loop does not run, so s[0] is not read. Both callers check the
// length first.
static bool todosIguais(const QString &s)
{
    for (QChar c : s)
        if (c != s[0])
            return false;
    return true;
}

// Expects the 11 digits without punctuation. Repeated digits such as 11111111111 satisfy the
// arithmetic below, hence the separate refusal. For 12345678909 the first sum is 210, remainder 1,
// digit 0; the second is 255, remainder 2, digit 9.
bool ValidaCPF(const QString &cpf)
{
    if (cpf.size() != 11 || todosIguais(cpf))
        return false;
    int d[11];
    for (int i = 0; i < 11; ++i)
        d[i] = cpf[i].unicode() - '0';
    int soma = 0;
    for (int i = 0; i < 9; ++i)
        soma += d[i] * (10 - i);
    const int dv1 = soma % 11 < 2 ? 0 : 11 - soma % 11;
    soma = 0;
    for (int i = 0; i < 9; ++i)
        soma += d[i] * (11 - i);
    // The computed first digit is used, not the typed one; a wrong typed digit fails its own
    // comparison in the return.
    soma += 2 * dv1;
    int dv2 = 11 - soma % 11;
    // Remainders 0 and 1 give 11 and 10, which do not fit in one digit and become 0, the same
    // result as the "< 2" test used for dv1.
    if (dv2 > 9) dv2 = 0;
    return d[9] == dv1 && d[10] == dv2;
}

// Same scheme as ValidaCPF with weight tables, again on bare digits. For 11222333000181 the first
// sum is 102, remainder 3, digit 8; the second is 104 plus 2 * 8 = 120, remainder 10, digit 1.
bool ValidaCNPJ(const QString &cnpj)
{
    if (cnpj.size() != 14 || todosIguais(cnpj))
        return false;
    static const int p1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int p2[12] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};
    int d[14];
    for (int i = 0; i < 14; ++i)
        d[i] = cnpj[i].unicode() - '0';
    int soma = 0;
    for (int i = 0; i < 12; ++i)
        soma += d[i] * p1[i];
    int dv1 = 11 - soma % 11;
    if (dv1 > 9) dv1 = 0;
    soma = 0;
    for (int i = 0; i < 12; ++i)
        soma += d[i] * p2[i];
    soma += 2 * dv1;
    const int dv2 = soma % 11 < 2 ? 0 : 11 - soma % 11;
    return d[12] == dv1 && d[13] == dv2;
}

bool ValidaEmail(const QString &email)
{
    static const QRegularExpression re(
        QStringLiteral("^[a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*@"
                       "(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\\.)+[a-z]{2,}$"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(email).hasMatch();
}

// Takes exactly 11 bare digits: two from 1 to 9, a 9, another from 1 to 9, then seven more.
// Formatted input has to go through RetornaNumeros first.
bool ValidaCelular(const QString &celular)
{
    static const QRegularExpression re(QStringLiteral("^[1-9]{2}9[1-9][0-9]{7}$"));
    return re.match(celular).hasMatch();
}

// Weights alternate 3, 1, 3... starting from the rightmost digit used. "123456789012" sums to 92,
// so the result is "8"; an empty code gives "0".
QString Digito(const QString &cod)
{
    int soma = 0;
    int peso = 3;
    // Characters after the twelfth are ignored, so a code that already carries its check digit in
    // the thirteenth place gives the same result.
    for (int i = qMin(12, int(cod.size())) - 1; i >= 0; --i) {
        soma += (cod[i].unicode() - '0') * peso;
        peso = peso == 3 ? 1 : 3;
    }
    return QString::number(soma % 10 == 0 ? 0 : 10 - soma % 10);
}

// Direita tells where the filling goes, not the text: "7" to 3 places with '0' gives "007" when
// false and "700" when true.
QString CompletaString(const QString &texto, int Qtd, QChar Caractere, bool Direita)
{
    // Handled apart because left() with a negative length would return the whole text.
    if (Qtd <= 0)
        return QString();
    QString s = texto;
    if (s.size() < Qtd)
        s = Direita ? s.leftJustified(Qtd, Caractere) : s.rightJustified(Qtd, Caractere);
    return s.left(Qtd);
}

QString CompletaStringVerificada(const QString &texto, int Qtd, QChar Caractere, bool Direita)
{
    if (texto.size() > Qtd)
        throw std::runtime_error(QStringLiteral("O valor \"%1\" tem mais de %2 caracteres e não cabe no campo.")
                                     .arg(texto).arg(Qtd).toStdString());
    return CompletaString(texto, Qtd, Caractere, Direita);
}

// A text made up of that character alone becomes empty: "000" without its zeros is "", not "0".
QString RemoveCaractereEsquerda(const QString &conteudo, QChar caractere)
{
    int i = 0;
    while (i < conteudo.size() && conteudo[i] == caractere)
        ++i;
    return conteudo.mid(i);
}

// Compares with '0' to '9' instead of calling isDigit, which also accepts digits of other scripts;
// the validators' "- '0'" arithmetic needs the plain ones.
QString RetornaNumeros(const QString &Texto)
{
    QString out;
    for (QChar c : Texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

// Reads Brazilian notation: "R$ 1.234,56" becomes 1234.56. Dots are dropped as thousands
// separators wherever they stand, a percent sign is dropped without dividing ("10%" gives 10), and
// blank text is 0.
double ConverteStrToFloat(const QString &valor)
{
    QString s = valor;
    s.remove(QStringLiteral("R$")).remove(QLatin1Char('.')).remove(QLatin1Char('%'));
    s = s.trimmed();
    if (s.isEmpty())
        s = QStringLiteral("0");
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d+(,\d*)?|,\d+)([eE][+-]?\d+)?$)"));
    if (!re.match(s).hasMatch())
        throw std::runtime_error(QStringLiteral("'%1' não é um valor numérico válido").arg(valor).toStdString());
    return s.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// Columns count from 1: each pass cuts one leading column, and the rest is truncated at the next
// separator. A Coluna beyond the end gives the last column, as "b" for column 5 of "a;b". Quotes
// are removed but do not protect a separator inside them.
QString RetornaColunaCSV(const QString &Texto, const QString &Separador, int Coluna)
{
    QString s = Texto;
    for (int i = 1; i < Coluna; ++i) {
        const int p = s.indexOf(Separador);
        if (p >= 0)
            s.remove(0, p + Separador.size());
    }
    const int p = s.indexOf(Separador);
    if (p >= 0)
        s.truncate(p);
    return s.remove(QLatin1Char('"'));
}

QString FormataData(const QString &Data, int Dias)
{
    QDateTime dt;
    bool soHora = false;
    // The parser also accepts a time alone, which has no day to add to, so that case is refused as
    // well.
    if (!formatos::lerDataHora(Data, dt, &soHora) || soHora)
        throw std::runtime_error(QStringLiteral("'%1' não é uma data válida").arg(Data).toStdString());
    return dt.date().addDays(Dias).toString(QStringLiteral("yyyy-MM-dd"));
}

// Takes the difference in years and subtracts one before the birthday: born 15/06/2000, the age is
// 19 on 14/06/2020 and 20 the day after.
int CalcularIdade(const QDateTime &dataNascimento, const QDate &hoje)
{
    const QDate nasc = dataNascimento.date();
    int idade = hoje.year() - nasc.year();
    if (hoje.month() < nasc.month() || (hoje.month() == nasc.month() && hoje.day() < nasc.day()))
        --idade;
    return idade;
}

QDate DataDaIdade(const QDate &nascimento, int anos)
{
    if (!nascimento.isValid())
        return {};
    // For a birth on 29/02/2004, 18 years give 28/02/2022, moved to 01/03/2022 below; 20 years
    // fall in a leap year and stay on 29/02/2024.
    const QDate d = nascimento.addYears(anos);
    // addYears moves 29/02 back to 28/02 in a common year; the age is reached only the day after.
    return nascimento.month() == 2 && nascimento.day() == 29 && d.day() != 29 ? d.addDays(1) : d;
}

// Works bit by bit from the high end, with start value FFFF and polynomial 1021; "123456789" gives
// "29B1". Only the low byte of a character enters the sum, and the result is padded to four
// digits.
QString CRC16CCITT(const QString &texto)
{
    quint16 crc = 0xFFFF;
    for (QChar c : texto) {
        crc ^= static_cast<quint16>((c.unicode() & 0xFF) << 8);
        for (int b = 0; b < 8; ++b)
            crc = (crc & 0x8000) ? static_cast<quint16>((crc << 1) ^ 0x1021) : static_cast<quint16>(crc << 1);
    }
    return QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper();
}

namespace {
// Declared ahead because both overloads below call it; the later unnamed namespace defines this
// same function.
QString extensoDeReais(const QString &texto, int centavos);
}

QString valorPorExtenso(double vlr)
{
    vlr = std::fabs(vlr);
    if (vlr == 0)
        return QStringLiteral("zero");
    const double inteira = std::floor(vlr);
    int centavos = static_cast<int>(std::lround((vlr - inteira) * 100));
    // Rounding can reach 100, as with 1.999. The cap keeps the cents within what ate99 can look
    // up, since 100 would read past the end of the tens table.
    if (centavos > 99) centavos = 99;
    return extensoDeReais(QString::number(inteira, 'f', 0), centavos);
}

QString valorPorExtenso(const Dinheiro &valor)
{
    // Splitting whole cents needs no rounding: 3050 gives "30" and 50.
    const qint64 c = std::llabs(valor.emCentavos());
    if (c == 0)
        return QStringLiteral("zero");
    return extensoDeReais(QString::number(c / 100), int(c % 100));
}

namespace {

// The words of an amount given as its whole reais (digits) and its cents.
QString extensoDeReais(const QString &texto, int centavos)
{
    static const char *const unidades[] = {"um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito",
                                           "nove", "dez", "onze", "doze", "treze", "quatorze", "quinze",
                                           "dezesseis", "dezessete", "dezoito", "dezenove"};
    static const char *const dezenas[] = {"vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta",
                                          "oitenta", "noventa"};
    static const char *const centenas[] = {"cento", "duzentos", "trezentos", "quatrocentos", "quinhentos",
                                           "seiscentos", "setecentos", "oitocentos", "novecentos"};
    static const char *const singular[] = {"", "mil", "milhão", "bilhão", "trilhão"};
    static const char *const plural[] = {"", "mil", "milhões", "bilhões", "trilhões"};
    // Takes 1 to 19. Zero would index before the table, so the callers test for it first; ate99
    // likewise needs 1 to 99.
    auto u = [](int n) { return QString::fromUtf8(unidades[n - 1]); };
    auto ate99 = [&](int n) {
        if (n <= 19)
            return u(n);
        QString w = QString::fromUtf8(dezenas[n / 10 - 2]);
        if (n % 10)
            w += QStringLiteral(" e ") + u(n % 10);
        return w;
    };

    // Fifteen digits make five groups of three, as many as the scale names cover.
    if (texto.size() >= 16)
        return QStringLiteral("Erro: valor superior a 999 trilhões.");
    QStringList grupos;      // highest first
    QString resto = texto;
    int g = 0;
    bool unidadeUm = false, unidadeOuMilComPalavras = false;
    // Takes three digits at a time from the right, g being the scale: "1234567" gives "567", then
    // "234", then "1". A whole part of "0" skips the loop, so cents can stand alone.
    while (!resto.isEmpty() && resto != QLatin1String("0") && g <= 4) {
        const QString grupo = resto.right(3);
        resto.chop(grupo.size());
        if (grupo != QLatin1String("000")) {
            QString palavras;
            // Exactly one hundred has its own word; 101 starts with the "cento" of the table.
            if (grupo == QLatin1String("100")) {
                palavras = QStringLiteral("cem");
            } else {
                const int n = grupo.toInt();
                QStringList partes;
                if (n / 100)
                    partes << QString::fromUtf8(centenas[n / 100 - 1]);
                if (n % 100)
                    partes << ate99(n % 100);
                palavras = partes.join(QStringLiteral(" e "));
            }
            const bool um = grupo == QLatin1String("1") || grupo == QLatin1String("001");
            if (g > 0)
                palavras += QLatin1Char(' ') + QString::fromUtf8(um ? singular[g] : plural[g]);
            else
                unidadeUm = um;
            // Decides the ending: with nothing below a million the amount takes "de", as in "dois
            // milhões de reais", while 2005000 ends in plain "reais".
            if (g <= 1 && !palavras.isEmpty())
                unidadeOuMilComPalavras = true;
            grupos.prepend(palavras);
        }
        ++g;
    }
    QString out = grupos.join(QStringLiteral(", "));
    if (!out.isEmpty()) {
        if (unidadeUm)
            out += QStringLiteral(" real");
        else if (unidadeOuMilComPalavras)
            out += QStringLiteral(" reais");
        else
            out += QStringLiteral(" de reais");
    }
    if (centavos != 0) {
        if (!out.isEmpty())
            out += QStringLiteral(" e ");
        out += centavos == 1 ? QStringLiteral("um centavo") : ate99(centavos) + QStringLiteral(" centavos");
    }
    return out;
}

} // namespace

} // namespace util
