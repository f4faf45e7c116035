/*
 * Computes the Bradesco boletos of the administration and cemetery accounts in two steps. The
 * preparation keeps what does not depend on the sequence and raises failures early; the completion
 * adds number, free field, barcode and line. A batch can prepare each invoice before its number is
 * known, while the one-call routines run both steps on the same input.
 */
#include "banking/regras/Bancos.h"

namespace banking {

QString FormataAgenciaContaBradesco(const QString &agencia, const QString &conta)
{
    return ZerosEsquerda(agencia, 6) + QStringLiteral(" / ") + ZerosEsquerda(conta, 9);
}

QString MontaCampoLivreBradesco(const QString &agencia, const QString &carteira, qint64 sequencia, const QString &conta)
{
    // Built in one string: every boleto of a batch computes it twice.
    QString r;
    // 4 + 2 + 11 + 7 + 1 = 25 digits. Agency 1234-5, portfolio 9, sequence 123 and account 56789-0
    // give 1234 09 00000000123 0056789 0.
    r.reserve(25);
    AcrescentaZerosEsquerda(r, AntesDoTraco(QStringView(agencia)), 4);
    AcrescentaZerosEsquerda(r, carteira, 2);
    r.append(NumeroComZeros(sequencia, 11));
    AcrescentaZerosEsquerda(r, AntesDoTraco(QStringView(conta)), 7);
    r.append(QLatin1Char('0'));
    return r;
}

QString MontaCodigoBarrasBradesco(const QString &fator, const QString &campoLivre, util::Dinheiro valor)
{
    return MontaCodigoBarras(QStringLiteral("237"), fator, CampoValor(valor), campoLivre);
}

// The administration and the cemetery accounts differ only in the slash after the portfolio. Every check
// runs in the preparation, in the order the whole computation meets them.
static BoletoPreparado preparaBradesco(const EntradaBoleto &e, const QString &separador)
{
    BoletoPreparado p;
    // The digit is discarded: the call is here for its checks, since the sequence may not be final
    // yet. The free field built at the end is likewise only checked.
    CalculaDVNossoNumeroBradesco(e.carteira + NumeroComZeros(e.sequencia, 11));
    p.boleto = InicioDoBoleto(e, FormataAgenciaContaBradesco(e.agencia, e.conta));
    p.boleto.nnDocumento = NumeroDocumento(e.idFatura, 9);
    p.separador = separador;
    p.fator = FatorVencimento(e.vencimento);
    p.campoValor = CampoValor(e.valor);
    ConfereCampoLivre(MontaCampoLivreBradesco(e.agencia, e.carteira, e.sequencia, e.conta));
    return p;
}

BoletoPreparado PreparaBoletoBradesco(const EntradaBoleto &e) { return preparaBradesco(e, QString()); }

BoletoPreparado PreparaBoletoBradescoCemiterio(const EntradaBoleto &e)
{
    return preparaBradesco(e, QStringLiteral("/"));
}

BoletoCalculado CompletaBoletoBradesco(const BoletoPreparado &p, const EntradaBoleto &e)
{
    const QString n11 = NumeroComZeros(e.sequencia, 11);
    BoletoCalculado b = p.boleto;
    // Replaces the digits the preparation took from its own input, which may have carried another
    // sequence.
    b.nnNossoNumero = QString::number(e.sequencia);
    // Portfolio 09 and sequence 123 print as 09/00000000123- plus the digit for the cemetery
    // account, and without the slash for the other; the separator never enters the digit.
    b.dsNossoNumero = e.carteira + p.separador + n11 + QLatin1Char('-') + CalculaDVNossoNumeroBradesco(e.carteira + n11);
    b.campoLivre = MontaCampoLivreBradesco(e.agencia, e.carteira, e.sequencia, e.conta);
    b.cdCodBarras = MontaCodigoBarras(QStringLiteral("237"), p.fator, p.campoValor, b.campoLivre);
    b.dsLinhaDigitavel = MontaLinhaDigitavel(b.cdCodBarras);
    return b;
}

BoletoCalculado CalculaBoletoBradesco(const EntradaBoleto &e)
{
    return CompletaBoletoBradesco(PreparaBoletoBradesco(e), e);
}

BoletoCalculado CalculaBoletoBradescoCemiterio(const EntradaBoleto &e)
{
    return CompletaBoletoBradesco(PreparaBoletoBradescoCemiterio(e), e);
}

} // namespace banking
