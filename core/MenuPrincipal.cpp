/*
 * Holds the main window's menus, toolbar buttons and popups as data and turns the menu data into
 * Qt menus. The indented text is parsed once into a flat list of items with a level, and a
 * recursive builder walks that list with one shared index, creating submenus and actions. An
 * action shows only if its target can be opened, and that answer travels back up so that a submenu
 * with nothing to show is hidden too. The builder leaves the code, target and modal flag on each
 * action and hands it to the caller's callback for connection. The menu search later walks the
 * finished actions, not the text, so it depends on the marks the builder left there.
 */
#include "core/MenuPrincipal.h"
#include "core/MetadadosTelas.h"
#include "core/Operacoes.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// The tree: two blanks of indentation per level; fields "caption | code | target | flags".
// A target "@Name" is a command of the main window, "-" none (a submenu); flags: "modal",
// "oculto" (hidden submenu). A code "*" is the screen's menu code in the screen table (MetadadosTelas),
// or for a command the code it carries (kComandos); a number stands only for a screen not built yet.
// Captions keep their blanks: "Parâmetros " ends in one (two blanks before the bar).
const char *const kArvore = R"(&Programa
  Fazer Login | 0 | @FazerLogin
  Parâmetros Gerais | * | TfrmParametrosGerais | modal
  Altera Minha Senha | 0 | @AlteraSenha
  -
  Protocolos Concluídos ou Rejeitados | 0 | TfrmProtocolosConcluidosOuRejeitados | modal
  Cadastro de Protocolo | 0 | TfrmCadProtocolo
  Protocolo QJX | * | @ProtocoloQJX
  -
  &Reiniciar programa | 0 | @Reiniciar
  &Instalar Última Versão | 0 | @InstalarUltima
  &Instalar Penúltima Versão | 0 | @InstalarPenultima
  &Fechar programa | 0 | @FecharPrograma
&Cadastros
  Locais
    Regiões (divisões do país) | * | TfrmCadRegiao
    Estados | * | TfrmCadEstado
    Cidades | * | TfrmCadCidade
    Bairros | * | TfrmCadBairro
    Logradouros | * | TfrmCadLogradouro
    Distrito | * | TfrmCadDistrito
    -
    Filiais | * | TfrmCadFilial
    Regionais | * | TfrmCadRegional
    Empresas | * | TfrmCadEmpresa
    Filial Administrativa | * | TfrmCadFilialAdministrativa
    Abrangência do Ponto de Atendimento | * | TfrmAbrangenciaPontoDeAtendimento
    Nível da Regional | * | TfrmCadNivelRegional
  Tabelas Gerais
    Pessoas Físicas | * | TfrmCadPessoaFisica
    Pessoas Jurídicas | * | TfrmCadPessoaJuridica
    -
    Exclusão de Dados Pessoais | * | TfrmExclusaoDeDadosPessoais
    -
    Profissões | * | TfrmCadProfissao
    Estados Civis | * | TfrmCadEstadoCivil
    Parentescos | * | TfrmCadParentesco
    Religiões | * | TfrmCadReligiao
    Gêneros | * | TfrmCadGenero
    Marcas | * | TfrmCadImagem
    -
    Coordenadores | * | TfrmCadCoordenador
    Coordenação Administrativa | * | TfrmCadCoordenacao
    Coordenação Filial | * | TfrmCadCoordenacaoFilial
    Motivos de Compra | * | TfrmCadMotivoCompra
    Última Publicidade | * | TfrmCadUltimaPublicidade
    Ramos de Atividade | * | TfrmCadRamoDeAtividade
    Documentos | * | TfrmCadDocumento
    Tipo de Aposentadoria | * | TfrmCadTipoAposentadoria
    -
    Concorrente | * | TfrmCadConcorrente
  Quorvane
    Serviços | * | TfrmCadServico
    Grupos de Serviços | * | TfrmCadVevevServico
    Serviço Relacionado | * | TfrmCadServicoSemelhante
    Conta Contábil | * | TfrmCadContaContabil
    Informar o Serviço ao Item | * | TfrmCadServicoItem
    -
    Cobrança | * | TfrmCadCobranca
    Departamento | * | TfrmCadDepartamento
    Status dos Contratos | * | TfrmCadStatus
    Eventos | * | TfrmCadEvento
    Tipos de Contrato | * | TfrmCadTipoContrato
    Tipos de Fatura | * | TfrmCadTipoFatura
    Tipos de Cartão | * | TfrmCadTipoCartao
    Tipo de Documentos Entregues | * | TfrmCadTipoDocumentoEntregue
    Convênio Empresarial | * | TfrmCadConvenioEmpresa
    Metas de Filiais | * | TfrmCadMetaFilial
    Tipos de Rejeição | * | TfrmCadTipoRejeicao
    Contatos de E-mail do Atendimento Pós Serviço | * | TfrmCadContatosEmailAtendimentoPosServico
    -
    Pré-Contrato
      Cadastro de Pré-contratos | * | TfrmCadPreContrato
      Promoção Carência / Adesão | * | TfrmCadPromocaoCarencia
      Promoção Tipo Venda | * | TfrmCadPromocaoTipoVenda
      Promoção Indicou/Ganhou | * | TfrmCadPromocaoIndicouganhou
    -
    Cobertura | * | TfrmCadCobertura
    Tipo de Cobertura | * | TfrmCadTipoCobertura
    -
    Metas Operador(a) de TeleMarketing | * | TfrmCadMetaUsuarioTelemarketing
    Metas Gerência | * | TfrmCadMetaAppGerente
  Convênios
    Conveniados | * | TfrmCadConveniado
    -
    Especialidades | * | TfrmCadEspecialidade
    Serviços | * | TfrmCadServico_Convenios
    Tipos de Convênio | * | TfrmCadTipoConvenio
    Profissionais | * | TfrmCadProfissional
    -
    FeedBack | 109000151 | TfrmCadfeedbackConveniado
  -
  NERVAL
    Grupos | 99902 | TfrmCadVevevNerval
    Operações dos Grupos | 99903 | TfrmCadOperacaoVevevNerval
    Unidades de Negócio | 99905 | TfrmVkdUnidadeNegocio
  Cedentes | * | TfrmCadCedente
  Arquivo
    Arquivo | * | TfrmCadArquivo
    Série Documental | * | TfrmCadSerieDocumental
    Caixa | * | TfrmCadCaixa
    -
    Inserir Contratos na Caixa | * | TfrmCadContratoNaCaixa
    Localizar Contratos na Caixa | * | TfrmLocalizaCaixaContrato
    Histórico do Contrato em Caixa | * | TfrmHistoricoContratoCaixa
    -
    Gerenciamento de Documentos | * | TfrmGerenciamentoDeDocumentos
    Ver/Auditar Caixa | * | TfrmGerenciamentoDeCaixas
    -
    Tipo Acervo | * | TfrmCadTipoAcervo
    Acervo Filial | * | TfrmFiliailAcervo
    Auditar Anexos dos Contratos | * | TfrmAuditaAnexosDoContrato
  -
  Mensagens aos Usuários | * | TfrmCadMensagem
  Usuário Lentavia/Quorvane | 102031500 | TfrmCadUsuarioLentaviaQuorvane
  Filial Lentavia/Quorvane | 102031600 | TfrmCadFilialLentaviaQuorvane
  Calendário Atendimento Ótica | 0 | TfrmCalendarioOtica
  -
  Score
    Tipo de Score | * | TfrmCadTipoScore
    Item Score | * | TfrmCadItemScore
    Atividade | * | TfrmCadAtividadeScore
  SVA | 102031700 | TfrmCadSVA
  Tipo de Arquivo | * | TfrmCadTipoArquivo
  Brisko
    Tipos de Processo | * | TfrmCadTipoProcessoBrisko
    Processos | * | TfrmCadProcessoBrisko
  Promoção  Lumeira a Bordo
    Cargo Vevev | * | TfrmListaXvdBordoCargoVevev
    Metas | * | TfrmMetaXvdBordo
&Atendimento
  Cadastro de Contratos | * | @Contrato
  Baixa de Mensalidade | 103010000 | TfrmBaixaUnificada | modal
  -
  Guias | * | TfrmCadGuia
  -
  Atendimento - Conveniados | * | TfrmAtendimentoConveniados
  Atendimento - Convalescente | * | TfrmAtendimentoConvalescente
  Consulta de Conveniados | * | TfrmConsultaConveniados
  Pós Venda
    Atendimento | * | TfrmSolicitacaoPosVenda
    -
    Scripts | * | TfrmCadScriptPosVenda
    Status | * | TfrmCadStatusPosVenda
  -
  Imprimir Cartão | * | TfrmImpCartao
  E-mail de Links e Contratos | * | TfrmEnvioEmailLinks
  Impressão de OS | * | TfrmImpOS
  -
  Monitoramento Pós-Venda Manual | * | TfrmMonitoramentoPosVendaManual
  Questionário FARMATAVORO | * | TfrmQuestionarioFarma
  -
  Negociação de &Parcelas Em Boleto
    &Cadastra Negociação | * | TfrmConfigurarNegociacaoPAI
    C&onsulta Negociação | * | TfrmNegociacao
  -
  Assinatura Eletrônica | * | TfrmSolicitacaoAssinaturaEletronica
  -
  Lista de ganhadores do sorteio 2017 | * | TfrmSorteio2017_ListaDeGanhadores
  Sorteio Individual | * | TfrmSorteioIndividual
  Tabela de preços de serviços | * | TfrmTabelaDePrecosDeServicos
&Ferramentas
  Calculadora do Windows | 0 | @Calculadora
  Alterar Minha Senha | 0 | @AlteraSenha
  Banners App | * | TfrmCadBannerApp
  -
  Faturas e Caixa
    Registrar Sangria | * | TfrmSangria
    Fechamento de Caixa | 104160000 | TfrmFechamentoDeCaixa
    -
    Alterar Adesão Pré-Contrato | * | TfrmAlterarValorVendaAdesao
    Definir quantidade de alterações de adesão | * | TfrmCadQtdAlteracaoAdesaoFuncionario
  Cartões
    Consultar Cartão | * | TfrmConsultaCartao
    Liberar Cartão Comercial | * | TfrmLiberarCartaoComercial
    -
    Parâmetros para cartão gratuito | * | TfrmLimiteCartoesGratuitos
  Locais
    Homologar Endereço | * | TfrmHomologaEndereco
    -
    Corrigir Estados | * | TfrmCorrigeEstados
    Corrigir Cidades | * | TfrmCorrigeCidades
    Corrigir Bairros | * | TfrmCorrigeBairros
    Corrigir Logradouros | * | TfrmCorrigeLogradouros
  CENTERCOB | 0 | - | oculto
    Gerar Arquivo de Remessa | * | TfrmGerarArquivoCENTERCOB
    Processar Arquivo de Retorno | * | TfrmProcessarArquivoCENTERCOB
  CPD
    Gerar Boleto - Pessoa Jurídica | * | TfrmGerarBoletoContratosPJ
  -
  Solicitações das Filiais | 104240000 | TfrmSolicitacoesDasFiliais
  Atualizar Serviços | * | TfrmAtualizarServicos
  Atualizar Créditos | * | TfrmAtualizarCreditos
  Consulta Inadimplência | 104286000 | TfrmConsultaInadimplencia
  Solicitações do Usuário | * | TfrmSolicitacoesDoUsuario
  Importar/Exportar Serviços | * | TfrmImportaExportaServicos
  -
  Migrar endereços Castrelo | * | TfrmMigrarEnderecoCastrelo
  Atualizar Endereço do Contrato | * | TfrmAtualizarEnderecoContrato
  -
  Monitoramento Tempo Extra - Expediente | * | TfrmMonitoramentoTempoExtraExpediente
  -
  SPRINT | * | TfrmCadSprint
  Variáveis do Word | * | TfrmVariaveisDoWord
Auditoria
  Auditar Mensalidades
    Auditoria de Mensalidades Planos | * | TfrmAuditoriaDeMensalidades_Preparar
    Auditoria de Mensalidades Cemitério | * | TfrmAuditoriaDeMensalidades_Preparar_Cemiterio
  Dispensas | * | TfrmCadDispensa
Tavoro Negócios
  Imprimir
    Valores Acumulados | 107051005 | TfrmImpValoresEmAberto
    Boletos
      Boletos não Baixados | * | TfrmImpOndrela_BoletosNaoBaixados
      Boletos Baixados | * | TfrmImpOndrela_BoletosBaixados
    Consulta de Valores e DDD para Recargas | 114000042 | TfrmImpConsultaDDDValor
  -
  Lançamentos | 106040041 | TfrmRecargaLancamento
  Relatório de Recargas | 106040020 | TfrmImpRecarga
  -
  Boletos
    Bradesco
      -
      Gerar arquivo de Remessa | * | TfrmGerarArqRemessa_Boleto_Ondrela
      Processar arquivo de Retorno | * | TfrmProcessarArqRetorno_Boleto_Ondrela
      -
      Baixa Manual de Boletos | * | TfrmBaixaBoletosOndrela
    Itaú
      Gerar e Imprimir Boletos | * | TfrmGerarImprimirBoleto_Recarga
      -
      Gerar Arquivo de Remessa | * | TfrmGerarArquivoRemessaTavoroNegocio
      Processar Arquivo de Retorno | * | TfrmProcessarArqRetornoItau
      -
      Baixa Manual de Boletos | * | TfrmBaixaManualBoletoItauTavoroNegocio
  Consignado
    Importar Margem Consignado | 107051010 | TfrmImportaConsignado
    Importar Emprestimos | 107051012 | TfrmImportaEmprestimo
    -
    Relatório de Leitura Por Usuário | 107051011 | TfrmImpNotificacaoConsignado
    Relatório de Empréstimos | 107051013 | TfrmImpEmprestimos
    Relatórios de CPF's Margem Consignados | 109000004 | TfrmImpImportacaoCPF
    -
    Consulta | 114000024 | TfrmConsulta
  -
  Parâmetros  | * | TfrmParametrosOndrela | modal
  Auditoria de Recargas | 106040030 | TfrmAuditaRecarga
  -
  Configurações Recargas RV
    Atualizar Lista de Valores | 109000005 | TfrmAtualizaValoresRVHub
    Definir Filiais Recargas RV | 109000006 | TfrmDefineFilialRV
    Liberação Filial Lançamento(Qualquer Operadora) | 109000023 | TfrmDefineLancamentoRecarga
  Recarga RedeTrel | 107051016 | TfrmRecargaRedetrel
  Recarga RV | 107050002 | TfrmCadRecargas
  -
  TavoroCard
    Cadastro de Acompanhamento | 107050003 | TfrmCadProtocoloTavoroCard
    Imprimir Acompanhamento | 107050004 | TfrmImpProtocoloTavoroCard
&Impressão
  Gráfica
    Contrato | * | TfrmImpContrato
    Carnê | * | TfrmImpCarne
    Carnê (Impressão Múltipla) | * | TfrmImpCarne4
    Carnê Grande (Impressão Múltipla) | * | TfrmImpCarneGrande3
    Boleto | * | TfrmImpBoleto
    Boleto (Impressão Múltipla) | * | TfrmImpBoleto3
    -
    Cartões Impressos por Filial e Data | * | TfrmImpCartoesImpressos
    Cartão Saúde | 0 | TfrmImpCartaoSaude2
    Carnês Solicitados ao CPD | 106060014 | TfrmSolicitacoesCarnesCPD
    Protocolo de Entrega de Cartões | * | TfrmImpProtocoloDeEntrega | modal
    -
    Lista de Documentos | 0 | TfrmListaDocumentos
  Relatórios de Caixa
    Caixa Analítico | 105010000 | TfrmImpCaixaAnalitico
    Caixa Analítico Unificado | 105115000 | TfrmImpCaixaAnaliticoUnificadoNOVO
    Caixa Sintético por Empresa | 105140000 | TfrmImpCaixaSinteticoPorEmpresa
    Caixa Sintético por Filial | 105141000 | TfrmImpCaixaSinteticoPorFilial
    Analítico Por Cargo | 109000199 | TfrmImpCaixaAnaliticoCargo
    Caixa Analítico Diário (Excell) | 105340000 | TfrmImpCaixaAnaliticoExcell
    -
    Performance do Caixa | 105142000 | TfrmImpPeformanceCaixa
    Sangria de Caixa | 105114000 | TfrmImpSangria
    Receitas Corporativas | 109000032 | TfrmImpReceitasRegional
    Receitas Corporativas (NOVO) | 109000032 | TfrmImpReceitasRegionalNovo
    Adesões, 1ª e 2ª Mensalidade | * | TfrmImpAdesoes1e2Mensalidade
    Boletos Recebidos - CORBAN | 107052000 | TfrmImpBoletosRecebidos
    &Documentos da Baixa | 105340001 | TfrmImpDocumentosDaBaixa
  Convênios
    Lista de Serviços | 105430000 | TfrmImpListaServicos
    Lista de Profissionais | 105440000 | TfrmImpListaDeProfissionais
    -
    Classificação Conveniados | 107051002 | TfrmRelConveniadosClassificacao
    Atendimentos Realizados | 107051008 | TfrmImpAtendimentos
    Atendimento Por Logins | 109000029 | TfrmImpAtendimentoConveniadosLogin
    -
    Histórico de Visitas | 109000143 | TfrmImpListaVisitaConveniados
    Guias Geradas | 109000144 | TfrmImpGuiasGeradas
    Conveniados Cadastrados | 109000039 | TfrmImpConveniadosCadastrado
    -
    Feedback | 109000152 | TfrmImpfeedbackConveniados
    -
    Integração
      DrogaSil | 109000230 | TfrmGerarArquivoIntegracaoDrogasil
  Contratos e Clientes
    Contratos Cancelados, Suspensos ou Perdidos | 105350000 | TfrmImpCancelamentos
    Titulares Aniversariantes  | 105113000 | TfrmImpAniversariantes
    Atualização Cadastral | 106060013 | TfrmImpRelAtualizacaoCadastral
    Extrato de Pagamento | 105112000 | TfrmImpExtratoDePagamento
    Extrato Financeiro de Débitos | * | TfrmImpExtratoFinanceiroDeDebitos
    Histórico de Contrato | * | TfrmImpHistoricoContrato
    Contratos com Titulares Falecidos | * | TfrmImpContratosTitularesFalecidos
    Atualização Telefones | * | TfrmImpAtualizacaoFones
    Lista de Anexos dos Contratos | * | TfrmImpAnexosDosContratos
    Pré-Geração de Boletos | * | TfrmImpPreGeracaoDeBoletos
  Segurança
    Alterações nas Operações dos Grupos  | * | TfrmRelAlteracoesVevev
    Alterações nos Grupos dos Usuários | * | TfrmRelAlteracaoUsuario
  Horário de Expediente
    Início e Fim de expediente | * | TfrmImpHorarioTrabalho
    Horário Expediente Por Funcionário | * | TfrmImpHorarioTrabalhoFuncionario
    Solicitações de Tempo Extra | * | TfrmImpSolicitacaoHoraExtra
  -
  Contato das Filiais | 0 | TfrmAgendaFiliais
  Entrega de Documentos | * | TfrmImpDocumentosEntregue
  Serviços Funerários Por Empresa | * | TfrmImpServicosFunerario
  Contratos
    Contratos Pendentes | * | TfrmImpContratosPendentes
    Contratos Por Plano | * | TfrmImpContratosPlano
    Contratos MAPFRE | * | TfrmImpContratosMAPFRE
    Contratos MAG | * | TfrmImpContratosG36
    Contratos com CPF/CNPJ Inválido | * | TfrmImpContratosComCPFCNPJInvalido
    Transferências Concorrente | * | TfrmImptransferenciaConcorrente
  CPD
    Produção CPD | * | TfrmRelProducaoCPD
    Rejeições CPD | * | TfrmImpRejeicaoCPD
    Produção CPD - Analítico | * | TfrmImpProducaoCPDAnalitico
    Solicitações CPD | * | TfrmImpSolicitacaoCPD
    Acompanhamento Solicitações | * | TfrmImpAcompanhamentoSolicitacoes
  Vendas Taxa Jazigo Memorial | * | TfrmTaxaJazigoMemorial
  Outros
    Motivos de Compra | 106060130 | TfrmImpMotivoCompra
    Ultima Publicidade | 106060230 | TfrmImpUltimaPublicidade
  -
  Telemarketing
    Atendimento Pós Venda
      Analítico | * | TfrmImpAtendimentoPosVenda
      Sintético | * | TfrmImpAtendimentoPosVendaSintetico
      Notas Atendimento | * | TfrmImpNotasAtendimento
    Lista de Clientes | * | TfrmListaContatoCliente
    Produtividade TeleMarketing | * | TfrmImpProdutividadeTeleMarketing
  Boletim ADM | 109000148 | TfrmImpBoletimADM
  Boletim ADM (Novo) | 109000148 | TfrmImpBoletimADMNovo
  -
  Cupom - Promoção 2021 | 109000149 | TfrmImpCupomPromocao2021
  -
  Etiqueta de Carnês | * | TfrmImpEtiquetaCarne
  Etiquetas de filial do plantão | 0 | TfrmImpAdesivosPlantao
  -
  TeleMedicina
    Vendas | 109000188 | TfrmImpVendaTelemedicina
    Clientes Ativos | 109000253 | TfrmImpClientesAtivosTeleMedicina
  Acervo Filial | * | TfrmImpAcervoFilial
  Clientes por Competência / Mês Adesão | * | TfrmImpContratosPorMesVencimento
  SVA
    Mala Direta SVA | 106050200 | TfrmMalaDiretaSVA
    SVA por Competência | 106050300 | TfrmImpSVAPorCompetencia
Segurança
  Usuários | * | TfrmCadUsuario
  Funcionários Liberados Pré-Contrato ADM | * | TfrmLiberacaoFuncionarioPre | modal
  -
  Grupos | * | TfrmCadVevev
  Operações dos Grupos | * | TfrmOperacoesDosGrupos
  Tipo Movimento dos Grupos | * | TfrmCadTipoMovimentoVevev
  Tipo Item dos Grupos | * | TfrmCadTipoItemVevev
  Usuários dos Grupos | * | TfrmCadUsuarioVevev
  -
  Horários de Expediente | * | TfrmCadHorarioDeTrabalho
  Horário do Funcionário | * | TfrmHorarioFuncionario
  -
  Procedimentos Empresa | * | TfrmCadProcedimentoEmpresa
  Imagem dos Sistemas | * | TfrmCadImagemSistemas
Q&or
  Parâmetros | * | TfrmCadParametro
  -
  Sistemas | * | TfrmCadSistema
  Operações | * | TfrmCadOperacao
  -
  Migrar Serviços | * | TfrmMigrarServicos
  Arquivos de Impressão de Contrato | * | TfrmCadArquivoImpressao
  Cadastro de Variáveis dos Documentos do Word | * | TfrmCadVariaveisDocumentoWord
  -
  Promoções
    Promoção Galardo
      Gerar Arquivo NEW | * | TfrmGerarArquivoNEW
      Processar Arquivo TIT | * | TfrmProcessarArquivoTIT
      Gerar Arquivo PAG | * | TfrmGerarArquivoPAG
    Promoção 20 anos TAVORO VUZEVO
      Imprimir Cupons Premiados | * | TfrmImpCupomPremiado
      Gera Cupom Retroativo (Qor) | * | TfrmGeraCuponsRetroativo
    Promoção 2018
      Imprimir Cupons Premiados | * | TfrmImpCupomPremiado2018
    *INVISÍVEL*Promoção Carrovia | 0 | - | oculto
      Promoção Carrovia | * | TfrmComparativoPromocao
  -
  Lançamento Global e Carnês - Antigo
    Lançamento Global - QOR
      Lançamento Global Adm - QOR - OBSOLETA | * | @GlobalObsoleto
      Lançamento Global Cemitério - QOR | * | TfrmLancamentoGlobal_Cemiterio
    Geração de Carnês - QOR
      Lançar Carnês Adm | * | TfrmLancaCarnes
      Lançar Carnês Cemitério | * | TfrmLancaCarnes_Cemiterio
      *INVISÍVEL*Geração de Carnês Adm | 0 | - | oculto
        Salvar Arquivos | * | TfrmSalvaArqRemessa
        -
        Arquivos Gerados por Contrato | * | TfrmImpArquivosPorContrato
      *INVISÍVEL*Geração de Carnês do Cemitério | 0 | - | oculto
        Salvar Arquivos | * | TfrmSalvaArqRemessa_Cemiterio
      -
      Gerar PDF de Carnês para Gráfica | * | TfrmImpCarneEmPDFParaGrafica
  Lançamento Global Adm - Público
    1 - Lançamento Global - Público | * | TfrmLancamentoGlobalPublico
    2 - Geração de Remessa e Boletos - Público | * | TfrmLancaCarnesPublico
    3 - Gerar PDF para Gráfica - Público | * | TfrmImpCarneEmPDFParaGrafica
  Relatório Arquivos PDF | 0 | TfrmImpAcompanhaArquivosPDFGrafica
  -
  Regras de Negócio | * | TfrmCadRegraNegocio
  -
  Conexões Ativas | * | TfrmConexoesAtivas
&Janela
  Fechar Todas | 0 | @FecharTodas
  Restaurar Todas | 0 | @RestaurarTodas
  Minimizar Todas | 0 | @MinimizarTodas
  Organizar em Cascata | 0 | @Cascata
  -
Aj&uda
  Novidades | 0 | TfrmBoasVindas | modal
  Portal Vevev Marvento | 0 | @Portal
  -
  Sobre... | 0 | TfrmSobre | modal
)";

// The main window's commands that open a screen: the screen they depend on and the code they carry.
struct ComandoDeTela {
    // Compared as a whole and case-sensitively with an item's target, so it must be spelled
    // exactly as in the tree or the toolbar list, "@" included.
    const char *comando;
    // The screen class whose registration in Telas decides whether the command is offered.
    // TelaDoComando returns it as well.
    const char *tela;
    // Used when the tree gives "*" as the code of a command. 0 leaves the command uncontrolled, as
    // for "@Procedimentos".
    int codigo;
};
// A command belongs here only if it depends on a screen. One that is absent, such as "@Reiniciar"
// or "@Cascata", counts as available without a check, and TelaDoComando gives an empty string for
// it.
const ComandoDeTela kComandos[] = {
    {"@Contrato", "TfrmCadastroDeContrato", op::CadastroContrato},
    {"@GlobalObsoleto", "TfrmLancamentoGlobal", op::LancamentoGlobal},
    {"@Procedimentos", "TfrmVisualizaProcedimentosEmpresa", 0},
    {"@ProtocoloQJX", "TfrmCadProtocoloQJX", op::ProtocoloQJX},
};

// Finds the entry of a command, or null when the target is a plain screen class or a command that
// depends on no screen. The pointer refers to the constant table above, so callers may keep it and
// must not free it.
const ComandoDeTela *comandoDeTela(const QString &destino)
{
    for (const ComandoDeTela &c : kComandos)
        if (destino == QLatin1String(c.comando))
            return &c;
    return nullptr;
}

// The menu code of a target: a command's own, else the screen's in the screen table.
int codigoDoDestino(const QString &destino)
{
    // The command table is asked first and its answer is final, even when the code is 0:
    // "@Procedimentos" yields 0 without a look at the screen table.
    if (const ComandoDeTela *c = comandoDeTela(destino))
        return c->codigo;
    // The table is searched by class name. A class it does not know gives 0, which means an
    // uncontrolled item, so a misspelt target marked "*" raises no error here.
    const MetadadosTela *m = MetadadosDaTela(destino);
    return m ? m->menu : 0;
}

// Turns the text into a flat list in which nesting exists only as nivel. The order of the lines is
// therefore part of the data: an item's children are the deeper items that directly follow it, and
// montaNivel relies on that.
QVector<ItemMenu> interpreta(const QString &texto)
{
    QVector<ItemMenu> out;
    // The text ends in a line break, so a plain split would give an empty last line. It would
    // become an item of level 0 with no caption, and MontaMenuPrincipal would add it as one more
    // top menu.
    for (const QString &linha : texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        int recuo = 0;
        // Only blanks are counted. A tab would end the count, stay in the caption and leave the
        // item at too low a level.
        while (recuo < linha.size() && linha[recuo] == QLatin1Char(' '))
            ++recuo;
        // The separator includes the blanks around the bar. A line that has just a caption, such
        // as "&Programa" or "-", gives a single field, and value() below returns an empty string
        // for the fields it lacks.
        const QStringList campos = linha.mid(recuo).split(QStringLiteral(" | "));
        ItemMenu it;
        // Two blanks make one level: "&Cadastros" has 0 blanks and level 0, "Locais" has 2 and
        // level 1, "Estados" has 4 and level 2. The division rounds down, so an odd blank would be
        // lost without notice.
        it.nivel = recuo / 2;
        it.caption = campos.value(0);
        // Must be read before the code, because a "*" is resolved through this target.
        it.destino = campos.value(2).trimmed();
        // With "*" the code lives in one place, the screen table or kComandos, and a change there
        // reaches the menu without an edit to the tree.
        if (campos.value(1).trimmed() == QLatin1String("*")) {
            it.codigo = codigoDoDestino(it.destino);
        } else {
            // An empty or non-numeric field converts to 0, which is how separators and top menus
            // get their code.
            it.codigo = campos.value(1).trimmed().toInt();
        }
        // The "-" of a submenu is only a placeholder that lets the flags stand in the fourth
        // field. Once cleared, "CENTERCOB | 0 | - | oculto" has an empty target just like a
        // submenu written with its caption alone.
        if (it.destino == QLatin1String("-"))
            it.destino.clear();
        // The flags are looked up as substrings, so several may share the field in any order, and
        // a missing field leaves both false.
        const QString flags = campos.value(3).trimmed();
        it.modal = flags.contains(QLatin1String("modal"));
        it.oculto = flags.contains(QLatin1String("oculto"));
        out << it;
    }
    return out;
}

// Builds a popup item with an explicit code. The text goes through UTF-8 because the captions hold
// accented letters; modal and oculto keep their default, false.
ItemMenu item(const char *caption, int codigo, const char *destino)
{
    ItemMenu i;
    // Popup lists are flat, and MontaItensMenu starts at level 0, so another level here would stop
    // the build at this item.
    i.nivel = 0;
    i.caption = QString::fromUtf8(caption);
    i.codigo = codigo;
    i.destino = QString::fromUtf8(destino);
    return i;
}

// An item whose code is its target's (screen table or command).
ItemMenu item(const char *caption, const char *destino)
{
    // The number of arguments picks the overload: with two the code is looked up, with three it is
    // given. In popCPD the first item takes its code from the screen table, while the second
    // states 107051017.
    return item(caption, codigoDoDestino(QString::fromUtf8(destino)), destino);
}

// Items without a target are submenus; a submenu is visible only when something under it is.
bool montaNivel(QMenu *menu, const QVector<ItemMenu> &itens, int &i, int nivel,
                const std::function<void(QAction *, const ItemMenu &)> &liga)
{
    // Becomes true when at least one action or non-hidden submenu of this level can be seen.
    // Separators do not count, so a submenu left with nothing but separators is hidden by the
    // caller.
    bool algumVisivel = false;
    // The index is shared by reference with the caller and the recursive calls, so each item is
    // consumed once. The loop ends at the first item of another level and leaves it unconsumed for
    // the caller. For that reason a child must be exactly one level below its parent: with a jump
    // of two the recursive call would return at once and the rest of this level would not be built
    // here.
    while (i < itens.size() && itens[i].nivel == nivel) {
        // The reference stays usable through the recursion because the list is constant while the
        // menus are built. The index moves on now, so that below it points at the item that
        // follows.
        const ItemMenu &it = itens[i++];
        if (it.separador()) {
            menu->addSeparator();
            continue;
        }
        // What makes a submenu is a deeper next item, not an empty target. "Locais" at level 1 is
        // followed by "Regiões (divisões do país)" at level 2, so it becomes a submenu; "Estados"
        // is followed by "Cidades" at the same level 2, so it becomes an action.
        const bool submenu = i < itens.size() && itens[i].nivel > nivel;
        if (submenu) {
            QMenu *sub = menu->addMenu(it.caption);
            sub->setObjectName(it.caption);
            // A greyed item's hint names the operation code it needs.
            sub->setToolTipsVisible(true);
            // Builds the children and moves the index past them. For "Locais" the call takes the
            // items of level 2 and returns at "Tabelas Gerais", level 1, where this loop goes on.
            const bool visivel = montaNivel(sub, itens, i, nivel + 1, liga);
            // Can be set only after the children are built, since it depends on them. A hidden
            // submenu is still filled and its actions keep their own visibility; that is what lets
            // the menu search offer them.
            sub->menuAction()->setVisible(visivel && !it.oculto);
            // A hidden submenu does not count for its parent either: if it held the only available
            // items, the parent would be hidden as well.
            algumVisivel = algumVisivel || (visivel && !it.oculto);
            continue;
        }
        // Unavailable items get an action too and are merely made invisible, so the callback and
        // the properties cover them like the others.
        QAction *a = menu->addAction(it.caption);
        SetTag(a, it.codigo);
        a->setProperty("destino", it.destino);
        a->setProperty("modal", it.modal);
        // Marks a real menu entry for MontaListaMenus. Separators and the actions that stand for
        // submenus never get it, and a property that is not set reads as false there.
        a->setProperty("temAcao", true);
        const bool visivel = ItemDisponivel(it);
        a->setVisible(visivel);
        algumVisivel = algumVisivel || visivel;
        // An empty std::function is allowed and means that nothing is connected; calling it
        // unchecked would throw. The call comes last so that the callback finds the properties and
        // the visibility already set.
        if (liga)
            liga(a, it);
    }
    return algumVisivel;
}

} // namespace

// Gives the parsed tree, shared by its callers and not to be changed.
const QVector<ItemMenu> &ArvoreMenuPrincipal()
{
    // Parsed on the first call and kept until the program ends. The codes written as "*" are
    // resolved at that moment, so a later change in the screen table would not reach the list.
    static const QVector<ItemMenu> arvore = interpreta(QString::fromUtf8(kArvore));
    return arvore;
}

// Lists the toolbar buttons in order, as data only: nothing here creates a button or checks that
// its target exists. A target beginning with "pop" names a popup instead of a screen, as "popCPD"
// does, and must match the nome of that popup in PopupsPrincipal.
const QVector<BotaoBarra> &BotoesBarraPrincipal()
{
    // Filled once, on the first call. Some codes are literal numbers and others come from
    // codigoDoDestino, which returns 0 for a screen missing from the table at that time.
    static const QVector<BotaoBarra> b = {
        {QStringLiteral("ToolButton1"), QStringLiteral("Procedimentos da Empresa"), 0, QStringLiteral("@Procedimentos"), false},
        {QStringLiteral("ToolButton2"), QStringLiteral("Bloqueia o programa, exibindo a janela de Login"), 0,
         QStringLiteral("popFazerLogin"), true},
        {QStringLiteral("btnCadContrato"), QStringLiteral("Cadastro de Contratos"), op::CadastroContrato,
         QStringLiteral("@Contrato"), false},
        {QStringLiteral("btnBaixaFaturas"), QStringLiteral("Baixa de Faturas"), 103010000, QStringLiteral("TfrmBaixaUnificada"), true},
        {QStringLiteral("tbtImprimir"), QStringLiteral("Opções de Impressão"), 0, QStringLiteral("popImpressao"), true},
        {QStringLiteral("ToolButton12"), QStringLiteral("Caixa Analítico"), 0, QStringLiteral("popCaixaAnalitico"), true},
        {QStringLiteral("btnSolicicaoCPD"), QStringLiteral("Solicitações ao CPD"), 107051018, QStringLiteral("popCPD"), false},
        {QStringLiteral("ToolButton11"), QStringLiteral("Solicitações do Usuário"), codigoDoDestino(QStringLiteral("TfrmCadPreContrato")),
         QStringLiteral("TfrmSolicitacoesDoUsuario"), true},
        {QStringLiteral("btnRecarga"), QStringLiteral("Recarga de Celular"), 107051016, QStringLiteral("TfrmCadRecargasRvHub"), false},
        {QStringLiteral("btnConsulta"), QStringLiteral("Consulta"), 114000024, QStringLiteral("TfrmConsulta"), true},
        {QStringLiteral("btnConvalescente"), QStringLiteral("Atendimento - Convalescente"), codigoDoDestino(QStringLiteral("TfrmAtendimentoConvalescente")),
         QStringLiteral("TfrmAtendimentoConvalescente"), true},
        {QStringLiteral("btnFoneUpdate"), QStringLiteral("Atualizar telefone do cliente"), 109000033,
         QStringLiteral("TfrmAtualizaFonesClientes"), false},
        {QStringLiteral("tbgContatoFuncionario"), QStringLiteral("Atualizar Telefone dos Colaboradores"), 109000153,
         QStringLiteral("TfrmAtualizaContatoFuncionario"), true},
        {QStringLiteral("tbtConvenio"), QStringLiteral("Opções Convênio"), 0, QStringLiteral("popConvenio"), false},
        {QStringLiteral("tbtTabelaDePrecosDeServicos"), QStringLiteral("Tabela de Preços de Serviços"),
         codigoDoDestino(QStringLiteral("TfrmTabelaDePrecosDeServicos")), QStringLiteral("TfrmTabelaDePrecosDeServicos"),
         false},
    };
    return b;
}

// Lists the popups and their items. The items are level 0 without children, the shape
// MontaItensMenu expects, and a button finds its popup by nome.
const QVector<Popup> &PopupsPrincipal()
{
    // Like the toolbar list, filled once on the first call, when the two-argument items look up
    // their codes.
    static const QVector<Popup> p = {
        {QStringLiteral("popCPD"), 104240000,
         {item("Cadastro de Pré-contratos", "TfrmCadPreContrato"),
          item("Solicitações ao CPD", 107051017, "TfrmSolicitacaoCPD"),
          item("Solicitações das Filiais", 104240000, "TfrmSolicitacoesDasFiliais")}},
        {QStringLiteral("popImpressao"), 0,
         {item("Imprimir Contrato", "TfrmImpContrato"), item("Imprimir Carnê", "TfrmImpCarne"),
          item("Imprimir Boleto", "TfrmImpBoleto"),
          item("Impressão Simultânea de Carnês", "TfrmImpCarne4")}},
        {QStringLiteral("popConvenio"), 0,
         {item("Cadastro de Guia", "TfrmCadGuia"),
          item("Atendimento - Conveniados", "TfrmAtendimentoConveniados"),
          item("FeedBack Convênio", 109000151, "TfrmCadfeedbackConveniado")}},
        {QStringLiteral("popCaixaAnalitico"), 105115000,
         {item("Caixa Analítico", 105010000, "TfrmImpCaixaAnalitico"),
          item("Caixa Analítico Unificado", 105115000, "TfrmImpCaixaAnaliticoUnificadoNOVO")}},
    };
    return p;
}

// Decides whether an item is shown, looking only at its target: the operation code and the user's
// rights play no part here. montaNivel asks this for each action it creates.
bool ItemDisponivel(const ItemMenu &item)
{
    // Covers a leaf left without a target, for example a submenu whose children were all removed
    // from the tree: montaNivel then treats it as an action, and it stays hidden.
    if (item.destino.isEmpty())
        return false;
    // For a plain target the class itself must be registered in Telas.
    if (!item.comando())
        return Telas::existe(item.destino);
    // For a listed command the screen behind it is checked: "@ProtocoloQJX" is available only if
    // TfrmCadProtocoloQJX is registered.
    if (const ComandoDeTela *c = comandoDeTela(item.destino))
        return Telas::existe(QString::fromLatin1(c->tela));
    // Commands outside kComandos depend on no screen, so "@Calculadora" or "@FecharPrograma" are
    // always available.
    return true;
}

QString TelaDoComando(const QString &destino)
{
    // A plain screen class is not found in the command table either and gives an empty string. A
    // caller that already holds a screen class should use it directly.
    const ComandoDeTela *c = comandoDeTela(destino);
    return c ? QString::fromLatin1(c->tela) : QString();
}

// Fills a menu that already exists, such as a popup, from a list that starts at level 0. Items are
// appended and nothing is cleared, so a second call on the same menu would add them twice.
void MontaItensMenu(QMenu *menu, const QVector<ItemMenu> &itens, const std::function<void(QAction *, const ItemMenu &)> &liga)
{
    int i = 0;
    menu->setToolTipsVisible(true);
    // The result is dropped: the menu itself stays as it is even when none of its items can be
    // shown, and hiding it is up to the caller.
    montaNivel(menu, itens, i, 0, liga);
}

// Adds one menu to the bar for each level 0 item and lets montaNivel fill it. The menus belong to
// the bar. The returned list also holds those made invisible, so a position in it matches the
// order of the tree and not what the user sees.
QList<QMenu *> MontaMenuPrincipal(QMenuBar *barra, const std::function<void(QAction *, const ItemMenu &)> &liga)
{
    QList<QMenu *> topo;
    const QVector<ItemMenu> &arvore = ArvoreMenuPrincipal();
    int i = 0;
    while (i < arvore.size()) {
        // Each pass starts on a level 0 item, because montaNivel stops only at the next one or at
        // the end of the list. This holds as long as no line of the tree skips a level.
        const ItemMenu &it = arvore[i++];
        QMenu *m = barra->addMenu(it.caption);
        // The object name is the full caption with its "&", as in "&Janela", so code that looks a
        // menu up by name must include it.
        m->setObjectName(it.caption);
        m->setToolTipsVisible(true);
        // Starts at level 1, the children of the top menu just taken. Unlike in montaNivel, the
        // oculto flag is not consulted for a top menu.
        const bool visivel = montaNivel(m, arvore, i, 1, liga);
        // The window menu lists the open windows, so it always shows.
        m->menuAction()->setVisible(visivel || it.caption == QLatin1String("&Janela"));
        topo << m;
    }
    return topo;
}

// Changes letter case for the menu search. Accented letters stay as they are: "Regiões" becomes
// "REGIõES", so a search for "regiões" finds it but one for "REGIÕES" does not.
QString MaiusculasAscii(const QString &s)
{
    // Works on a copy; the caller's string keeps its case.
    QString r = s;
    // In ASCII a capital lies 32 below its small letter: "a" is 97 and "A" is 65.
    for (QChar &c : r)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 32);
    return r;
}

// Walks the actions depth first, so results come in menu order. The caller passes the top-level
// actions and leaves prefixo empty; the recursion fills it with the path so far. The returned
// action pointers are borrowed and last only as long as the menus do.
QList<ResultadoPesquisa> MontaListaMenus(const QList<QAction *> &nivel, const QString &texto, const QString &prefixo)
{
    QList<ResultadoPesquisa> out;
    const QString alvo = MaiusculasAscii(texto);
    for (QAction *a : nivel) {
        // The mnemonic mark is removed so that "C&onsulta Negociação" can be found by typing
        // "consulta". The action's own text is not touched.
        const QString caption = QString(a->text()).remove(QLatin1Char('&'));
        // The path keeps its original case for display; capitals are used only in the comparison
        // below.
        const QString caminho = prefixo.isEmpty() ? caption : prefixo + QStringLiteral(" -> ") + caption;
        // Descends before the visibility test below. A hidden submenu is therefore still searched,
        // while an unavailable action inside it is dropped by its own test.
        if (a->menu())
            out << MontaListaMenus(a->menu()->actions(), texto, caminho);
        // Keeps only entries marked by montaNivel and visible themselves. The action of a submenu
        // lacks the mark, so a submenu is never a result, only part of a path.
        if (a->isSeparator() || !a->isVisible() || !a->property("temAcao").toBool() || caption == QLatin1String("-"))
            continue;
        // The whole path is compared, not just the caption: "locais" returns "Cadastros -> Locais
        // -> Estados" and its neighbours. An empty text matches everything and so lists the full
        // menu.
        if (alvo.isEmpty() || MaiusculasAscii(caminho).contains(alvo))
            out << ResultadoPesquisa{caminho, a};
    }
    return out;
}
