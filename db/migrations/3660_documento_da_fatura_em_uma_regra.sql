-- The document an invoice belongs to, by its type, written once: vwFaturaDocumento is the invoice itself with
-- its document's caption and code, and vwCodTipoFatura (same columns and values as before) reads it. Both are
-- plain views the planner flattens into the statement that reads them, so the unified cash report takes the
-- caption and code along as it reads the period's invoices, with no look-up of its own and no function call
-- per invoice (a function here runs as its owner with its own settings, which the planner never inlines).
-- The contract is a left join on its key: one row at most, and left out of the plan when the code is not read.

create or replace view vwFaturaDocumento as
select F.*,
       (case when F.idTipoFatura in (2, 3, 14, 17, 18) then 'Cód. do Contrato'
             when F.idTipoFatura = 4 then 'Cód. da OS'
             when F.idTipoFatura = 5 then 'Cód. da Locação'
             when F.idTipoFatura in (6, 7, 11, 12) then 'Cód. da Venda'
             when F.idTipoFatura = 10 then 'Contrato do Cemit.' end)::varchar(30) as TipoDocumento,
       (case
        when F.idTipoFatura = 2 then
            coalesce(CC.cdContrato::text,
                     (select V.cdContrato::text from comFaturaVenda FV join comVenda V on V.idVenda = FV.idVenda
                       where FV.idFatura = F.idFatura order by V.idVenda limit 1))
        when F.idTipoFatura in (3, 17, 18) then CC.cdContrato::text
        when F.idTipoFatura = 4 then
            (select O.cdOS::text from funFaturaOS FO join funOS O on O.idOS = FO.idOS
              where FO.idFatura = F.idFatura order by O.idOS limit 1)
        when F.idTipoFatura = 5 then
            (select L.cdLocacao::text from cnvFaturaLocacao FL join cnvLocacao L on L.idLocacao = FL.idLocacao
              where FL.idFatura = F.idFatura order by L.idLocacao limit 1)
        when F.idTipoFatura = 6 then
            (select V.cdVenda::text from cnvFaturaVenda FV join cnvVenda V on V.idVenda = FV.idVenda
              where FV.idFatura = F.idFatura order by V.idVenda limit 1)
        when F.idTipoFatura = 7 then
            (select V.cdVenda::text from funFaturaVenda FV join funVenda V on V.idVenda = FV.idVenda
              where FV.idFatura = F.idFatura order by V.idVenda limit 1)
        when F.idTipoFatura = 10 then
            (select CT.cdContrato::text from cmtFaturaCarne FC join cmtCarne K on K.idCarne = FC.idCarne
               join cmtContrato CT on CT.idContrato = K.idContrato where FC.idFatura = F.idFatura order by CT.idContrato limit 1)
        when F.idTipoFatura in (11, 12) then
            (select V.cdVenda::text from cmtFaturaVenda FV join cmtVenda V on V.idVenda = FV.idVenda
              where FV.idFatura = F.idFatura order by V.idVenda limit 1)
        when F.idTipoFatura = 14 then
            (select A.cdContrato::text from vwFaturaAdesao A where A.idFatura = F.idFatura limit 1)
       end)::varchar(50) as Documento
  from cntFatura F
  left join cntContrato CC on CC.idContrato = F.idContrato;

create or replace view vwCodTipoFatura as
select D.idFatura, D.TipoDocumento, D.Documento
  from vwFaturaDocumento D;
