-- Booklet files: the launch and print-file codes for the administrators, the booklet messages of the first
-- company, a cemetery branch with its maintenance plans and a cemetery contract whose booklet of next year
-- waits to be launched, and a booklet file of last year's launch.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1
  from (values (106032000, 'Salvar Arquivos de Carnês'),
               (106041000, 'Lançar Carnês Cemitério')) as v (cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (106031000, 106032000, 106041000)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

insert into cntParametro (nmParametro, dsParametro, vlInteger, vlTexto)
select v.nm, 'Mensagem impressa nos carnês da empresa', 1, v.txt
  from (values ('CARNÊ - Mensagem 1', 'PAGUE EM DIA E MANTENHA SEU PLANO ATIVO.'),
               ('CARNÊ - Mensagem 2', 'APÓS O VENCIMENTO, PAGUE SOMENTE NA FILIAL.'),
               ('CARNÊ - Mensagem 3', 'DÚVIDAS: LIGUE PARA A SUA FILIAL.')) as v (nm, txt)
 where exists (select 1 from tbgEmpresa where idEmpresa = 1)
   and not exists (select 1 from cntParametro p where p.nmParametro = v.nm and p.vlInteger = 1);

insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) overriding system value
values (2, 'CEMITÉRIO')
on conflict (idRamoDeAtividade) do nothing;

insert into tbgFilial (idFilial, nmFilial, idEmpresa, dsAbreviacao, idRamoDeAtividade, cdTelefones)
overriding system value
select 7701, 'CEMITÉRIO JARDIM DA PAZ', 1, 'CJPZ', 2, '(85) 3000-7701'
 where exists (select 1 from tbgEmpresa where idEmpresa = 1)
on conflict (idFilial) do nothing;

insert into cmtPlanoManutencao (idPlanoManutencao, nmPlanoManutencao, flPreventivo) overriding system value values
    (1, 'MANUTENÇÃO DE JAZIGO', false), (2, 'PLANO PREVENTIVO', true)
on conflict (idPlanoManutencao) do nothing;

insert into tbgPessoa (idPessoa, nmPessoa, dtCadastro, flPessoaFisica, cdCPF) overriding system value
values (7701, 'ROSÂNGELA DEMO CEMITÉRIO', localtimestamp, true, '52998224725')
on conflict (idPessoa) do nothing;

insert into CmtContrato (idContrato, cdContrato, idFilial, idPessoa, nmPessoa, idPlanoManutencao, idStatusAdimplencia,
                         flCobrarEmDomicilio, flViaBoleto)
overriding system value
select 7701, 990001, 7701, 7701, 'ROSÂNGELA DEMO CEMITÉRIO', 1, 1, true, true
 where exists (select 1 from tbgFilial where idFilial = 7701)
on conflict (idContrato) do nothing;

insert into cmtCarne (idCarne, idContrato, nnAno) overriding system value
select 7701, 7701, cast(extract(year from current_date) as integer) + 1
 where exists (select 1 from CmtContrato where idContrato = 7701)
on conflict (idCarne) do nothing;

-- The cemetery's maintenance service, so that every invoice has its line.
insert into cntServico (idServico, dsServico, vlServico, flAtivo, flQuorvane, flCemiterio) overriding system value
values (7701, 'MANUTENÇÃO DE JAZIGO', 35.00, true, false, true)
on conflict (idServico) do nothing;

with novas as (
    insert into cntFatura (cdReferencia, dtVencimento, vlFatura, flPlano)
    select to_char(m, 'MM/YYYY'), m, 35.00, false
      from generate_series(make_date(cast(extract(year from current_date) as integer) + 1, 1, 10),
                           make_date(cast(extract(year from current_date) as integer) + 1, 12, 10), interval '1 month') m
     where exists (select 1 from cmtCarne where idCarne = 7701)
       and not exists (select 1 from cmtFaturaCarne where idCarne = 7701)
    returning idFatura)
, carnes as (insert into cmtFaturaCarne (idCarne, idFatura) select 7701, idFatura from novas returning idFatura)
insert into cntServicoFatura (idFatura, idServico, vlServico) select idFatura, 7701, 35.00 from carnes;

insert into cntArquivoCarne (idArquivo, nmArquivo, nnAnoCompetencia, nnRemessa, flImpresso, idFilial)
overriding system value
select 7701, 'CMCJPZ12_01.C01', cast(extract(year from current_date) as integer), 1, true, 7701
 where exists (select 1 from tbgFilial where idFilial = 7701)
on conflict (idArquivo) do nothing;
select setval(pg_get_serial_sequence('cntarquivocarne', 'idarquivo'),
              greatest(10000, (select max(idArquivo) from cntArquivoCarne)));
