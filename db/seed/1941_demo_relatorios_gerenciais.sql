-- Contract management reports: their codes for the administrators' group, and rows to walk each report:
-- cancellation, suspension and deactivation events with and without reason in both branches in the current
-- competence, the company whose logo "UsarLogoSolvina" prints, the logo rule on the second branch, the
-- registration updates of three users (one of them a former employee, inactive), holders born in March,
-- April and May and on 29/02, and the advertising channel and purchase reason of a few contracts.
insert into segOperacao (cdOperacao, nmOperacao, idSistema)
select c.cd, c.nm, (select min(idSistema) from segSistema)
  from (values (105350000, 'Contratos Cancelados, Suspensos ou Perdidos'), (105112000, 'Extrato de Pagamento'),
               (104286000, 'Consulta Inadimplência'), (106060014, 'Carnês Solicitados ao CPD'),
               (106060013, 'Atualização Cadastral'), (106060230, 'Ultima Publicidade'),
               (106060130, 'Motivos de Compra'), (105113000, 'Titulares Aniversariantes')) c(cd, nm)
 where not exists (select 1 from segOperacao o where o.cdOperacao = c.cd);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao in (105350000, 105112000, 104286000, 106060014, 106060013, 106060230, 106060130, 105113000)
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

-- The company tax id the payment statement prints for every branch (a parameter: 14 digits).
insert into cntParametro (nmParametro, dsParametro, vlTexto)
select 'cdCnpjFilial', 'CNPJ impresso no extrato de pagamento de todas as filiais', '11222333000181'
 where not exists (select 1 from cntParametro where nmParametro = 'cdCnpjFilial');

-- Company 4, the brand whose logo the branches with "UsarLogoSolvina" print (no operation of its own here:
-- deactivated), and the rule on the second branch.
insert into tbgEmpresa (idEmpresa, nmEmpresa, nmRazaoSocial, nmPlano, flDesativado, idImagemLogomarca)
select 4, 'SOLVINA', 'Funerária Solvina Ltda', 'Plano Solvina', true, (select min(idImagem) from tbgImagem)
 where not exists (select 1 from tbgEmpresa where idEmpresa = 4);
insert into tbgFilialRegra (idFilial, idRegraNegocio)
select 2, r.idRegraNegocio from tbgRegraNegocio r
 where r.nmRegraNegocio = 'UsarLogoSolvina' and exists (select 1 from tbgFilial where idFilial = 2)
   and not exists (select 1 from tbgFilialRegra x where x.idFilial = 2 and x.idRegraNegocio = r.idRegraNegocio);

do $$
declare
    v_carlos integer;
    v_mes text := to_char(current_date, 'MM/YYYY');
    v_motivo integer := (select min(idMotivoCancelamento) from tbgMotivoCancelamento);
    v_outro integer := (select max(idMotivoCancelamento) from tbgMotivoCancelamento);
begin
    if exists (select 1 from cntEventoContrato where dsSuma like 'Demonstração de relatório:%') then
        return;
    end if;
    -- Events of the contracts of both branches, with and without reason, counted in the current competence.
    insert into cntEventoContrato (dtEvento, dsSuma, flAvisar, idTipoEvento, idContrato, idPessoa, idMotivoCancelamento)
    select v.dt, 'Demonstração de relatório: ' || v.ds, false, v.tipo, v.contrato, 1, v.motivo
      from (values (date_trunc('day', localtimestamp) - interval '3 days' + interval '9 hours', 'cancelado a pedido', 13, 5, v_motivo),
                   (date_trunc('day', localtimestamp) - interval '2 days' + interval '15 hours', 'desativado', 17, 5, null::integer),
                   (date_trunc('day', localtimestamp) - interval '2 days' + interval '10 hours', 'suspenso por atraso', 22, 4, null::integer),
                   (date_trunc('day', localtimestamp) - interval '1 day' + interval '11 hours', 'cancelado por mudança', 13, 4, v_outro)
           ) as v(dt, ds, tipo, contrato, motivo)
     where exists (select 1 from cntContrato C where C.idContrato = v.contrato);
    insert into dwResultadoCompetenciaNovoStatus (idContrato, cdCompetencia, flAtivo)
    select C.idContrato, v_mes, false from cntContrato C
     where C.idContrato in (4, 5)
       and not exists (select 1 from dwResultadoCompetenciaNovoStatus R where R.idContrato = C.idContrato and R.cdCompetencia = v_mes);

    -- A former employee (inactive) who updated registrations too.
    insert into tbgPessoa (nmPessoa, flPessoaFisica) values ('Carlos Eduardo Lima', true) returning idPessoa into v_carlos;
    insert into segUsuario (idPessoa, nmLogin, idFilial, flAtivo, dtInativo) values (v_carlos, 'CARLOS.LIMA', 2, false, localtimestamp);
    update cntContrato C set idUsuarioAtualizaCadastro = v.usuario,
                             dtAtualizaCadastro = date_trunc('day', localtimestamp) + interval '8 hours' + v.n * interval '10 minutes'
      from (values (1, 1, 1), (2, 1, 2), (3, 1, 3), (6, 2, 4), (7, 2, 5), (8, v_carlos, 6)) as v(contrato, usuario, n)
     where C.idContrato = v.contrato and exists (select 1 from segUsuario U where U.idPessoa = v.usuario);

    -- Holders born in March, April and May and on 29/02 (only those without a birth date).
    insert into tbgPessoaFisica (idPessoa, dtNascimento)
    select v.p, v.dt from (values (605, date '1964-02-29'), (170632, date '1980-04-05'), (170637, date '2001-03-25')) as v(p, dt)
     where exists (select 1 from tbgPessoa where idPessoa = v.p)
    on conflict (idPessoa) do update set dtNascimento = excluded.dtNascimento where tbgPessoaFisica.dtNascimento is null;

    -- Where a few clients heard of the company and why they bought.
    update cntContrato set idUltimaPublicidade = (select min(idUltimaPublicidade) from tbgUltimaPublicidade)
     where idContrato in (7381, 7382, 7383) and idUltimaPublicidade is null;
    update cntContrato set idUltimaPublicidade = (select max(idUltimaPublicidade) from tbgUltimaPublicidade)
     where idContrato in (7384, 7385) and idUltimaPublicidade is null;
    update cntContrato set idMotivoCompra = (select min(idMotivoCompra) from tbgMotivoCompra)
     where idContrato in (7381, 7384, 7386) and idMotivoCompra is null;
    update cntContrato set idMotivoCompra = (select max(idMotivoCompra) from tbgMotivoCompra)
     where idContrato in (7382, 7387) and idMotivoCompra is null;
end $$;
