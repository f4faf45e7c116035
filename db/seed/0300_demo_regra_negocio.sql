-- Demo business rules (the names the program tests) and the screen's operation codes.
insert into tbgRegraNegocio (nmRegraNegocio, dsRegraNegocio) values
    ('UsarEmpresaSolvina', 'Usa a empresa Solvina nos contratos, boletos e impressões da filial'),
    ('CicloContrato4Anos', 'Contratos da filial têm ciclo de quatro anos'),
    ('UsarLogoSolvina', 'Imprime a logomarca Solvina nos extratos da filial'),
    ('Considerar sempre a empresa Solvina', 'Envia para assinatura eletrônica sempre pela empresa Solvina');

insert into tbgFilialRegra (idFilial, idRegraNegocio)
    select 2, idRegraNegocio from tbgRegraNegocio where nmRegraNegocio in ('UsarEmpresaSolvina', 'UsarLogoSolvina');

insert into segOperacao (cdOperacao, nmOperacao, idSistema)
    select v.cd, v.nm, 1
      from (values (102030140, 'Regras de Negócio'),
                   (102011000, 'Cadastro de Regras de Negócio'),
                   (102011001, 'Cadastro de Regras de Negócio - Incluir'),
                   (102011002, 'Cadastro de Regras de Negócio - Alterar'),
                   (102011005, 'Cadastro de Regras de Negócio - Excluir')) as v (cd, nm)
     where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
    select o.idOperacao, 1 from segOperacao o
     where o.cdOperacao in (102030140, 102011000, 102011001, 102011002, 102011005)
       and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);
