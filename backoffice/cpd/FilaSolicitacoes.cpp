#include "backoffice/cpd/FilaSolicitacoes.h"

#include "core/db/Connection.h"
#include "core/db/CursorMantido.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/util/BlocosRecentes.h"

#include <QByteArrayView>
#include <QHash>
#include <QStringList>
#include <cstring>

#include <QDateTime>

#include <algorithm>
#include <limits>
#include <vector>

namespace cpd {

namespace {

// The queue reads each value of a row in the statement, as the list shows it: the details of the requests
// come from set reads over the requests the filter selects by their own columns (%1, each detail table
// joined to them directly), each read once and hashed, not looked up row by row; the invoices the details
// name are read by key inside them (each a lookup of its own, "offset 0" keeping it one). Each detail read
// gives a request one row at most (a "distinct on" its key, which tells the planner so: it hashes the
// detail rows, not the far more numerous requests), joined to the contract requests by its key. The open
// rejections are one set (RJ), hashed once and asked by key. The rows are sorted on the server, in the
// list's order (ordemFila), and kept there: the client reads them a block at a time, as the server sent
// them, and makes a row's texts when the row is read.
const char *const kFilaComum = R"(
with RJ as materialized (select X.idSolicitacao from cpdRejeicao X join cpdSolicitacao S on S.idSolicitacao = X.idSolicitacao
        where X.dtRetificada is null%1 group by X.idSolicitacao),
UV as (select X.idPessoa, min(X.idVevev) as idVevev from segUsuarioVevev X where X.idVevev in (179, 252, 254) group by X.idPessoa),
FVV as materialized (select FV.idVenda,
               (array_agg(FT.dtPago order by FV.idFatura) filter (where FT.idTipoFatura = 14))[1] as dtPagoAdesao,
               (count(*) filter (where FT.idTipoFatura = 2 and FT.dtPago is not null))::integer as qtEfetivacaoPaga
          from cpdSolicitacao S join comVenda V on V.idSolicitacao = S.idSolicitacao
          join comFaturaVenda FV on FV.idVenda = V.idVenda
          cross join lateral (select FT.dtPago, FT.idTipoFatura from cntFatura FT
                               where FT.idFatura = FV.idFatura and FT.idTipoFatura in (2, 14) and not FT.flExcluida offset 0) FT
         where true%1
         group by FV.idVenda),
-- The overdue plan invoices a catch-up sale paid: the plan invoices of the sales' contracts paid after their due
-- date (their own index), each contract's read once by its key (never the whole invoice table), matched to its
-- sales by due and payment dates.
VS as materialized (select V.idVenda, V.dtVenda::date as dia, CP.idContrato
          from cpdSolicitacao S join comVenda V on V.idSolicitacao = S.idSolicitacao
          join comTipoVenda T on T.idTipoVenda = V.idTipoVenda and T.flAtualizaFaturaVencidas
          join cntContrato CP on CP.cdContrato = V.cdContrato
         where true%1),
PEA as materialized (select VS.idVenda, count(*)::integer as qt
          from (select distinct idContrato from VS) K
          cross join lateral (select FP.dtVencimento, FP.dtPago from cntFatura FP
                               where FP.idContrato = K.idContrato and FP.idTipoFatura = 2 and not FP.flExcluida
                                 and FP.dtPago > FP.dtVencimento offset 0) FP
          join VS on VS.idContrato = K.idContrato and FP.dtVencimento < VS.dia and FP.dtPago >= VS.dia
         group by VS.idVenda),
AD as not materialized (select distinct on (X.idSolicitacao) X.idSolicitacao, X.flExclusao, X.flAlteracao, X.flInclusao, X.dtAdesao,
              X.dtAdesaoNova, (select FT.dtPago from cntFatura FT where FT.idFatura = X.idFatura) as dtPagoFatura
         from cpdSolicitacao S join cpdAditivo X on X.idSolicitacao = S.idSolicitacao
        where true%1
        order by X.idSolicitacao, X.idCpdAditivo),
AC as not materialized (select G.*, (select FT.dtPago from cntFatura FT where FT.idFatura = G.idFaturaMigracao) as dtPagoMigracao
         from (select distinct on (X.idSolicitacao) X.idSolicitacao, bool_or(X.flMigracao) over w as flMigracao,
                      bool_or(X.flAlteraPlano) over w as flAlteraPlano, max(X.idFaturaMigracao) over w as idFaturaMigracao,
                      X.nmTitularDe
                 from cpdSolicitacao S join cpdAlteracaoContratual X on X.idSolicitacao = S.idSolicitacao
                where true%1
               window w as (partition by X.idSolicitacao)
                order by X.idSolicitacao, X.idAlteracaoContratual) G),
CA as not materialized (select distinct on (X.idSolicitacao) X.idSolicitacao, X.flCarne, X.cdRefInicial, X.cdRefFinal
         from cpdSolicitacao S join cpdCarne X on X.idSolicitacao = S.idSolicitacao
        where true%1
        order by X.idSolicitacao, X.idCarne),
-- A card's invoice exists whenever the card names one (its key refers to it).
CC as not materialized (select distinct on (X.idSolicitacao) X.idSolicitacao,
              (select FT.cdReferencia from cntFatura FT where FT.idFatura = X.idFatura) as cdReferencia
         from cpdSolicitacao S join cpdCartao X on X.idSolicitacao = S.idSolicitacao
        where X.idFatura is not null%1
        order by X.idSolicitacao, X.idCartaoSolicitacao)
)";

// The columns both selects share, in the order LeFila reads them: the key, the status, the sort keys, then
// the list's values in their order (dates as the server writes them; %1 the adhesion date, %2 the contract
// number).
const char *const kFilaColunas = R"(
select S.idSolicitacao,
       case when S.dtAtendida is not null then 1 when S.dtRetorno is null and S.idSolicitacao in (select RJ.idSolicitacao from RJ) then 3
            when S.dtRetorno is null then 0 else 2 end as nrStatus,
       S.dtRetorno as ordRetorno, S.dtSolicitacao as ordSolicitacao,
       (%1)::text as dtAdesao, S.dtAtendida::text as dtAtendida,
       coalesce(cast(%2 as varchar), '') as cdContrato,
       coalesce(FA.nmFilialAdministrativa, '') as nmFilialAdministrativa,
       coalesce(F.nmFilial, '') as nmFilial,)";

const char *const kFilaColunasFim = R"(
       coalesce(FU.nmFilial, '') as nmFilialUsuarioSolicita,
       coalesce(U.nmUsuario, '') as nmUsuarioSolicita,
       coalesce(PA.nmPessoa, '') as UsuarioAtende,
       case when S.flAtendendo then 'SIM' else 'NÃO' end as flAte,)";

// The sale requests: a pre-contract's request, its sale, the sale's type and contract. The values every sale
// row has alike (flMigracao, flInclusao, flAlteraPlano) come null: LeFila fills them (kConstantesVenda).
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
       'N' as flSolicitacao, null::text as flMigracao, null::text as flInclusao,
       coalesce(S.idFilial::text, '') as idFilial,
       null::text as dtSolicitacao,
       coalesce(S.idUsuarioSolicita::text, ' ') as idUsuarioSolicita,
       coalesce(S.qtOperacao::text, '') as qtOperacao,
       V.idVenda::text as idVenda,
       case when TV.flExigeBaixaEfetivacao then '1' else '0' end as flExigeBaixaEfetivacao,
       coalesce(FVV.qtEfetivacaoPaga, 0)::text as QtdEfetivacaoPaga,
       null::text as flAlteraPlano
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
  left join UV on UV.idPessoa = S.idUsuarioSolicita
  left join FVV on FVV.idVenda = V.idVenda
  left join PEA on PEA.idVenda = V.idVenda
 where not O.flSolicitacao)";

// The contract requests: booklets and boletos, cards, changes, copies, add-ons and attachments. The values
// every such row has alike come null: LeFila fills them (kConstantesContrato).
const char *const kFilaContratos = R"(
       case when S.idOperacao = 10 and AD.flInclusao then coalesce(to_char(AD.dtPagoFatura, 'DD/MM/YYYY'), 'N')
            when S.idOperacao = 3 and AC.flMigracao then coalesce(to_char(AC.dtPagoMigracao, 'DD/MM/YYYY'), 'N')
            else 'I' end as AdesaoPaga,
       null::text as PEAPaga,
       coalesce(UV.idVevev, 0)::text as VevevTelemarketingComercial,
       null::text as idPosVendaStatus,
       coalesce(S.idContrato::text, ' ') as idContrato,
       coalesce(S.idOperacao, 0)::text as idOperacao,
       coalesce(F.idEmpresa::text, '') as idEmpresa,
       C.idContrato::text as idContratoVenda,
       null::text as QtdFaturaAtualizar,
       'S' as flSolicitacao,
       case when S.idOperacao = 3 and AC.flMigracao then '1' else '0' end as flMigracao,
       case when coalesce(AD.flInclusao, false) then 'S' else 'N' end as flInclusao,
       coalesce(S.idFilial::text, '') as idFilial,
       null::text as dtSolicitacao,
       coalesce(S.idUsuarioSolicita::text, ' ') as idUsuarioSolicita,
       coalesce(S.qtOperacao::text, '') as qtOperacao,
       null::text as idVenda,
       null::text as flExigeBaixaEfetivacao,
       null::text as QtdEfetivacaoPaga,
       case when coalesce(AC.flAlteraPlano, false) then 'True' else 'False' end as flAlteraPlano
  from cpdSolicitacao S
  left join AD on AD.idSolicitacao = S.idSolicitacao
  left join AC on AC.idSolicitacao = S.idSolicitacao
  left join CA on CA.idSolicitacao = S.idSolicitacao
  left join CC on CC.idSolicitacao = S.idSolicitacao
  join cntContrato C on C.idContrato = S.idContrato
  join cpdOperacao O on O.idOperacao = S.idOperacao
  join vwUsuario U on U.idUsuario = S.idUsuarioSolicita
  left join tbgFilial FU on FU.idFilial = U.idFilial
  join tbgFilial F on F.idFilial = S.idFilial
  left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa
  left join vwPessoa PA on PA.idPessoa = S.idUsuarioAtende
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
                                when S.idOperacao = 10 and AD.flExclusao then 'Exclusão de Aditivo'
                                when S.idOperacao = 10 and AD.flAlteracao then 'Alteração de Aditivo'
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
        case 0: w += QStringLiteral("\n   and S.dtAtendida is null and S.idSolicitacao not in (select RJ.idSolicitacao from RJ)"); break;
        case 1: w += QStringLiteral("\n   and S.dtAtendida is not null"); break;
        case 2: w += QStringLiteral("\n   and S.dtAtendida is null and S.dtRetorno is null and S.idSolicitacao in (select RJ.idSolicitacao from RJ)"); break;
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

// The list's order over the union's rows (Q): by a list column as ComparaLinhas compares its text (dates to
// the minute shown, an unattended row as 01/01/1900 08:00, blanks after the dates; contract codes as numbers,
// blanks after them; the other columns without regard to case), then in the queue's order: returned first,
// the latest return first, then the oldest request first, then the key.
QString ordemFila(int coluna, bool descendente)
{
    QStringList k;
    const auto texto = [](const QString &c) { return QStringLiteral("lower(trim(%1)) collate \"C\"").arg(c); };
    switch (coluna) {
    case 0:
        k << QStringLiteral("date_trunc('minute', Q.ordSolicitacao)");
        break;
    case 1:
        // the list shows a blank for a value that is not a date and time
        k << QStringLiteral("(length(coalesce(Q.dtAdesao, '')) < 19)")
          << QStringLiteral("case when length(Q.dtAdesao) >= 19 then date_trunc('minute', Q.dtAdesao::timestamp) end");
        break;
    case 2:
        k << QStringLiteral("coalesce(date_trunc('minute', Q.dtAtendida::timestamp), timestamp '1900-01-01 08:00')");
        break;
    case 3: {
        const QString numero = QStringLiteral("trim(Q.cdContrato) ~ '^[+-]?[0-9]{1,18}$'");
        k << QStringLiteral("not (%1)").arg(numero) << QStringLiteral("case when %1 then trim(Q.cdContrato)::bigint end").arg(numero)
          << texto(QStringLiteral("Q.cdContrato"));
        break;
    }
    default: {
        // sub-items 3 to 12 (a contract request sends no catch-up state: "I")
        static const char *const colunas[] = {"Q.nmFilialAdministrativa", "Q.nmFilial", "Q.nmOperacao", "Q.dsDetalhes",
                                              "Q.nmFilialUsuarioSolicita", "Q.nmUsuarioSolicita", "Q.UsuarioAtende", "Q.flAte",
                                              "Q.AdesaoPaga", "coalesce(Q.PEAPaga, 'I')"};
        if (coluna >= 4 && coluna <= 13)
            k << texto(QLatin1String(colunas[coluna - 4]));
        break;
    }
    }
    if (descendente)
        for (QString &c : k)
            c += QStringLiteral(" desc");
    k << QStringLiteral("(Q.ordRetorno is null), Q.ordRetorno desc, Q.ordSolicitacao, Q.idSolicitacao");
    return k.join(QStringLiteral(", "));
}

// "dd/MM/yyyy<entre>HH:mm" (with ":ss" when segundos) after `antes`, from a timestamp's text as the server
// writes it ("YYYY-MM-DD HH:MM:SS[.ffffff]").
QString textoDataHora(QByteArrayView t, QLatin1StringView antes, QLatin1StringView entre, bool segundos)
{
    if (t.size() < 19)
        return QStringLiteral(" ");
    QString r;
    r.reserve(antes.size() + 16 + entre.size() + (segundos ? 3 : 0));
    const auto parte = [&t](qsizetype i, qsizetype n) { return QLatin1StringView(t.data() + i, n); };
    r += antes;
    r += parte(8, 2);
    r += QLatin1Char('/');
    r += parte(5, 2);
    r += QLatin1Char('/');
    r += parte(0, 4);
    r += entre;
    r += parte(11, segundos ? 8 : 5);
    return r;
}

} // namespace

// The helpers the rows use to make their texts (named: the rows' shared data holds them).
namespace textosfila {

// The values each half of the statement sends null because all its rows have them alike, by sub-item.
struct Constante {
    int item;
    const char *texto;
};
constexpr Constante kConstantesVenda[] = {{21, "0"}, {22, "N"}, {30, "False"}};
constexpr Constante kConstantesContrato[] = {{12, "I"}, {14, "0"}, {19, ""}, {27, ""}, {28, "0"}, {29, "0"}};

// A value's text (UTF-8), without its outer blanks when aparar.
QString textoDe(QByteArrayView b, bool aparar)
{
    QString t = QString::fromUtf8(b);
    return aparar ? std::move(t).trimmed() : t;
}

// The texts of one column whose values repeat, converted once per distinct value and shared (no allocation
// per row): the short values (8 bytes or less: codes, flags, numbers) in a table keyed by their bytes, the
// longer ones in a hash keyed by a copy of their bytes (the blocks of rows go before the table).
class TextosRepetidos {
public:
    const QString &texto(QByteArrayView b, bool aparar)
    {
        if (b.size() > 8) {
            auto it = m_longos.find(QByteArray::fromRawData(b.data(), b.size()));
            if (it == m_longos.end())
                it = m_longos.insert(QByteArray(b.data(), b.size()), textoDe(b, aparar));
            return it.value();
        }
        quint64 k = 0;
        std::memcpy(&k, b.data(), size_t(b.size()));
        const int tam = int(b.size());
        if (m_tabela.empty() || (m_usados + 1) * 2 > int(m_tabela.size()))
            cresce();
        const size_t mascara = m_tabela.size() - 1;
        for (size_t i = posicao(k, tam) & mascara;; i = (i + 1) & mascara) {
            Curto &c = m_tabela[i];
            if (c.tam < 0) {
                c = {k, tam, textoDe(b, aparar)};
                ++m_usados;
                return c.texto;
            }
            if (c.chave == k && c.tam == tam)
                return c.texto;
        }
    }

private:
    struct Curto {
        quint64 chave = 0;
        int tam = -1;   // -1: free
        QString texto;
    };
    static size_t posicao(quint64 k, int tam) { return size_t(((k ^ quint64(tam)) * 0x9E3779B97F4A7C15ull) >> 32); }
    void cresce()
    {
        std::vector<Curto> velha = std::move(m_tabela);
        m_tabela.assign(velha.empty() ? 64 : velha.size() * 2, Curto());
        const size_t mascara = m_tabela.size() - 1;
        for (Curto &c : velha) {
            if (c.tam < 0)
                continue;
            size_t i = posicao(c.chave, c.tam) & mascara;
            while (m_tabela[i].tam >= 0)
                i = (i + 1) & mascara;
            m_tabela[i] = std::move(c);
        }
    }
    std::vector<Curto> m_tabela;
    int m_usados = 0;
    QHash<QByteArray, QString> m_longos;
};

} // namespace textosfila

namespace {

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

namespace {
// The rows of a held cursor over the queue's statement.
TLinhasFila linhasDe(std::unique_ptr<db::CursorMantido> cursor);
} // namespace

QString EstadoAtualizacao(bool flAtualizaFaturaVencidas, bool temFlag, int PEAPaga, int qtdFaturaAtualizar)
{
    if (!temFlag || !flAtualizaFaturaVencidas)
        return QStringLiteral("I");
    return PEAPaga < qtdFaturaAtualizar ? QStringLiteral("N") : QStringLiteral("S");
}

TLinhasFila LeFila(db::Connection *conn, const TFiltroFila &f, const std::function<void(db::Query &)> &antesDeAbrir)
{
    const QString adesaoContrato = QStringLiteral(
        "case when S.idOperacao = 10 and AD.flExclusao then C.dtAdesao"
        " when S.idOperacao = 10 and AD.flAlteracao then AD.dtAdesaoNova::timestamp"
        " when S.idOperacao = 10 and AD.flInclusao then AD.dtAdesao::timestamp else C.dtAdesao end");
    const QString sql =
        QStringLiteral("select * from (")
        + QString::fromUtf8(kFilaComum).arg(condicoesSolicitacao(f))
        + QString::fromUtf8(kFilaColunas).arg(QStringLiteral("V.dtVenda"), QStringLiteral("V.cdContrato"))
        + QString::fromUtf8(kFilaVendasOperacao) + QString::fromUtf8(kFilaColunasFim) + QString::fromUtf8(kFilaVendas)
        + condicoesFila(f, QStringLiteral("V.cdContrato"), QStringLiteral("V.dtVenda"))
        + QStringLiteral("\nunion all")
        + QString::fromUtf8(kFilaColunas).arg(adesaoContrato, QStringLiteral("C.cdContrato"))
        + QString::fromUtf8(kFilaContratosOperacao) + QString::fromUtf8(kFilaColunasFim) + QString::fromUtf8(kFilaContratos)
        + condicoesFila(f, QStringLiteral("C.cdContrato"), QStringLiteral("C.dtAdesao"))
        + QStringLiteral("\n) Q\norder by ") + ordemFila(f.colunaOrdem, f.ordemDescendente);
    QVariantMap v;
    if (f.idSolicitacao != 0)
        v.insert(QStringLiteral("idSolicitacao"), f.idSolicitacao);
    if (f.idOperacao != 0)
        v.insert(QStringLiteral("idOperacao"), f.idOperacao);
    if (f.porContrato) {
        v.insert(QStringLiteral("cdContrato"), f.cdContrato);
    } else {
        if (f.idRegional > 0)
            v.insert(QStringLiteral("idRegional"), f.idRegional);
        if (f.idFilial > 0)
            v.insert(QStringLiteral("idFilial"), f.idFilial);
        if (f.inicio.isValid() && f.fim.isValid()) {
            v.insert(QStringLiteral("inicio"), f.inicio);
            v.insert(QStringLiteral("fim"), f.fim);
        }
    }
    if (f.porAdesao) {
        v.insert(QStringLiteral("adesaoInicio"), f.adesaoInicio);
        v.insert(QStringLiteral("adesaoFim"), f.adesaoFim);
    }
    if (antesDeAbrir) {
        db::Query q(conn);
        q.setSQL(sql);
        q.bind(v);
        antesDeAbrir(q);
    }
    // The rows are computed on the server as the cursor is declared (planned for this filter's values, its
    // sorts and hashes in memory): counting them declares it.
    return linhasDe(std::make_unique<db::CursorMantido>(sql, v, QStringLiteral("qv_fila"), conn));
}

// ---- the rows of a load

using namespace textosfila;

struct TLinhasFila::Dados {
    // The rows are read from the cursor a block at a time; the last blocks read stay.
    static constexpr int kLinhasPorBloco = 1000;
    static constexpr size_t kBlocosGuardados = 6;
    struct Bloco {
        db::ResultadoBruto res;
        // The rows whose texts were made, by row of the block (null until the first read).
        std::vector<std::unique_ptr<TLinhaFila>> feitas;
    };
    std::unique_ptr<db::CursorMantido> cursor;   // null: no rows
    int total = 0;
    util::BlocosRecentes<Bloco> blocos;          // by block number
    // The texts of the columns whose values repeat, made once per distinct value and shared by the rows.
    std::vector<TextosRepetidos> colunas = std::vector<TextosRepetidos>(TLinhaFila::QtdSubItens);
    // A constant of a half: its sub-item, its value as the server would send it and its text.
    struct Fixo {
        int item;
        QByteArrayView bruto;
        QString texto;
    };
    std::vector<Fixo> constantesVenda = constantes(kConstantesVenda), constantesContrato = constantes(kConstantesContrato);

    static std::vector<Fixo> constantes(const auto &lista)
    {
        std::vector<Fixo> v;
        for (const Constante &c : lista)
            v.push_back({c.item, QByteArrayView(c.texto), QString::fromLatin1(c.texto)});
        return v;
    }
    // The block that holds row i (read when it is not here), and the row's place in it.
    Bloco &bloco(int i, int &r)
    {
        Q_ASSERT(i >= 0 && i < total);
        const int n = i / kLinhasPorBloco;
        r = i % kLinhasPorBloco;
        Bloco *b = blocos.acha(n);
        if (!b) {
            Bloco lido;
            lido.res = cursor->le(qint64(n) * kLinhasPorBloco, kLinhasPorBloco);
            lido.feitas.resize(size_t(lido.res.linhas()));
            b = &blocos.guarda(n, std::move(lido), kBlocosGuardados);
        }
        // rows gone from the server's result since it was counted are not there to read
        if (r >= b->res.linhas())
            throw db::DbError(QStringLiteral("A lista de solicitações mudou; atualize a lista."));
        return *b;
    }
    static QByteArrayView bytes(const db::ResultadoBruto &res, int r, int c) { return QByteArrayView(res.valor(r, c), res.tamanho(r, c)); }
    static int inteiro(const db::ResultadoBruto &res, int r, int c)
    {
        int v = 0;
        bool negativo = false;
        for (const char ch : bytes(res, r, c)) {
            if (ch == '-')
                negativo = true;
            else
                v = v * 10 + (ch - '0');
        }
        return negativo ? -v : v;
    }
    // flSolicitacao (20) tells the half the row came from, and so the constants of its null values.
    // The constant row r's half stands for sub-item i, when the row sends it null.
    const Fixo *fixo(const db::ResultadoBruto &res, int r, int i) const
    {
        if (!res.nulo(r, 4 + i))
            return nullptr;
        const std::vector<Fixo> &lista = bytes(res, r, 4 + 20) == QByteArrayView("S") ? constantesContrato : constantesVenda;
        const auto it = std::find_if(lista.begin(), lista.end(), [i](const Fixo &c) { return c.item == i; });
        return it != lista.end() ? &*it : nullptr;
    }
    std::unique_ptr<TLinhaFila> faz(const db::ResultadoBruto &res, int r);
};

// Every value is the list's text already: the row is copied as it came. The values that repeat (names,
// codes, flags) are converted once per distinct text and shared by the rows; the names and texts lose
// their outer blanks (2 to 11).
std::unique_ptr<TLinhaFila> TLinhasFila::Dados::faz(const db::ResultadoBruto &res, int r)
{
    auto linha = std::make_unique<TLinhaFila>();
    TLinhaFila &l = *linha;
    // dsDetalhes (the holder's name) and idVenda differ from row to row.
    const auto repete = [](int i) { return i != 6 && i != 27; };
    l.idSolicitacao = inteiro(res, r, 0);
    l.Status = inteiro(res, r, 1);
    const QByteArrayView solicitacao = bytes(res, r, 3);
    l.Caption = textoDataHora(solicitacao, QLatin1StringView(), QLatin1StringView("  "), false);
    QString *destino[TLinhaFila::QtdSubItens] = {
        &l.dtAdesao, &l.dtAtendida, &l.cdContrato, &l.nmFilialAdministrativa, &l.nmFilial, &l.nmOperacao, &l.dsDetalhes,
        &l.nmFilialUsuarioSolicita, &l.nmUsuarioSolicita, &l.UsuarioAtende, &l.flAte, &l.AdesaoPaga, &l.PEAPaga,
        &l.VevevTelemarketingComercial, &l.idPosVendaStatus, &l.idContrato, &l.idOperacao, &l.idEmpresa, &l.idContratoVenda,
        &l.QtdFaturaAtualizar, &l.flSolicitacao, &l.flMigracao, &l.flInclusao, &l.idFilial, &l.dtSolicitacao,
        &l.idUsuarioSolicita, &l.qtOperacao, &l.idVenda, &l.flExigeBaixaEfetivacao, &l.QtdEfetivacaoPaga, &l.flAlteraPlano};
    for (int i = 2; i < TLinhaFila::QtdSubItens; ++i) {
        if (i == 24)
            continue;
        if (const Fixo *f = fixo(res, r, i)) {
            *destino[i] = f->texto;
            continue;
        }
        const QByteArrayView b = bytes(res, r, 4 + i);
        if (repete(i))
            *destino[i] = colunas[size_t(i)].texto(b, i <= 11);   // shared, not copied
        else
            *destino[i] = textoDe(b, i <= 11);
    }
    l.dtAdesao = res.nulo(r, 4) ? QStringLiteral(" ")
                                : textoDataHora(bytes(res, r, 4), QLatin1StringView("    "), QLatin1StringView(" "), false);
    l.dtAtendida = res.nulo(r, 5) ? QStringLiteral(" ")
                                  : textoDataHora(bytes(res, r, 5), QLatin1StringView(), QLatin1StringView(" "), false);
    l.dtSolicitacao = textoDataHora(solicitacao, QLatin1StringView(), QLatin1StringView(" "), true);
    return linha;
}

namespace {
TLinhasFila linhasDe(std::unique_ptr<db::CursorMantido> cursor)
{
    auto d = std::make_shared<TLinhasFila::Dados>();
    const qint64 n = cursor->total();
    if (n > std::numeric_limits<int>::max())
        throw db::DbError(QStringLiteral("A lista tem linhas demais; restrinja os filtros."));
    d->total = int(n);
    d->cursor = std::move(cursor);
    // Counting left the server's cursor at the end: the last block (the screen's current request is the last
    // row) is read from there now, a short move back, rather than later by a move over the whole result.
    if (d->total > 0) {
        int r = 0;
        d->bloco(d->total - 1, r);
    }
    return TLinhasFila(std::move(d));
}
} // namespace

TLinhasFila::TLinhasFila() : d(std::make_shared<Dados>()) {}

int TLinhasFila::size() const { return d->total; }

TLinhaFila TLinhasFila::at(int i) const
{
    int r = 0;
    Dados::Bloco &b = d->bloco(i, r);
    std::unique_ptr<TLinhaFila> &l = b.feitas[size_t(r)];
    if (!l)
        l = d->faz(b.res, r);
    return *l;
}

int TLinhasFila::idSolicitacao(int i) const
{
    int r = 0;
    const db::ResultadoBruto &res = d->bloco(i, r).res;
    return Dados::inteiro(res, r, 0);
}

int TLinhasFila::Status(int i) const
{
    int r = 0;
    const db::ResultadoBruto &res = d->bloco(i, r).res;
    return Dados::inteiro(res, r, 1);
}

QByteArrayView TLinhasFila::Bruto(int linha, int subItem) const
{
    int r = 0;
    const db::ResultadoBruto &res = d->bloco(linha, r).res;
    if (subItem == 24)
        return Dados::bytes(res, r, 3);
    if (const Dados::Fixo *f = d->fixo(res, r, subItem))
        return f->bruto;
    return Dados::bytes(res, r, 4 + subItem);
}

int TLinhasFila::Inteiro(int i, int subItem) const
{
    const QByteArrayView b = Bruto(i, subItem);
    return QByteArray::fromRawData(b.data(), b.size()).trimmed().toInt();
}

TLinhasFila::operator QList<TLinhaFila>() const
{
    QList<TLinhaFila> r;
    r.reserve(size());
    for (const TLinhaFila &l : *this)
        r << l;
    return r;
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
