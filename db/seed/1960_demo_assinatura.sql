-- Electronic signature: the follow-up list's code for the administrators' group, the two texts of the
-- ForSign operation, and demo contracts marked for signature (one never sent, one open, one signed), each
-- holder with a CPF, birth date, e-mail and mobile, so that a send can be walked from the list.
insert into segOperacao (cdOperacao, nmOperacao, dsOperacao, idSistema)
select 104240011, 'Assinatura Eletrônica', 'Envio e acompanhamento de contratos para assinatura eletrônica',
       (select min(idSistema) from segSistema)
 where not exists (select 1 from segOperacao o where o.cdOperacao = 104240011);
insert into segOperacaoVevev (idOperacao, idVevev)
select o.idOperacao, 1 from segOperacao o
 where o.cdOperacao = 104240011
   and exists (select 1 from segVevev g where g.idVevev = 1)
   and not exists (select 1 from segOperacaoVevev x where x.idOperacao = o.idOperacao and x.idVevev = 1);

insert into cntParametro (nmParametro, dsParametro, vlTexto)
select v.nm, v.ds, v.tx
  from (values ('Assinatura Eletrônica - DS_Description_PDF', 'Descrição do arquivo na assinatura eletrônica',
                'Contrato de prestação de serviços'),
               ('Assinatura Eletrônica - DS_OptionalMessage', 'Mensagem ao assinante na assinatura eletrônica',
                'Por favor, assine o seu contrato.')) v(nm, ds, tx)
 where not exists (select 1 from cntParametro p where p.nmParametro = v.nm);

do $$
declare
    v_admin integer := (select idPessoa from segUsuario where idPessoa = 1);
    v_cpfs text[] := array['38192037452', '38192037533', '38192037614'];
    v_i integer;
begin
    if v_admin is null or not exists (select 1 from cntContrato where cdContrato between 73802 and 73804)
       or exists (select 1 from cntContratoAssinatura where cdContrato in ('73803', '73804')) then
        return;
    end if;
    for v_i in 1 .. 3 loop
        update tbgPessoa P
           set cdCPF = coalesce(P.cdCPF, v_cpfs[v_i]), dtNascimento = coalesce(P.dtNascimento, date '1980-05-10' + v_i * 400),
               dsEmail = coalesce(P.dsEmail, 'titular' || v_i || '@cliente.exemplo'),
               cdFoneSMS = coalesce(P.cdFoneSMS, '8599' || lpad((1000000 + v_i)::text, 7, '0')), flPessoaFisica = true
          from cntContrato C
         where C.cdContrato = 73801 + v_i and P.idPessoa = C.idPessoa;
        update cntContrato set nnAssinaturaEletronica = case v_i when 2 then 2 else 1 end where cdContrato = 73801 + v_i;
    end loop;
    -- 73803 sent and open (ClickSign), 73804 signed (ForSign).
    insert into cntContratoAssinatura (idContrato, cdContrato, flPreContrato, keyDocumento1, keyDocumento2, dsPATH,
                                       dsFILENAME, dsLinkCliente, dsStatus, dtStatus, dtCadastro, dtAguardaAssinatura,
                                       idUsuario, idPlataforma)
    select C.idContrato, C.cdContrato::text, false, 'demo-documento-' || C.cdContrato, '', '/CONTRATOS/',
           C.cdContrato || '-CONTRATO.pdf', 'https://assinatura.exemplo/sign/demo-' || C.cdContrato,
           case C.cdContrato when 73803 then 'ABERTO' else 'ASSINADO' end,
           localtimestamp - interval '2 day', localtimestamp - interval '3 day',
           localtimestamp - interval '3 day' + interval '1 month', v_admin,
           case C.cdContrato when 73803 then 1 else 2 end
      from cntContrato C where C.cdContrato in (73803, 73804);
end $$;
