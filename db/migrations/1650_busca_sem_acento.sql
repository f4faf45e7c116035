-- The contract searches by name (holder, dependant, the contract picker's name and social name) compare
-- without case or accent: prefix indexes over fnSemAcento, which a like 'x%' with a known value uses.
create index if not exists ix_tbgPessoa_nome_prefixo_sem_acento
    on tbgPessoa (fnSemAcento(nmPessoa) text_pattern_ops);
create index if not exists ix_tbgPessoaFisica_social_prefixo_sem_acento
    on tbgPessoaFisica (fnSemAcento(dsNomeSocial) text_pattern_ops) where dsNomeSocial is not null;

create table if not exists segRotinaPrograma (nmRotina varchar(63) primary key);
insert into segRotinaPrograma (nmRotina) values ('fnsemacento') on conflict do nothing;
