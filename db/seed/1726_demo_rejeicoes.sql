-- Rejections: the rejection types, the types registry's and the queue's codes for the administrators' group,
-- and two rejected requests: one with three open rejections, one whose rejection was corrected.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (104240000, 'Solicitações das Filiais'), (106060060, 'Tipos de Rejeição'),
               (106060061, 'Incluir Tipo de Rejeição'), (106060062, 'Alterar Tipo de Rejeição'),
               (106060063, 'Excluir Tipo de Rejeição')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (104240000, 106060060, 106060061, 106060062, 106060063)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

insert into cpdTipoRejeicao (nmTipoRejeicao)
select t from (values ('DOCUMENTAÇÃO INCOMPLETA'), ('DADOS DIVERGENTES'), ('ASSINATURA AUSENTE'), ('FOTO ILEGÍVEL'),
                      ('VALOR DE ADESÃO INCORRETO')) v(t)
 where not exists (select 1 from cpdTipoRejeicao r where r.nmTipoRejeicao = v.t);

do $$
declare
    v_usuario integer := (select min(idPessoa) from segUsuario);
    v_contrato integer := (select min(idContrato) from cntContrato);
    v_s integer;
    v_t integer[];
begin
    select array_agg(idTipoRejeicao order by idTipoRejeicao) into v_t from cpdTipoRejeicao;
    if v_usuario is null or v_contrato is null or coalesce(cardinality(v_t), 0) < 3
       or exists (select 1 from cpdRejeicao where dsRejeicao like 'Demonstração:%') then
        return;
    end if;
    -- Three open rejections of one booklet request, each of its own type.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select v_contrato, C.idFilial, v_usuario, 1, 1, localtimestamp - interval '3 day'
      from cntContrato C where C.idContrato = v_contrato returning idSolicitacao into v_s;
    insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dsRejeicao, dtRejeitada, idUsuarioRejeita, flRetorno,
                             flPermiteAlteracaoVendedor)
    select v_s, v_t[n], 'Demonstração: ficha sem assinatura e dados do titular divergentes.',
           localtimestamp - interval '2 day', v_usuario, true, false
      from generate_series(1, 3) n;
    -- An attachment request rejected and corrected by the back office.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select v_contrato, C.idFilial, v_usuario, 12, 1, localtimestamp - interval '6 day'
      from cntContrato C where C.idContrato = v_contrato returning idSolicitacao into v_s;
    insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dsRejeicao, dtRejeitada, dtRetificada, idUsuarioRejeita,
                             idUsuarioRetifica, flRetorno)
    values (v_s, v_t[least(4, cardinality(v_t))], 'Demonstração: foto do dependente ilegível.', localtimestamp - interval '5 day',
            localtimestamp - interval '4 day', v_usuario, v_usuario, true);
end $$;

-- A contract paid by automatic debit at Itaú: six monthly fees with their debits, the first two already sent
-- to the bank, so a boleto or booklet request over its period shows the debits being cancelled.
do $$
declare
    v_modelo cntContrato%rowtype;
    v_pessoa integer;
    v_contrato integer;
    v_plano integer;
    v_f integer;
    v_d integer;
    v_m integer;
begin
    if to_regclass('itaudebito') is null
       or exists (select 1 from tbgPessoa where nmPessoa = 'DEMO DEBITO AUTOMATICO') then
        return;
    end if;
    select * into v_modelo from cntContrato where idLogradouroCobra is not null order by idContrato limit 1;
    if not found then
        return;
    end if;
    v_plano := (select idServico from cntServicoContrato where idContrato = v_modelo.idContrato order by idServicoContrato limit 1);
    insert into tbgPessoa (nmPessoa, cdCPF, flPessoaFisica) values ('DEMO DEBITO AUTOMATICO', '39053344705', true)
    returning idPessoa into v_pessoa;
    insert into cntContrato (cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial,
                             idLogradouroCobra, nnEnderecoCobra, idLogradouroReside, flGeraBoleto, flGeraDebito,
                             idBancoDebito, cdCPFBancoDebito, cdAgenciaBancoDebito, cdContaBancoDebito)
    values ((select greatest(coalesce((select max(cdContrato) from cntContrato), 0),
                             coalesce((select max(cdContrato) from comVenda), 0)) + 1), v_pessoa, v_modelo.idFilial, v_modelo.idStatus,
            v_modelo.idTipo, current_date - 200, v_modelo.idStatusAdimplenciaComercial, v_modelo.idLogradouroCobra,
            v_modelo.nnEnderecoCobra, v_modelo.idLogradouroReside, false, true,
            (select idBanco from tbgBanco where idBanco = 3), '39053344705', '0123', '45678-9')
    returning idContrato into v_contrato;
    if v_plano is not null then
        insert into cntServicoContrato (idContrato, idServico, dtAdesao) values (v_contrato, v_plano, current_date - 200);
    end if;
    for v_m in 0 .. 5 loop
        insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura)
        values (v_contrato, to_char(current_date + make_interval(months => v_m), 'MM/YYYY'),
                (date_trunc('month', current_date + make_interval(months => v_m)) + interval '9 days')::timestamp, 80.00, 2)
        returning idFatura into v_f;
        if v_plano is not null then
            insert into cntServicoFatura (idFatura, idServico, vlServico) values (v_f, v_plano, 80.00);
        end if;
        insert into itauDebito (idFatura, nnDocumento, nnNossoNumero, vlDocumento, dtVencimento, dtEmissao, dtDocumento,
                                idFilialEmite, flSacadoPessoaFisica, cdCPFBancoDebito, cdAgenciaBancoDebito, cdContaBancoDebito)
        select F.idFatura, lpad(F.idFatura::text, 10, '0'), nextval('seqitaudebito_nnnossonumero')::text, F.vlFatura,
               F.dtVencimento, localtimestamp, localtimestamp, v_modelo.idFilial, true, '39053344705', '0123', '45678-9'
          from cntFatura F where F.idFatura = v_f
        returning idDebito into v_d;
        insert into itauDebitoArquivoRemessa (idDebito, idArquivoRemessa, cdMovimento, dtMovimento)
        values (v_d, case when v_m < 2 then 1 end, '0', localtimestamp);
    end loop;
end $$;
