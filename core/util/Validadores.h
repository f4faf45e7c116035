#pragma once
#include "core/util/Dinheiro.h"
#include <QDateTime>
#include <QString>
#include <QVariant>

// Validators, value conversions and formatting; free of any context, so any class can use them.
namespace util {

// Values
QVariant IIF(bool Condicao, const QVariant &RetornoTrue, const QVariant &RetornoFalse);
QVariant ISNULL(const QVariant &Expressao, const QVariant &Default);
QVariant ISNULL_DateTime_ToStr(const QVariant &Data, const QString &Formato, const QVariant &Default);
QVariant ISNULL_Float_ToStr(const QVariant &Numero, const QString &Formato, const QVariant &Default);
QVariant ISNULL_Integer_ToStr(const QVariant &Numero, const QVariant &Default);
QVariant RetornaNulo(const QVariant &Valor);
QVariant ValidaValor(const QVariant &Valor);

// Validators
bool ValidaData(const QString &Data, bool DataObrigatoria);
bool ValidaHora(const QString &Hora, bool HoraObrigatoria);
bool ValidaCPF(const QString &cpf);
bool ValidaCNPJ(const QString &cnpj);
bool ValidaEmail(const QString &email);
bool ValidaCelular(const QString &celular);
QString Digito(const QString &cod);

// Conversions and formatting
// Pads or cuts to exactly Qtd characters; an over-long text loses its end (stored layouts rely on it).
QString CompletaString(const QString &texto, int Qtd, QChar Caractere, bool Direita);
// The same for values that must not be cut (numbers of bank files): an over-long text throws.
QString CompletaStringVerificada(const QString &texto, int Qtd, QChar Caractere, bool Direita);
QString RemoveCaractereEsquerda(const QString &conteudo, QChar caractere);
QString RetornaNumeros(const QString &Texto);
double ConverteStrToFloat(const QString &valor);            // throws on text that is no number
QString RetornaColunaCSV(const QString &Texto, const QString &Separador, int Coluna);
QString FormataData(const QString &Data, int Dias = 0);     // throws on text that is no date
// Whole years from the birth date to `hoje` (the birthday itself counts).
int CalcularIdade(const QDateTime &dataNascimento, const QDate &hoje);
// The first day on which CalcularIdade gives `anos`: the birthday `anos` years on, 01/03 for a 29/02 birth
// in a common year (fnDataDaIdade on the server).
QDate DataDaIdade(const QDate &nascimento, int anos);
QString CRC16CCITT(const QString &texto);
QString valorPorExtenso(double vlr);
// The amount in words: "trinta reais e cinquenta centavos" (the sign is not written).
QString valorPorExtenso(const Dinheiro &valor);

} // namespace util
