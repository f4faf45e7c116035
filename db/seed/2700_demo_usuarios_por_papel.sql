-- The demo's people by role, each in a group with the codes of that role and the branches it works in:
-- ANA.MOREIRA the branch attendant of MATRIZ - CENTRO (registers sales, files requests and waivers, follows
-- her requests), PAULO.SOUZA its cashier (settles at the desk, reports his own desk), RITA.CAMPOS the back
-- office (the branches' queue, reviews and contracts, after-sales), JORGE.NUNES the auditor of waivers and
-- HELENA.BRAGA the manager (the cash reports of every branch, the posting to Nerval, revenue by regional).
-- The administrator keeps every code. Loading the demo data gives each a first password, printed with the
-- administrator's. The demo's requests, sales and waivers are then filed by the branch attendant, so every
-- one of them can be walked by the role that acts on it and nobody acts on their own.

-- The groups.
insert into segVevev (nmVevev, dsVevev, flExclusao, idSistema)
select v.nm, v.ds, 0, (select min(idSistema) from segSistema)
  from (values ('CAIXA', 'Caixas das filiais'),
               ('CPD', 'Retaguarda: solicitações das filiais, contratos e pós-venda'),
               ('AUDITORIA DE DISPENSAS', 'Auditam as dispensas solicitadas pelas filiais'),
               ('GERÊNCIA', 'Relatórios de caixa, lançamento no Nerval e receitas')) as v(nm, ds)
 where not exists (select 1 from segVevev g where g.nmVevev = v.nm);

-- The codes of each group.
insert into segOperacaoVevev (idOperacao, idVevev)
select distinct o.idOperacao, g.idVevev
  from (values
        -- Branch attendant: pre-contracts (include, alter, delete, adhesion boleto), the user's requests
        -- to the back office (file, delete), the contract window to look a contract up and file a waiver.
        ('ATENDIMENTO', 106060018), ('ATENDIMENTO', 109000008), ('ATENDIMENTO', 109000009),
        ('ATENDIMENTO', 107051007), ('ATENDIMENTO', 107051021), ('ATENDIMENTO', 107051022),
        ('ATENDIMENTO', 109000255), ('ATENDIMENTO', 107051017), ('ATENDIMENTO', 107051031),
        ('ATENDIMENTO', 102031000), ('ATENDIMENTO', 102031012),
        -- Cashier: the desk, withdrawals and closing, and the cash reports of his own desk for one day.
        ('CAIXA', 103010000), ('CAIXA', 99904), ('CAIXA', 104160000),
        ('CAIXA', 105115000), ('CAIXA', 105115004), ('CAIXA', 105010000), ('CAIXA', 105340001),
        ('CAIXA', 105010004), ('CAIXA', 105340010),
        -- Back office: the queue, undoing an attendance, the contract window that turns a sale into a
        -- contract, the pre-contract changes of the review, contract attachments, after-sales.
        ('CPD', 104240000), ('CPD', 103071000), ('CPD', 102031000), ('CPD', 102031001), ('CPD', 102031002),
        ('CPD', 109000142), ('CPD', 192000001), ('CPD', 104240010), ('CPD', 109000035), ('CPD', 109000157),
        ('CPD', 109000038),
        -- Auditor of waivers: the contract window's waivers, their audit and status.
        ('AUDITORIA DE DISPENSAS', 102031000), ('AUDITORIA DE DISPENSAS', 103083000),
        ('AUDITORIA DE DISPENSAS', 103027000),
        -- Manager: every cash report, the posting to Nerval and revenue by regional.
        ('GERÊNCIA', 105115000), ('GERÊNCIA', 105115001), ('GERÊNCIA', 105115002), ('GERÊNCIA', 105115004),
        ('GERÊNCIA', 105010000), ('GERÊNCIA', 105140000), ('GERÊNCIA', 105141000), ('GERÊNCIA', 105142000),
        ('GERÊNCIA', 105340000), ('GERÊNCIA', 105340001), ('GERÊNCIA', 105114000), ('GERÊNCIA', 107052000),
        ('GERÊNCIA', 109000032), ('GERÊNCIA', 109000149)) as v(grupo, cd)
  join segVevev g on g.nmVevev = v.grupo
  join lateral (select min(o.idOperacao) as idOperacao from segOperacao o where o.cdOperacao = v.cd) o on o.idOperacao is not null
 where not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = g.idVevev);

-- The administrator has every code.
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where exists (select 1 from segVevev where idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

-- The people (invented names and CPFs) and their users.
do $$
declare
    r record;
    v_id integer;
begin
    for r in select * from (values
                ('PAULO.SOUZA', 'Paulo Henrique Souza', '78548094613', 'CAIXA', false),
                ('RITA.CAMPOS', 'Rita de Cássia Campos', '73868129812', 'CPD', true),
                ('JORGE.NUNES', 'Jorge Luiz Nunes', '14781514553', 'AUDITORIA DE DISPENSAS', true),
                ('HELENA.BRAGA', 'Helena Maria Braga', '20863668763', 'GERÊNCIA', true)) as v(login, nome, cpf, grupo, todas)
    loop
        continue when exists (select 1 from segUsuario where upper(nmLogin) = r.login)
                   or not exists (select 1 from tbgFilial where idFilial = 1);
        insert into tbgPessoa (nmPessoa, cdCPF, flPessoaFisica) values (r.nome, r.cpf, true) returning idPessoa into v_id;
        insert into tbgPessoaFisica (idPessoa, cdCPF) values (v_id, r.cpf);
        insert into segUsuario (idPessoa, nmLogin, dsSenha, idFilial, dtVencimentoSenha)
        values (v_id, r.login, null, 1, current_date + 90);
        -- The cashier works at his own branch; the central roles see every branch.
        insert into segVisibilidadeFilial (idUsuario, idFilial)
        select v_id, F.idFilial from tbgFilial F where r.todas or F.idFilial = 1
        on conflict do nothing;
        insert into segUsuarioVevev (idPessoa, idVevev) select v_id, g.idVevev from segVevev g where g.nmVevev = r.grupo;
    end loop;
end $$;

-- What the branch attendant filed: the demo's requests, sales and waivers the administrator stood for.
-- A request the attendant herself attended keeps its author (nobody attends their own request).
do $$
declare
    v_ana integer := (select min(idPessoa) from segUsuario where upper(nmLogin) = 'ANA.MOREIRA');
    v_admin integer := (select min(idPessoa) from segUsuario where lower(nmLogin) = 'admin');
begin
    if v_ana is null or v_admin is null then
        return;
    end if;
    update cpdSolicitacao set idUsuarioSolicita = v_ana
     where idUsuarioSolicita = v_admin and idUsuarioAtende is distinct from v_ana;
    update comVenda set idUsuarioCadastro = v_ana where idUsuarioCadastro = v_admin;
    update audDispensa set idUsuario = v_ana where idUsuario is null or idUsuario = v_admin;
    -- The help-desk protocols are filed by the staff, not by the IT administrator who answers them.
    update proProtocolo set idSolicitante = v_ana where idSolicitante = v_admin;
end $$;

-- The manager posts the whole demo day to Nerval: the kinds of receipt of the day that had no posting parameter
-- (cheques, deposits and PIX, automatic debit, the adhesion by card, the card fee, the plot sale, the
-- negotiation, telemedicine, the allotment's PIX) get theirs, and the adhesions in
-- cash post to no other branch (their parameter named a destination the posting does not know).
insert into vkdParametrosLancamentoReceita (idTipoFatura, idTipoPagamento, idEvento, idContaDebita, idContaCredita,
                                            dsHistorico, idContaBancaria, idCartao, idBoleto, idFilialDestino)
select v.tf, v.tp, v.ev, v.deb, v.cred, v.hist, 0, 0, 0, null
  from (values (2, 7, 101, 1102, 3101, 'MENSALIDADES EM DÉBITO AUTOMÁTICO'),
               (2, 8, 101, 1101, 3101, 'MENSALIDADES EM CHEQUE'),
               (2, 9, 101, 1102, 3101, 'MENSALIDADES EM DEPÓSITO OU PIX'),
               (10, 8, 103, 1101, 3102, 'MANUTENÇÃO DO CEMITÉRIO EM CHEQUE'),
               (14, 6, 104, 1103, 3103, 'ADESÕES EM CARTÃO'),
               (3, 1, 104, 1101, 3103, 'TAXA DE CARTÃO NO CAIXA'),
               (12, 1, 103, 1101, 3102, 'VENDA DE JAZIGO NO CAIXA'),
               (18, 1, 101, 1101, 3101, 'NEGOCIAÇÕES NO CAIXA'),
               (19, 1, 104, 1101, 3103, 'TELEMEDICINA NO CAIXA'),
               (100, 9002, 104, 1102, 3103, 'LOTEAMENTO EM PIX')) as v(tf, tp, ev, deb, cred, hist)
 where exists (select 1 from dbNERVAL.vkdEVENTO E where E.idEVENTO = v.ev)
   and not exists (select 1 from vkdParametrosLancamentoReceita P where P.idTipoFatura = v.tf and P.idTipoPagamento = v.tp);
update vkdParametrosLancamentoReceita set idFilialDestino = null
 where idTipoFatura = 14 and idTipoPagamento = 1 and idFilialDestino = -4;
