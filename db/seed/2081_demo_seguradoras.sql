-- Demo rows of the insurer screens: the operation codes; insured contracts of both report types of the MAG sheet
-- (a life coverage with the bands 18-30 and 31-40, a funeral and a remission coverage), a holder who died this
-- month, a dependant removed this month from a company contract, contracts insured with MAPFRE; a title request
-- (remittance 2024000001) answered by the file 2081_demo_MCAP_II_TIT_4062.txt of this folder (competence 03/2024).

insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select v.cd, v.nm, 1 from (values
    (105017100, 'Promoção Galardo - Gerar Arquivo NEW'),
    (105017200, 'Promoção Galardo - Processar Arquivo TIT'),
    (105017300, 'Promoção Galardo - Gerar Arquivo PAG'),
    (107050020, 'Impressão - Contratos MAG'),
    (107050001, 'Impressão - Contratos MAPFRE')) as v(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = v.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (105017100, 105017200, 105017300, 107050020, 107050001)
   and not exists (select 1 from segOperacaoVevev ov where ov.idOperacao = o.idOperacao and ov.idVevev = 1);

-- A CPF with its two check digits for a nine-digit base.
create function pg_temp.cpf_demo(p_base bigint) returns varchar language plpgsql immutable as $$
declare
    d text := lpad(p_base::text, 9, '0');
    s integer;
    r integer;
begin
    for k in 1 .. 2 loop
        s := 0;
        for i in 1 .. length(d) loop
            s := s + substr(d, i, 1)::integer * (length(d) + 2 - i);
        end loop;
        r := (s * 10) % 11;
        d := d || (case when r = 10 then 0 else r end)::text;
    end loop;
    return d;
end $$;

do $$
declare
    v_mes date := date_trunc('month', current_date)::date;
    v_vida integer;
    v_empresa integer;
    v_remido integer;
    v_cob_vida integer;
    v_cob_funeral integer;
    v_cob_remissivo integer;
    v_filial integer := 1;
    v_pessoa integer;
    v_contrato integer;
begin
    if exists (select 1 from cntServico where dsServico = 'DEMO SEGURO VIDA MAG') then
        return;
    end if;
    insert into cntVevevServico (idVevevServico, nmVevevServico) overriding system value values (7, 'EMPRESA')
    on conflict do nothing;
    insert into cntTipoCobertura (idTipoCobertura, nmTipoCobertura) overriding system value
    values (1, 'Morte Natural'), (3, 'Remissivo'), (5, 'Funeral') on conflict do nothing;
    if not exists (select 1 from cntStatus where idStatus = 1) then
        insert into cntStatus (idStatus, nmStatus, flAtivo) overriding system value values (1, 'ATIVO', true);
    end if;
    -- the fixed ids above must not be handed out again by the screens
    perform setval(pg_get_serial_sequence('cntvevevservico', 'idvevevservico'), (select max(idVevevServico) from cntVevevServico));
    perform setval(pg_get_serial_sequence('cnttipocobertura', 'idtipocobertura'), (select max(idTipoCobertura) from cntTipoCobertura));

    insert into cntServico (dsServico, flSeguro, flAtivo, idVevevServico) values ('DEMO SEGURO VIDA MAG', true, true, 3)
    returning idServico into v_vida;
    insert into cntServico (dsServico, flSeguro, flAtivo, idVevevServico) values ('DEMO SEGURO EMPRESA MAG', true, true, 7)
    returning idServico into v_empresa;
    insert into cntServico (dsServico, flRemicao, flAtivo, idVevevServico) values ('DEMO PLANO REMIDO MAPFRE', true, true, 1)
    returning idServico into v_remido;
    insert into cntCobertura (nmCobertura, idTipoCobertura, vlCapital, nmServicoMongeral)
    values ('DEMO VIDA MAG', 1, 10000, 'VG DEMO') returning idCobertura into v_cob_vida;
    insert into cntCobertura (nmCobertura, idTipoCobertura, vlCapital, nmServicoMongeral)
    values ('DEMO FUNERAL MAG', 5, 3000, 'FUNERAL DEMO') returning idCobertura into v_cob_funeral;
    insert into cntCobertura (nmCobertura, idTipoCobertura, vlCapital, nmServicoMongeral)
    values ('DEMO REMISSIVO MAG', 3, 1200, 'REMISSIVO DEMO') returning idCobertura into v_cob_remissivo;
    insert into cntPremioCobertura (idCobertura, idadeInicio, idadeFim, vlPremio) values
        (v_cob_vida, 18, 30, 5.00), (v_cob_vida, 31, 40, 7.50), (v_cob_funeral, 0, 100, 2.00), (v_cob_remissivo, 0, 100, 0.50);
    insert into cntServicoCobertura (idServico, idCobertura) values
        (v_vida, v_cob_vida), (v_vida, v_cob_funeral), (v_empresa, v_cob_vida), (v_empresa, v_cob_remissivo);
    insert into cntCoberturaSeguro (idServico, nmCobertura, dsCapital, vlPremio) values
        (v_remido, 'MAPFRE REMISSÃO 12 MESES', '12 MENSALIDADES', 3.10),
        (v_remido, 'MAPFRE AUXÍLIO FUNERAL', 'R$ 2.000,00', 1.20);
    -- the catalogue demo's accounts: insurance revenue for the insured services, plan revenue for the other
    update cntServico set idConta = coalesce((select idConta from finContaContabil
                                               where cdConta = case when idServico = v_remido then '3.1.1.01' else '3.1.1.03' end),
                                             (select min(idConta) from finContaContabil))
     where idServico in (v_vida, v_empresa, v_remido);

    -- persons 20801.. (all insured with MAG unless told otherwise)
    insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values
        (20801, 'DEMO SEGURADO TRINTA ANOS'), (20802, 'DEMO SEGURADA TRINTA E UM'), (20803, 'DEMO TITULAR FALECIDO'),
        (20804, 'DEMO NOVA TITULAR'), (20805, 'DEMO EMPRESA TITULAR'), (20806, 'DEMO EMPRESA DEPENDENTE UM'),
        (20807, 'DEMO EMPRESA DEPENDENTE DOIS'), (20808, 'DEMO DEPENDENTE REMOVIDO'), (20809, 'DEMO TITULAR MAPFRE'),
        (20810, 'DEMO TITULAR MAPFRE SETENTA E CINCO');
    insert into tbgPessoaFisica (idPessoa, cdCPF, dtNascimento, flAsseguradoG36, flMasculino)
    select i, pg_temp.cpf_demo(208000000 + i - 20800), date '1980-06-15', i not in (20808, 20809, 20810), i % 2 = 1
      from generate_series(20801, 20810) i;
    update tbgPessoaFisica set cdCPF = pg_temp.cpf_demo(12345), dtNascimento = make_date(extract(year from v_mes)::integer - 30, 1, 1)
     where idPessoa = 20801;
    update tbgPessoaFisica set dtNascimento = make_date(extract(year from v_mes)::integer - 32, 1, 10) where idPessoa = 20802;
    update tbgPessoaFisica set dtNascimento = '1955-04-02', dtFalecimento = v_mes + 4 where idPessoa = 20803;
    update tbgPessoaFisica set dtNascimento = '1950-01-10' where idPessoa = 20809;
    update tbgPessoaFisica set dtNascimento = '1949-01-10' where idPessoa = 20810;

    -- MAG "Padrão": ages 30 and 31 at the adhesion (bands 18-30 and 31-40)
    insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus) overriding system value values
        (20801, 208001, 20801, v_filial, 1), (20802, 208002, 20802, v_filial, 1), (20803, 208003, 20804, v_filial, 1),
        (20805, 208005, 20805, v_filial, 1), (20809, 208009, 20809, v_filial, 1), (20810, 208010, 20810, v_filial, 1);
    insert into cntServicoContrato (idContrato, idServico, dtAdesao) values
        (20801, v_vida, make_date(extract(year from v_mes)::integer, 1, 5)),
        (20802, v_vida, make_date(extract(year from v_mes)::integer - 1, 2, 5)),
        (20805, v_empresa, '2020-01-01');
    -- the holder of 208003 died this month, before the substitution was recorded
    insert into cntHistoricoSubstituicao (idContrato, idTitularAntigo, idTitularNovo, dsMotivo, dtSubstituicao)
    values (20803, 20803, 20804, 'FALECIMENTO DO TITULAR', v_mes + 6);
    insert into funOS (cdOS, idContrato, idFalecido, flOSDeMembro, idServico, dtAdesaoServico)
    values (208003, 20803, 20803, false, v_vida, '2015-03-01');
    -- "Empresa": a company contract with two dependants and one removed this month
    insert into cntDependente (idContrato, idPessoa) values (20805, 20806), (20805, 20807);
    insert into cntDependenteRemovidoSeguradoG36 (idContrato, idPessoa, dtCompetencia) values (20805, 20808, v_mes);
    -- MAPFRE: holders 74 and 75 years old at the adhesion
    update cntContrato set flMapfre = true where idContrato in (20809, 20810);
    insert into cntServicoContrato (idContrato, idServico, dtAdesao) values
        (20809, v_remido, '2024-01-10'), (20810, v_remido, '2024-01-10');

    -- a title request answered by the demo TIT file
    if not exists (select 1 from cntArquivoMAPFRE where nnRemessa = '2024000001') then
        insert into cntArquivoMAPFRE (nnArquivo, cdCliente, cdPlano, dtGeracao, nnRemessa, qtTitulos, cdCompetencia)
        values (1, '0045', '4062', '2024-03-05 10:00', '2024000001', 5, '03/2024');
        insert into cntContadorMAPFRE (nmContador, cdChave, nnUltimo) values ('NEW', '', 1), ('NEW-ANO', '2024', 1)
        on conflict (nmContador, cdChave) do update set nnUltimo = greatest(cntContadorMAPFRE.nnUltimo, excluded.nnUltimo);
    end if;
end $$;
