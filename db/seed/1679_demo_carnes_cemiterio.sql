-- Demo rows of the cemetery booklets: the rights of the global launch and of the print files, a cemetery
-- branch, payment standings, maintenance plans, protocol types, booklet messages, three cemetery
-- contracts with a booklet file ready for the print shop, and a file of the follow-up report with its PDF.

insert into segOperacao (cdOperacao, nmOperacao, dsOperacao, idSistema)
select v.cd, v.nm, v.ds, (select min(idSistema) from segSistema)
  from (values (106030000, 'Lançamento Global Cemitério', 'Lança os carnês de manutenção de muitos contratos do cemitério'),
               (106042000, 'Salvar Arquivos do Cemitério', 'Grava os arquivos da gráfica dos carnês do cemitério')) v(cd, nm, ds)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);

insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (106030000, 106042000)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev ov where ov.idOperacao = o.idOperacao and ov.idVevev = 1);

insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) overriding system value values (2, 'CEMITÉRIO')
on conflict do nothing;
insert into tbgFilial (idFilial, nmFilial, idEmpresa, idRamoDeAtividade, cdTelefones, cdCNPJ, dsAbreviacao, idLogradouro,
                       nnEndereco, idFilialAdministrativa, idRegional, idTipoFilial, idCoordenador)
select 1679, 'CEMITÉRIO PARQUE DA SAUDADE', 1, 2, '(85) 3000-1679', '11222333000343', 'CPS', F.idLogradouro,
       F.nnEndereco, F.idFilialAdministrativa, F.idRegional, F.idTipoFilial, F.idCoordenador
  from tbgFilial F where F.idFilial = 1
on conflict do nothing;

insert into cntStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) overriding system value values
    (1, 'ADIMPLENTE'), (2, 'INADIMPLENTE ATÉ 3 MESES'), (3, 'EM ACORDO'), (4, 'CANCELADO'), (9, 'NOVO')
on conflict do nothing;
select setval(pg_get_serial_sequence('cntstatusadimplencia', 'idstatusadimplencia'),
              greatest(9, (select max(idStatusAdimplencia) from cntStatusAdimplencia)));

insert into cmtPlanoManutencao (idPlanoManutencao, nmPlanoManutencao, vlParcela, vlParcelaUnica, vlParcelaNova,
                                vlParcelaUnicaNova, flPreventivo) overriding system value values
    (1, 'MANUTENÇÃO JAZIGO SIMPLES', 22.00, 220.00, 24.50, 245.00, false),
    (2, 'MANUTENÇÃO JAZIGO DUPLO', 35.00, 350.00, 38.00, 380.00, false),
    (3, 'PREVENTIVO FAMÍLIA', 18.00, 180.00, 19.90, 199.00, true)
on conflict do nothing;
select setval(pg_get_serial_sequence('cmtplanomanutencao', 'idplanomanutencao'),
              greatest(3, (select max(idPlanoManutencao) from cmtPlanoManutencao)));

insert into cmtTipoProtocolo (idTipoProtocolo, nmTipoProtocolo) overriding system value values
    (1, 'PROTOCOLO SIMPLES'), (2, 'AVISO DE RECEBIMENTO')
on conflict do nothing;
select setval(pg_get_serial_sequence('cmttipoprotocolo', 'idtipoprotocolo'),
              greatest(2, (select max(idTipoProtocolo) from cmtTipoProtocolo)));

insert into cntParametro (nmParametro, vlTexto)
select v.n, v.t from (values ('CARNÊ CEMITÉRIO - Mensagem 1', 'Mantenha seu jazigo em dia.'),
                             ('CARNÊ CEMITÉRIO - Mensagem 2', 'Pague na secretaria do cemitério ou no banco.'),
                             ('CARNÊ CEMITÉRIO - Mensagem 3', 'Dúvidas: (85) 3000-1679'),
                             ('CARNÊ CEMITÉRIO - Mensagem 4', 'Obrigado pela confiança.')) v(n, t)
 where not exists (select 1 from cntParametro P where P.nmParametro = v.n);

insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) overriding system value values
    (16791, 'Helena Prado Vasconcelos', '37205031605', true),
    (16792, 'Otávio Nunes Cardoso', '28625587887', true),
    (16793, 'Lívia Campos Teixeira', '36581138983', true)
on conflict do nothing;

insert into CmtContrato (idContrato, cdContrato, idFilial, idPessoa, idLogradouro, nnEndereco, idPlanoManutencao,
                         idStatusAdimplencia, flViaBoleto, dtAquisicaoJazigo, dtDefinicaoJazigo)
select v.id, v.cd, 1679, v.p, (select idLogradouro from tbgFilial where idFilial = 1), v.nn, v.plano, 1, v.boleto,
       date '2015-06-01', date '2015-06-01'
  from (values (16791, 1201, 16791, '45', 1, true), (16792, 1202, 16792, '120', 2, false),
               (16793, 1203, 16793, '7', 3, false)) v(id, cd, p, nn, plano, boleto)
 where not exists (select 1 from CmtContrato C where C.idContrato = v.id);
select setval(pg_get_serial_sequence('tbgfilial', 'idfilial'), greatest(1679, (select max(idFilial) from tbgFilial)));
select setval(pg_get_serial_sequence('tbgpessoa', 'idpessoa'), greatest(16793, (select max(idPessoa) from tbgPessoa)));
select setval(pg_get_serial_sequence('cmtcontrato', 'idcontrato'), greatest(16793, (select max(idContrato) from CmtContrato)));
insert into cmtJazigo (idContrato, cdJazigo)
select v.c, v.j from (values (16791, 'Q03-L12'), (16792, 'Q07-L01')) v(c, j)
 where not exists (select 1 from cmtJazigo J where J.idContrato = v.c);
insert into CmtEvento (idContrato, dsEvento)
select 16793, 'Sepultamento' where not exists (select 1 from CmtEvento where idContrato = 16793);

-- This year's booklet of the first contract, filed in a booklet file of twelve invoices per contract.
insert into cntArquivoCarne (idArquivo, nmArquivo, nnAnoCompetencia, nnRemessa, flImpresso, idFilial, dtGeracao)
overriding system value
select 16790, 'CMPSAU12_01.C01', extract(year from current_date)::integer, 1, false, 1679, localtimestamp
 where not exists (select 1 from cntArquivoCarne where idArquivo = 16790);
select setval(pg_get_serial_sequence('cntarquivocarne', 'idarquivo'),
              greatest(16790, (select max(idArquivo) from cntArquivoCarne)));
insert into cmtCarne (idCarne, idContrato, nmLoginConectado) overriding system value
select 16790, 16791, 'DEMO' where not exists (select 1 from cmtCarne where idCarne = 16790);
select setval(pg_get_serial_sequence('cmtcarne', 'idcarne'), greatest(16790, (select max(idCarne) from cmtCarne)));
with novas as (
    insert into cntFatura (cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura, idArquivo)
    select to_char(d, 'MM/YYYY'), cast(d as date) + 9, 22.00, false, 10, 16790
      from generate_series(date_trunc('year', current_date), date_trunc('year', current_date) + interval '11 months',
                           interval '1 month') d
     where not exists (select 1 from cmtFaturaCarne where idCarne = 16790)
    returning idFatura)
insert into cmtFaturaCarne (idCarne, idFatura) select 16790, idFatura from novas;
insert into cmtContratoPDFGerado (idContrato, idArquivo)
select 16791, 16790 where not exists (select 1 from cmtContratoPDFGerado where idArquivo = 16790);
