-- Invoice writing: the invoice and invoice-line procedures, card fees and the views the invoice value
-- reads. Writes check the rights of the screens that launch, rewrite or delete invoices and take the
-- author from the session.

alter table cntFatura add column if not exists idTipoFatura integer;
alter table cntFatura add column if not exists idAcordo integer;
alter table cntFatura add column if not exists idPessoaBaixa integer;
alter table cntFatura add column if not exists idFilialBaixa integer;
alter table cntFatura add column if not exists nmLoginAlteracao varchar(50);
alter table cntFatura add column if not exists dtAlteracao timestamp;
create index if not exists ix_cntFatura_contrato_referencia on cntFatura (idContrato, cdReferencia);

-- Who may write invoices: the contract window's launch and card actions, the global launch, the cash
-- desk's value anticipation and the pre-contracts. A later migration may widen the list.
create or replace function fnPodeGravarFatura() returns boolean
language plpgsql as $$
begin
    return fnChecaPermissao(array[102031010, 102031023, 106020000, 102031000, 102031013, 103010000, 106060018],
                            'Usuário sem permissão para lançar faturas!');
end $$;

-- Highest card-fee number of a contract: references CRT001..CRT999 of any type, deleted ones included.
create or replace function fnUltimoNumeroCartao(p_idContrato integer) returns integer
language sql stable as $$
    select coalesce(max(substr(trim(F.cdReferencia), 4, 3)::integer), 0)
      from cntFatura F
     where F.idContrato = p_idContrato
       and trim(F.cdReferencia) ~ '^CRT[0-9]{3}$'
       and trim(F.cdReferencia) <> 'CRT000'
$$;

-- Locks the contract for the rest of the transaction (one invoice writer per contract at a time);
-- false after the refusal notice when there is no such contract.
create or replace function fnTravaContrato(p_idContrato integer) returns boolean
language plpgsql as $$
begin
    perform 1 from cntContrato where idContrato = p_idContrato for update;
    if not found then
        perform fnAvisa('Contrato não encontrado.');
        return false;
    end if;
    return true;
end $$;

create or replace function SPIcntFatura(
    p_idContrato integer, p_cdReferencia varchar, p_dtVencimento timestamp, p_dtPago timestamp, p_vlFatura numeric,
    p_vlDesconto numeric, p_vlPago numeric, p_flPlano boolean, p_idAcordo integer, p_idPessoaBaixa integer,
    p_idFilialBaixa integer, p_idTipoFatura integer, p_nmLoginConectado varchar,
    out p_idFatura integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_ref varchar := trim(p_cdReferencia);
begin
    p_Retorno := -1;
    if not fnPodeGravarFatura() then
        return;
    end if;
    if p_idContrato is null or coalesce(v_ref, '') = '' or length(v_ref) > 7 or p_dtVencimento is null
       or p_idTipoFatura is null or p_vlFatura is null or p_vlFatura < 0 or coalesce(p_vlDesconto, 0) < 0 then
        perform fnAvisa('Fatura sem contrato, referência, vencimento, tipo ou valor válido.');
        return;
    end if;
    if not fnTravaContrato(p_idContrato) then
        return;
    end if;
    -- A reference is written once per contract and type; a card-fee number once per contract.
    if exists (select 1 from cntFatura F
                where F.idContrato = p_idContrato and trim(F.cdReferencia) = v_ref
                  and ((F.idTipoFatura = p_idTipoFatura and not F.flExcluida) or v_ref like 'CRT%')) then
        perform fnAvisa('O contrato já tem a fatura ' || v_ref || '.');
        return;
    end if;
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlDesconto, vlPago, flPlano,
                           idAcordo, idPessoaBaixa, idFilialBaixa, idTipoFatura, nmLoginAlteracao, dtAlteracao)
    values (p_idContrato, v_ref, date_trunc('day', p_dtVencimento), p_dtPago, p_vlFatura, coalesce(p_vlDesconto, 0),
            p_vlPago, coalesce(p_flPlano, true), p_idAcordo, p_idPessoaBaixa, p_idFilialBaixa, p_idTipoFatura,
            fnLoginSessao(), now())
    returning idFatura into p_idFatura;
    p_Retorno := p_idFatura;
end $$;

create or replace function SPUcntFatura(
    p_idFatura integer, p_idContrato integer, p_cdReferencia varchar, p_dtVencimento timestamp, p_dtPago timestamp,
    p_vlFatura numeric, p_vlDesconto numeric, p_vlPago numeric, p_flPlano boolean, p_idAcordo integer,
    p_idPessoaBaixa integer, p_idFilialBaixa integer, p_idTipoFatura integer, p_nmLoginConectado varchar,
    inout p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnPodeGravarFatura() then
        return;
    end if;
    if p_idFatura is null or coalesce(trim(p_cdReferencia), '') = '' or p_dtVencimento is null
       or p_vlFatura is null or p_vlFatura < 0 or coalesce(p_vlDesconto, 0) < 0 then
        perform fnAvisa('Fatura sem referência, vencimento ou valor válido.');
        return;
    end if;
    update cntFatura
       set idContrato = p_idContrato, cdReferencia = trim(p_cdReferencia),
           dtVencimento = date_trunc('day', p_dtVencimento), dtPago = p_dtPago, vlFatura = p_vlFatura,
           vlDesconto = coalesce(p_vlDesconto, 0), vlPago = p_vlPago, flPlano = coalesce(p_flPlano, true),
           idAcordo = p_idAcordo, idPessoaBaixa = p_idPessoaBaixa, idFilialBaixa = p_idFilialBaixa,
           idTipoFatura = p_idTipoFatura, nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
     where idFatura = p_idFatura and not flExcluida;
    if found then
        p_Retorno := p_idFatura;
    else
        perform fnAvisa('Fatura não encontrada.');
    end if;
end $$;

-- Invoices are deleted logically: the row stays with flExcluida set (card-fee numbers are never reused).
create or replace function SPDcntFatura(p_idFatura integer, p_nmLoginConectado varchar, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnPodeGravarFatura() then
        return;
    end if;
    update cntFatura set flExcluida = true, nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
     where idFatura = p_idFatura and not flExcluida;
    if found then
        p_Retorno := 0;
    else
        perform fnAvisa('Fatura não encontrada.');
    end if;
end $$;

-- The next card fee of the contract, numbered under the contract's lock and written as paid.
create or replace function SPIcntFatura_Cartao(
    p_idContrato integer, p_idTipoFatura integer, p_dtVencimento timestamp, p_vlFatura numeric,
    p_idFilialBaixa integer, out p_cdReferencia varchar, out p_idFatura integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_numero integer;
begin
    p_Retorno := -1;
    if not fnPodeGravarFatura() then
        return;
    end if;
    if p_idContrato is null or p_idTipoFatura is null or p_dtVencimento is null or p_vlFatura is null
       or p_vlFatura < 0 then
        perform fnAvisa('Taxa de cartão sem contrato, tipo, data ou valor válido.');
        return;
    end if;
    if not fnTravaContrato(p_idContrato) then
        return;
    end if;
    v_numero := fnUltimoNumeroCartao(p_idContrato) + 1;
    if v_numero > 999 then
        perform fnAvisa('O contrato já tem 999 taxas de cartão.');
        return;
    end if;
    p_cdReferencia := 'CRT' || lpad(v_numero::varchar, 3, '0');
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlDesconto, vlPago, flPlano,
                           idPessoaBaixa, idFilialBaixa, idTipoFatura, nmLoginAlteracao, dtAlteracao)
    values (p_idContrato, p_cdReferencia, date_trunc('day', p_dtVencimento), date_trunc('day', p_dtVencimento),
            p_vlFatura, 0, p_vlFatura, false, fnUsuarioSessao(), p_idFilialBaixa, p_idTipoFatura, fnLoginSessao(), now())
    returning idFatura into p_idFatura;
    p_Retorno := p_idFatura;
end $$;

-- ---------------------------------------------------------------- invoice lines
create or replace function fnFaturaGravavel(p_idFatura integer) returns boolean
language plpgsql as $$
begin
    if not exists (select 1 from cntFatura where idFatura = p_idFatura and not flExcluida) then
        perform fnAvisa('Fatura não encontrada.');
        return false;
    end if;
    return true;
end $$;

create or replace function SPIcntServicoFatura(p_idFatura integer, p_idServico integer, p_vlServico numeric,
                                               p_vlPago numeric, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnPodeGravarFatura() or not fnFaturaGravavel(p_idFatura) then
        return;
    end if;
    if p_idServico is null or p_vlServico is null then
        perform fnAvisa('Serviço da fatura sem serviço ou valor.');
        return;
    end if;
    insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)
    values (p_idFatura, p_idServico, p_vlServico, p_vlPago);
    p_Retorno := 0;
exception when unique_violation or foreign_key_violation then
    perform fnAvisa('O serviço ' || p_idServico || ' já está na fatura ou não existe.');
    p_Retorno := -1;
end $$;

-- Every line of an invoice in one call (service ids and values in the same order).
create or replace function SPIcntServicoFatura_Lote(p_idFatura integer, p_idServicos integer[], p_vlServicos numeric[],
                                                    out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnPodeGravarFatura() or not fnFaturaGravavel(p_idFatura) then
        return;
    end if;
    if cardinality(coalesce(p_idServicos, '{}')) <> cardinality(coalesce(p_vlServicos, '{}'))
       or array_position(p_idServicos, null) is not null or array_position(p_vlServicos, null) is not null then
        perform fnAvisa('Serviços e valores da fatura não conferem.');
        return;
    end if;
    insert into cntServicoFatura (idFatura, idServico, vlServico)
    select p_idFatura, s.idServico, s.vlServico from unnest(p_idServicos, p_vlServicos) as s (idServico, vlServico);
    p_Retorno := 0;
exception when unique_violation or foreign_key_violation then
    perform fnAvisa('Serviço repetido ou inexistente na fatura.');
    p_Retorno := -1;
end $$;

create or replace function SPDcntServicoFatura(p_idFatura integer, p_idServico integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnPodeGravarFatura() then
        return;
    end if;
    delete from cntServicoFatura where idFatura = p_idFatura and idServico = p_idServico;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function spExcluiServicosDaFatura(p_idFatura integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnPodeGravarFatura() then
        return;
    end if;
    delete from cntServicoFatura where idFatura = p_idFatura;
    p_Retorno := 0;
end $$;

-- A new invoice and its lines in one call (the launches' path): the invoice as SPIcntFatura writes it,
-- then the lines, service ids and values in the same order.
create or replace function SPIcntFatura_ComServicos(
    p_idContrato integer, p_cdReferencia varchar, p_dtVencimento timestamp, p_vlFatura numeric, p_vlDesconto numeric,
    p_idTipoFatura integer, p_idServicos integer[], p_vlServicos numeric[],
    out p_idFatura integer, out p_Retorno integer)
language plpgsql as $$
declare
    r record;
begin
    p_Retorno := -1;
    if cardinality(coalesce(p_idServicos, '{}')) <> cardinality(coalesce(p_vlServicos, '{}'))
       or array_position(p_idServicos, null) is not null or array_position(p_vlServicos, null) is not null then
        perform fnAvisa('Serviços e valores da fatura não conferem.');
        return;
    end if;
    select * into r from SPIcntFatura(p_idContrato, p_cdReferencia, p_dtVencimento, null, p_vlFatura, p_vlDesconto,
                                      null, true, null, null, null, p_idTipoFatura, null);
    if r.p_Retorno = -1 then
        return;
    end if;
    p_idFatura := r.p_idFatura;
    insert into cntServicoFatura (idFatura, idServico, vlServico)
    select p_idFatura, s.idServico, s.vlServico from unnest(p_idServicos, p_vlServicos) as s (idServico, vlServico);
    p_Retorno := p_idFatura;
end $$;
