-- Demo member cards (types, cards waiting, printed and held, a free card), card blanks in stock, a
-- free-card band, and a funeral service order with a wake chapel; the screens' operation codes.

insert into segOperacao (cdOperacao, nmOperacao, idSistema)
    select v.cd, v.nm, 1
      from (values (105080000, 'Impressão de Cartão'),
                   (105080001, 'Impressão de Cartão - Liberar cartão impresso'),
                   (105070000, 'Protocolo de Entrega de Cartões'),
                   (105081000, 'Cartões Impressos por Filial e Data'),
                   (102044000, 'Cadastro de Tipos de Cartão'),
                   (102044001, 'Cadastro de Tipos de Cartão - Incluir'),
                   (102044002, 'Cadastro de Tipos de Cartão - Alterar'),
                   (102044005, 'Cadastro de Tipos de Cartão - Excluir'),
                   (104271000, 'Consulta de Cartão'),
                   (109000042, 'Parâmetros para cartão gratuito'),
                   (192500001, 'E-mail de Links e Contratos'),
                   (192500002, 'Impressão de OS')) as v (cd, nm)
     where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
    select o.idOperacao, 1 from segOperacao o
     where o.cdOperacao in (105080000, 105080001, 105070000, 105081000, 102044000, 102044001, 102044002, 102044005,
                            104271000, 109000042, 192500001, 192500002)
       and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

-- The card fee service and the wake chapels of the catalogue.
insert into cntServico (dsServico, vlServico, flAtivo, flQuorvane, flFunerario)
    select v.ds, v.vl, true, false, v.fun
      from (values ('CARTÃO DO ASSOCIADO', 5.00, false), ('Sala de Velório', 350.00, true),
                   ('Sala de Velório Amberlo', 600.00, true), ('Urna Padrão', 900.00, true)) as v (ds, vl, fun)
     where not exists (select 1 from cntServico s where s.dsServico = v.ds);

insert into cntTipoCartao (nmTipoCartao, flIndividual, idEmpresa, idServico, dsSlogan, dsMsg1, dsMsg2, dsMsg3, dsMsg4, dsMsg5)
    select v.nm, v.ind, 1, (select idServico from cntServico where dsServico = 'CARTÃO DO ASSOCIADO'),
           'Cuidando de quem você ama', 'Atendimento 24 horas', 'Apresente este cartão no atendimento', 'Documento pessoal',
           'LIGUE 0800 000 0000', 'contato@tavoro.exemplo'
      from (values ('CARTÃO FAMÍLIA', false), ('CARTÃO INDIVIDUAL', true)) as v (nm, ind)
     where not exists (select 1 from cntTipoCartao t where t.nmTipoCartao = v.nm);

-- Card fee invoices: paid, free (nothing due, settled without a user) and one still open.
insert into cntFatura (idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlDesconto, vlPago, flPlano, idTipoFatura,
                       idPessoaBaixa, idFilialBaixa)
    select c.idContrato, v.ref, current_date - v.dias, case when v.pago then current_date - v.dias end, v.vl, 0,
           case when v.pago then v.vl end, false, 3, case when v.usuario then 1 end, c.idFilial
      from (values (10001, 'CRT001', 5.00, true, true, 3), (10002, 'CRT001', 0.00, true, false, 2),
                   (10003, 'CRT001', 5.00, false, false, 1), (10001, 'CRT002', 5.00, true, true, 40)) as v (cd, ref, vl, pago, usuario, dias)
      join cntContrato c on c.cdContrato = v.cd
     where not exists (select 1 from cntFatura f where f.idContrato = c.idContrato and f.cdReferencia = v.ref);

insert into cntServicoFatura (idFatura, idServico, vlServico)
    select f.idFatura, s.idServico, f.vlFatura + f.vlDesconto
      from cntFatura f join cntServico s on s.dsServico = 'CARTÃO DO ASSOCIADO'
     where f.idTipoFatura = 3 and f.cdReferencia like 'CRT%'
       and not exists (select 1 from cntServicoFatura l where l.idFatura = f.idFatura);

insert into cntCartao (idContrato, idFatura, idFilialSolicita, idTipoCartao, dtSolicitado, dtValidade, dtImpresso, dtEntregue,
                       flRecadastro, flIndividual, flTitular, dtPrazo)
    select f.idContrato, f.idFatura, v.filial, (select min(idTipoCartao) from cntTipoCartao), current_date - v.dias,
           current_date + 730, case when v.impresso then current_date - 30 end, case when v.impresso then current_date - 30 end,
           v.recadastro, false, true, current_date + 30
      from (values (10001, 'CRT001', 1, false, false, 3), (10002, 'CRT001', 2, false, false, 2),
                   (10003, 'CRT001', 2, false, false, 1), (10001, 'CRT002', 1, true, false, 40)) as v (cd, ref, filial, impresso, recadastro, dias)
      join cntContrato c on c.cdContrato = v.cd
      join cntFatura f on f.idContrato = c.idContrato and f.cdReferencia = v.ref
     where not exists (select 1 from cntCartao x where x.idFatura = f.idFatura);

-- The stock movement the card print writes, and card blanks at the head office's store.
insert into estTipoMovimento (idTipoMovimento, nmMovimento)
    overriding system value values (12, 'Baixa de Cartão Impresso')
    on conflict (idTipoMovimento) do nothing;
select setval(pg_get_serial_sequence('esttipomovimento', 'idtipomovimento'),
              greatest((select max(idTipoMovimento) from estTipoMovimento), 12));

insert into estItem (nmItem, flCartao)
    select 'CARTÃO PVC EM BRANCO', true where not exists (select 1 from estItem where nmItem = 'CARTÃO PVC EM BRANCO');
insert into estItemLocal (idItem, idLocal, qtEstoque)
    select i.idItem, l.idLocal, 500 from estItem i, estLocal l
     where i.nmItem = 'CARTÃO PVC EM BRANCO' and l.nmLocal = 'Almoxarifado Central'
       and not exists (select 1 from estItemLocal x where x.idItem = i.idItem and x.idLocal = l.idLocal);
insert into estCpdLocalFilial (idFilial, idLocal)
    select 1, idLocal from estLocal where nmLocal = 'Almoxarifado Central'
    on conflict (idFilial) do nothing;

insert into cntLimiteCartaoGratuito (qtAtivosDe, qtAtivosAte, qtCartoesGratuitos)
    select 0, 500, 3 where not exists (select 1 from cntLimiteCartaoGratuito);
insert into tbgFilial_LimiteCartao (idFilial, idLimiteCartao)
    select f.idFilial, (select min(idLimiteCartao) from cntLimiteCartaoGratuito) from tbgFilial f
     where not exists (select 1 from tbgFilial_LimiteCartao);

-- A service order with a chapel, a procedure and a note.
insert into funTipoOS (nmTipoOS) select 'FUNERAL' where not exists (select 1 from funTipoOS);
insert into funCausaMorte (dsCausaMorte) select 'CAUSAS NATURAIS' where not exists (select 1 from funCausaMorte);
insert into funCemiterio (nmCemiterio) select 'CEMITÉRIO MUNICIPAL' where not exists (select 1 from funCemiterio);
insert into funProcedimento (nmProcedimento) select 'TANATOPRAXIA' where not exists (select 1 from funProcedimento);
insert into funComponente (nmComponente, idServico)
    select s.dsServico, s.idServico from cntServico s
     where s.dsServico in ('Sala de Velório Amberlo', 'Urna Padrão')
       and not exists (select 1 from funComponente c where c.idServico = s.idServico);

insert into funOS (cdOS, idFilialCadastro, idFilialDestino, idSolicitante, idFalecido, idTipoOS, idContrato, idCausaMorte,
                   idCemiterio, dsLocalFalecimento, dtSepultamento, dsLocalVelorio)
    select 5001, 1, 1, c.idPessoa, 601, (select min(idTipoOS) from funTipoOS), c.idContrato,
           (select min(idCausaMorte) from funCausaMorte), (select min(idCemiterio) from funCemiterio),
           'HOSPITAL REGIONAL', current_date + 1, 'CAPELA 2'
      from cntContrato c where c.cdContrato = 10002 and not exists (select 1 from funOS where cdOS = 5001)
       and exists (select 1 from tbgPessoa where idPessoa = 601);
insert into funComponenteOS (idOS, idComponente, qtComponente, vlComponente, vlDesconto)
    select o.idOS, c.idComponente, 1, s.vlServico, 0 from funOS o, funComponente c join cntServico s on s.idServico = c.idServico
     where o.cdOS = 5001 and not exists (select 1 from funComponenteOS x where x.idOS = o.idOS);
insert into funProcedimentoOS (idOS, idProcedimento, dsObservacoes, dtBaixa)
    select o.idOS, (select min(idProcedimento) from funProcedimento), 'Realizada na sede', localtimestamp from funOS o
     where o.cdOS = 5001 and not exists (select 1 from funProcedimentoOS x where x.idOS = o.idOS);
insert into funObsDetalhamentoOS (idOS, dsObsDetalhamento, idUsuario)
    select o.idOS, 'Família pediu flores brancas.', 1 from funOS o
     where o.cdOS = 5001 and not exists (select 1 from funObsDetalhamentoOS x where x.idOS = o.idOS);
