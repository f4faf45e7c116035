/*
 * Builds and opens the queries of the schedule and overtime lists. Each function closes the
 * caller's query, sets its SQL, clears old parameters, binds the new ones and opens it, so the
 * caller gets a query ready to read. Optional keys use 0 for "any" through conditions of the form
 * (:x = 0 or column = :x), which keeps the SQL the same whatever is chosen. Only column names and
 * the branch condition are pasted in as text; the chosen values are bound.
 */
#include "salesforce/expediente/RelatoriosExpediente.h"

#include "core/db/Query.h"
#include "salesforce/expediente/Expediente.h"

#include <QStringList>

namespace expediente {

QString ColunasDosDias(const QString &t)
{
    // For t "T" and day 0 the first entry is "case when T.flSegunda then T.dsHoraIniSegunda else
    // '' end as dsHoraIniSegunda". A null flag also falls to the else, so a left join that finds
    // no schedule gives empty texts, not nulls. Two lists are kept so that the seven starts come
    // before the seven ends.
    QStringList ini, fim;
    for (int d = 0; d < 7; ++d) {
        const QString c = ColunaDoDia(d);
        ini << QStringLiteral("case when %1.fl%2 then %1.dsHoraIni%2 else '' end as dsHoraIni%2").arg(t, c);
        fim << QStringLiteral("case when %1.fl%2 then %1.dsHoraFim%2 else '' end as dsHoraFim%2").arg(t, c);
    }
    return (ini + fim).join(QStringLiteral(", "));
}

void AbreHorarios(db::Query &q, const FiltroHorarios &f)
{
    // The left joins give one row for each linked job title, and a single row with idCargo 0 and
    // the placeholder name for a schedule without links. Choosing a job title drops those unlinked
    // schedules, since their TH.idCargo is null.
    q.close();
    q.setSQL(QStringLiteral("select T.dsHorarioDeTrabalho, %1, T.idHorarioDeTrabalho,"
                            "       coalesce(C.nmUsual, C.nmCargo, 'SEM DEFINICÃO DE CARGO') as nmUsual,"
                            "       coalesce(C.idCargo, 0) as idCargo"
                            "  from tbgHorarioDeTrabalho T"
                            "  left join tbgHorarioDeTrabalhoCargo TH on T.idHorarioDeTrabalho = TH.idHorarioDeTrabalho"
                            "  left join dbFolha.folCargo C on TH.idCargo = C.idCargo"
                            " where (:horario = 0 or T.idHorarioDeTrabalho = :horario)"
                            "   and (:cargo = 0 or TH.idCargo = :cargo)"
                            "   and (not :ativos or T.flAtivo)"
                            " order by T.idHorarioDeTrabalho, nmUsual")
                 .arg(ColunasDosDias(QStringLiteral("T"))));
    // The query object may have been used before, so its old parameters are cleared before the new
    // ones are bound.
    q.clearParams();
    q.bind(QStringLiteral("horario"), f.idHorario);
    q.bind(QStringLiteral("cargo"), f.idCargo);
    q.bind(QStringLiteral("ativos"), f.somenteAtivos);
    q.open();
}

void AbreHorariosFuncionario(db::Query &q, const FiltroHorariosFuncionario &f)
{
    // The join on the visibility view applies even when no other filter is chosen; idUsuario has
    // no "any" value. An employee without a schedule stays through the left join and gets key 0,
    // which the order by puts first. Since the select is distinct, the sort columns must stay in
    // the select list.
    q.close();
    q.setSQL(QStringLiteral(
                 "select distinct coalesce(T.dsHorarioDeTrabalho, 'SEM HORÁRIO DEFINIDO') as dsHorarioDeTrabalho, %1,"
                 "       C.Cargo, C.nmFuncionario, coalesce(C.idHorarioDeTrabalho, 0) as idHorarioDeTrabalho"
                 "  from dbFolha.vwCarreiraAtiva C"
                 "  join vwVisibilidadeFilialUsuario F on C.idFilial = F.idFilial and F.idUsuario = :usuario"
                 "  left join tbgHorarioDeTrabalho T on T.idHorarioDeTrabalho = C.idHorarioDeTrabalho"
                 "  left join segUsuario U on C.idUsuario = U.idPessoa"
                 " where (:horario = 0 or T.idHorarioDeTrabalho = :horario)"
                 "   and (:regional = 0 or C.idRegional = :regional)"
                 "   and (:filialAdm = 0 or C.idFilialAdministrativa = :filialAdm)"
                 "   and (:filial = 0 or C.idFilial = :filial)"
                 "   and (:cargo = 0 or C.idCargo = :cargo)"
                 "   and (:funcionario = 0 or C.idFuncionario = :funcionario)"
                 "   and (:comHorario = 0 or (:comHorario = 1 and C.idHorarioDeTrabalho is not null)"
                 "        or (:comHorario = 2 and C.idHorarioDeTrabalho is null))"
                 "   and (:comUsuario = 0 or (:comUsuario = 1 and U.idPessoa is not null and U.dtInativo is null)"
                 "        or (:comUsuario = 2 and U.idPessoa is not null and U.dtInativo is not null))"
                 " order by idHorarioDeTrabalho, nmFuncionario")
                 .arg(ColunasDosDias(QStringLiteral("T"))));
    q.clearParams();
    // `usuario` is the person looking at the report, while `comUsuario` below is the state wanted
    // for the employee's own user. An employee who has no user matches neither state 1 nor state 2
    // and shows only with 0.
    q.bind(QStringLiteral("usuario"), f.idUsuario);
    q.bind(QStringLiteral("horario"), f.idHorario);
    q.bind(QStringLiteral("regional"), f.idRegional);
    q.bind(QStringLiteral("filialAdm"), f.idFilialAdm);
    q.bind(QStringLiteral("filial"), f.idFilial);
    q.bind(QStringLiteral("cargo"), f.idCargo);
    q.bind(QStringLiteral("funcionario"), f.idFuncionario);
    // Works together with idHorario: a chosen schedule combined with 2 (without) gives no rows,
    // because the first condition needs a schedule and the second needs none.
    q.bind(QStringLiteral("comHorario"), f.horario);
    q.bind(QStringLiteral("comUsuario"), f.usuario);
    q.open();
}

void AbreSolicitacoes(db::Query &q, const FiltroSolicitacoes &f)
{
    // The upper bound is the day after `fim`, excluded, so with `fim` on the 31st a request for
    // 23:59 that day is still listed. The attendant is a left join, so that requests nobody has
    // attended stay in the list; the other joins need their row to exist.
    q.close();
    q.setSQL(QStringLiteral(
                 "select P.nmPessoa as UsuarioSolicita, PA.nmPessoa as UsuarioAtendimento, S.nmStatus,"
                 "       to_char(SH.tempoSolicitado, 'DD/MM/YYYY') as DtSolicitado,"
                 "       to_char(SH.tempoSolicitado, 'HH24:MI') as hrSolicitado, F.nmFilial,"
                 "       to_char(SH.dtAtendimento, 'DD/MM/YYYY') as dtAtendimento, SH.dsJustificativa,"
                 "       case when SH.flUtilizado then 'SIM' else 'NÃO' end as hrUsado"
                 "  from tbgSolicitacaoHoraExtra SH"
                 "  join tbgStatusSolicitacaoHoraExtra S on SH.idStatus = S.idStatus"
                 "  join tbgPessoa P on SH.idUsuarioSolicita = P.idPessoa"
                 "  join tbgFilial F on SH.idFilialSolicita = F.idFilial"
                 "  left join tbgPessoa PA on SH.idUsuarioAtendimento = PA.idPessoa"
                 " where SH.tempoSolicitado >= :inicio and SH.tempoSolicitado < cast(:fim as date) + 1"
                 "   and %1"
                 "   and (:regional = 0 or F.idRegional = :regional)"
                 "   and (:filialAdm = 0 or F.idFilialAdministrativa = :filialAdm)"
                 "   and (:filial = 0 or F.idFilial = :filial)"
                 "   and (:status = 0 or SH.idStatus = :status)"
                 "   and (:solicita = 0 or SH.idUsuarioSolicita = :solicita)"
                 " order by F.nmFilial, cast(SH.tempoSolicitado as date), SH.tempoSolicitado")
                 .arg(FilialVisivel(QStringLiteral("F.idFilial"))));
    q.clearParams();
    // :usuario does not appear in the SQL text above; it comes in with FilialVisivel and must be
    // bound for that condition.
    q.bind(QStringLiteral("usuario"), f.idUsuario);
    q.bind(QStringLiteral("inicio"), f.inicio);
    q.bind(QStringLiteral("fim"), f.fim);
    q.bind(QStringLiteral("regional"), f.idRegional);
    q.bind(QStringLiteral("filialAdm"), f.idFilialAdm);
    q.bind(QStringLiteral("filial"), f.idFilial);
    q.bind(QStringLiteral("status"), f.idStatus);
    q.bind(QStringLiteral("solicita"), f.idUsuarioSolicita);
    q.open();
}

void AbreMonitor(db::Query &q, int idUsuario, const QDate &inicio, const QDate &fim, int idStatus, int idFilial)
{
    // The period is tested on dtRegistro, not on tempoSolicitado as in AbreSolicitacoes, again
    // with the whole last day included. The status has no "any" value here: 0 would look for a
    // status with key 0. SO.* hands over the request's own columns, keys included, beside the
    // names.
    q.close();
    q.setSQL(QStringLiteral("select SO.*, P.nmPessoa, F.nmFilial, S.nmStatus"
                            "  from tbgSolicitacaoHoraExtra SO"
                            "  join tbgStatusSolicitacaoHoraExtra S on SO.idStatus = S.idStatus"
                            "  join tbgPessoa P on SO.idUsuarioSolicita = P.idPessoa"
                            "  join tbgFilial F on SO.idFilialSolicita = F.idFilial"
                            " where SO.idStatus = :status"
                            "   and SO.dtRegistro >= :inicio and SO.dtRegistro < cast(:fim as date) + 1"
                            "   and (:filial = 0 or SO.idFilialSolicita = :filial)"
                            "   and %1"
                            " order by SO.dtRegistro")
                 .arg(FilialVisivel(QStringLiteral("F.idFilial"))));
    q.clearParams();
    q.bind(QStringLiteral("usuario"), idUsuario);
    q.bind(QStringLiteral("status"), idStatus);
    q.bind(QStringLiteral("inicio"), inicio);
    q.bind(QStringLiteral("fim"), fim);
    q.bind(QStringLiteral("filial"), idFilial);
    q.open();
}

} // namespace expediente
