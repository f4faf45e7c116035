#include "backoffice/relatorios/AcompanhamentoSolicitacoes.h"

#include <QStringList>

namespace cpdrel {

namespace {

enum class Modo { Listagem, Resumo };

// A request counts as rejected while one of its rejections is not corrected (read once for the whole set).
const char *const kRejeitada =
    "exists (select 1 from cpdRejeicao R where R.idSolicitacao = S.idSolicitacao and R.dtRetificada is null)";

QString NomeStatus(const QString &id)
{
    return QStringLiteral("case %1 when 4 then 'AUDITADO' when 5 then 'CONCLUÍDO SEM AUDITORIA' when 2 then 'ATENDIDO'"
                          " when 3 then 'REJEITADO' else 'DIGITADO' end")
        .arg(id);
}

// The three hierarchy positions of a request, each the first row of the family's source that holds it;
// only a chosen position is looked up, and a request without it is left out.
void Posicoes(db::ConsultaMontada &q, const FiltroAcompanhamento &f, const QString &fonte)
{
    const struct {
        int chave;
        const char *alias, *param, *condicao;
    } posicoes[] = {{f.idGecom, "GR", "gr", "H.idTipoCargo = 5"},
                    {f.idSucre, "SU", "su", "H.idTipoCargo in (3, 4)"},
                    {f.idTecnicoVenda, "TV", "tv", "H.idCargo = 266"}};
    for (const auto &p : posicoes) {
        if (p.chave == 0)
            continue;
        q.texto(QStringLiteral(" join lateral (%1 and %2 limit 1) %3 on %3.idFuncionario = :%4")
                    .arg(fonte, QLatin1String(p.condicao), QLatin1String(p.alias), QLatin1String(p.param)));
        q.valor(QLatin1String(p.param), p.chave);
    }
}

// Period and places, the same in every family; `adesao` is the family's adhesion date. The summaries do
// not join the requesting user (see Comuns): a request without one is left out all the same.
void Filtros(db::ConsultaMontada &q, const FiltroAcompanhamento &f, Modo m, const QString &adesao)
{
    const QString data = f.porSolicitacao ? QStringLiteral("S.dtSolicitacao") : adesao;
    q.texto(QStringLiteral(" and %1 >= :ini and %1 < :fim").arg(data));
    if (m == Modo::Resumo)
        q.texto(QStringLiteral(" and S.idUsuarioSolicita is not null"));
    q.periodo(f.inicio, f.fim);
    q.locais(f.idRegional, f.idFilialAdm, f.idFilial);
}

// The columns of a selected request, the same in every family: its family (1 sale, 2 add-on, 3 migration),
// the sale and its after-sales status, the open rejection, and the plan value of a migration; the
// listing adds the texts it shows. Values, printing and booklets are read afterwards for the whole set.
QString Colunas(Modo m, int familia, const QString &cdContrato, const QString &adesao, const QString &venda,
                const QString &posVenda, const QString &plano, const QString &cargo)
{
    // The columns every row has come first and the texts last: a row's later columns are found by walking
    // past those before them, and the listing reads its rows several times.
    QString c = QStringLiteral("select %1 as kFamilia, S.idSolicitacao, S.idFilial, S.idOperacao, ST.idStatus, RJ.flRejeitada,"
                               " %2 as cdContrato, %3 as dtAdesao, %4 as idVenda, %5 as idPosVendaStatus, %6 as vlPlano")
                    .arg(familia)
                    .arg(cdContrato, adesao, venda, posVenda, plano);
    if (m == Modo::Listagem)
        c += QStringLiteral(", S.dtSolicitacao, S.dtAtendida, trim(P.nmPessoa) as nmPessoa, trim(O.nmOperacao) as nmOperacao,"
                            " %1 as Cargo")
                 .arg(cargo);
    return c;
}

// Joins every family shares: the requesting user (the summaries only need that there is one: every user is
// a person), the kind, the branch as the user sees it, and whether the request has an open rejection.
QString Comuns(Modo m)
{
    return QStringLiteral("%1 join cpdOperacao O on O.idOperacao = S.idOperacao"
                          " join vwVisibilidadeFilialUsuario F on F.idFilial = S.idFilial and F.idUsuario = :usr"
                          " cross join lateral (select %2 as flRejeitada) RJ")
        .arg(m == Modo::Listagem ? QStringLiteral(" join tbgPessoa P on P.idPessoa = S.idUsuarioSolicita") : QString(),
             QLatin1String(kRejeitada));
}

// The seller's current position: the listing shows it, the summaries only need that the seller is an employee
// (the view has one row per employee).
QString Vendedor(Modo m, const QString &idFuncionario)
{
    return m == Modo::Listagem
        ? QStringLiteral(" join dbFolha.vwUltimaCarreiraFuncionario UC on UC.idFuncionario = %1").arg(idFuncionario)
        : QStringLiteral(" join dbFolha.folFuncionario UC on UC.idFuncionario = %1").arg(idFuncionario);
}

void FamiliaVenda(db::ConsultaMontada &q, const FiltroAcompanhamento &f, Modo m)
{
    q.texto(Colunas(m, 1, QStringLiteral("V.cdContrato"), QStringLiteral("V.dtVenda"), QStringLiteral("V.idVenda"),
                    QStringLiteral("PV.idPosVendaStatus"), QStringLiteral("null::numeric"), QStringLiteral("trim(UC.Cargo)")));
    q.texto(QStringLiteral(" from cpdSolicitacao S"
                           " join comVenda V on V.idSolicitacao = S.idSolicitacao and not V.flExcluida"));
    q.texto(Comuns(m));
    q.texto(Vendedor(m, QStringLiteral("V.idFuncionario")));
    q.texto(QStringLiteral(" left join comPosVenda PV on PV.idVenda = V.idVenda"));
    // Status 5 is the after-sales conclusion without audit (7 or 8), in the listing and the summaries alike.
    q.texto(QStringLiteral(" cross join lateral (select case when PV.idPosVendaStatus = 1 then 4"
                           " when PV.idPosVendaStatus in (7, 8) then 5 when S.dtAtendida is not null then 2"
                           " when RJ.flRejeitada then 3 else 1 end as idStatus) ST"));
    Posicoes(q, f, QStringLiteral("select H.idFuncionario from vwHistoricoHierarquiaVenda H"
                                  " join dbFolha.folFuncionario FF on FF.idFuncionario = H.idFuncionario"
                                  " where H.idVenda = V.idVenda"));
    q.texto(QStringLiteral(" where not O.flSolicitacao"));
    Filtros(q, f, m, QStringLiteral("V.dtVenda"));
}

void FamiliaAditivo(db::ConsultaMontada &q, const FiltroAcompanhamento &f, Modo m)
{
    q.texto(Colunas(m, 2, QStringLiteral("C.cdContrato"), QStringLiteral("C.dtAdesao"), QStringLiteral("null::integer"),
                    QStringLiteral("null::integer"), QStringLiteral("null::numeric"), QStringLiteral("''")));
    q.texto(QStringLiteral(" from cpdSolicitacao S join cntContrato C on C.idContrato = S.idContrato"));
    q.texto(Comuns(m));
    q.texto(QStringLiteral(" cross join lateral (select case when S.dtAtendida is not null then 2 when RJ.flRejeitada then 3 else 1 end"
                           " as idStatus) ST"));
    Posicoes(q, f, QStringLiteral("select H.idFuncionario from vwHistoricoHierarquiaAditivo H"
                                  " join dbFolha.folFuncionario FF on FF.idFuncionario = H.idFuncionario"
                                  " join vwVendaAditivo VA on VA.idCpdAditivo = H.idCPDAditivo"
                                  " where VA.idSolicitacao = S.idSolicitacao"));
    q.texto(QStringLiteral(" where S.idOperacao = 10"
                           " and exists (select 1 from cpdAditivo A where A.idSolicitacao = S.idSolicitacao and A.flInclusao)"));
    Filtros(q, f, m, QStringLiteral("C.dtAdesao"));
}

void FamiliaMigracao(db::ConsultaMontada &q, const FiltroAcompanhamento &f, Modo m)
{
    q.texto(Colunas(m, 3, QStringLiteral("C.cdContrato"), QStringLiteral("C.dtAdesao"), QStringLiteral("null::integer"),
                    QStringLiteral("null::integer"), QStringLiteral("PL.vlServico"), QStringLiteral("trim(UC.Cargo)")));
    q.texto(QStringLiteral(" from cpdSolicitacao S join cntContrato C on C.idContrato = S.idContrato"
                           " join cpdAlteracaoContratual AC on AC.idSolicitacao = S.idSolicitacao and AC.flMigracao"));
    q.texto(Comuns(m));
    // The seller of the contract's main plan (MP); the value of the plan migrated to (the first service of
    // its name), from the catalogue read once.
    q.texto(QStringLiteral(" join MP on MP.idContrato = C.idContrato"));
    q.texto(Vendedor(m, QStringLiteral("MP.idFuncionario")));
    q.texto(QStringLiteral(" left join (select distinct on (CS.dsServico) CS.dsServico, CS.vlServico from cntServico CS"
                           "  order by CS.dsServico, CS.idServico) PL on PL.dsServico = AC.dsPlanoPara"));
    q.texto(QStringLiteral(" cross join lateral (select case when S.dtAtendida is not null then 2 when RJ.flRejeitada then 3 else 1 end"
                           " as idStatus) ST"));
    Posicoes(q, f, QStringLiteral("select H.idFuncionario from fnHierarquiaFuncionario(MP.idFuncionario) H where true"));
    q.texto(QStringLiteral(" where S.idOperacao = 3"));
    Filtros(q, f, m, QStringLiteral("C.dtAdesao"));
}

// The selected requests of the three families, each kept apart (TV sales, TA add-ons, TM migrations) and
// all together as T (the families never share a row: each is of its own request kinds, one row per
// request), restricted to the checked kinds and statuses when `filtra`.
void Familias(db::ConsultaMontada &q, const FiltroAcompanhamento &f, Modo m, bool filtra)
{
    q.valor(QStringLiteral("usr"), f.idUsuario);
    // The seller of each main plan of the contracts of the period's migrations, read once for them all.
    q.texto(QStringLiteral("MP as (select distinct on (SC.idContrato) SC.idContrato, SC.idFuncionario from cntServicoContrato SC"
                           " join cntServico SS on SS.idServico = SC.idServico and SS.flUnico"
                           " where SC.idContrato in (select S.idContrato from cpdSolicitacao S"
                           "  join cntContrato C on C.idContrato = S.idContrato where S.idOperacao = 3 and %1 >= :ini and %1 < :fim)"
                           " order by SC.idContrato, SC.idServicoContrato)")
                .arg(f.porSolicitacao ? QStringLiteral("S.dtSolicitacao") : QStringLiteral("C.dtAdesao")));
    const struct {
        const char *nome;
        void (*familia)(db::ConsultaMontada &, const FiltroAcompanhamento &, Modo);
    } familias[] = {{"TV", FamiliaVenda}, {"TA", FamiliaAditivo}, {"TM", FamiliaMigracao}};
    for (const auto &fa : familias) {
        q.texto(QStringLiteral(", %1 as materialized (select T.* from (").arg(QLatin1String(fa.nome)));
        fa.familia(q, f, m);
        q.texto(QStringLiteral(") T where true"));
        if (filtra) {
            q.lista(QStringLiteral("T.idOperacao"), QStringLiteral("tipos"), f.tipos);
            q.lista(QStringLiteral("T.idStatus"), QStringLiteral("status"), f.status);
        }
        q.texto(QStringLiteral(")"));
    }
    q.texto(QStringLiteral(", T as not materialized (select * from TV union all select * from TA union all select * from TM)"));
}

// The service value of the sales (VV) and of the add-ons (VA): the detail rows joined to the set (one row
// per sale in TV, one per request in TA) and summed once, so the planner sees the set's size and joins the
// tables whole instead of looking each sale up. The sums run over the rows sorted by sale or request (a sum
// over each one's rows, its first row kept): grouped in a hash table, the planner cannot know how many
// sales or requests the set holds, and a year's sales outgrow the memory and go to disk.
const char *const kValores =
    ", VV as (select distinct on (TV.idVenda) TV.idVenda, sum(CS.vlServico) over (partition by TV.idVenda) as vlServico from TV"
    "  join comServicoVenda SV on SV.idVenda = TV.idVenda"
    "  join cntServico CS on CS.idServico = SV.idServico)"
    ", VA as (select distinct on (TA.idSolicitacao) TA.idSolicitacao, sum(CS.vlServico) over (partition by TA.idSolicitacao) as vlServico"
    "  from TA join cpdAditivo A on A.idSolicitacao = TA.idSolicitacao"
    "  join cntServico CS on CS.idServico = A.idServico)";

// A row's service value after the joins of kValores.
const char *const kValor =
    "case T.kFamilia when 1 then VV.vlServico when 2 then VA.vlServico else T.vlPlano end";
const char *const kJuntaValores =
    " left join VV on VV.idVenda = T.idVenda left join VA on VA.idSolicitacao = T.idSolicitacao";

// The listed contracts (K), read once from the requests T for the printing events and the booklets: each
// contract and whether it has a sale in the set.
const char *const kContratos =
    ", K as (select T.cdContrato, bool_or(T.kFamilia = 1) as flVenda from T where T.cdContrato is not null group by T.cdContrato)";

// The contracts' booklet-printing events (histories of type 8 or 9) for the sales of T: per contract, their
// dates in ascending order and, at each, the date of the latest event (greatest history key) among those on
// or after it. A sale's printing is then found by a binary search of its date in the contract's dates
// (Posicao), without sorting the sales.
const char *const kImpressao =
    ", HI as (select X.cdContrato, array_agg(X.dt order by X.dt) as datas, array_agg(HM.dtHistorico order by X.dt) as impressos"
    "  from (select H.cdContrato, H.dtHistorico as dt,"
    "   max(H.idHistoricoContrato) over (partition by H.cdContrato order by H.dtHistorico desc) as idMaior"
    "   from cntHistoricoContrato H where H.idTipoHistorico in (8, 9) and H.dtHistorico is not null"
    "    and H.cdContrato in (select K.cdContrato from K where K.flVenda)) X"
    "  join cntHistoricoContrato HM on HM.idHistoricoContrato = X.idMaior group by X.cdContrato)";

// The place (from 1) in the ascending timestamps %2 of the first one on or after %1: width_bucket counts
// those at or before its value, and a timestamp has microseconds, so one microsecond earlier counts those
// strictly before. Past the end (none on or after) the array yields null.
QString Posicao(const QString &data, const QString &datas)
{
    return QStringLiteral("width_bucket(%1 - interval '1 microsecond', %2) + 1").arg(data, datas);
}

QString Data(const QString &coluna)
{
    return QStringLiteral("to_char(%1, 'DD/MM/YYYY')").arg(coluna);
}

} // namespace

db::ConsultaMontada ConsultaAcompanhamento(const FiltroAcompanhamento &f)
{
    // The kinds and statuses restrict the requests T; values, printing and the delivered booklet are
    // attached after them.
    db::ConsultaMontada q(QStringLiteral("with "));
    Familias(q, f, Modo::Listagem, true);
    q.texto(QLatin1String(kValores));
    q.texto(QLatin1String(kContratos));
    q.texto(QLatin1String(kImpressao));
    // The booklets delivered to the listed contracts, per contract in delivery order (date, then key): their
    // dates, documents and deliverers' names (read here for the deliveries, not for every row of the listing).
    // A row of T shows the first delivered on or after its adhesion.
    const char *const ordem = "order by D.dtEntregue, D.idDocumentoEntregue";
    q.texto(QStringLiteral(
        ", EA as (select CE.cdContrato, array_agg(D.dtEntregue %1) as datas, array_agg(trim(TD.nmDocumento) %1) as documentos,"
        "  array_agg(trim(UP.nmPessoa) %1) as usuarios"
        "  from cntDocumentosEntregues D"
        "  left join segUsuario SU on SU.idPessoa = D.idUsuarioEntregou left join tbgPessoa UP on UP.idPessoa = SU.idPessoa"
        "  join cntContrato CE on CE.idContrato = D.idContrato"
        "  join cntTipoDocumentoEntregue TD on TD.idTipo = D.idTipo"
        "  join tbgPessoa PR on PR.idPessoa = D.idPessoaRecebeu"
        "  where trim(TD.nmDocumento) = 'Carnê' and CE.cdContrato in (select K.cdContrato from K) group by CE.cdContrato)")
                .arg(QLatin1String(ordem)));
    q.texto(QStringLiteral(
        // The branches the user sees: each one's place in the order by name (rk) and in their list by key (ix),
        // and that list's names (N), which the rows take after they are sorted.
        ", FR as (select F.idFilial, dense_rank() over (order by F.nmFilial) as rk, row_number() over (order by F.idFilial) as ix,"
        "  F.nmFilial, F.nmRegional from vwVisibilidadeFilialUsuario F where F.idUsuario = :usr)"
        ", N as (select array_agg(FR.nmFilial order by FR.ix) as filiais, array_agg(FR.nmRegional order by FR.ix) as regionais from FR)"));
    // The rows sorted as they are read (Z) carry keys, dates and values; the texts made of them (the branch's
    // names, dates, statuses) come after the sort, so that fewer bytes go through it.
    q.texto(QStringLiteral(
        ", Z as (select"
        // By branch name, status name (ATENDIDO, AUDITADO, CONCLUÍDO SEM AUDITORIA, DIGITADO, REJEITADO) and contract
        // (an integer, nulls last), as one bigint key: the sort then compares a single value. The request tells
        // the rows of one contract apart, so the listing can be read in batches in this order. Both come first in
        // the row, where the sort finds them without walking past the texts.
        " ((FR.rk * 8 + case T.idStatus when 2 then 1 when 4 then 2 when 5 then 3 when 3 then 5 else 4 end) * 2"
        "  + (T.cdContrato is null)::integer) * 4294967296 + coalesce(T.cdContrato, 0)::bigint + 2147483648 as kOrdem,"
        " T.idSolicitacao, FR.ix, T.cdContrato, T.dtAdesao, T.dtSolicitacao, T.dtAtendida, T.nmPessoa, T.nmOperacao, T.idOperacao,"
        " T.idStatus, %1 as vlServico, T.kFamilia, T.idPosVendaStatus, T.flRejeitada, IMP.dtHistorico as dtImpresso,"
        " EA.datas[EN.n] as dtEntregue, EA.documentos[EN.n] as nmDocumento, EA.usuarios[EN.n] as nmUsuarioEntrega, T.Cargo"
        " from T join FR on FR.idFilial = T.idFilial")
                .arg(QLatin1String(kValor)));
    q.texto(QLatin1String(kJuntaValores));
    q.texto(QStringLiteral(
        // The printing of a sale and the booklet of a row, each looked up in its contract's dates.
        " left join HI on HI.cdContrato = T.cdContrato and T.kFamilia = 1"
        " cross join lateral (select HI.impressos[%1] as dtHistorico) IMP"
        " left join EA on EA.cdContrato = T.cdContrato"
        " cross join lateral (select %2 as n) EN"
        " order by kOrdem, T.idSolicitacao)")
                .arg(Posicao(QStringLiteral("T.dtAdesao"), QStringLiteral("HI.datas")),
                     Posicao(QStringLiteral("T.dtAdesao"), QStringLiteral("EA.datas"))));
    q.texto(QStringLiteral(
        " select (select N.regionais from N)[Z.ix] as nmRegional, (select N.filiais from N)[Z.ix] as nmFilial, Z.cdContrato,"
        " %1 as dtAdesao, %2 as dtSolicitacao, %3 as dtAtendida, Z.nmPessoa, Z.nmOperacao, Z.idOperacao, Z.idStatus, %4 as nmStatus,"
        " Z.vlServico,"
        " case when Z.kFamilia <> 1 then 'SEM INFORMAÇÃO' when Z.dtImpresso is not null then 'IMPRESSO'"
        "  when Z.idPosVendaStatus = 6 then 'REJEITADO PELO TELEMARKETING'"
        "  when Z.dtAtendida is null and Z.flRejeitada then 'REJEITADO PELO CPD'"
        "  when Z.idPosVendaStatus is not null then 'PENDENTE IMPRESSÃO' else 'SEM INFORMAÇÃO' end as nmImpresso,"
        " %5 as dtImpresso, %6 as dtEntregue, Z.nmDocumento, Z.nmUsuarioEntrega, Z.Cargo, Z.kOrdem, Z.idSolicitacao"
        " from Z order by Z.kOrdem, Z.idSolicitacao")
                .arg(Data(QStringLiteral("Z.dtAdesao")), Data(QStringLiteral("Z.dtSolicitacao")), Data(QStringLiteral("Z.dtAtendida")),
                     NomeStatus(QStringLiteral("Z.idStatus")), Data(QStringLiteral("Z.dtImpresso")), Data(QStringLiteral("Z.dtEntregue"))));
    return q;
}

const QStringList &ChavesAcompanhamento()
{
    static const QStringList k{QStringLiteral("kOrdem"), QStringLiteral("idSolicitacao")};
    return k;
}

db::ConsultaMontada ConsultaResumoAcompanhamento(const FiltroAcompanhamento &f, bool valor)
{
    const QString tipo = valor ? QStringLiteral("numeric") : QStringLiteral("bigint");
    QString colunas;
    const struct { int id; const char *nome; } status[] = {
        {kDigitado, "DIGITADO"}, {kAtendido, "ATENDIDO"}, {kRejeitado, "REJEITADO"}, {kAuditado, "AUDITADO"},
        {kConcluidoSemAuditoria, "CONCLUÍDO SEM AUDITORIA"}, {kPendenteImpressao, "PENDENTE IMPRESSÃO"}};
    for (const auto &s : status)
        colunas += QStringLiteral(", sum(case when X.idStatus = %1 then X.m end)::%2 as \"%3\"")
                       .arg(s.id).arg(tipo, QString::fromUtf8(s.nome));
    // The requests of the period and places, whatever kinds and statuses are checked: those checked are
    // counted (or their values summed) per branch and status, and every pending sale (after-sales record but
    // the telemarketing's rejection, no printing; one row per sale) as pending printing; then the branches'
    // names. A value is the sum of the services of the sale or add-on (null without any), read by joining the
    // detail rows and summing them per branch and status, or the migration's plan value.
    db::ConsultaMontada q(QStringLiteral("with "));
    Familias(q, f, Modo::Resumo, false);
    const QString pendente = QStringLiteral(
        " where TV.idPosVendaStatus <> 6 and not exists (select 1 from cntHistoricoContrato H"
        "  where H.cdContrato = TV.cdContrato and H.idTipoHistorico in (8, 9) and H.dtHistorico >= TV.dtAdesao)");
    auto escolhidos = [&](const QString &t) {
        q.lista(t + QStringLiteral(".idOperacao"), QStringLiteral("tipos"), f.tipos);
        q.lista(t + QStringLiteral(".idStatus"), QStringLiteral("status"), f.status);
    };
    if (valor) {
        const char *const servicosVenda =
            " left join comServicoVenda SV on SV.idVenda = TV.idVenda left join cntServico CS on CS.idServico = SV.idServico";
        q.texto(QStringLiteral(", X as (select TV.idFilial, TV.idStatus, sum(CS.vlServico) as m from TV%1 where true")
                    .arg(QLatin1String(servicosVenda)));
        escolhidos(QStringLiteral("TV"));
        q.texto(QStringLiteral(" group by TV.idFilial, TV.idStatus"
                               " union all select TA.idFilial, TA.idStatus, sum(CS.vlServico) from TA"
                               "  left join cpdAditivo A on A.idSolicitacao = TA.idSolicitacao"
                               "  left join cntServico CS on CS.idServico = A.idServico where true"));
        escolhidos(QStringLiteral("TA"));
        q.texto(QStringLiteral(" group by TA.idFilial, TA.idStatus"
                               " union all select TM.idFilial, TM.idStatus, sum(TM.vlPlano) from TM where true"));
        escolhidos(QStringLiteral("TM"));
        q.texto(QStringLiteral(" group by TM.idFilial, TM.idStatus"
                               " union all select TV.idFilial, %1, sum(CS.vlServico) from TV%2%3 group by TV.idFilial)")
                    .arg(kPendenteImpressao)
                    .arg(QLatin1String(servicosVenda), pendente));
    } else {
        q.texto(QStringLiteral(", X as (select T.idFilial, T.idStatus, count(*) as m from T where true"));
        escolhidos(QStringLiteral("T"));
        q.texto(QStringLiteral(" group by T.idFilial, T.idStatus"
                               " union all select TV.idFilial, %1, count(*) from TV%2 group by TV.idFilial)")
                    .arg(kPendenteImpressao)
                    .arg(pendente));
    }
    q.texto(QStringLiteral(" select F.nmFilial") + colunas
            + QStringLiteral(" from X join vwVisibilidadeFilialUsuario F on F.idFilial = X.idFilial and F.idUsuario = :usr"
                             " group by F.nmFilial order by F.nmFilial"));
    return q;
}

QStringList ColunasResumoAcompanhamento()
{
    return {QStringLiteral("DIGITADO"), QStringLiteral("ATENDIDO"), QStringLiteral("REJEITADO"), QStringLiteral("AUDITADO"),
            QStringLiteral("CONCLUÍDO SEM AUDITORIA"), QStringLiteral("PENDENTE IMPRESSÃO")};
}

QString SqlTiposAcompanhamento()
{
    return QStringLiteral("select idOperacao as id, nmOperacao as texto from cpdOperacao"
                          " where (not flSolicitacao or idOperacao in (3, 10)) and not flDesativado order by nmOperacao");
}

} // namespace cpdrel
