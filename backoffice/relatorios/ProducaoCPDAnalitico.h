#pragma once
// The back office's production per attendant: every request attended in a period with its attendance
// time, and per attendant and kind the count and the mean time (cut to the second), plus each attendant's
// overall count and mean. Attendants are told apart by their key, times summed in 64 bits.
#include "core/db/ConsultaMontada.h"

#include <QDate>
#include <QList>

namespace cpdrel {

struct FiltroProducaoCPD {
    QDate inicio, fim;        // attendance dates, whole days
    QList<int> usuarios;      // attending users; empty: all
    QList<int> tipos;         // request kinds; empty: all
};

// The detail ("Relatorio"): nmUsuario, cdContrato, dtAtendida, nmOperacao, tempoAtendimento ("hh:mm:ss"),
// TempoTotal (milliseconds of the attendant's rows of the kind), QtdTotal; no order of its own.
db::ConsultaMontada ConsultaProducaoCPD(const FiltroProducaoCPD &f);
// The order the detail is shown in.
QString OrdemProducaoCPD();
// The summary ("Resumo") over the detail: nmUsuario, nmOperacao, QtdTotal, TempoMedio, TempoMedioGeral,
// QtdTotalGeral, ordered by attendant and kind.
db::ConsultaMontada ConsultaResumoProducaoCPD(const FiltroProducaoCPD &f);

// Lists of the screen ("id", "texto"): the users who attended any request, and every request kind.
QString SqlUsuariosAtendentes();
QString SqlTiposProducao();

} // namespace cpdrel
