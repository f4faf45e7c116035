#pragma once
#include <QString>

namespace cashdesk {

// What a bank boleto read at the desk leads to: its contract, the invoice's reference and the boleto.
struct LeituraDeBoleto {
    QString cdContrato;
    int idContrato = 0;
    int idBoleto = 0;
    QString nnNossoNumero;
    QString cdReferencia;
};

// Reads the 44-digit barcode of a bank boleto. False with the message to show in `erro` when the bank is
// not one of ours or no boleto has that nosso número.
bool LeCodBarrasBoleto(const QString &cdBarras, LeituraDeBoleto &leitura, QString &erro);

// Reads a typed digitable line (dots and blanks allowed). False with the message to show in `erro`.
bool LeLinhaDigitavel(const QString &Linha, LeituraDeBoleto &leitura, QString &erro);

} // namespace cashdesk
