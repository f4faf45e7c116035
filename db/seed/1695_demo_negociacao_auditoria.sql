-- Debt negotiation, fee audits and the memorial report in the demo, all on contract 3: overdue fees to
-- negotiate, a negotiation, a fee settled today by the administrator with a memorial plot fee, and the
-- codes of these screens for the administrators' group.
do $$
declare
    v_neg integer;
    v_fat integer;
    r_fat record;
begin
    if not exists (select 1 from cntContrato where idContrato = 3)
       or not exists (select 1 from segUsuario where idPessoa = 1) then
        return;
    end if;
    if exists (select 1 from cntFatura where trim(cdReferencia) = '001' and idTipoFatura = 18 and idContrato = 3) then
        return;
    end if;
    -- overdue monthly fees to negotiate
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, flPlano)
    select 3, to_char(d, 'MM/YYYY'), d, 59.90, 2, true
      from generate_series(date '2019-10-05', date '2019-12-05', interval '1 month') d
     where not exists (select 1 from cntFatura x where x.idContrato = 3 and trim(x.cdReferencia) = to_char(d, 'MM/YYYY'));
    -- a negotiation of two fees of contract 3
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, flPlano)
    values (3, '001', current_date + 10, 80.00, 18, true) returning idFatura into v_fat;
    insert into cntNegociacao (idFatura, idContrato, dtNegociacao, idUsuario, dsJustificativa)
    values (v_fat, 3, localtimestamp, 1, 'Demonstração: cliente com duas mensalidades em atraso')
    returning idNegociacao into v_neg;
    for r_fat in
        insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, flPlano)
        select 3, to_char(d, 'MM/YYYY'), d, 40.00, 2, true
          from generate_series(date '2020-01-05', date '2020-02-05', interval '1 month') d
        returning idFatura, vlFatura
    loop
        insert into cntFaturaNegociacao (idNegociacao, idFatura, vlFaturaOriginal) values (v_neg, r_fat.idFatura, r_fat.vlFatura);
    end loop;
    insert into cntHistoricoContrato (idTipoHistorico, dsHistorico, dtHistorico, idUsuario, cdContrato, idFilial)
    select 10, 'Negociação em Boleto', localtimestamp, 1, C.cdContrato, C.idFilial from cntContrato C where C.idContrato = 3;
    -- a fee settled today by the administrator, with a memorial plot fee among its lines
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago, idPessoaBaixa, idFilialBaixa,
                           idTipoFatura, flPlano)
    select C.idContrato, '09/2019', date '2019-09-05', 45.00, 45.00, localtimestamp, 1, C.idFilial, 2, true
      from cntContrato C where C.idContrato = 3 returning idFatura into v_fat;
    insert into cntServico (idServico, dsServico, vlServico) overriding system value
    values (1410, 'TAXA JAZIGO MEMORIAL', 45.00) on conflict (idServico) do nothing;
    insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago) values (v_fat, 1410, 45.00, 45.00);
    -- the other new invoices get one line of the contract's plan service for their whole value
    insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)
    select F.idFatura, coalesce((select min(SC.idServico) from cntServicoContrato SC where SC.idContrato = 3), 1410),
           F.vlFatura + coalesce(F.vlDesconto, 0), F.vlPago
      from cntFatura F
     where F.idContrato = 3 and not exists (select 1 from cntServicoFatura L where L.idFatura = F.idFatura);
end $$;

-- The codes of the negotiation, audit and memorial screens, granted to the administrators' group.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (109000140, 'Cadastra Negociação'), (109000141, 'Consulta Negociação'),
               (109000154, 'Excluir Negociação'), (104270000, 'Auditoria de Mensalidades Planos'),
               (106400010, 'Auditoria de Mensalidades Cemitério'), (107051034, 'Vendas Taxa Jazigo Memorial')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (109000140, 109000141, 109000154, 104270000, 106400010, 107051034)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);
