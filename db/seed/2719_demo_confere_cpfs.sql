-- Last check of the demo data: no CPF belongs to two persons (the person registry refuses a repeated one,
-- and a sale turned into a contract takes the person of its CPF), and no sale carries the CPF of a person
-- of another name. Loading stops here, naming the CPF, when one does.
do $$
declare
    r record;
begin
    select X.cpf, string_agg(X.idPessoa::text || ' ' || X.nome, ', ' order by X.idPessoa) as quem into r
      from (select P.idPessoa, P.nmPessoa as nome, regexp_replace(P.cdCPF, '\D', '', 'g') as cpf from tbgPessoa P
            union
            select P.idPessoa, P.nmPessoa, regexp_replace(F.cdCPF, '\D', '', 'g')
              from tbgPessoaFisica F join tbgPessoa P on P.idPessoa = F.idPessoa) X
     where length(X.cpf) = 11
     group by X.cpf
    having count(distinct X.idPessoa) > 1
     order by X.cpf limit 1;
    if found then
        raise exception 'Dados de demonstração: o CPF % pertence a mais de uma pessoa (%).', r.cpf, r.quem;
    end if;

    select V.idVenda, V.nmCliente, V.cdCPF, P.nmPessoa into r
      from comVenda V
      join tbgPessoa P on regexp_replace(P.cdCPF, '\D', '', 'g') = regexp_replace(V.cdCPF, '\D', '', 'g')
     where length(regexp_replace(V.cdCPF, '\D', '', 'g')) = 11
       and upper(trim(P.nmPessoa)) <> upper(trim(V.nmCliente))
     order by V.idVenda limit 1;
    if found then
        raise exception 'Dados de demonstração: a venda % (%) tem o CPF % de outra pessoa (%).',
            r.idVenda, r.nmCliente, r.cdCPF, r.nmPessoa;
    end if;
end $$;
