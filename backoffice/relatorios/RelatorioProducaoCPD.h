#pragma once
// The back office's production ("Produção CPD"): requests attended and documents archived per user and per
// day, and requests rejected per user and per day, one count column per request kind. Booklet, card and
// contract-copy requests (1, 2, 4) are left out everywhere and attachment requests (12) have no column.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

namespace db { class Query; }

namespace backoffice {

// The count columns in their order, with the request kind each counts (99: archived documents).
struct ColunaProducao {
    const char *nome;
    int idOperacao;
};
extern const ColunaProducao kColunasProducao[9];

// A time of day typed as "hh:mm" (blanks and the mask's "_" ignored, one-digit hours accepted); invalid
// when it is no time of day.
QTime HoraDigitada(const QString &texto);

struct FiltroProducaoCPD {
    // The window [inicio, fim): without the hour filter from the first day's start to the start of the day
    // after the last; with it, from the first day at the start time to the last day at the end time.
    QDateTime inicio, fim;
    QList<int> usuarios;   // empty: every user
};
FiltroProducaoCPD JanelaProducao(const QDate &de, const QDate &ate, bool porHora = false, const QTime &hrInicio = {},
                                 const QTime &hrFim = {});

// "Relatorio": UsuarioAtende and the nine counts per attending (and archiving) user, by name.
void AbreProducaoPorUsuario(db::Query &q, const FiltroProducaoCPD &f);
// "Rejeicao": UsuarioAtende and the eight request counts per rejecting user, by name.
void AbreRejeicoesPorUsuario(db::Query &q, const FiltroProducaoCPD &f);
// "ResumoDia": dtAtendida ("dd/mm/yyyy") and the nine counts per day, in date order.
void AbreProducaoPorDia(db::Query &q, const FiltroProducaoCPD &f);
// "ResumoDiaRejeicao": dtRejeitada ("dd/mm/yyyy") and the eight request counts per day, in date order.
void AbreRejeicoesPorDia(db::Query &q, const FiltroProducaoCPD &f);

// The users to choose: active users who attended a request of a kind other than 1, 2 and 4 at any time;
// columns "id" and "nome".
QString SqlUsuariosProducao();

} // namespace backoffice
