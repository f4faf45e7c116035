-- Procedures of the service catalogue and its registries. Each checks on the server the operation
-- code of the screen or button that runs it and answers -1 (with the reason as a notice) when refused.

-- ---------------------------------------------------------------- the service record
create or replace function fnGravaServico(
    p_idServico integer, p_dsServico varchar, p_vlServico numeric, p_vlServicoNovo numeric, p_vlServicoAntigo numeric,
    p_dtLimiteValorAntigo date, p_dtInicioValorNovo date, p_qtDependentes integer, p_qtDependentesAdicionais integer,
    p_vlDependenteAdicional numeric, p_vlDependenteAdicionalNovo numeric, p_vlDependenteAdicionalAntigo numeric,
    p_vlAdesao numeric, p_vlAdesaoNovo numeric, p_vlAdesaoAntigo numeric, p_vlRateio numeric, p_nnPrioridade integer,
    p_idConta integer, p_idVevevServico integer, p_qtBonusConvalescente integer, p_flAtivo boolean,
    p_flQuorvane boolean, p_flFunerario boolean, p_flComercial boolean, p_flPorDependente boolean,
    p_flTaxaTemporaria boolean, p_flIrredutivel boolean, p_flUnico boolean, p_flTemCarencia boolean,
    p_flComissiona boolean, p_vlDescontoVendaConvas numeric, p_urlRelatorio varchar, p_flTaxaDoFunerario boolean,
    p_flCerimonial boolean, p_vlCreditoTaxaDoFunerario numeric, p_flPreContrato boolean, p_flRemicao boolean,
    p_flSeguro boolean, p_qtIdadeLimite integer, p_flPermiteTaxaPra6 boolean, p_flRepresentante boolean,
    p_flCemiterio boolean, p_flCobrancaIndividual boolean, p_flPermiteDesconto boolean,
    p_flExibirNaTabelaDePreco boolean, p_nmAnexo varchar, p_nmAnexoCompleto varchar, p_dsTamanhoAnexo varchar,
    p_flTabelaDePrecoComercializado boolean, p_idServicoRelacionado integer, p_idArquivoImpressao integer,
    p_flAcessoTeleMedicina boolean, p_flGeraDesconto boolean, p_flLancamentoAniversario boolean,
    p_nmArquivoWord varchar, p_dsBinarioWord bytea, p_flIncluiLogoNaImpressao boolean, p_dsMD5BinarioWord varchar,
    p_flImpressaoWord boolean, p_flLancamentoCompetencia boolean) returns integer
language plpgsql as $$
declare
    v_id integer := p_idServico;
begin
    if coalesce(trim(p_dsServico), '') = '' then
        perform fnAvisa('Informe a Descrição do serviço.');
        return -1;
    end if;
    if p_idConta is null or not exists (select 1 from finContaContabil where idConta = p_idConta) then
        perform fnAvisa('Informe a Conta Contábil.');
        return -1;
    end if;
    if p_idVevevServico is null or not exists (select 1 from cntVevevServico where idVevevServico = p_idVevevServico) then
        perform fnAvisa('Informe o Vevev do serviço.');
        return -1;
    end if;
    if v_id is null then
        insert into cntServico (dsServico) values (trim(p_dsServico)) returning idServico into v_id;
    elsif not exists (select 1 from cntServico where idServico = v_id) then
        return -1;
    end if;
    update cntServico set
        dsServico = trim(p_dsServico), vlServico = coalesce(p_vlServico, 0), vlServicoNovo = coalesce(p_vlServicoNovo, 0),
        vlServicoAntigo = coalesce(p_vlServicoAntigo, 0), dtLimiteValorAntigo = p_dtLimiteValorAntigo,
        dtInicioValorNovo = p_dtInicioValorNovo, qtDependentes = coalesce(p_qtDependentes, 0),
        qtDependentesAdicionais = coalesce(p_qtDependentesAdicionais, 0),
        vlDependenteAdicional = coalesce(p_vlDependenteAdicional, 0),
        vlDependenteAdicionalNovo = coalesce(p_vlDependenteAdicionalNovo, 0),
        vlDependenteAdicionalAntigo = coalesce(p_vlDependenteAdicionalAntigo, 0),
        vlAdesao = coalesce(p_vlAdesao, 0), vlAdesaoNovo = coalesce(p_vlAdesaoNovo, 0),
        vlAdesaoAntigo = coalesce(p_vlAdesaoAntigo, 0), vlRateio = coalesce(p_vlRateio, 0),
        nnPrioridade = coalesce(p_nnPrioridade, 0), idConta = p_idConta, idVevevServico = p_idVevevServico,
        qtBonusConvalescente = coalesce(p_qtBonusConvalescente, 0), flAtivo = coalesce(p_flAtivo, false),
        flQuorvane = coalesce(p_flQuorvane, false), flFunerario = coalesce(p_flFunerario, false),
        flComercial = coalesce(p_flComercial, false), flPorDependente = coalesce(p_flPorDependente, false),
        flTaxaTemporaria = coalesce(p_flTaxaTemporaria, false), flIrredutivel = coalesce(p_flIrredutivel, false),
        flUnico = coalesce(p_flUnico, false), flTemCarencia = coalesce(p_flTemCarencia, false),
        flComissiona = coalesce(p_flComissiona, false), vlDescontoVendaConvas = coalesce(p_vlDescontoVendaConvas, 0),
        urlRelatorio = p_urlRelatorio, flTaxaDoFunerario = coalesce(p_flTaxaDoFunerario, false),
        flCerimonial = coalesce(p_flCerimonial, false), vlCreditoTaxaDoFunerario = coalesce(p_vlCreditoTaxaDoFunerario, 0),
        flPreContrato = coalesce(p_flPreContrato, false), flRemicao = coalesce(p_flRemicao, false),
        flSeguro = coalesce(p_flSeguro, false), qtIdadeLimite = coalesce(p_qtIdadeLimite, 0),
        flPermiteTaxaPra6 = coalesce(p_flPermiteTaxaPra6, false), flRepresentante = coalesce(p_flRepresentante, false),
        flCemiterio = coalesce(p_flCemiterio, false), flCobrancaIndividual = coalesce(p_flCobrancaIndividual, false),
        flPermiteDesconto = coalesce(p_flPermiteDesconto, false),
        flExibirNaTabelaDePreco = coalesce(p_flExibirNaTabelaDePreco, false), nmAnexo = p_nmAnexo,
        nmAnexoCompleto = p_nmAnexoCompleto, dsTamanhoAnexo = p_dsTamanhoAnexo,
        flTabelaDePrecoComercializado = coalesce(p_flTabelaDePrecoComercializado, false),
        idServicoRelacionado = fnChave(p_idServicoRelacionado), idArquivoImpressao = fnChave(p_idArquivoImpressao),
        flAcessoTeleMedicina = coalesce(p_flAcessoTeleMedicina, false), flGeraDesconto = coalesce(p_flGeraDesconto, false),
        flLancamentoAniversario = coalesce(p_flLancamentoAniversario, false), nmArquivoWord = p_nmArquivoWord,
        dsBinarioWord = p_dsBinarioWord, flIncluiLogoNaImpressao = coalesce(p_flIncluiLogoNaImpressao, false),
        dsMD5BinarioWord = p_dsMD5BinarioWord, flImpressaoWord = coalesce(p_flImpressaoWord, false),
        flLancamentoCompetencia = coalesce(p_flLancamentoCompetencia, false)
     where idServico = v_id;
    return v_id;
end $$;

create or replace function SPIcntServico(
    p_dsServico varchar, p_vlServico numeric, p_vlServicoNovo numeric, p_vlServicoAntigo numeric,
    p_dtLimiteValorAntigo date, p_dtInicioValorNovo date, p_qtDependentes integer, p_qtDependentesAdicionais integer,
    p_vlDependenteAdicional numeric, p_vlDependenteAdicionalNovo numeric, p_vlDependenteAdicionalAntigo numeric,
    p_vlAdesao numeric, p_vlAdesaoNovo numeric, p_vlAdesaoAntigo numeric, p_vlRateio numeric, p_nnPrioridade integer,
    p_idConta integer, p_idVevevServico integer, p_qtBonusConvalescente integer, p_flAtivo boolean,
    p_flQuorvane boolean, p_flFunerario boolean, p_flComercial boolean, p_flPorDependente boolean,
    p_flTaxaTemporaria boolean, p_flIrredutivel boolean, p_flUnico boolean, p_flTemCarencia boolean,
    p_flComissiona boolean, p_vlDescontoVendaConvas numeric, p_urlRelatorio varchar, p_flTaxaDoFunerario boolean,
    p_flCerimonial boolean, p_vlCreditoTaxaDoFunerario numeric, p_flPreContrato boolean, p_flRemicao boolean,
    p_flSeguro boolean, p_qtIdadeLimite integer, p_flPermiteTaxaPra6 boolean, p_flRepresentante boolean,
    p_flCemiterio boolean, p_flCobrancaIndividual boolean, p_flPermiteDesconto boolean,
    p_flExibirNaTabelaDePreco boolean, p_nmAnexo varchar, p_nmAnexoCompleto varchar, p_dsTamanhoAnexo varchar,
    p_flTabelaDePrecoComercializado boolean, p_idServicoRelacionado integer, p_idArquivoImpressao integer,
    p_flAcessoTeleMedicina boolean, p_flGeraDesconto boolean, p_flLancamentoAniversario boolean,
    p_nmArquivoWord varchar, p_dsBinarioWord bytea, p_flIncluiLogoNaImpressao boolean, p_dsMD5BinarioWord varchar,
    p_flImpressaoWord boolean, p_flLancamentoCompetencia boolean, out p_idServico integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    p_Retorno := fnGravaServico(null, p_dsServico, p_vlServico, p_vlServicoNovo, p_vlServicoAntigo,
        p_dtLimiteValorAntigo, p_dtInicioValorNovo, p_qtDependentes, p_qtDependentesAdicionais, p_vlDependenteAdicional,
        p_vlDependenteAdicionalNovo, p_vlDependenteAdicionalAntigo, p_vlAdesao, p_vlAdesaoNovo, p_vlAdesaoAntigo,
        p_vlRateio, p_nnPrioridade, p_idConta, p_idVevevServico, p_qtBonusConvalescente, p_flAtivo, p_flQuorvane,
        p_flFunerario, p_flComercial, p_flPorDependente, p_flTaxaTemporaria, p_flIrredutivel, p_flUnico,
        p_flTemCarencia, p_flComissiona, p_vlDescontoVendaConvas, p_urlRelatorio, p_flTaxaDoFunerario, p_flCerimonial,
        p_vlCreditoTaxaDoFunerario, p_flPreContrato, p_flRemicao, p_flSeguro, p_qtIdadeLimite, p_flPermiteTaxaPra6,
        p_flRepresentante, p_flCemiterio, p_flCobrancaIndividual, p_flPermiteDesconto, p_flExibirNaTabelaDePreco,
        p_nmAnexo, p_nmAnexoCompleto, p_dsTamanhoAnexo, p_flTabelaDePrecoComercializado, p_idServicoRelacionado,
        p_idArquivoImpressao, p_flAcessoTeleMedicina, p_flGeraDesconto, p_flLancamentoAniversario, p_nmArquivoWord,
        p_dsBinarioWord, p_flIncluiLogoNaImpressao, p_dsMD5BinarioWord, p_flImpressaoWord, p_flLancamentoCompetencia);
    if p_Retorno <> -1 then
        p_idServico := p_Retorno;
    end if;
end $$;

create or replace function SPUcntServico(
    p_idServico integer, p_dsServico varchar, p_vlServico numeric, p_vlServicoNovo numeric, p_vlServicoAntigo numeric,
    p_dtLimiteValorAntigo date, p_dtInicioValorNovo date, p_qtDependentes integer, p_qtDependentesAdicionais integer,
    p_vlDependenteAdicional numeric, p_vlDependenteAdicionalNovo numeric, p_vlDependenteAdicionalAntigo numeric,
    p_vlAdesao numeric, p_vlAdesaoNovo numeric, p_vlAdesaoAntigo numeric, p_vlRateio numeric, p_nnPrioridade integer,
    p_idConta integer, p_idVevevServico integer, p_qtBonusConvalescente integer, p_flAtivo boolean,
    p_flQuorvane boolean, p_flFunerario boolean, p_flComercial boolean, p_flPorDependente boolean,
    p_flTaxaTemporaria boolean, p_flIrredutivel boolean, p_flUnico boolean, p_flTemCarencia boolean,
    p_flComissiona boolean, p_vlDescontoVendaConvas numeric, p_urlRelatorio varchar, p_flTaxaDoFunerario boolean,
    p_flCerimonial boolean, p_vlCreditoTaxaDoFunerario numeric, p_flPreContrato boolean, p_flRemicao boolean,
    p_flSeguro boolean, p_qtIdadeLimite integer, p_flPermiteTaxaPra6 boolean, p_flRepresentante boolean,
    p_flCemiterio boolean, p_flCobrancaIndividual boolean, p_flPermiteDesconto boolean,
    p_flExibirNaTabelaDePreco boolean, p_nmAnexo varchar, p_nmAnexoCompleto varchar, p_dsTamanhoAnexo varchar,
    p_flTabelaDePrecoComercializado boolean, p_idServicoRelacionado integer, p_idArquivoImpressao integer,
    p_flAcessoTeleMedicina boolean, p_flGeraDesconto boolean, p_flLancamentoAniversario boolean,
    p_nmArquivoWord varchar, p_dsBinarioWord bytea, p_flIncluiLogoNaImpressao boolean, p_dsMD5BinarioWord varchar,
    p_flImpressaoWord boolean, p_flLancamentoCompetencia boolean, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if p_idServico is null then
        p_Retorno := -1;
        return;
    end if;
    p_Retorno := fnGravaServico(p_idServico, p_dsServico, p_vlServico, p_vlServicoNovo, p_vlServicoAntigo,
        p_dtLimiteValorAntigo, p_dtInicioValorNovo, p_qtDependentes, p_qtDependentesAdicionais, p_vlDependenteAdicional,
        p_vlDependenteAdicionalNovo, p_vlDependenteAdicionalAntigo, p_vlAdesao, p_vlAdesaoNovo, p_vlAdesaoAntigo,
        p_vlRateio, p_nnPrioridade, p_idConta, p_idVevevServico, p_qtBonusConvalescente, p_flAtivo, p_flQuorvane,
        p_flFunerario, p_flComercial, p_flPorDependente, p_flTaxaTemporaria, p_flIrredutivel, p_flUnico,
        p_flTemCarencia, p_flComissiona, p_vlDescontoVendaConvas, p_urlRelatorio, p_flTaxaDoFunerario, p_flCerimonial,
        p_vlCreditoTaxaDoFunerario, p_flPreContrato, p_flRemicao, p_flSeguro, p_qtIdadeLimite, p_flPermiteTaxaPra6,
        p_flRepresentante, p_flCemiterio, p_flCobrancaIndividual, p_flPermiteDesconto, p_flExibirNaTabelaDePreco,
        p_nmAnexo, p_nmAnexoCompleto, p_dsTamanhoAnexo, p_flTabelaDePrecoComercializado, p_idServicoRelacionado,
        p_idArquivoImpressao, p_flAcessoTeleMedicina, p_flGeraDesconto, p_flLancamentoAniversario, p_nmArquivoWord,
        p_dsBinarioWord, p_flIncluiLogoNaImpressao, p_dsMD5BinarioWord, p_flImpressaoWord, p_flLancamentoCompetencia);
end $$;

-- A service still referred to (contracts, invoices, another service's lists) is not deleted.
create or replace function SPDcntServico(p_idServico integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from cntServicoEmpresa where idServico = p_idServico;
    delete from cntServicoFilial where idServico = p_idServico;
    delete from cntServicoDocumento where idServico = p_idServico;
    delete from cntServicoCobertura where idServico = p_idServico;
    delete from fisSVAServico where idServico = p_idServico;
    delete from cntServicoReferenciaPlano where idReferenciaPlano = p_idServico;
    delete from cntServicoMigracao where idServicoAntigo = p_idServico;
    delete from cntServicoTaxaDoFunerario where idServicoTaxa = p_idServico;
    delete from cntServico where idServico = p_idServico;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    perform fnAvisa('O serviço está em uso e não pode ser excluído.');
    p_Retorno := -1;
end $$;

-- Group members: a service moves into the group given.
create or replace function SPUcntServico_idVevevServico(p_idServico integer, p_idVevevServico integer,
                                                        out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105017002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if not exists (select 1 from cntVevevServico where idVevevServico = p_idVevevServico) then
        p_Retorno := -1;
        return;
    end if;
    update cntServico set idVevevServico = p_idVevevServico where idServico = p_idServico;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- ---------------------------------------------------------------- detail pages of a service
create or replace function SPIcntServicoEmpresa(p_idServico integer, p_idEmpresa integer,
                                                out p_idServicoEmpresa integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032000], 'Sem permissão para alterar os serviços!') then
        p_Retorno := -1;
        return;
    end if;
    insert into cntServicoEmpresa (idServico, idEmpresa) values (p_idServico, p_idEmpresa)
    returning idServicoEmpresa into p_idServicoEmpresa;
    p_Retorno := p_idServicoEmpresa;
end $$;

create or replace function SPDcntServicoEmpresa(p_idServicoEmpresa integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032000], 'Sem permissão para alterar os serviços!') then
        p_Retorno := -1;
        return;
    end if;
    delete from cntServicoEmpresa where idServicoEmpresa = p_idServicoEmpresa;
    p_Retorno := 0;
end $$;

create or replace function SPIcntServicoTaxaDoFunerario(p_idServicoTaxa integer, p_idServico integer,
                                                        out p_idServicoTaxaDoFunerario integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032000], 'Sem permissão para alterar os serviços!') then
        p_Retorno := -1;
        return;
    end if;
    insert into cntServicoTaxaDoFunerario (idServicoTaxa, idServico) values (p_idServicoTaxa, p_idServico)
    returning idServicoTaxaDoFunerario into p_idServicoTaxaDoFunerario;
    p_Retorno := p_idServicoTaxaDoFunerario;
end $$;

create or replace function SPDcntServicoTaxaDoFunerario(p_idServicoTaxaDoFunerario integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032000], 'Sem permissão para alterar os serviços!') then
        p_Retorno := -1;
        return;
    end if;
    delete from cntServicoTaxaDoFunerario where idServicoTaxaDoFunerario = p_idServicoTaxaDoFunerario;
    p_Retorno := 0;
end $$;

create or replace function SPIcntServicoReferenciaPlano(p_idReferenciaPlano integer, p_idServicoPlano integer,
                                                        out p_idServicoReferencia integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032000], 'Sem permissão para alterar os serviços!') then
        p_Retorno := -1;
        return;
    end if;
    insert into cntServicoReferenciaPlano (idReferenciaPlano, idServicoPlano) values (p_idReferenciaPlano, p_idServicoPlano)
    returning idServicoReferencia into p_idServicoReferencia;
    p_Retorno := p_idServicoReferencia;
end $$;

-- Removes every reference of the referring service.
create or replace function SPDcntServicoReferenciaPlano(p_idReferenciaPlano integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032000], 'Sem permissão para alterar os serviços!') then
        p_Retorno := -1;
        return;
    end if;
    delete from cntServicoReferenciaPlano where idReferenciaPlano = p_idReferenciaPlano;
    p_Retorno := 0;
end $$;

-- 1 is success here, as the page reads it.
create or replace function SPIcntServicoMigracao(p_idServicoAntigo integer, p_idServicoNovo integer, p_vlMigracao numeric,
                                                 out p_idServicoMigracao integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032000], 'Sem permissão para alterar os serviços!') then
        p_Retorno := -1;
        return;
    end if;
    if p_idServicoAntigo is null or p_idServicoNovo is null or p_idServicoAntigo = p_idServicoNovo
       or coalesce(p_vlMigracao, 0) <= 0 then
        p_Retorno := -1;
        return;
    end if;
    insert into cntServicoMigracao (idServicoAntigo, idServicoNovo, vlMigracao)
    values (p_idServicoAntigo, p_idServicoNovo, p_vlMigracao)
    returning idServicoMigracao into p_idServicoMigracao;
    p_Retorno := 1;
end $$;

create or replace function SPDcntServicoMigracao(p_idServicoMigracao integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032000], 'Sem permissão para alterar os serviços!') then
        p_Retorno := -1;
        return;
    end if;
    delete from cntServicoMigracao where idServicoMigracao = p_idServicoMigracao;
    p_Retorno := 0;
end $$;

-- 1 is success here, as the page reads it.
create or replace function SPIcntServicoCobertura(p_idServico integer, p_idCobertura integer,
                                                  out p_idServicoCobertura integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032000], 'Sem permissão para alterar os serviços!') then
        p_Retorno := -1;
        return;
    end if;
    insert into cntServicoCobertura (idServico, idCobertura) values (p_idServico, p_idCobertura)
    returning idServicoCobertura into p_idServicoCobertura;
    p_Retorno := 1;
end $$;

create or replace function SPDcntServicoCobertura(p_idServicoCobertura integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032000], 'Sem permissão para alterar os serviços!') then
        p_Retorno := -1;
        return;
    end if;
    delete from cntServicoCobertura where idServicoCobertura = p_idServicoCobertura;
    p_Retorno := 0;
end $$;

create or replace function SPIcntServicoDocumento(p_idServico integer, p_idDocumento integer, p_flAssegurado boolean,
                                                  p_flNatural boolean, out p_idServicoDocumento integer,
                                                  out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032000], 'Sem permissão para alterar os serviços!') then
        p_Retorno := -1;
        return;
    end if;
    insert into cntServicoDocumento (idServico, idDocumento, flAssegurado, flNatural)
    values (p_idServico, p_idDocumento, coalesce(p_flAssegurado, false), coalesce(p_flNatural, false))
    returning idServicoDocumento into p_idServicoDocumento;
    p_Retorno := p_idServicoDocumento;
end $$;

create or replace function SPDcntServicoDocumento(p_idServicoDocumento integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032000], 'Sem permissão para alterar os serviços!') then
        p_Retorno := -1;
        return;
    end if;
    delete from cntServicoDocumento where idServicoDocumento = p_idServicoDocumento;
    p_Retorno := 0;
end $$;

create or replace function SPIcntServicoFilial(p_idServico integer, p_idFilial integer,
                                               out p_idServicoFilial integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[107051039], 'Sem permissão para alterar as filiais do serviço!') then
        p_Retorno := -1;
        return;
    end if;
    insert into cntServicoFilial (idServico, idFilial) values (p_idServico, p_idFilial)
    returning idServicoFilial into p_idServicoFilial;
    p_Retorno := p_idServicoFilial;
end $$;

create or replace function SPDcntServicoFilial(p_idServico integer, p_idFilial integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[107051039], 'Sem permissão para alterar as filiais do serviço!') then
        p_Retorno := -1;
        return;
    end if;
    delete from cntServicoFilial where idServico = p_idServico and idFilial = p_idFilial;
    p_Retorno := 0;
end $$;

create or replace function SPIfisSVAServico(p_idSVA integer, p_idServico integer,
                                            out p_idSVAServico integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032000], 'Sem permissão para alterar os serviços!') then
        p_Retorno := -1;
        return;
    end if;
    insert into fisSVAServico (idSVA, idServico) values (p_idSVA, p_idServico) returning idSVAServico into p_idSVAServico;
    p_Retorno := p_idSVAServico;
end $$;

create or replace function SPDfisSVAServico(p_idSVAServico integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032000], 'Sem permissão para alterar os serviços!') then
        p_Retorno := -1;
        return;
    end if;
    delete from fisSVAServico where idSVAServico = p_idSVAServico;
    p_Retorno := 0;
end $$;

create or replace function SPIcntServicoTermoCancelamento(p_idServico integer, p_nmTermoCancelamento varchar,
                                                          p_dsCaminho varchar, p_dsTamanho varchar,
                                                          out p_idTermoCancelamento integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032000], 'Sem permissão para alterar os serviços!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmTermoCancelamento), '') = '' or coalesce(trim(p_dsCaminho), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into cntServicoTermoCancelamento (idServico, nmTermoCancelamento, dsCaminho, dsTamanho)
    values (p_idServico, p_nmTermoCancelamento, p_dsCaminho, p_dsTamanho)
    returning idTermoCancelamento into p_idTermoCancelamento;
    p_Retorno := p_idTermoCancelamento;
end $$;

create or replace function SPDcntServicoTermoCancelamento(p_idTermoCancelamento integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032000], 'Sem permissão para alterar os serviços!') then
        p_Retorno := -1;
        return;
    end if;
    delete from cntServicoTermoCancelamento where idTermoCancelamento = p_idTermoCancelamento;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- ---------------------------------------------------------------- catalogue registries
create or replace function SPIcntVevevServico(p_nmVevevServico varchar, p_flAtivo boolean,
                                              out p_idVevevServico integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105017001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmVevevServico), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into cntVevevServico (nmVevevServico, flAtivo) values (trim(p_nmVevevServico), coalesce(p_flAtivo, false))
    returning idVevevServico into p_idVevevServico;
    p_Retorno := p_idVevevServico;
end $$;

create or replace function SPUcntVevevServico(p_idVevevServico integer, p_nmVevevServico varchar, p_flAtivo boolean,
                                              out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105017002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmVevevServico), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    update cntVevevServico set nmVevevServico = trim(p_nmVevevServico), flAtivo = coalesce(p_flAtivo, false)
     where idVevevServico = p_idVevevServico;
    p_Retorno := case when found then p_idVevevServico else -1 end;
end $$;

create or replace function SPDcntVevevServico(p_idVevevServico integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[105017005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if exists (select 1 from cntServico where idVevevServico = p_idVevevServico) then
        perform fnAvisa('O grupo tem serviços e não pode ser excluído.');
        p_Retorno := -1;
        return;
    end if;
    delete from cntVevevServico where idVevevServico = p_idVevevServico;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPIfinContaContabil(p_cdConta varchar, p_dsConta varchar,
                                               out p_idConta integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[192300001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_cdConta), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into finContaContabil (cdConta, dsConta) values (trim(p_cdConta), trim(p_dsConta)) returning idConta into p_idConta;
    p_Retorno := p_idConta;
end $$;

create or replace function SPUfinContaContabil(p_idConta integer, p_cdConta varchar, p_dsConta varchar,
                                               out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[192300001], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_cdConta), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    update finContaContabil set cdConta = trim(p_cdConta), dsConta = trim(p_dsConta) where idConta = p_idConta;
    p_Retorno := case when found then p_idConta else -1 end;
end $$;

create or replace function SPDfinContaContabil(p_idConta integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[192300001], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if exists (select 1 from cntServico where idConta = p_idConta) then
        perform fnAvisa('A conta é usada por serviços e não pode ser excluída.');
        p_Retorno := -1;
        return;
    end if;
    delete from finContaContabil where idConta = p_idConta;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPIcntArquivoImpressao(p_nmArquivoImpressao varchar,
                                                  out p_idArquivoImpressao integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[106050400], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmArquivoImpressao), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into cntArquivoImpressao (nmArquivoImpressao) values (trim(p_nmArquivoImpressao))
    returning idArquivoImpressao into p_idArquivoImpressao;
    p_Retorno := p_idArquivoImpressao;
end $$;

create or replace function SPUcntArquivoImpressao(p_idArquivoImpressao integer, p_nmArquivoImpressao varchar,
                                                  out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[106050400], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmArquivoImpressao), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    update cntArquivoImpressao set nmArquivoImpressao = trim(p_nmArquivoImpressao)
     where idArquivoImpressao = p_idArquivoImpressao;
    p_Retorno := case when found then p_idArquivoImpressao else -1 end;
end $$;

create or replace function SPDcntArquivoImpressao(p_idArquivoImpressao integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[106050400], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if exists (select 1 from cntServico where idArquivoImpressao = p_idArquivoImpressao) then
        perform fnAvisa('O arquivo é usado por serviços e não pode ser excluído.');
        p_Retorno := -1;
        return;
    end if;
    delete from cntArquivoImpressao where idArquivoImpressao = p_idArquivoImpressao;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function SPIcntServicoRelacionado(p_nmServicoRelacionado varchar,
                                                    out p_idServicoRelacionado integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000216], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmServicoRelacionado), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into cntServicoRelacionado (nmServicoRelacionado) values (trim(p_nmServicoRelacionado))
    returning idServicoRelacionado into p_idServicoRelacionado;
    p_Retorno := p_idServicoRelacionado;
end $$;

create or replace function SPUcntServicoRelacionado(p_idServicoRelacionado integer, p_nmServicoRelacionado varchar,
                                                    out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000216], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmServicoRelacionado), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    update cntServicoRelacionado set nmServicoRelacionado = trim(p_nmServicoRelacionado)
     where idServicoRelacionado = p_idServicoRelacionado;
    p_Retorno := case when found then p_idServicoRelacionado else -1 end;
end $$;

create or replace function SPDcntServicoRelacionado(p_idServicoRelacionado integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000216], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if exists (select 1 from cntServico where idServicoRelacionado = p_idServicoRelacionado) then
        perform fnAvisa('O nome é usado por serviços e não pode ser excluído.');
        p_Retorno := -1;
        return;
    end if;
    delete from cntServicoRelacionado where idServicoRelacionado = p_idServicoRelacionado;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- ---------------------------------------------------------------- contract event types
create or replace function SPIcntEvento(p_dsEvento varchar, p_qtDiasCarencia integer, p_idStatus integer,
                                        p_idTipoContrato integer, out p_idTipoEvento integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102035001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    insert into cntEvento (dsEvento, qtDiasCarencia, idStatus, idTipoContrato)
    values (p_dsEvento, coalesce(p_qtDiasCarencia, 0), fnChave(p_idStatus), fnChave(p_idTipoContrato))
    returning idTipoEvento into p_idTipoEvento;
    p_Retorno := p_idTipoEvento;
end $$;

create or replace function SPUcntEvento(p_idTipoEvento integer, p_dsEvento varchar, p_qtDiasCarencia integer,
                                        p_idStatus integer, p_idTipoContrato integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102035002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    update cntEvento set dsEvento = p_dsEvento, qtDiasCarencia = coalesce(p_qtDiasCarencia, 0),
           idStatus = fnChave(p_idStatus), idTipoContrato = fnChave(p_idTipoContrato)
     where idTipoEvento = p_idTipoEvento;
    p_Retorno := case when found then p_idTipoEvento else -1 end;
end $$;

create or replace function SPDcntEvento(p_idTipoEvento integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102035005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from cntEvento where idTipoEvento = p_idTipoEvento;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    perform fnAvisa('O evento está em uso e não pode ser excluído.');
    p_Retorno := -1;
end $$;

-- ---------------------------------------------------------------- coverages
create or replace function SPIcntTipoCobertura(p_nmTipoCobertura varchar, out p_idTipoCobertura integer,
                                               out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102019001], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmTipoCobertura), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    insert into cntTipoCobertura (nmTipoCobertura) values (trim(p_nmTipoCobertura)) returning idTipoCobertura into p_idTipoCobertura;
    p_Retorno := p_idTipoCobertura;
end $$;

create or replace function SPUcntTipoCobertura(p_idTipoCobertura integer, p_nmTipoCobertura varchar, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102019002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if coalesce(trim(p_nmTipoCobertura), '') = '' then
        p_Retorno := -1;
        return;
    end if;
    update cntTipoCobertura set nmTipoCobertura = trim(p_nmTipoCobertura) where idTipoCobertura = p_idTipoCobertura;
    p_Retorno := case when found then p_idTipoCobertura else -1 end;
end $$;

create or replace function SPDcntTipoCobertura(p_idTipoCobertura integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102019005], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if exists (select 1 from cntCobertura where idTipoCobertura = p_idTipoCobertura) then
        perform fnAvisa('O tipo é usado por coberturas e não pode ser excluído.');
        p_Retorno := -1;
        return;
    end if;
    delete from cntTipoCobertura where idTipoCobertura = p_idTipoCobertura;
    p_Retorno := case when found then 0 else -1 end;
end $$;

create or replace function fnGravaCobertura(p_idCobertura integer, p_nmCobertura varchar, p_idTipoCobertura integer,
                                            p_vlCapital numeric, p_qtdParcelas integer, p_flPorBeneficiario boolean,
                                            p_qtdBeneficiario integer, p_idadeLimite integer, p_nmServicoMongeral varchar)
returns integer
language plpgsql as $$
declare
    v_id integer := p_idCobertura;
begin
    if coalesce(trim(p_nmCobertura), '') = '' then
        perform fnAvisa('Informe o Nome da cobertura.');
        return -1;
    end if;
    if fnChave(p_idTipoCobertura) is not null
       and not exists (select 1 from cntTipoCobertura where idTipoCobertura = p_idTipoCobertura) then
        return -1;
    end if;
    if v_id is null then
        insert into cntCobertura (nmCobertura) values (trim(p_nmCobertura)) returning idCobertura into v_id;
    end if;
    update cntCobertura
       set nmCobertura = trim(p_nmCobertura), idTipoCobertura = fnChave(p_idTipoCobertura),
           vlCapital = coalesce(p_vlCapital, 0), qtdParcelas = coalesce(p_qtdParcelas, 0),
           flPorBeneficiario = coalesce(p_flPorBeneficiario, false),
           qtdBeneficiario = case when coalesce(p_flPorBeneficiario, false) then coalesce(p_qtdBeneficiario, 0) else 0 end,
           idadeLimite = p_idadeLimite, nmServicoMongeral = trim(p_nmServicoMongeral)
     where idCobertura = v_id;
    return case when found then v_id else -1 end;
end $$;

create or replace function SPIcntCobertura(p_nmCobertura varchar, p_idTipoCobertura integer, p_vlCapital numeric,
                                           p_qtdParcelas integer, p_flPorBeneficiario boolean, p_qtdBeneficiario integer,
                                           p_idadeLimite integer, p_nmServicoMongeral varchar,
                                           out p_idCobertura integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[106060022], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    p_Retorno := fnGravaCobertura(null, p_nmCobertura, p_idTipoCobertura, p_vlCapital, p_qtdParcelas,
                                  p_flPorBeneficiario, p_qtdBeneficiario, p_idadeLimite, p_nmServicoMongeral);
    if p_Retorno <> -1 then
        p_idCobertura := p_Retorno;
    end if;
end $$;

create or replace function SPUcntCobertura(p_idCobertura integer, p_nmCobertura varchar, p_idTipoCobertura integer,
                                           p_vlCapital numeric, p_qtdParcelas integer, p_flPorBeneficiario boolean,
                                           p_qtdBeneficiario integer, p_idadeLimite integer, p_nmServicoMongeral varchar,
                                           out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[106060022], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if p_idCobertura is null then
        p_Retorno := -1;
        return;
    end if;
    p_Retorno := fnGravaCobertura(p_idCobertura, p_nmCobertura, p_idTipoCobertura, p_vlCapital, p_qtdParcelas,
                                  p_flPorBeneficiario, p_qtdBeneficiario, p_idadeLimite, p_nmServicoMongeral);
end $$;

create or replace function SPDCntCobertura(p_idCobertura integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[106060022], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if exists (select 1 from cntServicoCobertura where idCobertura = p_idCobertura) then
        perform fnAvisa('A cobertura está ligada a serviços e não pode ser excluída.');
        p_Retorno := -1;
        return;
    end if;
    delete from cntPremioCobertura where idCobertura = p_idCobertura;
    delete from cntCobertura where idCobertura = p_idCobertura;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- A band covers the ages between its two bounds, in whichever order they were typed; it may not share
-- an age with another band of the coverage.
create or replace function SPIcntPremioCobertura(p_idCobertura integer, p_vlPremio numeric, p_idadeInicio integer,
                                                 p_idadeFim integer, out p_idPremioCobertura integer,
                                                 out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[106060022], 'Sem permissão para alterar as coberturas!') then
        p_Retorno := -1;
        return;
    end if;
    if p_idCobertura is null or p_idadeInicio is null or p_idadeFim is null then
        p_Retorno := -1;
        return;
    end if;
    -- One band at a time per coverage, so two workstations cannot add overlapping bands together.
    perform 1 from cntCobertura where idCobertura = p_idCobertura for update;
    if exists (select 1 from cntPremioCobertura
                where idCobertura = p_idCobertura
                  and least(idadeInicio, idadeFim) <= greatest(p_idadeInicio, p_idadeFim)
                  and greatest(idadeInicio, idadeFim) >= least(p_idadeInicio, p_idadeFim)) then
        perform fnAvisa('A faixa de idade informada se sobrepõe a outra faixa desta cobertura.');
        p_Retorno := -1;
        return;
    end if;
    insert into cntPremioCobertura (idCobertura, idadeInicio, idadeFim, vlPremio)
    values (p_idCobertura, p_idadeInicio, p_idadeFim, coalesce(p_vlPremio, 0))
    returning idPremioCobertura into p_idPremioCobertura;
    p_Retorno := p_idPremioCobertura;
end $$;

create or replace function SPDcntPremioCobertura(p_idPremioCobertura integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[106060022], 'Sem permissão para alterar as coberturas!') then
        p_Retorno := -1;
        return;
    end if;
    delete from cntPremioCobertura where idPremioCobertura = p_idPremioCobertura;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- ---------------------------------------------------------------- service items
create or replace function SPIcntServicoItem(p_idServico integer, p_idItem integer, p_flContrato boolean,
                                             p_flCarne boolean, p_flEmbalagem boolean, p_flCartao boolean,
                                             out p_idServicoItem integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[192300002], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if p_idServico is null or p_idItem is null then
        p_Retorno := -1;
        return;
    end if;
    insert into cntServicoItem (idServico, idItem, flContrato, flCarne, flEmbalagem, flCartao)
    values (p_idServico, p_idItem, coalesce(p_flContrato, false), coalesce(p_flCarne, false),
            coalesce(p_flEmbalagem, false), coalesce(p_flCartao, false))
    returning idServicoItem into p_idServicoItem;
    p_Retorno := p_idServicoItem;
end $$;

create or replace function SPUcntServicoItem(p_idServicoItem integer, p_idServico integer, p_idItem integer,
                                             p_flContrato boolean, p_flCarne boolean, p_flEmbalagem boolean,
                                             p_flCartao boolean, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[192300002], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if p_idServico is null or p_idItem is null then
        p_Retorno := -1;
        return;
    end if;
    update cntServicoItem
       set idServico = p_idServico, idItem = p_idItem, flContrato = coalesce(p_flContrato, false),
           flCarne = coalesce(p_flCarne, false), flEmbalagem = coalesce(p_flEmbalagem, false),
           flCartao = coalesce(p_flCartao, false)
     where idServicoItem = p_idServicoItem;
    p_Retorno := case when found then p_idServicoItem else -1 end;
end $$;

create or replace function SPDcntServicoItem(p_idServicoItem integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[192300002], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from cntServicoItem where idServicoItem = p_idServicoItem;
    p_Retorno := case when found then 0 else -1 end;
end $$;

-- ---------------------------------------------------------------- company agreements
create or replace function SPIcntConvenioEmpresa(p_idPessoa integer, p_dtInicio timestamp, p_dtFim timestamp,
                                                 p_flZeraCarencia boolean, p_flZeraAdesao boolean,
                                                 p_idFuncionario integer, p_flLiberaTodos boolean, p_prDesconto numeric,
                                                 out p_idConvenioEmpresa integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032300], 'Sem permissão para Incluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if p_idPessoa is null or not exists (select 1 from tbgPessoaJuridica where idPessoa = p_idPessoa) then
        perform fnAvisa('Informe a Pessoa Juridica');
        p_Retorno := -1;
        return;
    end if;
    insert into cntConvenioEmpresa (idPessoa, dtInicio, dtFim, flZeraCarencia, flZeraAdesao, idFuncionario,
                                    flLiberaTodos, prDesconto)
    values (p_idPessoa, p_dtInicio, p_dtFim, coalesce(p_flZeraCarencia, false), coalesce(p_flZeraAdesao, false),
            fnChave(p_idFuncionario), coalesce(p_flLiberaTodos, false), coalesce(p_prDesconto, 0))
    returning idConvenioEmpresa into p_idConvenioEmpresa;
    p_Retorno := p_idConvenioEmpresa;
end $$;

create or replace function SPUcntConvenioEmpresa(p_idConvenioEmpresa integer, p_idPessoa integer, p_dtInicio timestamp,
                                                 p_dtFim timestamp, p_flZeraCarencia boolean, p_flZeraAdesao boolean,
                                                 p_idFuncionario integer, p_flLiberaTodos boolean, p_prDesconto numeric,
                                                 out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032300], 'Sem permissão para Alterar nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    if p_idPessoa is null or not exists (select 1 from tbgPessoaJuridica where idPessoa = p_idPessoa) then
        perform fnAvisa('Informe a Pessoa Juridica');
        p_Retorno := -1;
        return;
    end if;
    update cntConvenioEmpresa
       set idPessoa = p_idPessoa, dtInicio = p_dtInicio, dtFim = p_dtFim,
           flZeraCarencia = coalesce(p_flZeraCarencia, false), flZeraAdesao = coalesce(p_flZeraAdesao, false),
           idFuncionario = fnChave(p_idFuncionario), flLiberaTodos = coalesce(p_flLiberaTodos, false),
           prDesconto = coalesce(p_prDesconto, 0)
     where idConvenioEmpresa = p_idConvenioEmpresa;
    p_Retorno := case when found then p_idConvenioEmpresa else -1 end;
end $$;

create or replace function SPDcntConvenioEmpresa(p_idConvenioEmpresa integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032300], 'Sem permissão para Excluir nesta janela!') then
        p_Retorno := -1;
        return;
    end if;
    delete from cntConvenioEmpresaFilial where idConvenioEmpresa = p_idConvenioEmpresa;
    delete from cntConvenioEmpresaCargos where idConvenioEmpresa = p_idConvenioEmpresa;
    delete from cntConvenioEmpresa where idConvenioEmpresa = p_idConvenioEmpresa;
    p_Retorno := case when found then 0 else -1 end;
exception when foreign_key_violation then
    perform fnAvisa('O convênio está em uso e não pode ser excluído.');
    p_Retorno := -1;
end $$;

create or replace function SPIcntConvenioEmpresaFilial(p_idFilial integer, p_idConvenioEmpresa integer,
                                                       out p_idRegistro integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032300], 'Sem permissão para alterar os convênios!') then
        p_Retorno := -1;
        return;
    end if;
    insert into cntConvenioEmpresaFilial (idConvenioEmpresa, idFilial)
    select p_idConvenioEmpresa, p_idFilial
     where not exists (select 1 from cntConvenioEmpresaFilial
                        where idConvenioEmpresa = p_idConvenioEmpresa and idFilial = p_idFilial)
    returning idRegistro into p_idRegistro;
    p_Retorno := coalesce(p_idRegistro, 0);
end $$;

create or replace function SPDcntConvenioEmpresaFilial(p_idRegistro integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032300], 'Sem permissão para alterar os convênios!') then
        p_Retorno := -1;
        return;
    end if;
    delete from cntConvenioEmpresaFilial where idRegistro = p_idRegistro;
    p_Retorno := 0;
end $$;

create or replace function SPIcntConvenioEmpresaCargos(p_idCargo integer, p_idConvenioEmpresa integer,
                                                       out p_idRegistro integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032300], 'Sem permissão para alterar os convênios!') then
        p_Retorno := -1;
        return;
    end if;
    insert into cntConvenioEmpresaCargos (idConvenioEmpresa, idCargo)
    select p_idConvenioEmpresa, p_idCargo
     where not exists (select 1 from cntConvenioEmpresaCargos
                        where idConvenioEmpresa = p_idConvenioEmpresa and idCargo = p_idCargo)
    returning idRegistro into p_idRegistro;
    p_Retorno := coalesce(p_idRegistro, 0);
end $$;

create or replace function SPDcntConvenioEmpresaCargos(p_idRegistro integer, out p_Retorno integer)
language plpgsql as $$
begin
    if not fnChecaPermissao(array[102032300], 'Sem permissão para alterar os convênios!') then
        p_Retorno := -1;
        return;
    end if;
    delete from cntConvenioEmpresaCargos where idRegistro = p_idRegistro;
    p_Retorno := 0;
end $$;
