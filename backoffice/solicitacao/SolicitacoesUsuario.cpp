/*
 * Builds the statement that lists sale and contract requests, binds the user's filters to it and
 * turns the rows into list lines. LeSolicitacoesUsuario is the path through it: the text from
 * ConsultaSolicitacoesUsuario, the values from ParametrosSolicitacoesUsuario, then StatusDaLinha
 * on each filled row. The parameter names in the text and in the map have to stay in step, and so
 * do the columns of the two selects. StatusAssinatura and ChaveOrdenacao work on a finished row or
 * cell and need no connection.
 */
#include "backoffice/solicitacao/SolicitacoesUsuario.h"

#include "core/db/Consulta.h"
#include "core/db/Query.h"

#include <limits>

namespace backoffice {

// The filter text is a template used twice: %1 becomes the column holding the contract number and
// %2 an extra condition for option 4, which limits contract requests to operation 1 and adds
// nothing for sales. The operation filter stands outside the case, so it also applies to option 6.
// The period runs to the end of its last day: a fim of 31/01 becomes "earlier than 01/02", so a
// request at 18:00 on the 31st is included.
QString ConsultaSolicitacoesUsuario()
{
    // Both selects share the filters; a null parameter leaves its filter open. The status conditions
    // follow "Filtrar por" (:opcao); option 6 looks for the contract number alone.
    static const QString filtros = QStringLiteral(R"(
   and (cast(:op as integer) is null or S.idOperacao = cast(:op as integer))
   and (case when cast(:opcao as integer) = 6 then %1 = cast(:cd as integer)
        else (cast(:reg as integer) is null or F.idRegional = cast(:reg as integer))
         and (cast(:fil as integer) is null or F.idFilial = cast(:fil as integer))
         and (cast(:ini as date) is null or S.dtSolicitacao >= cast(:ini as date))
         and (cast(:fim as date) is null or S.dtSolicitacao < cast(:fim as date) + 1)
         and case cast(:opcao as integer)
               when 0 then S.dtAtendida is null and S.dtRetorno is null and S.qtRejeicoes = 0
               when 1 then S.dtAtendida is not null
               when 2 then S.dtAtendida is null and S.dtRetorno is not null
               when 3 then S.dtAtendida is null and S.dtRetorno is null and S.qtRejeicoes > 0
               when 4 then S.dtAtendida is not null and S.QtdPendente <= 0 %2
               else true end
        end))");
    // A union matches columns by position and takes the names of the first select, so a column
    // added to one half needs its counterpart at the same place and type in the other; the nulls
    // and casts in the second half are there for that. O.flSolicitacao is false in the first half
    // and true in the second, which keeps a request from showing in both. AdesaoPaga holds the
    // payment date, 'N' when no paid date is found, or 'I' for contract requests other than add-on
    // inclusions and migrations. The final order by sorts both halves together, oldest first.
    return QStringLiteral(R"(
select S.*, P.nmUsuario as nmUsuarioSolicita, FU.nmFilial as nmFilialUsuarioSolicita, C.idContrato as idContratoVenda,
       V.cdContrato::varchar as cdContrato, V.dtVenda::timestamp as dtAdesao, F.nmFilial, FA.nmFilialAdministrativa,
       F.cdTelefones, O.nmOperacao::varchar as nmOperacao, ('TITULAR: ' || rtrim(coalesce(V.nmPessoa, '')))::varchar as dsDetalhes,
       V.idVenda, case when S.flAtendendo then 'SIM' else 'NÃO' end as flAte,
       coalesce((select to_char(FT.dtPago, 'DD/MM/YYYY') from comFaturaVenda FV join cntFatura FT on FT.idFatura = FV.idFatura
                  where FV.idVenda = V.idVenda and FT.idTipoFatura = 14 and not FT.flExcluida limit 1), 'N') as AdesaoPaga,
       case when exists (select 1 from segUsuarioVevev UV where UV.idPessoa = S.idUsuarioSolicita and UV.idVevev = 179)
            then 179 else 0 end as VevevTelemarketingComercial,
       O.flSolicitacao, coalesce(V.idPosVendaStatus, 0) as idPosVendaStatus,
       coalesce((select CA.dsStatus from cntContratoAssinatura CA where CA.idContrato = C.idContrato
                  order by CA.dtCadastro desc nulls last, CA.idContratoAssinatura desc limit 1), ' ') as dsStatusAssinatura,
       coalesce(V.nnAssinaturaEletronica, 0) as nnAssinaturaEletronica, coalesce(V.nmStatus, 'Não Atendida')::varchar as nmStatus,
       V.dtFinalizado, V.idPosVenda, V.dsUrlArquivo, V.dsObsRejeicao, V.idUsuarioCadastro as idUsuarioPreContrato,
       V.flNaoPermiteAuditagemSolicitacaoUsuario
  from vwcpdSolicitacaoUsuario S
  join vwComVendaAtivas V on V.idSolicitacao = S.idSolicitacao
  left join cntContrato C on C.cdContrato = V.cdContrato
  join cpdOperacao O on O.idOperacao = S.idOperacao and not O.flSolicitacao
  join tbgFilial F on F.idFilial = coalesce(S.idFilial, V.idFilial)
  left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa
  join vwUsuario P on P.idUsuario = S.idUsuarioSolicita
  left join tbgFilial FU on FU.idFilial = P.idFilial
 where (V.idUsuarioCadastro = cast(:u as integer)
        or exists (select 1 from segVisibilidadeFilial VF where VF.idUsuario = cast(:u as integer) and VF.idFilial = V.idFilial)))")
               + filtros.arg(QStringLiteral("V.cdContrato"), QString())
               + QStringLiteral(R"(
union all
select S.*, P.nmUsuario, FU.nmFilial, CO.idContrato, CO.cdContrato::varchar, 
       (case when S.idOperacao = 10 and A.flExclusao then CO.dtAdesao
             when S.idOperacao = 10 and A.flAlteracao then A.dtAdesaoNova
             when S.idOperacao = 10 and A.flInclusao then A.dtAdesao
             else CO.dtAdesao end)::timestamp,
       F.nmFilial, FA.nmFilialAdministrativa, F.cdTelefones,
       (case when S.idOperacao = 1 and CN.flCarne then 'Solicitação de Carnê'
             when S.idOperacao = 1 then 'Solicitação de Boleto'
             when S.idOperacao = 3 and AC.flMigracao then 'Alteração Contratual - Migração'
             when S.idOperacao = 10 and A.flExclusao then 'Exclusão de Aditivo'
             when S.idOperacao = 10 and A.flAlteracao then 'Alteração de Aditivo'
             else O.nmOperacao end)::varchar,
       (case when S.idOperacao = 1 then CN.cdRefInicial || ' a ' || CN.cdRefFinal
             when S.idOperacao = 3 then rtrim(AC.nmTitularDe)
             when S.idOperacao = 2 then (select FT.cdReferencia from cpdCartao K join cntFatura FT on FT.idFatura = K.idFatura
                                          where K.idSolicitacao = S.idSolicitacao limit 1)
             else '' end)::varchar,
       null::integer, case when S.flAtendendo then 'SIM' else 'NÃO' end,
       case when S.idOperacao = 10 and A.flInclusao
            then coalesce((select to_char(FT.dtPago, 'DD/MM/YYYY') from cntFatura FT where FT.idFatura = A.idFatura), 'N')
            when S.idOperacao = 3 and AC.flMigracao
            then coalesce((select to_char(FT.dtPago, 'DD/MM/YYYY') from cntFatura FT where FT.idFatura = AC.idFaturaMigracao), 'N')
            else 'I' end,
       case when exists (select 1 from segUsuarioVevev UV where UV.idPessoa = S.idUsuarioSolicita and UV.idVevev = 179)
            then 179 else 0 end,
       O.flSolicitacao, 0,
       coalesce((select CA.dsStatus from cntContratoAssinatura CA where CA.idContrato = CO.idContrato
                  order by CA.dtCadastro desc nulls last, CA.idContratoAssinatura desc limit 1), ' '),
       coalesce(CO.nnAssinaturaEletronica, 0)::integer, null::varchar, null::timestamp, null::integer, null::varchar, null::varchar,
       null::integer, null::boolean
  from vwcpdSolicitacaoUsuario S
  left join cpdAditivo A on A.idCpdAditivo = S.idCpdAditivo
  left join lateral (select X.* from cpdAlteracaoContratual X where X.idSolicitacao = S.idSolicitacao
                      order by X.idAlteracaoContratual limit 1) AC on true
  left join lateral (select X.* from cpdCarne X where X.idSolicitacao = S.idSolicitacao order by X.idCarne limit 1) CN on true
  join cntContrato CO on CO.idContrato = S.idContrato
  join cpdOperacao O on O.idOperacao = S.idOperacao and O.flSolicitacao
  join tbgFilial F on F.idFilial = S.idFilial
  left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa
  join vwUsuario P on P.idUsuario = S.idUsuarioSolicita
  left join tbgFilial FU on FU.idFilial = P.idFilial
 where (S.idUsuarioSolicita = cast(:u as integer)
        or exists (select 1 from segVisibilidadeFilial VF where VF.idUsuario = cast(:u as integer) and VF.idFilial = F.idFilial)))")
               + filtros.arg(QStringLiteral("CO.cdContrato"), QStringLiteral("and S.idOperacao = 1"))
               + QStringLiteral("\n order by dtSolicitacao");
}

QVariantMap ParametrosSolicitacoesUsuario(const FiltroSolicitacoesUsuario &f)
{
    // Ids of 0 or less become null, which leaves their filter open in the statement.
    auto chave = [](int id) { return id > 0 ? QVariant(id) : QVariant(); };
    bool numero = false;
    // Text that is not a number, an empty one included, is sent as -1, so the statement still gets
    // an integer to cast. The value is compared under option 6 and ignored under the others.
    const int cd = f.contrato.trimmed().toInt(&numero);
    // Both ends must be valid or neither is bound: with a start of 01/03/2024 and an empty end the
    // period is open on both sides. Searching by contract number drops the dates too.
    const bool periodo = f.opcao != fuContrato && f.inicio.isValid() && f.fim.isValid();
    return {{QStringLiteral("u"), f.idUsuario},
            {QStringLiteral("op"), chave(f.idOperacao)},
            {QStringLiteral("opcao"), f.opcao},
            {QStringLiteral("cd"), numero ? cd : -1},
            {QStringLiteral("reg"), chave(f.idRegional)},
            {QStringLiteral("fil"), chave(f.idFilial)},
            {QStringLiteral("ini"), periodo ? QVariant(f.inicio) : QVariant()},
            {QStringLiteral("fim"), periodo ? QVariant(f.fim) : QVariant()}};
}

QList<LinhaSolicitacaoUsuario> LeSolicitacoesUsuario(db::Connection *conn, const FiltroSolicitacoesUsuario &f)
{
    QList<LinhaSolicitacaoUsuario> r;
    auto q = db::NovaQuery(ConsultaSolicitacoesUsuario(), conn, ParametrosSolicitacoesUsuario(f));
    r.reserve(q->recordCount());
    for (; !q->eof(); q->next()) {
        auto c = [&](const char *n) { return q->fieldByName(QString::fromLatin1(n)); };
        LinhaSolicitacaoUsuario l;
        l.idSolicitacao = c("idSolicitacao").asInteger();
        l.idOperacao = c("idOperacao").asInteger();
        l.idContrato = c("idContrato").asInteger();
        // In sale rows this is the contract found by the sale's contract number, and it is null
        // while no such contract exists; in contract rows it is the contract of the request.
        l.idContratoVenda = c("idContratoVenda").asInteger();
        l.idVenda = c("idVenda").asInteger();
        // flSolicitacao is what separates the two halves of the union, so it tells a sale row from
        // a contract row.
        l.venda = !c("flSolicitacao").asBoolean();
        l.dtSolicitacao = c("dtSolicitacao").asDateTime();
        l.dtAdesao = c("dtAdesao").asDateTime();
        l.dtAtendida = c("dtAtendida").asDateTime();
        l.dtRetorno = c("dtRetorno").asDateTime();
        l.cdContrato = c("cdContrato").asString().trimmed();
        l.nmFilialAdministrativa = c("nmFilialAdministrativa").asString().trimmed();
        l.nmFilial = c("nmFilial").asString().trimmed();
        l.nmOperacao = c("nmOperacao").asString().trimmed();
        l.dsDetalhes = c("dsDetalhes").asString();
        l.dsStatusAssinatura = c("dsStatusAssinatura").asString();
        l.nmFilialUsuarioSolicita = c("nmFilialUsuarioSolicita").asString().trimmed();
        l.nmUsuarioSolicita = c("nmUsuarioSolicita").asString().trimmed();
        l.AdesaoPaga = c("AdesaoPaga").asString();
        l.nmStatus = c("nmStatus").asString();
        l.flAte = c("flAte").asString();
        l.dtFinalizado = c("dtFinalizado").asDate();
        l.idPosVendaStatus = c("idPosVendaStatus").asInteger();
        l.idPosVenda = c("idPosVenda").asInteger();
        l.VevevTelemarketingComercial = c("VevevTelemarketingComercial").asInteger();
        l.nnAssinaturaEletronica = c("nnAssinaturaEletronica").asInteger();
        l.qtRejeicoes = c("qtRejeicoes").asInteger();
        l.qtdCarneImpresso = c("qtdCarneImpresso").asInteger();
        l.idStatus = c("idStatusSolicitacao").asInteger();
        l.idUsuarioPreContrato = c("idUsuarioPreContrato").asInteger();
        l.flNaoPermiteAuditagemSolicitacaoUsuario = c("flNaoPermiteAuditagemSolicitacaoUsuario").asBoolean();
        // Runs last because it reads venda, dtAtendida, qtdCarneImpresso and the idStatus taken
        // from the query just above, then replaces that idStatus. Called before those fields are
        // set, it would see the defaults and pass the status through.
        l.idStatus = StatusDaLinha(l);
        r.append(l);
    }
    return r;
}

// With dtAtendida set, a sale with 2 printed booklets gets 4 and one with 0 gets 1.
int StatusDaLinha(const LinhaSolicitacaoUsuario &l)
{
    // An attended sale is attended (or printed by the branch), whatever rejections it had on the way.
    if (l.venda && l.dtAtendida.isValid())
        return l.qtdCarneImpresso > 0 ? 4 : 1;
    // Contract requests and sales not yet attended keep the status they came with.
    return l.idStatus;
}

QString StatusAssinatura(const LinhaSolicitacaoUsuario &l)
{
    // The statement gives a single blank when the contract has no signature row, so the text is
    // trimmed before it is tested.
    if (l.dsStatusAssinatura.trimmed().isEmpty() && l.nnAssinaturaEletronica != 0)
        return QStringLiteral("NÃO ENVIADA");
    return l.dsStatusAssinatura;
}

QVariant ChaveOrdenacao(int coluna, const QString &texto)
{
    // The text must match the whole pattern: 05/03/2024 14:30 becomes that moment, while
    // 05/03/2024 without a time does not parse and takes the 1900 key. The fallback is a date-time
    // as well, so the keys of one column can be compared with each other.
    if (coluna == 0 || coluna == 1 || coluna == 2) {
        const QDateTime d = QDateTime::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm"));
        return d.isValid() ? d : QDateTime(QDate(1900, 1, 1), QTime(8, 0));
    }
    // Numbers are compared as numbers, so 999 comes before 1000, which as text would sort the
    // other way. Text that is not a number takes the smallest value and goes first in ascending
    // order.
    if (coluna == 3) {
        bool ok = false;
        const qlonglong n = texto.trimmed().toLongLong(&ok);
        return ok ? n : std::numeric_limits<qlonglong>::min();
    }
    return texto.toLower();
}

} // namespace backoffice
