/*
 * Turns a text table of screens into rows of caption and numeric codes, looks a row up by class
 * name, and stamps a screen widget with what its row holds. The text is parsed once, on first use,
 * into a vector that lives as long as the program; a hash from class name to row position is then
 * built over that vector, also once. The code lookup and the routine that applies caption and tags
 * both go through that hash, so a screen is tied to its row by the exact spelling of its class
 * name. Nothing changes the rows after parsing, so pointers to them can be kept.
 */
#include "core/MetadadosTelas.h"
#include "core/ui/Tag.h"
#include "core/frmCad_SP.h"

#include <QHash>
#include <QToolButton>

namespace {

// One screen a line: "class | caption | menu code | form code | include alter delete".
// A screen without codes of its own carries its menu code on the form and on every button; a screen
// without a caption here sets its own (it is listed for its menu code).
const char *const kTelas = R"(TfrmCadRegiao | Cadastro de Regiao | 102010000 | 102010000 | 102010000 102010000 102010000
TfrmCadEstado | Cadastro de Estados | 102011000 | 102011000 | 102011001 102011002 102011005
TfrmCadCidade | Cadastro de Cidade | 102012000 | 102012000 | 102012001 102012002 102012005
TfrmCadBairro | Cadastro de Bairros | 102013000 | 102013000 | 102013001 102013002 102013005
TfrmCadLogradouro | Cadastro de Logradouros | 102014000 | 102014000 | 102014001 102014002 102014005
TfrmCadDistrito | Cadastro de Distritos | 106060019 | 106060019 | 106060019 106060019 106060019
TfrmCadFilial | Cadastro de Filiais | 102015000 | 102015000 | 102015001 102015002 102015005
TfrmCadRegional | Cadastro de Regionais | 102016000 | 0 | 102016001 102016002 102016005
TfrmCadEmpresa | Cadastro de Empresas | 102017000 | 102017000 | 102017001 102017002 102017005
TfrmCadFilialAdministrativa | Cadastro de Filial Administrativa | 102015100 | 102025000 | 102015101 102015102 102015105
TfrmAbrangenciaPontoDeAtendimento | Abrangência dos Pontos de Atendimentos | 102018100 | 0 | 0 0 0
TfrmCadNivelRegional | Cadastro de Nível da Regional | 102016100 | 102035000 | 0 0 0
TfrmCadPessoaFisica | Cadastro de Pessoas Físicas | 102022000 | 102022000 | 102022001 102022002 102022005
TfrmCadPessoaJuridica | Cadastro de Pessoa Jurídica | 102023000 | 102023000 | 102023001 102023002 102023005
TfrmExclusaoDeDadosPessoais | Exclusão de Dados Pessoais | 114000037 | 114000037 | 0 0 0
TfrmCadProfissao | Cadastro de Profissões | 102024000 | 102024000 | 102024001 102024002 102024005
TfrmCadEstadoCivil | Cadastro de Estados Civis | 102025000 | 102025000 | 102025001 102025002 102025005
TfrmCadParentesco | Cadastro de Parentescos | 102026000 | 102026000 | 102026001 102026002 102026005
TfrmCadReligiao | Cadastro de Religiões | 102027000 | 102027000 | 102027000 102027000 102027000
TfrmCadGenero | Cadastro de Gênero | 102030130 | 102030130 | 102030130 102030130 102030130
TfrmCadImagem | Cadastro de Imagem | 109000231 | 109000231 | 0 0 0
TfrmCadCoordenador | Cadastro de Coordenadores | 102028000 | 0 | 102028001 102028002 102028005
TfrmCadCoordenacao | Cadastro de Coordenação | 109000192 | 0 | 0 0 0
TfrmCadCoordenacaoFilial | Coordenação Filial | 102028100 | 0 | 0 0 0
TfrmCadMotivoCompra | Cadastro de Motivos de Compra | 102029000 | 102025000 | 102029001 102029002 102029005
TfrmCadUltimaPublicidade | Cadastro de Última Publicidade | 102030100 | 102025000 | 102030100 102030102 102030105
TfrmCadRamoDeAtividade | Cadastro de Ramos de Atividade | 102030110 | 102033000 | 102030111 102030112 102030115
TfrmCadTipoAposentadoria | Tipo de Aposentadoria | 102030120 | 102030120 | 102030121 102030122 102030125
TfrmCadDepartamento | Departamentos | 102032100 | 0 | 102032101 102032102 102032105
TfrmCadStatus | Cadastro de Status | 102033000 | 102033000 | 102033001 102033002 102033005
TfrmCadCedente | Cadastro de Cedentes | 106060000 | 0 | 106060001 106060002 106060005
TfrmCadVevev | Cadastro de Grupos | 105013000 | 105013000 | 105013001 105013002 105013005
TfrmCadTipoMovimentoVevev | Cadastro de Tipo Movimentos do Vevev | 105015100 | 105015100 | 0 0 0
TfrmCadTipoItemVevev | Cadastro de Tipo Itens do Vevev | 105015200 | 105015200 | 0 0 0
TfrmCadUsuarioVevev | Cadastro de Usuários do Vevev | 105016000 | 105016000 | 0 0 0
TfrmCadUsuario | Cadastro de Usuários | 105014000 | 0 | 107051035 107051036 107051037
TfrmCadParametro | Cadastro de Parâmetros | 106010000 | 106010000 | 104030001 104030002 104030005
TfrmCadSistema | Cadastro de Sistemas | 105011000 | 105011000 | 105011001 105011002 105011005
TfrmCadOperacao | Cadastro de Operações | 105012000 | 105012000 | 105012001 105012002 105012005
TfrmCadRegraNegocio | Cadastro de Regras de Negoócio | 102030140 | 102011000 | 102011001 102011002 102011005
TfrmCadSprint | Cadastro de Sprint | 105012100 | 105012100 | 105012101 105012102 105012103
TfrmParametrosGerais | Parâmetros Gerais | 101020000 | 101020000 | 0 0 0
TfrmOperacoesDosGrupos | Operações dos Grupos | 105015000 | 105015000 | 0 0 0
TfrmConexoesAtivas | Conexões Ativas | 105012003 | 105012003 | 0 0 0
TfrmRelAlteracoesVevev |  | 106060016 | 0 | 0 0 0
TfrmRelAlteracaoUsuario |  | 106060024 | 0 | 0 0 0
TfrmHomologaEndereco |  | 104272000 | 0 | 0 0 0
TfrmCorrigeEstados |  | 104276000 | 0 | 0 0 0
TfrmLancamentoGlobalPublico | Lançamento Global de Faturas - Público | 106020000 | 106020000 | 0 0 0
TfrmLancaCarnesPublico | Geração de Remessa e Boletos - Público | 106031000 | 106031000 | 0 0 0
TfrmLancaCarnes | Lançamento de Carnês | 106031000 | 106031000 | 0 0 0
TfrmImpCarne | Impressão de Carnê | 105030000 | 105030000 | 0 0 0
TfrmImpCarne4 | Impressão Múltipla de Carnês | 105280000 | 105280000 | 0 0 0
TfrmImpCarneGrande3 | Impressão Múltipla de Carnês | 105280000 | 105280000 | 0 0 0
TfrmImpBoleto | Impressão de Boleto | 105910000 | 105910000 | 0 0 0
TfrmImpBoleto3 | Impressão Múltipla de Boletos | 105910000 | 105910000 | 0 0 0
TfrmGerarBoletoContratosPJ | Geração de Boletos - Pessoa Jurídica | 109000198 | 109000198 | 0 0 0
TfrmCadCobranca | Cadastro de Cobrança | 106060009 | 106060009 | 106060009 106060009 106060009
TfrmGerarArquivoCENTERCOB | Gerar Arquivo CENTERCOB | 119010000 | 119010000 | 0 0 0
TfrmProcessarArquivoCENTERCOB | Processar Arquivos de Cobrança (CENTERCOB) | 119020000 | 119020000 | 0 0 0
TfrmLancaCarnes_Cemiterio | Lançamento de Carnês Cemiterio | 106041000 | 106041000 | 0 0 0
TfrmSalvaArqRemessa | Salvar Arquivo de Remessa | 106032000 | 106032000 | 0 0 0
TfrmImpPreGeracaoDeBoletos | Pré-Geração de Boletos | 105390000 | 105390000 | 0 0 0
TfrmCorrigeCidades |  | 104277000 | 0 | 0 0 0
TfrmCorrigeBairros |  | 104278000 | 0 | 0 0 0
TfrmCorrigeLogradouros |  | 104279000 | 0 | 0 0 0
TfrmLiberarCartaoComercial |  | 106060007 | 0 | 0 0 0
TfrmMigrarEnderecoCastrelo |  | 109000040 | 0 | 0 0 0
TfrmCadImagemSistemas |  | 109000147 | 0 | 0 0 0
TfrmMigrarServicos |  | 106050000 | 0 | 0 0 0
TfrmImpHistoricoContrato |  | 105112100 | 0 | 0 0 0
TfrmImpContratosPendentes |  | 106060040 | 0 | 0 0 0
TfrmImpAdesoes1e2Mensalidade |  | 107051000 | 0 | 0 0 0
TfrmImpContratosPlano |  | 107050000 | 0 | 0 0 0
TfrmImpContratosComCPFCNPJInvalido |  | 107051001 | 0 | 0 0 0
TfrmImpContratosTitularesFalecidos |  | 109000002 | 0 | 0 0 0
TfrmImptransferenciaConcorrente |  | 109000191 | 0 | 0 0 0
TfrmImpContratosPorMesVencimento |  | 109000238 | 0 | 0 0 0
TfrmImpServicosFunerario |  | 106060020 | 0 | 0 0 0
TfrmImpAtendimentoPosVenda |  | 107051030 | 0 | 0 0 0
TfrmImpAtendimentoPosVendaSintetico |  | 109000019 | 0 | 0 0 0
TfrmImpNotasAtendimento |  | 109000020 | 0 | 0 0 0
TfrmListaContatoCliente |  | 107051033 | 0 | 0 0 0
TfrmImpProdutividadeTeleMarketing |  | 109000025 | 0 | 0 0 0
TfrmImpAtualizacaoFones |  | 109000034 | 0 | 0 0 0
TfrmImpProducaoCPDAnalitico |  | 109000024 | 0 | 0 0 0
TfrmImpAcompanhamentoSolicitacoes |  | 109000027 | 0 | 0 0 0
TfrmTabelaDePrecosDeServicos | Tabela de Preços de Serviços | 192700001 | 192700001 | 0 0 0
TfrmAtualizarServicos | Atualizar Serviços | 104275000 | 104275000 | 0 0 0
TfrmAtualizarCreditos | Atualiza Créditos | 104283000 | 104283000 | 0 0 0
TfrmImportaExportaServicos | Importa/Exporta Serviços | 106060231 | 106060231 | 0 0 0
TfrmImpContrato | Impressão de Contrato | 105020000 | 105020000 | 0 0 0
TfrmCadVariaveisDocumentoWord | Cadastro de Variáveis dos Documentos do Word | 192400000 | 192400000 | 192400001 192400002 192400005
TfrmVariaveisDoWord | Variáveis do Word | 192400010 | 192400010 | 0 0 0
TfrmCadServico | Cadastro de Serviços | 102032000 | 102032000 | 102032001 102032002 102032005
TfrmCadVevevServico | Vevev de Serviços | 105017000 | 105017000 | 105017001 105017002 105017005
TfrmCadContaContabil | Conta Contábil | 192300001 | 192300001 | 192300001 192300001 192300001
TfrmCadArquivoImpressao | Cadastro de Arquivos de Impressão dos Serviços | 106050400 | 106050400 | 106050400 106050400 106050400
TfrmCadServicoSemelhante | Cadastro de Serviço Relacionado | 109000216 | 109000216 | 109000216 109000216 109000216
TfrmCadEvento | Cadastro de Eventos | 102035000 | 102035000 | 102035001 102035002 102035005
TfrmCadCobertura | Cadastro de Cobertura | 106060022 | 106060022 | 106060022 106060022 106060022
TfrmCadTipoCobertura | Cadastro de Tipo de Cobertura | 106060023 | 102011000 | 102019001 102019002 102019005
TfrmCadServicoItem | Informar o Serviço ao Item | 192300002 | 192300002 | 192300002 192300002 192300002
TfrmCadConvenioEmpresa | Cadastro Convênio Empresa | 102032300 | 102032300 | 102032300 102032300 102032300
TfrmImpCartao | Impressão de Cartão | 105080000 | 105080000 | 0 0 0
TfrmImpProtocoloDeEntrega | Configurar Protocolo de Entrega de Cartões | 105070000 | 105070000 | 0 0 0
TfrmImpCartoesImpressos | Relatório de Cartões Impressos | 105081000 | 105081000 | 0 0 0
TfrmCadTipoCartao | Cadastro de Tipos de Cartão | 102044000 | 102044000 | 102044001 102044002 102044005
TfrmConsultaCartao | Consulta de Cartão | 104271000 | 104271000 | 0 0 0
TfrmLimiteCartoesGratuitos | Cartões Gratuitos | 109000042 | 109000042 | 0 0 0
TfrmEnvioEmailLinks | E-mail de Links e Contratos | 192500001 | 192500001 | 0 0 0
TfrmAlterarValorVendaAdesao | Alterar Valor de Adesão da Venda | 109000211 | 109000211 | 0 0 0
TfrmSangria | Registro de Sangria | 99904 | 99904 | 0 0 0
TfrmCadTipoDocumentoEntregue | Cadastro de Tipo de Documentos Entregues | 102032200 | 102032200 | 102032201 102032202 102032205
TfrmCadDocumento | Documentos | 109000280 | 109000280 | 109000281 109000282 109000283
TfrmCadProcedimentoEmpresa | Cadastros de Procedimentos da Empresa | 109000003 | 109000003 | 109000003 109000003 109000003
TfrmCadTipoAcervo | Tipo Acervo | 109000200 | 109000200 | 109000200 109000200 109000200
TfrmCadArquivo | Cadastro de Arquivos | 102030200 | 102011000 | 102030201 102030202 102030205
TfrmCadSerieDocumental | Cadastro de Série Documental | 102030300 | 102011000 | 102030301 102030302 102030305
TfrmCadCaixa | Cadastro de Caixas | 102030400 | 102011000 | 102030201 102030202 102030205
TfrmCadContratoNaCaixa | Inserir Contratos Na Caixa | 102030510 | 102030510 | 0 0 0
TfrmLocalizaCaixaContrato | Localizar Caixa Contrato | 102030500 | 102030500 | 0 0 0
TfrmHistoricoContratoCaixa | Histórico do Contrato em Caixas | 102030520 | 102030520 | 0 0 0
TfrmGerenciamentoDeCaixas | Gerenciamento de Caixas | 102030522 | 102030522 | 0 0 0
TfrmGerenciamentoDeDocumentos | Gerenciamento de Documentos | 102030521 | 102030521 | 0 0 0
TfrmFiliailAcervo | Lista Filiais - Acervo | 109000201 | 109000201 | 0 0 0
TfrmImpAcervoFilial | Impressão de Acervo | 109000207 | 109000207 | 0 0 0
TfrmCadTipoArquivo | Cadastro de Tipo de Arquivo | 106315105 | 106315105 | 106315105 106315105 106315105
TfrmAuditaAnexosDoContrato | Auditar Anexos do Contrato | 109000242 | 109000242 | 0 0 0
TfrmImpAnexosDosContratos | Lista de Anexos dos Contratos | 105380000 | 105380000 | 0 0 0
TfrmImpDocumentosEntregue | Documentos Entregues | 106060030 | 106060030 | 0 0 0
TfrmCadQtdAlteracaoAdesaoFuncionario | Alterações de adesão do funcionário | 109000212 | 109000212 | 0 0 0
TfrmImpOS | Impressão de OS | 192500002 | 192500002 | 0 0 0
TfrmCadConcorrente | Cadastro de Concorrente | 109000189 | 109000189 | 109000189 109000189 109000189
TfrmAtualizarEnderecoContrato | Atualizar Endereço do Contrato | 109000041 | 109000041 | 0 0 0
TfrmCadTipoContrato | Cadastro de Tipos de Contrato | 102036000 | 102036000 | 102036001 102036002 102036005
TfrmCadTipoFatura | Cadastro de Tipos de Fatura | 102040000 | 102036000 | 102040001 102040002 102040005
TfrmImpExtratoFinanceiroDeDebitos | Extrato Financeiro de Débitos | 105112200 | 105112200 | 0 0 0
TfrmImpArquivosPorContrato | Arquivos gerados por contrato | 106035000 | 106035000 | 0 0 0
TfrmLancamentoGlobal_Cemiterio | Lançamento Global de Parcelas do Cemitério | 106030000 | 106030000 | 0 0 0
TfrmSalvaArqRemessa_Cemiterio | Salvar Arquivo de Remessa do Cemitério | 106042000 | 106042000 | 0 0 0
TfrmConfigurarNegociacaoPAI | Configurar Negociação | 109000140 | 109000140 | 0 0 0
TfrmNegociacao | Negociações Efetuadas | 109000141 | 109000141 | 0 0 0
TfrmAuditoriaDeMensalidades_Preparar | Preparar Auditoria de Mensalidades | 104270000 | 104270000 | 0 0 0
TfrmCadDispensa | Cadastro de Dispensa | 103083000 | 102031000 | 102031001 103084000 102031005
TfrmAuditoriaDeMensalidades_Preparar_Cemiterio | Auditoria de Mensalidades Cemitério | 106400010 | 106400010 | 0 0 0
TfrmTaxaJazigoMemorial | Taxa Jazigo Memorial | 107051034 | 107051034 | 0 0 0
TfrmImpCarneEmPDFParaGrafica | Impressão Múltipla de Carnês | 106036000 | 106036000 | 0 0 0
TfrmImpEtiquetaCarne | Impressão de Etiqueta de Carnê | 109000155 | 109000155 | 0 0 0
TfrmCadPreContrato | Cadastro de Pré-Contratos | 106060018 | 106060018 | 109000008 109000009 107051007
TfrmSolicitacoesDoUsuario | Solicitações do Usuário | 106060018 | 106060018 | 0 0 0
TfrmCadTipoRejeicao | Cadastro de Rejeição | 106060060 | 106060060 | 106060061 106060062 106060063
TfrmRelProducaoCPD |  | 107051003 | 0 | 0 0 0
TfrmImpRejeicaoCPD |  | 107051020 | 0 | 0 0 0
TfrmImpSolicitacaoCPD |  | 109000026 | 0 | 0 0 0
TfrmCadScriptPosVenda | Cadastro de Script  Pós-Venda | 109000246 | 109000246 | 109000248 109000248 109000247
TfrmCadStatusPosVenda | Cadastro de Status | 109000273 | 109000273 | 109000274 109000275 109000276
TfrmCadMetaUsuarioTelemarketing | Metas Por Operador(a) de TeleMarketing | 109000036 | 109000036 | 109000036 109000036 109000036
TfrmCadContatosEmailAtendimentoPosServico | Contatos de E-mail do Atendimento Pós Serviço | 114000041 | 114000041 | 114000041 114000041 114000041
TfrmCadMensagem | Cadastro de Mensagens para os usuários | 102031300 | 102031300 | 102031300 102031300 102031300
TfrmCadConveniado | Cadastro de Conveniado | 102030600 | 102030600 | 0 0 0
TfrmCadEspecialidade | Cadastro de Especialidades | 102030700 | 102030700 | 102030701 102030702 102030705
TfrmCadServico_Convenios | Cadastro de Serviços  | 102030900 | 102030900 | 102030901 102030902 102030905
TfrmCadTipoConvenio | Cadastro de Tipo de Convênio | 102031100 | 102031100 | 102031101 102031102 102031105
TfrmCadProfissional | Cadastro de Profissional | 102031200 | 102031200 | 0 0 0
TfrmCadGuia | Cadastro de Guias | 103140000 | 103140000 | 103140001 103140002 103140005
TfrmAtendimentoConvalescente | Atendimento - Convalescente | 103160000 | 103160000 | 0 0 0
TfrmAtendimentoConveniados | Atendimento - Conveniados | 103150000 | 103150000 | 0 0 0
TfrmConsultaConveniados | Consulta de Conveniados | 103150000 | 103150000 | 0 0 0
TfrmMonitoramentoPosVendaManual | Monitoramento de Pós-Venda Manual | 109000038 | 109000038 | 0 0 0
TfrmQuestionarioFarma | Questionário FarmaTavoro | 109000290 | 109000290 | 0 0 0
TfrmSolicitacaoPosVenda | Solicitação Pós Venda | 104240010 | 104240010 | 0 0 0
TfrmCadHorarioDeTrabalho | Cadastro de Horário de Expediente | 105016001 | 105016001 | 105016001 105016001 105016001
TfrmHorarioFuncionario | Horário do funcionário | 105016002 | 105016002 | 0 0 0
TfrmMonitoramentoTempoExtraExpediente | Monitoramento de Solicitações de Tempo Extra - Expediente | 109000194 | 109000194 | 0 0 0
TfrmImpHorarioTrabalho | Horário de Expediente | 106060025 | 0 | 0 0 0
TfrmImpHorarioTrabalhoFuncionario | Horário Expediente por Funcionário | 109000195 | 0 | 0 0 0
TfrmImpSolicitacaoHoraExtra | Solicitações de Hora Extra | 109000196 | 0 | 0 0 0
TfrmParametrosOndrela | Parâmetros da Tavoro Negócios | 106040040 | 106040040 | 0 0 0
TfrmGerarImprimirBoleto_Recarga | Gerar e Imprimir Boleto | 106040050 | 106040050 | 0 0 0
TfrmGerarArqRemessa_Boleto_Ondrela | Gerar arquivo de Remessa | 106040090 | 106040090 | 0 0 0
TfrmGerarArquivoRemessaTavoroNegocio | Gerar Arquivo Remessa Itaú | 106040090 | 106040090 | 0 0 0
TfrmProcessarArqRetorno_Boleto_Ondrela | Processar Arquivo de Retorno | 106040100 | 106040100 | 0 0 0
TfrmProcessarArqRetornoItau | Processar Arquivo de Retorno Itaú | 106040100 | 106040100 | 0 0 0
TfrmBaixaBoletosOndrela | Baixa de Boletos | 106040060 | 106040060 | 0 0 0
TfrmBaixaManualBoletoItauTavoroNegocio | Baixa Manual de Boletos - ITAÚ | 106040060 | 106040060 | 0 0 0
TfrmImpOndrela_BoletosNaoBaixados | Boletos não baixados | 107051014 | 0 | 0 0 0
TfrmImpOndrela_BoletosBaixados | Boletos baixados | 107051015 | 0 | 0 0 0
TfrmLiberacaoFuncionarioPre | Liberação de Funcionários para o Cadastro de Pré-Contratos | 109000007 | 109000007 | 0 0 0
TfrmCadBannerApp | Cadastro dos Banner para o App Tavoro | 107040000 | 107040000 | 0 0 0
TfrmGerarArquivoNEW | Gerar Arquivo NEW | 105017100 | 105017100 | 0 0 0
TfrmProcessarArquivoTIT | Processar Arquivo TIT | 105017200 | 105017200 | 0 0 0
TfrmGerarArquivoPAG | Gerar Arquivo PAG | 105017300 | 105017300 | 0 0 0
TfrmImpContratosG36 | Contratos com Seguro MAG | 107050020 | 0 | 0 0 0
TfrmImpContratosMAPFRE | Contratos com Seguro MAPFRE | 107050001 | 0 | 0 0 0
TfrmSolicitacaoAssinaturaEletronica | Solicitação Assinatura Eletrônica | 104240011 | 104240011 | 0 0 0
TfrmCadPromocaoCarencia | Cadastro de Promoções Zera Carência / Zera Valor Adesão | 109000159 | 109000159 | 120980011 120980012 120980015
TfrmCadPromocaoTipoVenda | Cadastro de Promoção - Tipo de Venda | 109000160 | 109000160 | 120980021 120980022 120980025
TfrmCadPromocaoIndicouganhou | Promoção Indiicou - Ganhou | 114000085 | 114000085 | 120980031 120980032 120980035
TfrmGeraCuponsRetroativo | Gera Cupons Retroativo | 120980041 | 120980041 | 0 0 0
TfrmImpCupomPremiado | Impressão de Cupons Premiados | 105018000 | 105018000 | 0 0 0
TfrmImpCupomPremiado2018 | Impressão de Cupons Premiados | 105018001 | 105018001 | 0 0 0
TfrmSorteio2017_ListaDeGanhadores | Lista de ganhadores | 120980042 | 120980042 | 0 0 0
TfrmSorteioIndividual | Sorteio Individual | 106060021 | 106060021 | 0 0 0
TfrmCadMetaFilial | Metas de Filiais | 106060050 | 106060050 | 106060050 106060050 106060050
TfrmCadMetaAppGerente | Metas Gerência | 109000150 | 109000150 | 109000150 109000150 109000150
TfrmCadTipoScore | Cadastro de Tipo de Score | 102031601 | 102011000 | 102019001 102019002 102019005
TfrmCadItemScore | Cadastro Item Score | 102031602 | 0 | 102032301 102032302 102032305
TfrmCadAtividadeScore | Cadastro Atividade - Score | 102031603 | 0 | 102032301 102032302 102032305
TfrmCadTipoProcessoBrisko | Cadastro de Tipos de Processo Brisko | 106315125 | 106315125 | 106315125 106315125 106315125
TfrmCadProcessoBrisko | Cadastro de Processo Brisko | 106315126 | 106315126 | 106315126 106315126 106315126
TfrmListaXvdBordoCargoVevev | Lista Cargo / Vevev | 109000259 | 109000259 | 0 0 0
TfrmMetaXvdBordo | Lista Meta XVD Bordo | 109000263 | 109000263 | 0 0 0
TfrmComparativoPromocao | Comparativo Promoção | 105441000 | 105441000 | 0 0 0
)";

// Reads kTelas line by line, cutting each line into five fields at the bars and the last field
// into three codes at the spaces. For TfrmCadDispensa this gives menu 103083000, tela 102031000,
// inclui 102031001, altera 103084000 and exclui 102031005. Nothing is checked or reported: a field
// that is absent or not a number just becomes an empty text or 0, so a mistyped line shows up only
// as a wrong caption or code on the screen. The order of the fields is the only thing that gives
// them their meaning.
QVector<MetadadosTela> interpretaTelas()
{
    // Rows are collected in the order of the text, and a row's position here is what the index in
    // MetadadosDaTela stores.
    QVector<MetadadosTela> out;
    // The text ends with a line break just before the closing delimiter, so a plain split would
    // yield one last empty piece and with it a row with an empty class name; SkipEmptyParts drops
    // it, and blank lines too. Decoding as UTF-8 keeps the accented captions intact. The pieces
    // are strings of their own, so it does not matter that the decoded text is a temporary.
    for (const QString &linha : QString::fromUtf8(kTelas).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The separator is the bar with a space on both sides, so an empty caption needs two
        // spaces between its bars: "X |  | 5" gives "X", "" and "5". With a single space, "X | |
        // 5" gives "X" and "| 5", which makes "| 5" the caption and moves the codes after it one
        // field to the left. For the same reason a caption cannot contain a bar surrounded by
        // spaces.
        const QStringList c = linha.split(QStringLiteral(" | "));
        // value(4) returns an empty string when the line has fewer than five fields, where
        // indexing with [] would be out of range. Empty pieces are skipped so that a doubled space
        // between two codes does not push the later ones to the wrong button.
        const QStringList botoes = c.value(4).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        MetadadosTela m;
        // Trimming matters for the key: a stray space left in the class name would make the lookup
        // by className() fail.
        m.classe = c.value(0).trimmed();
        // Only the ends are trimmed. The caption of TfrmCadServico_Convenios has an extra space
        // before its bar, which is removed here, while a double space inside a caption, as in that
        // of TfrmCadScriptPosVenda, stays.
        m.titulo = c.value(1).trimmed();
        // toInt() gives 0 for text that is not a number, the same value the table uses for no
        // code. The largest code in the table, 192700001, fits well within a 32-bit int.
        m.menu = c.value(2).toInt();
        // Kept apart from the menu code because the two can differ: TfrmCadFilialAdministrativa
        // has menu 102015100 and form 102025000, and TfrmCadRegional has a menu code but form 0.
        // Several rows also share one form code, such as 102011000, so it cannot serve to identify
        // a screen.
        m.tela = c.value(3).toInt();
        // The three codes are taken by position: include, alter, delete. They cannot be worked out
        // from the menu code: TfrmCadUsuario has menu 105014000 and buttons 107051035, 107051036
        // and 107051037.
        m.inclui = botoes.value(0).toInt();
        m.altera = botoes.value(1).toInt();
        m.exclui = botoes.value(2).toInt();
        out << m;
    }
    return out;
}

} // namespace

// Gives the shared, read-only table, parsing it on the first call. The reference stays valid until
// the program ends, so callers need neither copy nor release it.
const QVector<MetadadosTela> &TabelaDeTelas()
{
    // A function-local static is initialised on the first call, and since C++11 other threads
    // arriving at that moment wait for it. It also means the table is ready even for code that
    // runs while other global objects are still being built.
    static const QVector<MetadadosTela> t = interpretaTelas();
    return t;
}

// Finds the row through a hash from class name to position, so the table is not scanned at each
// call. The match is exact and case-sensitive, with the leading T included: "TfrmCadCidade" is
// found, "frmCadCidade" is not. The pointer leads into the static vector of TabelaDeTelas(), so
// the caller must test it for nullptr but never delete it.
const MetadadosTela *MetadadosDaTela(const QString &classe)
{
    // The lambda runs once, on the first lookup. It calls TabelaDeTelas() while the index is being
    // built, so the table is complete before the index is, and is destroyed after it at exit.
    static const QHash<QString, int> indice = [] {
        QHash<QString, int> h;
        // A const reference avoids copying the table and makes t[i] use the read-only access,
        // which never detaches the shared data.
        const auto &t = TabelaDeTelas();
        // Positions are stored, not copies of the rows, so the vector stays the only place that
        // holds the codes. insert() replaces an existing key, so if a class were listed twice the
        // later line would win.
        for (int i = 0; i < t.size(); ++i)
            h.insert(t[i].classe, i);
        return h;
    }();
    // constFind() tells an unknown class apart from the first row. Reading the position with
    // value() would give 0 for an unknown name, and 0 is the valid position of TfrmCadRegiao.
    const auto it = indice.constFind(classe);
    // The address is that of the element inside the static vector, not of a temporary, because
    // TabelaDeTelas() returns a reference.
    return it == indice.cend() ? nullptr : &TabelaDeTelas()[*it];
}

// Returns the form code, not the menu code: for TfrmCadFilialAdministrativa it gives 102025000,
// not 102015100. A result of 0 has two meanings, a class that is not in the table or a row whose
// form code is 0, such as TfrmCadRegional; a caller that must tell them apart has to use
// MetadadosDaTela().
int CodigoDaTela(const QString &classe)
{
    const MetadadosTela *m = MetadadosDaTela(classe);
    return m ? m->tela : 0;
}

// Works in two stages: the object name is settled first, for whatever class is passed, and the
// caption and codes follow only if the class has a row. A false result therefore still may have
// given the widget its name, but has left caption and tags as they were. The pointer is used at
// once without a test, so it must not be null.
bool AplicaMetadados(QWidget *tela)
{
    // metaObject() is virtual, so during construction it answers for the class whose constructor
    // is running. Called from the constructor of a base such as TfrmCad, it would give the base's
    // name and the derived screen's row would not be found. A class without Q_OBJECT reports the
    // name of its nearest ancestor that has it, with the same effect.
    const QString classe = QString::fromLatin1(tela->metaObject()->className());
    // A name that is already set is kept. Otherwise "TfrmCadEstado" becomes "frmCadEstado", and a
    // class name that does not start with a capital T is used whole. This comes before the lookup
    // so that a screen outside the table gets a name too.
    if (tela->objectName().isEmpty())
        tela->setObjectName(classe.startsWith(QLatin1Char('T')) ? classe.mid(1) : classe);
    const MetadadosTela *m = MetadadosDaTela(classe);
    if (!m)
        return false;
    // Rows such as TfrmRelAlteracoesVevev have no caption, and passing their empty text on would
    // wipe the title the screen may already have. Where the row does have one, it replaces a title
    // set before this call, while a title set afterwards stays.
    if (!m->titulo.isEmpty())
        tela->setWindowTitle(m->titulo);
    // Done for every row found, even when its form code is 0, as for TfrmCadCoordenador.
    SetTag(tela, m->tela);
    // qobject_cast gives nullptr for a screen that is not a TfrmCad, so the button codes in such a
    // screen's row are not used here. When the call comes from the constructor of a class derived
    // from TfrmCad, the base part is already built and the cast succeeds.
    if (auto *cad = qobject_cast<TfrmCad *>(tela)) {
        // The codes come straight from the row and may belong to another family than the menu
        // code: TfrmCadCaixa has menu 102030400 but tags its buttons 102030201, 102030202 and
        // 102030205, the same as TfrmCadArquivo. Changing a button code for one screen therefore
        // means editing its own line and looking for others that carry the same number.
        SetTag(cad->tbtInclui, m->inclui);
        SetTag(cad->tbtAltera, m->altera);
        SetTag(cad->tbtExclui, m->exclui);
    }
    // A separate test rather than an else, so a screen that is of both kinds gets the button tags
    // above and these fields as well. Both sets are filled from the same row and must stay in
    // step, or the button's tag and the code held by the screen would disagree.
    if (auto *sp = qobject_cast<TfrmCad_SP *>(tela)) {
        // Checked again when the screen shows, as the screens with codes of their own always were.
        sp->TagInclui = m->inclui;
        sp->TagAltera = m->altera;
        sp->TagExclui = m->exclui;
    }
    // True means only that the class has a row; the caption may have been left alone and the codes
    // may all be 0.
    return true;
}
