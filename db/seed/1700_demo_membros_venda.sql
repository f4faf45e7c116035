-- Members of pre-contracts: plan 1469 with dependants and an individually billed telemedicine service, and a
-- company sale whose dependants came from its spreadsheet.
insert into cntServico (idServico, dsServico, vlServico, vlAdesao, vlServicoAntigo, vlAdesaoAntigo, flUnico, flQuorvane,
                        flAtivo, flPreContrato, flSeguro, qtIdadeLimite, qtDependentes, qtDependentesAdicionais)
overriding system value
values (1469, 'PLANO FAMILIAR COM SEGURO', 89.90, 50, 79.90, 40, true, true, true, true, true, 65, 4, 2)
on conflict (idServico) do nothing;
insert into cntServico (dsServico, vlServico, vlAdesao, vlServicoAntigo, vlAdesaoAntigo, flQuorvane, flAtivo, flPreContrato,
                        flCobrancaIndividual, flAcessoTeleMedicina)
select 'TELEMEDICINA INDIVIDUAL', 19.90, 0, 15.90, 0, true, true, true, true, true
 where not exists (select 1 from cntServico where dsServico = 'TELEMEDICINA INDIVIDUAL');
select setval(pg_get_serial_sequence('cntservico', 'idservico'), greatest((select max(idServico) from cntServico), 1));

do $$
declare
    v_filial integer := (select min(idFilial) from tbgFilial);
    v_usuario integer := (select min(idPessoa) from segUsuario);
    v_tipoContrato integer := (select idTipoContrato from comTipoVenda where idTipoVenda = 114);
    v_tele integer := (select min(idServico) from cntServico where dsServico = 'TELEMEDICINA INDIVIDUAL');
    v_filho integer := (select min(idParentesco) from TbgParentesco where not flDesativado);
    v_venda integer;
    v_sv integer;
    v_dep integer;
begin
    if v_filial is null or v_tipoContrato is null or v_filho is null
       or exists (select 1 from comVenda where nmCliente like 'DEMO MEMBROS%') then
        return;
    end if;
    -- A family sale on plan 1469: the holder insured, two dependants, the first one with telemedicine.
    insert into comVenda (cdContrato, dtRegistro, dtVenda, idTipoVenda, idFilial, nmCliente, cdCPF, cdRG, dtNascimento,
                          dsFoneSMS, dsEndereco, nnNumero, nmBairro, nmCidade, nnDiaPgto, flPessoaFisica, idUsuarioCadastro,
                          flAsseguradoG36)
    values (nextval('seqcdContratoVenda'), localtimestamp, localtimestamp, 114, v_filial, 'DEMO MEMBROS FAMÍLIA SANTOS',
            '96731538094', '2001', date '1978-04-12', '85999991111', 'RUA DAS ACÁCIAS', '15', 'CENTRO', 'RUSSAS', 10, true,
            v_usuario, true)
    returning idVenda into v_venda;
    insert into comServicoVenda (idVenda, idServico, idUsuarioAdiciona, dtAdicionada, dtAdesao, dtCarencia, vlServico, vlAdesaoVenda)
    values (v_venda, 1469, v_usuario, localtimestamp, current_date, current_date + 90, 89.90, 50)
    returning idServicoVenda into v_sv;
    insert into comVendaSegurado (idVenda, idServico) values (v_venda, 1469);
    insert into comAdesoesServicoCliente (idVenda, idServicoVenda, dtAdesao, dtCarencia)
    values (v_venda, v_sv, current_date, current_date + 90);
    insert into comDependenteVenda (idVenda, nmDependente, dtNascimento, idParentesco, cdCPF, cdFoneSMS, dsEmail, idGenero,
                                    flMasculino)
    values (v_venda, 'LUCAS SANTOS', date '2005-08-20', v_filho, '62670192769', '85999992222', 'lucas@exemplo.com.br',
            (select min(idGenero) from TbgGenero), true)
    returning idDependenteVenda into v_dep;
    insert into comAdesoesServicoCliente (idVenda, idDependenteVenda, idServicoVenda, dtAdesao, dtCarencia)
    values (v_venda, v_dep, v_sv, current_date, current_date + 90);
    if v_tele is not null then
        insert into comServicoVenda (idVenda, idServico, idUsuarioAdiciona, dtAdicionada, dtAdesao, dtCarencia, vlServico, vlAdesaoVenda)
        values (v_venda, v_tele, v_usuario, localtimestamp, current_date, current_date + 90, 19.90, 0)
        returning idServicoVenda into v_sv;
        insert into comServicoCliente (idVenda, idServico, idDependenteVenda) values (v_venda, v_tele, v_dep);
        insert into comAdesoesServicoCliente (idVenda, idDependenteVenda, idServicoVenda, dtAdesao, dtCarencia)
        values (v_venda, v_dep, v_sv, current_date, current_date + 90);
    end if;
    insert into comDependenteVenda (idVenda, nmDependente, dtNascimento, idParentesco, idGenero, flMasculino)
    values (v_venda, 'MARINA SANTOS', date '2010-02-03', v_filho, (select max(idGenero) from TbgGenero), false);

    -- A company sale whose staff came from the dependants' spreadsheet (waiting period: sale date + 90 days).
    insert into comVenda (cdContrato, dtRegistro, dtVenda, idTipoVenda, idFilial, nmCliente, cdCPF, dsFoneSMS, dsEndereco,
                          nnNumero, nmBairro, nmCidade, nnDiaPgto, flPessoaFisica, idUsuarioCadastro)
    values (nextval('seqcdContratoVenda'), localtimestamp, localtimestamp, 114, v_filial, 'DEMO MEMBROS EMPRESA LTDA',
            '45123987000170', '85999993333', 'AVENIDA DA INDÚSTRIA', '500', 'DISTRITO INDUSTRIAL', 'RUSSAS', 10, false, v_usuario)
    returning idVenda into v_venda;
    insert into comServicoVenda (idVenda, idServico, idUsuarioAdiciona, dtAdicionada, dtAdesao, dtCarencia, vlServico, vlAdesaoVenda)
    values (v_venda, 1469, v_usuario, localtimestamp, current_date, current_date + 90, 89.90, 50);
    insert into comDependenteVenda (idVenda, nmDependente, dtNascimento, idParentesco, cdCPF, idGenero, flMasculino, dtCarencia)
    select v_venda, d.nm, d.nasc, v_filho, d.cpf, (select min(idGenero) from TbgGenero), true, current_date + 90
      from (values ('ANTÔNIO FERREIRA', date '1985-03-01', '01234567890'),
                   ('BEATRIZ LIMA', date '1990-07-15', '84729773667'),
                   ('CARLOS MENDES', date '1979-11-30', '37873013138')) d (nm, nasc, cpf);
end $$;
