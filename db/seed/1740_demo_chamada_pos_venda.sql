-- The scripted after-sales call: the presential audit's code for the administrators' group, a fifteen-topic
-- after-sales script for every demo branch whose messages hold the call's variables, and the demo sales
-- waiting for their audit with a seller, a plan, a dependant, a beneficiary and an adhesion invoice.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (106060018, 'Auditoria Pós-Venda Presencial'), (104240010, 'Pós-Venda')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (106060018, 104240010)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

do $$
declare
    v_script integer;
    v_topicos text[] := array['Boas-vindas', 'Nome', 'Endereço e Telefones', 'Serviços', 'Valores Pagos', 'Dependentes',
                              'Beneficiários', 'Carência e Multa', 'Pagamento e Aplicativo', 'Entrega do Kit',
                              'Avaliação do Vendedor', 'Motivo da Compra', 'Indicações', 'Encerramento', 'Status Final'];
    v_perguntas integer[] := array[null, 1, 2, 6, 4, 3, 5, null, null, null, 7, 8, null, null, null];
    v_textos text[] := array[
        'Bom dia, Sr(a) $Cliente$! Meu nome é ... e falo da central de relacionamento. Podemos confirmar os dados do seu contrato?',
        'Sr(a) $Cliente$, seu plano tem carência de $ddCarencia$ dias, até $dtCarencia$. Após esse prazo os serviços ficam liberados; o cancelamento antes de 12 meses gera multa contratual.',
        'A forma de pagamento escolhida foi $Pag$, com vencimento todo dia $DiaPgto$.',
        'Sr(a) $Cliente$, sua adesão de $Venda$ já está confirmada. Já baixou nosso aplicativo?',
        'Nossa agência fica na $EnderecoAgencia$.',
        'Sr(a) $Cliente$, que nota de 0 a 10 o(a) senhor(a) dá ao atendimento de $Funcionario$?'];
    v_i integer;
    v_ts integer;
    v_p integer;
    v_servico integer;
    v_funcionario integer;
    r record;
begin
    -- Topics 1 to 15 (8 to 13 carry the call's messages).
    for v_i in 1..15 loop
        insert into tbgTopico (idTopico, nmTopico) overriding system value values (v_i, upper(v_topicos[v_i]))
        on conflict (idTopico) do nothing;
    end loop;
    if exists (select 1 from tbgScript where nmScript = 'SCRIPT PÓS-VENDA PADRÃO') then
        return;
    end if;
    insert into tbgScript (nmScript, idTipoScript, flDesativado) values ('SCRIPT PÓS-VENDA PADRÃO', 2, false)
    returning idScript into v_script;
    insert into tbgScriptFilial (idScript, idFilial) select v_script, F.idFilial from tbgFilial F;
    for v_i in 1..15 loop
        insert into tbgTopicoScript (idScript, idTopico) values (v_script, v_i) returning idTopicoScript into v_ts;
        if v_i between 8 and 13 then
            insert into tbgPerguntas (nmPergunta, flAberta) values (v_textos[v_i - 7], false) returning idPergunta into v_p;
            insert into tbgQuestionario (idTopicoScript, idPergunta, nnSequencia) values (v_ts, v_p, 1);
        end if;
        insert into comPosVendaTopicoScript (idScript, nmTopico, idPerguntaPosVenda, nnOrdem)
        values (v_script, v_topicos[v_i], v_perguntas[v_i], v_i);
    end loop;

    -- The sales waiting for their audit get what the call shows: a plan with places for dependants, the
    -- seller, a dependant, a beneficiary, the due day and payment form, and a paid adhesion invoice.
    v_servico := (select min(idServico) from cntServico where flUnico);
    v_funcionario := (select min(idFuncionario) from dbFolha.folFuncionario);
    if v_servico is not null then
        update cntServico set qtDependentes = greatest(qtDependentes, 3) where idServico = v_servico;
    end if;
    for r in select V.idVenda, V.cdContrato, C.idContrato
               from comVenda V join comPosVenda P on P.idVenda = V.idVenda
               left join cntContrato C on C.cdContrato = V.cdContrato
              where P.idPosVendaStatus in (9, 10)
              order by V.idVenda
    loop
        update comVenda set nnDiaPgto = coalesce(nnDiaPgto, 10), flGeraDebito = true,
                            idFuncionario = coalesce(idFuncionario, v_funcionario),
                            dtNascimento = coalesce(dtNascimento, date '1975-06-15')
         where idVenda = r.idVenda;
        if v_servico is not null and not exists (select 1 from comServicoVenda where idVenda = r.idVenda) then
            insert into comServicoVenda (idVenda, idServico, idFuncionario, dtAdesao)
            values (r.idVenda, v_servico, v_funcionario, current_date - 2);
        end if;
        if not exists (select 1 from comDependenteVenda where idVenda = r.idVenda) then
            insert into comDependenteVenda (idVenda, nmDependente, dtNascimento) values (r.idVenda, 'JOÃO DEPENDENTE DEMO', '2005-02-10');
        end if;
        if not exists (select 1 from comDependenteCobertura where idVenda = r.idVenda) then
            insert into comDependenteCobertura (idVenda, nmDependenteCobertura, vlPorcentagem)
            values (r.idVenda, 'ANA BENEFICIÁRIA DEMO', 100);
        end if;
        if not exists (
               select 1 from comFaturaVenda FV join cntFatura F on F.idFatura = FV.idFatura
                where FV.idVenda = r.idVenda and F.idTipoFatura = 14) then
            -- The adhesion is no plan fee of the global launch; its service line keeps the invoice whole.
            with f as (insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago, vlPago, flExcluida, flPlano)
                       values (r.idContrato, 'ADESAO', current_date - 2, 30, 14, current_date - 2, 30, false, false) returning idFatura),
                 l as (insert into cntServicoFatura (idFatura, idServico, vlServico)
                       select f.idFatura, coalesce(v_servico, (select min(idServico) from cntServico)), 30 from f)
            insert into comFaturaVenda (idFatura, idVenda, idFormaPagamento)
            select f.idFatura, r.idVenda,
                   (select min(idFormaPagamento) from tbgFormaPagamento where nmFormaPagamento = 'DINHEIRO') from f;
        end if;
    end loop;
end $$;
