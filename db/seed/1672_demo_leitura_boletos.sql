-- Boletos the desk reads: one per bank table whose 44-digit barcode it reads, and a booklet boleto of the
-- group's own beneficiary for the digitable line (its nosso número is wider than 32 bits). A cemetery
-- contract whose code is plan contract 10002's, another one for the cemetery's own booklet barcode, and
-- open monthly fees of next year at an older value for the advance. The two rights of the advance go to
-- the administrators' group.

insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1
  from (values (103010001, 'Baixa de Mensalidade - Antecipar Valor'),
               (109000243, 'Antecipar Valor de Planos Funcionários')) as v (cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (103010001, 109000243)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

-- Check digits of the barcode (modulo 11, weights 2 to 9 from the right; 0, 10 and 11 give 1) and of the
-- digitable line's fields (modulo 10, weights 2 and 1 from the right).
create function pg_temp.dv11(p text) returns text language plpgsql as $$
declare s integer := 0; w integer := 2; i integer; d integer;
begin
    for i in reverse length(p)..1 loop
        s := s + substr(p, i, 1)::integer * w;
        w := case when w = 9 then 2 else w + 1 end;
    end loop;
    d := 11 - s % 11;
    return case when d in (0, 10, 11) then '1' else d::text end;
end $$;
create function pg_temp.dv10(p text) returns text language plpgsql as $$
declare s integer := 0; w integer := 2; i integer; x integer;
begin
    for i in reverse length(p)..1 loop
        x := substr(p, i, 1)::integer * w;
        s := s + x / 10 + x % 10;
        w := 3 - w;
    end loop;
    return ((10 - s % 10) % 10)::text;
end $$;
-- The 44-digit barcode of a bank code, due date, value and free field.
create function pg_temp.codigo(p_banco text, p_venc date, p_valor numeric, p_livre text) returns text language plpgsql as $$
declare f integer := p_venc - date '1997-10-07'; base text;
begin
    if f > 9999 then
        f := (f - 10000) % 9000 + 1000;
    end if;
    base := p_banco || '9' || lpad(f::text, 4, '0') || lpad(round(p_valor * 100)::bigint::text, 10, '0') || p_livre;
    return substr(base, 1, 4) || pg_temp.dv11(base) || substr(base, 5);
end $$;
-- The digitable line of a barcode.
create function pg_temp.linha(c text) returns text language sql as $$
    select substr(a, 1, 5) || '.' || substr(a, 6) || pg_temp.dv10(a) || ' '
           || substr(b, 1, 5) || '.' || substr(b, 6) || pg_temp.dv10(b) || ' '
           || substr(d, 1, 5) || '.' || substr(d, 6) || pg_temp.dv10(d) || ' '
           || substr(c, 5, 1) || ' ' || substr(c, 6, 14)
      from (select substr(c, 1, 4) || substr(c, 20, 5) as a, substr(c, 25, 10) as b, substr(c, 35, 10) as d) x
$$;

-- One open invoice of a demo contract per bank, each boleto with its bank's next nosso número.
do $$
declare
    r record;
    nn bigint;
    livre text;
    cb text;
    tem boolean;
begin
    for r in select v.tabela, v.banco, F.idFatura, F.dtVencimento::date as venc, F.vlFatura
               from (values ('bbboleto', '001', 2, 0), ('sanboleto', '033', 3, 0), ('braboleto', '237', 2, 1),
                            ('itauboleto', '341', 3, 1), ('graboleto', '310', 6, 0)) v(tabela, banco, idContrato, k)
               join lateral (select F.* from cntFatura F
                              where F.idContrato = v.idContrato and F.dtPago is null and not F.flExcluida
                                and F.idTipoFatura = 2
                              order by F.dtVencimento offset v.k limit 1) F on true
    loop
        execute format('select exists (select 1 from %I B where B.idFatura = $1 and B.cdCodBarras is not null)', r.tabela)
           into tem using r.idFatura;
        if tem then
            continue;
        end if;
        nn := nextval('seq' || r.tabela || '_nnnossonumero');
        livre := case r.banco
            when '001' then '000000' || '1234567' || lpad(nn::text, 10, '0') || '17'
            when '033' then '9' || '7654321' || lpad(nn::text, 12, '0') || '0' || '0' || '101'
            when '237' then '1234' || '09' || lpad(nn::text, 11, '0') || '0012345' || '0'
            when '341' then '109' || lpad(nn::text, 8, '0') || '0' || '1234' || '12345' || '6' || '000'
            else '0001' || '0000123456' || lpad(nn::text, 11, '0') end;
        cb := pg_temp.codigo(r.banco, r.venc, r.vlFatura, livre);
        execute format('insert into %I (idFatura, nnNossoNumero, dsNossoNumero, vlDocumento, dtVencimento, dtEmissao,'
                       ' nmCedente, cdCodBarras, dsLinhaDigitavel) values ($1, $2, $2, $3, $4, localtimestamp, $5, $6, $7)',
                       r.tabela)
           using r.idFatura, nn::text, r.vlFatura, r.venc::timestamp, 'TESSAR ASSISTÊNCIA FAMILIAR', cb, pg_temp.linha(cb);
    end loop;
end $$;

-- The booklet boleto of the own beneficiary (998877): free field of beneficiary, its digit and the
-- 15-digit nosso número split 3 + 3 + 9 with the constants 1 and 4 between the parts.
insert into bltBoleto (idFatura, idCedente, nnNossoNumero, dsNossoNumero, vlDocumento, dtVencimento, cdCodBarras,
                       dsLinhaDigitavel)
select F.idFatura, 7001, n.nn, '14' || n.nn, F.vlFatura, F.dtVencimento, c.cb, pg_temp.linha(c.cb)
  from (select F.* from cntFatura F where F.idContrato = 6 and F.dtPago is null and not F.flExcluida
           and F.idTipoFatura = 2 order by F.dtVencimento limit 1) F
 cross join (values ('240000000016720')) n(nn)
 cross join lateral (select '998877' || pg_temp.dv11('998877') || substr(n.nn, 1, 3) || '1' || substr(n.nn, 4, 3) || '4'
                            || substr(n.nn, 7, 9) as l) l
 cross join lateral (select pg_temp.codigo('104', F.dtVencimento::date, F.vlFatura, l.l || pg_temp.dv11(l.l)) as cb) c
 where exists (select 1 from tbgCedente where idCedente = 7001)
   and not exists (select 1 from bltBoleto B where B.nnNossoNumero = n.nn);

-- Cemetery contracts: one with plan contract 10002's code (its booklet barcode asks which one it is), one
-- of the cemetery alone.
insert into CmtContrato (cdContrato, idFilial, idStatus, idPessoa, nmPessoa, flPessoaFisica)
select v.cd, 1, 1, 600, (select nmPessoa from tbgPessoa where idPessoa = 600), true
  from (values (10002), (777)) v(cd)
 where exists (select 1 from tbgPessoa where idPessoa = 600)
   and not exists (select 1 from CmtContrato C where C.cdContrato = v.cd);

-- Open monthly fees of February to April of next year for contract 10002, at 90 % of today's value.
insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlDesconto, flPlano, idTipoFatura)
select 2, to_char(m.dt, 'MM/YYYY'), m.dt + 14, s.vl, 0, true, 2
  from (select sum(round(S.vlServico * 0.9, 2)) as vl from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico
         where SC.idContrato = 2) s
 cross join lateral (select (make_date(extract(year from current_date)::integer + 1, k, 1)) as dt
                       from generate_series(2, 4) k) m
 where s.vl is not null
   and not exists (select 1 from cntFatura F where F.idContrato = 2 and F.cdReferencia = to_char(m.dt, 'MM/YYYY'));
insert into cntServicoFatura (idFatura, idServico, vlServico)
select F.idFatura, SC.idServico, round(S.vlServico * 0.9, 2)
  from cntFatura F
  join cntServicoContrato SC on SC.idContrato = F.idContrato
  join cntServico S on S.idServico = SC.idServico
 where F.idContrato = 2 and F.dtPago is null
   and F.dtVencimento >= make_date(extract(year from current_date)::integer + 1, 2, 1)
   and not exists (select 1 from cntServicoFatura L where L.idFatura = F.idFatura);
