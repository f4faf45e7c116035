/*
 * Decodes a scanned barcode into the contract code and reference that the fee audits search for.
 * The plan reader picks the layout by length, the cemetery reader by the two-digit prefix and then
 * checks the length. Both strip the code's leading zeros and report problems through the returned
 * struct instead of throwing.
 */
#include "booklets/codigobarras/LeituraAuditoria.h"

namespace codigobarras {

namespace {

bool soDigitosNaLeitura(const QString &t)
{
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Positions counted from 1, both ends included.
QString trecho(const QString &t, int de, int ate) { return t.mid(de - 1, ate - de + 1); }

// Stops before the last character so a code of zeros keeps one: "000000" gives "0", "001234" gives
// "1234".
QString semZerosAEsquerda(const QString &t)
{
    int i = 0;
    while (i < t.size() - 1 && t.at(i) == QLatin1Char('0'))
        ++i;
    return t.mid(i);
}

const QString kSoNumeros = QStringLiteral("ERRO: O código de barras deve conter somente números!");

} // namespace

LeituraAuditoria LeAuditoriaPlano(const QString &codigo)
{
    LeituraAuditoria r;
    const QString t = codigo.trimmed();
    if (t.size() != 14 && t.size() != 16 && t.size() != 44) {
        r.erroFormato = QStringLiteral("ERRO: O código de barras deve ter 14, 16, ou 44 caracteres!");
        return r;
    }
    if (!soDigitosNaLeitura(t)) {
        r.erroFormato = kSoNumeros;
        return r;
    }
    // The length alone selects the fields here; the two prefix digits are skipped unchecked.
    // "10001234032024" gives contract "1234" and reference "03/2024".
    if (t.size() == 14) {
        r.cdContrato = semZerosAEsquerda(trecho(t, 3, 8));
        r.cdReferencia = trecho(t, 9, 10) + QLatin1Char('/') + trecho(t, 11, 14);
    } else if (t.size() == 16) {
        r.cdContrato = semZerosAEsquerda(trecho(t, 3, 10));
        r.cdReferencia = trecho(t, 11, 12) + QLatin1Char('/') + trecho(t, 13, 16);
    } else {
        r.boletoBancario = true;
    }
    return r;
}

LeituraAuditoria LeAuditoriaCemiterio(const QString &codigo)
{
    LeituraAuditoria r;
    const QString t = codigo.trimmed();
    if (t.size() < 2) {
        r.erroFormato = QStringLiteral("ERRO: O tamanho do código de barras é inválido!");
        return r;
    }
    if (!soDigitosNaLeitura(t)) {
        r.erroFormato = kSoNumeros;
        return r;
    }
    const int prefixo = t.left(2).toInt();
    // fimCodigo is the last position of the code, counted from 1; the reference starts right after
    // it.
    struct Layout { int prefixo, tamanho, fimCodigo; const char *mensagem; };
    static const Layout layouts[] = {
        {1, 16, 10, "ERRO: O tamanho do código de barras deve conter 16 caracteres!"},
        {10, 14, 8, "ERRO: O tamanho do código de barras deve conter 14 caracteres!"},
        {11, 12, 9, "ERRO:O tamanho do código de barras deve conter 12 caracteres!"},
        {12, 12, 9, "ERRO: O tamanho do código de barras deve conter 12 caracteres!"},
    };
    for (const Layout &l : layouts) {
        if (l.prefixo != prefixo)
            continue;
        // A wrong length for a known prefix is an aviso, not an erroFormato, and leaves code and
        // reference empty.
        if (t.size() != l.tamanho) {
            r.aviso = QString::fromUtf8(l.mensagem);
            return r;
        }
        r.cdContrato = semZerosAEsquerda(trecho(t, 3, l.fimCodigo));
        // Twelve digits mark the sale kinds, whose instalment keeps its zeros: "110000045003"
        // gives code "45" and reference "003". The other two kinds continue with two digits of
        // month and four of year.
        if (l.tamanho == 12)
            r.cdReferencia = trecho(t, 10, 12);
        else
            r.cdReferencia = trecho(t, l.fimCodigo + 1, l.fimCodigo + 2) + QLatin1Char('/') +
                             trecho(t, l.fimCodigo + 3, l.fimCodigo + 6);
        return r;
    }
    return r;
}

} // namespace codigobarras
