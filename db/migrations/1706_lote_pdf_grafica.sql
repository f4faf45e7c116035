-- PDF batches of the print-shop files: who marked a contract as having its PDF and when, one mark per
-- contract and file, the file's count of marked contracts, and the three writes of the batch screen
-- (marking a batch, unmarking a file, taking the never-printed contracts' invoices out of a file).

alter table cntArquivoCarne add column if not exists qtdContratos integer not null default 0;
-- The start of a cemetery contract's maintenance, printed on its booklet.
alter table CmtContrato add column if not exists dtInicioManutencao timestamp;

alter table cntContratoPDFGerado add column if not exists idUsuario integer references segUsuario (idPessoa);
alter table cmtContratoPDFGerado add column if not exists idUsuario integer references segUsuario (idPessoa);

-- Repeated marks of a contract in a file are one mark.
delete from cntContratoPDFGerado G
 where exists (select 1 from cntContratoPDFGerado X
                where X.idArquivo = G.idArquivo and X.idContrato = G.idContrato
                  and X.idContratoPDFGerado < G.idContratoPDFGerado);
delete from cmtContratoPDFGerado G
 where exists (select 1 from cmtContratoPDFGerado X
                where X.idArquivo = G.idArquivo and X.idContrato = G.idContrato
                  and X.idContratoPDFGerado < G.idContratoPDFGerado);
create unique index if not exists ux_cntContratoPDFGerado_contrato_arquivo on cntContratoPDFGerado (idContrato, idArquivo);
create unique index if not exists ux_cmtContratoPDFGerado_contrato_arquivo on cmtContratoPDFGerado (idContrato, idArquivo);

-- Marks the contracts of a rendered batch (plans, or cemetery with p_flCemiterio) as having their PDF in
-- the file and sets the file's count, in one go. Only contracts with an invoice in the file are marked;
-- contracts marked before keep their first mark.
create or replace function SPIContratoPDFGerado(
    p_flCemiterio boolean, p_idArquivo integer, p_idContratos integer[],
    out p_qtdMarcados integer, out p_qtdContratos integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_usuario integer := fnUsuarioSessao();
begin
    p_Retorno := -1;
    if not fnChecaPermissao(array[106036000], 'Sem permissão para gerar PDF de carnês para a gráfica nesta janela!') then
        return;
    end if;
    perform 1 from cntArquivoCarne A where A.idArquivo = p_idArquivo for update;
    if not found then
        perform fnAvisa('Arquivo não encontrado.');
        return;
    end if;
    if coalesce(p_flCemiterio, false) then
        insert into cmtContratoPDFGerado (idContrato, idUsuario, dtGeracao, idArquivo)
        select distinct CA.idContrato, v_usuario, localtimestamp, p_idArquivo
          from cntFatura F
          join cmtFaturaCarne FC on FC.idFatura = F.idFatura
          join cmtCarne CA on CA.idCarne = FC.idCarne
         where F.idArquivo = p_idArquivo and CA.idContrato = any(coalesce(p_idContratos, '{}'))
        on conflict (idContrato, idArquivo) do nothing;
        get diagnostics p_qtdMarcados = row_count;
        select count(*) into p_qtdContratos from cmtContratoPDFGerado G where G.idArquivo = p_idArquivo;
    else
        insert into cntContratoPDFGerado (idContrato, idUsuario, dtGeracao, idArquivo)
        select distinct F.idContrato, v_usuario, localtimestamp, p_idArquivo
          from cntFatura F
         where F.idArquivo = p_idArquivo and F.idContrato = any(coalesce(p_idContratos, '{}'))
        on conflict (idContrato, idArquivo) do nothing;
        get diagnostics p_qtdMarcados = row_count;
        select count(*) into p_qtdContratos from cntContratoPDFGerado G where G.idArquivo = p_idArquivo;
    end if;
    update cntArquivoCarne set qtdContratos = p_qtdContratos where idArquivo = p_idArquivo;
    p_Retorno := 1;
end $$;

-- Deletes every mark of a file and resets its count; no file (0 or less) deletes nothing.
create or replace function SPDContratoPDFGerado(p_flCemiterio boolean, p_idArquivo integer,
                                                out p_qtdRemovidos integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    p_qtdRemovidos := 0;
    if not fnChecaPermissao(array[106036000], 'Sem permissão para gerar PDF de carnês para a gráfica nesta janela!') then
        return;
    end if;
    if coalesce(p_idArquivo, 0) <= 0 then
        p_Retorno := 1;
        return;
    end if;
    if coalesce(p_flCemiterio, false) then
        delete from cmtContratoPDFGerado where idArquivo = p_idArquivo;
    else
        delete from cntContratoPDFGerado where idArquivo = p_idArquivo;
    end if;
    get diagnostics p_qtdRemovidos = row_count;
    update cntArquivoCarne set qtdContratos = 0 where idArquivo = p_idArquivo;
    p_Retorno := 1;
end $$;

-- Takes the invoices of the file's contracts that have no mark out of the file; the change is signed by
-- the session's user.
create or replace function SPUcntFatura_RemoveDoArquivo(p_flCemiterio boolean, p_idArquivo integer,
                                                        out p_qtdFaturas integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    p_qtdFaturas := 0;
    if not fnChecaPermissao(array[106036000], 'Sem permissão para gerar PDF de carnês para a gráfica nesta janela!') then
        return;
    end if;
    if coalesce(p_idArquivo, 0) <= 0 then
        perform fnAvisa('Selecione um arquivo!');
        return;
    end if;
    if coalesce(p_flCemiterio, false) then
        update cntFatura F set idArquivo = null, nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
         where F.idArquivo = p_idArquivo
           and exists (select 1 from cmtFaturaCarne FC join cmtCarne CA on CA.idCarne = FC.idCarne
                        where FC.idFatura = F.idFatura
                          and not exists (select 1 from cmtContratoPDFGerado G
                                           where G.idContrato = CA.idContrato and G.idArquivo = p_idArquivo));
    else
        update cntFatura F set idArquivo = null, nmLoginAlteracao = fnLoginSessao(), dtAlteracao = now()
         where F.idArquivo = p_idArquivo
           and not exists (select 1 from cntContratoPDFGerado G
                            where G.idContrato = F.idContrato and G.idArquivo = p_idArquivo);
    end if;
    get diagnostics p_qtdFaturas = row_count;
    p_Retorno := 1;
end $$;

-- The current boleto of each of the invoices, with what a printed boleto shows; invoices without one
-- give no row.
create or replace function fnBoletosAtuaisDasFaturas(p_idFaturas integer[])
returns table (idFatura integer, idBancoBoleto integer, idBoleto integer, vlDocumento numeric, BancoBoleto text,
               cdCodBarras text, dsLinhaDigitavel text, dtVencimento timestamp, nnNossoNumero text)
language sql stable as $$
    select B.idFatura, B.idBancoBoleto, B.idBoleto, B.vlDocumento, B.BancoBoleto, B.cdCodBarras, B.dsLinhaDigitavel,
           B.dtVencimento, U.nnNossoNumero
      from fnBoletosDasFaturas(p_idFaturas) B
      join fnUltimoBoletoDasFaturas(p_idFaturas) U
        on U.idFatura = B.idFatura and U.idBoleto = B.idBoleto and U.idBancoBoleto = B.idBancoBoleto
$$;

create table if not exists segRotinaPrograma (nmRotina varchar(63) primary key);
insert into segRotinaPrograma (nmRotina) values
    ('spicontratopdfgerado'), ('spdcontratopdfgerado'), ('spucntfatura_removedoarquivo'), ('fnboletosatuaisdasfaturas')
on conflict do nothing;
