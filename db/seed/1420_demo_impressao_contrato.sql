-- Demo rows of contract printing: the report files of the services and the Word-document variables.
insert into cntArquivoImpressao (nmArquivoImpressao)
select v.nome from (values ('ContratoPlanoFamiliar'), ('AditivoTaxaFuneraria')) as v (nome)
 where not exists (select 1 from cntArquivoImpressao a where a.nmArquivoImpressao = v.nome);

-- The demo plans are single plans, not funeral-fee services: a contract prints its single plan.
update cntServico set flTaxaDoFunerario = false where idServico in (1, 5) and flUnico;
update cntServico set urlRelatorio = 'Relatorios\PreContratoPlano.fr3',
       idArquivoImpressao = (select min(idArquivoImpressao) from cntArquivoImpressao where nmArquivoImpressao = 'ContratoPlanoFamiliar')
 where idServico = 1;
update cntServico
   set idArquivoImpressao = (select min(idArquivoImpressao) from cntArquivoImpressao where nmArquivoImpressao = 'AditivoTaxaFuneraria')
 where idServico = 3;

insert into tbgVariavelDocumentoWord (nmVariavel, dsVariavel, nmCampoBD, flContratoPlano, flDependentesPlano, flSeguradoPlano, flTaxa)
values ('#NOMETITULAR#', 'Nome do titular', 'nmTitular', true, false, false, false),
       ('#CPFTITULAR#', 'CPF ou CNPJ do titular', 'cdCPFTitular', true, false, false, false),
       ('#CONTRATO#', 'Número do contrato', 'cdContrato', true, false, false, false),
       ('#PLANO#', 'Plano único do contrato', 'dsServico', true, false, false, false),
       ('#MENSALIDADE#', 'Mensalidade do plano', 'vlMensalidade', true, false, false, false),
       ('#MENSALIDADEEXTENSO#', 'Mensalidade por extenso', 'vlMensalidadeExt', true, false, false, false),
       ('#DEPENDENTE#', 'Nome do dependente', 'nmDependente', false, true, false, false),
       ('#PARENTESCO#', 'Parentesco do dependente', 'dsParentesco', false, true, false, false),
       ('#NASCIMENTODEPENDENTE#', 'Nascimento do dependente', 'dtNascimentoDependente', false, true, false, false),
       ('#SEGURADO#', 'Nome do segurado', 'nmDependente', false, false, true, false),
       ('#TOTALTAXAS#', 'Total das taxas funerárias', 'vlTaxas', false, false, false, true),
       ('#TOTALTAXASEXTENSO#', 'Total das taxas por extenso', 'vlTaxasExtenso', false, false, false, true);

-- Codes of the Word-variable registry and of the variables browser, granted to the administrators.
insert into segOperacao (cdOperacao, nmOperacao, idSistema) values
    (192400000, 'Cadastro de Variáveis dos Documentos do Word', 1),
    (192400001, 'Cadastro de Variáveis dos Documentos do Word - Incluir', 1),
    (192400002, 'Cadastro de Variáveis dos Documentos do Word - Alterar', 1),
    (192400005, 'Cadastro de Variáveis dos Documentos do Word - Excluir', 1),
    (192400010, 'Variáveis do Word', 1);
insert into segOperacaoVevev (idOperacao, idVevev)
select idOperacao, 1 from segOperacao where cdOperacao between 192400000 and 192400010;
