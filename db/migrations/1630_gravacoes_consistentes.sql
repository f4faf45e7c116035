-- Saves that keep what others wrote: the contract window's save refuses a contract changed since it was
-- loaded; the settling user of an invoice is the session's; a BV boleto's write-off at the bank is kept
-- as pending until the bank takes it, so the bank is called only after the cancellation is committed.

-- ---------------------------------------------------------------- contract version

-- First step of an alteration's save: locks the contract until the save's transaction ends and compares
-- its version (xmin, read with the row the window shows) with the one the window loaded.
create or replace function SPVerificaVersaoContrato(p_idContrato integer, p_nnVersao bigint, out p_Retorno integer)
language plpgsql as $$
declare
    v_versao bigint;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031002], 'Sem permissão para alterar nesta janela!') then
        return;
    end if;
    select C.xmin::text::bigint into v_versao from cntContrato C where C.idContrato = p_idContrato for update;
    if not found then
        perform fnAvisa('Contrato não encontrado.');
        return;
    end if;
    if p_nnVersao is null or v_versao <> p_nnVersao then
        perform fnAvisa('Este contrato foi alterado por outro usuário depois que você o abriu. '
                        'Feche e abra o contrato de novo para ver as alterações.');
        return;
    end if;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- settling user of an invoice

-- As before, but the settling user is the session's whenever the invoice is written paid (paid value
-- or date given), whatever the caller passes; an unpaid invoice has none.
create or replace function SPIcntFatura(
    p_idContrato integer, p_cdReferencia varchar, p_dtVencimento timestamp, p_dtPago timestamp, p_vlFatura numeric,
    p_vlDesconto numeric, p_vlPago numeric, p_flPlano boolean, p_idAcordo integer, p_idPessoaBaixa integer,
    p_idFilialBaixa integer, p_idTipoFatura integer, p_nmLoginConectado varchar,
    out p_idFatura integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_ref varchar := trim(p_cdReferencia);
    v_erro varchar;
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
    v_erro := coalesce(fnValidaReferencia(v_ref, fnTipoFaturaComMesZero(p_idTipoFatura)),
                       fnValidaData(p_dtVencimento, 'Data de vencimento'), fnValidaData(p_dtPago, 'Data de pagamento'),
                       fnValidaValorMonetario(p_vlFatura, 'Valor da fatura'),
                       fnValidaValorMonetario(p_vlDesconto, 'Desconto'), fnValidaValorMonetario(p_vlPago, 'Valor pago'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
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
            p_vlPago, coalesce(p_flPlano, true), p_idAcordo,
            case when p_dtPago is not null or p_vlPago is not null then fnUsuarioSessao() end,
            p_idFilialBaixa, p_idTipoFatura, fnLoginSessao(), now())
    returning idFatura into p_idFatura;
    p_Retorno := p_idFatura;
end $$;

-- As before, but the settling user comes from the session: a payment written now (new or changed) is the
-- session user's, an unchanged one keeps who settled it, no payment leaves none.
create or replace function SPUcntFatura(
    p_idFatura integer, p_idContrato integer, p_cdReferencia varchar, p_dtVencimento timestamp, p_dtPago timestamp,
    p_vlFatura numeric, p_vlDesconto numeric, p_vlPago numeric, p_flPlano boolean, p_idAcordo integer,
    p_idPessoaBaixa integer, p_idFilialBaixa integer, p_idTipoFatura integer, p_nmLoginConectado varchar,
    inout p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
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
    v_erro := coalesce(fnValidaReferencia(p_cdReferencia, fnTipoFaturaComMesZero(p_idTipoFatura)),
                       fnValidaData(p_dtVencimento, 'Data de vencimento'), fnValidaData(p_dtPago, 'Data de pagamento'),
                       fnValidaValorMonetario(p_vlFatura, 'Valor da fatura'),
                       fnValidaValorMonetario(p_vlDesconto, 'Desconto'), fnValidaValorMonetario(p_vlPago, 'Valor pago'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    update cntFatura
       set idContrato = p_idContrato, cdReferencia = trim(p_cdReferencia),
           dtVencimento = date_trunc('day', p_dtVencimento), dtPago = p_dtPago, vlFatura = p_vlFatura,
           vlDesconto = coalesce(p_vlDesconto, 0), vlPago = p_vlPago, flPlano = coalesce(p_flPlano, true),
           idAcordo = p_idAcordo,
           idPessoaBaixa = case when p_dtPago is null and p_vlPago is null then null
                                when idPessoaBaixa is not null and dtPago is not distinct from p_dtPago
                                     and vlPago is not distinct from p_vlPago then idPessoaBaixa
                                else fnUsuarioSessao() end,
           idFilialBaixa = p_idFilialBaixa,
           idTipoFatura = p_idTipoFatura, nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
     where idFatura = p_idFatura and not flExcluida;
    if found then
        p_Retorno := p_idFatura;
    else
        perform fnAvisa('Fatura não encontrada.');
    end if;
end $$;

-- ---------------------------------------------------------------- pending write-offs at the bank

-- A BV boleto (finBoleto) whose cancellation was committed and whose write-off the bank has not yet
-- taken. Written in the cancellation's transaction; settled (dtResolvido) when the bank accepts the
-- write-off, sent again while it stays open.
create table if not exists finBoletoBaixaPendente (
    idBaixaPendente integer generated by default as identity primary key,
    idBoleto integer not null references finBoleto (idBoleto),
    dtRegistro timestamp not null default localtimestamp,
    idUsuario integer references segUsuario (idPessoa),
    nnTentativas integer not null default 0,
    dtUltimaTentativa timestamp,
    dsErro varchar(500),
    dtResolvido timestamp,
    idUsuarioResolvido integer references segUsuario (idPessoa)
);
create unique index if not exists ux_finBoletoBaixaPendente_aberta on finBoletoBaixaPendente (idBoleto)
    where dtResolvido is null;

-- Records the write-off to send (one open per boleto); the key of the open one.
create or replace function SPIfinBoletoBaixaPendente(p_idBoleto integer, out p_idBaixaPendente integer,
                                                     out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[192800001, 192800002, 109000012, 109000013, 106020000, 106031000],
                            'Sem permissão para movimentar boletos.') then
        return;
    end if;
    if not exists (select 1 from finBoleto B where B.idBoleto = p_idBoleto) then
        perform fnAvisa('Boleto não encontrado para a baixa no banco.');
        return;
    end if;
    insert into finBoletoBaixaPendente (idBoleto, idUsuario)
    values (p_idBoleto, fnUsuarioSessao())
    on conflict (idBoleto) where dtResolvido is null do nothing
    returning idBaixaPendente into p_idBaixaPendente;
    if p_idBaixaPendente is null then
        select P.idBaixaPendente into p_idBaixaPendente from finBoletoBaixaPendente P
         where P.idBoleto = p_idBoleto and P.dtResolvido is null;
    end if;
    p_Retorno := p_idBaixaPendente;
end $$;

-- The outcome of one sending: accepted settles the pending write-off; refused keeps it open with the
-- bank's reason. A write-off already settled stays so.
create or replace function SPUfinBoletoBaixaPendente(p_idBaixaPendente integer, p_flBaixado boolean, p_dsErro varchar,
                                                     out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[192800001, 192800002, 109000012, 109000013, 106020000, 106031000],
                            'Sem permissão para movimentar boletos.') then
        return;
    end if;
    update finBoletoBaixaPendente
       set nnTentativas = nnTentativas + 1, dtUltimaTentativa = localtimestamp,
           dsErro = case when p_flBaixado then dsErro else left(coalesce(p_dsErro, ''), 500) end,
           dtResolvido = case when p_flBaixado then localtimestamp end,
           idUsuarioResolvido = case when p_flBaixado then fnUsuarioSessao() end
     where idBaixaPendente = p_idBaixaPendente and dtResolvido is null;
    p_Retorno := 0;
end $$;

create table if not exists segRotinaPrograma (nmRotina varchar(63) primary key);
insert into segRotinaPrograma (nmRotina) values
    ('spverificaversaocontrato'), ('spicntfatura'), ('spucntfatura'),
    ('spifinboletobaixapendente'), ('spufinboletobaixapendente')
on conflict do nothing;
