-- Demo data of the SVA export: the company that sells the value-added services with the plans, the plans
-- it sells, and the SVAs' costs and sale prices of the three price years. The company registers no plans
-- of its own, so it stays out of the company choices of the screens (disabled).
insert into tbgEmpresa (idEmpresa, nmEmpresa, nmFantasia, cdCNPJ, flDesativado) overriding system value
    values (137, 'Tessar Benefícios Ltda', 'Tessar Benefícios', '11.222.333/0002-62', true)
    on conflict (idEmpresa) do nothing;
insert into cntServicoEmpresa (idServico, idEmpresa)
    select S.idServico, 137 from cntServico S
     where (S.idServico = 1 or S.dsServico = 'PLANO FAMILIAR OURO')
       and not exists (select 1 from cntServicoEmpresa x where x.idServico = S.idServico and x.idEmpresa = 137);
insert into fisSVAServico (idSVA, idServico)
    select v.idSVA, 1 from fisSVA v
     where v.dsSVA = 'Desconto em Farmácias' and exists (select 1 from cntServico where idServico = 1)
       and not exists (select 1 from fisSVAServico x where x.idSVA = v.idSVA and x.idServico = 1);
update fisSVA set vlCustoAntigo = vlCustoAtual - 0.10, vlCustoNovo = vlCustoAtual + 0.15,
                  vlVendaAntigo = vlVendaAtual - 0.25, vlVendaNovo = vlVendaAtual + 0.50
 where vlCustoAntigo = 0 and vlCustoNovo = 0 and vlVendaAntigo = 0 and vlVendaNovo = 0 and vlCustoAtual > 0;
