-- Demo data of the convalescent-material lookup: the type "MATERIAL CONVALESCENTE" (4), two kinds of
-- place, a wheelchair and crutches in stock at the first stock place, and a wheelchair rented to the
-- first contract, due back in four days.
insert into estTipoItem (idTipoItem, nmTipoItem) overriding system value values (4, 'MATERIAL CONVALESCENTE')
on conflict do nothing;
insert into estTipoLocal (idTipoLocal, nmTipoLocal) overriding system value values (1, 'DEPÓSITO'), (2, 'LOJA')
on conflict do nothing;
select setval(pg_get_serial_sequence('esttipolocal', 'idtipolocal'), 10);
update estLocal set idTipoLocal = 1 where idLocal = (select min(idLocal) from estLocal) and idTipoLocal is null;

insert into estItem (nmItem, idTipoItem)
select v.nm, 4 from (values ('CADEIRA DE RODAS'), ('MULETAS')) v (nm)
 where not exists (select 1 from estItem where nmItem = v.nm);
insert into estItemLocal (idItem, idLocal, qtEstoque, vlLocacao)
select E.idItem, (select min(idLocal) from estLocal), case E.nmItem when 'MULETAS' then 4 else 2 end,
       case E.nmItem when 'MULETAS' then 15 else 60 end
  from estItem E
 where E.nmItem in ('CADEIRA DE RODAS', 'MULETAS') and exists (select 1 from estLocal)
on conflict do nothing;

with mov as (
    insert into estMovimento (idTipoMovimento, idItem, idLocal, qtMovimento, dsMovimento)
    select (select min(idTipoMovimento) from estTipoMovimento), E.idItem, (select min(idLocal) from estLocal), 1, 'Locação demo'
      from estItem E
     where E.nmItem = 'CADEIRA DE RODAS' and exists (select 1 from estTipoMovimento) and exists (select 1 from estLocal)
       and not exists (select 1 from cnvLocacao R join estMovimento M on M.idMovimento = R.idMovimento where M.idItem = E.idItem)
    returning idMovimento)
insert into cnvLocacao (idContrato, dtLocacao, dtValidade, idMovimento)
select C.idContrato, localtimestamp - interval '10 days', current_date + 4, mov.idMovimento
  from mov cross join (select idContrato from cntContrato where cdContrato = 10002) C;
