#include "backoffice/relatorios/AcompanhamentoSolicitacoes.h"

#include <QStringList>

namespace cpdrel {

namespace {

enum class Modo { Listagem, Resumo, Pendente };

// A request counts as rejected while one of its rejections is not corrected.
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

// Period and places, the same in every family; `adesao` is the family's adhesion date.
void Filtros(db::ConsultaMontada &q, const FiltroAcompanhamento &f, const QString &adesao)
{
    const QString data = f.porSolicitacao ? QStringLiteral("S.dtSolicitacao") : adesao;
    q.texto(QStringLiteral(" and %1 >= :ini and %1 < :fim").arg(data));
    q.periodo(f.inicio, f.fim);
    q.locais(f.idRegional, f.idFilialAdm, f.idFilial);
}

// The columns every family gives in the listing and the summaries.
QString Colunas(Modo m, const QString &regional, const QString &cdContrato, const QString &adesao,
                const QString &valor, const QString &impresso, const QString &dtImpresso, const QString &cargo)
{
    QString c = QStringLiteral("select S.idSolicitacao, F.nmFilial, trim(P.nmPessoa) as nmPessoa, %1 as cdContrato,"
                               " S.idOperacao, trim(O.nmOperacao) as nmOperacao, %2 as dtAdesao, S.dtSolicitacao,"
                               " ST.idStatus, %3 as nmStatus, %4 as vlServico")
                    .arg(cdContrato, adesao, NomeStatus(QStringLiteral("ST.idStatus")), valor);
    if (m == Modo::Listagem)
        c += QStringLiteral(", %1 as nmRegional, S.dtAtendida, %2 as nmImpresso, %3 as dtImpresso, %4 as Cargo")
                 .arg(regional, impresso, dtImpresso, cargo);
    return c;
}

// Joins every family shares: the requesting user, the kind, and the branch as the user sees it.
const char *const kComuns =
    " join tbgPessoa P on P.idPessoa = S.idUsuarioSolicita"
    " join cpdOperacao O on O.idOperacao = S.idOperacao"
    " join vwVisibilidadeFilialUsuario F on F.idFilial = S.idFilial and F.idUsuario = :usr";

// The booklet-printing event of a sale: the latest history of type 8 or 9 on or after the sale.
const char *const kImpressao =
    " left join lateral (select H.dtHistorico from cntHistoricoContrato H"
    "  where H.cdContrato = V.cdContrato and H.dtHistorico >= V.dtVenda and H.idTipoHistorico in (8, 9)"
    "  order by H.idHistoricoContrato desc limit 1) IMP on true";

void FamiliaVenda(db::ConsultaMontada &q, const FiltroAcompanhamento &f, Modo m)
{
    const QString valor = QStringLiteral(
        "(select sum(CS.vlServico) from comServicoVenda SV join cntServico CS on CS.idServico = SV.idServico"
        " where SV.idVenda = V.idVenda)");
    if (m == Modo::Pendente)
        q.texto(QStringLiteral("select F.nmFilial, V.idVenda, %1 as vlServico").arg(valor));
    else
        q.texto(Colunas(m, QStringLiteral("F.nmRegional"), QStringLiteral("V.cdContrato"), QStringLiteral("V.dtVenda"), valor,
                        QStringLiteral("case when IMP.dtHistorico is not null then 'IMPRESSO'"
                                       " when PV.idPosVendaStatus = 6 then 'REJEITADO PELO TELEMARKETING'"
                                       " when S.dtAtendida is null and %1 then 'REJEITADO PELO CPD'"
                                       " when PV.idPosVendaStatus is not null then 'PENDENTE IMPRESSÃO'"
                                       " else 'SEM INFORMAÇÃO' end")
                            .arg(QLatin1String(kRejeitada)),
                        QStringLiteral("IMP.dtHistorico"), QStringLiteral("trim(UC.Cargo)")));
    q.texto(QStringLiteral(" from cpdSolicitacao S"
                           " join comVenda V on V.idSolicitacao = S.idSolicitacao and not V.flExcluida"));
    q.texto(QLatin1String(kComuns));
    q.texto(QStringLiteral(" join tbgFilial FI on FI.idFilial = S.idFilial"
                           " join dbFolha.vwUltimaCarreiraFuncionario UC on UC.idFuncionario = V.idFuncionario"
                           " left join comPosVenda PV on PV.idVenda = V.idVenda"));
    // Status 5 is the after-sales conclusion without audit (7 or 8), in the listing and the summaries alike.
    q.texto(QStringLiteral(" cross join lateral (select case when PV.idPosVendaStatus = 1 then 4"
                           " when PV.idPosVendaStatus in (7, 8) then 5 when S.dtAtendida is not null then 2"
                           " when %1 then 3 else 1 end as idStatus) ST")
                .arg(QLatin1String(kRejeitada)));
    if (m != Modo::Resumo)
        q.texto(QLatin1String(kImpressao));
    Posicoes(q, f, QStringLiteral("select H.idFuncionario from vwHistoricoHierarquiaVenda H"
                                  " join dbFolha.folFuncionario FF on FF.idFuncionario = H.idFuncionario"
                                  " where H.idVenda = V.idVenda"));
    q.texto(QStringLiteral(" where not O.flSolicitacao"));
    if (m == Modo::Pendente)
        q.texto(QStringLiteral(" and IMP.dtHistorico is null and PV.idPosVendaStatus is not null and PV.idPosVendaStatus <> 6"));
    Filtros(q, f, QStringLiteral("V.dtVenda"));
}

void FamiliaAditivo(db::ConsultaMontada &q, const FiltroAcompanhamento &f, Modo m)
{
    q.texto(Colunas(m, QStringLiteral("F.nmRegional"), QStringLiteral("C.cdContrato"), QStringLiteral("C.dtAdesao"),
                    QStringLiteral("(select sum(CS.vlServico) from cpdAditivo A join cntServico CS on CS.idServico = A.idServico"
                                   " where A.idSolicitacao = S.idSolicitacao)"),
                    QStringLiteral("'SEM INFORMAÇÃO'"), QStringLiteral("null::timestamp"), QStringLiteral("''")));
    q.texto(QStringLiteral(" from cpdSolicitacao S join cntContrato C on C.idContrato = S.idContrato"));
    q.texto(QLatin1String(kComuns));
    q.texto(QStringLiteral(" cross join lateral (select case when S.dtAtendida is not null then 2 when %1 then 3 else 1 end"
                           " as idStatus) ST")
                .arg(QLatin1String(kRejeitada)));
    Posicoes(q, f, QStringLiteral("select H.idFuncionario from vwHistoricoHierarquiaAditivo H"
                                  " join dbFolha.folFuncionario FF on FF.idFuncionario = H.idFuncionario"
                                  " join vwVendaAditivo VA on VA.idCpdAditivo = H.idCPDAditivo"
                                  " where VA.idSolicitacao = S.idSolicitacao"));
    q.texto(QStringLiteral(" where S.idOperacao = 10"
                           " and exists (select 1 from cpdAditivo A where A.idSolicitacao = S.idSolicitacao and A.flInclusao)"));
    Filtros(q, f, QStringLiteral("C.dtAdesao"));
}

void FamiliaMigracao(db::ConsultaMontada &q, const FiltroAcompanhamento &f, Modo m)
{
    q.texto(Colunas(m, QStringLiteral("F.nmRegional"), QStringLiteral("C.cdContrato"), QStringLiteral("C.dtAdesao"),
                    QStringLiteral("(select CS.vlServico from cntServico CS where CS.dsServico = AC.dsPlanoPara"
                                   " order by CS.idServico limit 1)"),
                    QStringLiteral("'SEM INFORMAÇÃO'"), QStringLiteral("null::timestamp"), QStringLiteral("trim(UC.Cargo)")));
    q.texto(QStringLiteral(" from cpdSolicitacao S join cntContrato C on C.idContrato = S.idContrato"
                           " join cpdAlteracaoContratual AC on AC.idSolicitacao = S.idSolicitacao and AC.flMigracao"));
    q.texto(QLatin1String(kComuns));
    // The seller of the contract's main plan.
    q.texto(QStringLiteral(" join tbgFilial FI on FI.idFilial = S.idFilial"
                           " join lateral (select SC.idFuncionario from cntServicoContrato SC"
                           "  join cntServico SS on SS.idServico = SC.idServico and SS.flUnico"
                           "  where SC.idContrato = C.idContrato order by SC.idServicoContrato limit 1) MP on true"
                           " join dbFolha.vwUltimaCarreiraFuncionario UC on UC.idFuncionario = MP.idFuncionario"));
    q.texto(QStringLiteral(" cross join lateral (select case when S.dtAtendida is not null then 2 when %1 then 3 else 1 end"
                           " as idStatus) ST")
                .arg(QLatin1String(kRejeitada)));
    Posicoes(q, f, QStringLiteral("select H.idFuncionario from fnHierarquiaFuncionario(MP.idFuncionario) H where true"));
    q.texto(QStringLiteral(" where S.idOperacao = 3"));
    Filtros(q, f, QStringLiteral("C.dtAdesao"));
}

void Familias(db::ConsultaMontada &q, const FiltroAcompanhamento &f, Modo m)
{
    q.valor(QStringLiteral("usr"), f.idUsuario);
    q.texto(QStringLiteral("("));
    FamiliaVenda(q, f, m);
    // The families never share a row: each is of its own request kinds, one row per request.
    q.texto(QStringLiteral(" union all "));
    FamiliaAditivo(q, f, m);
    q.texto(QStringLiteral(" union all "));
    FamiliaMigracao(q, f, m);
    q.texto(QStringLiteral(") T where true"));
    q.lista(QStringLiteral("T.idOperacao"), QStringLiteral("tipos"), f.tipos);
    q.lista(QStringLiteral("T.idStatus"), QStringLiteral("status"), f.status);
}

QString Data(const QString &coluna)
{
    return QStringLiteral("to_char(%1, 'DD/MM/YYYY')").arg(coluna);
}

} // namespace

db::ConsultaMontada ConsultaAcompanhamento(const FiltroAcompanhamento &f)
{
    // The kinds and statuses restrict the requests T; the delivered booklet is attached after them.
    db::ConsultaMontada q(QStringLiteral("with T as materialized (select T.* from "));
    Familias(q, f, Modo::Listagem);
    // The booklets delivered to the listed contracts, each with the date of the one delivered before it:
    // the first delivered on or after a date is the one delivered then or later whose previous came before.
    q.texto(QStringLiteral(
        "), B as (select CE.cdContrato, D.dtEntregue, trim(TD.nmDocumento) as nmDocumento, D.idUsuarioEntregou,"
        "  lag(D.dtEntregue) over (partition by CE.cdContrato order by D.dtEntregue, D.idDocumentoEntregue) as dtAnterior"
        "  from cntDocumentosEntregues D"
        "  join cntContrato CE on CE.idContrato = D.idContrato"
        "  join cntTipoDocumentoEntregue TD on TD.idTipo = D.idTipo"
        "  join tbgPessoa PR on PR.idPessoa = D.idPessoaRecebeu"
        "  where trim(TD.nmDocumento) = 'Carnê' and CE.cdContrato in (select T.cdContrato from T))"));
    q.texto(QStringLiteral(
        " select T.nmRegional, T.nmFilial, T.cdContrato, %1 as dtAdesao, %2 as dtSolicitacao, %3 as dtAtendida,"
        " T.nmPessoa, T.nmOperacao, T.idOperacao, T.idStatus, T.nmStatus, T.vlServico, T.nmImpresso, %4 as dtImpresso,"
        " %5 as dtEntregue, B.nmDocumento, trim(U.nmUsuario) as nmUsuarioEntrega, T.Cargo"
        " from T left join B on B.cdContrato = T.cdContrato and B.dtEntregue >= T.dtAdesao"
        "  and (B.dtAnterior is null or B.dtAnterior < T.dtAdesao)"
        " left join vwUsuario U on U.idUsuario = B.idUsuarioEntregou"
        " order by T.nmFilial, T.nmStatus, T.cdContrato")
                .arg(Data(QStringLiteral("T.dtAdesao")), Data(QStringLiteral("T.dtSolicitacao")), Data(QStringLiteral("T.dtAtendida")),
                     Data(QStringLiteral("T.dtImpresso")), Data(QStringLiteral("B.dtEntregue"))));
    return q;
}

db::ConsultaMontada ConsultaResumoAcompanhamento(const FiltroAcompanhamento &f, bool valor)
{
    const QString medida = valor ? QStringLiteral("sum(vlServico)") : QStringLiteral("count(*)");
    const QString tipo = valor ? QStringLiteral("numeric") : QStringLiteral("bigint");
    QString colunas;
    const struct { int id; const char *nome; } status[] = {
        {kDigitado, "DIGITADO"}, {kAtendido, "ATENDIDO"}, {kRejeitado, "REJEITADO"}, {kAuditado, "AUDITADO"},
        {kConcluidoSemAuditoria, "CONCLUÍDO SEM AUDITORIA"}, {kPendenteImpressao, "PENDENTE IMPRESSÃO"}};
    for (const auto &s : status)
        colunas += QStringLiteral(", sum(case when X.idStatus = %1 then X.m end)::%2 as \"%3\"")
                       .arg(s.id).arg(tipo, QString::fromUtf8(s.nome));
    db::ConsultaMontada q(QStringLiteral("select X.nmFilial") + colunas + QStringLiteral(" from (select T.nmFilial, T.idStatus, ")
                          + medida + QStringLiteral(" as m from "));
    Familias(q, f, Modo::Resumo);
    q.texto(QStringLiteral(" group by T.nmFilial, T.idStatus"));
    // Pending printing: every pending sale of the period, whatever kinds and statuses are checked.
    q.texto(QStringLiteral(" union all select PE.nmFilial, %1, %2 as m from (select distinct Z.nmFilial, Z.idVenda, Z.vlServico from (")
                .arg(kPendenteImpressao)
                .arg(medida));
    FamiliaVenda(q, f, Modo::Pendente);
    q.texto(QStringLiteral(") Z) PE group by PE.nmFilial) X group by X.nmFilial order by X.nmFilial"));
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
