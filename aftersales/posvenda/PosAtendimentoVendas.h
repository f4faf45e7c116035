#pragma once
// The follow-up calls at 45, 75 and 120 days: the sale's data the call texts take, the panel a call shows
// and its fixed texts.
#include <QString>

namespace db {
class Connection;
}

namespace aftersales {

struct DadosPosAtendimento {
    QString nmCliente, Forma, Servicos, Bonus;
    int idPosVenda = 0;
    int QtdVencida = 0;
    bool encontrado = false;
};

DadosPosAtendimento LeDadosPosAtendimento(db::Connection *c, int idVenda);

enum PainelPosAtendimento { paNenhum, pa45Pago, pa45Vencido, pa75, pa120 };
// Bucket 2 shows the overdue panel when a fee is overdue, else the paid one; 3 the 75-day and 4 the 120-day.
PainelPosAtendimento PainelDoTempo(int idTempoContrato, int QtdVencida);

// The call texts, with their variables still in place.
QString Texto45Pago();
QString Texto45Vencido();
QString Texto75();
QString Texto120();

} // namespace aftersales
