-- Demo rows of the contract window: the branches that may not include a holder from it, paying
-- standings, competitors, enrichment contacts of a holder,
-- and the window's codes.
insert into tbgConstanteId (nmGrupo, nnValor)
select 'FilialSemInclusaoTitular', v from unnest(array[169, 346, 347, 348, 349]) v
on conflict do nothing;

insert into comStatusAdimplencia (nmStatusAdimplencia)
select v from unnest(array['ADIMPLENTE', 'INADIMPLENTE']) v
 where not exists (select 1 from comStatusAdimplencia S where S.nmStatusAdimplencia = v);

insert into tbgConcorrente (nmConcorrente)
select v from unnest(array['FUNERÁRIA BOA ESPERANÇA', 'PLANO VIDA ETERNA', 'ASSISTÊNCIA SÃO JUDAS']) v
 where not exists (select 1 from tbgConcorrente C where C.nmConcorrente = v);

insert into tbgTipoContato (nmTipoContato)
select v from unnest(array['Telefone', 'Celular', 'E-mail']) v
 where not exists (select 1 from tbgTipoContato T where T.nmTipoContato = v);

-- Every demo contract gets a paying standing (the contract picker lists contracts that have one).
update cntContrato set idStatusAdimplenciaComercial = (select min(idStatusAdimplencia) from comStatusAdimplencia)
 where idStatusAdimplenciaComercial is null;

insert into tbgPessoaContatos (idPessoa, idTipoContato, nnSequencia, dsContato)
select 600, T.idTipoContato, 1, v.ds
  from (values ('Telefone', '(62) 3212-0001'), ('Celular', '(62) 99111-0001')) v (tipo, ds)
  join tbgTipoContato T on T.nmTipoContato = v.tipo
 where exists (select 1 from tbgPessoa P where P.idPessoa = 600)
   and not exists (select 1 from tbgPessoaContatos C where C.idPessoa = 600);

insert into tbgPessoaEndereco (idPessoa, nmLogradouro, nnLogradouro, nmBairro, nmCidade, sgEstado, cdCEP)
select 600, 'Rua 3', '77', 'Setor Central', 'Goiânia', 'GO', '74020-030'
 where exists (select 1 from tbgPessoa P where P.idPessoa = 600)
   and not exists (select 1 from tbgPessoaEndereco E where E.idPessoa = 600);

-- The window's operation codes and the field codes, granted to the demo administrators' group.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1
  from (values (102031000, 'Cadastro de Contratos'), (102031001, 'Cadastro de Contratos - Incluir'),
               (102031002, 'Cadastro de Contratos - Alterar'), (102031005, 'Cadastro de Contratos - Excluir'),
               (109000189, 'Cadastro de Concorrente'), (109000030, 'Contrato - Alterar Dia de Vencimento'),
               (109000156, 'Contrato - Alterar Data de Adesão'), (109000161, 'Contrato - Tipo'),
               (109000162, 'Contrato - Data de Adesão'), (109000163, 'Contrato - Carência'),
               (109000164, 'Contrato - Assinatura do Novo Contrato'), (109000165, 'Contrato - Dia de Vencimento'),
               (109000166, 'Contrato - Filial'), (109000167, 'Contrato - Vendedor'),
               (109000168, 'Contrato - Cobrar em Domicílio'), (109000169, 'Contrato - Cobrador'),
               (109000170, 'Contrato - Carnê/Boleto Impresso'), (109000171, 'Contrato - Relatório G36'),
               (109000172, 'Contrato - Assinatura Eletrônica'), (109000173, 'Contrato - Pagamento Boleto'),
               (109000174, 'Contrato - Pagamento Débito'), (109000175, 'Contrato - Pagamento Recorrência'),
               (109000176, 'Contrato - Titular'), (109000178, 'Contrato - Endereço de Residência'),
               (109000179, 'Contrato - Endereço de Cobrança'), (109000180, 'Contrato - Motivo de Compra'),
               (109000181, 'Contrato - Última Publicidade'), (109000182, 'Contrato - Banco do Boleto'),
               (109000183, 'Contrato - Convênio'), (109000184, 'Contrato - Observação'),
               (109000185, 'Contrato - Número'), (109000190, 'Contrato - Concorrente'),
               (109000240, 'Contrato - Cobertura Imediata'), (109000241, 'Contrato - Carência Zero'),
               (109000270, 'Contrato - Carência Reduzida'), (109000245, 'Contrato - Serviço Fora da Idade'),
               (109000012, 'Contrato - Gerar Boletos'), (109000013, 'Contrato - Cancelar Boletos'),
               (109000014, 'Contrato - Gerar Débito Automático'), (109000015, 'Contrato - Cancelar Débito Automático'),
               (109000016, 'Contrato - Gerar Recorrência'), (109000017, 'Contrato - Cancelar Recorrência'),
               (109000239, 'Contrato - Exportar Dependentes'), (113052260, 'Contrato - Ordem de Serviço')) as v (cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (102031000, 102031001, 102031002, 102031005, 109000189, 109000030, 109000156, 109000161,
                        109000162, 109000163, 109000164, 109000165, 109000166, 109000167, 109000168, 109000169,
                        109000170, 109000171, 109000172, 109000173, 109000174, 109000175, 109000176, 109000178,
                        109000179, 109000180, 109000181, 109000182, 109000183, 109000184, 109000185, 109000190,
                        109000240, 109000241, 109000270, 109000245, 109000012, 109000013, 109000014, 109000015,
                        109000016, 109000017, 109000239, 113052260)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);
