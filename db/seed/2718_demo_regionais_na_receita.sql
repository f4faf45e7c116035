-- Every regional that has a branch receiving money on the demo day shows in the revenue by regional, so that
-- report adds up to the same day as the cash reports.
update tbgRegional R
   set flExibeReceitaRegional = true
 where not R.flExibeReceitaRegional
   and exists (select 1 from tbgFilial F where F.idRegional = R.idRegional
                 and exists (select 1 from cntFatura FT where FT.idFilialBaixa = F.idFilial));
