-- Demo rows of the attached-files page viewer: the demo attachment requests' files get their file type,
-- so the viewer's list shows "type - name"; one more picture and one PDF on the first demo attachment
-- request, so it lists pictures and PDFs together.
insert into cntTipoArquivo (nmTipoArquivo)
select t from (values ('DOCUMENTO PESSOAL'), ('CONTRATO ASSINADO')) v(t)
 where not exists (select 1 from cntTipoArquivo a where a.nmTipoArquivo = v.t);

update cpdAnexoArquivo A
   set idTipoArquivo = (select min(T.idTipoArquivo) from cntTipoArquivo T
                         where T.nmTipoArquivo = case when A.nmArquivo ilike '%.pdf' then 'CONTRATO ASSINADO' else 'DOCUMENTO PESSOAL' end)
 where A.idTipoArquivo is null
   and A.dsCaminho like 'demo/%';

insert into cpdAnexoArquivo (idSolicitacao, nmArquivo, dsCaminho, dsTamanho, idTipoArquivo)
select S.idSolicitacao, v.nm, v.caminho, v.tamanho,
       (select min(T.idTipoArquivo) from cntTipoArquivo T where T.nmTipoArquivo = v.tipo)
  from (select min(A.idSolicitacao) as idSolicitacao from cpdAnexoArquivo A where A.dsCaminho like 'demo/%') S
 cross join (values ('rg-verso.png', 'demo/rg-verso.png', '60 KB', 'DOCUMENTO PESSOAL'),
                    ('contrato-assinado.PDF', 'demo/contrato-assinado.PDF', '310 KB', 'CONTRATO ASSINADO')) v(nm, caminho, tamanho, tipo)
 where S.idSolicitacao is not null
   and not exists (select 1 from cpdAnexoArquivo x where x.dsCaminho = v.caminho);
