-- Pre-contracts: the sale types of the form, two promotions, a referral promotion, and sales in every
-- state (registered, sent, in attendance, attended, rejected for correction, deleted), and the
-- pre-contract codes for the administrators' group.
insert into comTipoVenda (idTipoVenda, nmTipoVenda, idTipoContrato, flPreContrato, flExigeContrato, idOperacaoCPD,
                          flVerificaQtdVencida, QtdFaturaVencidaMinima, QtdFaturaVencidaMaxima,
                          flAtualizaFaturaVencidas, QtdFaturaAtualizar, nnQtdDiasFatAdesao, nnQtdDiasFatEfetivacao)
overriding system value
select v.id, v.nm, (select min(idTipo) from cntTipoContrato), true, v.exige, v.op, v.verifica, v.mn, v.mx, v.atualiza,
       v.qtd, 0, 30
  from (values (114, 'VENDA NOVA', false, 5, false, 0, 0, false, 0),
               (116, 'RESGATE', true, 6, true, 1, 6, true, 3),
               (117, 'RENOVAÇÃO', true, 7, false, 0, 0, false, 0),
               (124, 'ATUALIZAÇÃO', true, 9, false, 0, 0, false, 0),
               (125, 'RECUPERAÇÃO', true, 11, true, 2, 12, true, 6)) v (id, nm, exige, op, verifica, mn, mx, atualiza, qtd)
 where exists (select 1 from cntTipoContrato)
on conflict (idTipoVenda) do nothing;
select setval(pg_get_serial_sequence('comtipovenda', 'idtipovenda'), greatest((select max(idTipoVenda) from comTipoVenda), 1));

insert into comPromocaoVendaCarenciaValorAdesao (idPromocao, nmPromocao, dtInicio, dtFinal, flZeraCarencia, flZeraAdesao,
                                                 flObrigatoria, flCarenciaReduzida, nnQtdDias) overriding system value
values (1, 'ADESÃO ZERO', date_trunc('month', localtimestamp), date_trunc('month', localtimestamp) + interval '2 months',
        false, true, false, false, 0),
       (2, 'CARÊNCIA DE 30 DIAS', date_trunc('month', localtimestamp), date_trunc('month', localtimestamp) + interval '2 months',
        false, false, false, true, 30)
on conflict (idPromocao) do nothing;
insert into comPromocaoVendaCarenciaValorAdesaoTipoVenda (idPromocao, idTipoVenda)
select p, 114 from generate_series(1, 2) p where exists (select 1 from comTipoVenda where idTipoVenda = 114)
on conflict do nothing;
insert into comPromocaoVendaCarenciaValorAdesaoFilial (idPromocao, idFilial)
select p, F.idFilial from generate_series(1, 2) p cross join tbgFilial F on conflict do nothing;
insert into comPromocaoVendaCarenciaValorAdesaoCargo (idPromocao, idCargo)
select p, C.idCargo from generate_series(1, 2) p cross join dbFolha.folCargo C on conflict do nothing;
select setval(pg_get_serial_sequence('compromocaovendacarenciavaloradesao', 'idpromocao'),
              greatest((select max(idPromocao) from comPromocaoVendaCarenciaValorAdesao), 1));

update comPromocaoIndicouGanhou set dtInicio = coalesce(dtInicio, date_trunc('year', localtimestamp)),
       dtFinal = coalesce(dtFinal, date_trunc('year', localtimestamp) + interval '1 year');
insert into comPromocaoIndicouGanhouTipoVenda (idPromocaoGanhou, idTipoVenda)
select G.idPromocaoGanhou, 114 from comPromocaoIndicouGanhou G
 where exists (select 1 from comTipoVenda where idTipoVenda = 114) on conflict do nothing;
insert into comPromocaoIndicouGanhouFilial (idPromocaoGanhou, idFilial)
select G.idPromocaoGanhou, F.idFilial from comPromocaoIndicouGanhou G cross join tbgFilial F on conflict do nothing;
insert into comPromocaoIndicouGanhouStatusAdimplencia (idPromocaoGanhou, idStatusAdimplencia)
select G.idPromocaoGanhou, S.idStatusAdimplencia from comPromocaoIndicouGanhou G cross join comStatusAdimplencia S
 where S.idStatusAdimplencia in (1, 2) on conflict do nothing;

-- Six sales of type 114 at the first branch, one per state.
do $$
declare
    v_filial integer := (select min(idFilial) from tbgFilial);
    v_usuario integer := (select min(idPessoa) from segUsuario);
    v_func integer := (select min(idFuncionario) from dbFolha.folFuncionario);
    v_sol integer;
    v_venda integer;
    r record;
begin
    if v_filial is null or not exists (select 1 from comTipoVenda where idTipoVenda = 114)
       or exists (select 1 from comVenda where nmCliente like 'DEMO PRÉ-CONTRATO%') then
        return;
    end if;
    for r in select * from (values (1, 'REGISTRADA', '82816677966'), (2, 'ENVIADA', '27488265820'),
                                   (3, 'EM ATENDIMENTO', '85216354170'), (4, 'ATENDIDA', '45317828791'),
                                   (5, 'REJEITADA', '61285466810'), (6, 'EXCLUÍDA', '73064512840')) s (n, estado, cpf) loop
        insert into comVenda (cdContrato, dtRegistro, dtVenda, idTipoVenda, idFuncionario, idFilial, nmCliente, cdCPF, cdRG,
                              dtNascimento, dsFoneSMS, dsEndereco, nnNumero, nmBairro, nmCidade, dsEnderecoCobra,
                              nnNumeroCobra, nmBairroCobra, nmCidadeCobra, nnDiaPgto, flPessoaFisica, idUsuarioCadastro,
                              flExcluida)
        values (nextval('seqcdContratoVenda'), localtimestamp - r.n * interval '1 day', localtimestamp - r.n * interval '1 day',
                114, v_func, v_filial, 'DEMO PRÉ-CONTRATO ' || r.estado, r.cpf, '100' || r.n, date '1980-01-01' + r.n * 400,
                '8599990000' || r.n, 'RUA DO COMÉRCIO', (10 * r.n)::text, 'CENTRO', 'RUSSAS', 'RUA DO COMÉRCIO',
                (10 * r.n)::text, 'CENTRO', 'RUSSAS', 10, true, v_usuario, r.n = 6)
        returning idVenda into v_venda;
        if r.n between 2 and 5 then
            insert into cpdSolicitacao (idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao, flAtendendo,
                                        dtAtendida, idUsuarioAtende)
            values (v_filial, v_usuario, 5, 1, localtimestamp - interval '1 hour', r.n = 3,
                    case when r.n = 4 then localtimestamp end, case when r.n = 4 then v_usuario end)
            returning idSolicitacao into v_sol;
            update comVenda set idSolicitacao = v_sol where idVenda = v_venda;
            if r.n = 5 then
                insert into cpdRejeicao (idSolicitacao, dsRejeicao, flRetorno, flPermiteAlteracaoVendedor, idUsuarioRejeita)
                values (v_sol, 'Documento do titular ilegível', true, true, v_usuario);
            end if;
        end if;
    end loop;
end $$;

-- The pre-contract codes, granted to the administrators' group.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (106060018, 'Cadastro de Pré-contratos'), (109000008, 'Incluir Pré-Contrato'),
               (109000009, 'Alterar Pré-Contrato'), (107051007, 'Excluir Pré-Contrato'),
               (109000011, 'Visibilidade das Filiais no Pré-Contrato'), (109000142, 'Alteração de Pré-Contrato pelo CPD'),
               (109000257, 'Somente Vendas Excluídas'), (109000258, 'Ativar Pré-Contrato'),
               (107051017, 'Solicitações ao CPD'), (107051018, 'Solicitações ao CPD (barra)'),
               (107051031, 'Excluir Solicitação ao CPD')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (106060018, 109000008, 109000009, 107051007, 109000011, 109000142, 109000257, 109000258,
                        107051017, 107051018, 107051031)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);
