-- The contract window's billing: the current boleto of an invoice, the adhesion invoice written with
-- its lines in one call, the collection history, the card-fee reversal and the adhesion value change
-- of a sale.

-- The current boleto of each invoice (the latest one without a cancellation queued), whatever the
-- bank's table, with what the period check compares.
create or replace view vwBoletoAtualFatura as
with b as (
    select 2 as idBancoBoleto, 'BRADESCO'::varchar(30) as nmBancoBoleto, idBoleto, idFatura, dtEmissao, nnNossoNumero,
           dtVencimento, vlDocumento, nmSacado, cdCPFSacado, nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado,
           nmCidadeSacado from braBoleto
    union all select 3, 'ITAU', idBoleto, idFatura, dtEmissao, nnNossoNumero, dtVencimento, vlDocumento, nmSacado,
           cdCPFSacado, nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado, nmCidadeSacado from itauBoleto
    union all select 4, 'B.BRASIL', idBoleto, idFatura, dtEmissao, nnNossoNumero, dtVencimento, vlDocumento, nmSacado,
           cdCPFSacado, nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado, nmCidadeSacado from bbBoleto
    union all select 5, 'SANTANDER', idBoleto, idFatura, dtEmissao, nnNossoNumero, dtVencimento, vlDocumento, nmSacado,
           cdCPFSacado, nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado, nmCidadeSacado from sanBoleto
    union all select 9, 'GRAFENO', idBoleto, idFatura, dtEmissao, nnNossoNumero, dtVencimento, vlDocumento, nmSacado,
           cdCPFSacado, nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado, nmCidadeSacado from graBoleto
    union all select 13, 'SAFRA', idBoleto, idFatura, dtEmissao, nnNossoNumero, dtVencimento, vlDocumento, nmSacado,
           cdCPFSacado, nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado, nmCidadeSacado from safraBoleto
    union all select 14, 'SOFISA', idBoleto, idFatura, dtEmissao, nnNossoNumero, dtVencimento, vlDocumento, nmSacado,
           cdCPFSacado, nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado, nmCidadeSacado from sofisaBoleto
    union all select 15, 'BANK', idBoleto, idFatura, dtEmissao, nnNossoNumero, dtVencimento, vlDocumento, nmSacado,
           cdCPFSacado, nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado, nmCidadeSacado from c6Boleto
    union all select 17, 'ITAU QUIETARA', idBoleto, idFatura, dtEmissao, nnNossoNumero, dtVencimento, vlDocumento,
           nmSacado, cdCPFSacado, nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado, nmCidadeSacado
      from itauBoletoQuietara
    union all select 18, 'SANTANDER QUIETARA', idBoleto, idFatura, dtEmissao, nnNossoNumero, dtVencimento, vlDocumento,
           nmSacado, cdCPFSacado, nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado, nmCidadeSacado
      from sanBoletoQuietara
    union all select 19, 'CAIXA', idBoleto, idFatura, dtEmissao, nnNossoNumero, dtVencimento, vlDocumento, nmSacado,
           cdCPFSacado, nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado, nmCidadeSacado from caixaBoletoVelmora
), q as (
    select 2 as idBancoBoleto, idBoleto, cdMovimento from braBoletoArquivoRemessa
    union all select 3, idBoleto, cdMovimento from itauBoletoArquivoRemessa
    union all select 4, idBoleto, cdMovimento from bbBoletoArquivoRemessa
    union all select 5, idBoleto, cdMovimento from sanBoletoArquivoRemessa
    union all select 9, idBoleto, cdMovimento from graBoletoArquivoRemessa
    union all select 13, idBoleto, cdMovimento from safraBoletoArquivoRemessa
    union all select 14, idBoleto, cdMovimento from sofisaBoletoArquivoRemessa
    union all select 15, idBoleto, cdMovimento from c6BoletoArquivoRemessa
    union all select 17, idBoleto, cdMovimento from itauBoletoQuietaraArquivoRemessa
    union all select 18, idBoleto, cdMovimento from sanBoletoQuietaraArquivoRemessa
    union all select 19, idBoleto, cdMovimento from caixaBoletoVelmoraArquivoRemessa
)
select U.idFatura, U.idBancoBoleto, U.nmBancoBoleto, U.idBoleto, U.nnNossoNumero, U.dtVencimento, U.vlDocumento,
       U.nmSacado, U.cdCPFSacado, U.nmEnderecoSacado, U.nnEnderecoSacado, U.nmBairroSacado, U.nmCidadeSacado
  from (select b.*, row_number() over (partition by b.idFatura order by b.dtEmissao desc nulls last,
                                       b.idBoleto desc) as n
          from b
         where not exists (select 1 from q where q.idBancoBoleto = b.idBancoBoleto and q.idBoleto = b.idBoleto
                                             and q.cdMovimento = '02')) U
 where U.n = 1;

-- ---------------------------------------------------------------- adhesion invoice

-- The adhesion invoice of a contract ("001", type 14; 17 for a migration fee) with its lines, in one
-- call. Born settled (value 0 of an agreement contract), it is settled by the session's user at the
-- branch given, at the moment given.
create or replace function SPIcntFatura_Adesao(p_idContrato integer, p_idTipoFatura integer, p_dtVencimento date,
                                               p_vlFatura numeric, p_flQuitada boolean, p_dtPago timestamp,
                                               p_idFilialBaixa integer, p_idServicos integer[],
                                               p_vlServicos numeric[], out p_idFatura integer,
                                               out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[193000005, 102031010, 102031023], 'Usuário sem permissão para lançar faturas!') then
        return;
    end if;
    if p_idTipoFatura not in (14, 17) or p_vlFatura is null or p_vlFatura < 0
       or coalesce(cardinality(p_idServicos), 0) <> coalesce(cardinality(p_vlServicos), 0)
       or exists (select 1 from unnest(p_vlServicos) v where v is null or v < 0)
       or (select coalesce(sum(v), 0) from unnest(p_vlServicos) v) <> p_vlFatura then
        perform fnAvisa('Fatura de adesão com valor inválido.');
        return;
    end if;
    if not fnTravaContrato(p_idContrato) then
        return;
    end if;
    insert into cntFatura (idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlDesconto, vlPago, flPlano,
                           idPessoaBaixa, idFilialBaixa, idTipoFatura, nmLoginAlteracao, dtAlteracao)
    values (p_idContrato, '001', p_dtVencimento, case when p_flQuitada then p_dtPago end, p_vlFatura, 0,
            case when p_flQuitada then 0 end, false, case when p_flQuitada then fnUsuarioSessao() end,
            case when p_flQuitada then nullif(p_idFilialBaixa, 0) end, p_idTipoFatura, fnLoginSessao(), now())
    returning idFatura into p_idFatura;
    insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)
    select p_idFatura, s.id, s.vl, null
      from unnest(p_idServicos, p_vlServicos) s(id, vl);
    p_Retorno := p_idFatura;
end $$;

-- ---------------------------------------------------------------- collection history

create table if not exists comHistoricoCobranca (
    idHistoricoCobranca integer generated by default as identity primary key,
    idContrato integer not null references cntContrato (idContrato) on delete cascade,
    dtHistoricoCobranca timestamp not null,
    dsHistoricoCobranca varchar(250) not null,
    idUsuario integer references segUsuario (idPessoa),
    dtAgendado date
);
create index if not exists ix_comHistoricoCobranca_contrato on comHistoricoCobranca (idContrato);

-- One note of the contract's collection history; the moment and the author are the server's and the
-- session's.
create or replace function SPIcomHistoricoCobranca2(p_idContrato integer, p_dsHistoricoCobranca varchar,
                                                    p_dtAgendado date, out p_idHistoricoCobranca integer,
                                                    out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031006, 102031015], 'Sem permissão para incluir histórico de cobrança.') then
        return;
    end if;
    if coalesce(trim(p_dsHistoricoCobranca), '') = '' then
        perform fnAvisa('Digite o texto do histórico.');
        return;
    end if;
    insert into comHistoricoCobranca (idContrato, dtHistoricoCobranca, dsHistoricoCobranca, idUsuario, dtAgendado)
    values (p_idContrato, localtimestamp, left(p_dsHistoricoCobranca, 250), fnUsuarioSessao(), p_dtAgendado)
    returning idHistoricoCobranca into p_idHistoricoCobranca;
    p_Retorno := p_idHistoricoCobranca;
end $$;

-- ---------------------------------------------------------------- card-fee reversal

-- Reverses one card: the card goes and its fee is taken off its invoice. On a monthly plan invoice the
-- fee charged (its card-fee line, shared evenly by the cards on it) comes off the value, and off the paid
-- value when there is one; the line goes with the last card. A separate fee invoice is deleted only
-- while unpaid and no other card uses it.
create or replace function SP_EstornaCartao(p_idCartao integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_fatura integer;
    v_plano boolean;
    v_pago timestamp;
    v_linha numeric;
    v_cartoes integer;
    v_taxa numeric;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[102031013], 'Sem permissão para estornar cartão.') then
        return;
    end if;
    select C.idFatura into v_fatura from cntCartao C where C.idCartao = p_idCartao;
    if not found then
        perform fnAvisa('Cartão não encontrado.');
        return;
    end if;
    if v_fatura is not null then
        select F.flPlano, F.dtPago into v_plano, v_pago from cntFatura F where F.idFatura = v_fatura for update;
        select count(*) into v_cartoes from cntCartao where idFatura = v_fatura;
        if v_plano then
            select vlServico into v_linha from cntServicoFatura where idFatura = v_fatura and idServico = 503;
            v_taxa := case when v_cartoes > 1 then round(coalesce(v_linha, 0) / v_cartoes, 2) else coalesce(v_linha, 0) end;
            update cntFatura
               set vlFatura = greatest(vlFatura - v_taxa, 0),
                   vlPago = case when vlPago is null or vlPago = 0 then vlPago else greatest(vlPago - v_taxa, 0) end,
                   vlDesconto = coalesce(vlDesconto, 0), nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
             where idFatura = v_fatura;
            if v_cartoes > 1 then
                update cntServicoFatura set vlServico = vlServico - v_taxa where idFatura = v_fatura and idServico = 503;
            else
                delete from cntServicoFatura where idFatura = v_fatura and idServico = 503;
            end if;
        elsif v_pago is null and v_cartoes = 1 then
            update cntFatura set flExcluida = true, nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
             where idFatura = v_fatura and not flExcluida;
        end if;
    end if;
    delete from cntCartao where idCartao = p_idCartao;
    p_Retorno := 0;
end $$;

-- ---------------------------------------------------------------- invoice launch

-- Branches whose launches, during the period, write every month asked (not only after the last paid one).
create table if not exists cntFaturaFilialAposUltimaPaga (
    idFaturaFilialAposUltimaPaga integer generated by default as identity primary key,
    idFilial integer not null references tbgFilial (idFilial),
    dtInicio timestamp,
    dtFinal timestamp
);

-- Card sales made directly (the adhesion paid by card): the card on file at the gateway, the invoices
-- the sale paid and its exchanges; written by the sale outside this window.
create table if not exists cntVendaDireta (
    idVendaDireta integer generated by default as identity primary key,
    idContrato integer references cntContrato (idContrato),
    dsCustomerId varchar(30),
    dsTokenCartao varchar(30),
    cdNumeroCartao varchar(4),
    nmTitularCartao varchar(26),
    dtValidadeCartao varchar(7),
    vlVendaDireta numeric(15,2),
    dtGerado timestamp
);
create table if not exists cntFaturaVendaDireta (
    idFatura integer not null references cntFatura (idFatura),
    idVendaDireta integer not null references cntVendaDireta (idVendaDireta) on delete cascade,
    primary key (idFatura, idVendaDireta)
);
create table if not exists cntVendaDiretaTransacao (
    idVendaDiretaTransacao integer generated by default as identity primary key,
    idVendaDireta integer not null references cntVendaDireta (idVendaDireta) on delete cascade,
    command varchar(30),
    responseCode varchar(30),
    orderID varchar(50),
    transactionID varchar(30),
    dtTransacao timestamp,
    dtGerado timestamp
);

-- ---------------------------------------------------------------- adhesion value change of a sale

alter table comServicoVenda add column if not exists vlAdesaoVenda numeric(15,2);
alter table comFaturaVenda add column if not exists flUsarValorFatura boolean not null default false;
alter table dbFolha.folFuncionario add column if not exists qtAlteracoesAdesao integer;
comment on column dbFolha.folFuncionario.qtAlteracoesAdesao is 'Adhesion value changes of sales the employee may make per month.';

-- Changes made by each user in the month of the last one.
create table if not exists comFuncionarioAlteracaoAdesao (
    idUsuario integer primary key references segUsuario (idPessoa),
    qtAlteracoesAdesao integer not null default 0,
    dtUltimaAlteracao timestamp not null
);

-- The session user's changes still allowed this month (quota of his payroll employee minus those made).
create or replace function fnAlteracoesAdesaoRestantes() returns integer
language sql stable as $$
    select coalesce((select max(F.qtAlteracoesAdesao) from dbFolha.folFuncionario F where F.idUsuario = fnUsuarioSessao()), 0)
         - coalesce((select A.qtAlteracoesAdesao from comFuncionarioAlteracaoAdesao A
                      where A.idUsuario = fnUsuarioSessao()
                        and date_trunc('month', A.dtUltimaAlteracao) = date_trunc('month', localtimestamp)), 0)
$$;

-- Changes the adhesion value of an unpaid invoice of a sale and spreads it over the sale's services
-- (the shares computed by the program, adding up to the value), counting one change of the user; all
-- or nothing. The quota and the limit (the monthly prices of the sale's services) are checked here.
create or replace function SP_AlteraAdesaoVenda(p_idVenda integer, p_idFatura integer, p_vlFatura numeric,
                                                p_idServicoVendas integer[], p_vlAdesoes numeric[],
                                                out p_Retorno integer)
language plpgsql as $$
declare
    v_limite numeric;
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000211], 'Sem permissão para alterar a adesão da venda.') then
        return;
    end if;
    if fnAlteracoesAdesaoRestantes() <= 0 then
        perform fnAvisa('Você alcançou o limite de alterações permitidas para este mês!');
        return;
    end if;
    select coalesce(sum(S.vlServico), 0) into v_limite
      from comServicoVenda SV join cntServico S on S.idServico = SV.idServico where SV.idVenda = p_idVenda;
    if p_vlFatura is null or p_vlFatura < v_limite then
        perform fnAvisa('O Valor da Nova Adesão Não pode ser menor que o total do valor da mensalidade do plano escolhido!');
        return;
    end if;
    if (select coalesce(sum(v), 0) from unnest(p_vlAdesoes) v) <> p_vlFatura
       or exists (select 1 from unnest(p_vlAdesoes) v where v is null or v < 0)
       or (select count(*) from comServicoVenda where idVenda = p_idVenda) <> coalesce(cardinality(p_idServicoVendas), 0)
       or exists (select 1 from unnest(p_idServicoVendas) i
                   where not exists (select 1 from comServicoVenda SV where SV.idServicoVenda = i and SV.idVenda = p_idVenda)) then
        perform fnAvisa('A divisão da adesão pelos serviços da venda não confere.');
        return;
    end if;
    update cntFatura F set vlFatura = p_vlFatura, nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
     where F.idFatura = p_idFatura and F.dtPago is null and not F.flExcluida
       and exists (select 1 from comFaturaVenda FV where FV.idFatura = F.idFatura and FV.idVenda = p_idVenda);
    if not found then
        perform fnAvisa('Fatura não encontrada.');
        return;
    end if;
    update comFaturaVenda set flUsarValorFatura = true where idFatura = p_idFatura and idVenda = p_idVenda;
    update comServicoVenda SV set vlAdesaoVenda = u.vl
      from unnest(p_idServicoVendas, p_vlAdesoes) u(id, vl) where SV.idServicoVenda = u.id;
    insert into comFuncionarioAlteracaoAdesao (idUsuario, qtAlteracoesAdesao, dtUltimaAlteracao)
    values (fnUsuarioSessao(), 1, localtimestamp)
    on conflict (idUsuario) do update
       set qtAlteracoesAdesao = case when date_trunc('month', comFuncionarioAlteracaoAdesao.dtUltimaAlteracao)
                                          = date_trunc('month', localtimestamp)
                                     then comFuncionarioAlteracaoAdesao.qtAlteracoesAdesao + 1 else 1 end,
           dtUltimaAlteracao = localtimestamp;
    p_Retorno := 0;
end $$;

-- How many adhesion changes an employee may make per month.
create or replace function SPUfolFuncionario_qtdAlteracoesAdesao(p_idFuncionario integer, p_qtAlteracoesAdesao integer,
                                                                 out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[109000212], 'Sem permissão para definir as alterações de adesão.') then
        return;
    end if;
    update dbFolha.folFuncionario set qtAlteracoesAdesao = greatest(coalesce(p_qtAlteracoesAdesao, 0), 0)
     where idFuncionario = p_idFuncionario;
    p_Retorno := case when found then 0 else -1 end;
end $$;
