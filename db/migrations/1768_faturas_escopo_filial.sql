-- The invoice writers outside the desk check the branch of the row they write: a new invoice's contract,
-- the invoice an audit, an occurrence or a service line belongs to, the waiver or sale a file belongs to;
-- an invoice's service lines are not removed once it is paid (undoing a payment has its own routines).

-- An invoice whose service lines may change: of the caller's branches, found, not paid; locked.
create or replace function fnChecaFaturaAbertaParaServicos(p_idFatura integer) returns boolean
language plpgsql as $$
declare
    v_fatura record;
begin
    if not fnChecaFilialDaFatura(p_idFatura) then
        return false;
    end if;
    select F.dtPago, F.vlPago into v_fatura from cntFatura F where F.idFatura = p_idFatura for update;
    if not found then
        perform fnAvisa('Fatura não encontrada.');
        return false;
    end if;
    if v_fatura.dtPago is not null or v_fatura.vlPago is not null then
        perform fnAvisa('A fatura já está paga: os serviços dela não são alterados.');
        return false;
    end if;
    return true;
end $$;
insert into segRotinaInterna (nmRotina) values ('fnchecafaturaabertaparaservicos') on conflict do nothing;

-- A new invoice of a contract of the caller's branches (a paid one recorded only at one of them). The
-- reference "001" of adhesion, migration and negotiation invoices repeats on a contract; monthly references
-- and card numbers stay unique.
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
    if (select C.idFilial from cntContrato C where C.idContrato = p_idContrato) is not null
       and not fnChecaFilialEscopo((select C.idFilial from cntContrato C where C.idContrato = p_idContrato),
                                   'Operação recusada: o contrato é de uma filial fora das filiais do usuário.') then
        return;
    end if;
    if p_idFilialBaixa is not null
       and not fnChecaFilialEscopo(p_idFilialBaixa, 'Operação recusada: a filial da baixa é de fora das filiais do usuário.') then
        return;
    end if;
    if not fnTravaContrato(p_idContrato) then
        return;
    end if;
    if not (v_ref = '001' and p_idTipoFatura in (14, 17, 18))
       and exists (select 1 from cntFatura F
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

-- Removes a service line of an open invoice of the caller's branches, under the invoice's lock.
create or replace function SPDcntServicoFatura(p_idFatura integer, p_idServico integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnPodeGravarFatura() then
        return;
    end if;
    if not fnChecaFaturaAbertaParaServicos(p_idFatura) then
        return;
    end if;
    delete from cntServicoFatura where idFatura = p_idFatura and idServico = p_idServico;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- Removes every service line of an open invoice of the caller's branches, under the invoice's lock.
create or replace function spExcluiServicosDaFatura(p_idFatura integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnPodeGravarFatura() then
        return;
    end if;
    if not fnChecaFaturaAbertaParaServicos(p_idFatura) then
        return;
    end if;
    delete from cntServicoFatura where idFatura = p_idFatura;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- audit
-- Audits an invoice (p_dtAuditada given: the server's time and the session's user are written) or clears
-- its audit (p_dtAuditada null), for an invoice of the caller's branches. An audited invoice is not audited again, a clear one not cleared.
create or replace function SPUcntFatura_Auditoria(
    p_idFatura integer, p_dtAuditada timestamp, p_idUsuarioAudita integer, p_nmLoginConectado varchar,
    out p_dtAuditadaGravada timestamp, out p_Retorno integer)
language plpgsql as $$
declare
    v_id integer := fnUsuarioObrigatorio();
    r record;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[104270000, 106400010], 'Sem permissão para auditar faturas!') or v_id is null then
        return;
    end if;
    if not fnChecaFilialDaFatura(p_idFatura) then
        return;
    end if;
    select F.dtAuditada, F.dtPago, F.flExcluida into r from cntFatura F where F.idFatura = p_idFatura for update;
    if not found or r.flExcluida then
        perform fnAvisa('Fatura não encontrada.');
        return;
    end if;
    if p_dtAuditada is not null then
        if r.dtAuditada is not null then
            perform fnAvisa('A Fatura Selecionada Já foi Auditada e Não pode ser Auditada Novamente!');
            return;
        end if;
        if r.dtPago is null then
            perform fnAvisa('A fatura não foi baixada.');
            return;
        end if;
        p_dtAuditadaGravada := localtimestamp;
        update cntFatura set dtAuditada = p_dtAuditadaGravada, idUsuarioAudita = v_id where idFatura = p_idFatura;
    else
        if r.dtAuditada is null then
            perform fnAvisa('A fatura ainda não foi Auditada. Não há o que alterar.');
            return;
        end if;
        update cntFatura set dtAuditada = null, idUsuarioAudita = null where idFatura = p_idFatura;
    end if;
    p_Retorno := p_idFatura;
end $$;
-- A monthly invoice of a sale of the caller's branches is tied to the contract the sale became.
create or replace function SPUcntFatura_efetivacaoPreContrato_Contrato(p_idFatura integer, p_idContrato integer,
                                                                       p_nmLoginConectado varchar, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031001, 102031002], 'Sem permissão para alterar faturas da venda!') then
        return;
    end if;
    if exists (select 1 from comFaturaVenda FV join comVenda V on V.idVenda = FV.idVenda
                where FV.idFatura = p_idFatura and not fnFilialNoEscopo(V.idFilial)) then
        perform fnAvisa('Operação recusada: a venda é de uma filial fora das filiais do usuário.');
        return;
    end if;
    if not fnFaturaMensalDaVenda(p_idFatura) or not exists (select 1 from cntContrato where idContrato = p_idContrato) then
        perform fnAvisa('Fatura de efetivação inválida.');
        return;
    end if;
    update cntFatura set idContrato = p_idContrato, nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
     where idFatura = p_idFatura;
    p_Retorno := 1;
end $$;
-- An audit occurrence of an invoice of the caller's branches (one per invoice).
create or replace function SPIaudFaturaOcorrencia(
    p_idFatura integer, p_dsMotivo varchar, out p_idFaturaOcorrencia integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[104270000, 106400010], 'Sem permissão para auditar faturas!') then
        return;
    end if;
    if not exists (select 1 from cntFatura where idFatura = p_idFatura) then
        perform fnAvisa('Fatura não encontrada.');
        return;
    end if;
    if not fnChecaFilialDaFatura(p_idFatura) then
        return;
    end if;
    insert into audFaturaOcorrencia (idFatura, dsMotivo, idUsuario)
    values (p_idFatura, left(p_dsMotivo, 250), fnUsuarioSessao())
    on conflict (idFatura) do nothing
    returning idFaturaOcorrencia into p_idFaturaOcorrencia;
    p_Retorno := coalesce(p_idFaturaOcorrencia, 0);
end $$;
-- Removes the audit occurrence of an invoice of the caller's branches.
create or replace function SPDaudFaturaOcorrencia(p_idFatura integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[104270000, 106400010], 'Sem permissão para auditar faturas!') then
        return;
    end if;
    if not fnChecaFilialDaFatura(p_idFatura) then
        return;
    end if;
    delete from audFaturaOcorrencia where idFatura = p_idFatura;
    p_Retorno := 0;
end $$;
-- A file of a waiver of a contract of the caller's branches.
create or replace function SPIaudArquivoDispensa(inout p_idArquivoDispensa integer, p_idDispensa integer,
                                                 p_nmArquivo varchar, p_dsTamanho varchar, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031000, 102031001, 102031002], 'Sem permissão para anexar arquivos à dispensa.') then
        return;
    end if;
    if not fnChecaEscopoDispensa(p_idDispensa) then
        return;
    end if;
    if coalesce(trim(p_nmArquivo), '') = '' or length(p_nmArquivo) > 255 or length(coalesce(p_dsTamanho, '')) > 20 then
        perform fnAvisa('Nome de arquivo inválido.');
        return;
    end if;
    insert into audArquivoDispensa (idDispensa, nmArquivo, dsTamanho) values (p_idDispensa, p_nmArquivo, p_dsTamanho)
    returning idArquivoDispensa into p_idArquivoDispensa;
    p_Retorno := p_idArquivoDispensa;
end $$;
-- Removes a file of a waiver of a contract of the caller's branches.
create or replace function SPDaudArquivoDispensa(p_idArquivoDispensa integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_dispensa integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031000, 102031001, 102031002], 'Sem permissão para excluir anexos da dispensa.') then
        return;
    end if;
    select A.idDispensa into v_dispensa from audArquivoDispensa A where A.idArquivoDispensa = p_idArquivoDispensa;
    if found and not fnChecaEscopoDispensa(v_dispensa) then
        return;
    end if;
    delete from audArquivoDispensa where idArquivoDispensa = p_idArquivoDispensa;
    p_Retorno := 0;
end $$;

-- Removes a file of a sale of the caller's branches not yet attended.
create or replace function SPDcomArquivoVenda(p_idArquivoVenda integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_venda integer;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000255], 'Sem permissão para excluir anexos!') then
        return;
    end if;
    select idVenda into v_venda from comArquivoVenda where idArquivoVenda = p_idArquivoVenda;
    if v_venda is null then
        perform fnAvisa('Anexo não encontrado.');
        return;
    end if;
    if not fnChecaEscopoVenda(v_venda) then
        return;
    end if;
    perform 1 from comVenda where idVenda = v_venda for update;
    if fnVendaAtendida(v_venda) then
        perform fnAvisa('Esta Solicitação já foi Atendida pelo CPD!');
        return;
    end if;
    delete from comArquivoVenda where idArquivoVenda = p_idArquivoVenda;
    p_Retorno := 1;
end $$;

