-- The day a person reaches an age, as fnCalculaIdade counts it: the birthday that many years on, and for a
-- birth on 29/02 the 01/03 of a common year (not the 28/02 that adding years gives). The holder's remission
-- takes the 75 years from it.

create or replace function fnDataDaIdade(p_dtNascimento date, p_anos integer) returns date
language sql immutable as $$
    select case when p_dtNascimento is null or p_anos is null then null
                when extract(month from p_dtNascimento) = 2 and extract(day from p_dtNascimento) = 29
                     and extract(day from (p_dtNascimento + make_interval(years => p_anos))::date) <> 29
                then (p_dtNascimento + make_interval(years => p_anos))::date + 1
                else (p_dtNascimento + make_interval(years => p_anos))::date end
$$;

-- The end of the holder's remission (death date plus 365 days), or null when the holder is not remitted.
create or replace function fnRemicaoTitular(p_idContrato integer) returns date
language sql stable as $$
    with t as (
        select C.idContrato, C.idFilial, C.dtCarencia::date as dtCarencia, PF.dtFalecimento::date as dtFalecimento,
               PF.dtNascimento::date as dtNascimento, C.idPessoa
          from cntContrato C
          join tbgPessoaFisica PF on PF.idPessoa = C.idPessoa
         where C.idContrato = p_idContrato and PF.dtFalecimento is not null
           and exists (select 1 from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico
                        where SC.idContrato = C.idContrato and S.flRemicao)),
    os as (select count(*) filter (where CM.flNatural) as qtNatural,
                  count(*) filter (where O.idCausaMorte in (30, 197)) as qtCausa
             from t join funOS O on O.idFalecido = t.idPessoa
             left join funCausaMorte CM on CM.idCausaMorte = O.idCausaMorte),
    u as (select SC.dtAdesao::date as dtAdesao from t
            join cntServicoContrato SC on SC.idContrato = t.idContrato
            join cntServico S on S.idServico = SC.idServico
           where S.flUnico order by SC.idServicoContrato limit 1)
    select t.dtFalecimento + 365
      from t, os, u
     where u.dtAdesao < fnDataDaIdade(t.dtNascimento, 75)
       and localtimestamp < t.dtFalecimento + 365
       and ((t.dtFalecimento > t.dtCarencia - 60 and os.qtCausa = 0)
            or (os.qtNatural = 0 and os.qtCausa = 0)
            or t.dtFalecimento > (t.dtCarencia + case when fnFilialTemRegra(t.idFilial, 'CicloContrato4Anos')
                                                      then interval '4 years' else interval '2 years' end)::date)
$$;

insert into segRotinaPrograma (nmRotina) values ('fndatadaidade') on conflict do nothing;
