-- The back office's queue counts, for each catch-up sale, the contract's plan invoices that fell due before
-- the sale and were paid on or after its day: such an invoice was paid after its due date. Those are a small
-- part of a contract's invoices; this index holds only them, read by contract, instead of every paid plan
-- invoice of the contract.
create index if not exists ix_cntFatura_mensalidade_paga_em_atraso on cntFatura (idContrato, dtVencimento) include (dtPago)
    where idTipoFatura = 2 and not flExcluida and dtPago > dtVencimento;
