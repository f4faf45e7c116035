-- The pre-contract review's sales walked to their end: the new contract's sale gets its contract number,
-- an address of a registered street, its paid adhesion and first month; the renewal gets the renewal
-- type, its plan and its paid adhesion, so that its review (and the fee waiver it opens) is reached from
-- the queue. The review's sale types name the contract type whose waiting periods apply.
update comTipoVenda set idTipoContrato = (select min(idTipo) from cntTipoContrato where dsTipo = 'PESSOA FÍSICA')
 where nmTipoVenda in ('RENOVAÇÃO DEMONSTRAÇÃO', 'RESGATE DEMONSTRAÇÃO') and idTipoContrato is null;

do $$
declare
    v_nova comVenda%rowtype;
    v_renova comVenda%rowtype;
    v_rua record;
    v_cd integer;
    v_f integer;
    v_usuario integer := (select min(idPessoa) from segUsuario);
    v_forma integer := (select min(idFormaPagamento) from tbgFormaPagamento where nmFormaPagamento = 'DINHEIRO');
    v_plano integer := (select min(idServico) from cntServico where flUnico);
    v_tipoRenova integer := (select min(idTipoVenda) from comTipoVenda where nmTipoVenda = 'RENOVAÇÃO' and flPreContrato);
begin
    select * into v_nova from comVenda where nmCliente = 'CLIENTE REVISÃO NOVO CONTRATO' order by idVenda limit 1;
    if found and not exists (select 1 from comFaturaVenda where idVenda = v_nova.idVenda) then
        if v_nova.cdContrato is null then
            loop
                v_cd := nextval('seqcdContratoVenda');
                exit when not exists (select 1 from comVenda where cdContrato = v_cd)
                      and not exists (select 1 from cntContrato where cdContrato = v_cd);
            end loop;
        end if;
        -- The address of a registered street, as the sale form's postal-code lookup fills it.
        select E.nmLogradouro, E.cdCEP, E.nmBairro, E.nmCidade into v_rua
          from vwEndereco E where E.nmCidade is not null and length(fnRetornaNumeros(E.cdCEP)) = 8
         order by E.idLogradouro limit 1;
        update comVenda
           set cdContrato = coalesce(cdContrato, v_cd),
               dsEndereco = coalesce(v_rua.nmLogradouro, dsEndereco), cdCEP = coalesce(v_rua.cdCEP, cdCEP),
               nmBairro = coalesce(v_rua.nmBairro, nmBairro), nmCidade = coalesce(v_rua.nmCidade, nmCidade),
               dsComplemento = 'CASA 2', dsPontoRef = 'PRÓXIMO À PRAÇA',
               dsEnderecoCobra = coalesce(v_rua.nmLogradouro, dsEndereco), nnNumeroCobra = nnNumero,
               cdCEPCobra = coalesce(v_rua.cdCEP, cdCEP), nmBairroCobra = coalesce(v_rua.nmBairro, nmBairro),
               nmCidadeCobra = coalesce(v_rua.nmCidade, nmCidade), dsComplementoCobra = 'CASA 2',
               dsPontoRefCobra = 'PRÓXIMO À PRAÇA'
         where idVenda = v_nova.idVenda;
        -- Adhesion and first month, paid at the desk the day of the sale.
        insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlDesconto, idTipoFatura, dtPago, vlPago,
                               flPlano, flExcluida, idPessoaBaixa, idFilialBaixa)
        values (null, '001', v_nova.dtVenda::date, 50, 0, 14, v_nova.dtVenda, 50, false, false, v_usuario, v_nova.idFilial)
        returning idFatura into v_f;
        insert into cntServicoFatura (idFatura, idServico, vlServico) select v_f, SV.idServico, S.vlAdesao
          from comServicoVenda SV join cntServico S on S.idServico = SV.idServico where SV.idVenda = v_nova.idVenda;
        insert into comFaturaVenda (idFatura, idVenda, idFormaPagamento) values (v_f, v_nova.idVenda, v_forma);
        insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlDesconto, idTipoFatura, dtPago, vlPago,
                               flPlano, flExcluida, idPessoaBaixa, idFilialBaixa)
        values (null, to_char(v_nova.dtVenda + interval '1 month', 'MM/YYYY'), v_nova.dtVenda::date, 59.90, 0, 2,
                v_nova.dtVenda, 59.90, true, false, v_usuario, v_nova.idFilial)
        returning idFatura into v_f;
        insert into cntServicoFatura (idFatura, idServico, vlServico) select v_f, SV.idServico, S.vlServico
          from comServicoVenda SV join cntServico S on S.idServico = SV.idServico where SV.idVenda = v_nova.idVenda;
        insert into comFaturaVenda (idFatura, idVenda, idFormaPagamento) values (v_f, v_nova.idVenda, v_forma);
    end if;

    -- The renewal of the first contract by its holder.
    select V.* into v_renova from comVenda V join cpdSolicitacao S on S.idSolicitacao = V.idSolicitacao
     where S.idOperacao = 7 and S.dtAtendida is null and V.cdContrato is not null
       and V.dtRegistro is not null and S.idContrato = (select min(idContrato) from cntContrato)
       and not exists (select 1 from comFaturaVenda FV where FV.idVenda = V.idVenda)
     order by V.idVenda limit 1;
    if found then
        update comVenda set idTipoVenda = coalesce(v_tipoRenova, idTipoVenda) where idVenda = v_renova.idVenda;
        if v_plano is not null and not exists (select 1 from comServicoVenda where idVenda = v_renova.idVenda) then
            insert into comServicoVenda (idVenda, idServico, dtAdesao, dtCarencia, cdRefInicio, cdRefFim)
            values (v_renova.idVenda, v_plano, v_renova.dtVenda::date, v_renova.dtVenda::date + 90,
                    to_char(v_renova.dtVenda, 'MM/YYYY'), null);
        end if;
        insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlDesconto, idTipoFatura, dtPago, vlPago,
                               flPlano, flExcluida, idPessoaBaixa, idFilialBaixa)
        values (null, '001', v_renova.dtVenda::date, 50, 0, 14, v_renova.dtVenda, 50, false, false, v_usuario,
                v_renova.idFilial)
        returning idFatura into v_f;
        insert into cntServicoFatura (idFatura, idServico, vlServico) select v_f, SV.idServico, S.vlAdesao
          from comServicoVenda SV join cntServico S on S.idServico = SV.idServico where SV.idVenda = v_renova.idVenda;
        insert into comFaturaVenda (idFatura, idVenda, idFormaPagamento) values (v_f, v_renova.idVenda, v_forma);
    end if;
end $$;
