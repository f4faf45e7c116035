-- Printing the back office's card requests: the dependants a contractual change asks to print on the
-- card, and the card's validity set when the back office prints it.

-- A dependant included or renamed by a contractual change that the branch wants on the member card.
alter table cpdAlteraDependente add column if not exists flImprimeNoCartao boolean not null default false;

-- The validity of a request's card, set when the back office prints it: a card without a validity, or
-- with one already past, is valid for a year from the server's date; a future validity is kept.
create or replace function SPUcpdCartaoValidade(p_idSolicitacao integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[104240000], 'Sem permissão para atender solicitações das filiais!') then
        return;
    end if;
    if not exists (select 1 from cpdSolicitacao S where S.idSolicitacao = p_idSolicitacao and S.idOperacao = 2) then
        perform fnAvisa('Solicitação de cartão não encontrada.');
        return;
    end if;
    update cpdCartao
       set dtValidade = (current_date + interval '1 year')::date
     where idSolicitacao = p_idSolicitacao
       and (dtValidade is null or dtValidade < current_date);
    p_Retorno := 1;
end $$;

create table if not exists segRotinaPrograma (nmRotina varchar(63) primary key);
insert into segRotinaPrograma (nmRotina) values ('spucpdcartaovalidade') on conflict do nothing;
