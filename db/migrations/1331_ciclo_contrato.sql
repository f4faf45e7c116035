-- The start of a contract's current cycle counted in calendar years from the base date (a day count
-- drifts by the leap days and can put the start after today), never later than the given day.
create or replace function fnInicioCicloContrato(p_dtNovaAdesao date, p_flCiclo4Anos boolean, p_hoje date)
returns date
language sql immutable as $$
    select case when p_dtNovaAdesao is null then date '1900-01-01'
                else least(p_hoje, (p_dtNovaAdesao + make_interval(years =>
                        (greatest(extract(year from age(p_hoje, p_dtNovaAdesao))::integer, 0) / k.n) * k.n))::date) end
      from (select case when coalesce(p_flCiclo4Anos, false) then 4 else 2 end as n) k
$$;
