-- The after-sales work list: the status change and notification codes for the administrators' group, the
-- administrator's goal for the greeting, and demo sales registered by another user in every after-sales
-- status (audit bucket), audited sales 45, 75 and 120 days old, one audit carried over the chat platform,
-- one contract waiting for its electronic signature and a notification left for the operator.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (104240010, 'Pós-Venda'), (109000035, 'Alterar Status Pós-Venda'),
               (109000157, 'Inserir Notificação Pós-Venda')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (104240010, 109000035, 109000157)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

insert into tmktMetaUsuario (idUsuarioTelemarketing, QtdMeta, dtInicio, dtFim)
select 1, 25, date_trunc('month', current_date), date_trunc('month', current_date) + interval '1 month' - interval '1 day'
 where exists (select 1 from segUsuario where idPessoa = 1)
   and not exists (select 1 from tmktMetaUsuario where idUsuarioTelemarketing = 1);

do $$
declare
    -- The seller: any user but the administrator (who may not audit his own sales).
    v_vendedor integer := (select min(idPessoa) from segUsuario where idPessoa <> 1);
    v_admin integer := (select idPessoa from segUsuario where idPessoa = 1);
    v_tipo integer := (select min(idTipo) from cntTipoContrato);
    -- status, bucket, age in days, contract status, chat platform
    v_casos integer[][] := array[
        [9, 1, 0, 1, 0], [10, 1, 1, 1, 0], [1, 1, 3, 1, 0], [2, 1, 2, 1, 0], [3, 1, 2, 1, 0], [4, 1, 1, 1, 0],
        [5, 1, 0, 1, 0], [6, 1, 4, 1, 0], [7, 1, 5, 1, 0], [8, 1, 5, 1, 0], [9, 1, 1, 1, 1],
        [1, 2, 45, 1, 0], [1, 3, 75, 1, 0], [1, 4, 120, 1, 0], [1, 2, 50, 1, 0]];
    v_nomes text[] := array['CARLOS EDUARDO NUNES', 'BEATRIZ FONSECA LIMA', 'RAFAEL AUGUSTO PINTO', 'JULIANA MATOS REIS',
        'PEDRO HENRIQUE SALES', 'MARIANA COSTA VALE', 'LUCAS ANDRADE MOTA', 'FERNANDA ROCHA DIAS', 'GUSTAVO PIRES LEAL',
        'LARISSA CAMPOS TEIXEIRA', 'THIAGO MOURA BRITO', 'ALINE SOUSA PRADO', 'RODRIGO VIANA CRUZ', 'PATRÍCIA LOBO MELO',
        'VINÍCIUS ARAÚJO GOMES'];
    v_i integer;
    v_id integer;
    v_pv integer;
begin
    if v_vendedor is null or v_admin is null or v_tipo is null
       or not exists (select 1 from tbgFilial where idFilial = 1)
       or not exists (select 1 from cntStatus where idStatus = 1)
       or exists (select 1 from comVenda where idVenda between 7381 and 7395)
       or exists (select 1 from cntContrato where idContrato between 7381 and 7395 or cdContrato between 73801 and 73815) then
        return;
    end if;
    for v_i in 1 .. array_length(v_casos, 1) loop
        v_id := 7380 + v_i;
        insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) overriding system value
        values (v_id, v_nomes[v_i], true) on conflict do nothing;
        insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, nnAssinaturaEletronica,
                                 flGeraBoleto)
        overriding system value
        values (v_id, 73800 + v_i, v_id, 1, v_casos[v_i][4], v_tipo, current_date - v_casos[v_i][3],
                case when v_i = 1 then 1 else 0 end, true);
        insert into comVenda (idVenda, cdContrato, idFilial, nmCliente, idUsuarioCadastro, dtVenda, dtRegistro, flExcluida,
                              cdTelefones, dsFoneSMS, dsEmail)
        overriding system value
        values (v_id, 73800 + v_i, 1, v_nomes[v_i], v_vendedor, current_date - v_casos[v_i][3] + time '10:00',
                localtimestamp, false, case when v_i % 3 = 0 then null else '(85) 3' || lpad(v_i::text, 3, '0') || '-1000' end,
                '8598' || lpad((7000000 + v_i)::text, 7, '0'), 'cliente' || v_id || '@exemplo.com');
        insert into comPosVenda (idVenda, idUsuario, idPosVendaStatus, dtIniciado, dtFinalizado, idStatusTempoContrato,
                                 flAtendimentoKinbox)
        values (v_id, v_vendedor, v_casos[v_i][1], localtimestamp - interval '1 hour',
                case when v_casos[v_i][1] = 1 then localtimestamp - interval '30 minutes' end, v_casos[v_i][2],
                v_casos[v_i][5] = 1)
        returning idPosVenda into v_pv;
        insert into comPosVendaHistorico (idPosVenda, idUsuario, idStatusAnterior, idStatusNovo)
        values (v_pv, v_vendedor, null, 9);
        if v_casos[v_i][1] <> 9 then
            insert into comPosVendaHistorico (idPosVenda, idUsuario, idStatusAnterior, idStatusNovo)
            values (v_pv, v_admin, 9, v_casos[v_i][1]);
        end if;
    end loop;
    -- An overdue fee on the second 45-day sale: its follow-up shows the overdue text.
    -- Not a plan fee of the global launch; its service line keeps the invoice whole.
    with f as (
        insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, flExcluida, flPlano)
        select 7395, to_char(current_date - 20, 'MM/YYYY'), current_date - 20, 49.90, 2, false, false
         where exists (select 1 from cntTipoFatura where idTipoFatura = 2)
        returning idFatura)
    insert into cntServicoFatura (idFatura, idServico, vlServico)
    select f.idFatura, (select min(idServico) from cntServico), 49.90 from f;
    insert into comPosVendaNotificacao (idVenda, idUsuarioRegistro, dsMensagem)
    values (7381, v_vendedor, 'Cliente pediu retorno depois das 18h; prefere contato pelo WhatsApp.');
end $$;

-- Sales up to this key predate the after-sales work and are never listed.
insert into cntParametro (nmParametro, dsParametro, vlInteger)
select 'POS VENDA - Ultima Venda Fora da Lista', 'Vendas com chave até este número não aparecem na lista de pós-venda', 758
 where not exists (select 1 from cntParametro where nmParametro = 'POS VENDA - Ultima Venda Fora da Lista');
