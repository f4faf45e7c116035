-- The back office's queue: the request view with the add-on of the request and the status computed in
-- one pass, the attendance-in-progress mark, and the indexes the queue's joins use.

-- The same columns as before, in the same order; idCpdAditivo is the request's add-on row (the first one),
-- and the status is worked out from the rejections counted once.
create or replace view vwcpdSolicitacao as
select S.idSolicitacao, S.idContrato, S.idFilial, S.idUsuarioSolicita, S.idOperacao, S.qtOperacao, S.dtSolicitacao,
       S.dtAtendida, S.idUsuarioAtende, S.dtRetorno, S.dsRetorno, S.nmSolicitante, S.cdDocumentoSolicitante,
       S.flAtendendo, S.tempoAtendimento, S.idFilialAdm,
       R.qtRejeicoes,
       (select min(A.idCpdAditivo) from cpdAditivo A where A.idSolicitacao = S.idSolicitacao) as idCpdAditivo,
       case when S.dtAtendida is null then
                 case when S.dtRetorno is not null then 2 when R.qtRejeicoes > 0 then 3 else 0 end
            when S.idOperacao = 1 then fnStatusSolicitacaoCPD(S.idSolicitacao)
            when R.qtRejeicoes > 0 and S.dtRetorno is not null then 3
            else 1
       end as idStatusSolicitacao
  from cpdSolicitacao S
  cross join lateral (select count(*)::integer as qtRejeicoes from cpdRejeicao RJ
                       where RJ.idSolicitacao = S.idSolicitacao and RJ.dtRetificada is null) R;

create index if not exists ix_cpdSolicitacao_dtSolicitacao on cpdSolicitacao (dtSolicitacao);
create index if not exists ix_cpdAditivo_idSolicitacao on cpdAditivo (idSolicitacao);
create index if not exists ix_cpdAlteracaoContratual_idSolicitacao on cpdAlteracaoContratual (idSolicitacao);
create index if not exists ix_cpdCarne_idSolicitacao on cpdCarne (idSolicitacao);
create index if not exists ix_cpdCartao_idSolicitacao on cpdCartao (idSolicitacao);
create index if not exists ix_comFaturaVenda_idVenda on comFaturaVenda (idVenda);
create index if not exists ix_segUsuarioVevev_pessoa on segUsuarioVevev (idPessoa, idVevev);

-- The attendance-in-progress mark: set (1) while a request is in a viewer or being printed, cleared (0)
-- when that ends. Only back-office users of the queue may change it; the author is the session's user.
create or replace function SPUcpdAtendeSolicitacao2(p_idSolicitacao integer, p_flAtendendo integer, p_idUsuario integer,
                                                    out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[104240000], 'Sem permissão para atender solicitações!') then
        return;
    end if;
    if p_flAtendendo is null or p_flAtendendo not in (0, 1) then
        perform fnAvisa('Marca de atendimento inválida!');
        return;
    end if;
    update cpdSolicitacao set flAtendendo = (p_flAtendendo = 1) where idSolicitacao = p_idSolicitacao;
    if not found then
        perform fnAvisa('Solicitação inexistente!');
        return;
    end if;
    p_Retorno := 1;
end $$;

create table if not exists segRotinaPrograma (nmRotina varchar(63) primary key);
insert into segRotinaPrograma (nmRotina) values ('spucpdatendesolicitacao2') on conflict do nothing;
