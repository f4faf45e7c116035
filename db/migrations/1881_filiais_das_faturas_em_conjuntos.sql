-- The branches of a batch of invoices found set by set: the sales, booklets and contracts of the whole batch
-- are joined once, instead of one lookup of each kind per invoice (a launch's boleto batch holds thousands).
-- The rule is the same: the cemetery sale's branch (the first sale with a branch), else the branch of the
-- contract of the invoice's latest booklet, else the plan contract's.
create or replace function fnFiliaisDasFaturas(p_idFaturas integer[])
returns table (idFatura integer, idFilial integer)
language sql stable as $$
    with J as materialized (
        select distinct J.id from unnest(p_idFaturas) as J(id) where J.id is not null
    ), VE as (
        select distinct on (FV.idFatura) FV.idFatura, V.idFilial
          from J join cmtFaturaVenda FV on FV.idFatura = J.id
          join cmtVenda V on V.idVenda = FV.idVenda
         where V.idFilial is not null
         order by FV.idFatura, FV.idVenda
    ), CA as (
        select distinct on (FC.idFatura) FC.idFatura, CO.idFilial
          from J join cmtFaturaCarne FC on FC.idFatura = J.id
          join cmtCarne CB on CB.idCarne = FC.idCarne
          join CmtContrato CO on CO.idContrato = CB.idContrato
         where CO.idFilial is not null
         order by FC.idFatura, FC.idCarne desc
    )
    select F.idFatura, coalesce(VE.idFilial, CA.idFilial, C.idFilial)
      from J join cntFatura F on F.idFatura = J.id
      left join VE on VE.idFatura = F.idFatura
      left join CA on CA.idFatura = F.idFatura
      left join cntContrato C on C.idContrato = F.idContrato
$$;
