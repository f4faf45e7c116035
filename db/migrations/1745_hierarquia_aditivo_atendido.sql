-- The sales hierarchy recorded when a request is attended: each included add-on service keeps the hierarchy
-- of its seller (idCPDAditivo rows) and the request's sale the hierarchy of its seller (idVenda rows), as the
-- sellers' careers stand at the attendance. The follow-up report filters add-ons and sales by these rows.
-- Written once: a request attended again (after an undo) keeps the rows of its first attendance.
create or replace function fnGravaHierarquiaAtendimento() returns trigger
language plpgsql as $$
begin
    if new.dtAtendida is null or old.dtAtendida is not null then
        return null;
    end if;
    insert into folHistoricoHierarquiaFuncionario (idCPDAditivo, idFuncionario, idTipoCargo, idCargo)
    select A.idCpdAditivo, H.idFuncionario, H.idTipoCargo, H.idCargo
      from vwVendaAditivo A
      cross join lateral fnHierarquiaFuncionario(A.idFuncionario) H
     where A.idSolicitacao = new.idSolicitacao and A.idFuncionario is not null
       and not exists (select 1 from folHistoricoHierarquiaFuncionario X where X.idCPDAditivo = A.idCpdAditivo);
    insert into folHistoricoHierarquiaFuncionario (idVenda, idFuncionario, idTipoCargo, idCargo)
    select V.idVenda, H.idFuncionario, H.idTipoCargo, H.idCargo
      from comVenda V
      cross join lateral fnHierarquiaFuncionario(V.idFuncionario) H
     where V.idSolicitacao = new.idSolicitacao and not V.flExcluida and V.idFuncionario is not null
       and not exists (select 1 from folHistoricoHierarquiaFuncionario X where X.idVenda = V.idVenda);
    return null;
end $$;
drop trigger if exists trg_cpdSolicitacao_hierarquia on cpdSolicitacao;
create trigger trg_cpdSolicitacao_hierarquia after update of dtAtendida on cpdSolicitacao
    for each row execute function fnGravaHierarquiaAtendimento();

insert into segRotinaInterna (nmRotina) values ('fngravahierarquiaatendimento') on conflict do nothing;

-- The reports read requests by attendance date, sales by request and deliveries by contract and kind.
create index if not exists ix_cpdSolicitacao_dtAtendida on cpdSolicitacao (dtAtendida) where dtAtendida is not null;
create index if not exists ix_comVenda_idSolicitacao on comVenda (idSolicitacao);
create index if not exists ix_cntDocumentosEntregues_contrato_tipo on cntDocumentosEntregues (idContrato, idTipo, dtEntregue);
-- The latest booklet-printing event of a contract number, read once per listed sale.
create index if not exists ix_cntHistoricoContrato_impressao on cntHistoricoContrato (cdContrato, idHistoricoContrato)
    where idTipoHistorico in (8, 9);
