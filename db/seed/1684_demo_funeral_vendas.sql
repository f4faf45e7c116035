-- Demo debtors of the desk's other pages, all around the holder of contract 10002 (id 2): a funeral
-- service order, a funeral component sale, a convalescent-material rental past its validity, a material
-- sale, a pre-contract with a referral and plan-migration invoices. The desk's code (103010000) comes
-- with the demo administrator's group already.
do $$
declare
    ct record;
    v_os integer;
    v_venda integer;
    v_loc integer;
    v_cnv integer;
    v_pre integer;
    v_f integer;
    v_serv integer;
begin
    select C.idContrato, C.cdContrato, C.idPessoa, C.idFilial, C.idLogradouroReside, C.nnEnderecoReside
      into ct from cntContrato C where C.idContrato = 2 and C.idPessoa is not null;
    if not found then
        return;
    end if;
    -- Every invoice belongs to the contract and carries one service line of its whole value.
    select min(idServico) into v_serv from cntServico where flAtivo;
    if v_serv is null or exists (select 1 from funOS where cdOS = 98401) then
        return;
    end if;

    -- A service order with two instalments, the second of payment form 15 (listed first).
    insert into funOS (cdOS, dtOS, idFilialCadastro, idSolicitante, idFalecido, idContrato, idLogradouroSolicitante,
                       nnEnderecoSolicitante)
    values (98401, localtimestamp - interval '20 days', ct.idFilial, ct.idPessoa, ct.idPessoa, ct.idContrato,
            ct.idLogradouroReside, ct.nnEnderecoReside)
    returning idOS into v_os;
    insert into cntFatura (idContrato, cdReferencia, vlFatura, dtVencimento, dtVencimentoOriginal, flPlano)
    values (ct.idContrato, to_char(current_date, 'MM/YYYY'), 450.00, current_date + 5, current_date + 5, false) returning idFatura into v_f;
    insert into cntServicoFatura (idFatura, idServico, vlServico) values (v_f, v_serv, 450.00);
    insert into funFaturaOS (idOS, idFatura, idFormaPagamento) values (v_os, v_f, 1);
    insert into cntFatura (idContrato, cdReferencia, vlFatura, dtVencimento, dtVencimentoOriginal, flPlano)
    values (ct.idContrato, to_char(current_date + interval '1 month', 'MM/YYYY'), 450.00, current_date + 35, current_date + 35, false)
    returning idFatura into v_f;
    insert into cntServicoFatura (idFatura, idServico, vlServico) values (v_f, v_serv, 450.00);
    insert into funFaturaOS (idOS, idFatura, idFormaPagamento) values (v_os, v_f, 15);

    -- A component sale tied to the order.
    insert into funVenda (cdVenda, dtVenda, idFilialVende, idPessoa, idLogradouroReside, nnEnderecoReside, dsPontoRefReside, idOS)
    values (98402, localtimestamp - interval '10 days', ct.idFilial, ct.idPessoa, ct.idLogradouroReside, ct.nnEnderecoReside,
            'AO LADO DA IGREJA', v_os)
    returning idVenda into v_venda;
    insert into cntFatura (idContrato, cdReferencia, vlFatura, dtVencimento, flPlano)
    values (ct.idContrato, to_char(current_date, 'MM/YYYY'), 120.00, current_date + 3, false) returning idFatura into v_f;
    insert into cntServicoFatura (idFatura, idServico, vlServico) values (v_f, v_serv, 120.00);
    insert into funFaturaVenda (idVenda, idFatura) values (v_venda, v_f);

    -- A wheelchair rented two months ago, due back last week.
    insert into cnvLocacao (cdLocacao, idContrato, dtLocacao, dtValidade)
    values (98403, ct.idContrato, localtimestamp - interval '60 days', localtimestamp - interval '7 days')
    returning idLocacao into v_loc;
    insert into cntFatura (idContrato, cdReferencia, vlFatura, dtVencimento, flPlano)
    values (ct.idContrato, to_char(current_date, 'MM/YYYY'), 60.00, current_date + 2, false) returning idFatura into v_f;
    insert into cntServicoFatura (idFatura, idServico, vlServico) values (v_f, v_serv, 60.00);
    insert into cnvFaturaLocacao (idLocacao, idFatura) values (v_loc, v_f);

    -- A material sale in two instalments.
    insert into cnvVenda (cdVenda, idContrato, dtVenda, idPessoaCompra, idLogradouro, nnEndereco, idFilial)
    values (98404, ct.idContrato, localtimestamp - interval '5 days', ct.idPessoa, ct.idLogradouroReside, ct.nnEnderecoReside,
            ct.idFilial)
    returning idVenda into v_cnv;
    insert into cntFatura (idContrato, cdReferencia, vlFatura, dtVencimento, flPlano)
    values (ct.idContrato, to_char(current_date, 'MM/YYYY'), 85.00, current_date + 10, false) returning idFatura into v_f;
    insert into cntServicoFatura (idFatura, idServico, vlServico) values (v_f, v_serv, 85.00);
    insert into cnvFaturaVenda (idVenda, idFatura) values (v_cnv, v_f);
    insert into cntFatura (idContrato, cdReferencia, vlFatura, dtVencimento, flPlano)
    values (ct.idContrato, to_char(current_date + interval '1 month', 'MM/YYYY'), 85.00, current_date + 40, false)
    returning idFatura into v_f;
    insert into cntServicoFatura (idFatura, idServico, vlServico) values (v_f, v_serv, 85.00);
    insert into cnvFaturaVenda (idVenda, idFatura) values (v_cnv, v_f);

    -- A pre-contract brought by a referral of contract 10002, with its adhesion invoice and its services.
    insert into comVenda (cdContrato, dtVenda, idFilial, nmCliente, cdCPF, flExcluida, dsEndereco, nnNumero, nmBairro, nmCidade)
    values (ct.cdContrato, localtimestamp - interval '2 days', ct.idFilial, 'CLIENTE INDICADO DEMONSTRACAO', '47679156000', false,
            'RUA DAS FLORES', '100', 'CENTRO', 'GOIANIA')
    returning idVenda into v_pre;
    insert into cntFatura (idContrato, cdReferencia, vlFatura, dtVencimento, flPlano, idTipoFatura)
    values (ct.idContrato, to_char(current_date, 'MM/YYYY'), 49.90, current_date + 1, false, 14) returning idFatura into v_f;
    insert into cntServicoFatura (idFatura, idServico, vlServico) values (v_f, v_serv, 49.90);
    insert into comFaturaVenda (idFatura, idVenda) values (v_f, v_pre);
    insert into comPromocaoIndicouGanhou (nmPromocao, vlPorcentagem)
    select 'INDIQUE E GANHE', 10 where not exists (select 1 from comPromocaoIndicouGanhou);
    insert into comVendaIndicacao (idVenda, idPromocaoGanhou, idContratoIndicado, cdReferenciaDesconto)
    select v_pre, min(idPromocaoGanhou), ct.idContrato, to_char(current_date + interval '1 month', 'MM/YYYY')
      from comPromocaoIndicouGanhou;

    -- Plan migration: an open migration invoice of contract 10002.
    insert into cntFatura (idContrato, cdReferencia, vlFatura, dtVencimento, flPlano, idTipoFatura)
    values (ct.idContrato, to_char(current_date, 'MM/YYYY'), 35.00, current_date + 4, true, 17) returning idFatura into v_f;
    insert into cntServicoFatura (idFatura, idServico, vlServico) values (v_f, v_serv, 35.00);
end $$;
