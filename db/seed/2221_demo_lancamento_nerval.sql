-- Demo data of the cash posting to Nerval and of the NERVAL screens: the operation codes (granted to the
-- administrators), the accounting system's branches (released), events, accounts, bank accounts, cards,
-- boleto accounts and competences around the demo day, and the posting parameters of the demo day's receipts:
-- plan fees in cash complete, card with the bank account to choose, cemetery maintenance with the contract's
-- branch, the optical shop on an event left out of the posting; groups, operations and business units.

insert into segOperacao (cdOperacao, nmOperacao, dsOperacao, idSistema)
select v.cd, v.nm, v.ds, 1
  from (values
        (99902, 'NERVAL - Grupos', 'Grupos do NERVAL'),
        (99903, 'NERVAL - Operações dos Grupos', null),
        (99905, 'NERVAL - Unidades de Negócio', null),
        (105115001, 'Caixa Analítico Unificado - Lançar no Nerval', null),
        (105115002, 'Caixa Analítico Unificado - Alterar lançamento', null)) as v(cd, nm, ds)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (99902, 99903, 99905, 105115001, 105115002)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

-- Every branch of the program is a released branch of the accounting system.
insert into dbNERVAL.vkdFilial (idFilial, nmFilial, dsAbreviacao, flDesativado, flLiberaLancamentoAdm, qtdDiaFechamento,
                                flLimitaLancamentoFuturo)
select F.idFilial, left(F.nmFilial, 60), 'F' || F.idFilial, false, true, 30, false
  from tbgFilial F
on conflict (idFilial) do nothing;

insert into dbNERVAL.vkdCONTAANALITICA (idCLASSIFICACAO, cdCLASSIFICACAO, nmCLASSIFICACAO, flGeraCodNumerario) values
    (1101, '1.1.01', 'CAIXA GERAL', true),
    (1102, '1.1.02', 'BANCOS CONTA MOVIMENTO', false),
    (1103, '1.1.03', 'CARTÕES A RECEBER', false),
    (3101, '3.1.01', 'RECEITA DE MENSALIDADES', false),
    (3102, '3.1.02', 'RECEITA DO CEMITÉRIO', false),
    (3103, '3.1.03', 'RECEITA DE SERVIÇOS', false)
on conflict do nothing;
insert into dbNERVAL.vkdEVENTO (idEVENTO, cdEVENTO, nmEVENTO, idCONTACREDITO, idCONTADEBITO, dsHistorico) values
    (101, 'REC001', 'RECEBIMENTO DE MENSALIDADES', 3101, 1101, 'RECEBIMENTO DE MENSALIDADES NO CAIXA'),
    (102, 'REC002', 'RECEBIMENTO EM CARTÃO', 3101, 1103, 'RECEBIMENTO EM CARTÃO'),
    (103, 'REC003', 'RECEBIMENTO DO CEMITÉRIO', 3102, 1101, 'RECEBIMENTO DO CEMITÉRIO'),
    (104, 'REC004', 'RECEBIMENTO DE SERVIÇOS', 3103, 1101, 'RECEBIMENTO DE SERVIÇOS'),
    (592, 'TRF592', 'TRANSFERÊNCIA ENTRE CAIXAS', 1101, 1101, 'NÃO LANÇADO PELO CAIXA')
on conflict do nothing;
insert into dbNERVAL.vkdContaBancariaFilial (idContaBancariaFilial, idFilial, dsConta)
select 100 + F.idFilial, F.idFilial, 'CONTA MOVIMENTO - ' || F.nmFilial from dbNERVAL.vkdFilial F
on conflict do nothing;
insert into dbNERVAL.vkdCartaoFilial (idCartaoFilial, idFilial, dsCartao)
select 200 + F.idFilial, F.idFilial, 'MAQUININHA - ' || F.nmFilial from dbNERVAL.vkdFilial F
on conflict do nothing;
insert into dbNERVAL.vkdBoletoFilial (idBoletoFilial, idFilial, dsBoleto)
select 300 + F.idFilial, F.idFilial, 'CARTEIRA DE BOLETOS - ' || F.nmFilial from dbNERVAL.vkdFilial F
on conflict do nothing;

-- Active competences from two months before the demo day to two months after.
insert into dbNERVAL.vkdCompetencia (cdAnoMes, dtInicio, dtFim, flAtivo)
select to_char(m, 'YYYYMM'), m::date, (m + interval '1 month - 1 day')::date, true
  from generate_series(date_trunc('month', current_date) - interval '2 months',
                       date_trunc('month', current_date) + interval '2 months', interval '1 month') m
 where not exists (select 1 from dbNERVAL.vkdCompetencia C where C.cdAnoMes = to_char(m, 'YYYYMM'));

-- The demo day's parameters (invoice type, payment type).
insert into vkdParametrosLancamentoReceita (idTipoFatura, idTipoPagamento, idEvento, idContaDebita, idContaCredita,
                                            dsHistorico, idContaBancaria, idCartao, idBoleto, idFilialDestino) values
    (2, 1, 101, 1101, 3101, 'RECEBIMENTO DE MENSALIDADES NO CAIXA', 0, 0, 0, null),
    (2, 6, 102, 1103, 3101, 'MENSALIDADES EM CARTÃO', -1, 0, 0, -1),
    (2, 18, 101, 1102, 3101, 'MENSALIDADES EM BOLETO RECEBIDO NO CAIXA', 0, 0, 0, null),
    (14, 1, 104, 1101, 3103, 'ADESÕES NO CAIXA', 0, 0, 0, -4),
    (10, 1, 103, 1101, 3102, 'MANUTENÇÃO DO CEMITÉRIO', 0, 0, 0, -4),
    (99, 1, 592, 1101, 1101, 'ÓTICA', 0, 0, 0, null)
on conflict do nothing;

-- Groups, operations and business units of the accounting system.
insert into dbNERVAL.segVevev (nmVevev, dsVevev)
select v.nm, v.ds from (values ('FINANCEIRO', 'Equipe do financeiro'), ('AUDITORIA', 'Auditoria interna'),
                               ('D''ÁVILA CONTABILIDADE', 'Escritório contábil externo')) v(nm, ds)
 where not exists (select 1 from dbNERVAL.segVevev G where G.nmVevev = v.nm);
insert into dbNERVAL.segOperacao (idOperacao, nmOperacao) values
    (1, 'Lançamentos - Incluir'), (2, 'Lançamentos - Alterar'), (3, 'Lançamentos - Excluir'),
    (4, 'Competência - Fechar'), (5, 'Competência diária - Reabrir'), (6, 'Relatórios gerenciais')
on conflict do nothing;
insert into dbNERVAL.segOperacaoVevev (idOperacao, idVevev)
select o, G.idVevev from dbNERVAL.segVevev G, unnest(array[1, 2, 6]) o where G.nmVevev = 'FINANCEIRO'
on conflict do nothing;
insert into dbNERVAL.vkdVevev (idVevev, nmVevev, flSeguranca) values
    (1, 'REGIONAL CENTRO', 0), (2, 'REGIONAL NORTE', 0), (3, 'SEGURANÇA - VISIBILIDADE', 1), (4, 'SEGURANÇA - GESTÃO', 1)
on conflict do nothing;
insert into dbNERVAL.vkdUnidadeNegocio (nmUNIDADENEGOCIO, cdCNPJ, idVevev, idVevev2, idVevevSeguranca)
select v.nm, v.cnpj, 1, 4, 3 from (values ('UNIDADE FUNERÁRIA', '11222333000181'), ('UNIDADE CEMITÉRIO', '11222333000262')) v(nm, cnpj)
 where not exists (select 1 from dbNERVAL.vkdUnidadeNegocio U where U.nmUNIDADENEGOCIO = v.nm);
