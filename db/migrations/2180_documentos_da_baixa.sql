-- The payments' invoices and the invoices' documents as the desk reports read them, and the indexes of
-- the reads by reception date and by payment date.

-- Each payment with every invoice it settled.
create or replace view vwPagamentos as
select FP.idPagamento, FP.idFatura
  from tbgFaturaPagamento FP;

-- The document an invoice belongs to: its caption by type and its code (contract, order, sale ...).
create or replace view vwDocumentoFatura as
select V.idFatura, V.TipoDocumento as dsCodigoDocumento, V.Documento
  from vwCodTipoFatura V;

create index if not exists ix_cntBoletosRecebidos_dtInclusao on cntBoletosRecebidos (dtInclusao);
create index if not exists ix_tbgPagamento_dtPagamento on tbgPagamento (dtPagamento);
