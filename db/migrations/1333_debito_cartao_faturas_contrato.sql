-- The contract window's invoices page reads each invoice's automatic debit and card straight from the
-- debit and card-recurrence tables in its own query; the placeholder functions that stood for them
-- before those tables existed returned nothing and have no other reader.
drop function if exists fnUltimoDebitoUnificado(integer);
drop function if exists fnCartaoFatura(integer, timestamp);
