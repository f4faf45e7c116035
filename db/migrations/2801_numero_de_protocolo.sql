-- Protocol numbers come from a sequence: drawing one takes no lock, so a transaction left open after a
-- protocol's insert holds nobody else's protocol. The number is always the server's (the caller's one is
-- ignored), positive, and above every number stored; new numbers are unique.
create sequence if not exists seqProtocoloNumero;
select setval('seqProtocoloNumero', greatest(1, coalesce((select max(nnProtocolo) from proProtocolo), 0)),
              exists (select 1 from proProtocolo where nnProtocolo >= 1));

do $$
begin
    if not exists (select 1 from proProtocolo where nnProtocolo is not null group by nnProtocolo having count(*) > 1) then
        create unique index if not exists ux_proProtocolo_nnProtocolo on proProtocolo (nnProtocolo);
    end if;
end $$;
alter table proProtocolo drop constraint if exists proprotocolo_nnprotocolo_positivo;
alter table proProtocolo add constraint proprotocolo_nnprotocolo_positivo check (nnProtocolo > 0) not valid;

-- The next protocol number: the sequence's, moved past any number stored some other way.
create or replace function fnProximoNumeroProtocolo() returns integer
language plpgsql as $$
declare
    v_numero integer := nextval('seqProtocoloNumero');
    v_maior integer;
begin
    select max(nnProtocolo) into v_maior from proProtocolo;
    if v_maior >= v_numero then
        perform setval('seqProtocoloNumero', v_maior);
        v_numero := nextval('seqProtocoloNumero');
    end if;
    return v_numero;
end $$;

insert into segRotinaInterna (nmRotina) values ('fnproximonumeroprotocolo') on conflict do nothing;

create or replace function spiproprotocolo2(p_nnprotocolo integer, p_dtprotocolo timestamp without time zone, p_dstitulo character varying, p_dsemail character varying, p_dstelefone character varying, p_dssolicitacao text, p_idsolicitante integer, p_idfilial integer, p_idstatussolicitacao integer, p_idstatusproducao integer, p_dtprevisao timestamp without time zone, p_dtconclusao timestamp without time zone, p_nmresponsavel character varying, p_idassunto integer, p_flrejeicaolida boolean, out p_idprotocolo integer, out p_retorno integer)
returns record
language plpgsql
as $$
declare
    v_id integer := fnUsuarioObrigatorio();
begin
    if v_id is null or p_idAssunto is null or coalesce(trim(p_dsTitulo), '') = ''
       or coalesce(trim(p_dsSolicitacao), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into proProtocolo (nnProtocolo, dtProtocolo, dsTitulo, dsEMail, dsTelefone, dsSolicitacao, idSolicitante,
                              idFilial, idStatusSolicitacao, idStatusProducao, dtPrevisao, dtConclusao, nmResponsavel,
                              idAssunto, flRejeicaoLida)
    values (fnProximoNumeroProtocolo(), coalesce(p_dtProtocolo, localtimestamp), left(p_dsTitulo, 50), left(p_dsEMail, 50),
            left(p_dsTelefone, 30), p_dsSolicitacao, v_id, p_idFilial, coalesce(p_idStatusSolicitacao, 1),
            coalesce(p_idStatusProducao, 1), p_dtPrevisao, p_dtConclusao, p_nmResponsavel, p_idAssunto,
            coalesce(p_flRejeicaoLida, false))
    returning idProtocolo into p_idProtocolo;
    p_Retorno := p_idProtocolo;
end $$;
