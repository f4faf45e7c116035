-- A payment document may be of R$ 0,00 (the documents dialog accepts it: a courtesy, a voucher that pays
-- nothing): only a missing, negative, non-numeric or oversized amount is refused. The header and the
-- invoice lines keep their own rule (above zero).

create or replace function fnChecaValorDoDocumento(p_valor numeric) returns boolean
language plpgsql as $$
declare
    v_erro varchar := fnValidaValorMonetario(p_valor, 'Valor do documento');
begin
    if v_erro is null and p_valor is null then
        v_erro := 'Informe o valor do documento.';
    end if;
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return false;
    end if;
    return true;
end $$;
insert into segRotinaInterna (nmRotina) values ('fnchecavalordodocumento') on conflict do nothing;

create or replace function SPItbgPagamentoDoc3(out p_idPagamentoDoc integer, p_idPagamento integer,
                                               p_idFormaPagamento integer, p_vlPagamento numeric,
                                               p_dsObservacoes varchar, p_idBancoDeposito integer,
                                               p_dtDeposito timestamp, p_nmDepositante varchar, p_cdAUT varchar,
                                               p_cd4DigitosCartao varchar, out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    if not fnChecaValorDoDocumento(p_vlPagamento) then
        return;
    end if;
    v_erro := fnValidaData(p_dtDeposito, 'Data do depósito');
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    if p_idFormaPagamento is null
       or not exists (select 1 from tbgPagamento where idPagamento = p_idPagamento and idUsuario = fnUsuarioSessao()) then
        perform fnAvisa('Documento sem forma de pagamento ou pagamento não encontrado.');
        return;
    end if;
    if length(coalesce(p_dsObservacoes, '')) > 150 or length(coalesce(p_nmDepositante, '')) > 60
       or length(coalesce(p_cdAUT, '')) > 6 or length(coalesce(p_cd4DigitosCartao, '')) > 4 then
        perform fnAvisa('Dados do documento maiores que o permitido.');
        return;
    end if;
    if p_idBancoDeposito is not null and not exists (select 1 from tbgBanco where idBanco = p_idBancoDeposito) then
        perform fnAvisa('Banco do depósito não encontrado.');
        return;
    end if;
    insert into tbgPagamentoDoc (idPagamento, idFormaPagamento, vlPagamento, dsObservacoes, idBancoDeposito,
                                 dtDeposito, nmDepositante, cdAUT, cd4DigitosCartao)
    values (p_idPagamento, p_idFormaPagamento, p_vlPagamento, nullif(p_dsObservacoes, ''), p_idBancoDeposito,
            p_dtDeposito, nullif(trim(p_nmDepositante), ''), nullif(trim(p_cdAUT), ''),
            nullif(trim(p_cd4DigitosCartao), ''))
    returning idPagamentoDoc into p_idPagamentoDoc;
    p_Retorno := p_idPagamentoDoc;
end $$;
