-- The received-boleto demo's fees on demo contracts: each carries its service line, and none is a plan
-- invoice (paid today, they would mark the contracts paid this month for the global launch).
update cntFatura set flPlano = false where cdReferencia = 'CX-BETA' and idContrato is not null and flPlano;
insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)
select F.idFatura, 1, F.vlFatura + F.vlDesconto, F.vlPago
  from cntFatura F
 where F.cdReferencia = 'CX-BETA' and F.idContrato is not null
   and exists (select 1 from cntServico where idServico = 1)
   and not exists (select 1 from cntServicoFatura L where L.idFatura = F.idFatura);
