/*
 * Reads a contract's header and its requests, and decides from the data of one request row whether
 * it may be altered, viewed or deleted. LeSolicitacoes produces the rows; the Decide functions
 * test one of them without going to the database, and a null pointer means no row is selected.
 * ExcluiSolicitacao does not run those tests itself, so DecideExclusao has to be asked first.
 * FlagsDaSolicitacao rebuilds the kind flags of a stored request, and AuditoriaPosVenda expects
 * the idUltimaVenda that LeCabecalho read.
 */
#include "backoffice/solicitacao/SolicitacoesContrato.h"

#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "sales/solicitacao/SolicitacaoCPD.h"

namespace backoffice {

QString CabecalhoContrato::textoCiclo() const
{
    return inicioCiclo.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" até ") + fimCiclo.toString(QStringLiteral("dd/MM/yyyy"));
}

CabecalhoContrato LeCabecalho(db::Connection *conn, int idContrato)
{
    CabecalhoContrato c;
    // The left joins keep contracts whose holder has no personal record or that have no row in
    // vwContratoAdesao; with inner joins they would come back as not found. The coalesces give
    // plain values where there is no data: a missing cycle start becomes 01/01/1900, and a
    // contract without a sent sale gets idUltimaVenda 0, which AuditoriaPosVenda tests for.
    auto q = db::NovaQuery(QStringLiteral(R"(
select C.idContrato, C.cdContrato, P.nmPessoa, F.nmFilial, fnServicosContrato(C.idContrato) as Servicos,
       C.dtAssinaturaContrato, NA.dtNovaAdesao, current_date as dtAtual, C.idFilial, F.idFilialAdministrativa,
       C.idPessoa, P.flPessoaFisica, C.idLogradouroCobra, C.nnEnderecoCobra, fnRetornaBancoContrato(C.idContrato) as idBancoBoleto,
       C.flCobraEmCasa, coalesce(PF.flAsseguradoG36, false) as flAsseguradoG36,
       coalesce(fnFilialTemRegra(C.idFilial, 'CicloContrato4Anos'), false) as Ciclo4Anos,
       coalesce(fnInicioCicloDoContrato(C.idContrato), date '1900-01-01') as InicioCiclo,
       fnRemicaoTitular(C.idContrato) as Remicao,
       coalesce((select max(V.idVenda) from comVenda V
                  where V.cdContrato = C.cdContrato and V.idSolicitacao is not null and not V.flExcluida), 0) as idUltimaVenda
  from cntContrato C
  join tbgPessoa P on P.idPessoa = C.idPessoa
  left join tbgPessoaFisica PF on PF.idPessoa = C.idPessoa
  join tbgFilial F on F.idFilial = C.idFilial
  left join vwContratoAdesao NA on NA.idContrato = C.idContrato
 where C.idContrato = :c)"), conn, {{QStringLiteral("c"), idContrato}});
    // An unknown contract returns the default header, so idContrato stays 0 and a caller can tell
    // it from a found one.
    if (q->eof())
        return c;
    auto f = [&](const char *n) { return q->fieldByName(QString::fromLatin1(n)); };
    c.idContrato = idContrato;
    c.cdContrato = f("cdContrato").asInteger();
    c.nmPessoa = f("nmPessoa").asString().trimmed();
    c.nmFilial = f("nmFilial").asString().trimmed();
    c.servicos = f("Servicos").asString().trimmed();
    c.dtAssinaturaContrato = f("dtAssinaturaContrato").asDate();
    c.dtNovaAdesao = f("dtNovaAdesao").asDate();
    c.dtAtual = f("dtAtual").asDate();
    c.idFilial = f("idFilial").asInteger();
    c.idFilialAdministrativa = f("idFilialAdministrativa").asInteger();
    c.idPessoa = f("idPessoa").asInteger();
    c.flPessoaFisica = f("flPessoaFisica").asBoolean();
    c.idLogradouroCobra = f("idLogradouroCobra").asInteger();
    c.nnEnderecoCobra = f("nnEnderecoCobra").asString();
    c.idBancoBoleto = f("idBancoBoleto").asInteger();
    c.flCobraEmCasa = f("flCobraEmCasa").asBoolean();
    c.flAsseguradoG36Titular = f("flAsseguradoG36").asBoolean();
    c.ciclo4Anos = f("Ciclo4Anos").asBoolean();
    c.inicioCiclo = f("InicioCiclo").asDate();
    // The cycle lasts 48 months when the branch has the four-year rule and 24 otherwise. A start
    // of 10/03/2020 ends on 10/03/2024 or 10/03/2022, on the same day of the month and not the day
    // before. addMonths falls back to the last day of a shorter month, so 29/02/2020 plus 24
    // months is 28/02/2022.
    c.fimCiclo = c.inicioCiclo.addMonths(c.ciclo4Anos ? 48 : 24);
    c.remicao = f("Remicao").asDate();
    c.idUltimaVenda = f("idUltimaVenda").asInteger();
    return c;
}

QList<LinhaSolicitacao> LeSolicitacoes(db::Connection *conn, int idContrato)
{
    QList<LinhaSolicitacao> out;
    // The lateral joins with limit 1 keep one row per request even if it has several booklet,
    // change or add-on rows; plain joins would repeat the request in the list. The rejection
    // counts come from an aggregate, which yields a row even without rejections, so the cross join
    // loses no request and the counts are 0. qtRejeicoes leaves out rectified rejections, while
    // qtRejeicaoSemRetorno counts the ones without return whether rectified or not.
    auto q = db::NovaQuery(QStringLiteral(R"(
select S.idSolicitacao, S.idOperacao, S.dtSolicitacao, S.dtAtendida, S.dtRetorno, S.flAtendendo,
       case S.idOperacao
            when 1 then case when K.flCarne then 'Solicitação de Carnê' else 'Solicitação de Boleto' end
            when 3 then case when A.flMigracao then 'Alteração Contratual - Migração' else 'Alteração Contratual' end
            when 10 then case when AD.flExclusao then 'Exclusão de Aditivo' when AD.flAlteracao then 'Alteração de Aditivo'
                              else 'Venda de Aditivo' end
            else O.nmOperacao end as nmOperacao,
       case S.idOperacao
            when 1 then rtrim(K.cdRefInicial) || ' a ' || rtrim(K.cdRefFinal)
            when 2 then (select F.cdReferencia from cpdCartao CT join cntFatura F on F.idFatura = CT.idFatura
                          where CT.idSolicitacao = S.idSolicitacao order by CT.idCartaoSolicitacao limit 1)
            when 3 then rtrim(A.nmTitularDe) end as Detalhe,
       U.nmPessoa as nmUsuario, R.qtRejeicoes, R.qtRejeicaoSemRetorno, UR.dsRejeicao, UR.dtRejeitada,
       fnStatusSolicitacaoCPD(S.idSolicitacao) as Status
  from cpdSolicitacao S
  join cpdOperacao O on O.idOperacao = S.idOperacao
  join cntContrato C on C.idContrato = S.idContrato
  left join tbgPessoa U on U.idPessoa = S.idUsuarioSolicita
  left join lateral (select * from cpdCarne X where X.idSolicitacao = S.idSolicitacao order by X.idCarne limit 1) K on true
  left join lateral (select * from cpdAlteracaoContratual X where X.idSolicitacao = S.idSolicitacao
                      order by X.idAlteracaoContratual limit 1) A on true
  left join lateral (select * from cpdAditivo X where X.idSolicitacao = S.idSolicitacao order by X.idCpdAditivo limit 1) AD on true
  cross join lateral (select count(*) filter (where RJ.dtRetificada is null)::integer as qtRejeicoes,
                             count(*) filter (where not RJ.flRetorno)::integer as qtRejeicaoSemRetorno
                        from cpdRejeicao RJ where RJ.idSolicitacao = S.idSolicitacao) R
  left join lateral (select RJ.dsRejeicao, RJ.dtRejeitada from cpdRejeicao RJ where RJ.idSolicitacao = S.idSolicitacao
                      order by RJ.idRejeicao desc limit 1) UR on true
 where S.idContrato = :c
 order by S.dtSolicitacao desc, S.idSolicitacao desc)"), conn, {{QStringLiteral("c"), idContrato}});
    for (; !q->eof(); q->next()) {
        auto f = [&](const char *n) { return q->fieldByName(QString::fromLatin1(n)); };
        LinhaSolicitacao l;
        l.idSolicitacao = f("idSolicitacao").asInteger();
        l.idOperacao = f("idOperacao").asInteger();
        l.dtSolicitacao = f("dtSolicitacao").asDateTime();
        l.dtAtendida = f("dtAtendida").asDateTime();
        l.dtRetorno = f("dtRetorno").asDateTime();
        l.flAtendendo = f("flAtendendo").asBoolean();
        l.nmOperacao = f("nmOperacao").asString().trimmed();
        l.detalhe = f("Detalhe").asString();
        l.nmUsuario = f("nmUsuario").asString().trimmed();
        l.qtRejeicoes = f("qtRejeicoes").asInteger();
        l.qtRejeicaoSemRetorno = f("qtRejeicaoSemRetorno").asInteger();
        l.dsRejeicao = f("dsRejeicao").asString();
        l.dtRejeitada = f("dtRejeitada").asDateTime();
        l.status = f("Status").asInteger();
        out.append(l);
    }
    return out;
}

Decisao DecideAlteracao(const LinhaSolicitacao *l)
{
    if (!l)
        return {false, QStringLiteral("Nenhuma Solicitação foi Selecionada para Alterar!")};
    // Comes before the tests below because a single rejection without return closes the request to
    // changes, even if another rejection would still let it be corrected.
    if (l->qtRejeicaoSemRetorno > 0)
        return {false, QStringLiteral("Solicitação Rejeitada Sem Permissão de Retorno!\nMotivo: ") + l->dsRejeicao};
    if (l->idOperacao == solicitacao::ocSegundaViaContrato)
        return {false, QStringLiteral("Não é Possível Alterar uma Solicitação de 2ª Via de Contrato.")};
    // Altering is for a request that was rejected and has not been sent back yet: at least one
    // rejection not rectified, not attended and not returned. With qtRejeicoes 1 and both dates
    // empty it may be altered; once dtRetorno is filled it falls to the refusal below, as does a
    // request that was never rejected.
    if (l->qtRejeicoes > 0 && !l->dtAtendida.isValid() && !l->dtRetorno.isValid())
        return {true, QString()};
    return {false, QStringLiteral("Solicitação Sem Permissão Para Alterar!")};
}

Decisao DecideVisualizacao(const LinhaSolicitacao *l)
{
    if (!l)
        return {false, QStringLiteral("Selecione a Solicitação que Deseja Visualizar!")};
    if (l->idOperacao == solicitacao::ocSegundaViaContrato)
        return {false, QStringLiteral("Não é Possível Visualizar uma Solicitação de 2ª Via de Contrato.")};
    return {true, QString()};
}

Decisao DecideExclusao(const LinhaSolicitacao *l)
{
    if (!l)
        return {false, QStringLiteral("Selecione a Solicitação que Deseja Excluir!")};
    // Cards are refused before the state is looked at, so a card request cannot be deleted here
    // even if it is neither held nor attended.
    if (l->idOperacao == solicitacao::ocCartao)
        return {false, QStringLiteral("Não é permitido excluir solicitação de Cartão. Solicite à auditoria.")};
    if (l->flAtendendo)
        return {false, QStringLiteral("Solicitação em Atendimento! Não é Possível Excluir.")};
    if (l->dtAtendida.isValid())
        return {false, QStringLiteral("Não é Possível Excluir uma Solicitação já Atendida.")};
    return {true, QString()};
}

QString PerguntaExclusao(const LinhaSolicitacao &l)
{
    return QStringLiteral("Deseja Mesmo Excluir a Solicitação De ") + l.nmOperacao.trimmed() + QStringLiteral(" ?");
}

void ExcluiSolicitacao(db::Connection *conn, int idSolicitacao, const QString &nmLogin)
{
    // The refusal text is set before the call, so it is in place if the procedure refuses. Retorno
    // is bound as an output with no input value; its value is not read here.
    db::StoredProc sp(QStringLiteral("SPDcpdSolicitacaoCompleta"), conn);
    sp.setMensagemRecusa(QStringLiteral("Erro ao Excluir a Solicitação!"));
    sp.executa({{QStringLiteral("idSolicitacao"), idSolicitacao},
                {QStringLiteral("nmLoginConectado"), nmLogin},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

FlagsSolicitacao FlagsDaSolicitacao(db::Connection *conn, int idSolicitacao, int idOperacao)
{
    FlagsSolicitacao f;
    // Booklet, card and attachment requests get their flag from the operation code alone. Contract
    // changes and add-ons have several parts under one code, so those parts are read from the
    // stored rows.
    switch (idOperacao) {
    case solicitacao::ocCarneBoleto: f.flCarneContrato = true; break;
    case solicitacao::ocCartao: f.flCartao = true; break;
    case solicitacao::ocAnexoArquivo: f.flAnexoArquivo = true; break;
    case solicitacao::ocAlteracaoContratual: {
        // bool_or joins all change rows of the request: a part counts as chosen if one row has one
        // of its columns set. An aggregate without group by gives exactly one row, which is why
        // there is no eof test; with no change rows its columns are null.
        auto q = db::NovaQuery(QStringLiteral(R"(
select bool_or(flCorrigeTitular or flSubstituiTitular or flTitularSaiDoContrato or flTitularViraDependente) as titular,
       bool_or(flAlteraEndereco or flAlteraFilial or flAlteraFuncionario or flAlteraFuncionarioTaxa) as adicionais,
       bool_or(flAlteraPlano or flAlteraVencimento) as plano, bool_or(flAlteracaoDependente) as dependentes,
       bool_or(flAlteraEnderecoCobranca or flGeraDebito) as pagamento, bool_or(flAlteracaoSegurado) as segurado
  from cpdAlteracaoContratual where idSolicitacao = :s)"), conn, {{QStringLiteral("s"), idSolicitacao}});
        f.flAlteracaoTitular = q->fieldByName(QStringLiteral("titular")).asBoolean();
        f.flAlteraAdicionais = q->fieldByName(QStringLiteral("adicionais")).asBoolean();
        f.FlAlteraPlano = q->fieldByName(QStringLiteral("plano")).asBoolean();
        f.flAlteraDependente = q->fieldByName(QStringLiteral("dependentes")).asBoolean();
        f.flPagamento = q->fieldByName(QStringLiteral("pagamento")).asBoolean();
        f.flAssegurado = q->fieldByName(QStringLiteral("segurado")).asBoolean();
        break;
    }
    case solicitacao::ocAditivo: {
        // A request may mix inclusion, alteration and exclusion rows, so more than one of the
        // three flags can come out true.
        auto q = db::NovaQuery(QStringLiteral("select bool_or(flInclusao) as i, bool_or(flAlteracao) as a, bool_or(flExclusao) as e"
                                              "  from cpdAditivo where idSolicitacao = :s"),
                               conn, {{QStringLiteral("s"), idSolicitacao}});
        f.flAditivo = q->fieldByName(QStringLiteral("i")).asBoolean();
        f.flAditivoAlteracao = q->fieldByName(QStringLiteral("a")).asBoolean();
        f.flAditivoExclusao = q->fieldByName(QStringLiteral("e")).asBoolean();
        break;
    }
    // Other operations, the second copy of the contract among them, leave the flags at their
    // defaults.
    default: break;
    }
    f.flTemSolicitacaoSegurado = f.flAssegurado;
    return f;
}

bool AuditoriaPosVenda(db::Connection *conn, int idUltimaVenda)
{
    if (idUltimaVenda <= 0)
        return true;
    // Counts the history entries of enabling types dated at or after the attendance. If the
    // request has no dtAtendida the comparison is null, no row joins and the answer is false, as
    // for a sale whose request cannot be found. An entry at the very moment of attendance counts.
    return db::Volte(QStringLiteral(R"(
select count(*) as qt
  from comVenda V
  join cpdSolicitacao S on S.idSolicitacao = V.idSolicitacao
  join cntHistoricoContrato H on H.cdContrato = V.cdContrato and H.dtHistorico >= S.dtAtendida
  join cntTipoHistoricoContrato T on T.idTipoHistoricoContrato = H.idTipoHistorico and T.flHabilitaSolicitacaoCPD
 where V.idVenda = :v)"), QStringLiteral("qt"), {{QStringLiteral("v"), idUltimaVenda}}, 0, conn)
               .toInt() > 0;
}

} // namespace backoffice
