-- The boleto the cash desk shows on screen for an invoice: read through the boleto tables of every bank,
-- which the users' group does not reach by itself.
create or replace function fnBoletoEmTela(p_idFatura integer, p_idBoleto integer, p_idBancoBoleto integer)
returns table (cdReferencia varchar, vlFatura numeric, vlDocumento numeric, BancoBoleto text, cdCodBarras text,
               dsLinhaDigitavel text, dtVencimento timestamp)
language sql stable as $$
    select F.cdReferencia, F.vlFatura, B.vlDocumento, B.BancoBoleto, B.cdCodBarras, B.dsLinhaDigitavel,
           coalesce(B.dtVencimento, F.dtVencimento)
      from cntFatura F
     cross join lateral fnBoletosDasFaturas(array[F.idFatura]) B
     where F.idFatura = p_idFatura and B.idBoleto = p_idBoleto and B.idBancoBoleto = p_idBancoBoleto
$$;
comment on function fnBoletoEmTela(integer, integer, integer) is 'Reads only: the boleto of an invoice shown at the desk.';

create table if not exists segRotinaPrograma (nmRotina varchar(63) primary key);
insert into segRotinaPrograma (nmRotina) values ('fnboletoemtela') on conflict do nothing;
