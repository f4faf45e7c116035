-- Indexes created twice under two names: each table kept both, and every insert, update and delete of those
-- tables wrote both. The planner uses either one alike, so the later copy of each goes.
drop index if exists ix_cmtCarne_contrato;
drop index if exists ix_cmtJazigo_contrato;
drop index if exists ix_cpdAditivo_idSolicitacao;
drop index if exists ix_cpdAlteracaoContratual_idSolicitacao;
drop index if exists ix_cpdCarne_idSolicitacao;
drop index if exists ix_cpdSolicitacao_dtSolicitacao;
