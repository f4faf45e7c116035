-- The desk's payment headers, documents and links: amounts are finite and above zero, a raise never
-- empties a header, and a link to an invoice is made under the invoice's lock, for an invoice of the
-- caller's branches that is open (or, for a fee the same user has just written as paid, not yet linked).
-- The optical, land-lot and clinic rows carry no branch of this system: only the desk's is recorded.

-- An amount of a payment line: finite, within the column, above zero (the notice and false otherwise).
create or replace function fnChecaValorDoPagamento(p_valor numeric, p_nome varchar) returns boolean
language plpgsql as $$
declare
    v_erro varchar := fnValidaValorMonetario(p_valor, p_nome);
begin
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return false;
    end if;
    if p_valor is null or round(p_valor, 2) <= 0 then
        perform fnAvisa(p_nome || ' deve ser maior que zero.');
        return false;
    end if;
    return true;
end $$;
insert into segRotinaInterna (nmRotina) values ('fnchecavalordopagamento') on conflict do nothing;

-- ---------------------------------------------------------------- the desk's headers (tbgPagamento)
create or replace function SPITbgPagamento(out p_idPagamento integer, p_dtPagamento timestamp, p_vlPagamento numeric,
                                           p_idUsuario integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    if not fnChecaValorDoPagamento(p_vlPagamento, 'Valor do pagamento') then
        return;
    end if;
    v_erro := fnValidaData(p_dtPagamento, 'Data do pagamento');
    if v_erro is not null or p_dtPagamento is null then
        perform fnAvisa(coalesce(v_erro, 'Informe a data do pagamento.'));
        return;
    end if;
    insert into tbgPagamento (dtPagamento, vlPagamento, idUsuario)
    values (p_dtPagamento, p_vlPagamento, fnUsuarioSessao())
    returning idPagamento into p_idPagamento;
    p_Retorno := p_idPagamento;
end $$;

-- Raises the header by what one more invoice drew (a single update: two raises add up).
create or replace function SPUtbgPagamento_Acrescimo(p_idPagamento integer, p_vlAcrescimo numeric, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    if not fnChecaValorDoPagamento(p_vlAcrescimo, 'Valor do pagamento') then
        return;
    end if;
    update tbgPagamento set vlPagamento = vlPagamento + p_vlAcrescimo
     where idPagamento = p_idPagamento and idUsuario = fnUsuarioSessao();
    if not found then
        perform fnAvisa('Pagamento não encontrado.');
        return;
    end if;
    p_Retorno := 0;
end $$;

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
    if not fnChecaValorDoPagamento(p_vlPagamento, 'Valor do documento') then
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

-- Links an invoice of the caller's branches to a header of the session's user, under the invoice's lock:
-- an open invoice (the desk links it before settling it), or a fee the session's user has just written as
-- paid and no header links yet (the card request paid at the back office).
create or replace function SPITbgFaturaPagamento(p_idFatura integer, p_idPagamento integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_fatura record;
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    if not exists (select 1 from tbgPagamento where idPagamento = p_idPagamento and idUsuario = fnUsuarioSessao()) then
        perform fnAvisa('Fatura ou pagamento não encontrado.');
        return;
    end if;
    if not fnChecaFilialDaFatura(p_idFatura) then
        return;
    end if;
    select F.idFatura, F.dtPago, F.vlPago, F.flExcluida, F.idPessoaBaixa into v_fatura
      from cntFatura F where F.idFatura = p_idFatura for update;
    if not found then
        perform fnAvisa('Fatura ou pagamento não encontrado.');
        return;
    end if;
    if v_fatura.flExcluida then
        perform fnAvisa('A fatura foi excluída.');
        return;
    end if;
    if (v_fatura.dtPago is not null or v_fatura.vlPago is not null)
       and (v_fatura.idPessoaBaixa is distinct from fnUsuarioSessao()
            or exists (select 1 from tbgFaturaPagamento FP
                        where FP.idFatura = p_idFatura and FP.idPagamento <> p_idPagamento)) then
        perform fnAvisa('A fatura já está paga.');
        return;
    end if;
    insert into tbgFaturaPagamento (idFatura, idPagamento) values (p_idFatura, p_idPagamento)
    on conflict do nothing;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- the desk's payment lines (finPagamento)
create or replace function SPUfinPagamento_Acrescimo(p_idPagamento integer, p_vlAcrescimo numeric, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    if not fnChecaValorDoPagamento(p_vlAcrescimo, 'Valor do pagamento') then
        return;
    end if;
    update finPagamento set vlPagamento = vlPagamento + p_vlAcrescimo
     where idPagamento = p_idPagamento and idUsuario = fnUsuarioSessao();
    if not found then
        perform fnAvisa('Pagamento não encontrado.');
        return;
    end if;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- referral discounts
-- Marks a referral discount as applied by the settlement of the referred contract's invoice of that
-- month (a contract of the caller's branches, the invoice paid), under the referral's lock; an applied
-- one is not applied again and only an applied one is opened again.
create or replace function SPUcomVendaIndicacaoBaixaFatura(p_idVendaIndicacao integer, p_flDescontoAplicado boolean,
                                                           out p_Retorno integer)
language plpgsql as $$
declare
    v_ind record;
    v_aplica boolean := coalesce(p_flDescontoAplicado, false);
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    select C.idFilial into v_ind
      from comVendaIndicacao VI join cntContrato C on C.idContrato = VI.idContratoIndicado
     where VI.idVendaIndicacao = p_idVendaIndicacao;
    if found and v_ind.idFilial is not null
       and not fnChecaFilialEscopo(v_ind.idFilial, 'Operação recusada: o contrato é de uma filial fora das filiais do usuário.') then
        return;
    end if;
    select VI.idContratoIndicado, VI.cdReferenciaDesconto, VI.flDescontoAplicado into v_ind
      from comVendaIndicacao VI where VI.idVendaIndicacao = p_idVendaIndicacao for update;
    if not found then
        perform fnAvisa('Indicação não encontrada.');
        return;
    end if;
    if v_ind.flDescontoAplicado = v_aplica then
        perform fnAvisa(case when v_aplica then 'O desconto da indicação já foi aplicado.'
                             else 'O desconto da indicação não está aplicado.' end);
        return;
    end if;
    if v_aplica and not exists (select 1 from cntFatura F
                                 where F.idContrato = v_ind.idContratoIndicado
                                   and trim(F.cdReferencia) = trim(v_ind.cdReferenciaDesconto)
                                   and F.dtPago is not null and not F.flExcluida) then
        perform fnAvisa('A fatura do mês do desconto da indicação não está paga.');
        return;
    end if;
    update comVendaIndicacao
       set flDescontoAplicado = v_aplica,
           dtDescontoAplicado = case when v_aplica then localtimestamp end,
           idUsuarioDescontoAplicado = case when v_aplica then fnUsuarioSessao() end
     where idVendaIndicacao = p_idVendaIndicacao;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- optical instalments
-- Settles an optical instalment as the optical-shop user linked to the session's user, under the
-- instalment's lock. The amount is what the desk computes: at least what it owes today, at most its value.
-- The agency is the one linked to the session's branch; without one, an agency passed must be linked to a
-- branch of the caller's.
create or replace function SPBaixaFaturaOSLentavia(p_idFatura integer, p_vlFatura numeric, p_idUsuarioLentavia integer,
                                                   p_idAgenciaBaixa integer, inout p_Retorno integer)
language plpgsql as $$
declare
    v_usuario integer;
    v_agencia integer;
    v_fatura record;
    v_devido numeric;
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    select U.idUsuarioLentavia into v_usuario from segUsuario U where U.idPessoa = fnUsuarioSessao();
    if coalesce(v_usuario, 0) <= 0 or not exists (select 1 from dbOS.segUsuario L where L.idUsuario = v_usuario) then
        perform fnAvisa('Para efetuar a Baixa da Lentavia é preciso associar seu Usuário ao Usuário da Lentavia!');
        return;
    end if;
    v_erro := fnValidaValorMonetario(p_vlFatura, 'Valor da parcela');
    if v_erro is not null or p_vlFatura is null then
        perform fnAvisa(coalesce(v_erro, 'Informe o valor da parcela.'));
        return;
    end if;
    v_agencia := (select F.idAgenciaLentavia from tbgFilial F where F.idFilial = fnFilialDoCaixa());
    if v_agencia is null and p_idAgenciaBaixa is not null then
        if not exists (select 1 from tbgFilial F
                        where F.idAgenciaLentavia = p_idAgenciaBaixa and fnFilialNoEscopo(F.idFilial)) then
            perform fnAvisa('Operação recusada: a agência da baixa não é de uma filial do usuário.');
            return;
        end if;
        v_agencia := p_idAgenciaBaixa;
    end if;
    select F.idFatura, F.dtPagamento, F.vlFatura into v_fatura from dbOS.Fatura F where F.idFatura = p_idFatura for update;
    if not found then
        perform fnAvisa('Parcela da OS não encontrada.');
        return;
    end if;
    if v_fatura.dtPagamento is not null then
        perform fnAvisa('A parcela já está paga.');
        return;
    end if;
    v_devido := dbOS.fnValorDevidoParcela(p_idFatura);
    if p_vlFatura < v_devido then
        perform fnAvisa('O valor informado é menor que o valor devido da parcela.');
        return;
    end if;
    if p_vlFatura > greatest(v_fatura.vlFatura, v_devido) then
        perform fnAvisa('O valor informado passa do valor da parcela.');
        return;
    end if;
    update dbOS.Fatura
       set dtPagamento = localtimestamp, vlPago = p_vlFatura, idUsuario = v_usuario, idAgenciaBaixa = v_agencia
     where idFatura = p_idFatura;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- land lots
create or replace function SPIfinPagamentoLoteamento(out p_idPagamento integer, p_idUsuario integer, p_vlPagamento numeric,
                                                     out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    if not fnChecaValorDoPagamento(p_vlPagamento, 'Valor do pagamento') then
        return;
    end if;
    insert into dbLoteamento.finPagamento (vlPagamento, idUsuario) values (p_vlPagamento, fnUsuarioSessao())
    returning idPagamento into p_idPagamento;
    p_Retorno := p_idPagamento;
end $$;

create or replace function SPUfinPagamentoLoteamento_Acrescimo(p_idPagamento integer, p_vlAcrescimo numeric,
                                                               out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    if not fnChecaValorDoPagamento(p_vlAcrescimo, 'Valor do pagamento') then
        return;
    end if;
    update dbLoteamento.finPagamento set vlPagamento = vlPagamento + p_vlAcrescimo
     where idPagamento = p_idPagamento and idUsuario = fnUsuarioSessao();
    if not found then
        perform fnAvisa('Pagamento não encontrado.');
        return;
    end if;
    p_Retorno := 0;
end $$;

create or replace function SPIfinPagamentoDocLoteamento(out p_idPagamentoDoc integer, p_idPagamento integer,
                                                        p_vlPagamento numeric, p_idTipoPagamento integer,
                                                        p_dsObservacao varchar, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    if not fnChecaValorDoPagamento(p_vlPagamento, 'Valor do documento') then
        return;
    end if;
    if not exists (select 1 from dbLoteamento.finPagamento P
                    where P.idPagamento = p_idPagamento and P.idUsuario = fnUsuarioSessao()) then
        perform fnAvisa('Pagamento não encontrado.');
        return;
    end if;
    if not exists (select 1 from dbLoteamento.finTipoPagamento T where T.idTipoPagamento = p_idTipoPagamento) then
        perform fnAvisa('Tipo de pagamento inexistente.');
        return;
    end if;
    if length(coalesce(p_dsObservacao, '')) > 150 then
        perform fnAvisa('As observações do documento passam de 150 caracteres.');
        return;
    end if;
    insert into dbLoteamento.finPagamentoDoc (idPagamento, vlPagamento, idTipoPagamento, dsObservacao)
    values (p_idPagamento, p_vlPagamento, p_idTipoPagamento, nullif(p_dsObservacao, ''))
    returning idPagamentoDoc into p_idPagamentoDoc;
    p_Retorno := p_idPagamentoDoc;
end $$;

-- Links an instalment the session's user has just settled to that user's payment, once, under the
-- instalment's lock.
create or replace function SPIfinFaturaPagamentoLoteamento(out p_idFaturaPagemento integer, p_idPagamento integer,
                                                           p_idFatura integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_fatura record;
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    if not exists (select 1 from dbLoteamento.finPagamento P
                    where P.idPagamento = p_idPagamento and P.idUsuario = fnUsuarioSessao()) then
        perform fnAvisa('Pagamento não encontrado.');
        return;
    end if;
    select F.dtPago, F.flDeletado, F.idUsuarioBaixa into v_fatura
      from dbLoteamento.fatura F where F.idFatura = p_idFatura for update;
    if not found or v_fatura.flDeletado or v_fatura.dtPago is null then
        perform fnAvisa('A parcela não está baixada.');
        return;
    end if;
    if v_fatura.idUsuarioBaixa is distinct from fnUsuarioSessao()
       or exists (select 1 from dbLoteamento.finFaturaPagamento FP where FP.idFatura = p_idFatura) then
        perform fnAvisa('A parcela já tem o seu pagamento.');
        return;
    end if;
    insert into dbLoteamento.finFaturaPagamento (idPagamento, idFatura) values (p_idPagamento, p_idFatura)
    returning idFaturaPagamento into p_idFaturaPagemento;
    p_Retorno := p_idFaturaPagemento;
end $$;

-- ---------------------------------------------------------------- clinic payments
create or replace function dbTavoroSaude.SPITbgPagamento(out p_idPagamento integer, p_dtPagamento timestamp,
                                                         p_vlPagamento numeric, p_idUsuario integer,
                                                         out p_Retorno integer)
language plpgsql as $$
declare
    v_erro varchar;
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    if not fnChecaValorDoPagamento(p_vlPagamento, 'Valor do pagamento') then
        return;
    end if;
    v_erro := fnValidaData(p_dtPagamento, 'Data do pagamento');
    if v_erro is not null or p_dtPagamento is null then
        perform fnAvisa(coalesce(v_erro, 'Informe a data e o valor do pagamento.'));
        return;
    end if;
    insert into dbTavoroSaude.tbgPagamento (dtPagamento, vlPagamento, idUsuario)
    values (p_dtPagamento, p_vlPagamento, fnUsuarioSessao())
    returning idPagamento into p_idPagamento;
    p_Retorno := p_idPagamento;
end $$;

create or replace function dbTavoroSaude.SPUtbgPagamento_Acrescimo(p_idPagamento integer, p_vlAcrescimo numeric,
                                                                   out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    if not fnChecaValorDoPagamento(p_vlAcrescimo, 'Valor do pagamento') then
        return;
    end if;
    update dbTavoroSaude.tbgPagamento set vlPagamento = vlPagamento + p_vlAcrescimo
     where idPagamento = p_idPagamento and idUsuario = fnUsuarioSessao();
    if not found then
        perform fnAvisa('Pagamento não encontrado.');
        return;
    end if;
    p_Retorno := 0;
end $$;

create or replace function dbTavoroSaude.SPITbgPagamentoDoc(out p_idPagamentoDoc integer, p_idPagamento integer,
                                                            p_idFormaPagamento integer, p_vlPagamento numeric,
                                                            p_dsObservacoes varchar, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    if not fnChecaValorDoPagamento(p_vlPagamento, 'Valor do documento') then
        return;
    end if;
    if not exists (select 1 from dbTavoroSaude.tbgPagamento P
                    where P.idPagamento = p_idPagamento and P.idUsuario = fnUsuarioSessao()) then
        perform fnAvisa('Pagamento não encontrado.');
        return;
    end if;
    if not exists (select 1 from dbTavoroSaude.finTipoPagamento T where T.idTipoPagamento = p_idFormaPagamento) then
        perform fnAvisa('Forma de pagamento inexistente.');
        return;
    end if;
    if length(coalesce(p_dsObservacoes, '')) > 150 then
        perform fnAvisa('As observações do documento passam de 150 caracteres.');
        return;
    end if;
    insert into dbTavoroSaude.tbgPagamentoDoc (idPagamento, idFormaPagamento, vlPagamento, dsObservacoes)
    values (p_idPagamento, p_idFormaPagamento, p_vlPagamento, nullif(p_dsObservacoes, ''))
    returning idPagamentoDoc into p_idPagamentoDoc;
    p_Retorno := p_idPagamentoDoc;
end $$;

-- Links a clinic invoice the session's user has just settled to that user's payment, under the invoice's lock.
create or replace function dbTavoroSaude.SPITbgFaturaPagamento(p_idFatura integer, p_idPagamento integer,
                                                               out p_Retorno integer)
language plpgsql as $$
declare
    v_fatura record;
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    if not exists (select 1 from dbTavoroSaude.tbgPagamento P
                    where P.idPagamento = p_idPagamento and P.idUsuario = fnUsuarioSessao()) then
        perform fnAvisa('Pagamento não encontrado.');
        return;
    end if;
    select F.dtPago, F.flExcluida, F.idPessoaBaixa into v_fatura
      from dbTavoroSaude.cntFatura F where F.idFatura = p_idFatura for update;
    if not found or v_fatura.flExcluida or v_fatura.dtPago is null then
        perform fnAvisa('A fatura não está baixada.');
        return;
    end if;
    if v_fatura.idPessoaBaixa is distinct from fnUsuarioSessao() then
        perform fnAvisa('A fatura foi baixada por outro usuário.');
        return;
    end if;
    insert into dbTavoroSaude.tbgFaturaPagamento (idFatura, idPagamento) values (p_idFatura, p_idPagamento)
    on conflict do nothing;
    p_Retorno := 0;
end $$;
