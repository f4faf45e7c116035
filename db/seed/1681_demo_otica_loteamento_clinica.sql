-- Demo rows of the optical shop, the land-lot development and the clinic plan at the cash desk, and the
-- link screens' operation codes for the administrators' group.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, (select min(idSistema) from segSistema)
  from (values (102031500, 'Usuário Lentavia/Quorvane'), (102031600, 'Filial Lentavia/Quorvane')) as v (cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (102031500, 102031600)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

-- Optical shop: an agency, a user, an order under an agreement with three instalments.
insert into dbOS.Agencia (idAgencia, nmAgencia) overriding system value
values (9001, 'LENTAVIA CENTRO') on conflict do nothing;
insert into dbOS.segUsuario (idUsuario, nmUsuario, cdNick) overriding system value
values (9001, 'OPERADOR DEMONSTRACAO', 'DEMO') on conflict do nothing;
insert into dbOS.Cliente (idCliente, nmCliente, cdCPF, cdRG, cdFone1, dsEndereco) overriding system value
values (9001, 'CLIENTE OTICA DEMONSTRACAO', '19443563126', '1234567', '(62) 3333-4444', 'RUA DAS LENTES, 10')
on conflict do nothing;
insert into dbOS.OS (idOS, cdOS, dtOS, idCliente, idAgencia) overriding system value
values (9001, 'OS-9001', localtimestamp - interval '2 months', 9001, 9001) on conflict do nothing;
insert into dbOS.Fatura (idFatura, idOS, cdReferencia, vlFatura, vlDesconto, dtVencimento) overriding system value
values (9001, 9001, to_char(current_date - interval '1 month', 'MM/YYYY'), 150.00, 15.00, current_date - 30),
       (9002, 9001, to_char(current_date, 'MM/YYYY'), 150.00, 15.00, current_date + 5),
       (9003, 9001, to_char(current_date + interval '1 month', 'MM/YYYY'), 150.00, 15.00, current_date + 35)
on conflict do nothing;
insert into dbOS.Acordo (idAcordo, idOS, dtAcordo, dsAcordo) overriding system value
values (9001, 9001, localtimestamp - interval '1 month', 'ACORDO DE DEMONSTRACAO EM 3 PARCELAS') on conflict do nothing;
insert into dbOS.FaturaAcordo (idAcordo, idFatura) values (9001, 9002), (9001, 9003) on conflict do nothing;
insert into dbOS.Calendario (idAgencia, idStatusCalendario, dtAtendimento)
select 9001, s, date_trunc('month', localtimestamp) + (s || ' days')::interval + interval '9 hours'
  from generate_series(1, 5) s
 where not exists (select 1 from dbOS.Calendario);

-- Land lots: a rule with IGPM and expenses, a contract with an entry instalment and late ones.
insert into dbLoteamento.TipoCobranca (idTipoCobranca, prMulta, prJuros, prIGPM, flUtilizarIGPM,
                                       vlDespesaAdministrativa, vlDespesaExtraJudicial, vlDespesaJudicial)
overriding system value values (9001, 2, 1, 0.5, true, 10, 0, 0) on conflict do nothing;
insert into dbLoteamento.logradouro (idLogradouro, dsLogradouro) overriding system value
values (9001, 'ALAMEDA DOS IPES') on conflict do nothing;
insert into dbLoteamento.quadra (idQuadra, dsQuadra) overriding system value values (9001, 'Q 12') on conflict do nothing;
insert into dbLoteamento.lote (idLote, idQuadra, dsLote) overriding system value values (9001, 9001, 'L 7') on conflict do nothing;
insert into dbLoteamento.contrato (idContrato, nmCliente, cdCPF, cdRG, dtNascimento, dtCadastro, idLote, idLogradouro,
                                   nnResidencia, cdCelular, idTipoCobranca) overriding system value
values (9001, 'COMPRADOR DE LOTE DEMONSTRACAO', '84117976605', '7654321', '1980-03-15', localtimestamp - interval '6 months',
        9001, 9001, '120', '62999998888', 9001) on conflict do nothing;
insert into dbLoteamento.fatura (idFatura, idContrato, cdReferencia, vlFatura, dtVencimento, cdParcela, flEntrada)
overriding system value
values (9001, 9001, to_char(current_date - interval '3 months', 'MM/YYYY'), 5000.00, current_date - 90, 'E1', true),
       (9002, 9001, to_char(current_date - interval '2 months', 'MM/YYYY'), 850.00, current_date - 45, '1/60', false),
       (9003, 9001, to_char(current_date - interval '1 month', 'MM/YYYY'), 850.00, current_date - 20, '2/60', false),
       (9004, 9001, to_char(current_date, 'MM/YYYY'), 850.00, current_date + 10, '3/60', false)
on conflict do nothing;
insert into dbLoteamento.finTipoPagamento (idTipoPagamento, nmTipoPagamento) overriding system value
values (9002, 'PIX'), (9003, 'CARTAO DE DEBITO') on conflict do nothing;

-- Clinic plan: a contract adhered before May 2023 and a pre-contract sale; the holder's CPF also holds
-- an active plan contract of the main database when one is there.
insert into dbTavoroSaude.tbgFilial (idFilial, nmFilial) overriding system value
values (9001, 'CLINITAVORO CENTRO') on conflict do nothing;
insert into dbTavoroSaude.cntStatus (idStatus, nmStatus) values (1, 'ATIVO'), (5, 'CANCELADO') on conflict do nothing;
insert into dbTavoroSaude.TbgParentesco (idParentesco, dsParentesco) values (1, 'FILHO(A)'), (2, 'CONJUGE')
on conflict do nothing;
insert into dbTavoroSaude.tbgLogradouro (idLogradouro, nmLogradouro, nmBairro, nmCidade, nmEstado) overriding system value
values (9001, 'AVENIDA DA SAUDE', 'CENTRO', 'GOIANIA', 'GO') on conflict do nothing;
insert into dbTavoroSaude.TbgPessoa (idPessoa, nmPessoa, cdCPF, cdRG, cdTelefones, cdFoneSMS) overriding system value
values (9001, 'TITULAR CLINICA DEMONSTRACAO', coalesce((select left(regexp_replace(P.cdCPF, '\D', '', 'g'), 11) from cntContrato C join tbgPessoa P on P.idPessoa = C.idPessoa
                                                          where C.idStatus = 1 and P.cdCPF is not null order by C.idContrato limit 1),
                                                         '39053344705'),
        '5554443', '(62) 3222-1111', '62988887777'),
       (9002, 'DEPENDENTE CLINICA DEMONSTRACAO', null, null, null, null)
on conflict do nothing;
insert into dbTavoroSaude.TbgPessoaFisica (idPessoa, dtNascimento) values (9001, '1975-06-01'), (9002, '2010-09-20')
on conflict do nothing;
insert into dbTavoroSaude.cntContrato (idContrato, cdContrato, idPessoa, dtAdesao, idLogradouroReside, nnEnderecoReside,
                                       idFilial, idStatus, idStatusAdimplenciaComercial, dsPlano) overriding system value
values (9001, 'CT-9001', 9001, '2023-04-30 10:00', 9001, '500', 9001, 1, 1, 'CLINITAVORO FAMILIA') on conflict do nothing;
insert into dbTavoroSaude.cntDependente (idContrato, idPessoa, sqDependente, dtCarencia, idParentesco)
values (9001, 9002, 1, current_date + 60, 1) on conflict do nothing;
insert into dbTavoroSaude.cntFatura (idFatura, idContrato, cdReferencia, vlFatura, dtVencimento, dtVencimentoOriginal,
                                     idTipoFatura) overriding system value
values (9001, 9001, to_char(current_date, 'MM/YYYY'), 120.00, current_date + 3, current_date + 3, 1),
       (9002, 9001, to_char(current_date + interval '1 month', 'MM/YYYY'), 120.00, current_date + 33, current_date + 33, 1)
on conflict do nothing;
insert into dbTavoroSaude.comVenda (idVenda, cdContrato, dtVenda, nmCliente, cdCPF, dsEndereco, nnNumero, nmBairro,
                                    nmCidade, dsFoneSMS, idFilial, dsPlano) overriding system value
values (9001, 'PV-9001', localtimestamp - interval '3 days', 'TITULAR CLINICA DEMONSTRACAO',
        (select cdCPF from dbTavoroSaude.TbgPessoa where idPessoa = 9001), 'AVENIDA DA SAUDE', '500', 'CENTRO', 'GOIANIA',
        '62988887777', 9001, 'CLINITAVORO INDIVIDUAL') on conflict do nothing;
insert into dbTavoroSaude.cntFatura (idFatura, cdReferencia, vlFatura, dtVencimento, dtVencimentoOriginal, idTipoFatura, flPlano)
overriding system value
values (9003, to_char(current_date, 'MM/YYYY'), 89.90, current_date + 2, current_date + 2, 14, false) on conflict do nothing;
insert into dbTavoroSaude.comFaturaVenda (idFatura, idVenda) values (9003, 9001) on conflict do nothing;
insert into dbTavoroSaude.comDependenteVenda (idVenda, nmDependente, dtNascimento, dtCarencia, idParentesco)
select 9001, 'DEPENDENTE DA VENDA DEMONSTRACAO', '2015-01-10', current_date + 90, 1
 where not exists (select 1 from dbTavoroSaude.comDependenteVenda where idVenda = 9001);

-- Identity sequences past the fixed keys.
select setval(pg_get_serial_sequence(t, c), 9100)
  from (values ('dbOS.Agencia', 'idagencia'), ('dbOS.segUsuario', 'idusuario'), ('dbOS.Cliente', 'idcliente'),
               ('dbOS.OS', 'idos'), ('dbOS.Fatura', 'idfatura'), ('dbOS.Acordo', 'idacordo'),
               ('dbLoteamento.TipoCobranca', 'idtipocobranca'), ('dbLoteamento.logradouro', 'idlogradouro'),
               ('dbLoteamento.quadra', 'idquadra'), ('dbLoteamento.lote', 'idlote'), ('dbLoteamento.contrato', 'idcontrato'),
               ('dbLoteamento.fatura', 'idfatura'), ('dbLoteamento.finTipoPagamento', 'idtipopagamento'),
               ('dbTavoroSaude.tbgFilial', 'idfilial'), ('dbTavoroSaude.tbgLogradouro', 'idlogradouro'),
               ('dbTavoroSaude.TbgPessoa', 'idpessoa'), ('dbTavoroSaude.cntContrato', 'idcontrato'),
               ('dbTavoroSaude.cntFatura', 'idfatura'), ('dbTavoroSaude.comVenda', 'idvenda')) as s (t, c);
