-- Demo of the counter top-up sales: the operation codes, the operators and products, a branch with
-- provider credentials, open launches and the parameters of the sale window.

insert into segOperacao (cdOperacao, nmOperacao, dsOperacao, idSistema)
select v.cd, v.nm, v.ds, 1
  from (values
        (114000035, 'Recarga de Celular', 'Venda de recargas pelo provedor REST'),
        (114000042, 'Consulta de Valores e DDD para Recargas', 'Lista de produtos e DDDs do provedor'),
        (109000005, 'Atualizar Lista de Valores', 'Atualização do catálogo de recargas'),
        (109000006, 'Definir Filiais Recargas RV', 'Permissão das filiais para recargas'),
        (109000023, 'Liberação Filial Lançamento(Qualquer Operadora)', 'Filiais que lançam qualquer operadora'),
        (107051016, 'Recargas RedeTrel', 'Venda de recargas pelo serviço SOAP'),
        (107050002, 'Recargas RV', 'Venda de recargas pelo serviço de formulário'),
        (106040041, 'Lançamento de Recargas', 'Lançamento manual de recargas'),
        (106040030, 'Auditoria de Recargas', 'Auditoria dos lançamentos de recargas'),
        (106040050, 'Boletos Tavoro Negócios', 'Geração dos boletos das filiais')) as v(cd, nm, ds)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (114000035, 114000042, 109000005, 109000006, 109000023, 107051016, 107050002, 106040041,
                        106040030, 106040050)
   and not exists (select 1 from segOperacaoVevev ov where ov.idOperacao = o.idOperacao and ov.idVevev = 1);

-- Parameters of the sale window and the catalogue branch (the demo's main branch).
insert into cntParametro (nmParametro, vlTexto)
select 'Chave Filiação RV Hub', 'DEMO-AFILIACAO-0001'
 where not exists (select 1 from cntParametro where nmParametro = 'Chave Filiação RV Hub');
insert into cntParametro (nmParametro, vlReal)
select 'ONDRELA - Valor Minimo para gerar boleto', 150
 where not exists (select 1 from cntParametro where nmParametro = 'ONDRELA - Valor Minimo para gerar boleto');
insert into cntParametro (nmParametro, vlInteger)
select 'RECARGAS RV - Filial do Catálogo', 1
 where not exists (select 1 from cntParametro where nmParametro = 'RECARGAS RV - Filial do Catálogo');

-- The main branch sells through the provider (invented credentials); the other has no permission yet.
update tbgFilial set flPermiteRecarga = true, client_id = 'demo-filial-matriz', nmLojaRV = 'LOJA DEMO MATRIZ',
                     flPermiteLancamentoRecarga = true
 where idFilial = 1 and coalesce(client_id, '') = '';
insert into tbgFilialSegredo (idFilial, client_secret)
select 1, 'demo-segredo-matriz' where exists (select 1 from tbgFilial where idFilial = 1)
on conflict (idFilial) do nothing;

-- Operators and their products.
insert into cardOperadora (cdOperadora, nmOperadora, dtConsulta, flPIN, flTV, flRecarga, flSorteio)
select '', v.nm, current_date - 1, v.pin, v.tv, v.cel, v.sorteio
  from (values ('OI', false, false, true, false), ('TIM', false, false, true, false),
               ('CLARO', false, false, true, false), ('VIVO', false, false, true, false),
               ('GOOGLE PLAY', true, false, false, false), ('SKY', false, true, false, false),
               ('TELE SENA', false, false, false, true)) as v(nm, pin, tv, cel, sorteio)
 where not exists (select 1 from cardOperadora o where o.nmOperadora = v.nm);

insert into cardProdutos (idOperadora, cdProduto, nmProduto, vlProduto, flPIN)
select o.idOperadora, v.cd, v.nm, v.vl, v.pin
  from (values ('OI', 'OI15', 'OI R$ 15', 15.00, false), ('OI', 'OI20', 'OI R$ 20', 20.00, false),
               ('TIM', 'TIM15', 'TIM R$ 15', 15.00, false), ('TIM', 'TIM30', 'TIM R$ 30', 30.00, false),
               ('CLARO', 'CLA20', 'CLARO R$ 20', 20.00, false), ('VIVO', 'VIV25', 'VIVO R$ 25', 25.00, false),
               ('GOOGLE PLAY', 'GPL30', 'GOOGLE PLAY R$ 30', 30.00, true),
               ('SKY', 'SKY50', 'SKY PRE R$ 50', 50.00, false),
               ('TELE SENA', 'TSN10', 'TELE SENA R$ 10', 10.00, true)) as v(op, cd, nm, vl, pin)
  join cardOperadora o on o.nmOperadora = v.op
 where not exists (select 1 from cardProdutos p where p.cdProduto = v.cd);

-- Open launches of the administrator at the main branch (one manual) and one billed.
insert into cardLancamento (dtLancamento, vlLancamento, idUsuarioLancamento, idFilialLancamento, nmOperadora, flPIN,
                            nnFonePIN, cdRV, cdCompraRVHub, cdNsuLote, dsMensagem, idBoleto)
select localtimestamp - v.ha * interval '1 hour', v.vl, 1, 1, v.op, v.pin, v.fone, v.rv, v.aut, v.nsu, '', v.boleto
  from (values (2, 20.00, 'OI', false, '(11)98888-7777', 'demo-tx-0001', 'AUT0001', 'NSU0001', null::integer),
               (1, 30.00, 'TIM', false, '(11)97777-6666', 'demo-tx-0002', 'AUT0002', 'NSU0002', null),
               (1, 30.00, 'GOOGLE PLAY', true, '1234-5678-9012', 'demo-tx-0003', 'AUT0003', 'LOTE01', null),
               (3, 15.00, 'CLARO', false, '(11)96666-5555', 'demo-tx-0004', 'AUT0004', 'NSU0004', 900001))
       as v(ha, vl, op, pin, fone, rv, aut, nsu, boleto)
 where exists (select 1 from segUsuario where idPessoa = 1)
   and not exists (select 1 from cardLancamento l where l.cdRV = v.rv);
insert into cardLancamento (dtLancamento, vlLancamento, idUsuarioLancamento, idFilialLancamento, nmOperadora, flPIN)
select current_date, 10.00, 1, 1, 'VIVO', null
 where exists (select 1 from segUsuario where idPessoa = 1)
   and not exists (select 1 from cardLancamento l where l.flPIN is null and l.nmOperadora = 'VIVO');
