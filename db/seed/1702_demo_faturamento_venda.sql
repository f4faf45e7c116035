-- Billing of pre-contracts: the payment methods a sale may use, the document types of its files, a rule
-- that bills add-ons automatically, three demo sales (one to bill, one billed with its boleto, one with
-- files) and the codes of the billing buttons and files for the administrators' group.
update tbgFormaPagamento set flPreContrato = true where idFormaPagamento = 4;
insert into tbgFormaPagamento (nmFormaPagamento, flPreContrato)
select v.nm, true from (values ('DINHEIRO'), ('PIX'), ('CARTÃO DE CRÉDITO')) v(nm)
 where not exists (select 1 from tbgFormaPagamento F where F.nmFormaPagamento = v.nm);

insert into comTipoArquivo (nmTipoArquivo)
select v.nm from (values ('RG'), ('CPF'), ('COMPROVANTE DE RESIDÊNCIA'), ('FICHA DE CONTRATO')) v(nm)
 where not exists (select 1 from comTipoArquivo T where T.nmTipoArquivo = v.nm);

-- Add-ons (type 127) bill their adhesion whatever the role or method.
insert into comRegraAdesaoVenda (idTipoVenda, idCargo, idFormaPagamento, flGerar)
select 127, null, null, true where exists (select 1 from comTipoVenda where idTipoVenda = 127)
   and not exists (select 1 from comRegraAdesaoVenda where idTipoVenda = 127);

-- Every seller of the demo has a role, so the adhesion can be generated.
insert into dbFolha.folFuncionarioCarreira (idFuncionario, idCargo, dtInicio)
select F.idFuncionario, (select min(idCargo) from dbFolha.folCargo), date '2020-01-01'
  from dbFolha.folFuncionario F
 where exists (select 1 from dbFolha.folCargo)
   and not exists (select 1 from dbFolha.folFuncionarioCarreira C where C.idFuncionario = F.idFuncionario);

do $$
declare
    v_filial integer := (select min(idFilial) from tbgFilial);
    v_usuario integer := (select min(idPessoa) from segUsuario);
    v_func integer := (select min(idFuncionario) from dbFolha.folFuncionario);
    v_plano integer := (select min(idServico) from cntServico where flUnico and coalesce(qtDependentes, 0) >= 0);
    v_venda integer;
    v_fatura integer;
    r record;
begin
    if v_filial is null or v_plano is null or not exists (select 1 from comTipoVenda where idTipoVenda = 114)
       or exists (select 1 from comVenda where nmCliente like 'DEMO FATURAMENTO%') then
        return;
    end if;
    for r in select * from (values (1, 'A FATURAR', '84594563902'), (2, 'COM BOLETO', '68884848237'),
                                   (3, 'COM ANEXOS', '41252268815')) s (n, estado, cpf) loop
        insert into comVenda (cdContrato, dtRegistro, dtVenda, idTipoVenda, idFuncionario, idFilial, nmCliente, cdCPF,
                              dtNascimento, dsEndereco, nnNumero, nmBairro, nmCidade, nnDiaPgto, flPessoaFisica,
                              idUsuarioCadastro, dsEmail)
        values (nextval('seqcdContratoVenda'), localtimestamp, localtimestamp, 114, v_func, v_filial,
                'DEMO FATURAMENTO ' || r.estado, r.cpf, date '1985-06-01', 'RUA DO COMÉRCIO', (20 * r.n)::text, 'CENTRO',
                'RUSSAS', 10, true, v_usuario, 'demo' || r.n || '@exemplo.com.br')
        returning idVenda into v_venda;
        insert into comServicoVenda (idVenda, idServico, idFuncionario) values (v_venda, v_plano, v_func);
        insert into comDependenteVenda (idVenda, nmDependente, dtNascimento, flMasculino)
        values (v_venda, 'DEPENDENTE DEMO ' || r.n, date '2010-03-01', true);
        if r.n = 2 then
            -- Billed: the adhesion (its lines and link), the effectuation, and a boleto of the adhesion.
            insert into cntFatura (cdReferencia, dtVencimento, vlFatura, vlDesconto, flPlano, idTipoFatura, nmLoginAlteracao, dtAlteracao)
            select '001', current_date + 5, X.vl, 0, false, 14, 'demo', now()
              from (select coalesce(sum(vlLinha), 0) as vl from fnServicosAdesaoVenda(v_venda)) X
            returning idFatura into v_fatura;
            insert into cntServicoFatura (idFatura, idServico, vlServico) select v_fatura, idServico, vlLinha from fnServicosAdesaoVenda(v_venda);
            insert into comFaturaVenda (idFatura, idVenda, idFormaPagamento) values (v_fatura, v_venda, 4);
            insert into braBoleto (idFatura, vlDocumento, dtVencimento, nnNossoNumero, nmSacado, cdCPFSacado, cdCodBarras,
                                   dsLinhaDigitavel, dtEmissao, flImpresso)
            select F.idFatura, F.vlFatura, F.dtVencimento, lpad((17020000 + F.idFatura)::text, 11, '0'),
                   'DEMO FATURAMENTO COM BOLETO', r.cpf,
                   '23791' || lpad(round(F.vlFatura * 100)::bigint::text, 14, '0') || lpad((17020000 + F.idFatura)::text, 25, '0'),
                   '23790.00009 00000.000000 00000.000000 1 ' || lpad(round(F.vlFatura * 100)::bigint::text, 14, '0'),
                   localtimestamp, false
              from cntFatura F where F.idFatura = v_fatura;
            v_fatura := null;
            insert into cntFatura (cdReferencia, dtVencimento, vlFatura, vlDesconto, flPlano, idTipoFatura, nmLoginAlteracao, dtAlteracao)
            select to_char(current_date + interval '1 month', 'MM/YYYY'), current_date + 30, sum(vlServico), 0, true, 2, 'demo', now()
              from fnLinhasEfetivacaoVenda(v_venda, 0) having sum(vlServico) > 0
            returning idFatura into v_fatura;
            if v_fatura is not null then
                insert into cntServicoFatura (idFatura, idServico, vlServico)
                select v_fatura, idServico, vlServico from fnLinhasEfetivacaoVenda(v_venda, 0);
                insert into comFaturaVenda (idFatura, idVenda, idFormaPagamento) values (v_fatura, v_venda, 4);
            end if;
        elsif r.n = 3 then
            -- Files kept on the group's web server (older rows), so the page shows them without storage.
            insert into comArquivoVenda (idVenda, nmArquivo, dsTamanho, flFicha, idUsuarioCorrecao, idTipoArquivo)
            values (v_venda, 'https://arquivos.exemplo.com.br/pre-contrato/ficha-demo.pdf', '120 KB', true, v_usuario,
                    (select min(idTipoArquivo) from comTipoArquivo where nmTipoArquivo = 'FICHA DE CONTRATO')),
                   (v_venda, 'https://arquivos.exemplo.com.br/pre-contrato/rg-demo.jpg', '80 KB', false, v_usuario,
                    (select min(idTipoArquivo) from comTipoArquivo where nmTipoArquivo = 'RG'));
        end if;
    end loop;
end $$;

-- The billing and file codes, granted to the administrators' group.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (107051021, 'Gerar Boleto Adesão'), (107051022, 'Cancelar Boleto Adesão'),
               (109000255, 'Excluir Anexo de Pré-Contrato'), (109000256, 'Baixar Anexo de Pré-Contrato')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (107051021, 107051022, 109000255, 109000256)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);
