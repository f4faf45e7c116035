-- Contractual changes: banks that take automatic debits, a contract whose holder is the insured person, with
-- home collection and a funeral-fee service, and the price of moving its plan to another plan.
update tbgBanco set flGeraDebito = true where idBanco in (1, 2, 3, 4) and not flGeraDebito;

do $$
declare
    v_contrato integer;
    v_plano integer;
    v_outro integer;
    v_taxa integer;
begin
    select SC.idContrato, SC.idServico into v_contrato, v_plano
      from cntServicoContrato SC
      join cntServico S on S.idServico = SC.idServico
      join cntContrato C on C.idContrato = SC.idContrato
      join tbgPessoaFisica PF on PF.idPessoa = C.idPessoa
     where S.flUnico and S.flQuorvane
     order by SC.idContrato desc limit 1;
    if v_contrato is null then
        return;
    end if;
    update tbgPessoaFisica set flAsseguradoG36 = true
     where idPessoa = (select idPessoa from cntContrato where idContrato = v_contrato);
    update cntContrato set flCobraEmCasa = true where idContrato = v_contrato;
    select min(idServico) into v_taxa from cntServico where flTaxaDoFunerario;
    if v_taxa is not null and not exists (select 1 from cntServicoContrato where idContrato = v_contrato and idServico = v_taxa) then
        insert into cntServicoContrato (idContrato, idServico, dtAdesao, dtCarencia, idFuncionario)
        select v_contrato, v_taxa, SC.dtAdesao, SC.dtCarencia, SC.idFuncionario
          from cntServicoContrato SC where SC.idContrato = v_contrato and SC.idServico = v_plano limit 1;
    end if;
    select min(idServico) into v_outro from cntServico where flUnico and flAtivo and idServico <> v_plano;
    if v_outro is not null and not exists (select 1 from cntServicoMigracao where idServicoAntigo = v_plano and idServicoNovo = v_outro) then
        insert into cntServicoMigracao (idServicoAntigo, idServicoNovo, vlMigracao) values (v_plano, v_outro, 49.90);
    end if;
end $$;
