#pragma once
#include "cashdesk/baixa/ProcessoDeBaixa.h"

#include <QList>
#include <QString>

// What the documents dialog offers: the forms of payment and the banks of deposits and PIX.
namespace cashdesk {

struct TipoPagamentoDaBaixa {
    QString nmTipoPagamento;
    TTipoPagamento tipo;
};

// finTipoPagamento rows shown at the desk with an old payment form, by name.
QList<TipoPagamentoDaBaixa> TiposPagamentoDaBaixa();

struct BancoDeDeposito {
    int idBanco = 0;
    QString nmBanco;
};

// tbgBanco rows shown at the desk, by name.
QList<BancoDeDeposito> BancosDeDeposito();

} // namespace cashdesk
