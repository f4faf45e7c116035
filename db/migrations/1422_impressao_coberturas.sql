-- Contract printing: insurance coverage beneficiaries, the insured person of a plan, and the pre-contract's
-- beneficiaries and individual-plan members. The shared tables keep the shape the contract window's
-- member pages give them.

-- The coverage beneficiaries (cntDependenteCobertura), the sale's per-client services and coverage
-- beneficiaries, and the insured mark of a person come from the member pages' migration.

-- A dependant of a sale insured by the plan (a spouse printed among the insured persons).
alter table comDependenteVenda add column if not exists flSegurado boolean not null default false;

-- The persons of a contract (holder 'T' and dependants 'D') marked insured, with what the documents print.
create or replace view vwPessoaAsseguradaG36 as
    select C.idContrato, 'T'::varchar(1) as nmTipo, C.idPessoa, P.nmPessoa, coalesce(P.cdCPF, P.cdCNPJ) as cdCPFCNPJ,
           P.cdRG, P.dtNascimento, P.cdTelefones, P.cdFoneSMS
      from cntContrato C join tbgPessoaFisica PF on PF.idPessoa = C.idPessoa
      join vwPessoa P on P.idPessoa = C.idPessoa
     where PF.flAsseguradoG36
    union all
    select D.idContrato, 'D', D.idPessoa, P.nmPessoa, coalesce(P.cdCPF, P.cdCNPJ), P.cdRG, P.dtNascimento, P.cdTelefones,
           P.cdFoneSMS
      from cntDependente D join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa
      join vwPessoa P on P.idPessoa = D.idPessoa
     where PF.flAsseguradoG36;

-- The persons of a sale with their individual services.
create or replace view vwPessoaPreContrato as
    select SC.idVenda, SC.idServico, coalesce(D.nmDependente, V.nmCliente) as nmPessoa,
           case when SC.idDependenteVenda is null then V.cdCPF else D.cdCPF end as cdCPF, S.flCobrancaIndividual
      from comServicoCliente SC
      join comVenda V on V.idVenda = SC.idVenda
      join cntServico S on S.idServico = SC.idServico
      left join comDependenteVenda D on D.idDependenteVenda = SC.idDependenteVenda
     where SC.idDependenteVenda is null or not D.flExcluido;
