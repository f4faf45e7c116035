-- A company sale on plan 1469 with no dependants yet, whose staff list is the workbook beside this file
-- ("1718_demo_dependentes_empresa.xlsx": "Importar Dependentes Excel" on its Dependentes page reads it;
-- the row with an unknown kinship comes back in error), and a family sale whose holder waived the
-- insurance, so "Adicionar Segurado" of its coverage page can name the adult dependant.
do $$
declare
    v_filial integer := (select min(idFilial) from tbgFilial);
    v_usuario integer := (select min(idPessoa) from segUsuario);
    v_filho integer := (select min(idParentesco) from TbgParentesco where not flDesativado and dsParentesco = 'FILHO(A)');
    v_venda integer;
    v_sv integer;
    v_dep integer;
begin
    if v_filial is null or v_filho is null
       or not exists (select 1 from cntServico where idServico = 1469)
       or not exists (select 1 from comTipoVenda where idTipoVenda = 114)
       or exists (select 1 from comVenda where nmCliente like 'DEMO IMPORTAÇÃO%' or nmCliente like 'DEMO SEGURADO%') then
        return;
    end if;
    insert into comVenda (cdContrato, dtRegistro, dtVenda, idTipoVenda, idFilial, nmCliente, cdCPF, dsFoneSMS, dsEndereco,
                          nnNumero, nmBairro, nmCidade, nnDiaPgto, flPessoaFisica, idUsuarioCadastro)
    values (nextval('seqcdContratoVenda'), localtimestamp, localtimestamp, 114, v_filial, 'DEMO IMPORTAÇÃO EMPRESA LTDA',
            '11444777000161', '85999994444', 'AVENIDA DO COMÉRCIO', '1200', 'CENTRO', 'RUSSAS', 10, false, v_usuario)
    returning idVenda into v_venda;
    insert into comServicoVenda (idVenda, idServico, idUsuarioAdiciona, dtAdicionada, dtAdesao, dtCarencia, vlServico, vlAdesaoVenda)
    values (v_venda, 1469, v_usuario, localtimestamp, current_date, current_date + 90, 89.90, 50);

    insert into comVenda (cdContrato, dtRegistro, dtVenda, idTipoVenda, idFilial, nmCliente, cdCPF, cdRG, dtNascimento,
                          dsFoneSMS, dsEndereco, nnNumero, nmBairro, nmCidade, nnDiaPgto, flPessoaFisica, idUsuarioCadastro,
                          flAbriuMaoDoSeguro)
    values (nextval('seqcdContratoVenda'), localtimestamp, localtimestamp, 114, v_filial, 'DEMO SEGURADO FAMÍLIA ARAÚJO',
            '15350946056', '3003', date '1961-10-05', '85999995555', 'RUA DOS IPÊS', '42', 'CENTRO', 'RUSSAS', 10, true,
            v_usuario, true)
    returning idVenda into v_venda;
    insert into comServicoVenda (idVenda, idServico, idUsuarioAdiciona, dtAdicionada, dtAdesao, dtCarencia, vlServico, vlAdesaoVenda)
    values (v_venda, 1469, v_usuario, localtimestamp, current_date, current_date + 90, 89.90, 50)
    returning idServicoVenda into v_sv;
    insert into comAdesoesServicoCliente (idVenda, idServicoVenda, dtAdesao, dtCarencia)
    values (v_venda, v_sv, current_date, current_date + 90);
    insert into comDependenteVenda (idVenda, nmDependente, dtNascimento, idParentesco, cdRG, cdFoneSMS, idGenero, flMasculino)
    values (v_venda, 'HELENA ARAÚJO', date '1990-01-22', v_filho, '4004', '85999996666',
            (select max(idGenero) from TbgGenero where idGenero <= 2), false)
    returning idDependenteVenda into v_dep;
    insert into comAdesoesServicoCliente (idVenda, idDependenteVenda, idServicoVenda, dtAdesao, dtCarencia)
    values (v_venda, v_dep, v_sv, current_date, current_date + 90);
end $$;
