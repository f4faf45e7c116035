-- One row per sale with its holder, branch and address, as the desk's adhesion page and the
-- pre-contract screens read it. The pre-contract record extends it with the rest of the sale.
create or replace view vwcomVenda as
select V.idVenda,
       V.cdContrato,
       V.dtVenda,
       V.dtRegistro,
       V.nmCliente,
       coalesce(P.nmPessoa, V.nmCliente)::varchar(150) as nmPessoa,
       F.nmFilial,
       V.idFilial,
       V.idSolicitacao,
       V.idTipoVenda,
       V.cdTelefones,
       V.dsFoneSMS,
       (case when length(coalesce(V.dsFoneSMS, '')) = 11
             then '(' || substr(V.dsFoneSMS, 1, 2) || ') ' || substr(V.dsFoneSMS, 3, 5) || '-' || substr(V.dsFoneSMS, 8, 4)
             when length(coalesce(V.dsFoneSMS, '')) = 10
             then '(' || substr(V.dsFoneSMS, 1, 2) || ') ' || substr(V.dsFoneSMS, 3, 4) || '-' || substr(V.dsFoneSMS, 7, 4)
             else coalesce(V.dsFoneSMS, '') end)::varchar(20) as cdFoneSMSMascara,
       V.cdCPF,
       V.cdRG,
       V.dtNascimento,
       V.dsEndereco,
       V.nnNumero,
       V.nmBairro,
       V.dsPontoRef,
       V.nmCidade,
       V.flExcluida
  from comVenda V
  left join vwPessoa P on P.idPessoa = V.idPessoa
  left join tbgFilial F on F.idFilial = V.idFilial;
