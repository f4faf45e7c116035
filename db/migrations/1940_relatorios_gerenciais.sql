-- Management reports of contracts: the business rules the payment statement reads, the company tax id it
-- prints for every branch, the overdue invoices per contract and the indexes of the dates the reports
-- search by.

insert into tbgRegraNegocio (nmRegraNegocio, dsRegraNegocio)
select v.nm, v.ds
  from (values ('CicloContrato4Anos', 'Contratos da filial têm ciclo de quatro anos'),
               ('UsarLogoSolvina', 'Imprime a logomarca Solvina nos extratos da filial')) as v(nm, ds)
 where not exists (select 1 from tbgRegraNegocio r where lower(r.nmRegraNegocio) = lower(v.nm));

-- The company tax id printed on the payment statement, the same for every branch (14 digits).
insert into cntParametro (nmParametro, dsParametro, vlTexto)
select 'cdCnpjFilial', 'CNPJ impresso no extrato de pagamento de todas as filiais', '11222333000181'
 where not exists (select 1 from cntParametro where nmParametro = 'cdCnpjFilial');

-- Overdue invoices per contract: not deleted, unpaid, due before today; contracts without any have no row.
create or replace view vwFaturasVencidas as
select F.idContrato, count(*)::integer as qtVencidas
  from cntFatura F
 where not F.flExcluida
   and F.dtPago is null
   and F.dtVencimento < current_date
 group by F.idContrato;

create index if not exists ix_cntEventoContrato_dtEvento on cntEventoContrato (dtEvento);
create index if not exists ix_cntContrato_dtAtualizaCadastro on cntContrato (dtAtualizaCadastro)
    where dtAtualizaCadastro is not null;
create index if not exists ix_cntContrato_dtAdesao on cntContrato (dtAdesao);
