-- The back office's contractual-change viewer lists, for each dependant change, the reason a dependant
-- leaves the contract; the column is there for the change rows that carry one (empty otherwise).
alter table cpdAlteraDependente add column if not exists dsJustificativa varchar(250);
