-- The value-added services registry keeps the row version of the record it alters: the version check
-- answers only for tables listed with the codes that may save them, so fisSVA is listed with the
-- registry's code (unlisted, every save was refused as a changed row).
insert into segVersaoTabela (nmTabela, cdOperacoes) values ('fisSVA', array[102031700])
on conflict (nmEsquema, nmTabela) do update set cdOperacoes = excluded.cdOperacoes;
