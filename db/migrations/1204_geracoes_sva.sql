-- Value-added services carry the three generations of their cost and sale price, as the plans do; the
-- price export lists them beside the plans' prices.
alter table fisSVA add column if not exists vlCustoAntigo numeric(15,2) not null default 0;
alter table fisSVA add column if not exists vlCustoNovo numeric(15,2) not null default 0;
alter table fisSVA add column if not exists vlVendaAntigo numeric(15,2) not null default 0;
alter table fisSVA add column if not exists vlVendaNovo numeric(15,2) not null default 0;
comment on column fisSVA.vlCustoAntigo is 'Cost of the previous price year.';
comment on column fisSVA.vlCustoNovo is 'Cost of the next price year.';
comment on column fisSVA.vlVendaAntigo is 'Sale price of the previous price year.';
comment on column fisSVA.vlVendaNovo is 'Sale price of the next price year.';
