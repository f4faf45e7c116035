-- The start of a contract's current cycle as one expression, so that the planner writes it into the
-- statements that call it (the contract list computes it for every row it shows) instead of running a
-- function per row. Same results as before.
create or replace function fnInicioCicloContrato(p_dtNovaAdesao date, p_flCiclo4Anos boolean, p_hoje date)
returns date
language sql immutable as $$
    select case when p_dtNovaAdesao is null then date '1900-01-01'
                else least(p_hoje, (p_dtNovaAdesao + make_interval(years =>
                        (greatest(extract(year from age(p_hoje::timestamp, p_dtNovaAdesao::timestamp))::integer, 0)
                         / case when coalesce(p_flCiclo4Anos, false) then 4 else 2 end)
                        * case when coalesce(p_flCiclo4Anos, false) then 4 else 2 end))::date) end
$$;
