-- The moving screen's left list read a page at a time in contract number order: the unboxed contracts by
-- number and key, so each page starts right after the last line shown.
create index if not exists ix_cntContrato_semCaixa_numero on cntContrato (cdContrato, idContrato) where idCaixa is null;
