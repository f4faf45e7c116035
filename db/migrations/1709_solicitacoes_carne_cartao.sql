-- Booklet, boleto, card and attachment requests: the correction of a booklet request, the holder's
-- document written when the registry has none, the card's persons rewritten in one statement, and the
-- payer data of the current boleto of each invoice, read over every boleto table.

-- A corrected booklet request: both reference months and its kind.
create or replace function SPUcpdCarne2(p_cdRefInicial varchar, p_cdRefFinal varchar, p_idSolicitacao integer,
                                        p_flCarne boolean, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[107051017], 'Sem permissão para fazer solicitações ao CPD!') then
        return;
    end if;
    if not fnSolicitacaoParaDetalhe(p_idSolicitacao, 1) then
        return;
    end if;
    if not fnReferenciaValida(p_cdRefInicial) then
        perform fnAvisa('A Referência Inicial está Informada Errada!');
        return;
    end if;
    if not fnReferenciaValida(p_cdRefFinal) then
        perform fnAvisa('A Referência Final está Informada Errada!');
        return;
    end if;
    if to_date(p_cdRefFinal, 'MM/YYYY') < to_date(p_cdRefInicial, 'MM/YYYY') then
        perform fnAvisa('A Referência Final não pode ser anterior à Referência Inicial!');
        return;
    end if;
    update cpdCarne set cdRefInicial = p_cdRefInicial, cdRefFinal = p_cdRefFinal, flCarne = coalesce(p_flCarne, true)
     where idSolicitacao = p_idSolicitacao;
    if not found then
        perform fnAvisa('Solicitação de carnê sem carnê!');
        return;
    end if;
    p_Retorno := 1;
end $$;

-- The holder's CPF or CNPJ, written only when the registry has none, with a contract event.
create or replace function SPUAlteraCPF_Titular(p_idPessoa integer, p_cdCPF varchar, p_flPessoaFisica boolean,
                                                out p_Retorno integer)
language plpgsql as $$
declare
    v_atual varchar;
    v_doc varchar := regexp_replace(coalesce(p_cdCPF, ''), '[^0-9]', '', 'g');
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[107051017], 'Sem permissão para fazer solicitações ao CPD!') then
        return;
    end if;
    if length(v_doc) <> (case when coalesce(p_flPessoaFisica, true) then 11 else 14 end) then
        perform fnAvisa(case when coalesce(p_flPessoaFisica, true) then 'O CPF é Obrigatório E/OU foi Informado Errado!'
                             else 'O CNPJ é Obrigatório E/OU foi Informado Errado!' end);
        return;
    end if;
    select P.cdCPF into v_atual from tbgPessoa P where P.idPessoa = p_idPessoa for update;
    if not found then
        perform fnAvisa('Titular não encontrado!');
        return;
    end if;
    if coalesce(regexp_replace(v_atual, '[^0-9]', '', 'g'), '') <> '' then
        p_Retorno := 0;                -- the registry has one: kept as it is
        return;
    end if;
    update tbgPessoa set cdCPF = v_doc where idPessoa = p_idPessoa;
    if coalesce(p_flPessoaFisica, true) then
        update tbgPessoaFisica set cdCPF = v_doc
         where idPessoa = p_idPessoa and coalesce(regexp_replace(cdCPF, '[^0-9]', '', 'g'), '') = '';
    end if;
    insert into cntEventoContrato (dtEvento, dsSuma, idTipoEvento, idContrato, idPessoa)
    select localtimestamp, 'CPF/CNPJ do titular informado na solicitação de boleto: ' || v_doc, null, C.idContrato,
           fnUsuarioSessao()
      from cntContrato C where C.idPessoa = p_idPessoa;
    p_Retorno := 1;
end $$;

-- The persons of a card (each a member of its request's contract), in one statement.
create or replace function SPIcpdDependenteCartao(p_idCartao integer, p_idPessoas integer[], out p_Retorno integer)
language plpgsql as $$
declare
    v_sol integer;
    v_contrato integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[107051017], 'Sem permissão para fazer solicitações ao CPD!') then
        return;
    end if;
    select K.idSolicitacao, S.idContrato into v_sol, v_contrato
      from cpdCartao K join cpdSolicitacao S on S.idSolicitacao = K.idSolicitacao
     where K.idCartaoSolicitacao = p_idCartao;
    if not found then
        perform fnAvisa('Cartão não encontrado!');
        return;
    end if;
    if not fnSolicitacaoParaDetalhe(v_sol, 2) then
        return;
    end if;
    if exists (select 1 from unnest(p_idPessoas) P(id)
                where not exists (select 1 from cntContrato C where C.idContrato = v_contrato and C.idPessoa = P.id)
                  and not exists (select 1 from cntDependente D where D.idContrato = v_contrato and D.idPessoa = P.id)) then
        perform fnAvisa('Pessoa não pertence ao contrato!');
        return;
    end if;
    insert into cpdDependenteCartao (idPessoa, idCartao)
    select distinct P.id, p_idCartao from unnest(p_idPessoas) P(id)
     where not exists (select 1 from cpdDependenteCartao X where X.idCartao = p_idCartao and X.idPessoa = P.id);
    p_Retorno := 1;
end $$;

create or replace function SPDcpdDependenteCartao_Todos(p_idCartao integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_sol integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[107051017], 'Sem permissão para fazer solicitações ao CPD!') then
        return;
    end if;
    select K.idSolicitacao into v_sol from cpdCartao K where K.idCartaoSolicitacao = p_idCartao;
    if not found then
        perform fnAvisa('Cartão não encontrado!');
        return;
    end if;
    if not fnSolicitacaoParaDetalhe(v_sol, 2) then
        return;
    end if;
    delete from cpdDependenteCartao where idCartao = p_idCartao;
    p_Retorno := 1;
end $$;

-- The current boleto of each invoice with the payer data it was issued with (the unified reading of the
-- boleto tables; finBoleto keeps its own bank id).
create or replace function fnPagadorUltimoBoleto(p_idFaturas integer[])
returns table (idFatura integer, idBancoBoleto integer, idBoleto integer, nnNossoNumero text, vlDocumento numeric,
               dtVencimento timestamp, nmSacado text, cdCPFSacado text, nmEnderecoSacado text, nnEnderecoSacado text,
               nmBairroSacado text, nmCidadeSacado text)
language plpgsql stable as $$
declare
    r record;
    v_sql text := '';
begin
    for r in
        select t.id, lower(t.nm) as tabela
          from (values (2, 'braBoleto'), (3, 'itauBoleto'), (4, 'bbBoleto'), (5, 'sanBoleto'), (6, 'braBoletoCemiterio'),
                       (7, 'sanBoletoCemiterio'), (9, 'graBoleto'), (13, 'safraBoleto'), (14, 'sofisaBoleto'),
                       (15, 'c6Boleto'), (17, 'itauBoletoQuietara'), (18, 'sanBoletoQuietara'),
                       (19, 'caixaBoletoVelmora'), (0, 'finBoleto')) t(id, nm)
         where to_regclass(lower(t.nm)) is not null
    loop
        v_sql := v_sql || case when v_sql = '' then '' else ' union all ' end
              || format('select B.idBoleto, %s as idBanco, B.vlDocumento::numeric as vl, B.dtVencimento::timestamp as dt,'
                        || ' B.nmSacado::text as nm, B.cdCPFSacado::text as cpf, B.nmEnderecoSacado::text as ender,'
                        || ' B.nnEnderecoSacado::text as nn, B.nmBairroSacado::text as bairro, B.nmCidadeSacado::text as cidade'
                        || ' from %I B where B.idFatura = any($1)',
                        case when r.id = 0 then 'B.idBanco' else r.id::text end, r.tabela);
    end loop;
    if v_sql = '' then
        return;
    end if;
    return query execute
        'select U.idFatura, U.idBancoBoleto, U.idBoleto, U.nnNossoNumero, X.vl, X.dt, X.nm, X.cpf, X.ender, X.nn,'
        || ' X.bairro, X.cidade'
        || ' from fnUltimoBoletoDasFaturas($1) U join (' || v_sql || ') X'
        || ' on X.idBoleto = U.idBoleto and X.idBanco = U.idBancoBoleto'
        using p_idFaturas;
end $$;

insert into segRotinaPrograma (nmRotina) values
    ('spucpdcarne2'), ('spualteracpf_titular'), ('spicpddependentecartao'), ('spdcpddependentecartao_todos'),
    ('fnpagadorultimoboleto'), ('spicntfatura_cartao'), ('spitbgpagamento'), ('spitbgpagamentodoc3'),
    ('spitbgfaturapagamento')
on conflict do nothing;
