-- The feedback registration window checks that an altered feedback was not changed since it was loaded.
insert into segVersaoTabela (nmTabela, cdOperacoes) values ('conConveniadoFeedBack', array[109000151])
on conflict (nmEsquema, nmTabela) do update set cdOperacoes = excluded.cdOperacoes;
