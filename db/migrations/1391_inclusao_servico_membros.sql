-- The include-service action also writes a person's individual plan, adhesion and insured mark, so
-- these procedures accept its operation code besides their own.

create or replace function SPUtbgPessoaFisica_Assegurado(p_idPessoa integer, p_flAssegurado boolean, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031008, 109000232, 109000233, 109000209, 109000210, 102031001, 102031002, 102031016],
                            'Sem permissão para alterar o segurado!') then
        return;
    end if;
    update tbgPessoaFisica set flAsseguradoG36 = coalesce(p_flAssegurado, false) where idPessoa = p_idPessoa;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPIcntServicoCliente2(p_idContrato integer, p_idServico integer, p_idPessoa integer,
                                                 p_idServicoContrato integer, out p_idRegistro integer,
                                                 out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000232, 102031001, 102031002, 102031016], 'Sem permissão para incluir o plano individual!') then
        return;
    end if;
    insert into cntServicoCliente (idContrato, idServico, idPessoa, idServicoContrato)
    values (p_idContrato, p_idServico, p_idPessoa, fnChave(p_idServicoContrato))
    returning idRegistro into p_idRegistro;
    p_Retorno := p_idRegistro;
end $$;

create or replace function SPIcntAdesoesServicoCliente(
    p_idUsuarioRegistro integer, p_idPessoa integer, p_idContrato integer, p_idServicoContrato integer,
    p_dtAdesao timestamp, p_dtCarencia timestamp, p_idCarencia integer, out p_idRegistro integer,
    out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000266, 102031001, 102031002, 102031016], 'Sem permissão para incluir a adesão!') then
        return;
    end if;
    if p_dtAdesao is null or p_dtCarencia is null then
        perform fnAvisa('Adesão sem data de adesão ou de carência.');
        return;
    end if;
    insert into cntAdesoesServicoCliente (idUsuarioRegistro, idPessoa, idContrato, idServicoContrato, dtAdesao,
                                          dtCarencia, idCarencia)
    values (fnUsuarioSessao(), p_idPessoa, p_idContrato, p_idServicoContrato, p_dtAdesao::date, p_dtCarencia::date,
            fnChave(p_idCarencia))
    returning idRegistro into p_idRegistro;
    p_Retorno := p_idRegistro;
end $$;
