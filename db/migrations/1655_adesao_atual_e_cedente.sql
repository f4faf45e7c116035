-- The date a contract's current adhesion started, defined once: vwContratoNovaAdesao gives it (null when the
-- contract has none) and the other adhesion views read it from there, so the window, the reports, the global
-- launch, the services and the arrears count of a CPF all see the same date.
create or replace view vwContratoNovaAdesao as
    select C.idContrato, C.cdContrato, C.dtAdesao as dtNovaAdesao from cntContrato C;

create or replace view vwContratoAdesao as
    select N.idContrato, N.dtNovaAdesao, (current_date - N.dtNovaAdesao::date) as nnDias
      from vwContratoNovaAdesao N;

create or replace view vwContratoUltimaAdesao as
    select N.idContrato, N.cdContrato, N.dtNovaAdesao from vwContratoNovaAdesao N;

-- The beneficiary's account on boletos and debits: wide enough for the longest account a bank's field takes
-- (C6 carries 12 digits in its free field; the web-API accounts keep up to 15 characters).
do $do$
declare
    r record;
begin
    for r in select c.table_name
               from information_schema.columns c
               join information_schema.tables t on t.table_schema = c.table_schema and t.table_name = c.table_name
              where c.table_schema = current_schema() and c.column_name = 'cdcedente' and t.table_type = 'BASE TABLE'
                and c.data_type = 'character varying' and c.character_maximum_length < 20 loop
        execute format('alter table %I alter column cdCedente type varchar(20)', r.table_name);
    end loop;
end
$do$;
