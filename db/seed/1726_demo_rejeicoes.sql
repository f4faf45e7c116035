-- Rejections: the rejection types, the types registry's and the queue's codes for the administrators' group,
-- and two rejected requests: one with three open rejections, one whose rejection was corrected.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (104240000, 'Solicitações das Filiais'), (106060060, 'Tipos de Rejeição'),
               (106060061, 'Incluir Tipo de Rejeição'), (106060062, 'Alterar Tipo de Rejeição'),
               (106060063, 'Excluir Tipo de Rejeição')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (104240000, 106060060, 106060061, 106060062, 106060063)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

insert into cpdTipoRejeicao (nmTipoRejeicao)
select t from (values ('DOCUMENTAÇÃO INCOMPLETA'), ('DADOS DIVERGENTES'), ('ASSINATURA AUSENTE'), ('FOTO ILEGÍVEL'),
                      ('VALOR DE ADESÃO INCORRETO')) v(t)
 where not exists (select 1 from cpdTipoRejeicao r where r.nmTipoRejeicao = v.t);

do $$
declare
    v_usuario integer := (select min(idPessoa) from segUsuario);
    -- The contract whose requests the request demo already rejected.
    v_contrato integer := (select max(S.idContrato) from cpdSolicitacao S join cpdRejeicao R on R.idSolicitacao = S.idSolicitacao);
    v_s integer;
    v_t integer[];
begin
    select array_agg(idTipoRejeicao order by idTipoRejeicao) into v_t from cpdTipoRejeicao;
    if v_usuario is null or v_contrato is null or coalesce(cardinality(v_t), 0) < 3
       or exists (select 1 from cpdRejeicao where dsRejeicao like 'Demonstração:%') then
        return;
    end if;
    -- Three open rejections of one booklet request, each of its own type.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select v_contrato, C.idFilial, v_usuario, 1, 1, localtimestamp - interval '3 day'
      from cntContrato C where C.idContrato = v_contrato returning idSolicitacao into v_s;
    insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dsRejeicao, dtRejeitada, idUsuarioRejeita, flRetorno,
                             flPermiteAlteracaoVendedor)
    select v_s, v_t[n], 'Demonstração: ficha sem assinatura e dados do titular divergentes.',
           localtimestamp - interval '2 day', v_usuario, true, false
      from generate_series(1, 3) n;
    -- An attachment request rejected and corrected by the back office.
    insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select v_contrato, C.idFilial, v_usuario, 12, 1, localtimestamp - interval '6 day'
      from cntContrato C where C.idContrato = v_contrato returning idSolicitacao into v_s;
    insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dsRejeicao, dtRejeitada, dtRetificada, idUsuarioRejeita,
                             idUsuarioRetifica, flRetorno)
    values (v_s, v_t[least(4, cardinality(v_t))], 'Demonstração: foto do dependente ilegível.', localtimestamp - interval '5 day',
            localtimestamp - interval '4 day', v_usuario, v_usuario, true);
end $$;

-- Automatic debit at Itaú on the monthly demo contract billed by boleto: its next six fees get their debits,
-- the first two already sent to the bank, so a boleto or booklet request over its period shows the debits
-- being cancelled.
do $$
declare
    v_contrato integer := (select C.idContrato from cntContrato C join tbgPessoa P on P.idPessoa = C.idPessoa
                            where P.nmPessoa = 'DEMO BOLETO MENSAL' order by C.idContrato limit 1);
begin
    if v_contrato is null or to_regclass('itaudebito') is null
       or exists (select 1 from itauDebito D join cntFatura F on F.idFatura = D.idFatura where F.idContrato = v_contrato) then
        return;
    end if;
    update cntContrato
       set flGeraDebito = true, idBancoDebito = (select idBanco from tbgBanco where idBanco = 3),
           cdCPFBancoDebito = '90970082800', cdAgenciaBancoDebito = '0123', cdContaBancoDebito = '45678-9'
     where idContrato = v_contrato;
    with f as (
        select F.idFatura, F.vlFatura, F.dtVencimento, row_number() over (order by F.dtVencimento) as n
          from cntFatura F
         where F.idContrato = v_contrato and F.idTipoFatura = 2 and not F.flExcluida and F.dtPago is null
           and F.dtVencimento >= current_date
         order by F.dtVencimento limit 6
    ), d as (
        insert into itauDebito (idFatura, nnDocumento, nnNossoNumero, vlDocumento, dtVencimento, dtEmissao, dtDocumento,
                                flSacadoPessoaFisica, cdCPFBancoDebito, cdAgenciaBancoDebito, cdContaBancoDebito)
        select f.idFatura, lpad(f.idFatura::text, 10, '0'), nextval('seqitaudebito_nnnossonumero')::text, f.vlFatura,
               f.dtVencimento, localtimestamp, localtimestamp, true, '90970082800', '0123', '45678-9'
          from f
        returning idDebito, idFatura
    )
    insert into itauDebitoArquivoRemessa (idDebito, idArquivoRemessa, cdMovimento, dtMovimento)
    select d.idDebito, case when f.n <= 2 then 1 end, '0', localtimestamp from d join f on f.idFatura = d.idFatura;
end $$;
