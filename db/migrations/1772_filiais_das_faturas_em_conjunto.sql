-- The branch of many invoices in one statement: a boleto batch of a launch checks thousands of invoices, and a
-- call per invoice (three lookups each, and the user's branches read again each time) cost more than the batch.
-- The rule stays one: the cemetery sale's branch, else the cemetery booklet's contract's, else the plan contract's.
create or replace function fnFiliaisDasFaturas(p_idFaturas integer[])
returns table (idFatura integer, idFilial integer)
language sql stable as $$
    select F.idFatura, coalesce(VE.idFilial, CA.idFilial, C.idFilial)
      from (select distinct J.id from unnest(p_idFaturas) as J(id) where J.id is not null) J
      join cntFatura F on F.idFatura = J.id
      left join lateral (select V.idFilial from cmtFaturaVenda FV join cmtVenda V on V.idVenda = FV.idVenda
                          where FV.idFatura = F.idFatura and V.idFilial is not null
                          order by FV.idVenda limit 1) VE on true
      left join lateral (select CO.idFilial from cmtFaturaCarne FC
                           join cmtCarne CB on CB.idCarne = FC.idCarne
                           join CmtContrato CO on CO.idContrato = CB.idContrato
                          where FC.idFatura = F.idFatura and CO.idFilial is not null
                          order by FC.idCarne desc limit 1) CA on true
      left join cntContrato C on C.idContrato = F.idContrato
$$;

create or replace function fnFilialDaFatura(p_idFatura integer) returns integer
language sql stable as $$
    select B.idFilial from fnFiliaisDasFaturas(array[p_idFatura]) B
$$;

-- The session user's branches: its own and those its visibility list names.
create or replace function fnFiliaisDoUsuario() returns integer[]
language sql stable as $$
    select array(select U.idFilial from segUsuario U where U.idPessoa = fnUsuarioSessao() and U.idFilial is not null
                 union
                 select VF.idFilial from segVisibilidadeFilial VF where VF.idUsuario = fnUsuarioSessao())
$$;

create or replace function fnChecaFaturasParaBoleto(p_idFaturas integer[]) returns boolean
language plpgsql as $$
declare
    v_filiais integer[] := fnFiliaisDoUsuario();
    v_idFatura integer;
    v_paga boolean;
    v_excluida boolean;
begin
    select F.idFatura, F.dtPago is not null or F.vlPago is not null, F.flExcluida
      into v_idFatura, v_paga, v_excluida
      from fnFiliaisDasFaturas(p_idFaturas) B
      join cntFatura F on F.idFatura = B.idFatura
     where F.flExcluida or F.dtPago is not null or F.vlPago is not null
        or (B.idFilial is not null and not (B.idFilial = any(v_filiais)))
     order by F.idFatura
     limit 1;
    if v_idFatura is null then
        return true;
    end if;
    perform fnAvisa(case when v_excluida then format('A fatura %s foi excluída: não se gera boleto para ela.', v_idFatura)
                         when v_paga then format('A fatura %s já está paga: não se gera boleto para ela.', v_idFatura)
                         else format('Operação recusada: a fatura %s é de uma filial fora das filiais do usuário.', v_idFatura)
                    end);
    return false;
end $$;

insert into segRotinaInterna (nmRotina) values ('fnfiliaisdasfaturas'), ('fnfiliaisdousuario') on conflict do nothing;
