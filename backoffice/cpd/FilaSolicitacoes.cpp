#include "backoffice/cpd/FilaSolicitacoes.h"

#include "core/db/Query.h"

#include <QDateTime>

namespace cpd {

namespace {

// The sale requests: a pre-contract's request, its sale, the sale's type and contract.
const char *const kFilaVendas = R"(
select S.*, U.nmUsuario as nmUsuarioSolicita, FU.nmFilial as nmFilialUsuarioSolicita,
       coalesce(CV.idContrato, 0) as idContratoVenda, cast(V.cdContrato as varchar) as cdContrato,
       V.dtVenda as dtAdesao, F.idEmpresa, F.nmFilial, F.cdTelefones, FA.nmFilialAdministrativa,
       cast(O.nmOperacao as varchar) as nmOperacao,
       cast('TITULAR: ' || rtrim(coalesce(V.nmCliente, '')) as varchar) as dsDetalhes,
       V.idVenda, case when S.flAtendendo then 'SIM' else 'NÃO' end as flAte,
       coalesce((select to_char(FT.dtPago, 'DD/MM/YYYY')
                   from comFaturaVenda FV join cntFatura FT on FT.idFatura = FV.idFatura
                  where FV.idVenda = V.idVenda and FT.idTipoFatura = 14 and not FT.flExcluida
                  order by FV.idFatura limit 1), 'N') as AdesaoPaga,
       coalesce((select min(UV.idVevev) from segUsuarioVevev UV
                  where UV.idPessoa = S.idUsuarioSolicita and UV.idVevev in (179, 252, 254)), 0) as VevevTelemarketingComercial,
       O.flSolicitacao, 0 as flMigracao, V.idTipoVenda, 0 as flInclusao,
       coalesce(V.idPosVendaStatus, 0) as idPosVendaStatus,
       case when TV.flAtualizaFaturaVencidas then
            (select count(*) from cntFatura FP
               join cntContrato CP on CP.idContrato = FP.idContrato
              where CP.cdContrato = V.cdContrato and FP.idTipoFatura = 2 and not FP.flExcluida
                and FP.dtVencimento::date < V.dtVenda::date and FP.dtPago::date >= V.dtVenda::date)::integer
            else -1 end as PEAPaga,
       coalesce(PA.nmPessoa, '') as UsuarioAtende,
       TV.flAtualizaFaturaVencidas, TV.qtdFaturaAtualizar, coalesce(TV.flExigeBaixaEfetivacao, false) as flExigeBaixaEfetivacao,
       (select count(*) from comFaturaVenda FV join cntFatura FT on FT.idFatura = FV.idFatura
         where FV.idVenda = V.idVenda and FT.idTipoFatura = 2 and not FT.flExcluida and FT.dtPago is not null)::integer as QtdEfetivacaoPaga,
       false as flAlteraPlano
  from vwcpdSolicitacao S
  join comVenda V on V.idSolicitacao = S.idSolicitacao and not V.flExcluida
  join comTipoVenda TV on TV.idTipoVenda = V.idTipoVenda
  left join cntContrato CV on CV.cdContrato = V.cdContrato
  join cpdOperacao O on O.idOperacao = S.idOperacao
  join vwUsuario U on U.idUsuario = S.idUsuarioSolicita
  join tbgFilial FU on FU.idFilial = U.idFilial
  join tbgFilial F on F.idFilial = S.idFilial
  join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa
  left join vwPessoa PA on PA.idPessoa = S.idUsuarioAtende
 where not O.flSolicitacao)";

// The contract requests: booklets and boletos, cards, changes, copies, add-ons and attachments.
const char *const kFilaContratos = R"(
select S.*, U.nmUsuario as nmUsuarioSolicita, FU.nmFilial as nmFilialUsuarioSolicita,
       C.idContrato as idContratoVenda, cast(C.cdContrato as varchar) as cdContrato,
       case when S.idOperacao = 10 and A.flExclusao then C.dtAdesao
            when S.idOperacao = 10 and A.flAlteracao then A.dtAdesaoNova::timestamp
            when S.idOperacao = 10 and A.flInclusao then A.dtAdesao::timestamp
            else C.dtAdesao end as dtAdesao,
       F.idEmpresa, F.nmFilial, F.cdTelefones, FA.nmFilialAdministrativa,
       cast(case when S.idOperacao = 1 and CA.flCarne then 'Solicitação de Carnê'
                 when S.idOperacao = 1 and not CA.flCarne then 'Solicitação de Boleto'
                 when S.idOperacao = 3 and AC.flMigracao then 'Alteração Contratual - Migração'
                 when S.idOperacao = 10 and A.flExclusao then 'Exclusão de Aditivo'
                 when S.idOperacao = 10 and A.flAlteracao then 'Alteração de Aditivo'
                 else O.nmOperacao end as varchar) as nmOperacao,
       cast(case S.idOperacao
                 when 1 then CA.cdRefInicial || ' a ' || CA.cdRefFinal
                 when 3 then rtrim(AC.nmTitularDe)
                 when 2 then (select FT.cdReferencia from cpdCartao CC join cntFatura FT on FT.idFatura = CC.idFatura
                               where CC.idSolicitacao = S.idSolicitacao order by CC.idCartaoSolicitacao limit 1)
                 else '' end as varchar) as dsDetalhes,
       null::integer as idVenda, case when S.flAtendendo then 'SIM' else 'NÃO' end as flAte,
       case when S.idOperacao = 10 and A.flInclusao then
                 coalesce((select to_char(FT.dtPago, 'DD/MM/YYYY') from cntFatura FT where FT.idFatura = A.idFatura), 'N')
            when S.idOperacao = 3 and AC.flMigracao then
                 coalesce((select to_char(FT.dtPago, 'DD/MM/YYYY') from cntFatura FT where FT.idFatura = AC.idFaturaMigracao), 'N')
            else 'I' end as AdesaoPaga,
       coalesce((select min(UV.idVevev) from segUsuarioVevev UV
                  where UV.idPessoa = S.idUsuarioSolicita and UV.idVevev in (179, 252, 254)), 0) as VevevTelemarketingComercial,
       O.flSolicitacao, case when S.idOperacao = 3 and AC.flMigracao then 1 else 0 end as flMigracao,
       null::integer as idTipoVenda, case when coalesce(A.flInclusao, false) then 1 else 0 end as flInclusao,
       0 as idPosVendaStatus, -1 as PEAPaga,
       coalesce(PA.nmPessoa, '') as UsuarioAtende,
       null::boolean as flAtualizaFaturaVencidas, null::integer as qtdFaturaAtualizar, false as flExigeBaixaEfetivacao,
       0 as QtdEfetivacaoPaga, coalesce(AC.flAlteraPlano, false) as flAlteraPlano
  from vwcpdSolicitacao S
  left join cpdAditivo A on A.idCpdAditivo = S.idCpdAditivo
  left join lateral (select bool_or(X.flMigracao) as flMigracao, bool_or(X.flAlteraPlano) as flAlteraPlano,
                            max(X.idFaturaMigracao) as idFaturaMigracao,
                            (array_agg(X.nmTitularDe order by X.idAlteracaoContratual))[1] as nmTitularDe
                       from cpdAlteracaoContratual X where X.idSolicitacao = S.idSolicitacao) AC on true
  left join lateral (select X.flCarne, X.cdRefInicial, X.cdRefFinal from cpdCarne X
                      where X.idSolicitacao = S.idSolicitacao order by X.idCarne limit 1) CA on true
  join cntContrato C on C.idContrato = S.idContrato
  join cpdOperacao O on O.idOperacao = S.idOperacao
  join vwUsuario U on U.idUsuario = S.idUsuarioSolicita
  join tbgFilial FU on FU.idFilial = U.idFilial
  join tbgFilial F on F.idFilial = S.idFilial
  join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa
  left join vwPessoa PA on PA.idPessoa = S.idUsuarioAtende
 where O.flSolicitacao)";

// The conditions both selects share; contrato and adesao name each select's own column.
QString condicoesFila(const TFiltroFila &f, const QString &contrato, const QString &adesao)
{
    QString w;
    if (f.idSolicitacao != 0)
        w += QStringLiteral("\n   and S.idSolicitacao = cast(:idSolicitacao as integer)");
    if (f.idOperacao != 0)
        w += QStringLiteral("\n   and O.idOperacao = cast(:idOperacao as integer)");
    if (f.porContrato) {
        w += QStringLiteral("\n   and cast(%1 as varchar) = cast(:cdContrato as varchar)").arg(contrato);
    } else {
        if (f.idRegional > 0)
            w += QStringLiteral("\n   and F.idRegional = cast(:idRegional as integer)");
        if (f.idFilial > 0)
            w += QStringLiteral("\n   and S.idFilial = cast(:idFilial as integer)");
        switch (f.status) {
        case 0: w += QStringLiteral("\n   and S.dtAtendida is null and S.qtRejeicoes = 0"); break;
        case 1: w += QStringLiteral("\n   and S.dtAtendida is not null"); break;
        case 2: w += QStringLiteral("\n   and S.dtAtendida is null and S.dtRetorno is null and S.qtRejeicoes > 0"); break;
        default: break;
        }
    }
    if (f.porAdesao)
        w += QStringLiteral("\n   and %1 >= cast(:adesaoInicio as date) and %1 < cast(:adesaoFim as date) + 1").arg(adesao);
    if (!f.porContrato && f.inicio.isValid() && f.fim.isValid())
        w += QStringLiteral("\n   and S.dtSolicitacao >= cast(:inicio as date) and S.dtSolicitacao < cast(:fim as date) + 1");
    return w;
}

QString dataHoraFila(const QDateTime &d, const QString &formato) { return d.isValid() ? d.toString(formato) : QStringLiteral(" "); }

// A date or date-and-time text of the list read back (an unattended row's blank as 01/01/1900 08:00).
QDateTime lerDataFila(const QString &t, bool vazioComoBase)
{
    const QString s = t.simplified();
    if (s.isEmpty())
        return vazioComoBase ? QDateTime(QDate(1900, 1, 1), QTime(8, 0)) : QDateTime();
    QDateTime d = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy HH:mm"));
    if (!d.isValid())
        d = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return d;
}

// A blank (no date) sorts after every date.
int comparaDatasFila(const QDateTime &a, const QDateTime &b)
{
    if (!a.isValid() || !b.isValid())
        return int(!a.isValid()) - int(!b.isValid());
    return a < b ? -1 : (b < a ? 1 : 0);
}

int comparaNumerosFila(const QString &ta, const QString &tb)
{
    bool oka = false, okb = false;
    const qlonglong a = ta.trimmed().toLongLong(&oka), b = tb.trimmed().toLongLong(&okb);
    if (!oka || !okb) {
        if (oka != okb)
            return oka ? -1 : 1;   // a code before a blank
        return QString::compare(ta.trimmed(), tb.trimmed(), Qt::CaseInsensitive);
    }
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

QString EstadoAtualizacao(bool flAtualizaFaturaVencidas, bool temFlag, int PEAPaga, int qtdFaturaAtualizar)
{
    if (!temFlag || !flAtualizaFaturaVencidas)
        return QStringLiteral("I");
    return PEAPaga < qtdFaturaAtualizar ? QStringLiteral("N") : QStringLiteral("S");
}

QList<TLinhaFila> LeFila(db::Connection *conn, const TFiltroFila &f, const std::function<void(db::Query &)> &antesDeAbrir)
{
    db::Query q(conn);
    q.setSQL(QString::fromUtf8(kFilaVendas) + condicoesFila(f, QStringLiteral("V.cdContrato"), QStringLiteral("V.dtVenda"))
             + QStringLiteral("\nunion all\n") + QString::fromUtf8(kFilaContratos)
             + condicoesFila(f, QStringLiteral("C.cdContrato"), QStringLiteral("C.dtAdesao"))
             + QStringLiteral("\n order by dtRetorno desc nulls last, dtSolicitacao"));
    if (f.idSolicitacao != 0)
        q.bind(QStringLiteral("idSolicitacao"), f.idSolicitacao);
    if (f.idOperacao != 0)
        q.bind(QStringLiteral("idOperacao"), f.idOperacao);
    if (f.porContrato) {
        q.bind(QStringLiteral("cdContrato"), f.cdContrato);
    } else {
        if (f.idRegional > 0)
            q.bind(QStringLiteral("idRegional"), f.idRegional);
        if (f.idFilial > 0)
            q.bind(QStringLiteral("idFilial"), f.idFilial);
        if (f.inicio.isValid() && f.fim.isValid()) {
            q.bind(QStringLiteral("inicio"), f.inicio);
            q.bind(QStringLiteral("fim"), f.fim);
        }
    }
    if (f.porAdesao) {
        q.bind(QStringLiteral("adesaoInicio"), f.adesaoInicio);
        q.bind(QStringLiteral("adesaoFim"), f.adesaoFim);
    }
    if (antesDeAbrir)
        antesDeAbrir(q);
    q.open();

    QList<TLinhaFila> linhas;
    linhas.reserve(q.recordCount());
    const auto c = [&q](const char *n) { return q.fieldByName(QString::fromLatin1(n)); };
    const auto texto = [&c](const char *n) { return c(n).asString().trimmed(); };
    for (; !q.eof(); q.next()) {
        TLinhaFila l;
        l.idSolicitacao = c("idSolicitacao").asInteger();
        const QDateTime dtSolicitacao = c("dtSolicitacao").asDateTime();
        const bool atendida = !c("dtAtendida").isNull();
        const int qtRejeicoes = c("qtRejeicoes").asInteger();
        const bool retorno = !c("dtRetorno").isNull();
        l.Status = atendida ? 1 : (qtRejeicoes > 0 && !retorno ? 3 : (!retorno ? 0 : 2));
        l.Caption = dtSolicitacao.toString(QStringLiteral("dd/MM/yyyy  HH:mm"));
        l.dtAdesao = c("dtAdesao").isNull() ? QStringLiteral(" ")
                                            : QStringLiteral("    ") + c("dtAdesao").asDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        l.dtAtendida = dataHoraFila(c("dtAtendida").asDateTime(), QStringLiteral("dd/MM/yyyy HH:mm"));
        l.cdContrato = texto("cdContrato");
        l.nmFilialAdministrativa = texto("nmFilialAdministrativa");
        l.nmFilial = texto("nmFilial");
        l.nmOperacao = texto("nmOperacao");
        l.dsDetalhes = texto("dsDetalhes");
        l.nmFilialUsuarioSolicita = texto("nmFilialUsuarioSolicita");
        l.nmUsuarioSolicita = texto("nmUsuarioSolicita");
        l.UsuarioAtende = texto("UsuarioAtende");
        l.flAte = texto("flAte");
        l.AdesaoPaga = texto("AdesaoPaga");
        const bool venda = !c("flSolicitacao").asBoolean();
        l.PEAPaga = venda ? EstadoAtualizacao(c("flAtualizaFaturaVencidas").asBoolean(), !c("flAtualizaFaturaVencidas").isNull(),
                                              c("PEAPaga").asInteger(), c("qtdFaturaAtualizar").asInteger())
                          : QStringLiteral("I");
        l.VevevTelemarketingComercial = QString::number(c("VevevTelemarketingComercial").asInteger());
        l.idPosVendaStatus = QString::number(c("idPosVendaStatus").asInteger());
        l.idContrato = c("idContrato").isNull() ? QStringLiteral(" ") : QString::number(c("idContrato").asInteger());
        l.idOperacao = QString::number(c("idOperacao").asInteger());
        l.idEmpresa = texto("idEmpresa");
        l.idContratoVenda = texto("idContratoVenda");
        l.QtdFaturaAtualizar = texto("qtdFaturaAtualizar");
        l.flSolicitacao = venda ? QStringLiteral("N") : QStringLiteral("S");
        l.flMigracao = QString::number(c("flMigracao").asInteger());
        l.flInclusao = c("flInclusao").asInteger() == 1 ? QStringLiteral("S") : QStringLiteral("N");
        l.idFilial = texto("idFilial");
        l.dtSolicitacao = dtSolicitacao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        l.idUsuarioSolicita = c("idUsuarioSolicita").isNull() ? QStringLiteral(" ") : QString::number(c("idUsuarioSolicita").asInteger());
        l.qtOperacao = texto("qtOperacao");
        l.idVenda = texto("idVenda");
        l.flExigeBaixaEfetivacao = c("flExigeBaixaEfetivacao").asBoolean() ? QStringLiteral("1") : QStringLiteral("0");
        l.QtdEfetivacaoPaga = QString::number(c("QtdEfetivacaoPaga").asInteger());
        l.flAlteraPlano = c("flAlteraPlano").asBoolean() ? QStringLiteral("True") : QStringLiteral("False");
        linhas << l;
    }
    return linhas;
}

int ComparaLinhas(const TLinhaFila &a, const TLinhaFila &b, int coluna)
{
    switch (coluna) {
    case 0: return comparaDatasFila(lerDataFila(a.Caption, false), lerDataFila(b.Caption, false));
    case 1: return comparaDatasFila(lerDataFila(a.dtAdesao, false), lerDataFila(b.dtAdesao, false));
    case 2: return comparaDatasFila(lerDataFila(a.dtAtendida, true), lerDataFila(b.dtAtendida, true));
    case 3: return comparaNumerosFila(a.cdContrato, b.cdContrato);
    default:
        if (coluna >= 4 && coluna <= 13)
            return QString::compare(a.SubItem(coluna - 1), b.SubItem(coluna - 1), Qt::CaseInsensitive);
        return 0;
    }
}

} // namespace cpd
