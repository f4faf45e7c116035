-- The statement of open debts, the invoice types registry and the booklet files per contract: their
-- operation codes for the administrators, the company identification the statement prints, and two
-- booklet files holding the first demo contract's monthly invoices.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1
  from (values (102040000, 'Tipos de Fatura'),
               (102036000, 'Cadastro de Tipos de Fatura'),
               (102040001, 'Tipos de Fatura - Incluir'),
               (102040002, 'Tipos de Fatura - Alterar'),
               (102040005, 'Tipos de Fatura - Excluir'),
               (105112200, 'Extrato Financeiro de Débitos'),
               (106035000, 'Arquivos Gerados por Contrato')) as v (cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (102040000, 102036000, 102040001, 102040002, 102040005, 105112200, 106035000)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

insert into cntParametro (nmParametro, dsParametro, vlTexto)
select v.nm, v.ds, v.txt
  from (values ('EXTRATO DE DÉBITOS - CNPJ', 'CNPJ impresso no extrato financeiro de débitos', '11222333000181'),
               ('EXTRATO DE DÉBITOS - NOME FANTASIA', 'Nome fantasia do extrato das filiais de ciclo de quatro anos',
                'FUNERÁRIA SOLVINA')) as v (nm, ds, txt)
 where not exists (select 1 from cntParametro p where p.nmParametro = v.nm);

-- Two print files of the first demo contract with open monthly invoices: the first half of its months and the rest.
do $$
declare
    v_contrato integer;
    v_filial integer;
    v_um integer;
    v_dois integer;
begin
    select F.idContrato, C.idFilial into v_contrato, v_filial
      from cntFatura F join cntContrato C on C.idContrato = F.idContrato
     where F.idTipoFatura = 2 and F.idArquivo is null and not F.flExcluida
     order by F.idContrato limit 1;
    if v_contrato is null or exists (select 1 from cntArquivoCarne where nmArquivo = 'BMDEMO12_01.C01') then
        return;
    end if;
    insert into cntArquivoCarne (nmArquivo, nnAnoCompetencia, nnRemessa, idFilial, dtGeracao)
    values ('BMDEMO12_01.C01', extract(year from current_date)::integer, 1, v_filial, localtimestamp)
    returning idArquivo into v_um;
    insert into cntArquivoCarne (nmArquivo, nnAnoCompetencia, nnRemessa, idFilial, dtGeracao)
    values ('BMDEMO12_02.C01', extract(year from current_date)::integer, 1, v_filial, localtimestamp)
    returning idArquivo into v_dois;
    update cntFatura F set idArquivo = case when x.n * 2 <= x.total then v_um else v_dois end
      from (select idFatura, row_number() over (order by dtVencimento, idFatura) as n,
                   count(*) over () as total
              from cntFatura where idContrato = v_contrato and idTipoFatura = 2 and not flExcluida) x
     where F.idFatura = x.idFatura;
end $$;
