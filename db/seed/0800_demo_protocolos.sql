-- Demo data of the internal protocols and of the checks after login (administrator = person 1, branch 1).
insert into cntParametro (idParametro, nmParametro, dsParametro, vlInteger) overriding system value values
    (9044, 'Pendências de Aceite - Avisos Permitidos', 'Quantas vezes o aviso de pendências pode ser visto', 3),
    (9239, 'Pendências de Aceite - Minutos de Uso', 'Minutos de uso quando há pendências de aceite', 30)
on conflict (idParametro) do nothing;
insert into cntParametro (idParametro, nmParametro, dsParametro, vlTexto) overriding system value values
    (8979, 'Expediente - Tempo Extra Máximo', 'Maior tempo extra que pode ser solicitado (hh:mm)', '04:00')
on conflict (idParametro) do nothing;

insert into proDestino (idDestino, nmDestino) overriding system value values
    (1, 'Sistemas'), (2, 'Infraestrutura'), (3, 'Equipe de TI (interno)')
on conflict do nothing;
select setval(pg_get_serial_sequence('prodestino', 'iddestino'), greatest(3, (select max(idDestino) from proDestino)));

insert into proAssuntoDestino (idAssunto, dsAssunto, idDestino) overriding system value values
    (1, 'Erro no sistema', 1), (2, 'Nova funcionalidade', 1), (3, 'Relatório', 1),
    (4, 'Impressora', 2), (5, 'Rede e internet', 2), (6, 'Computador', 2)
on conflict do nothing;
select setval(pg_get_serial_sequence('proassuntodestino', 'idassunto'), greatest(6, (select max(idAssunto) from proAssuntoDestino)));

insert into proEquipamento (nnTombamentoQor) values ('TI-000123');

insert into proProtocolo (nnProtocolo, dtProtocolo, dsTitulo, dsEMail, dsTelefone, dsSolicitacao, idSolicitante, idFilial,
                          idStatusSolicitacao, idStatusProducao, idAssunto, flRejeicaoLida)
select coalesce((select max(nnProtocolo) from proProtocolo), 0) + n, localtimestamp - (n || ' days')::interval, t, e, f, s,
       1, 1, ss, sp, a, false
  from (values
    (1, 'Relatório de caixa não totaliza', 'admin@tessar.local', '(62) 3222-1000',
        'O relatório de caixa do dia não mostra o total geral no rodapé.', 2, 6, 3),
    (2, 'Impressora da recepção sem rede', 'admin@tessar.local', '(62) 3222-1000',
        'A impressora da recepção não aparece na rede desde ontem.', 1, 1, 4),
    (3, 'Campo de CPF no cadastro', 'admin@tessar.local', '(62) 3222-1000',
        'Pedimos um aviso quando o CPF já estiver cadastrado.', 3, 14, 2)
  ) as v(n, t, e, f, s, ss, sp, a);

insert into proHistorico (dtHistorico, dsHistorico, idUsuario, idProtocolo, idEquipamento)
select P.dtProtocolo + interval '2 hours', 'Correção publicada na versão de homologação.', 1, P.idProtocolo, null
  from proProtocolo P where P.dsTitulo = 'Relatório de caixa não totaliza';
insert into proHistorico (dtHistorico, dsHistorico, idUsuario, idProtocolo, idEquipamento)
select P.dtProtocolo + interval '1 hour', 'Equipamento verificado no local.', 1, P.idProtocolo,
       (select min(idEquipamento) from proEquipamento)
  from proProtocolo P where P.dsTitulo = 'Impressora da recepção sem rede';

-- A message for the whole head office, in circulation for a month.
insert into tbgMensagem (dsTitulo, dsMensagem, nnTipoMensagem, dtInicioCirculacao, dtFimCirculacao, flAtiva)
values ('Bem-vindo ao Quorvane', 'As mensagens da administração aparecem aqui depois do login.' || chr(10) ||
        'Use "Marcar como lida" para não vê-la novamente.', 3, current_date, current_date + 30, true);
insert into tbgDestinatarioMensagem (idMensagem, idFilial)
select max(idMensagem), 1 from tbgMensagem;

-- A vehicle transfer waiting for the administrator's acceptance (notice only, no usage limit).
insert into segVisibilidadeFilial (idUsuario, idFilial) values (1, 1) on conflict do nothing;
insert into frtVeiculo (nnVeiculo, dsPlaca) values ('07', 'QVR2A26');
insert into frtTransferenciaVeiculo (idVeiculo, idFilialSaida, idFilialEntrada, dsTransferencia, dtTransferencia)
select max(idVeiculo), 2, 1, 'Carro de apoio para a matriz', localtimestamp - interval '1 day' from frtVeiculo;
insert into segUsuarioBloqueioAvisos (idUsuario, idTipoAviso, flApenasNotifica) values (1, 2, true);
