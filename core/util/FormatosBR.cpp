/*
 * Reads and writes dates, times and numbers as Brazilian text. Reading goes through lerDataHora,
 * which matches one of two anchored patterns and then checks the numbers against the calendar and
 * the clock; lerData keeps only its date. Writing scans a format string: formataDataHora walks it
 * code by code, while formataNumero replaces its first specifier. The document formatters lay
 * digits over a mask. Nothing is kept between calls except constant patterns and tables.
 */
#include "core/util/FormatosBR.h"

#include <QRegularExpression>
#include <cmath>

namespace formatos {

// Stands in for the missing date when a text holds only a time; soHora tells that case from a date
// really typed.
static const QDate kDataZero(1899, 12, 30);

bool lerDataHora(const QString &texto, QDateTime &resultado, bool *soHora, bool *temHora)
{
    // Groups 1 to 3 are day, month and year, 4 to 7 hour, minute, second and fraction. The anchors
    // make stray text around the date fail the match.
    static const QRegularExpression reData(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})(?:/(\d{1,4}))?(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:[.,](\d{1,3}))?)?)?\s*$)"));
    static const QRegularExpression reHora(
        QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:[.,](\d{1,3}))?)?\s*$)"));
    // Takes the number of the hour's group, since the time starts at group 1 in reHora and at
    // group 4 in reData.
    auto lerHora = [](const QRegularExpressionMatch &m, int primeiro, QTime &t) {
        const int h = m.captured(primeiro).toInt();
        const int n = m.captured(primeiro + 1).toInt();
        const int s = m.captured(primeiro + 2).isEmpty() ? 0 : m.captured(primeiro + 2).toInt();
        const QString zs = m.captured(primeiro + 3);
        // The fraction is padded on the right before it is cut to three digits: "5" becomes "500"
        // (500 ms) and "07" becomes "070" (70 ms).
        const int z = zs.isEmpty() ? 0 : QString(zs + QStringLiteral("00")).left(3).toInt();
        if (!QTime::isValid(h, n, s, z))
            return false;
        t = QTime(h, n, s, z);
        return true;
    };
    // Both flags are cleared before any matching, so they are false on every failure; resultado is
    // then left untouched.
    if (soHora) *soHora = false;
    if (temHora) *temHora = false;
    QRegularExpressionMatch m = reHora.match(texto);
    if (m.hasMatch()) {
        QTime t;
        if (!lerHora(m, 1, t))
            return false;
        resultado = QDateTime(kDataZero, t);
        if (soHora) *soHora = true;
        if (temHora) *temHora = true;
        return true;
    }
    m = reData.match(texto);
    if (!m.hasMatch())
        return false;
    const int d = m.captured(1).toInt();
    const int mes = m.captured(2).toInt();
    int a;
    const QString ano = m.captured(3);
    if (ano.isEmpty()) {
        a = QDate::currentDate().year();
    } else if (ano.size() <= 2) {
        // Two-digit years fall in the window of fifty years around the current one.
        const int atual = QDate::currentDate().year();
        // With 2024 as the current year, "74" stays 2074 but "80" gives 2080, past 2074, and falls
        // back to 1980. In 2060, "05" gives 2005, not above 2010, and moves on to 2105.
        a = (atual / 100) * 100 + ano.toInt();
        if (a > atual + 50) a -= 100;
        else if (a <= atual - 50) a += 100;
    } else {
        // Three or four digits are taken literally, so "024" is the year 24.
        a = ano.toInt();
    }
    if (!QDate::isValid(a, mes, d))
        return false;
    // A date without a time gets midnight; only temHora tells it from a typed "00:00".
    QTime t(0, 0);
    if (!m.captured(4).isEmpty()) {
        if (!lerHora(m, 4, t))
            return false;
        if (temHora) *temHora = true;
    }
    resultado = QDateTime(QDate(a, mes, d), t);
    return true;
}

QDate lerData(const QString &texto)
{
    QDateTime dt;
    bool soHora = false;
    // The call must stay on the left of the &&, because it is what fills soHora and dt.
    return lerDataHora(texto, dt, &soHora) && !soHora ? dt.date() : QDate();
}

QString formataDataHora(const QDateTime &valor, const QString &formato)
{
    static const char *const meses[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho",
                                        "agosto", "setembro", "outubro", "novembro", "dezembro"};
    static const char *const dias[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                       "sexta-feira", "sábado", "domingo"};
    const QDate d = valor.date();
    const QTime t = valor.time();
    QString out;
    // Set by an hour code and cleared by the next other code, so that "m" can mean minutes.
    // Literals and quoted text leave it alone: in "hh:mm dd/mm" the first "mm" is minutes and the
    // second is the month.
    bool depoisDeHora = false;
    int i = 0;
    const int n = formato.size();
    // Length of the run of the same letter from position i, in either case, so "DD" works like
    // "dd".
    auto conta = [&](QChar c) {
        int k = 0;
        while (i + k < n && formato[i + k].toLower() == c) ++k;
        return k;
    };
    while (i < n) {
        const QChar c = formato[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // An unclosed quote takes the rest of the format as literal text.
            const int fim = formato.indexOf(c, i + 1);
            const int ate = fim < 0 ? n : fim;
            out += formato.mid(i + 1, ate - i - 1);
            i = ate + 1;
            continue;
        }
        if (lc == QLatin1Char('y')) {
            const int k = conta(lc);
            out += k <= 2 ? QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'))
                          : QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            i += k;
        } else if (lc == QLatin1Char('m')) {
            const int k = conta(lc);
            if (depoisDeHora && k <= 2) {
                out += k == 1 ? QString::number(t.minute()) : QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
            } else if (k == 1) {
                out += QString::number(d.month());
            } else if (k == 2) {
                out += QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
            } else {
                // A null date has month 0; the bound keeps the index inside the table, giving the
                // first name.
                const QString nome = QString::fromUtf8(meses[qBound(1, d.month(), 12) - 1]);
                out += k == 3 ? nome.left(3) : nome;
            }
            i += k;
        } else if (lc == QLatin1Char('d')) {
            const int k = conta(lc);
            if (k == 1) out += QString::number(d.day());
            else if (k == 2) out += QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
            else {
                // Qt numbers the days from Monday as 1, which is why the table starts there. The
                // text is decoded before it is cut, so "sábado" shortens to "sáb" by characters,
                // not bytes.
                const QString nome = QString::fromUtf8(dias[qBound(1, d.dayOfWeek(), 7) - 1]);
                out += k == 3 ? nome.left(3) : nome;
            }
            i += k;
        } else if (lc == QLatin1Char('h')) {
            const int k = conta(lc);
            out += k == 1 ? QString::number(t.hour()) : QStringLiteral("%1").arg(t.hour(), 2, 10, QLatin1Char('0'));
            i += k;
            depoisDeHora = true;
            // Skips the reset at the end of the loop, which would clear the flag just set.
            continue;
        } else if (lc == QLatin1Char('n')) {
            const int k = conta(lc);
            out += k == 1 ? QString::number(t.minute()) : QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
            i += k;
        } else if (lc == QLatin1Char('s')) {
            const int k = conta(lc);
            out += k == 1 ? QString::number(t.second()) : QStringLiteral("%1").arg(t.second(), 2, 10, QLatin1Char('0'));
            i += k;
        } else if (lc == QLatin1Char('z')) {
            const int k = conta(lc);
            out += k == 1 ? QString::number(t.msec()) : QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
            i += k;
        } else {
            out += c;
            ++i;
            continue;
        }
        depoisDeHora = false;
    }
    return out;
}

// Expects digits without a sign. A point goes in where the digits left are a multiple of three:
// "1234567" gets one with 6 left and one with 3 left, giving "1.234.567".
static QString agrupaMilhares(const QString &inteiro)
{
    QString out;
    const int n = inteiro.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += inteiro[i];
    }
    return out;
}

QString formataNumero(const QString &formato, double valor)
{
    static const QRegularExpression re(QStringLiteral(R"(%(-)?(\d+)?(?:\.(\d+))?([dfnmegDFNMEG]))"));
    const QRegularExpressionMatch m = re.match(formato);
    // A format without a specifier comes back as it is, and the value is not shown.
    if (!m.hasMatch())
        return formato;
    const bool esquerda = !m.captured(1).isEmpty();
    const int largura = m.captured(2).toInt();
    const QChar tipo = m.captured(4).at(0).toLower();
    const bool temPrecisao = !m.captured(3).isEmpty();
    const int precisao = m.captured(3).toInt();
    QString txt;
    const bool negativo = valor < 0;
    // The digits are built without the sign, so grouping and zero padding see digits only; the
    // sign is put back at the end.
    const double abs = std::fabs(valor);
    switch (tipo.toLatin1()) {
    case 'd':
        // Halves round away from zero, so 2.5 gives "3". Precision here is a minimum number of
        // digits: "%.5d" with 42 gives "00042".
        txt = QString::number(static_cast<qlonglong>(std::llround(abs)));
        if (temPrecisao && txt.size() < precisao)
            txt = txt.rightJustified(precisao, QLatin1Char('0'));
        break;
    case 'e':
        txt = QString::number(abs, 'E', temPrecisao ? precisao : 15).replace(QLatin1Char('.'), QLatin1Char(','));
        break;
    case 'g':
        txt = QString::number(abs, 'g', temPrecisao ? precisao : 15).replace(QLatin1Char('.'), QLatin1Char(','));
        break;
    default: {
        // For 1234.5, "%n" makes "1234.50", splits it at the point and joins "1.234" and "50" with
        // a comma. With precision 0 there is no fraction, and so no comma.
        const int casas = temPrecisao ? precisao : 2;
        QString fixo = QString::number(abs, 'f', casas);
        QString inteiro = fixo.section(QLatin1Char('.'), 0, 0);
        const QString frac = fixo.section(QLatin1Char('.'), 1, 1);
        if (tipo == QLatin1Char('n') || tipo == QLatin1Char('m'))
            inteiro = agrupaMilhares(inteiro);
        txt = frac.isEmpty() ? inteiro : inteiro + QLatin1Char(',') + frac;
        if (tipo == QLatin1Char('m'))
            txt = QStringLiteral("R$ ") + txt;
    }
    }
    // A value that rounds to zero loses its sign: -0.001 with "%.2f" gives "0,00". The sign goes
    // before the currency, as in "-R$ 5,00".
    if (negativo && txt.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        txt = QLatin1Char('-') + txt;
    // The width counts the sign and the currency prefix, and a longer text is never cut.
    if (txt.size() < largura)
        txt = esquerda ? txt.leftJustified(largura) : txt.rightJustified(largura);
    QString out = formato;
    out.replace(m.capturedStart(), m.capturedLength(), txt);
    return out;
}

QString numeroCurto(double valor, int casas)
{
    QString s = QString::number(valor, 'f', casas);
    // Zeros are trimmed only after a decimal point; otherwise 100 with no decimals would shrink to
    // "1".
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    // Small negatives end up here: -0.001 with two decimals is "-0.00", trimmed to "-0".
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

// Places the digits of `texto` in `mascara` ('9' per digit) when their count fits it exactly.
static QString aplicaMascaraDigitos(const QString &texto, const QString &mascara)
{
    QString digitos;
    for (const QChar c : texto)
        if (c.isDigit())
            digitos += c;
    // Punctuation was dropped first, so a text already in the mask's form comes out the same. The
    // equal counts also keep digitos.at(i++) below within range.
    if (digitos.size() != mascara.count(QLatin1Char('9')))
        return texto.trimmed();
    QString out;
    int i = 0;
    for (const QChar c : mascara)
        out += c == QLatin1Char('9') ? digitos.at(i++) : c;
    return out;
}

QString CPF(const QString &texto) { return aplicaMascaraDigitos(texto, QStringLiteral("999.999.999-99")); }

QString CNPJ(const QString &texto) { return aplicaMascaraDigitos(texto, QStringLiteral("99.999.999/9999-99")); }

} // namespace formatos
