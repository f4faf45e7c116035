-- The after-sales and telemarketing reports: the position's name as registered in the work card, and
-- the indexes of the reports' joins.

-- The name of a position in the work card, listed by the auditor-position filter.
alter table dbFolha.folCargo add column if not exists nmCtps varchar(100);

-- Sales by period, after-sales records by finishing date and attendant, SMS updates by user.
create index if not exists ix_comVenda_dtVenda on comVenda (dtVenda);
create index if not exists ix_comPosVenda_dtFinalizado on comPosVenda (dtFinalizado);
create index if not exists ix_comPosVenda_idUsuario on comPosVenda (idUsuario);
create index if not exists ix_cntAtualizacaoContatoSms_usuario on cntAtualizacaoContatoSms (idUsuario, dtRegistro);
create index if not exists ix_cntFatura_contrato_tipo_vencimento on cntFatura (idContrato, idTipoFatura, dtVencimento);
