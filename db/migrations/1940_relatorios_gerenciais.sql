-- Management reports of contracts: the overdue invoices per contract and the indexes of the dates the
-- reports search by.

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
