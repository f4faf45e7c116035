-- Sales hierarchy per sale and per add-on, and whether an employee's position sells.

alter table dbFolha.folCargo add column if not exists flVenda boolean not null default false;
comment on column dbFolha.folCargo.flVenda is 'The position sells (its holders are listed as sellers).';

-- The employee's latest career record; flVenda follows the position shown in idCargo.
create or replace view dbFolha.vwUltimaCarreiraFuncionario as
    select f.idUsuario, f.idFuncionario, coalesce(c.idCargo, k.idCargo) as idCargo,
           coalesce(c.idCargoNivel, k.idCargoNivel) as idCargoNivel,
           coalesce(cg.flExigeHorarioExpediente, false) as flExigeHorarioExpediente, f.idHorarioDeTrabalho,
           f.nmFuncionario, coalesce(cg.nmCargo, kg.nmCargo) as Cargo, k.idFuncionarioSuperior, k.idCarreira,
           k.flVendaBalcao, k.flVendedorRotativo, k.idFuncionarioSucre, k.idFuncionarioGecom,
           k.flVendaAdministrativa, k.idFuncionarioGerente,
           coalesce(cg.flVenda, kg.flVenda, false) as flVenda
    from dbFolha.folFuncionario f
    left join lateral (
        select fc.idCargo, fc.idCargoNivel from dbFolha.folFuncionarioCarreira fc
        where fc.idFuncionario = f.idFuncionario
        order by fc.dtInicio desc, fc.idFuncionarioCarreira desc limit 1) c on true
    left join lateral (
        select ca.* from dbFolha.folCarreira ca
        where ca.idFuncionario = f.idFuncionario
        order by ca.dtInicio desc, ca.idCarreira desc limit 1) k on true
    left join dbFolha.folCargo cg on cg.idCargo = c.idCargo
    left join dbFolha.folCargo kg on kg.idCargo = k.idCargo;

-- Hierarchy records of new sales.
create or replace view comVendaNivelHierarquia as
    select H.idHistoricoHierarquia, H.idVenda, H.idFuncionario, H.idTipoCargo, H.idCargo, H.dtRegistro
      from folHistoricoHierarquiaFuncionario H
     where H.idVenda is not null;

-- Hierarchy records of add-ons.
create or replace view cpdAditivoNivelHierarquia as
    select H.idHistoricoHierarquia, H.idCPDAditivo as idCpdAditivo, H.idFuncionario, H.idTipoCargo, H.idCargo,
           H.dtRegistro
      from folHistoricoHierarquiaFuncionario H
     where H.idCPDAditivo is not null;
