#pragma once
#include "core/util/Dinheiro.h"

#include <QDate>
#include <QString>

// Number rules of the boletos issued on the web-API accounts: check digits, due factor, barcode and
// digitable line (Itaú, BMP and QI accounts; BV's come from the bank).
namespace webapi {

// Module 10 of a digit text: weights 2 and 1 from the right, two-digit products summed by their digits;
// 0 when the total is a multiple of ten.
int modulo10(const QString &digitos);
// General check digit of the 43 other barcode digits: weights 2 to 9 from the right; 1 for remainders 0, 1, 10.
int digitoCodigoBarras(const QString &digitos43);
// Due factor, 4 digits: days since 07/10/1997; after 21/02/2025 the count restarts at 1000.
QString fatorVencimento(const QDate &vencimento);
// Barcode of 44 digits: bank code (up to its hyphen), "9", check digit, factor, value in 10 digits, free field.
QString codigoBarras(const QString &cdBanco, const QDate &vencimento, util::Dinheiro valor, const QString &campoLivre);
// Digitable line of a barcode as 47 digits (printed with formatarLinhaDigitavel): the shared rule, so every
// field, the Itaú account digit of the third one included, is the barcode's own.
QString linhaDigitavel(const QString &codigoBarras);

// The part of an agency or account before its hyphen.
QString semDigito(const QString &conta);

// Itaú: the nosso número's check digit (module 10 of agency, account without digit, portfolio and nn8).
int dacItau(const QString &agencia, const QString &conta, const QString &carteira, const QString &nn8);
// Itaú free field (25 digits).
QString campoLivreItau(const QString &agencia, const QString &carteira, qint64 nn, const QString &conta);

// BMP and QI: modulo-11 digit of portfolio + nn in 11 digits (weights 2 to 7): "0", "P" or 11 - r.
QChar digitoNossoNumeroBmp(const QString &carteira, qint64 nn);
// "nn in 11 digits" + "-" + the digit.
QString nossoNumeroBmp(const QString &carteira, qint64 nn);
// BMP and QI free field (25 digits): Bradesco's layout (agency and account up to their "-", whole without one).
QString campoLivreBmp(const QString &agencia, const QString &carteira, qint64 nn, const QString &conta);

} // namespace webapi
