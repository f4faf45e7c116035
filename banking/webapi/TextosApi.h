#pragma once
#include "core/util/Dinheiro.h"

#include <QDate>
#include <QString>

namespace webapi {

// The clean-up of payer texts before they are cut and sent to a bank: line breaks and apostrophes go,
// punctuation becomes blanks, ordinal marks become letters; "@@SEPARADOR" is the one way to keep a comma.
QString substituirCaracteres(const QString &texto);
// The text unchanged when it fits, else its first (or, with direita, its last) `tamanho` characters.
QString cortaString(const QString &texto, int tamanho, bool direita = false);
// Left-padded with zeros to n characters and cut to its first n.
QString zeros(const QString &texto, int n);
QString zeros(qint64 numero, int n);
// A digitable line of 47 digits in its printed groups (54 characters).
QString formatarLinhaDigitavel(const QString &linhaApenasNumeros);
// A value as the Itaú API takes it: "0.00" without its separator, 9 digits (150.00 gives 000015000).
QString valorTextoItau(util::Dinheiro valor);
// A value as a JSON number with two decimals ("150.00").
QByteArray valorJson(util::Dinheiro valor);
// The last day the Itaú API accepts payment: six months after the due date, the day clipped to the month.
QDate dataLimitePagamento(const QDate &vencimento);
// The postal code sent and stored: without "-"; empty when there is none or it is all zeros (such a
// payer is refused before anything is written or sent).
QString cepCobranca(const QString &cep);
// Why a boleto of a payer without postal code is refused.
QString MensagemSemCep();

} // namespace webapi
