#include "banking/regras/Bancos.h"

namespace banking {

QString FormataAgenciaContaBradesco(const QString &agencia, const QString &conta)
{
    return ZerosEsquerda(agencia, 6) + QStringLiteral(" / ") + ZerosEsquerda(conta, 9);
}

QString MontaCampoLivreBradesco(const QString &agencia, const QString &carteira, qint64 sequencia, const QString &conta)
{
    return ZerosEsquerda(AntesDoTraco(agencia), 4) + ZerosEsquerda(carteira, 2) + NumeroComZeros(sequencia, 11)
           + ZerosEsquerda(AntesDoTraco(conta), 7) + QLatin1Char('0');
}

QString MontaCodigoBarrasBradesco(const QString &fator, const QString &campoLivre, util::Dinheiro valor)
{
    return MontaCodigoBarras(QStringLiteral("237"), fator, CampoValor(valor), campoLivre);
}

// The administration and the cemetery accounts differ only in the slash after the portfolio.
static BoletoCalculado calculaBradesco(const EntradaBoleto &e, const QString &separador)
{
    const QString n11 = NumeroComZeros(e.sequencia, 11);
    BoletoCalculado b = InicioDoBoleto(e, FormataAgenciaContaBradesco(e.agencia, e.conta));
    b.dsNossoNumero = e.carteira + separador + n11 + QLatin1Char('-') + CalculaDVNossoNumeroBradesco(e.carteira + n11);
    b.nnDocumento = NumeroDocumento(e.idFatura, 9);
    b.campoLivre = MontaCampoLivreBradesco(e.agencia, e.carteira, e.sequencia, e.conta);
    b.cdCodBarras = MontaCodigoBarrasBradesco(FatorVencimento(e.vencimento), b.campoLivre, e.valor);
    b.dsLinhaDigitavel = MontaLinhaDigitavel(b.cdCodBarras);
    return b;
}

BoletoCalculado CalculaBoletoBradesco(const EntradaBoleto &e) { return calculaBradesco(e, QString()); }

BoletoCalculado CalculaBoletoBradescoCemiterio(const EntradaBoleto &e)
{
    return calculaBradesco(e, QStringLiteral("/"));
}

} // namespace banking
