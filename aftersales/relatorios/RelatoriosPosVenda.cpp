/*
 * Builds the SQL of the after-sales and telemarketing reports and opens it on the caller's query.
 * A report starts a ConsultaMontada with its select, joins and where, then appends the visibility
 * condition and the chosen filters with their bound values. The summaries wrap a detail query as
 * the derived table X, so they total the same rows the detail lists. The attendance and synthetic
 * reports open through abreComDiagnostico, the others through ConsultaMontada::abre. The Sql
 * functions near the end return text only, and their caller binds the parameters.
 */
#include "aftersales/relatorios/RelatoriosPosVenda.h"

#include "core/ServicosPrograma.h"
#include "core/db/ConsultaMontada.h"
#include "core/db/Query.h"

namespace aftersales {

namespace {

using db::ConsultaMontada;

// The branch FI must be one the user sees.
const char *const kVisivel =
    " and exists (select 1 from vwVisibilidadeFilialUsuario VIS where VIS.idUsuario = :usu and VIS.idFilial = %1)";

// The column goes into the text itself, so callers pass a fixed name, and they must also bind
// :usu. The condition begins with " and", so the query needs a where clause before it.
QString visivel(const QString &colunaFilial)
{
    return QString::fromLatin1(kVisivel).arg(colunaFilial);
}

// The branches of FI the user sees, narrowed to the chosen regional, administrative branch and branch
// (key 0: any).
ConsultaMontada &locaisVisiveis(ConsultaMontada &c, int idUsuario, int idRegional, int idFilialAdm, int idFilial)
{
    // The columns are fixed to the alias FI, so the query must join tbgFilial under that name. The
    // returned reference lets a caller chain one more key, as consultaNotas does.
    return c.texto(visivel(QStringLiteral("FI.idFilial")))
        .valor(QStringLiteral("usu"), idUsuario)
        .chave(QStringLiteral("FI.idRegional"), QStringLiteral("reg"), idRegional)
        .chave(QStringLiteral("FI.idFilialAdministrativa"), QStringLiteral("fa"), idFilialAdm)
        .chave(QStringLiteral("FI.idFilial"), QStringLiteral("fil"), idFilial);
}

// A list condition only when something is chosen (the columns it names may belong to optional joins).
void listaSe(ConsultaMontada &c, const QString &coluna, const QString &param, const QList<int> &chaves)
{
    // HV.idTecnicoVenda, for instance, exists only when precisaHierarquia added the HV join;
    // naming it without that join would make the statement fail.
    if (!chaves.isEmpty())
        c.lista(coluna, param, chaves);
}

// Prepares, binds, hands the text to the SQL dump and opens.
void abreComDiagnostico(db::Query &q, const ConsultaMontada &c, const QString &resto, const QString &arquivo)
{
    // The dataset is closed before its text is replaced. The dump comes before the open, so a
    // statement the server rejects has already been handed over.
    q.close();
    q.setSQL(c.sql() + resto);
    q.clearParams();
    q.bind(c.valores());
    q.setModoRelatorio(true);
    SalvaDiagnosticoSQL(q, arquivo);
    q.open();
}

// A query over another as the derived table X, with the other's bound values.
ConsultaMontada sobre(const QString &inicio, const ConsultaMontada &interna, const QString &fim)
{
    // The inner text keeps its :names, so each value must be copied under the same name or the
    // outer query would have unbound parameters. `inicio` must end with an opening parenthesis and
    // `fim` begin with the closing one and the alias X.
    ConsultaMontada c(inicio + interna.sql() + fim);
    for (auto it = interna.valores().cbegin(); it != interna.valores().cend(); ++it)
        c.valor(it.key(), it.value());
    return c;
}

// The sales hierarchy recorded for the sale VE: the largest employee of each position code.
const char *const kHierarquia =
    " left join lateral (select max(case when H.idTipoCargo = 5 then H.idFuncionario end) as idGerenteComercial,"
    "                           max(case when H.idTipoCargo in (3, 4) then H.idFuncionario end) as idSupervisorVenda,"
    "                           max(case when H.idTipoCargo = 9 then H.idFuncionario end) as idGerenteVenda,"
    "                           max(case when H.idCargo = 266 then H.idFuncionario end) as idTecnicoVenda"
    "                      from folHistoricoHierarquiaFuncionario H"
    "                     where H.idVenda = VE.idVenda"
    "                       and (H.idTipoCargo in (2, 3, 4, 5, 9) or H.idCargo = 266)) HV on true";

// Must test the same four lists that condicoesPosVenda applies to HV columns; a new hierarchy
// filter belongs in both places. The join is left out otherwise, which changes no row: its
// aggregate without group by gives exactly one row per sale.
bool precisaHierarquia(const FiltroPosVenda &f)
{
    return !f.tecnicos.isEmpty() || !f.gerentesVenda.isEmpty() || !f.supervisores.isEmpty()
           || !f.gerentesComerciais.isEmpty();
}

// The conditions shared by the analytic and synthetic reports, after the sale period.
void condicoesPosVenda(ConsultaMontada &c, const FiltroPosVenda &f)
{
    // The upper limit is the day after, exclusive: with vendaAte 10/03 the test is before 11/03
    // 00:00, so a sale at 23:59 on 10/03 is kept.
    c.texto(QStringLiteral(" and VE.dtVenda >= :vini and VE.dtVenda < :vfim"))
        .valor(QStringLiteral("vini"), f.vendaDe)
        .valor(QStringLiteral("vfim"), f.vendaAte.addDays(1));
    // A call not yet finalized has a null dtFinalizado and falls out here. In the synthetic report
    // PV is an optional join, so an audit period also drops the 'Não Atendida' sales.
    if (f.temAuditoria())
        c.texto(QStringLiteral(" and PV.dtFinalizado >= :aini and PV.dtFinalizado < :afim"))
            .valor(QStringLiteral("aini"), f.auditoriaDe)
            .valor(QStringLiteral("afim"), f.auditoriaAte.addDays(1));
    c.texto(visivel(QStringLiteral("FI.idFilial"))).valor(QStringLiteral("usu"), f.idUsuario);
    listaSe(c, QStringLiteral("FI.idRegional"), QStringLiteral("reg"), f.regionais);
    listaSe(c, QStringLiteral("FI.idFilial"), QStringLiteral("fil"), f.filiais);
    listaSe(c, QStringLiteral("FI.idFilialAdministrativa"), QStringLiteral("fa"), f.filiaisAdm);
    listaSe(c, QStringLiteral("PV.idUsuario"), QStringLiteral("ate"), f.atendentes);
    listaSe(c, QStringLiteral("PV.idPosVendaStatus"), QStringLiteral("sta"), f.status);
    listaSe(c, QStringLiteral("VE.idFuncionario"), QStringLiteral("fun"), f.funcionarios);
    // These four read HV; listaSe and precisaHierarquia both test for an empty list, so condition
    // and join appear together.
    listaSe(c, QStringLiteral("HV.idTecnicoVenda"), QStringLiteral("tec"), f.tecnicos);
    listaSe(c, QStringLiteral("HV.idGerenteVenda"), QStringLiteral("gv"), f.gerentesVenda);
    listaSe(c, QStringLiteral("HV.idSupervisorVenda"), QStringLiteral("sup"), f.supervisores);
    listaSe(c, QStringLiteral("HV.idGerenteComercial"), QStringLiteral("gc"), f.gerentesComerciais);
    // The attendant's latest position.
    if (!f.cargos.isEmpty())
        c.texto(QStringLiteral(" and exists (select 1 from dbFolha.vwUltimaCarreiraFuncionario FU"
                               "             where FU.idUsuario = PV.idUsuario and FU.idCargo = any (cast(:car as integer[])))"))
            .valor(QStringLiteral("car"), db::ArrayDeChaves(f.cargos));
}

QString resposta(int n)
{
    return QStringLiteral("RP%1").arg(n);
}

} // namespace

// ---------------------------------------------------------------- client contact list

void AbreListaContato(db::Query &q, const FiltroListaContato &f)
{
    // The visibility condition takes F because this query joins tbgFilial as F; locaisVisiveis,
    // tied to FI, would not fit here.
    ConsultaMontada(QStringLiteral(
        "select C.cdContrato, trim(P.nmPessoa) as nmPessoa, trim(F.nmFilial) as nmFilial,"
        "       trim(SA.nmStatusAdimplencia) as nmStatusAdimplencia, P.cdTelefones"
        "  from cntContrato C"
        "  join tbgPessoa P on P.idPessoa = C.idPessoa"
        "  join tbgFilial F on F.idFilial = C.idFilial"
        "  join comStatusAdimplencia SA on SA.idStatusAdimplencia = C.idStatusAdimplenciaComercial"
        " where C.idStatusAdimplenciaComercial in (1, 2)"))
        .texto(visivel(QStringLiteral("F.idFilial")))
        .valor(QStringLiteral("usu"), f.idUsuario)
        .locais(f.idRegional, f.idFilialAdm, f.idFilial)
        .abre(q, QStringLiteral(" order by F.nmFilial, SA.nmStatusAdimplencia, C.cdContrato"));
}

// ---------------------------------------------------------------- after-sales attendances

ConsultaMontada ConsultaAtendimentos(const FiltroPosVenda &f)
{
    // One pass per question extends the select list, the joins and both totals, all through the
    // alias RPn. The inner joins drop a call lacking any of answers 1 to 5. They also rely on one
    // answer per call and question, since a second one would repeat the row.
    QString colunas = QStringLiteral("select VE.cdContrato, PV.idPosVenda, PV.dtIniciado,"
                                     " to_char(PV.dtFinalizado, 'DD/MM/YYYY') as dtFinalizado");
    QString juncoes;
    QString sim, nao;
    for (int n = 1; n <= 6; ++n) {
        const QString rp = resposta(n);
        // A missing sixth answer is printed empty and counted in neither total.
        const QString texto = n < 6 ? QStringLiteral("case when %1.flResposta then 'Sim' else 'Não' end").arg(rp)
                                    : QStringLiteral("case when %1.idRespostaPosVenda is null then ''"
                                                     " when %1.flResposta then 'Sim' else 'Não' end").arg(rp);
        // The first arg fills every %1 with the number. For n = 2 the columns become dsPergunta2,
        // dsResposta2 and obs2, read from PP2 and RP2.
        colunas += QStringLiteral(", trim(PP%1.dsPergunta) as dsPergunta%1, %2 as dsResposta%1, %3.dsObservacao as obs%1")
                       .arg(n)
                       .arg(texto, rp);
        // The question is joined by its constant number, not through the answer, so dsPergunta6 is
        // filled even when the sixth answer is missing, and this inner join does not undo the left
        // join before it.
        juncoes += QStringLiteral(" %1 comRespostaPosVenda %2 on %2.idPosVenda = PV.idPosVenda and %2.idPerguntaPosVenda = %3"
                                  " join comPerguntaPosVenda PP%3 on PP%3.idPerguntaPosVenda = %3")
                       .arg(n < 6 ? QStringLiteral("join") : QStringLiteral("left join"), rp)
                       .arg(n);
        // With no sixth answer RP6.flResposta is null, so neither this test nor its negation holds
        // and both add 0: five 'Sim' alone give qtSim 5 and qtNao 0.
        sim += QStringLiteral("%1case when %2.flResposta then 1 else 0 end").arg(n > 1 ? QStringLiteral(" + ") : QString(), rp);
        nao += QStringLiteral("%1case when not %2.flResposta then 1 else 0 end").arg(n > 1 ? QStringLiteral(" + ") : QString(), rp);
    }
    colunas += QStringLiteral(", US.nmLogin, trim(US.nmUsuario) as nmUsuario, trim(FI.nmFilial) as nmLocal, PV.dsObsAuditoria,"
                              " (%1) as qtSim, (%2) as qtNao")
                   .arg(sim, nao);
    // The hierarchy join must follow comVenda, because a lateral subquery sees only what stands to
    // its left and it reads VE.idVenda. "where true" gives the appended conditions, which begin
    // with " and", something to follow. No order by is added, so the result can be sorted or
    // wrapped.
    ConsultaMontada c(colunas + QStringLiteral(" from comPosVenda PV") + juncoes +
                      QStringLiteral(" join comVenda VE on VE.idVenda = PV.idVenda and not VE.flExcluida"
                                     " join vwUsuario US on US.idUsuario = PV.idUsuario"
                                     " join tbgFilial FI on FI.idFilial = VE.idFilial") +
                      (precisaHierarquia(f) ? QString::fromLatin1(kHierarquia) : QString()) +
                      QStringLiteral(" where true"));
    condicoesPosVenda(c, f);
    return c;
}

void AbreAtendimentos(db::Query &q, const FiltroPosVenda &f)
{
    // The branch must sort first, since the workbook writes one block per branch from consecutive
    // rows; idPosVenda settles the order of calls of one contract.
    abreComDiagnostico(q, ConsultaAtendimentos(f), QStringLiteral(" order by nmLocal, VE.cdContrato, PV.idPosVenda"),
                       QStringLiteral("ImpAtendimentoPosVenda_MontaRelatorio.sql"));
}

void AbreResumoAtendimentos(db::Query &q, const FiltroPosVenda &f)
{
    // Counts by the printed text, so both literals must match the detail's spelling exactly.
    // dsRespostaN, a text in the detail, is a count here. Three calls answering question 6 with
    // 'Sim', 'Não' and nothing give dsResposta6 1, qtNao6 1 and quantidade 3.
    QString colunas, grupo;
    for (int n = 1; n <= 6; ++n) {
        colunas += QStringLiteral("X.dsPergunta%1, sum(case when X.dsResposta%1 = 'Sim' then 1 else 0 end) as dsResposta%1,"
                                  " sum(case when X.dsResposta%1 = 'Não' then 1 else 0 end) as qtNao%1, ")
                       .arg(n);
        grupo += QStringLiteral("X.dsPergunta%1, ").arg(n);
    }
    const ConsultaMontada c = sobre(QStringLiteral("select ") + colunas + QStringLiteral("X.nmLocal, count(*) as quantidade from ("),
                                    ConsultaAtendimentos(f),
                                    QStringLiteral(") X group by ") + grupo + QStringLiteral("X.nmLocal"));
    abreComDiagnostico(q, c, QStringLiteral(" order by X.nmLocal"), QStringLiteral("ImpAtendimentoPosVenda_MontaResumo.sql"));
}

QString ParametroInicioSintetico()
{
    // Bound as :piso and compared with nmParametro; when no row has this name the report falls
    // back to the fixed floor date.
    return QStringLiteral("DtInicioRelatorioPosVendaSintetico");
}

void AbreSintetico(db::Query &q, const FiltroPosVenda &f)
{
    // Starts from the sale, with the after-sales record as a left join, so a sale without one
    // stays and becomes 'Não Atendida'. The floor is the vlData of the lowest idParametro, or
    // 2019-10-01 when that is null or absent. With that default, a period from 01/09/2019 to
    // 31/10/2019 counts October only.
    ConsultaMontada interna(
        QStringLiteral("select case when PV.idPosVenda is null then 'Não Atendida' else trim(VS.nmStatus) end as Tipo,"
                       "       VE.idVenda"
                       "  from comVenda VE"
                       "  left join comPosVenda PV on PV.idVenda = VE.idVenda"
                       "  left join comPosVendaStatus VS on VS.idPosVendaStatus = PV.idPosVendaStatus"
                       "  join cpdSolicitacao S on S.idSolicitacao = VE.idSolicitacao"
                       "  join tbgFilial FI on FI.idFilial = VE.idFilial"
                       "  join cntContrato C on C.cdContrato = VE.cdContrato") +
        (precisaHierarquia(f) ? QString::fromLatin1(kHierarquia) : QString()) +
        QStringLiteral(" where S.dtAtendida is not null and not VE.flExcluida"
                       "   and VE.dtVenda >= coalesce((select P.vlData from cntParametro P where P.nmParametro = :piso"
                       "                                order by P.idParametro limit 1), date '2019-10-01')"));
    interna.valor(QStringLiteral("piso"), ParametroInicioSintetico());
    // Appended after the fixed where clause, so the chosen period can narrow the floor but not go
    // below it.
    condicoesPosVenda(interna, f);
    const ConsultaMontada c = sobre(QStringLiteral("select X.Tipo, count(*) as Qtd from ("), interna,
                                    QStringLiteral(") X group by X.Tipo"));
    abreComDiagnostico(q, c, QStringLiteral(" order by X.Tipo"),
                       QStringLiteral("ImpAtendimentoPosVendaSintetico_MontaRelatorio.sql"));
}

// ---------------------------------------------------------------- ratings

namespace {

// Starts from the answer to question 7, so a sale lacking that answer row is not listed; the "-"
// stands for a row whose vlNota is null. The numeric vlNota stays beside its text form because the
// summary averages it.
ConsultaMontada consultaNotas(const FiltroNotas &f)
{
    ConsultaMontada c(QStringLiteral(
        "select F.idFuncionario, trim(F.nmFuncionario) as nmFuncionario, V.cdContrato, RPV.vlNota,"
        "       RPV.dsObservacao, coalesce(cast(RPV.vlNota as varchar), '-') as vlNotaString"
        "  from comRespostaPosVenda RPV"
        "  join comPosVenda PV on PV.idPosVenda = RPV.idPosVenda"
        "  join comVenda V on V.idVenda = PV.idVenda"
        "  join comServicoVenda SV on SV.idVenda = V.idVenda"
        "  join cntServico S on S.idServico = SV.idServico"
        "  join tbgFilial FI on FI.idFilial = V.idFilial"
        "  join dbFolha.folFuncionario F on F.idFuncionario = SV.idFuncionario"
        " where S.flUnico and RPV.idPerguntaPosVenda = 7 and PV.idPosVendaStatus in (1, 2, 6)"
        "   and V.dtVenda >= :ini and V.dtVenda < :fim and not V.flExcluida"));
    c.periodo(f.inicio, f.fim);
    // F is the employee here, not the branch as in the contact list.
    locaisVisiveis(c, f.idUsuario, f.idRegional, f.idFilialAdm, f.idFilial)
        .chave(QStringLiteral("F.idFuncionario"), QStringLiteral("fun"), f.idFuncionario);
    return c;
}

} // namespace

void AbreNotas(db::Query &q, const FiltroNotas &f)
{
    // The employee key keeps the sales of two sellers with the same name apart.
    consultaNotas(f).abre(q, QStringLiteral(" order by nmFuncionario, F.idFuncionario, V.cdContrato"));
}

// Grouping by key and name gives namesakes a row each. The cast is there because PostgreSQL rounds
// to two places only on numeric. Ratings 7, 8 and null give Media 7.50, MaxNota 8, MinNota 7 and
// QtdVenda 3.
void AbreResumoNotas(db::Query &q, const FiltroNotas &f)
{
    // The average is over the ratings given; a sale without one counts only in QtdVenda.
    sobre(QStringLiteral("select X.nmFuncionario, round(cast(avg(X.vlNota) as numeric), 2) as Media,"
                         " max(X.vlNota) as MaxNota, min(X.vlNota) as MinNota, count(*) as QtdVenda from ("),
          consultaNotas(f), QStringLiteral(") X group by X.idFuncionario, X.nmFuncionario"))
        .abre(q, QStringLiteral(" order by X.nmFuncionario, X.idFuncionario"));
}

// ---------------------------------------------------------------- SMS phone updates

void AbreAtualizacaoFone(db::Query &q, const FiltroAtualizacaoFone &f)
{
    ConsultaMontada c(QStringLiteral(
        "select trim(FA.nmFilialAdministrativa) as nmFilialAdministrativa, trim(F.nmFilial) as nmFilial, C.cdContrato,"
        "       trim(U.nmUsuario) as nmUsuario, P.Tipo, trim(P.nmPessoa) as nmPessoa, formatarCelular(A.cdFone) as cdFone,"
        "       A.dtRegistro"
        "  from cntAtualizacaoContatoSms A"
        "  join cntContrato C on C.idContrato = A.idContrato"
        "  join tbgFilial F on F.idFilial = C.idFilial"
        "  join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa"
        "  join vwUsuario U on U.idUsuario = A.idUsuario"
        "  join vwPessoaContrato P on P.idPessoa = A.idPessoa and P.idContrato = A.idContrato"
        " where A.dtRegistro >= :ini and A.dtRegistro < :fim"));
    if (f.porHora) {
        // Minutes: the end minute is included whole.
        const QDateTime ini(f.inicio.date(), QTime(f.inicio.time().hour(), f.inicio.time().minute()));
        const QDateTime fim(f.fim.date(), QTime(f.fim.time().hour(), f.fim.time().minute()));
        // Seconds are cut and a minute is added against the exclusive limit: an end of 14:30:45
        // becomes 14:31:00, which keeps 14:30:59.
        c.valor(QStringLiteral("ini"), ini).valor(QStringLiteral("fim"), fim.addSecs(60));
    } else {
        // Only the dates count here; whatever time the fields hold is ignored.
        c.periodo(f.inicio.date(), f.fim.date());
    }
    c.texto(visivel(QStringLiteral("F.idFilial"))).valor(QStringLiteral("usu"), f.idUsuario);
    // Called without listaSe because F and A are always joined, so naming them is valid even for
    // an empty list.
    c.lista(QStringLiteral("F.idRegional"), QStringLiteral("reg"), f.regionais)
        .lista(QStringLiteral("F.idFilialAdministrativa"), QStringLiteral("fa"), f.filiaisAdm)
        .lista(QStringLiteral("F.idFilial"), QStringLiteral("fil"), f.filiais)
        .lista(QStringLiteral("A.idUsuario"), QStringLiteral("usr"), f.usuarios)
        .abre(q, QStringLiteral(" order by FA.nmFilialAdministrativa, F.nmFilial, U.nmUsuario, C.cdContrato, P.nmPessoa,"
                                " A.dtRegistro"));
}

// ---------------------------------------------------------------- telemarketing productivity

void AbreProdutividade(db::Query &q, const FiltroProdutividade &f)
{
    // The invoice judged is the contract's first monthly fee due in a month after the sale's (the earliest
    // due, ties by id); paid on or before its due day is on time, unpaid counts in neither.
    ConsultaMontada interna(QStringLiteral(
        "select U.idUsuario, trim(U.nmUsuario) as nmUsuario, PV.idPosVenda,"
        "       case when FT.dtPago is not null and cast(FT.dtPago as date) > cast(FT.dtVencimento as date)"
        "            then 1 else 0 end as pagoAtrasado,"
        "       case when FT.dtPago is not null and cast(FT.dtPago as date) <= cast(FT.dtVencimento as date)"
        "            then 1 else 0 end as pagoEmDia"
        "  from comPosVenda PV"
        "  join comVenda V on V.idVenda = PV.idVenda"
        "  join vwUsuario U on U.idUsuario = PV.idUsuario"
        "  join tbgFilial FI on FI.idFilial = V.idFilial"
        "  join cntContrato C on C.cdContrato = V.cdContrato"
        "  join lateral (select F.dtVencimento, F.dtPago from cntFatura F"
        "                 where F.idContrato = C.idContrato and not F.flExcluida and F.idTipoFatura = 2"
        "                   and date_trunc('month', F.dtVencimento) > date_trunc('month', V.dtVenda)"
        "                 order by F.dtVencimento, F.idFatura limit 1) FT on true"
        " where PV.idPosVendaStatus in (1, 2) and not V.flExcluida and V.dtVenda >= :ini and V.dtVenda < :fim"));
    // The lateral join is an inner one, so a sale whose contract has no such invoice is left out
    // of Qtd too. Months are compared, not days: for a sale on 31/01 an invoice due 01/02
    // qualifies. Payment is compared by date, so paying at 18:00 on the due day is on time.
    interna.periodo(f.inicio, f.fim);
    locaisVisiveis(interna, f.idUsuario, f.idRegional, f.idFilialAdm, f.idFilial)
        .chave(QStringLiteral("PV.idUsuario"), QStringLiteral("ate"), f.idAtendente);
    // Qtd less the two sums is the unpaid rest: 10 sales with 6 on time and 3 late leave 1.
    sobre(QStringLiteral("select X.nmUsuario, count(*) as Qtd, sum(X.pagoEmDia) as QtdPagoEmDia,"
                         " sum(X.pagoAtrasado) as QtdPagoAtrasado from ("),
          interna, QStringLiteral(") X group by X.idUsuario, X.nmUsuario"))
        .abre(q, QStringLiteral(" order by X.nmUsuario, X.idUsuario"));
}

// ---------------------------------------------------------------- the screens' lists

QString SqlRegionaisVisiveis()
{
    // Without distinct a regional would repeat for each of its visible branches.
    return QStringLiteral("select distinct V.idRegional, V.nmRegional from vwVisibilidadeFilialUsuario V"
                          " where V.idUsuario = :usu and V.idRegional is not null and V.flRegionalDesativada = 0"
                          " order by V.nmRegional");
}

QString SqlFiliaisAdmVisiveis(bool incluiDesativadas)
{
    // The :reg condition is part of the text whatever is chosen, so the caller must bind it even
    // when the list is empty.
    return QStringLiteral("select distinct V.idFilialAdministrativa, V.nmFilialAdministrativa from vwVisibilidadeFilialUsuario V"
                          " where V.idUsuario = :usu and V.idFilialAdministrativa is not null") +
           (incluiDesativadas ? QString() : QStringLiteral(" and V.flFilialAdministrativaDesativada = 0")) +
           ConsultaMontada::condicaoLista(QStringLiteral("V.idRegional"), QStringLiteral("reg")) +
           QStringLiteral(" order by V.nmFilialAdministrativa");
}

QString SqlFiliaisVisiveis(bool incluiDesativadas)
{
    // Both :reg and :fa must be bound. Only the branch's own flag is tested, so an active branch
    // under a deactivated administrative one still appears.
    return QStringLiteral("select V.idFilial, V.nmFilial from vwVisibilidadeFilialUsuario V where V.idUsuario = :usu") +
           (incluiDesativadas ? QString() : QStringLiteral(" and V.flFilialDesativada = 0")) +
           ConsultaMontada::condicaoLista(QStringLiteral("V.idRegional"), QStringLiteral("reg")) +
           ConsultaMontada::condicaoLista(QStringLiteral("V.idFilialAdministrativa"), QStringLiteral("fa")) +
           QStringLiteral(" order by V.nmFilial");
}

// Zero and negative keys give an empty list, which the queries take as no restriction; 7 gives
// {7}.
QList<int> ListaDaChave(int chave)
{
    return chave > 0 ? QList<int>{chave} : QList<int>{};
}

} // namespace aftersales
