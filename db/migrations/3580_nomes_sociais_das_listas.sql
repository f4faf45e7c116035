-- The social names the contract lists show (a person's name shown is its social name when not blank, else
-- its name, as vwPessoa gives it) in an index of their own: it holds only the persons who have one, so a list
-- that looks up a page of persons learns from a few pages that stay cached that most have none, and takes
-- the social name of those who have one from the index itself.
create index if not exists ix_tbgPessoaFisica_nomeSocialExibido on tbgPessoaFisica (idPessoa) include (dsNomeSocial)
    where trim(dsNomeSocial) <> '';
