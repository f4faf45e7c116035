-- Demo contracts: contract types, a small service catalogue, six contracts on the demo persons and
-- branches with their services, dependants, adhesions, events, history and invoices (paid and open, with
-- their service lines), and two sales that are not contracts yet. Open invoices fall around today.

insert into cntStatus (idStatus, nmStatus, flAtivo) overriding system value values (4, 'EM NEGOCIAÇÃO', true)
    on conflict do nothing;
select setval(pg_get_serial_sequence('cntstatus', 'idstatus'), greatest(9, (select max(idStatus) from cntStatus)));

-- Activation and suspension set these statuses.
update cntEvento set idStatus = 1 where dsEvento = 'Ativação de Contrato' and idStatus is null;
update cntEvento set idStatus = 3 where dsEvento = 'Suspensão de Contrato' and idStatus is null;

insert into cntTipoContrato (idTipo, dsTipo, qtDiasCarencia, flConsideraEfetivado, flCarenciaPorServico, flExibeCampoConcorrente)
overriding system value values
    (1, 'PESSOA FÍSICA', 90, true, false, true),
    (2, 'PESSOA JURÍDICA', 30, true, true, false),
    (3, 'FUNCIONÁRIO', 0, false, false, false);
select setval(pg_get_serial_sequence('cnttipocontrato', 'idtipo'), 3);

insert into cntServico (idServico, dsServico, vlServico, vlServicoNovo, vlServicoAntigo, dtLimiteValorAntigo, qtDependentes,
                        qtDependentesAdicionais, vlDependenteAdicional, vlDependenteAdicionalNovo, vlDependenteAdicionalAntigo,
                        vlAdesao, vlAdesaoNovo, vlAdesaoAntigo, nnPrioridade, flAtivo, flQuorvane, flFunerario, flComercial,
                        flPorDependente, flTaxaTemporaria, flIrredutivel, flUnico, flTemCarencia, flComissiona,
                        flTaxaDoFunerario, vlCreditoTaxaDoFunerario, flPreContrato, flSeguro, qtIdadeLimite,
                        flCobrancaIndividual, flPermiteDesconto, flExibirNaTabelaDePreco, flAcessoTeleMedicina)
overriding system value values
    (1, 'PLANO FUNERAL FAMÍLIA', 59.90, 64.90, 54.90, '2025-12-31', 6, 4, 9.90, 10.90, 8.90, 50.00, 55.00, 45.00, 1,
     true, true, true, true, false, false, true, true, true, true, true, 1500.00, true, false, 75, false, false, true, false),
    (2, 'ASSISTÊNCIA SAÚDE', 29.90, 32.90, 27.90, '2025-12-31', 0, 0, 0, 0, 0, 0, 0, 0, 5,
     true, true, false, true, false, false, false, false, true, true, false, 0, true, false, null, true, false, true, true),
    (3, 'TAXA DEPENDENTE ADICIONAL', 9.90, 10.90, 8.90, '2025-12-31', 0, 0, 0, 0, 0, 0, 0, 0, 9,
     true, true, true, false, true, false, false, false, false, false, false, 0, false, false, null, false, false, false, false),
    (4, 'TAXA DE CARTÃO', 5.00, 5.00, 5.00, '2025-12-31', 0, 0, 0, 0, 0, 0, 0, 0, 10,
     true, true, false, false, false, true, false, false, false, false, false, 0, false, false, null, false, false, false, false),
    (5, 'PLANO FUNERAL EMPRESARIAL', 199.00, 215.00, 189.00, '2025-12-31', 20, 10, 8.00, 9.00, 7.50, 100.00, 110.00, 90.00, 1,
     true, true, true, true, false, false, true, true, true, true, true, 1500.00, false, false, null, false, false, true, false);
select setval(pg_get_serial_sequence('cntservico', 'idservico'), 5);

-- Dependants are persons of their own.
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica, cdTelefones, cdFoneSMS) overriding system value values
    (610, 'Luiza Pereira', true, null, '62991110010'),
    (611, 'Pedro Henrique Pereira', true, null, null),
    (612, 'Sofia Pereira', true, null, null),
    (613, 'José Carlos da Silva', true, '(62) 3212-0013', null),
    (614, 'Rita de Cássia Araújo', true, null, null),
    (615, 'Helena Gonçalves Lima', true, null, null),
    (616, 'Rogério Alves Nunes', true, null, null),
    (617, 'Tereza Souza', true, null, null);
select setval(pg_get_serial_sequence('tbgpessoa', 'idpessoa'), greatest(617, (select max(idPessoa) from tbgPessoa)));
insert into tbgPessoaFisica (idPessoa, dtNascimento, flMasculino, idGenero) values
    (610, '1972-08-10', false, 2), (611, '2001-04-22', true, 1), (612, '2005-12-03', false, 2),
    (613, '1950-01-17', true, 1), (614, '1990-09-09', false, 2), (615, '1960-06-30', false, 2),
    (616, '1985-02-14', true, 1), (617, '1946-10-25', false, 2);

insert into cntContrato (idContrato, cdContrato, idPessoa, dtAdesao, ddVencimento, dtCarencia, idStatus, idTipo, idFilial,
                         idLogradouroReside, nnEnderecoReside, dsComplementoReside, idLogradouroCobra, nnEnderecoCobra,
                         dsComplementoCobra, idFuncionario, idFuncionarioCobrador, dtAssinaturaContrato, dsObservacao,
                         flGeraBoleto, flImprimeCarne, flCobraEmCasa, nnAssinaturaEletronica, dtAtualizado)
overriding system value values
    (1, 10001, 600, '2022-03-10 09:30', 10, '2022-06-08', 1, 1, 1, 7, '120', 'Casa 2', 7, '120', 'Casa 2', 1, null,
     '2022-03-10', null, true, true, false, 1, '2025-01-15 10:00'),
    (2, 10002, 601, '2021-07-15 14:00', 15, '2021-10-13', 1, 1, 1, 8, '455', 'Apto 31', 8, '455', 'Apto 31', 2, 3,
     '2021-07-15', 'Cobrar à tarde', false, true, true, 0, null),
    (3, 10003, 602, '2024-01-05 11:15', 5, '2024-04-04', 1, 1, 2, 6, '18', null, 6, '18', null, 3, null,
     '2024-01-05', null, true, false, false, 2, null),
    (4, 10004, 603, '2020-11-20 16:45', 20, '2021-02-18', 3, 1, 2, 9, '7', null, 9, '7', null, 1, null,
     null, 'Suspenso por atraso', true, true, false, 0, null),
    (5, 10005, 604, '2018-05-02 08:00', 2, '2018-07-31', 2, 1, 1, 7, '300', null, 7, '300', null, null, null,
     null, null, true, true, false, 0, null),
    (6, 10006, 605, '2023-09-01 10:00', 1, '2023-10-01', 1, 2, 2, 8, '1000', 'Galpão 3', 8, '1000', 'Galpão 3', 2, null,
     '2023-09-01', null, true, false, false, 1, null);
select setval(pg_get_serial_sequence('cntcontrato', 'idcontrato'), 6);

insert into cntDependente (idContrato, idPessoa, sqDependente, dtInclusao, idParentesco, flAdicional)
select d.idContrato, d.idPessoa, d.sq, d.dtInclusao::timestamp,
       (select min(P.idParentesco) from TbgParentesco P where P.dsParentesco = d.parentesco), d.adicional
  from (values (1, 610, 1, '2022-03-10', 'CÔNJUGE', false),
               (1, 611, 2, '2022-03-10', 'FILHO(A)', false),
               (1, 612, 3, '2022-03-10', 'FILHO(A)', false),
               (2, 613, 1, '2021-07-15', 'CÔNJUGE', false),
               (2, 617, 2, '2023-02-01', 'MÃE', true),
               (3, 614, 1, '2024-01-05', 'CÔNJUGE', false),
               (4, 615, 1, '2020-11-20', 'MÃE', false),
               (6, 616, 1, '2023-09-01', 'AGREGADO', false))
       as d (idContrato, idPessoa, sq, dtInclusao, parentesco, adicional);

insert into cntServicoContrato (idServicoContrato, idContrato, idServico, dtAdesao, dtCarencia, cdRefInicio, cdRefFim, idFuncionario)
overriding system value values
    (1, 1, 1, '2022-03-10', '2022-06-08', null, null, 1),
    (2, 1, 2, '2023-05-02', '2023-06-01', null, null, 1),
    (3, 2, 1, '2021-07-15', '2021-10-13', null, null, 2),
    (4, 2, 3, '2023-02-01', '2023-05-02', null, null, 2),
    (5, 3, 1, '2024-01-05', '2024-04-04', null, null, 3),
    (6, 4, 1, '2020-11-20', '2021-02-18', null, null, 1),
    (7, 5, 1, '2018-05-02', '2018-07-31', null, null, null),
    (8, 5, 2, '2019-01-10', '2019-02-09', null, null, null),
    (9, 6, 5, '2023-09-01', '2023-10-01', null, null, 2);
select setval(pg_get_serial_sequence('cntservicocontrato', 'idservicocontrato'), 9);

-- The health assistance of contract 1 is billed for the holder and the spouse.
insert into cntServicoCliente (idContrato, idServico, idPessoa, idServicoContrato) values
    (1, 2, 600, 2), (1, 2, 610, 2);

insert into cntAdesoesServicoCliente (idUsuarioRegistro, idPessoa, idContrato, idServicoContrato, dtAdesao, dtCarencia) values
    (1, 600, 1, 1, '2022-03-10', '2022-06-08'),
    (1, 610, 1, 1, '2022-03-10', '2022-06-08'),
    (1, 611, 1, 1, '2022-03-10', '2022-06-08'),
    (1, 612, 1, 1, '2022-03-10', '2022-06-08'),
    (1, 601, 2, 3, '2021-07-15', '2021-10-13'),
    (1, 617, 2, 3, '2023-02-01', '2023-05-02'),
    (1, 602, 3, 5, '2024-01-05', '2024-04-04'),
    (1, 614, 3, 5, '2024-01-05', current_date + 30);

-- Invoices. Monthly fees: months around today (before today paid, from this month on open; the
-- suspended contract's last three unpaid); an adhesion fee, a card fee and the cancelled contract's
-- old fees besides.
insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlDesconto, vlPago, flPlano,
                       idTipoFatura, idPessoaBaixa, idFilialBaixa)
overriding system value
select 100 + C.idContrato * 10 + (m.k + 6), C.idContrato, to_char(v.dt, 'MM/YYYY'), v.dt,
       case when m.k < 0 and C.idContrato <> 4 then v.dt - 2 end,
       s.vl, 0, case when m.k < 0 and C.idContrato <> 4 then s.vl end, true, 2,
       case when m.k < 0 and C.idContrato <> 4 then 1 end, case when m.k < 0 and C.idContrato <> 4 then C.idFilial end
  from cntContrato C
  join (select SC.idContrato, sum(S.vlServico) as vl from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico
         group by SC.idContrato) s on s.idContrato = C.idContrato
  cross join generate_series(-3, 1) as m (k)
  cross join lateral (select (date_trunc('month', current_date) + m.k * interval '1 month')::date + (C.ddVencimento - 1) as dt) v
 where C.idContrato between 1 and 6
   and case C.idContrato when 4 then m.k < 0 when 5 then false else m.k >= -2 end;
insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlDesconto, vlPago, flPlano,
                       idTipoFatura, idPessoaBaixa, idFilialBaixa)
overriding system value values
    (1, 1, '001', '2022-03-10', '2022-03-10', 50.00, 0, 50.00, true, 14, 1, 1),
    (2, 1, 'CRT001', '2023-06-12', '2023-06-12', 5.00, 0, 5.00, false, 3, 1, 1),
    (3, 5, '01/2019', '2019-01-02', '2019-01-02', 59.90, 0, 59.90, true, 2, 1, 1),
    (4, 5, '02/2019', '2019-02-02', '2019-02-04', 89.80, 0, 89.80, true, 2, 1, 1),
    (5, 3, '001', '2024-01-05', '2024-01-05', 45.00, 5.00, 45.00, true, 14, 1, 2);
select setval(pg_get_serial_sequence('cntfatura', 'idfatura'), greatest(200, (select max(idFatura) from cntFatura)));

-- Lines: a monthly fee carries each service of its contract; the others their one service.
insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)
select F.idFatura, SC.idServico, S.vlServico, case when F.dtPago is not null then S.vlServico end
  from cntFatura F
  join cntServicoContrato SC on SC.idContrato = F.idContrato
  join cntServico S on S.idServico = SC.idServico
 where F.idFatura > 100;
insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago) values
    (1, 1, 50.00, 50.00), (2, 4, 5.00, 5.00), (3, 1, 59.90, 59.90), (4, 1, 59.90, 59.90), (4, 2, 29.90, 29.90),
    (5, 1, 50.00, 50.00);

insert into cntEventoContrato (dtEvento, dsSuma, flAvisar, idTipoEvento, idContrato, idPessoa) values
    ('2022-03-10 09:40', 'Inclusão de Contrato.', false, 4, 1, 1),
    ('2023-05-02 10:10', 'Inclusão do serviço ASSISTÊNCIA SAÚDE.', false, 10, 1, 1),
    (localtimestamp - interval '3 days', 'Cliente pediu retorno sobre a troca de vencimento.', true,
     (select idTipoEvento from cntEvento where dsEvento = 'Mensagem'), 1, 1),
    ('2021-07-15 14:05', 'Inclusão de Contrato.', false, 4, 2, 1),
    ('2024-01-05 11:20', 'Inclusão de Contrato.', false, 4, 3, 1),
    ('2020-11-20 16:50', 'Inclusão de Contrato.', false, 4, 4, 1),
    (localtimestamp - interval '10 days', 'Três mensalidades em atraso.', false,
     (select idTipoEvento from cntEvento where dsEvento = 'Suspensão de Contrato'), 4, 1),
    ('2018-05-02 08:10', 'Inclusão de Contrato.', false, 4, 5, 1),
    ('2019-03-15 09:00', 'Mudança de cidade.', false, 13, 5, 1),
    ('2023-09-01 10:05', 'Inclusão de Contrato.', false, 4, 6, 1);

insert into cntHistoricoContrato (idTipoHistorico, dsHistorico, dtHistorico, idUsuario, cdContrato, idFilial) values
    (6, 'NOVO CONTRATO', '2022-03-10 09:40', 1, 10001, 1),
    (7, 'IMPRESSÃO DE CONTRATO', '2022-03-10 09:45', 1, 10001, 1),
    (6, 'NOVO CONTRATO', '2021-07-15 14:05', 1, 10002, 1),
    (6, 'NOVO CONTRATO', '2024-01-05 11:20', 1, 10003, 2),
    (6, 'NOVO CONTRATO', '2020-11-20 16:50', 1, 10004, 2),
    (7, 'IMPRESSÃO DE CONTRATO', '2020-11-21 08:30', 1, 10004, 2),
    (6, 'NOVO CONTRATO', '2018-05-02 08:10', 1, 10005, 1),
    (6, 'NOVO CONTRATO', '2023-09-01 10:05', 1, 10006, 2);

-- Two sales waiting to become contracts.
insert into comVenda (idVenda, cdContrato, dtVenda, idUsuarioCadastro, idFilial, nmCliente, cdCPF, dtNascimento, dsFoneSMS,
                      dsEmail, flMasculino, idFuncionario)
overriding system value values
    (1, 10007, localtimestamp - interval '2 days', 1, 1, 'Marcos Vinícius Rocha', '19066829923', '1979-05-12', '62991110020',
     'marcos.rocha@exemplo.com.br', true, 1),
    (2, 10008, localtimestamp - interval '1 day', 1, 2, 'Juliana Castro Melo', '12985771609', '1994-11-28', null, null, false, 2);
select setval(pg_get_serial_sequence('comvenda', 'idvenda'), 2);

insert into comServicoVenda (idVenda, idServico, dtAdesao, dtCarencia, idFuncionario) values
    (1, 1, current_date - 2, current_date + 88, 1),
    (1, 2, current_date - 2, current_date + 28, 1),
    (2, 1, current_date - 1, current_date + 89, 2);

insert into comDependenteVenda (idVenda, nmDependente, dtNascimento, flMasculino, idParentesco, idGenero)
select d.idVenda, d.nm, d.nasc::date, d.masc, (select min(P.idParentesco) from TbgParentesco P where P.dsParentesco = d.parentesco),
       d.genero
  from (values (1, 'Patrícia Rocha', '1981-02-03', false, 'CÔNJUGE', 2),
               (1, 'Gabriel Rocha', '2010-07-19', true, 'FILHO(A)', 1))
       as d (idVenda, nm, nasc, masc, parentesco, genero);
