-- Checks the screens ask before they open anything: why the session user cannot attend a request, and why
-- the session user's branch cannot post a cash day to Nerval. The posting itself refuses a branch the
-- accounting system has not released.

-- Why the session user cannot attend the request now; null when he can. The same refusals the attendance
-- mark and the closing of the attendance give, read without writing.
create or replace function fnMotivoAtendimentoSolicitacao(p_idSolicitacao integer) returns varchar
language plpgsql stable as $$
declare
    v_s record;
begin
    if not fnTemPermissao(104240000) then
        return 'Sem permissão para atender solicitações!';
    end if;
    select S.idUsuarioSolicita, S.dtAtendida into v_s from cpdSolicitacao S where S.idSolicitacao = p_idSolicitacao;
    if not found then
        return 'Solicitação inexistente!';
    end if;
    if v_s.idUsuarioSolicita = fnUsuarioSessao() then
        return 'Não é permitido atender a própria solicitação. Solicitar que outro funcionário realize.';
    end if;
    if v_s.dtAtendida is not null then
        return 'Solicitação Já Atendida!';
    end if;
    return null;
end $$;

-- Why the branch's cash day p_dt cannot be posted; null when it can: the branch released by the accounting
-- system, then the day not posted yet.
create or replace function fnMotivoDataLancamentoNerval(p_idFilial integer, p_dt date) returns varchar
language plpgsql stable as $$
begin
    if p_dt is null then
        return 'ERRO: É necessário definir a Data de Lançamento.';
    end if;
    if not exists (select 1 from dbNERVAL.vkdFilial F where F.idFilial = p_idFilial and F.flLiberaLancamentoAdm) then
        return 'ERRO: A filial não está liberada pelo Financeiro para lançamentos a partir do caixa.';
    end if;
    if exists (select 1 from dbNERVAL.vkdLancamentoCaixa M where M.idFilial = p_idFilial and M.dtLancamento = p_dt)
       or exists (select 1 from dbNERVAL.vkdLANCAMENTO L
                   where L.flLancamentoAdm and L.idFilialOrigem = p_idFilial and L.dtLANCAMENTO = p_dt) then
        return 'ERRO: Já existe Lançamentos Feito a partir do caixa. Entre em contato com a Auditoria caso precise relançar';
    end if;
    return null;
end $$;

-- Why the session user's branch cannot post the cash day p_dt (released, posted, competence, closing,
-- future); null when it can. The posting asks the same again under its lock.
create or replace function fnMotivoLancamentoNerval(p_dtLancamento date) returns varchar
language plpgsql stable as $$
declare
    v_filial integer;
    v_motivo varchar;
begin
    if not fnTemPermissao(105115001) then
        return 'Usuário sem permissão para lançar no Nerval!';
    end if;
    select U.idFilial into v_filial from segUsuario U where U.idPessoa = fnUsuarioSessao();
    if v_filial is null then
        return 'ERRO: O usuário não tem filial definida.';
    end if;
    if p_dtLancamento is not null and (p_dtLancamento < date '1900-01-01' or p_dtLancamento >= date '2101-01-01') then
        return 'ERRO: Informe uma Data de Lançamento Válida.';
    end if;
    v_motivo := fnMotivoDataLancamentoNerval(v_filial, p_dtLancamento);
    if v_motivo is null then
        v_motivo := fnMotivoCompetenciaNerval(v_filial, p_dtLancamento);
    end if;
    return v_motivo;
end $$;

insert into segRotinaPrograma (nmRotina) values ('fnmotivoatendimentosolicitacao'), ('fnmotivolancamentonerval')
on conflict do nothing;
