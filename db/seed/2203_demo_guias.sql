-- Demo data of the referral guides: the first delinquency status (by order) permits guides, the others do
-- not; a guide of the first contract but contract 1 whose status permits it, to the clinic, with two service lines.
insert into ConGuiaStatusAdimplenciaPermite (idStatusAdimplencia, idStatusAdimplenciaGuia)
select S.idStatusAdimplencia, case when S.idStatusAdimplencia = (select min(idStatusAdimplencia) from comStatusAdimplencia) then 1 else 0 end
  from comStatusAdimplencia S
on conflict do nothing;

insert into conGuia (nnGuia, dtEmissao, dtAtendimento, dsMensagemImprime, idContrato, idPessoaPaciente, idUsuario,
                     idEspecialidade, idConvenio, idProfissional, idEnderecoConveniado, cdTelefones)
select nextval('sqConGuiaNumero'), current_date, current_date + interval '2 days 9 hours', 'Levar documento com foto.',
       C.idContrato, C.idPessoa, (select min(idPessoa) from segUsuario), 2, V.idConvenio, 2, N.idEnderecoConveniado, '(62)99999-0000'
  from cntContrato C
  join ConGuiaStatusAdimplenciaPermite P on P.idStatusAdimplencia = C.idStatusAdimplenciaComercial and P.idStatusAdimplenciaGuia > 0
  join conConvenio V on V.idConveniado = 1 and V.dtFim is null
  join conEnderecoConveniado N on N.idConveniado = 1
 where not exists (select 1 from conGuia)
   and C.idContrato <> (select min(idContrato) from cntContrato)
   and exists (select 1 from conConveniado where idConveniado = 2 and idConveniadoSuperior = 1)
 order by C.idContrato, N.idEnderecoConveniado
 limit 1;

insert into conServicoGuia (idGuia, idServico, qtServico, vlServico, vlSemDesconto)
select G.idGuia, S.idServico, 1, S.vlServico, S.vlSemDesconto
  from conGuia G join conConvenio V on V.idConvenio = G.idConvenio
  join conServicoConveniado S on S.idConveniado = V.idConveniado and not S.flDesativado
 where not exists (select 1 from conServicoGuia)
 order by G.idGuia, S.idServico;
