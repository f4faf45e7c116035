-- The contract window's name list looks up, for each key of a page, its contract, the holder, and for the
-- dependant kinds the dependant's row and person, each by its primary key: a page of 100 dependants is some 600
-- probes, each one the index and then the table's page. These indexes hold, beside the key, the columns the list
-- shows of those rows, so each probe ends in the index (an index-only scan): half the pages read per row, and the
-- index pages, denser than the tables', stay cached longer.
create index if not exists ix_cntContrato_lista on cntContrato (idContrato)
    include (cdContrato, idPessoa, idLogradouroReside, nnEnderecoReside, idFilial, idStatus);
create index if not exists ix_cntDependente_lista on cntDependente (idContrato, idPessoa) include (sqDependente, idParentesco);
create index if not exists ix_tbgPessoa_nomePorChave on tbgPessoa (idPessoa) include (nmPessoa);
