-- The invoices of a boleto batch are checked with an aggregate: the first offending invoice taken in key order
-- with "limit 1" let the planner walk the whole invoice table in key order, comparing every invoice with
-- every row of the batch, and a batch grew slower with every invoice the database held. The invoices are read
-- by their keys, so a batch reads only its own whatever the size of the table.
create or replace function fnChecaFaturasParaBoleto(p_idFaturas integer[]) returns boolean
language plpgsql as $$
declare
    v_filiais integer[] := fnFiliaisDoUsuario();
    v_idFatura integer;
    v_paga boolean;
    v_excluida boolean;
begin
    select min(F.idFatura) into v_idFatura
      from fnFiliaisDasFaturas(p_idFaturas) B
      join cntFatura F on F.idFatura = B.idFatura
     where F.idFatura = any(p_idFaturas)
       and (F.flExcluida or F.dtPago is not null or F.vlPago is not null
            or (B.idFilial is not null and not (B.idFilial = any(v_filiais))));
    if v_idFatura is null then
        return true;
    end if;
    select F.dtPago is not null or F.vlPago is not null, F.flExcluida into v_paga, v_excluida
      from cntFatura F where F.idFatura = v_idFatura;
    perform fnAvisa(case when v_excluida then format('A fatura %s foi excluída: não se gera boleto para ela.', v_idFatura)
                         when v_paga then format('A fatura %s já está paga: não se gera boleto para ela.', v_idFatura)
                         else format('Operação recusada: a fatura %s é de uma filial fora das filiais do usuário.', v_idFatura)
                    end);
    return false;
end $$;
