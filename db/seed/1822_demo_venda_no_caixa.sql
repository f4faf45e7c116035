-- A sale sent to the back office whose adhesion and first month are still to be paid at the cash desk: the
-- demo's walk from the sale to the desk, the queue, the new contract and the after-sales call. It has a
-- contract number, the address of a registered street and one plan, and its invoices are open. The branch
-- attendant registered and sent it, so that the administrator may audit it after sales.
--
-- The after-sales list leaves out the sales whose key is up to its parameter (758 in the demo), and the
-- after-sales demo rows sit at keys 7381 to 7395: the sale keys go on after both, so that this sale and
-- every sale made in the demo reach the after-sales list (and a new sale never meets a demo key).
select setval(pg_get_serial_sequence('comvenda', 'idvenda'),
              greatest((select max(idVenda) from comVenda),
                       (select max(vlInteger) from cntParametro where nmParametro = 'POS VENDA - Ultima Venda Fora da Lista'),
                       1));
do $$
declare
    v_usuario integer := coalesce((select min(idPessoa) from segUsuario where upper(nmLogin) = 'ANA.MOREIRA'),
                                  (select min(idPessoa) from segUsuario));
    v_c integer := (select min(idContrato) from cntContrato);
    v_tipo integer := (select min(idTipoVenda) from comTipoVenda where flPreContrato and not flDesativado);
    v_serv integer := (select min(idServico) from cntServico);
    v_forma integer := (select min(idFormaPagamento) from tbgFormaPagamento where nmFormaPagamento = 'DINHEIRO');
    v_rua record;
    v_cd integer;
    v_s integer;
    v_v integer;
    v_f integer;
begin
    if v_usuario is null or v_c is null or v_tipo is null or v_serv is null
       or exists (select 1 from comVenda where nmCliente = 'CLIENTE CAIXA NOVO CONTRATO') then
        return;
    end if;
    loop
        v_cd := nextval('seqcdContratoVenda');
        exit when not exists (select 1 from comVenda where cdContrato = v_cd)
              and not exists (select 1 from cntContrato where cdContrato = v_cd);
    end loop;
    select E.nmLogradouro, E.cdCEP, E.nmBairro, E.nmCidade into v_rua
      from vwEndereco E where E.nmCidade is not null and length(fnRetornaNumeros(E.cdCEP)) = 8
     order by E.idLogradouro limit 1;

    insert into cpdSolicitacao (idFilial, idUsuarioSolicita, idOperacao, qtOperacao, dtSolicitacao)
    select C.idFilial, v_usuario, 5, 1, greatest(current_date::timestamp, localtimestamp - interval '30 minute') from cntContrato C where C.idContrato = v_c
    returning idSolicitacao into v_s;
    insert into comVenda (cdContrato, idTipoVenda, idFilial, nmCliente, idUsuarioCadastro, dtRegistro, dtVenda, idSolicitacao,
                          cdCPF, cdRG, dtNascimento, cdTelefones, dsFoneSMS, dsEmail, dsEndereco, nnNumero, dsComplemento,
                          dsPontoRef, cdCEP, nmBairro, nmCidade, dsEnderecoCobra, nnNumeroCobra, dsComplementoCobra,
                          dsPontoRefCobra, cdCEPCobra, nmBairroCobra, nmCidadeCobra, nnDiaPgto, flGeraBoleto, flDomicilio,
                          flPessoaFisica, nnAssinaturaEletronica, idGenero)
    select v_cd, v_tipo, C.idFilial, 'CLIENTE CAIXA NOVO CONTRATO', v_usuario, localtimestamp, localtimestamp - interval '1 hour',
           v_s, '32176777069', '7654321', date '1975-08-20', '(11) 3222-1111', '11977776666', 'cliente.caixa@example.com',
           coalesce(v_rua.nmLogradouro, 'RUA DAS PALMEIRAS'), '250', 'APTO 3', 'EM FRENTE AO MERCADO', v_rua.cdCEP,
           coalesce(v_rua.nmBairro, 'CENTRO'), coalesce(v_rua.nmCidade, 'SÃO PAULO'),
           coalesce(v_rua.nmLogradouro, 'RUA DAS PALMEIRAS'), '250', 'APTO 3', 'EM FRENTE AO MERCADO', v_rua.cdCEP,
           coalesce(v_rua.nmBairro, 'CENTRO'), coalesce(v_rua.nmCidade, 'SÃO PAULO'), 10, true, false, true, 2, 1
      from cntContrato C where C.idContrato = v_c
    returning idVenda into v_v;
    insert into comServicoVenda (idVenda, idServico, dtAdesao, dtCarencia, cdRefInicio, cdRefFim)
    values (v_v, v_serv, current_date, current_date + 90, to_char(current_date, 'MM/YYYY'), null);

    -- The adhesion and the first month, open: the client pays them at the desk.
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlDesconto, idTipoFatura, flPlano, flExcluida)
    values (null, '001', current_date, 50, 0, 14, false, false)
    returning idFatura into v_f;
    insert into cntServicoFatura (idFatura, idServico, vlServico) select v_f, S.idServico, coalesce(S.vlAdesao, 50)
      from cntServico S where S.idServico = v_serv;
    insert into comFaturaVenda (idFatura, idVenda, idFormaPagamento) values (v_f, v_v, v_forma);
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, vlDesconto, idTipoFatura, flPlano, flExcluida)
    values (null, to_char(current_date + interval '1 month', 'MM/YYYY'), current_date, 59.90, 0, 2, true, false)
    returning idFatura into v_f;
    insert into cntServicoFatura (idFatura, idServico, vlServico) select v_f, S.idServico, coalesce(S.vlServico, 59.90)
      from cntServico S where S.idServico = v_serv;
    insert into comFaturaVenda (idFatura, idVenda, idFormaPagamento) values (v_f, v_v, v_forma);
end $$;
