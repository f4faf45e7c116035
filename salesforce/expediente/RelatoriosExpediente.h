#pragma once
// The working-hours reports' queries and the overtime monitor's list, with every choice bound.
#include <QDate>

namespace db {
class Query;
}

namespace expediente {

// The fourteen weekday time columns of a schedule aliased `t`: a day's start and end when it is a working
// day, an empty text otherwise; the seven starts Monday to Sunday, then the seven ends.
QString ColunasDosDias(const QString &t);

// Schedules with their job titles (key 0: any).
struct FiltroHorarios {
    int idHorario = 0, idCargo = 0;
    bool somenteAtivos = true;
};
void AbreHorarios(db::Query &q, const FiltroHorarios &f);

// Employees of the branches the user may see with their schedules, those without one first; an employee
// with two current careers of one job title prints once.
struct FiltroHorariosFuncionario {
    int idUsuario = 0;
    int idHorario = 0, idRegional = 0, idFilialAdm = 0, idFilial = 0, idCargo = 0, idFuncionario = 0;
    int horario = 0;   // 0 any, 1 with a schedule, 2 without
    int usuario = 0;   // 0 any, 1 active user, 2 inactive user
};
void AbreHorariosFuncionario(db::Query &q, const FiltroHorariosFuncionario &f);

// Overtime requests whose requested end falls in the period, of the branches the user may see.
struct FiltroSolicitacoes {
    int idUsuario = 0;
    QDate inicio, fim;
    int idRegional = 0, idFilialAdm = 0, idFilial = 0, idStatus = 0, idUsuarioSolicita = 0;
};
void AbreSolicitacoes(db::Query &q, const FiltroSolicitacoes &f);

// The monitor's requests: registered in the period, of one state, of the branches the user may see
// (idFilial 0: all of them), by registration.
void AbreMonitor(db::Query &q, int idUsuario, const QDate &inicio, const QDate &fim, int idStatus, int idFilial);

} // namespace expediente
