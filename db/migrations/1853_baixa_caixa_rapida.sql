-- The desk settlement in fewer and cheaper statements: the current boleto of an invoice read by a plain
-- set query, the service lines of a settled invoice paid in one update, and the settle procedure
-- answering whether the invoice is paid.

-- The current boleto of each invoice: its latest boleto, over every bank's table, that has no
-- cancellation queued (the rule of fnUltimoBoletoDasFaturas, without building a statement per call).
create or replace view vwUltimoBoletoUnificado as
select F.idFatura, U.idBanco as idBancoBoleto,
       case U.idBanco when 2 then 'BRADESCO' when 3 then 'ITAU' when 4 then 'B.BRASIL' when 5 then 'SANTANDER'
                      when 6 then 'BRADESCO CEMITERIO' when 7 then 'SANTANDER CEMITERIO' when 9 then 'GRAFENO'
                      when 13 then 'SAFRA' when 14 then 'SOFISA' when 15 then 'C6 BANK' when 17 then 'QUIETARA - ITAU'
                      when 18 then 'QUIETARA - SANTANDER' when 19 then 'FUN. FENDRAL - CAIXA'
                      when 26 then 'BMP MONEY PLUS' when 27 then 'BV VOTORANTIM' when 28 then 'QI TECH'
                      else coalesce((select upper(BA.nmBanco) from tbgBanco BA where BA.idBanco = U.idBanco), '') end::text
           as nmBancoBoleto,
       U.idBoleto, trim(U.nnNossoNumero)::text as nnNossoNumero
  from cntFatura F
 cross join lateral (
    select X.idBanco, X.idBoleto, X.nnNossoNumero
      from (
        select 2 as idBanco, B.idBoleto, B.nnNossoNumero, B.dtEmissao from braBoleto B
         where B.idFatura = F.idFatura
           and not exists (select 1 from braBoletoArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
        union all
        select 3 as idBanco, B.idBoleto, B.nnNossoNumero, B.dtEmissao from itauBoleto B
         where B.idFatura = F.idFatura
           and not exists (select 1 from itauBoletoArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
        union all
        select 4 as idBanco, B.idBoleto, B.nnNossoNumero, B.dtEmissao from bbBoleto B
         where B.idFatura = F.idFatura
           and not exists (select 1 from bbBoletoArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
        union all
        select 5 as idBanco, B.idBoleto, B.nnNossoNumero, B.dtEmissao from sanBoleto B
         where B.idFatura = F.idFatura
           and not exists (select 1 from sanBoletoArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
        union all
        select 6 as idBanco, B.idBoleto, B.nnNossoNumero, B.dtEmissao from braBoletoCemiterio B
         where B.idFatura = F.idFatura
           and not exists (select 1 from braBoletoCemiterioArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
        union all
        select 7 as idBanco, B.idBoleto, B.nnNossoNumero, B.dtEmissao from sanBoletoCemiterio B
         where B.idFatura = F.idFatura
           and not exists (select 1 from sanBoletoCemiterioArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
        union all
        select 9 as idBanco, B.idBoleto, B.nnNossoNumero, B.dtEmissao from graBoleto B
         where B.idFatura = F.idFatura
           and not exists (select 1 from graBoletoArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
        union all
        select 13 as idBanco, B.idBoleto, B.nnNossoNumero, B.dtEmissao from safraBoleto B
         where B.idFatura = F.idFatura
           and not exists (select 1 from safraBoletoArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
        union all
        select 14 as idBanco, B.idBoleto, B.nnNossoNumero, B.dtEmissao from sofisaBoleto B
         where B.idFatura = F.idFatura
           and not exists (select 1 from sofisaBoletoArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
        union all
        select 15 as idBanco, B.idBoleto, B.nnNossoNumero, B.dtEmissao from c6Boleto B
         where B.idFatura = F.idFatura
           and not exists (select 1 from c6BoletoArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
        union all
        select 17 as idBanco, B.idBoleto, B.nnNossoNumero, B.dtEmissao from itauBoletoQuietara B
         where B.idFatura = F.idFatura
           and not exists (select 1 from itauBoletoQuietaraArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
        union all
        select 18 as idBanco, B.idBoleto, B.nnNossoNumero, B.dtEmissao from sanBoletoQuietara B
         where B.idFatura = F.idFatura
           and not exists (select 1 from sanBoletoQuietaraArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
        union all
        select 19 as idBanco, B.idBoleto, B.nnNossoNumero, B.dtEmissao from caixaBoletoVelmora B
         where B.idFatura = F.idFatura
           and not exists (select 1 from caixaBoletoVelmoraArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
        union all
        select B.idBanco as idBanco, B.idBoleto, B.nnNossoNumero, B.dtEmissao from finBoleto B
         where B.idFatura = F.idFatura
           and not exists (select 1 from finBoletoArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')
      ) X
     order by X.dtEmissao desc nulls last, X.idBoleto desc
     limit 1) U;

-- Every service line of an invoice of the caller's branches paid at its value, as the desk does when it
-- settles the invoice (what SPUcntServicoFatura does line by line).
create or replace function SPUcntServicoFatura_Baixa(p_idFatura integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnPodeGravarFatura() then
        return;
    end if;
    if not exists (select 1 from cntFatura F where F.idFatura = p_idFatura and not F.flExcluida) then
        perform fnAvisa('Fatura não encontrada.');
        return;
    end if;
    if not fnChecaFilialDaFatura(p_idFatura) then
        return;
    end if;
    update cntServicoFatura set vlPago = vlServico where idFatura = p_idFatura;
    p_Retorno := 0;
end $$;

insert into segRotinaPrograma (nmRotina) values ('spucntservicofatura_baixa') on conflict do nothing;

-- Settles one open invoice of the caller's branches at the desk, under the invoice's lock (a second desk
-- settling it at the same time finds it paid). The desk is the session's branch; a branch passed is
-- accepted only among the caller's. The paid value is what the desk charges: the value less at most the
-- discount the invoice allows, plus interest and fine no higher than the invoice's rates give today; the
-- allowed discount and the highest charges are worked out only when the values passed can exceed them.
-- Answers 0 only when the invoice is left paid.
create or replace function SPUcntFatura_BaixaUnificada(p_idFatura integer, p_nmLoginConectado varchar,
                                                       p_idFilial integer, p_idUsuario integer, p_vlPago numeric,
                                                       p_dtPago timestamp, p_vlMulta numeric, p_vlJuros numeric,
                                                       p_vlDesconto numeric, out p_Retorno integer)
language plpgsql as $$
declare
    v_fatura record;
    v_erro varchar;
    v_filial integer;
    v_desconto numeric := 0;
    v_encargos record;
    v_pago numeric;
    v_juros numeric := round(coalesce(p_vlJuros, 0), 2);
    v_multa numeric := round(coalesce(p_vlMulta, 0), 2);
    v_dtPago timestamp;
begin
    p_Retorno := -1;
    if not fnPodeBaixarNoCaixa() then
        return;
    end if;
    v_erro := coalesce(fnValidaValorMonetario(p_vlPago, 'Valor pago'),
                       fnValidaValorMonetario(p_vlMulta, 'Multa'),
                       fnValidaValorMonetario(p_vlJuros, 'Juros'),
                       fnValidaValorMonetario(p_vlDesconto, 'Desconto'),
                       fnValidaData(p_dtPago, 'Data do pagamento'));
    if v_erro is not null then
        perform fnAvisa(v_erro);
        return;
    end if;
    if p_vlPago is null then
        perform fnAvisa('Informe o valor pago.');
        return;
    end if;
    select F.idFatura, F.dtPago, F.vlPago, F.flExcluida, F.vlFatura into v_fatura
      from cntFatura F where F.idFatura = p_idFatura for update;
    if not found then
        perform fnAvisa('Fatura não encontrada.');
        return;
    end if;
    if v_fatura.flExcluida then
        perform fnAvisa('A fatura foi excluída.');
        return;
    end if;
    if v_fatura.dtPago is not null then
        perform fnAvisa('A fatura já está paga.');
        return;
    end if;
    if not fnChecaFilialDaFatura(p_idFatura) then
        return;
    end if;
    if p_idFilial is not null and not exists (select 1 from tbgFilial where idFilial = p_idFilial) then
        perform fnAvisa('Filial não encontrada.');
        return;
    end if;
    if p_idFilial is not null
       and not fnChecaFilialEscopo(p_idFilial, 'Operação recusada: o caixa é de uma filial fora das filiais do usuário.') then
        return;
    end if;
    v_filial := coalesce(fnFilialDoCaixa(), p_idFilial);
    v_pago := round(p_vlPago, 2);
    -- A discount passed, or a value below the full charge, is bounded by what the invoice allows.
    if coalesce(p_vlDesconto, 0) > 0 or v_pago < v_fatura.vlFatura + v_juros + v_multa then
        v_desconto := fnDescontoPermitidoBaixa(p_idFatura);
    end if;
    if coalesce(p_vlDesconto, 0) > v_desconto then
        perform fnAvisa(format('O desconto de %s passa do permitido para a fatura (%s).',
                               fnFormataReais(p_vlDesconto), fnFormataReais(v_desconto)));
        return;
    end if;
    if v_juros > 0 or v_multa > 0 then
        v_encargos := fnEncargosMaximosBaixa(p_idFatura);
        if v_juros > v_encargos.vlJuros or v_multa > v_encargos.vlMulta then
            perform fnAvisa('Juros ou multa acima do que a fatura cobra.');
            return;
        end if;
    end if;
    if v_pago < v_fatura.vlFatura - v_desconto + v_juros + v_multa or v_pago > v_fatura.vlFatura + v_juros + v_multa then
        perform fnAvisa(format('O valor pago (%s) não confere com o valor da fatura (%s) com seus descontos, juros e multa.',
                               fnFormataReais(v_pago), fnFormataReais(v_fatura.vlFatura)));
        return;
    end if;
    update cntFatura
       set dtPago = coalesce(p_dtPago, localtimestamp), vlPago = p_vlPago,
           vlMulta = v_multa, vlJuros = v_juros,
           vlDesconto = case when coalesce(p_vlDesconto, 0) > 0 then p_vlDesconto else vlDesconto end,
           idPessoaBaixa = fnUsuarioSessao(), idFilialBaixa = v_filial
     where idFatura = p_idFatura
    returning dtPago into v_dtPago;
    if v_dtPago is null then
        perform fnAvisa('A fatura não foi baixada.');
        return;
    end if;
    p_Retorno := 0;
end $$;
