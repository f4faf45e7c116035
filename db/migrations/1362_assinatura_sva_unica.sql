-- One way to record a value-added subscription: the sale's import now calls the same procedure as the
-- partner client, so the other signature goes.
drop function if exists SPIfisSVAAssinatura(integer, integer, integer, varchar);
