-- Booklet, boleto, card and attachment requests: two contracts billed by boleto with a year of current
-- Itaú boletos, one of them charged by a card recurrence, the card service of every company, document types
-- for the attachment tab, and the codes a branch user needs to file them.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (103010000, 'Caixa'), (106020000, 'Boletos'), (193000004, 'Recorrência no Cartão')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (103010000, 106020000, 193000004)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (3, 'CARTÃO') on conflict do nothing;
insert into cntTipoArquivo (nmTipoArquivo)
select t from (values ('RG'), ('CPF'), ('COMPROVANTE DE RESIDÊNCIA'), ('FICHA ASSINADA')) v(t)
 where not exists (select 1 from cntTipoArquivo a where a.nmTipoArquivo = v.t);

do $$
declare
    v_servico integer;
    v_c integer[];
    v_i integer;
    v_m integer;
    v_f integer;
    v_rec integer;
    v_modelo cntContrato%rowtype;
    v_plano integer;
    v_pessoa integer;
    v_contrato integer;
begin
    select idServico into v_servico from cntServico where upper(trim(dsServico)) = 'CARTAO' order by idServico limit 1;
    if v_servico is null then
        insert into cntServico (dsServico, vlServico) values ('CARTAO', 15.00) returning idServico into v_servico;
    end if;
    insert into cntServicoEmpresa (idServico, idEmpresa)
    select v_servico, E.idEmpresa from tbgEmpresa E
     where not exists (select 1 from cntServicoEmpresa x where x.idServico = v_servico and x.idEmpresa = E.idEmpresa);

    if to_regclass('itauboleto') is null
       or exists (select 1 from tbgPessoa where nmPessoa = 'DEMO BOLETO MENSAL') then
        return;
    end if;
    -- Two contracts of their own, copied from the first demo contract with its billing address and plan.
    select * into v_modelo from cntContrato where idLogradouroCobra is not null order by idContrato limit 1;
    if not found then
        return;
    end if;
    v_plano := (select idServico from cntServicoContrato where idContrato = v_modelo.idContrato order by idServicoContrato limit 1);
    for v_i in 1 .. 2 loop
        insert into tbgPessoa (nmPessoa, cdCPF, flPessoaFisica)
        values (case v_i when 1 then 'DEMO BOLETO MENSAL' else 'DEMO BOLETO COM RECORRENCIA' end,
                case v_i when 1 then '90970082800' else '92025125232' end, true)
        returning idPessoa into v_pessoa;
        insert into cntContrato (cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial,
                                 idLogradouroCobra, nnEnderecoCobra, idLogradouroReside, flGeraBoleto)
        values ((select greatest(coalesce((select max(cdContrato) from cntContrato), 0),
                                 coalesce((select max(cdContrato) from comVenda), 0)) + 1), v_pessoa, v_modelo.idFilial, v_modelo.idStatus,
                v_modelo.idTipo, current_date - 300, v_modelo.idStatusAdimplenciaComercial, v_modelo.idLogradouroCobra,
                v_modelo.nnEnderecoCobra, v_modelo.idLogradouroReside, true)
        returning idContrato into v_contrato;
        if v_plano is not null then
            insert into cntServicoContrato (idContrato, idServico, dtAdesao) values (v_contrato, v_plano, current_date - 300);
        end if;
        v_c := coalesce(v_c, '{}') || v_contrato;
    end loop;
    for v_i in 1 .. 2 loop
        for v_m in 0 .. 11 loop
            select idFatura into v_f from cntFatura
             where idContrato = v_c[v_i] and idTipoFatura = 2 and not flExcluida
               and date_trunc('month', dtVencimento) = date_trunc('month', current_date + make_interval(months => v_m));
            if v_f is null then
                insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura)
                values (v_c[v_i], to_char(current_date + make_interval(months => v_m), 'MM/YYYY'),
                        (date_trunc('month', current_date + make_interval(months => v_m)) + interval '9 days')::timestamp,
                        80.00, 2)
                returning idFatura into v_f;
                insert into cntServicoFatura (idFatura, idServico, vlServico) values (v_f, coalesce(v_plano, v_servico), 80.00);
            end if;
            insert into itauBoleto (idFatura, nnNossoNumero, vlDocumento, dtVencimento, nmSacado, cdCPFSacado,
                                    nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado, nmCidadeSacado, cdUFSacado,
                                    cdCEPSacado, dtEmissao, flImpresso)
            select F.idFatura, 'D' || lpad(F.idFatura::text, 10, '0'), F.vlFatura, F.dtVencimento, left(trim(P.nmPessoa), 50),
                   P.cdCPF, left(trim(E.nmLogradouro), 50), C.nnEnderecoCobra, left(trim(E.nmBairro), 50),
                   left(trim(E.nmCidade), 30), E.sgEstado, E.cdCEP, localtimestamp, true
              from cntFatura F join cntContrato C on C.idContrato = F.idContrato
              join tbgPessoa P on P.idPessoa = C.idPessoa
              left join vwEndereco E on E.idLogradouro = C.idLogradouroCobra
             where F.idFatura = v_f;
            if v_i = 2 then
                if v_rec is null then
                    insert into cntRecorrencia (idContrato, cdNumeroCartao, dtInicio, vlRecorrencia)
                    values (v_c[2], '4242', current_date, 80.00) returning idRecorrencia into v_rec;
                end if;
                insert into cntFaturaRecorrencia (idFatura, idRecorrencia) values (v_f, v_rec);
            end if;
        end loop;
    end loop;
end $$;
