#pragma once
#include <QDate>
#include <QString>
#include <stdexcept>

#include "core/util/Dinheiro.h"

// Number rules every boleto shares: due factor, value field, module 10, module 11 variants, barcode
// and digitable line. Pure functions over texts; no database.
namespace banking {

// A boleto that cannot be made from its data (a number too wide for its field, a date or value the
// layout cannot hold, bank parameters of the wrong form). The message is the user's.
class ErroBoleto : public std::runtime_error {
public:
    explicit ErroBoleto(const QString &mensagem) : std::runtime_error(mensagem.toStdString()) {}
    QString mensagem() const { return QString::fromStdString(what()); }
};

// The 4-digit due factor: days since 07/10/1997 up to 21/02/2025 (9999), then restarting at 1000 on
// 22/02/2025 and again every 9000 days (14/10/2049 is 1000). A date before the base is refused.
QString FatorVencimento(const QDate &vencimento);

// The value as the 10-digit value field; a negative value or one above 99.999.999,99 is refused.
QString CampoValor(util::Dinheiro valor);

// Left-padded with zeros to n and cut to its first n characters (the layouts' padding rule).
QString ZerosEsquerda(const QString &texto, int n);
// The same, appended to `r` (for fields built in one string).
void AcrescentaZerosEsquerda(QString &r, QStringView texto, int n);
// A sequence number zero-padded to n; one that does not fit is refused (numbers are never cut).
QString NumeroComZeros(qint64 numero, int n, const QString &oque = QStringLiteral("O nosso número"));
// The invoice id as a document number of n digits, keeping its last n digits.
QString NumeroDocumento(qint64 idFatura, int n);
// The text before the first "-"; empty when there is none.
QString AntesDoTraco(const QString &texto);
QStringView AntesDoTraco(QStringView texto);
// The text before the first "-"; the whole text when there is none.
QString AntesDoTracoOuTudo(const QString &texto);
// The text after the first "-" (empty when there is none).
QString DepoisDoTraco(const QString &texto);

int SomaDigitos(const QString &digitos);
// Weights 2, 1, 2, ... from the right, two-digit products summed by their digits; 10 - r, 0 for r = 0.
QChar CalculaModulo10(const QString &digitos);
// Weights 2 .. pesoMaximo from the right, starting again at 2; the sum of the products.
int SomaPonderadaModulo11(const QString &digitos, int pesoMaximo);
// Module 11, weights 2..7: remainder 0 gives "0", 1 gives "P", otherwise 11 - r (Bradesco, C6).
QChar CalculaDVNossoNumeroBradesco(const QString &digitos);
QChar CalculaDVNossoNumeroC6(const QString &digitos);
// Module 11, weights 2..9: remainder 0 or 1 gives "0", otherwise 11 - r.
QChar CalculaDVNossoNumeroSantander(const QString &digitos);
// Module 11, weights 2..7: remainder 0 or 1 gives "0", otherwise 11 - r.
QChar CalculaDVNossoNumeroGrafeno(const QString &digitos);
// General check digit of the barcode over its other 43 digits: weights 2..9, remainder 0, 1 or 10
// gives 1, otherwise 11 - r.
QChar CalculaDVCodigoBarras(const QString &digitos43);

// Bank code, "9", check digit, factor, value field and the 25-digit free field: 44 digits. A free
// field that is not 25 digits (parameters of the wrong form) is refused.
QString MontaCodigoBarras(const QString &codigoBanco, const QString &fator, const QString &campoValor,
                          const QString &campoLivre);
// Refuses a free field that is not 25 digits, as MontaCodigoBarras does.
void ConfereCampoLivre(const QString &campoLivre);
// The 54-character digitable line of a 44-digit barcode.
QString MontaLinhaDigitavel(const QString &codigoBarras);

bool SoDigitos(const QString &texto);

} // namespace banking
