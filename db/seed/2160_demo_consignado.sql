-- Demo of the top-up reports and audit, the card follow-up protocols and the payroll loans: the operation
-- codes, a month of launches (one with a SIM chip), protocols, consultations at 10, 13, 14, 16 and 21 with
-- proposals and files, imported margins and loans, and a cash-desk notice read.

insert into segOperacao (cdOperacao, nmOperacao, dsOperacao, idSistema)
select v.cd, v.nm, v.ds, 1
  from (values
        (106040020, 'Relatório de Recargas', 'Recargas analítico, sintético e ranking'),
        (107051005, 'Valores Acumulados', 'Valores das recargas ainda sem boleto'),
        (106040030, 'Auditoria de Recargas', 'Auditoria dos lançamentos de recargas'),
        (107050003, 'Cadastro de Acompanhamento TavoroCard', 'Protocolos do TavoroCard'),
        (107050004, 'Imprimir Acompanhamento TavoroCard', 'Lista dos protocolos do TavoroCard'),
        (114000024, 'Consulta', 'Consultas de consignado'),
        (107051010, 'Importar Margem Consignado', 'Importação de margens de consignado'),
        (107051012, 'Importar Emprestimos', 'Importação de empréstimos de consignado'),
        (107051011, 'Relatório de Leitura Por Usuário', 'Avisos de margem lidos no caixa'),
        (107051013, 'Relatório de Empréstimos', 'Empréstimos importados'),
        (109000004, 'Relatórios de CPF''s Margem Consignados', 'CPFs de margem importados')) as v(cd, nm, ds)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (106040020, 107051005, 106040030, 107050003, 107050004, 114000024, 107051010, 107051012,
                        107051011, 107051013, 109000004)
   and not exists (select 1 from segOperacaoVevev ov where ov.idOperacao = o.idOperacao and ov.idVevev = 1);

-- ---------------------------------------------------------------- a month of launches
insert into cardLancamento (dtLancamento, vlLancamento, idUsuarioLancamento, idFilialLancamento, nmOperadora, flPIN,
                            nnFonePIN, cdRV, cdCompraRVHub, cdNsuLote, dsMensagem, idBoleto)
select current_date - d + interval '9 hours' + (d % 7) * interval '1 hour', 10 + (d % 4) * 5,
       1, case when d % 3 = 0 then 2 else 1 end, (array['OI', 'TIM', 'CLARO', 'VIVO'])[1 + d % 4],
       case when d % 5 = 0 then null else false end, '(11)9' || lpad(d::text, 4, '0') || '-0000',
       'demo-mes-' || d, 'AUT-MES-' || d, 'NSU-MES-' || d, '', case when d > 20 then 900001 end
  from generate_series(1, 30) d
 where exists (select 1 from segUsuario where idPessoa = 1) and exists (select 1 from tbgFilial where idFilial = 2)
   and not exists (select 1 from cardLancamento l where l.cdRV = 'demo-mes-' || d);

-- A manual launch that sold a SIM chip: its stock movement goes back when the audit deletes it.
insert into estItem (nmItem) select 'CHIP PRÉ-PAGO' where not exists (select 1 from estItem where nmItem = 'CHIP PRÉ-PAGO');
insert into estItemLocal (idItem, idLocal, qtEstoque)
select i.idItem, l.idLocal, 20 from estItem i, estLocal l
 where i.nmItem = 'CHIP PRÉ-PAGO' and l.nmLocal = 'Almoxarifado Central'
   and not exists (select 1 from estItemLocal x where x.idItem = i.idItem and x.idLocal = l.idLocal);
with mov as (
    insert into estMovimento (idTipoMovimento, idItem, idLocal, idItemLocal, qtMovimento, dsMovimento, idUsuario)
    select t.idTipoMovimento, il.idItem, il.idLocal, il.idItemLocal, 1, 'demo-chip-recarga', 1
      from estItemLocal il join estItem i on i.idItem = il.idItem and i.nmItem = 'CHIP PRÉ-PAGO'
      join estTipoMovimento t on t.nmMovimento = 'Saída'
     where exists (select 1 from segUsuario where idPessoa = 1)
       and not exists (select 1 from estMovimento m where m.dsMovimento = 'demo-chip-recarga')
    returning idMovimento)
insert into cardLancamento (dtLancamento, vlLancamento, idUsuarioLancamento, idFilialLancamento, nmOperadora, flPIN,
                            cdRV, idMovimento)
select current_date + interval '8 hours', 15.00, 1, 1, 'CLARO', null, 'demo-chip', mov.idMovimento from mov;
update estItemLocal set qtEstoque = qtEstoque - 1
 where idItem = (select idItem from estItem where nmItem = 'CHIP PRÉ-PAGO')
   and exists (select 1 from cardLancamento where cdRV = 'demo-chip')
   and qtEstoque = 20;

-- ---------------------------------------------------------------- card protocols
insert into tvnProtocoloCardStatus (nmStatusCard)
select v.nm from (values ('ABERTO'), ('EM ANÁLISE'), ('ENTREGUE'), ('CANCELADO')) as v(nm)
 where not exists (select 1 from tvnProtocoloCardStatus s where s.nmStatusCard = v.nm);
insert into tvnProtocoloCard (nmCliente, cdCPF, idStatus, idUsuario, idFilial, dtCadastro)
select v.nm, v.cpf, s.idStatusCard, 1, v.f, localtimestamp - v.d * interval '1 day'
  from (values ('MARIA DAS DORES SILVA', '52998224725', 'ABERTO', 1, 1),
               ('JOSÉ CARLOS PEREIRA', '11144477735', 'EM ANÁLISE', 1, 3),
               ('ANTÔNIA FERREIRA LIMA', '39053344705', 'ENTREGUE', 2, 10)) as v(nm, cpf, st, f, d)
  join tvnProtocoloCardStatus s on s.nmStatusCard = v.st
 where exists (select 1 from segUsuario where idPessoa = 1) and exists (select 1 from tbgFilial where idFilial = v.f)
   and not exists (select 1 from tvnProtocoloCard p where p.cdCPF = v.cpf);

-- ---------------------------------------------------------------- payroll-loan catalogues
insert into tvnStatusAtendimento (idStatusAtendimento, nmStatusAtendimento) values
    (10, 'NOVA CONSULTA'), (12, 'EM ANÁLISE'), (13, 'RETORNO DA FILIAL'), (14, 'CELULAR INVÁLIDO'),
    (15, 'DOCUMENTOS VALIDADOS'), (16, 'Assinatura'), (17, 'CONTRATO ASSINADO'), (20, 'CANCELADA'),
    (21, 'PAGA'), (22, 'ARQUIVADA')
on conflict (idStatusAtendimento) do nothing;
insert into tvnTipoConsignado (idTipoConsignado, nmTipoConsignado) values
    (1, 'NOVO'), (6, 'CARTÃO BENEFÍCIO'), (11, 'PORTABILIDADE'), (12, 'REFINANCIAMENTO')
on conflict (idTipoConsignado) do nothing;
insert into tvnStatusFisico (idStatusFisico, nmStatusFisico) values (1, 'AGUARDANDO'), (2, 'PENDENTE'), (3, 'OK')
on conflict (idStatusFisico) do nothing;
insert into tvnTipoDocumento (idTipoDocumento, nmTipoDocumento, flDesativado, flNaoAssinaRG) values
    (1, 'RG', false, false), (2, 'COMPROVANTE DE RESIDÊNCIA', false, false), (3, 'EXTRATO BANCÁRIO', false, false),
    (11, 'USO INTERNO', false, false), (17, 'HISCON', false, false)
on conflict (idTipoDocumento) do nothing;
insert into tbgBanco (nmBanco, flDuvuzuDeduravo)
select v.nm, true from (values ('BANCO CONSIGNA DEMO'), ('BANCO PREVIDÊNCIA DEMO')) as v(nm)
 where not exists (select 1 from tbgBanco b where b.nmBanco = v.nm);

-- ---------------------------------------------------------------- consultations
insert into tvnConsulta (dtConsulta, idFilialUsuario, idUsuario, nmCliente, cdCPF, cdCelular, vlDisponivel,
                         idStatusAtendimento, dtNascimento, obsFilial, obsDaFilial, senhaINSS, flPrioridade)
select localtimestamp - v.d * interval '1 day', 1, 1, v.nm, v.cpf, v.cel, v.vl, v.st, v.nasc, v.obs, 'Cliente aposentado.',
       'demo-senha', v.st = 16
  from (values ('MARIA DAS DORES SILVA', '52998224725', '11987650010', 3000.00, 10, date '1955-04-12', 10, null),
               ('JOSÉ CARLOS PEREIRA', '11144477735', '11987650013', 4500.00, 13, date '1960-08-30', 12, 'Aguardando documentos.'),
               ('ANTÔNIA FERREIRA LIMA', '39053344705', '11987650014', 2000.00, 14, date '1958-01-20', 9, 'Celular não atende.'),
               ('FRANCISCO ALVES COSTA', '87748248800', '11987650016', 5200.00, 16, date '1952-11-02', 8, 'Enviar para assinatura.'),
               ('RAIMUNDA SOUZA DIAS', '71428793860', '11987650021', 1800.00, 21, date '1949-06-15', 30, 'Contrato pago.'))
       as v(nm, cpf, cel, vl, st, nasc, d, obs)
 where exists (select 1 from segUsuario where idPessoa = 1)
   and not exists (select 1 from tvnConsulta c where c.cdCPF = v.cpf);

-- History: created at 10, then the way to its status; the one at 16 waits for four days (the notice).
insert into tvnHistorico (idConsulta, dtHistorico, idStatusAnterior, idStatusAtual, idUsuario, idTipoAlteracao)
select c.idConsulta, c.dtConsulta, 10, 10, 1, 1 from tvnConsulta c
 where c.senhaINSS = 'demo-senha' and not exists (select 1 from tvnHistorico h where h.idConsulta = c.idConsulta);
insert into tvnHistorico (idConsulta, dtHistorico, idStatusAnterior, idStatusAtual, idUsuario, idTipoAlteracao)
select c.idConsulta, case when c.idStatusAtendimento = 16 then current_date - 4 + time '10:00'
                          when c.idStatusAtendimento = 21 then localtimestamp - interval '5 days'
                          else localtimestamp - interval '1 day' end,
       10, c.idStatusAtendimento, 1, 4
  from tvnConsulta c
 where c.senhaINSS = 'demo-senha' and c.idStatusAtendimento <> 10
   and (select count(*) from tvnHistorico h where h.idConsulta = c.idConsulta) = 1;

-- Proposals: accepted ones where the consultation went on, one open at 10 to be accepted on the screen.
insert into tvnContrato (idConsulta, nnContrato, dtInicio, idTabela, idStatusFisico, dsPendenciaFisico, cdContratoBanco,
                         idTipoContratoBanco, idStatusAtendimentoBanco, vlBrutoBanco, vlLiquidoBanco, vlParcelaBanco,
                         idTipoConsignado, nb1, nb2, dtAceite, idBanco)
select c.idConsulta, 'PROP-' || c.idConsulta, c.dtConsulta, 'TAB-84', 1, case when c.idStatusAtendimento = 13 then 'Falta assinatura na via física.' end,
       'CB' || c.idConsulta, case when c.idStatusAtendimento = 16 then 6 else 1 end,
       case c.idStatusAtendimento when 21 then 21 when 14 then 20 end,
       c.vlDisponivel, case when c.idStatusAtendimento = 14 then 0 else c.vlDisponivel * 0.9 end, c.vlDisponivel / 84,
       1, '1234567890', null, case when c.idStatusAtendimento <> 10 then c.dtConsulta + interval '1 day' end,
       (select min(b.idBanco) from tbgBanco b where b.flDuvuzuDeduravo)
  from tvnConsulta c
 where c.senhaINSS = 'demo-senha' and not exists (select 1 from tvnContrato t where t.idConsulta = c.idConsulta);

-- Files (rows of the demo; their objects are not in the storage).
insert into tvnArquivoConsulta (nmArquivo, dsTamanho, idConsulta, idTipoDocumento, idUsuarioEnvio, dtEnviado, flValido, dsRejeicao)
select '2601010900000000-' || v.nm, '120 KB', c.idConsulta, v.tipo, 1, c.dtConsulta, v.valido, v.rej
  from tvnConsulta c
  join (values (13, 17, 'hiscon.pdf', null::boolean, null), (13, 1, 'rg.pdf', true, null),
               (13, 2, 'residencia.pdf', false, 'Documento ilegível.'), (16, 17, 'hiscon.pdf', null, null),
               (16, 1, 'rg.pdf', true, null), (21, 1, 'rg.pdf', true, null)) as v(st, tipo, nm, valido, rej)
    on v.st = c.idStatusAtendimento
 where c.senhaINSS = 'demo-senha'
   and not exists (select 1 from tvnArquivoConsulta a where a.idConsulta = c.idConsulta);
insert into tvnArquivoContrato (nmArquivo, dsTamanho, idContrato, idUsuarioEnvio, flAssinado)
select '2601010900000000-contrato-assinado.pdf', '300 KB', t.idContrato, 1, true
  from tvnContrato t join tvnConsulta c on c.idConsulta = t.idConsulta
 where c.senhaINSS = 'demo-senha' and c.idStatusAtendimento = 21
   and not exists (select 1 from tvnArquivoContrato a where a.idContrato = t.idContrato);

-- ---------------------------------------------------------------- margins, loans and a notice read
insert into anMargemConsignado (idUsuarioRegistra, dtRegistro, dtLimite, cdCPF, vlMargem)
select 1, current_date, current_date + 60, v.cpf, null
  from (values ('52998224725'), ('11144477735'), ('39053344705')) as v(cpf)
 where exists (select 1 from segUsuario where idPessoa = 1)
   and not exists (select 1 from anMargemConsignado m where m.cdCPF = v.cpf and m.idUsuarioRegistra = 1);
insert into anEmprestimoConsignado (idUsuarioRegistro, dtRegistro, cdCPF, vlEmprestimo, dtEmprestimo)
select 1, localtimestamp, v.cpf, v.vl, current_date - v.d
  from (values ('52998224725', 2500.00, 3), ('87748248800', 4100.00, 10)) as v(cpf, vl, d)
 where exists (select 1 from segUsuario where idPessoa = 1)
   and not exists (select 1 from anEmprestimoConsignado e where e.cdCPF = v.cpf);
insert into anConsignadoLeitura (dtLeitura, idUsuarioLer, idContrato, cdCPF, vlMargem)
select localtimestamp - interval '2 days', 1, (select idContrato from cntContrato where cdContrato = 10002), '52998224725', 0
 where exists (select 1 from segUsuario where idPessoa = 1) and exists (select 1 from cntContrato where cdContrato = 10002)
   and not exists (select 1 from anConsignadoLeitura l where l.cdCPF = '52998224725');
