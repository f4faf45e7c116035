-- Service migration: the active and negotiating contracts (statuses 1 and 4) holding an old service move
-- to a new one; each moved service row keeps the service it came from, and each contract gets a change
-- event by the session's user. A contract that already holds the new service keeps both rows untouched,
-- so no contract ends with the new service twice. The answer is the number of contracts moved, -1 when
-- refused.

alter table cntServicoContrato add column if not exists nrPlanoFunerariaPadrao integer;
comment on column cntServicoContrato.nrPlanoFunerariaPadrao is 'Standard funeral plan number given when the service came by migration.';

create or replace function fnMigraServico(p_idServicoAntigo integer, p_idServicoNovo integer, p_nrPadrao integer)
returns integer
language plpgsql as $$
declare
    v_autor integer;
    v_movidos integer;
    v_texto text;
begin
    if not fnChecaPermissao(array[106050000], 'Sem permissão para migrar serviços!') then
        return -1;
    end if;
    v_autor := fnUsuarioObrigatorio();
    if p_idServicoAntigo is null or p_idServicoNovo is null
       or not exists (select 1 from cntServico where idServico = p_idServicoAntigo)
       or not exists (select 1 from cntServico where idServico = p_idServicoNovo) then
        perform fnAvisa('Serviço não encontrado para a migração.');
        return -1;
    end if;
    if p_nrPadrao is not null and p_nrPadrao <= 0 then
        perform fnAvisa('Informe um número de plano funerária padrão maior que zero.');
        return -1;
    end if;
    if p_idServicoAntigo = p_idServicoNovo then
        return 0;
    end if;

    select 'Serviço migrado de "' || trim(A.dsServico) || '" para "' || trim(N.dsServico) || '"'
           || coalesce(' (plano funerária padrão ' || p_nrPadrao || ')', '') || '.'
      into v_texto
      from cntServico A, cntServico N
     where A.idServico = p_idServicoAntigo and N.idServico = p_idServicoNovo;

    with movidos as (
        update cntServicoContrato SC
           set idServico = p_idServicoNovo, idServicoAnterior = p_idServicoAntigo, flMigracao = true,
               nrPlanoFunerariaPadrao = coalesce(p_nrPadrao, SC.nrPlanoFunerariaPadrao)
          from cntContrato C
         where C.idContrato = SC.idContrato and C.idStatus in (1, 4) and SC.idServico = p_idServicoAntigo
           and not exists (select 1 from cntServicoContrato X
                            where X.idContrato = SC.idContrato and X.idServico = p_idServicoNovo)
        returning SC.idContrato
    ), eventos as (
        insert into cntEventoContrato (dtEvento, dsSuma, flAvisar, idTipoEvento, idContrato, idPessoa)
        select localtimestamp, v_texto, false, 10, m.idContrato, v_autor
          from (select distinct idContrato from movidos) m
        returning idContrato
    )
    select count(*) into v_movidos from eventos;
    return v_movidos;
end $$;

create or replace function spMigraServico(p_idServicoAntigo integer, p_idServicoNovo integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := fnMigraServico(p_idServicoAntigo, p_idServicoNovo, null);
end $$;

create or replace function spMigraServicoPadrao(p_idServicoAntigo integer, p_idServicoNovo integer, p_nrPadrao integer,
                                                out p_Retorno integer)
language plpgsql as $$
begin
    if p_nrPadrao is null then
        perform fnAvisa('Informe o número do plano funerária padrão.');
        p_Retorno := -1;
        return;
    end if;
    p_Retorno := fnMigraServico(p_idServicoAntigo, p_idServicoNovo, p_nrPadrao);
end $$;
