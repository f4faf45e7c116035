#include "backoffice/cpd/FilaSolicitacoes.h"

#include "core/db/Query.h"

#include <QDateTime>

#include <algorithm>
#include <vector>

namespace cpd {

namespace {

// The queue reads each value of a row in the statement, as the list shows it: the details of the requests
// come from set reads over the requests selected (Sel), joined once, not looked up row by row, and the
// rows come unsorted with their sort keys (the list sorts them; a sort of the wide rows would spill).

// The requests the filter can select by their own columns, and the per-request reads over them.
const char *const kFilaComum = R"(
with Sel as materialized (select S.idSolicitacao from cpdSolicitacao S where true%1),
RJ as (select X.idSolicitacao from cpdRejeicao X join Sel on Sel.idSolicitacao = X.idSolicitacao
        where X.dtRetificada is null group by X.idSolicitacao),
UV as (select X.idPessoa, min(X.idVevev) as idVevev from segUsuarioVevev X where X.idVevev in (179, 252, 254) group by X.idPessoa),
FVV as (select FV.idVenda,
               (array_agg(FT.dtPago order by FV.idFatura) filter (where FT.idTipoFatura = 14))[1] as dtPagoAdesao,
               (count(*) filter (where FT.idTipoFatura = 2 and FT.dtPago is not null))::integer as qtEfetivacaoPaga
          from Sel join comVenda V on V.idSolicitacao = Sel.idSolicitacao
          join comFaturaVenda FV on FV.idVenda = V.idVenda
          join cntFatura FT on FT.idFatura = FV.idFatura and FT.idTipoFatura in (2, 14) and not FT.flExcluida
         group by FV.idVenda),
PEA as (select V.idVenda, count(*)::integer as qt
          from Sel join comVenda V on V.idSolicitacao = Sel.idSolicitacao
          join comTipoVenda T on T.idTipoVenda = V.idTipoVenda and T.flAtualizaFaturaVencidas
          join cntContrato CP on CP.cdContrato = V.cdContrato
          join cntFatura FP on FP.idContrato = CP.idContrato and FP.idTipoFatura = 2 and not FP.flExcluida
                           and FP.dtVencimento::date < V.dtVenda::date and FP.dtPago::date >= V.dtVenda::date
         group by V.idVenda),
AD as (select distinct on (X.idSolicitacao) X.idSolicitacao, X.flExclusao, X.flAlteracao, X.flInclusao, X.dtAdesao,
              X.dtAdesaoNova, X.idFatura
         from Sel join cpdAditivo X on X.idSolicitacao = Sel.idSolicitacao
        order by X.idSolicitacao, X.idCpdAditivo),
AC as (select X.idSolicitacao, bool_or(X.flMigracao) as flMigracao, bool_or(X.flAlteraPlano) as flAlteraPlano,
              max(X.idFaturaMigracao) as idFaturaMigracao,
              (array_agg(X.nmTitularDe order by X.idAlteracaoContratual))[1] as nmTitularDe
         from Sel join cpdAlteracaoContratual X on X.idSolicitacao = Sel.idSolicitacao
        group by X.idSolicitacao),
CA as (select distinct on (X.idSolicitacao) X.idSolicitacao, X.flCarne, X.cdRefInicial, X.cdRefFinal
         from Sel join cpdCarne X on X.idSolicitacao = Sel.idSolicitacao
        order by X.idSolicitacao, X.idCarne),
CC as (select distinct on (X.idSolicitacao) X.idSolicitacao, FT.cdReferencia
         from Sel join cpdCartao X on X.idSolicitacao = Sel.idSolicitacao
         join cntFatura FT on FT.idFatura = X.idFatura
        order by X.idSolicitacao, X.idCartaoSolicitacao)
)";

// The columns both selects share, in the order LeFila reads them: the key, the status, the sort keys, then
// the list's values in their order (dates as the server writes them; %1 the adhesion date, %2 the contract
// number).
const char *const kFilaColunas = R"(
select S.idSolicitacao,
       case when S.dtAtendida is not null then 1 when S.dtRetorno is null and RJ.idSolicitacao is not null then 3
            when S.dtRetorno is null then 0 else 2 end as nrStatus,
       S.dtRetorno::text as ordRetorno, S.dtSolicitacao::text as ordSolicitacao,
       (%1)::text as dtAdesao, S.dtAtendida::text as dtAtendida,
       coalesce(cast(%2 as varchar), '') as cdContrato,
       coalesce(FA.nmFilialAdministrativa, '') as nmFilialAdministrativa,
       coalesce(F.nmFilial, '') as nmFilial,)";

const char *const kFilaColunasFim = R"(
       coalesce(FU.nmFilial, '') as nmFilialUsuarioSolicita,
       coalesce(U.nmUsuario, '') as nmUsuarioSolicita,
       coalesce(PA.nmPessoa, '') as UsuarioAtende,
       case when S.flAtendendo then 'SIM' else 'NÃO' end as flAte,)";

// The sale requests: a pre-contract's request, its sale, the sale's type and contract.
const char *const kFilaVendas = R"(
       coalesce(to_char(FVV.dtPagoAdesao, 'DD/MM/YYYY'), 'N') as AdesaoPaga,
       case when TV.flAtualizaFaturaVencidas then
                 case when coalesce(PEA.qt, 0) < coalesce(TV.qtdFaturaAtualizar, 0) then 'N' else 'S' end
            else 'I' end as PEAPaga,
       coalesce(UV.idVevev, 0)::text as VevevTelemarketingComercial,
       coalesce(V.idPosVendaStatus, 0)::text as idPosVendaStatus,
       coalesce(S.idContrato::text, ' ') as idContrato,
       coalesce(S.idOperacao, 0)::text as idOperacao,
       coalesce(F.idEmpresa::text, '') as idEmpresa,
       coalesce(CV.idContrato, 0)::text as idContratoVenda,
       coalesce(TV.qtdFaturaAtualizar::text, '') as QtdFaturaAtualizar,
       'N' as flSolicitacao, '0' as flMigracao, 'N' as flInclusao,
       coalesce(S.idFilial::text, '') as idFilial,
       null::text as dtSolicitacao,
       coalesce(S.idUsuarioSolicita::text, ' ') as idUsuarioSolicita,
       coalesce(S.qtOperacao::text, '') as qtOperacao,
       V.idVenda::text as idVenda,
       case when TV.flExigeBaixaEfetivacao then '1' else '0' end as flExigeBaixaEfetivacao,
       coalesce(FVV.qtEfetivacaoPaga, 0)::text as QtdEfetivacaoPaga,
       'False' as flAlteraPlano
  from cpdSolicitacao S
  join comVenda V on V.idSolicitacao = S.idSolicitacao and not V.flExcluida
  join comTipoVenda TV on TV.idTipoVenda = V.idTipoVenda
  left join cntContrato CV on CV.cdContrato = V.cdContrato
  join cpdOperacao O on O.idOperacao = S.idOperacao
  join vwUsuario U on U.idUsuario = S.idUsuarioSolicita
  left join tbgFilial FU on FU.idFilial = U.idFilial
  join tbgFilial F on F.idFilial = S.idFilial
  left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa
  left join vwPessoa PA on PA.idPessoa = S.idUsuarioAtende
  left join RJ on RJ.idSolicitacao = S.idSolicitacao
  left join UV on UV.idPessoa = S.idUsuarioSolicita
  left join FVV on FVV.idVenda = V.idVenda
  left join PEA on PEA.idVenda = V.idVenda
 where not O.flSolicitacao)";

// The contract requests: booklets and boletos, cards, changes, copies, add-ons and attachments.
const char *const kFilaContratos = R"(
       case when S.idOperacao = 10 and A.flInclusao then coalesce(to_char(FTA.dtPago, 'DD/MM/YYYY'), 'N')
            when S.idOperacao = 3 and AC.flMigracao then coalesce(to_char(FTM.dtPago, 'DD/MM/YYYY'), 'N')
            else 'I' end as AdesaoPaga,
       'I' as PEAPaga,
       coalesce(UV.idVevev, 0)::text as VevevTelemarketingComercial,
       '0' as idPosVendaStatus,
       coalesce(S.idContrato::text, ' ') as idContrato,
       coalesce(S.idOperacao, 0)::text as idOperacao,
       coalesce(F.idEmpresa::text, '') as idEmpresa,
       C.idContrato::text as idContratoVenda,
       '' as QtdFaturaAtualizar,
       'S' as flSolicitacao,
       case when S.idOperacao = 3 and AC.flMigracao then '1' else '0' end as flMigracao,
       case when coalesce(A.flInclusao, false) then 'S' else 'N' end as flInclusao,
       coalesce(S.idFilial::text, '') as idFilial,
       null::text as dtSolicitacao,
       coalesce(S.idUsuarioSolicita::text, ' ') as idUsuarioSolicita,
       coalesce(S.qtOperacao::text, '') as qtOperacao,
       '' as idVenda,
       '0' as flExigeBaixaEfetivacao,
       '0' as QtdEfetivacaoPaga,
       case when coalesce(AC.flAlteraPlano, false) then 'True' else 'False' end as flAlteraPlano
  from cpdSolicitacao S
  left join AD A on A.idSolicitacao = S.idSolicitacao
  left join AC on AC.idSolicitacao = S.idSolicitacao
  left join CA on CA.idSolicitacao = S.idSolicitacao
  left join CC on CC.idSolicitacao = S.idSolicitacao
  left join cntFatura FTA on FTA.idFatura = A.idFatura
  left join cntFatura FTM on FTM.idFatura = AC.idFaturaMigracao
  join cntContrato C on C.idContrato = S.idContrato
  join cpdOperacao O on O.idOperacao = S.idOperacao
  join vwUsuario U on U.idUsuario = S.idUsuarioSolicita
  left join tbgFilial FU on FU.idFilial = U.idFilial
  join tbgFilial F on F.idFilial = S.idFilial
  left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa
  left join vwPessoa PA on PA.idPessoa = S.idUsuarioAtende
  left join RJ on RJ.idSolicitacao = S.idSolicitacao
  left join UV on UV.idPessoa = S.idUsuarioSolicita
 where O.flSolicitacao)";

// The sale's operation name and holder; the contract request's operation name and details.
const char *const kFilaVendasOperacao = R"(
       coalesce(cast(O.nmOperacao as varchar), '') as nmOperacao,
       cast('TITULAR: ' || rtrim(coalesce(V.nmCliente, '')) as varchar) as dsDetalhes,)";
const char *const kFilaContratosOperacao = R"(
       coalesce(cast(case when S.idOperacao = 1 and CA.flCarne then 'Solicitação de Carnê'
                                when S.idOperacao = 1 and not CA.flCarne then 'Solicitação de Boleto'
                                when S.idOperacao = 3 and AC.flMigracao then 'Alteração Contratual - Migração'
                                when S.idOperacao = 10 and A.flExclusao then 'Exclusão de Aditivo'
                                when S.idOperacao = 10 and A.flAlteracao then 'Alteração de Aditivo'
                                else O.nmOperacao end as varchar), '') as nmOperacao,
       coalesce(cast(case S.idOperacao
                                when 1 then CA.cdRefInicial || ' a ' || CA.cdRefFinal
                                when 3 then rtrim(AC.nmTitularDe)
                                when 2 then CC.cdReferencia
                                else '' end as varchar), '') as dsDetalhes,)";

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
        case 0: w += QStringLiteral("\n   and S.dtAtendida is null and RJ.idSolicitacao is null"); break;
        case 1: w += QStringLiteral("\n   and S.dtAtendida is not null"); break;
        case 2: w += QStringLiteral("\n   and S.dtAtendida is null and S.dtRetorno is null and RJ.idSolicitacao is not null"); break;
        default: break;
        }
    }
    if (f.porAdesao)
        w += QStringLiteral("\n   and %1 >= cast(:adesaoInicio as date) and %1 < cast(:adesaoFim as date) + 1").arg(adesao);
    if (!f.porContrato && f.inicio.isValid() && f.fim.isValid())
        w += QStringLiteral("\n   and S.dtSolicitacao >= cast(:inicio as date) and S.dtSolicitacao < cast(:fim as date) + 1");
    return w;
}

// The conditions of the request's own columns (the requests the set reads look at).
QString condicoesSolicitacao(const TFiltroFila &f)
{
    QString w;
    if (f.idSolicitacao != 0)
        w += QStringLiteral(" and S.idSolicitacao = cast(:idSolicitacao as integer)");
    if (f.idOperacao != 0)
        w += QStringLiteral(" and S.idOperacao = cast(:idOperacao as integer)");
    if (!f.porContrato) {
        if (f.idFilial > 0)
            w += QStringLiteral(" and S.idFilial = cast(:idFilial as integer)");
        if (f.status == 1)
            w += QStringLiteral(" and S.dtAtendida is not null");
        else if (f.status == 0 || f.status == 2)
            w += QStringLiteral(" and S.dtAtendida is null");
        if (f.inicio.isValid() && f.fim.isValid())
            w += QStringLiteral(" and S.dtSolicitacao >= cast(:inicio as date) and S.dtSolicitacao < cast(:fim as date) + 1");
    }
    return w;
}

// "dd/MM/yyyy<entre>HH:mm" (with ":ss" when segundos) after `antes`, from a timestamp's text as the server
// writes it ("YYYY-MM-DD HH:MM:SS[.ffffff]").
QString textoDataHora(const QString &t, const QString &antes, const QString &entre, bool segundos)
{
    if (t.size() < 19)
        return QStringLiteral(" ");
    QString r;
    r.reserve(antes.size() + 16 + entre.size());
    r += antes;
    r += QStringView(t).mid(8, 2);
    r += QLatin1Char('/');
    r += QStringView(t).mid(5, 2);
    r += QLatin1Char('/');
    r += QStringView(t).left(4);
    r += entre;
    r += QStringView(t).mid(11, segundos ? 8 : 5);
    return r;
}

// A timestamp's text as the server writes it ("YYYY-MM-DD HH:MM:SS[.ffffff]") as a number in the same order.
qint64 chaveDataHora(const QString &t)
{
    qint64 campos[7] = {0, 0, 0, 0, 0, 0, 0};
    int i = 0, casasMicro = 0;
    for (const QChar c : t) {
        const ushort u = c.unicode();
        if (u >= '0' && u <= '9') {
            if (i == 6 && casasMicro >= 6)
                continue;
            campos[i] = campos[i] * 10 + (u - '0');
            if (i == 6)
                ++casasMicro;
        } else if (i < 6) {
            ++i;
        }
    }
    for (; casasMicro < 6; ++casasMicro)
        campos[6] *= 10;
    const qint64 dia = (campos[0] * 12 + campos[1]) * 31 + campos[2];
    return ((dia * 24 + campos[3]) * 60 + campos[4]) * 60 * 1000000 + campos[5] * 1000000 + campos[6];
}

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
    const QString adesaoContrato = QStringLiteral(
        "case when S.idOperacao = 10 and A.flExclusao then C.dtAdesao"
        " when S.idOperacao = 10 and A.flAlteracao then A.dtAdesaoNova::timestamp"
        " when S.idOperacao = 10 and A.flInclusao then A.dtAdesao::timestamp else C.dtAdesao end");
    db::Query q(conn);
    q.setSQL(QString::fromUtf8(kFilaComum).arg(condicoesSolicitacao(f))
             + QString::fromUtf8(kFilaColunas).arg(QStringLiteral("V.dtVenda"), QStringLiteral("V.cdContrato"))
             + QString::fromUtf8(kFilaVendasOperacao) + QString::fromUtf8(kFilaColunasFim) + QString::fromUtf8(kFilaVendas)
             + condicoesFila(f, QStringLiteral("V.cdContrato"), QStringLiteral("V.dtVenda"))
             + QStringLiteral("\nunion all")
             + QString::fromUtf8(kFilaColunas).arg(adesaoContrato, QStringLiteral("C.cdContrato"))
             + QString::fromUtf8(kFilaContratosOperacao) + QString::fromUtf8(kFilaColunasFim) + QString::fromUtf8(kFilaContratos)
             + condicoesFila(f, QStringLiteral("C.cdContrato"), QStringLiteral("C.dtAdesao")));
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

    // The queue's order: returned first, the latest return first; then the oldest request first.
    const int n = q.recordCount();
    struct Chave {
        bool retorno;
        qint64 dtRetorno, dtSolicitacao;
        int id, linha;
    };
    std::vector<Chave> ordem;
    ordem.reserve(n);
    for (int r = 0; r < n; ++r) {
        const QVariant ret = q.cell(r, 2);
        const bool temRetorno = !ret.isNull();
        ordem.push_back({temRetorno, temRetorno ? chaveDataHora(ret.toString()) : 0, chaveDataHora(q.cell(r, 3).toString()),
                         q.cell(r, 0).toInt(), r});
    }
    std::sort(ordem.begin(), ordem.end(), [](const Chave &a, const Chave &b) {
        if (a.retorno != b.retorno)
            return a.retorno;
        if (a.retorno && a.dtRetorno != b.dtRetorno)
            return a.dtRetorno > b.dtRetorno;
        if (a.dtSolicitacao != b.dtSolicitacao)
            return a.dtSolicitacao < b.dtSolicitacao;
        return a.id < b.id;
    });

    // Every value is the list's text already: the row is copied as it came.
    QList<TLinhaFila> linhas;
    linhas.reserve(n);
    for (const Chave &k : ordem) {
        const int r = k.linha;
        const auto t = [&q, r](int c) { return q.cell(r, c).toString(); };
        TLinhaFila l;
        l.idSolicitacao = k.id;
        l.Status = q.cell(r, 1).toInt();
        const QString solicitacao = q.cell(r, 3).toString();
        l.Caption = textoDataHora(solicitacao, QString(), QStringLiteral("  "), false);
        QString *destino[TLinhaFila::QtdSubItens] = {
            &l.dtAdesao, &l.dtAtendida, &l.cdContrato, &l.nmFilialAdministrativa, &l.nmFilial, &l.nmOperacao, &l.dsDetalhes,
            &l.nmFilialUsuarioSolicita, &l.nmUsuarioSolicita, &l.UsuarioAtende, &l.flAte, &l.AdesaoPaga, &l.PEAPaga,
            &l.VevevTelemarketingComercial, &l.idPosVendaStatus, &l.idContrato, &l.idOperacao, &l.idEmpresa, &l.idContratoVenda,
            &l.QtdFaturaAtualizar, &l.flSolicitacao, &l.flMigracao, &l.flInclusao, &l.idFilial, &l.dtSolicitacao,
            &l.idUsuarioSolicita, &l.qtOperacao, &l.idVenda, &l.flExigeBaixaEfetivacao, &l.QtdEfetivacaoPaga, &l.flAlteraPlano};
        // The names and texts without their outer blanks (2 to 11); the rest as they came.
        for (int i = 2; i < TLinhaFila::QtdSubItens; ++i)
            *destino[i] = i <= 11 ? q.cell(r, 4 + i).toString().trimmed() : q.cell(r, 4 + i).toString();
        const QVariant adesao = q.cell(r, 4), atendida = q.cell(r, 5);
        l.dtAdesao = adesao.isNull() ? QStringLiteral(" ") : textoDataHora(adesao.toString(), QStringLiteral("    "), QStringLiteral(" "), false);
        l.dtAtendida = atendida.isNull() ? QStringLiteral(" ") : textoDataHora(atendida.toString(), QString(), QStringLiteral(" "), false);
        l.dtSolicitacao = textoDataHora(solicitacao, QString(), QStringLiteral(" "), true);
        linhas << std::move(l);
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
