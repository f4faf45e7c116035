-- cntFatura carried the same index twice, (idPessoaBaixa, dtPago), under two names: every invoice written or
-- settled kept both up to date. The older one stays.
drop index if exists ix_cntFatura_pessoaBaixa;
