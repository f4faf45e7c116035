/*
 * Turns boleto data into fixed-width digit texts and joins them into the 44-digit barcode and its
 * digitable line. A bank's calculation starts with InicioDoBoleto, then either fills the free
 * field and calls CodigoPeloCampoLivre, or sets the barcode and calls LinhaPeloCodigo. A barcode
 * or free field of the wrong length throws ErroBoleto, since one missing digit would shift all
 * that follow.
 */
#include "banking/regras/RegrasBoleto.h"
#include "banking/regras/Bancos.h"

#include <algorithm>

namespace banking {

QString FatorVencimento(const QDate &vencimento)
{
    static const QDate base(1997, 10, 7);
    static const QDate virada(2025, 2, 21);
    if (!vencimento.isValid())
        throw ErroBoleto(QStringLiteral("A data de vencimento do boleto é inválida."));
    qint64 fator;
    // The day after the turn gives (1 - 1) % 9000 + 1000 = 1000, and 23/02/2025 gives 1001.
    if (vencimento > virada)   // 1000..9999 again every 9000 days (22/02/2025, 14/10/2049, ...)
        fator = (virada.daysTo(vencimento) - 1) % 9000 + 1000;
    else
        fator = base.daysTo(vencimento);
    // Both branches end at 9999 at most, so it is a date before the base, with its negative count,
    // that gets refused.
    if (fator < 0 || fator > 9999)
        throw ErroBoleto(QStringLiteral("O vencimento %1 não cabe no fator de vencimento do boleto.")
                             .arg(vencimento.toString(QStringLiteral("dd/MM/yyyy"))));
    return QString::number(fator).rightJustified(4, QLatin1Char('0'));
}

QString CampoValor(util::Dinheiro valor)
{
    const qint64 centavos = valor.emCentavos();
    if (centavos < 0 || centavos > 9999999999LL)
        throw ErroBoleto(QStringLiteral("O valor do boleto está fora do que o código de barras comporta."));
    return QString::number(centavos).rightJustified(10, QLatin1Char('0'));
}

void AcrescentaZerosEsquerda(QString &r, QStringView texto, int n)
{
    // The loop does nothing once the text has n characters, and left(n) then drops the tail: "123"
    // to 5 gives "00123", "12345678" to 7 gives "1234567".
    for (qsizetype i = texto.size(); i < n; ++i)
        r.append(QLatin1Char('0'));
    r.append(texto.left(n));
}

QString ZerosEsquerda(const QString &texto, int n)
{
    QString r;
    r.reserve(n);
    AcrescentaZerosEsquerda(r, texto, n);
    return r;
}

QString NumeroComZeros(qint64 numero, int n, const QString &oque)
{
    const QString s = QString::number(numero);
    // rightJustified never shortens here, so a longer number would widen the field and is refused:
    // 123 in 7 digits is "0000123", 12345678 is an error.
    if (numero < 0 || s.size() > n)
        throw ErroBoleto(QStringLiteral("%1 %2 não cabe nos %3 dígitos do banco; a sequência do banco se esgotou.")
                             .arg(oque, s).arg(n));
    return s.rightJustified(n, QLatin1Char('0'));
}

QString NumeroDocumento(qint64 idFatura, int n)
{
    // Ids that differ only above the last n digits get the same text: 12345678901 in 10 digits is
    // "2345678901".
    return QString::number(idFatura).rightJustified(n, QLatin1Char('0')).right(n);
}

QStringView AntesDoTraco(QStringView texto)
{
    const qsizetype i = texto.indexOf(QLatin1Char('-'));
    // The view points into the caller's text, which must outlive it.
    return i < 0 ? QStringView() : texto.left(i);
}

QString AntesDoTraco(const QString &texto) { return AntesDoTraco(QStringView(texto)).toString(); }

QString AntesDoTracoOuTudo(const QString &texto)
{
    const int i = texto.indexOf(QLatin1Char('-'));
    return i < 0 ? texto : texto.left(i);
}

QString DepoisDoTraco(const QString &texto)
{
    const int i = texto.indexOf(QLatin1Char('-'));
    return i < 0 ? QString() : texto.mid(i + 1);
}

bool SoDigitos(const QString &texto)
{
    // An empty text passes, so callers that need a width test the size too. Digits of other
    // scripts fail, because the sums subtract '0' from each character.
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

static void exigeDigitos(const QString &digitos)
{
    if (!SoDigitos(digitos))
        throw ErroBoleto(QStringLiteral("\"%1\" deveria ter só dígitos; confira os parâmetros do banco.").arg(digitos));
}

int SomaDigitos(const QString &digitos)
{
    int soma = 0;
    for (QChar c : digitos)
        if (c.isDigit())
            soma += c.digitValue();
    return soma;
}

// The modulo 10 check digit of plain ASCII digits.
static QChar modulo10(QStringView digitos)
{
    // For "28", 8 * 2 = 16 counts as 7 and 2 * 1 as 2, so the total is 9 and the digit 1. The
    // caller must have checked the digits.
    int total = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        const int produto = (digitos[i].unicode() - u'0') * peso;   // at most 18: its digits' sum
        total += produto / 10 + produto % 10;
        peso = peso == 2 ? 1 : 2;
    }
    const int r = total % 10;
    return QChar('0' + (r == 0 ? 0 : 10 - r));
}

QChar CalculaModulo10(const QString &digitos)
{
    exigeDigitos(digitos);
    return modulo10(digitos);
}

int SomaPonderadaModulo11(const QString &digitos, int pesoMaximo)
{
    exigeDigitos(digitos);
    int soma = 0;
    int peso = 2;
    for (int i = digitos.size() - 1; i >= 0; --i) {
        soma += (digitos[i].unicode() - u'0') * peso;
        // With pesoMaximo 7 the weights run from 2 to 7 and restart: "123456789" sums to 174.
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    return soma;
}

static QChar digitoModulo11(const QString &digitos, int pesoMaximo, QChar restoUm)
{
    // A sum of 174 leaves remainder 9 and gives 2. Remainder 1 would give 10, which is not one
    // digit, so each bank passes its own substitute in restoUm.
    const int r = SomaPonderadaModulo11(digitos, pesoMaximo) % 11;
    if (r == 0)
        return QLatin1Char('0');
    if (r == 1)
        return restoUm;
    return QChar('0' + (11 - r));
}

QChar CalculaDVNossoNumeroBradesco(const QString &digitos) { return digitoModulo11(digitos, 7, QLatin1Char('P')); }
QChar CalculaDVNossoNumeroC6(const QString &digitos) { return digitoModulo11(digitos, 7, QLatin1Char('P')); }
QChar CalculaDVNossoNumeroSantander(const QString &digitos) { return digitoModulo11(digitos, 9, QLatin1Char('0')); }
QChar CalculaDVNossoNumeroGrafeno(const QString &digitos) { return digitoModulo11(digitos, 7, QLatin1Char('0')); }

QChar CalculaDVCodigoBarras(const QString &digitos43)
{
    const int r = SomaPonderadaModulo11(digitos43, 9) % 11;
    // 11 - r would be 11 or 10 for remainders 0 and 1; remainder 10 gives 1 by the formula too.
    // This digit is therefore never 0.
    return (r == 0 || r == 1 || r == 10) ? QLatin1Char('1') : QChar('0' + (11 - r));
}

void ConfereCampoLivre(const QString &campoLivre)
{
    if (campoLivre.size() != 25 || !SoDigitos(campoLivre))
        throw ErroBoleto(QStringLiteral("O campo livre \"%1\" do boleto não tem 25 dígitos; confira a agência, a conta "
                                        "e a carteira nos parâmetros do banco.").arg(campoLivre));
}

QString MontaCodigoBarras(const QString &codigoBanco, const QString &fator, const QString &campoValor,
                          const QString &campoLivre)
{
    ConfereCampoLivre(campoLivre);
    const QString semDV = codigoBanco + QLatin1Char('9') + fator + campoValor + campoLivre;
    // 3 + 1 + 4 + 10 + 25 digits; a bank code, factor or value of another width is caught here.
    if (semDV.size() != 43 || !SoDigitos(semDV))
        throw ErroBoleto(QStringLiteral("O código de barras do boleto não pôde ser montado."));
    // The check digit covers the other 43 digits and goes in as the fifth.
    return semDV.left(4) + CalculaDVCodigoBarras(semDV) + semDV.mid(4);
}

QString MontaLinhaDigitavel(const QString &b)
{
    if (b.size() != 44 || !SoDigitos(b))
        throw ErroBoleto(QStringLiteral("O código de barras \"%1\" não tem 44 dígitos.").arg(b));
    // b[i..j] of the layout, counted from 1.
    const QStringView v(b);
    auto p = [v](int i, int j) { return v.mid(i - 1, j - i + 1); };
    QString linha;
    linha.reserve(54);
    // A field and its check digit, a dot after its fifth digit.
    auto grupo = [&linha](QStringView g) {
        const QChar dv = modulo10(g);
        linha.append(g.left(5)).append(QLatin1Char('.')).append(g.mid(5)).append(dv);
    };
    char16_t primeiro[9];
    // The first field joins two separate stretches of the barcode, so it is copied to a small
    // buffer; the other two are contiguous and need only views.
    std::copy_n(p(1, 4).utf16(), 4, primeiro);
    std::copy_n(p(20, 24).utf16(), 5, primeiro + 4);
    grupo(QStringView(primeiro, 9));
    linha.append(QLatin1Char(' '));
    grupo(p(25, 34));
    linha.append(QLatin1Char(' '));
    grupo(p(35, 44));
    linha.append(QLatin1Char(' ')).append(p(5, 5)).append(QLatin1Char(' ')).append(p(6, 19));
    return linha;
}

BoletoCalculado InicioDoBoleto(const EntradaBoleto &e, const QString &agenciaConta)
{
    BoletoCalculado b;
    b.dsAgenciaCodCedente = agenciaConta;
    b.nnNossoNumero = QString::number(e.sequencia);
    b.cdCarteira = e.carteira;
    return b;
}

void CodigoPeloCampoLivre(BoletoCalculado &b, const QString &codigoBanco, const EntradaBoleto &e)
{
    // campoLivre must already be filled in, since the barcode is built from it.
    b.cdCodBarras = MontaCodigoBarras(codigoBanco, FatorVencimento(e.vencimento), CampoValor(e.valor), b.campoLivre);
    b.dsLinhaDigitavel = MontaLinhaDigitavel(b.cdCodBarras);
}

void LinhaPeloCodigo(BoletoCalculado &b)
{
    // The reverse way: digits 20 to 44 of the finished barcode are the free field, so cdCodBarras
    // must be set first.
    b.campoLivre = b.cdCodBarras.mid(19);
    b.dsLinhaDigitavel = MontaLinhaDigitavel(b.cdCodBarras);
}

} // namespace banking
