-- Branch requests to the back office: requests of three contracts in every status (open, attended, printed
-- by the branch, rejected with and without return, in re-analysis), a contract with five overdue fees, and
-- the request codes for the administrators' group.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (107051017, 'Solicitações ao CPD'), (107051031, 'Excluir Solicitação ao CPD'),
               (109000215, 'Solicitar ao CPD para Inadimplentes'),
               (109000265, 'Imprimir sem Histórico de Pós-Venda')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (107051017, 107051031, 109000215, 109000265)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

insert into cpdTipoRejeicao (nmTipoRejeicao)
select t from (values ('DOCUMENTAÇÃO INCOMPLETA'), ('DADOS DIVERGENTES')) v(t)
 where not exists (select 1 from cpdTipoRejeicao r where r.nmTipoRejeicao = v.t);

do $$
declare
    v_usuario integer := (select min(idPessoa) from segUsuario);
    v_c integer[];
    v_s integer;
    v_tipo integer := (select min(idTipoRejeicao) from cpdTipoRejeicao);
    v_fatura integer := (select min(idTipoFatura) from cntTipoFatura where idTipoFatura = 2);
begin
    select array_agg(idContrato order by idContrato) into v_c
      from (select idContrato from cntContrato order by idContrato desc limit 3) x;
    if v_usuario is null or coalesce(cardinality(v_c), 0) < 3
       or exists (select 1 from cpdCarne where nmLoginConectado = 'demo') then
        return;
    end if;
    -- Printed by the branch: a booklet request attended at once, and the contract's booklet print that day.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao, dtAtendida, idUsuarioAtende)
    select v_c[1], C.idFilial, v_usuario, 1, 1, localtimestamp - interval '20 day', localtimestamp - interval '20 day', v_usuario
      from cntContrato C where C.idContrato = v_c[1] returning idSolicitacao into v_s;
    insert into cpdCarne (idSolicitacao, cdRefInicial, cdRefFinal, flCarne, idContrato, nmLoginConectado)
    values (v_s, to_char(current_date, 'MM/YYYY'), to_char(current_date + interval '11 months', 'MM/YYYY'), true, v_c[1], 'demo');
    insert into cntHistoricoContrato (idTipoHistorico, cdContrato, dtHistorico)
    select 9, C.cdContrato, localtimestamp - interval '19 day' from cntContrato C where C.idContrato = v_c[1];
    -- Attended: a second copy of the contract.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao, dtAtendida, idUsuarioAtende)
    select v_c[1], C.idFilial, v_usuario, 4, 1, localtimestamp - interval '15 day', localtimestamp - interval '15 day', v_usuario
      from cntContrato C where C.idContrato = v_c[1];
    -- Open: an attachment request with one file.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select v_c[1], C.idFilial, v_usuario, 12, 1, localtimestamp - interval '2 day'
      from cntContrato C where C.idContrato = v_c[1] returning idSolicitacao into v_s;
    insert into cpdAnexoArquivo (idSolicitacao, nmArquivo, dsCaminho, dsTamanho) values (v_s, 'comprovante.pdf', 'demo/comprovante.pdf', '120 KB');
    -- Rejected with return: the branch may correct it.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select v_c[2], C.idFilial, v_usuario, 12, 1, localtimestamp - interval '5 day'
      from cntContrato C where C.idContrato = v_c[2] returning idSolicitacao into v_s;
    insert into cpdAnexoArquivo (idSolicitacao, nmArquivo, dsCaminho, dsTamanho) values (v_s, 'rg.jpg', 'demo/rg.jpg', '80 KB');
    insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dsRejeicao, dtRejeitada, idUsuarioRejeita, flRetorno)
    values (v_s, v_tipo, 'Documento ilegível, anexar novamente.', localtimestamp - interval '4 day', v_usuario, true);
    -- Rejected without return.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select v_c[2], C.idFilial, v_usuario, 3, 1, localtimestamp - interval '8 day'
      from cntContrato C where C.idContrato = v_c[2] returning idSolicitacao into v_s;
    insert into cpdAlteracaoContratual (idSolicitacao, flAlteraEndereco) values (v_s, true);
    insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dsRejeicao, dtRejeitada, idUsuarioRejeita, flRetorno)
    values (v_s, v_tipo, 'Endereço não confere com o comprovante.', localtimestamp - interval '7 day', v_usuario, false);
    -- Re-analysis: rejected, corrected and sent back.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao, dtRetorno)
    select v_c[3], C.idFilial, v_usuario, 12, 1, localtimestamp - interval '6 day', localtimestamp - interval '1 day'
      from cntContrato C where C.idContrato = v_c[3] returning idSolicitacao into v_s;
    insert into cpdAnexoArquivo (idSolicitacao, nmArquivo, dsCaminho, dsTamanho) values (v_s, 'certidao.pdf', 'demo/certidao.pdf', '200 KB');
    insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dsRejeicao, dtRejeitada, dtRetificada, idUsuarioRejeita, idUsuarioRetifica, flRetorno)
    values (v_s, v_tipo, 'Falta a certidão.', localtimestamp - interval '5 day', localtimestamp - interval '1 day', v_usuario, v_usuario, true),
           (v_s, v_tipo, 'Certidão sem carimbo.', localtimestamp - interval '1 hour', null, v_usuario, null, true);
    -- Five overdue monthly fees on the third contract, each with its service line.
    if v_fatura is not null and exists (select 1 from cntServicoContrato SC where SC.idContrato = v_c[3]) then
        with f as (
            insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura)
            select v_c[3], to_char(current_date - (g || ' months')::interval, 'MM/YYYY'),
                   (current_date - (g || ' months')::interval)::date, 59.90, 2
              from generate_series(25, 29) g
             where not exists (select 1 from cntFatura F where F.idContrato = v_c[3]
                                  and F.cdReferencia = to_char(current_date - (g || ' months')::interval, 'MM/YYYY')
                                  and F.idTipoFatura = 2)
            returning idFatura, vlFatura)
        insert into cntServicoFatura (idFatura, idServico, vlServico)
        select f.idFatura, (select min(SC.idServico) from cntServicoContrato SC where SC.idContrato = v_c[3]), f.vlFatura
          from f;
    end if;
end $$;
