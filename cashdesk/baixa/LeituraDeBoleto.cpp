#include "cashdesk/baixa/LeituraDeBoleto.h"

namespace cashdesk {

// Not written yet.
bool LeCodBarrasBoleto(const QString &, LeituraDeBoleto &leitura, QString &erro)
{
    leitura = LeituraDeBoleto();
    erro = QStringLiteral("O boleto não foi identificado! Pesquise a fatura manualmente.");
    return false;
}

bool LeLinhaDigitavel(const QString &, LeituraDeBoleto &leitura, QString &erro)
{
    leitura = LeituraDeBoleto();
    erro = QStringLiteral("O boleto não foi identificado! Não é possível baixar esta fatura.");
    return false;
}

} // namespace cashdesk
