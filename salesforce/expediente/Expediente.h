#pragma once
// Working hours without widgets: a schedule's checks and its text, the 24-hour rule of an employee's
// schedule, and the writes of the working-hours and employee screens (each one action, in one
// transaction, refused with the server's reason).
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace db {
class Query;
}

namespace expediente {

// Weekdays from Monday to Sunday: the column suffix ("Segunda" ... "Domingo", as in dsHoraIniSegunda) and
// the name shown ("Segunda", "Terça", ... "Domingo").
QString ColunaDoDia(int dia);
QString NomeDoDia(int dia);

struct DiaHorario {
    bool trabalha = false;
    QString inicio, fim;   // the fields' texts
};

// A time of the 24-hour clock "h:mm" or "hh:mm" (blanks ignored) as "hh:mm"; empty when it is none.
QString HoraValida(const QString &texto);
// A field's text as stored: nothing but blanks and the colon is "00:00"; anything else as typed.
QString HoraGravada(const QString &texto);

// The first fault of a schedule, in the order of the save: the description, then Monday to Sunday for
// the working days (start, end, end before start). Campo: 0 description, 1 start, 2 end.
struct FalhaHorario {
    QString mensagem;
    int dia = -1;
    int campo = 0;
    bool valido() const { return mensagem.isEmpty(); }
};
FalhaHorario VerificaHorario(const QString &descricao, const QVector<DiaHorario> &dias);

// A schedule's days from a row that holds the seven flags and the fourteen times.
QVector<DiaHorario> DiasDaLinha(const db::Query &q);
// One line per working day, Monday first: "Segunda, de 08:00 até 18:00".
QStringList LinhasDoHorario(const QVector<DiaHorario> &dias);

// The 24-hour rule: a schedule defined at `definido` may be changed again from `definido` + 24 h on.
bool DentroDoLimite(const QDateTime &definido, const QDateTime &agora);

// Branches the user works for (own branch and visibility list), as a condition on `coluna` with :usuario.
QString FilialVisivel(const QString &coluna);

// ---- writes (each one transaction; a refusal throws db::ProcedimentoRecusado with the server's reason)

// Links the job titles `incluir` and removes the links `excluir` of a schedule, all or none.
void GravaCargosDoHorario(int idHorario, const QList<int> &incluir, const QList<int> &excluir);
// Gives the employee the schedule (0: none).
void DefineHorarioDoFuncionario(int idFuncionario, int idHorario);
// Approves (3) or rejects (2) an open overtime request.
void AtendeSolicitacao(int idSolicitacao, int idUsuario, int idStatus);
// Releases the employee for pre-contracts from `inicio` to `fim`; the release's key.
int LiberaFuncionario(int idFuncionario, const QDate &inicio, const QDate &fim);
void RemoveLiberacao(int idLiberacao);
// The employee's three numbers: the update when the employee has a complement row, else the insert.
void GravaContatos(int idFuncionario, int idComplemento, const QString &fixo, const QString &celular, const QString &sms);
// A banner (idBanner 0: a new one); the key.
int GravaBanner(int idBanner, const QString &descricao, const QString &url, int tipo);
void ExcluiBanner(int idBanner);

} // namespace expediente
