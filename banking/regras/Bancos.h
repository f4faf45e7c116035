#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

#include "banking/regras/RegrasBoleto.h"

// Each bank's choices of the boleto: printed agency/beneficiary, nosso número and its digit, free
// field, barcode and digitable line. Pure functions; the bank routines of the dispatcher call them.
namespace banking {

// The data a bank's computation reads: the trimmed bank parameters, the sequence number the bank's
// number procedure returned, the due date and the value.
struct EntradaBoleto {
    QString agencia;
    QString conta;
    QString carteira;
    QString convenio;
    qint64 sequencia = 0;
    qint64 idFatura = 0;
    QDate vencimento;
    util::Dinheiro valor;
};

// What the boleto row receives from the computation.
struct BoletoCalculado {
    QString dsAgenciaCodCedente;
    QString nnNossoNumero;      // the sequence's plain digits
    QString dsNossoNumero;      // as printed
    QString nnDocumento;
    QString cdCarteira;
    QString campoLivre;
    QString cdCodBarras;
    QString dsLinhaDigitavel;
};

// What every bank fills alike: the printed agency/beneficiary, the sequence's plain digits, the portfolio.
BoletoCalculado InicioDoBoleto(const EntradaBoleto &e, const QString &agenciaConta);
// The standard barcode of the bank over the free field already set, and the line read from it.
void CodigoPeloCampoLivre(BoletoCalculado &b, const QString &codigoBanco, const EntradaBoleto &e);
// The line of the barcode already set, and the free field the barcode carries.
void LinhaPeloCodigo(BoletoCalculado &b);

// Itaú (341)
QChar CalculaModulo10Itau(const QString &digitos);
QString FormataAgenciaContaItau(const QString &agencia, const QString &conta);
QString FatorVencimentoItau(const QDate &vencimento);
QString MontaCampoLivreItau(const QString &agencia, const QString &carteira, qint64 sequencia, const QString &contaSemDV);
QString MontaCodigoBarrasItau(const QString &fator, const QString &campoLivre, util::Dinheiro valor);
BoletoCalculado CalculaBoletoItau(const EntradaBoleto &e);

// Bradesco (237), and the cemetery account's boletos
QString FormataAgenciaContaBradesco(const QString &agencia, const QString &conta);
QString MontaCampoLivreBradesco(const QString &agencia, const QString &carteira, qint64 sequencia, const QString &conta);
QString MontaCodigoBarrasBradesco(const QString &fator, const QString &campoLivre, util::Dinheiro valor);
BoletoCalculado CalculaBoletoBradesco(const EntradaBoleto &e);
BoletoCalculado CalculaBoletoBradescoCemiterio(const EntradaBoleto &e);
// The same in two steps, for a batch: the preparation checks and keeps what the invoice alone decides (it
// fails as the whole computation would, before a number is drawn); the completion adds what the sequence
// decides. Completing a preparation gives exactly what CalculaBoletoBradesco(...) gives.
struct BoletoPreparado {
    BoletoCalculado boleto;    // agency/beneficiary, document number, portfolio
    QString separador;
    QString fator;
    QString campoValor;
};
BoletoPreparado PreparaBoletoBradesco(const EntradaBoleto &e);
BoletoPreparado PreparaBoletoBradescoCemiterio(const EntradaBoleto &e);
BoletoCalculado CompletaBoletoBradesco(const BoletoPreparado &p, const EntradaBoleto &e);

// Banco do Brasil (001)
QString FormataAgenciaContaBB(const QString &agencia, const QString &conta);
QString MontaCampoLivreBB(const QString &carteira, const QString &nossoNumero17);
BoletoCalculado CalculaBoletoBB(const EntradaBoleto &e);

// Santander (033): the beneficiary code is the " - Convênio" parameter.
QString FormataAgenciaContaSantander(const QString &agencia, const QString &codigoBeneficiario);
QString MontaCodigoBarrasSantander(const QString &fator, const QString &codigoBeneficiario,
                                   const QString &nossoNumeroComDV, util::Dinheiro valor);
BoletoCalculado CalculaBoletoSantander(const EntradaBoleto &e);

// Grafeno (310): an invoice due within five days gets a boleto due five days from now.
QDateTime VencimentoGrafeno(const QDate &vencimentoFatura, const QDateTime &agora);
QString FormataAgenciaContaGrafeno(const QString &agencia, const QString &conta);
QString MontaCampoLivreGrafeno(const QString &agencia, const QString &conta, qint64 sequencia);
BoletoCalculado CalculaBoletoGrafeno(const EntradaBoleto &e);

// Safra (422)
QString FormataAgenciaContaSafra(const QString &agencia, const QString &conta);
QString MontaCampoLivreSafra(const QString &agencia, const QString &conta, qint64 sequencia);
BoletoCalculado CalculaBoletoSafra(const EntradaBoleto &e);

// Sofisa (637), portfolio 121
QString FormataAgenciaContaSofisa(const QString &agencia, const QString &conta);
QString MontaCodigoBarrasSofisa(const QString &fator, const QString &conta, const QString &nossoNumeroImpresso,
                                util::Dinheiro valor, const QString &agenciaParte);
BoletoCalculado CalculaBoletoSofisa(const EntradaBoleto &e);

// C6 (336)
QString FormataAgenciaContaC6(const QString &agencia, const QString &conta);
QString MontaCodigoBarrasC6(const QString &fator, const QString &conta, qint64 sequencia, util::Dinheiro valor,
                            const QString &carteira);
BoletoCalculado CalculaBoletoC6(const EntradaBoleto &e);

} // namespace banking
