-- Dependant change requests: a family contract with dependants (one additional, one the G36 insured of its
-- insurance, one without a birth date) and beneficiaries of two coverages of that insurance (one of a single
-- beneficiary), and a company contract whose director's kinship allows dependants under him.
do $$
declare
    v_modelo cntContrato%rowtype;
    v_cd integer;
    v_titular integer;
    v_adicional integer;
    v_segurado integer;
    v_semdata integer;
    v_empresa integer;
    v_diretor integer;
    v_contrato integer;
    v_seguro integer;
    v_morte integer;
    v_funeral integer;
    v_filho integer := (select min(idParentesco) from TbgParentesco where not flDesativado);
    v_parentesco integer;
begin
    if exists (select 1 from tbgPessoa where nmPessoa = 'DEMO TITULAR DEPENDENTES') then
        return;
    end if;
    select * into v_modelo from cntContrato order by idContrato limit 1;
    if not found then
        return;
    end if;
    -- A number no contract and no sale has.
    select greatest(coalesce((select max(cdContrato) from cntContrato), 0),
                    coalesce((select max(cdContrato) from comVenda), 0)) + 1 into v_cd;

    insert into tbgPessoa (nmPessoa, cdCPF, flPessoaFisica, cdTelefones, cdFoneSMS)
    values ('DEMO TITULAR DEPENDENTES', '62226834877', true, '(85) 3333-1000', '85999991000') returning idPessoa into v_titular;
    insert into tbgPessoa (nmPessoa, cdCPF, flPessoaFisica, cdTelefones) values ('DEMO DEPENDENTE ADICIONAL', '64593143659', true, '(85) 3333-1001')
    returning idPessoa into v_adicional;
    insert into tbgPessoa (nmPessoa, cdCPF, flPessoaFisica) values ('DEMO DEPENDENTE SEGURADO', '02306193004', true)
    returning idPessoa into v_segurado;
    insert into tbgPessoa (nmPessoa, flPessoaFisica) values ('DEMO DEPENDENTE SEM NASCIMENTO', true) returning idPessoa into v_semdata;
    insert into tbgPessoaFisica (idPessoa, cdCPF, cdRG, dtNascimento, flAsseguradoG36) values
        (v_titular, '62226834877', '1000001', date '1960-05-10', false),
        (v_adicional, '64593143659', '1000002', date '1945-03-02', false),
        (v_segurado, '02306193004', '1000003', date '1990-08-20', true),
        (v_semdata, null, null, null, false);

    insert into cntContrato (cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)
    values (v_cd, v_titular, v_modelo.idFilial, v_modelo.idStatus, v_modelo.idTipo, current_date - 400,
            v_modelo.idStatusAdimplenciaComercial)
    returning idContrato into v_contrato;
    insert into cntDependente (idContrato, idPessoa, sqDependente, idParentesco, flAdicional) values
        (v_contrato, v_adicional, 1, v_filho, true),
        (v_contrato, v_segurado, 2, v_filho, false),
        (v_contrato, v_semdata, 3, v_filho, false);

    -- The insurance with its two coverages, and the beneficiaries under the holder.
    insert into cntServico (dsServico, flSeguro, flCobrancaIndividual) values ('DEMO SEGURO DE VIDA', true, false)
    returning idServico into v_seguro;
    insert into cntServicoContrato (idContrato, idServico, dtAdesao) values (v_contrato, v_seguro, current_date - 400);
    insert into cntCobertura (nmCobertura, qtdBeneficiario) values ('DEMO MORTE NATURAL', 3) returning idCobertura into v_morte;
    insert into cntCobertura (nmCobertura, qtdBeneficiario) values ('DEMO AUXÍLIO FUNERAL', 1) returning idCobertura into v_funeral;
    insert into cntServicoCobertura (idServico, idCobertura) values (v_seguro, v_morte), (v_seguro, v_funeral);
    insert into cntDependenteCobertura (idContrato, idPessoa, idCobertura, vlPorcentagem, idPessoaResponsavel, dtAdesao) values
        (v_contrato, v_adicional, v_morte, 50, v_titular, current_date - 400),
        (v_contrato, v_segurado, v_morte, 50, v_titular, current_date - 400),
        (v_contrato, v_segurado, v_funeral, 100, v_titular, current_date - 400);

    -- A company contract: its director may have dependants under him.
    insert into TbgParentesco (dsParentesco, flPermiteDependenteSuperior) values ('DEMO DIRETOR', true)
    returning idParentesco into v_parentesco;
    insert into tbgPessoa (nmPessoa, cdCPF, flPessoaFisica) values ('DEMO EMPRESA CONVENIADA LTDA', '11222333000181', false)
    returning idPessoa into v_empresa;
    insert into tbgPessoa (nmPessoa, cdCPF, flPessoaFisica) values ('DEMO DIRETOR DA EMPRESA', '86288366757', true)
    returning idPessoa into v_diretor;
    insert into tbgPessoaFisica (idPessoa, cdCPF, dtNascimento) values (v_diretor, '86288366757', date '1970-01-15');
    insert into cntContrato (cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)
    values (v_cd + 1, v_empresa, v_modelo.idFilial, v_modelo.idStatus, v_modelo.idTipo, current_date - 200,
            v_modelo.idStatusAdimplenciaComercial)
    returning idContrato into v_contrato;
    insert into cntDependente (idContrato, idPessoa, sqDependente, idParentesco) values (v_contrato, v_diretor, 1, v_parentesco);
end $$;
