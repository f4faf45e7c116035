-- Sale requests for the back office's pre-contract review: a new contract with dependants, services,
-- a company agreement, a promotion in force that zeroes the waiting period and attached files, and a
-- renewal of an existing contract whose holder already has one; the sale types the review offers and
-- the queue's code for the administrators' group.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select 104240000, 'Solicitações das Filiais', (select min(idSistema) from segSistema)
 where not exists (select 1 from segOperacao o where o.cdOperacao = 104240000);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao = 104240000
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

insert into comTipoVenda (nmTipoVenda, flPreContrato, flDesativado)
select v.nm, true, false
  from (values ('RENOVAÇÃO DEMONSTRAÇÃO'), ('RESGATE DEMONSTRAÇÃO')) v(nm)
 where not exists (select 1 from comTipoVenda T where T.nmTipoVenda = v.nm);

insert into comPromocaoVendaCarenciaValorAdesao (nmPromocao, dtInicio, dtFinal, flZeraCarencia)
select 'CARÊNCIA ZERO DEMONSTRAÇÃO', current_date - 30, current_date + 365, true
 where not exists (select 1 from comPromocaoVendaCarenciaValorAdesao where nmPromocao = 'CARÊNCIA ZERO DEMONSTRAÇÃO');

do $$
declare
    -- The branch attendant files the sales and their requests; the back office reviews them.
    v_usuario integer := coalesce((select min(idPessoa) from segUsuario where upper(nmLogin) = 'ANA.MOREIRA'),
                                  (select min(idPessoa) from segUsuario));
    v_c integer := (select min(idContrato) from cntContrato);
    v_tipo integer := (select min(idTipoVenda) from comTipoVenda where flPreContrato and not flDesativado);
    v_promo integer := (select min(idPromocao) from comPromocaoVendaCarenciaValorAdesao where nmPromocao = 'CARÊNCIA ZERO DEMONSTRAÇÃO');
    v_serv integer := (select min(idServico) from cntServico);
    v_par integer := (select min(idParentesco) from TbgParentesco);
    v_cpf varchar;
    v_s integer;
    v_v integer;
begin
    if v_usuario is null or v_c is null or v_tipo is null
       or exists (select 1 from comVenda where nmCliente = 'CLIENTE REVISÃO NOVO CONTRATO') then
        return;
    end if;
    -- A new contract (operation 5).
    insert into cpdSolicitacao (idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select C.idFilial, v_usuario, 5, 1, greatest(current_date::timestamp, localtimestamp - interval '2 hour') from cntContrato C where C.idContrato = v_c
    returning idSolicitacao into v_s;
    insert into comVenda (idTipoVenda, idFilial, nmCliente, idUsuarioCadastro, dtRegistro, dtVenda, idSolicitacao, cdCPF, cdRG,
                          dtNascimento, cdTelefones, dsFoneSMS, dsEmail, dsEndereco, nnNumero, nmBairro, nmCidade, dsOBS,
                          nnDiaPgto, flGeraBoleto, flDomicilio, flPessoaFisica, idPromocao, nnAssinaturaEletronica, idGenero)
    select v_tipo, C.idFilial, 'CLIENTE REVISÃO NOVO CONTRATO', v_usuario, localtimestamp, localtimestamp - interval '1 day',
           v_s, '51995638668', '1234567', date '1980-05-10', '(11) 3333-4444', '11988887777', 'cliente.revisao@example.com',
           'RUA DAS FLORES', '100', 'CENTRO', 'SÃO PAULO', 'Cliente prefere contato à tarde.', 10, true, false, true, v_promo, 1, 1
      from cntContrato C where C.idContrato = v_c
    returning idVenda into v_v;
    if v_serv is not null then
        insert into comServicoVenda (idVenda, idServico, dtAdesao, dtCarencia, cdRefInicio, cdRefFim)
        values (v_v, v_serv, current_date - 1, current_date + 89, to_char(current_date, 'MM/YYYY'), null);
    end if;
    insert into comDependenteVenda (idVenda, nmDependente, dtNascimento, cdCPF, idParentesco, flAdicional)
    values (v_v, 'DEPENDENTE REVISÃO UM', date '2010-01-01', null, v_par, false),
           (v_v, 'DEPENDENTE REVISÃO ADICIONAL', date '1950-01-01', null, v_par, true);
    insert into comArquivoVenda (idVenda, nmArquivo, dsTamanho, flFicha)
    values (v_v, to_char(localtimestamp, 'YYMMDDHH24MISS') || '000-ficha.pdf', '120 KB', true),
           (v_v, to_char(localtimestamp, 'YYMMDDHH24MISS') || '001-rg.jpg', '80 KB', false);

    -- A renewal (operation 7) of the first contract by its holder, who already has it.
    select coalesce(PF.cdCPF, '') into v_cpf from cntContrato C left join tbgPessoaFisica PF on PF.idPessoa = C.idPessoa
     where C.idContrato = v_c;
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select C.idContrato, C.idFilial, v_usuario, 7, 1, greatest(current_date::timestamp, localtimestamp - interval '1 hour') from cntContrato C where C.idContrato = v_c
    returning idSolicitacao into v_s;
    insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, idUsuarioCadastro, dtRegistro, dtVenda, idSolicitacao,
                          cdCPF, nnDiaPgto, flGeraBoleto, flPessoaFisica, idPessoa)
    select C.cdContrato, v_tipo, C.idFilial, coalesce(P.nmPessoa, 'CLIENTE REVISÃO RENOVAÇÃO'), v_usuario, localtimestamp,
           greatest(current_date::timestamp, localtimestamp - interval '3 hour'), v_s, nullif(v_cpf, ''), 5, true, true, C.idPessoa
      from cntContrato C left join tbgPessoa P on P.idPessoa = C.idPessoa where C.idContrato = v_c;
end $$;
