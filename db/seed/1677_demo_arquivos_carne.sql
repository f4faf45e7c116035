-- Booklet files: the launch and print-file codes for the administrators, the booklet messages of the first
-- company and the cemetery's maintenance plans.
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

insert into cmtPlanoManutencao (idPlanoManutencao, nmPlanoManutencao, flPreventivo) overriding system value values
    (1, 'MANUTENÇÃO DE JAZIGO', false), (2, 'PLANO PREVENTIVO', true)
on conflict (idPlanoManutencao) do nothing;
