/*
 * Composes booklet barcodes from codes, ids and references, and splits a scanned one back into
 * those fields. Small helpers turn a field into fixed-width digits or an empty text, and Junta
 * joins the fields, giving an empty result when one of them was refused. Reading checks digits,
 * prefix and length in that order before it cuts by position. The widths used when composing, the
 * lengths in TamanhoDoCodigoDeBarras and the positions in LeCodigoDeBarras describe the same
 * layouts and have to change together. Nothing is kept between calls.
 */
#include "booklets/codigobarras/CodigoDeBarrasCarne.h"

namespace booklets {

namespace {

// True for an empty text too, so callers test emptiness or length themselves. The range comparison
// accepts ASCII digits and no other script's.
bool SoDigitos(const QString &texto)
{
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The number left-padded with zeros to the width; empty when negative or wider.
QString Preenche(qint64 numero, int largura)
{
    // A minus sign would otherwise take up a digit position. Zero is accepted: 0 in width 3 gives
    // "000".
    if (numero < 0)
        return {};
    const QString texto = QString::number(numero);
    if (texto.size() > largura)
        return {};
    return texto.rightJustified(largura, QLatin1Char('0'));
}

// A code of digits, trimmed and padded; empty when empty, not digits or wider.
QString PreencheCodigo(const QString &codigo, int largura)
{
    // Trimming comes before the width test, so " 1234 " in width 8 still fits and gives
    // "00001234".
    const QString texto = codigo.trimmed();
    if (texto.isEmpty() || texto.size() > largura || !SoDigitos(texto))
        return {};
    return texto.rightJustified(largura, QLatin1Char('0'));
}

// "mm/yyyy" (trimmed) as "mmyyyy"; empty when malformed or the month is past 12. Month 00 is the
// cemetery's annual instalment.
QString MesAno(const QString &cdReferencia)
{
    const QString ref = cdReferencia.trimmed();
    // Seven characters with the slash third leave exactly four for the year, so "03/2024" gives
    // "032024". The year's value is not limited.
    if (ref.size() != 7 || ref.at(2) != QLatin1Char('/'))
        return {};
    const QString mes = ref.left(2), ano = ref.mid(3, 4);
    if (!SoDigitos(mes) || !SoDigitos(ano) || mes.toInt() > 12)
        return {};
    return mes + ano;
}

QString Prefixo(int prefixo)
{
    return Preenche(prefixo, 2);
}

QString Junta(std::initializer_list<QString> partes)
{
    QString r;
    for (const QString &p : partes) {
        // An empty part means a helper refused its field. Skipping it would shift the later fields
        // and yield a shorter but plausible barcode.
        if (p.isEmpty())
            return {};
        r += p;
    }
    return r;
}

} // namespace

int PrefixoCodigoDeBarras(const QString &cdBarras)
{
    // The size test is needed because SoDigitos accepts an empty text. The -1 then falls to the
    // default of TamanhoDoCodigoDeBarras and counts as an unknown kind.
    if (cdBarras.size() < 2 || !SoDigitos(cdBarras.left(2)))
        return -1;
    return cdBarras.left(2).toInt();
}

// Each length is the sum of the composed fields: 2+8+6 for a contract, 2+6+6 for cemetery
// maintenance, 2+7+8 for a land lot, 2+7+3 for rentals and sales, 2+10+4 for a service order.
int TamanhoDoCodigoDeBarras(int prefixo)
{
    switch (prefixo) {
    case kPrefixoContratoPlano: return 16;
    case kPrefixoManutencaoCemiterio: return 14;
    case kPrefixoLoteamento: return 17;
    case kPrefixoLocacaoMaterial:
    case kPrefixoVendaMaterial:
    case kPrefixoVendaCemiterio:
    case kPrefixoVendaCemiterio2: return 12;
    case kPrefixoOrdemDeServico: return 16;
    default: return 0;
    }
}

QString CodigoDeBarrasContrato(const QString &cdContrato, const QString &cdReferencia)
{
    // Contract "1234" with "03/2024" gives "01" + "00001234" + "032024", that is
    // "0100001234032024".
    return Junta({Prefixo(kPrefixoContratoPlano), PreencheCodigo(cdContrato, 8), MesAno(cdReferencia)});
}

QString NossoNumeroCarne(const QString &cdContrato, const QString &cdReferencia)
{
    return Junta({PreencheCodigo(cdContrato, 8), MesAno(cdReferencia), QStringLiteral("9")});
}

QString CodigoDeBarrasManutencaoCemiterio(const QString &cdContrato, const QString &cdReferencia, int prefixo)
{
    return Junta({Prefixo(prefixo), PreencheCodigo(cdContrato, 6), MesAno(cdReferencia)});
}

QString CodigoDeBarrasLoteamento(qint64 idContrato, qint64 idFatura)
{
    return Junta({Prefixo(kPrefixoLoteamento), Preenche(idContrato, 7), Preenche(idFatura, 8)});
}

QString CodigoDeBarrasLocacao(qint64 cdLocacao, int nnParcela)
{
    return Junta({Prefixo(kPrefixoLocacaoMaterial), Preenche(cdLocacao, 7), Preenche(nnParcela, 3)});
}

QString CodigoDeBarrasVendaMaterial(qint64 cdVenda, int nnParcela)
{
    return Junta({Prefixo(kPrefixoVendaMaterial), Preenche(cdVenda, 7), Preenche(nnParcela, 3)});
}

QString CodigoDeBarrasVendaCemiterio(qint64 cdVenda, int nnParcela, int prefixo)
{
    if (prefixo != kPrefixoVendaCemiterio && prefixo != kPrefixoVendaCemiterio2)
        return {};
    return Junta({Prefixo(prefixo), Preenche(cdVenda, 7), Preenche(nnParcela, 3)});
}

QString CodigoDeBarrasOrdemDeServico(qint64 idOS, const QString &referencia)
{
    const QString os = Preenche(idOS, 10);
    const QString ref = referencia.trimmed();
    if (ref == QLatin1String("Entrada"))
        return Junta({Prefixo(kPrefixoOrdemDeServico), os, QStringLiteral("0000")});
    // "nn/n": the first part as two digits, the second a number of up to two digits. "00/0" would
    // read back as the down payment, so it is refused.
    const int barra = ref.indexOf(QLatin1Char('/'));
    // The slash must be the third character, which fixes the first part at two characters. A
    // second slash would land in the second part and fail its digit test.
    if (barra != 2)
        return {};
    const QString a = ref.left(2), b = ref.mid(3);
    if (!SoDigitos(a) || b.isEmpty() || b.size() > 2 || !SoDigitos(b))
        return {};
    const QString parcela = a + b.rightJustified(2, QLatin1Char('0'));
    if (parcela == QLatin1String("0000"))
        return {};
    return Junta({Prefixo(kPrefixoOrdemDeServico), os, parcela});
}

CodigoDeBarrasLido LeCodigoDeBarras(const QString &cdBarras)
{
    CodigoDeBarrasLido r;
    // Tested first because SoDigitos would let an empty text through.
    if (cdBarras.isEmpty()) {
        r.erro = QString::fromUtf8(kErroTamanhoCodigoDeBarras);
        return r;
    }
    if (!SoDigitos(cdBarras)) {
        r.erro = QString::fromUtf8(kErroCodigoDeBarrasNaoNumerico);
        return r;
    }
    // Decided before the prefix is looked at, since the first two digits of a bank barcode can
    // coincide with one of the booklet kinds.
    if (cdBarras.size() == kTamanhoCodigoDeBarrasBoleto) {
        r.boleto = true;
        return r;
    }
    const int prefixo = PrefixoCodigoDeBarras(cdBarras);
    const int tamanho = TamanhoDoCodigoDeBarras(prefixo);
    if (tamanho == 0) {
        // A single digit has no prefix to judge, so "7" reports a wrong length while "07" reports
        // an unknown kind.
        r.erro = cdBarras.size() < 2 ? QString::fromUtf8(kErroTamanhoCodigoDeBarras)
                                     : QString::fromUtf8(kErroTipoCodigoDeBarras);
        return r;
    }
    // Stored before the length test, so a barcode of a known kind with the wrong length still
    // carries its prefix beside the error.
    r.PrefixoCodigoDeBarras = prefixo;
    if (cdBarras.size() != tamanho) {
        r.erro = QString::fromUtf8(kErroTamanhoCodigoDeBarras);
        return r;
    }
    // Positions counted from 1.
    auto digitos = [&](int de, int ate) { return cdBarras.mid(de - 1, ate - de + 1); };
    switch (prefixo) {
    case kPrefixoContratoPlano:
        r.codigo = digitos(3, 10);
        r.referencia = digitos(11, 12) + QLatin1Char('/') + digitos(13, 16);
        break;
    case kPrefixoManutencaoCemiterio:
        r.codigo = digitos(3, 8);
        r.referencia = digitos(9, 10) + QLatin1Char('/') + digitos(11, 14);
        break;
    case kPrefixoLoteamento:
        r.codigo = digitos(3, 9);
        r.referencia = digitos(10, 17);
        break;
    case kPrefixoOrdemDeServico: {
        r.codigo = digitos(3, 12);
        const QString parcela = digitos(13, 16);
        // The second part goes through a number to drop its padding: "0203" becomes "02/3". A
        // reference composed from "02/03" therefore also comes back as "02/3".
        r.referencia = parcela == QLatin1String("0000")
                           ? QStringLiteral("Entrada")
                           : digitos(13, 14) + QLatin1Char('/') + QString::number(digitos(15, 16).toInt());
        break;
    }
    // Unknown prefixes have already returned with length 0. A new kind given a length but no case
    // here would be cut as a 7-digit code and a 3-digit instalment.
    default:   // 05, 06, 11, 12
        r.codigo = digitos(3, 9);
        r.referencia = digitos(10, 12);
        break;
    }
    // The code is at most ten digits, all checked above, so the conversion can neither fail nor
    // overflow.
    r.numero = r.codigo.toLongLong();
    return r;
}

} // namespace booklets
