-- Values with no meaning are refused before anything is locked or written: a booklet file's year outside
-- 1900..2100 or a remittance below 1, a waiting period's ages below zero or above 150, a topic message's
-- place below 1. A stock movement checks its location's branch (or the user's link to the location) before
-- it locks the position, its value and quantity, and a write-off never takes the position below zero.

create or replace function SPIcntArquivoCarne(p_nmArquivo varchar, p_nnAnoCompetencia integer, p_nnRemessa integer,
                                              p_flImpresso boolean, p_idFilial integer,
                                              out p_idArquivo integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[106031000, 106041000], 'Usuário sem permissão para lançar carnês!') then
        return;
    end if;
    if coalesce(trim(p_nmArquivo), '') = '' or length(p_nmArquivo) > 20 then
        perform fnAvisa('Nome do arquivo vazio ou maior que 20 caracteres.');
        return;
    end if;
    if p_nnAnoCompetencia is not null and p_nnAnoCompetencia not between 1900 and 2100 then
        perform fnAvisa('O ano de competência do arquivo deve estar entre 1900 e 2100.');
        return;
    end if;
    if p_nnRemessa is not null and p_nnRemessa < 1 then
        perform fnAvisa('O número da remessa deve ser maior que zero.');
        return;
    end if;
    insert into cntArquivoCarne (nmArquivo, nnAnoCompetencia, nnRemessa, flImpresso, idFilial, idUsuario)
    values (p_nmArquivo, p_nnAnoCompetencia, p_nnRemessa, coalesce(p_flImpresso, false), p_idFilial, fnUsuarioSessao())
    returning idArquivo into p_idArquivo;
    p_Retorno := p_idArquivo;
end $$;

-- Why the ages of a waiting period are refused, or null.
create or replace function fnIdadesCarenciaInvalidas(p_nrIdadeDe integer, p_nrIdadeAte integer) returns varchar
language sql immutable as $$
    select case when p_nrIdadeDe not between 0 and 150 or p_nrIdadeAte not between 0 and 150
                then 'As idades da carência devem estar entre 0 e 150 anos.' end
$$;
insert into segRotinaInterna (nmRotina) values ('fnidadescarenciainvalidas') on conflict do nothing;

create or replace function SPIcntCarencia(p_idTipoContrato integer, p_idServico integer, p_nrIdadeDe integer,
    p_nrIdadeAte integer, p_qtDiasCarencia integer, p_qtDiasCarenciaAposAdesao integer,
    out p_idCarencia integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar := fnIdadesCarenciaInvalidas(p_nrIdadeDe, p_nrIdadeAte);
begin
    p_Retorno := -1;
    if not fnPodeEditarCarencia() then
        return;
    end if;
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    insert into cntCarencia (idTipoContrato, idServico, nrIdadeDe, nrIdadeAte, qtDiasCarencia, qtDiasCarenciaAposAdesao)
    values (p_idTipoContrato, p_idServico, coalesce(p_nrIdadeDe, 0), coalesce(p_nrIdadeAte, 0),
            coalesce(p_qtDiasCarencia, 0), coalesce(p_qtDiasCarenciaAposAdesao, 0))
    returning idCarencia into p_idCarencia;
    p_Retorno := p_idCarencia;
end $$;

create or replace function SPUcntCarencia(p_idCarencia integer, p_idTipoContrato integer, p_idServico integer,
    p_nrIdadeDe integer, p_nrIdadeAte integer, p_qtDiasCarencia integer, p_qtDiasCarenciaAposAdesao integer,
    out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar := fnIdadesCarenciaInvalidas(p_nrIdadeDe, p_nrIdadeAte);
begin
    p_Retorno := -1;
    if not fnPodeEditarCarencia() then
        return;
    end if;
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    update cntCarencia
       set idTipoContrato = p_idTipoContrato, idServico = p_idServico, nrIdadeDe = coalesce(p_nrIdadeDe, 0),
           nrIdadeAte = coalesce(p_nrIdadeAte, 0), qtDiasCarencia = coalesce(p_qtDiasCarencia, 0),
           qtDiasCarenciaAposAdesao = coalesce(p_qtDiasCarenciaAposAdesao, 0)
     where idCarencia = p_idCarencia;
    if found then
        p_Retorno := p_idCarencia;
    end if;
end $$;

create or replace function SPItbgQuestionario(p_idPergunta integer, p_idTopicoScript integer, p_nnSequencia integer,
                                              out p_idQuestionario integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000251], 'Sem permissão para incluir mensagens no script!') then
        return;
    end if;
    if p_nnSequencia is not null and p_nnSequencia < 1 then
        perform fnAvisa('A sequência da mensagem deve ser maior que zero.');
        return;
    end if;
    perform 1 from tbgTopicoScript where idTopicoScript = p_idTopicoScript for update;
    if not found or not exists (select 1 from tbgPerguntas where idPergunta = p_idPergunta) then
        perform fnAvisa('Tópico ou mensagem inexistente!');
        return;
    end if;
    if exists (select 1 from tbgQuestionario where idTopicoScript = p_idTopicoScript) then
        perform fnAvisa('O Tópico já possui Mensagem; edite a mensagem existente.');
        return;
    end if;
    insert into tbgQuestionario (idPergunta, idTopicoScript, nnSequencia)
    values (p_idPergunta, p_idTopicoScript, coalesce(p_nnSequencia, 1))
    returning idQuestionario into p_idQuestionario;
    p_Retorno := p_idQuestionario;
end $$;

-- ---------------------------------------------------------------- stock
-- Whether the session user may move the stock of a location: the location's branch is one of the user's,
-- or the user is linked to the location; false after the notice.
create or replace function fnChecaLocalEstoque(p_idLocal integer) returns boolean
language plpgsql as $$
begin
    if exists (select 1 from estLocal L where L.idLocal = p_idLocal and fnFilialNoEscopo(L.idFilial))
       or exists (select 1 from estUsuarioLocal UL where UL.idLocal = p_idLocal and UL.idUsuario = fnUsuarioSessao()) then
        return true;
    end if;
    perform fnAvisa('Seu usuário não tem acesso a este estoque.');
    return false;
end $$;
insert into segRotinaInterna (nmRotina) values ('fnchecalocalestoque') on conflict do nothing;

create or replace function SPIestMovimento(
    p_dtMovimento timestamp, p_dsMovimento varchar, p_qtMovimento numeric, p_vlMovimento numeric,
    p_cdDocumento varchar, p_idItemLocal integer, p_idTipoMovimento integer, p_idLocalTransferencia integer,
    p_idOS integer, p_idMovimentoConfirma integer, p_AlteraEstoqueLocal boolean,
    out p_idMovimento integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_local integer;
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[105080000], 'Sem permissão para movimentar o estoque!') then
        return;
    end if;
    if p_qtMovimento is null or p_qtMovimento <= 0 or p_qtMovimento >= 1000000 then
        perform fnAvisa('Quantidade inválida.');
        return;
    end if;
    v_erro := coalesce(fnValidaValorMonetario(p_vlMovimento, 'Valor do movimento'),
                       fnValidaData(p_dtMovimento, 'Data do movimento'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    select IL.idLocal into v_local from estItemLocal IL where IL.idItemLocal = p_idItemLocal;
    if not found then
        perform fnAvisa('Item do estoque não encontrado.');
        return;
    end if;
    if not fnChecaLocalEstoque(v_local) then
        return;
    end if;
    perform 1 from estItemLocal where idItemLocal = p_idItemLocal for update;
    if coalesce(p_AlteraEstoqueLocal, false) and not fnSaidaEstoque(p_idItemLocal, p_qtMovimento) then
        return;
    end if;
    p_idMovimento := fnGravaMovimentoEstoque(p_dtMovimento, p_dsMovimento, p_qtMovimento, p_vlMovimento,
                                             p_cdDocumento, p_idItemLocal, p_idTipoMovimento, p_idLocalTransferencia,
                                             p_idOS, p_idMovimentoConfirma);
    p_Retorno := p_idMovimento;
end $$;
