#pragma once
// Operation codes that the contract window, its pages and dialogs check. Each code is named once here,
// grouped by what it grants, and screens use the names. Codes shared with other subsystems are in
// core/Operacoes.h (see AlterarDataAdesao, LancamentoGlobal).
#include "core/Operacoes.h"

namespace op {

// The contract window: opened (read-only without it: op::CadastroContrato, in core/Operacoes.h as the
// main window's menu carries it), and contracts included, altered and deleted.
constexpr int IncluirContrato = 102031001;
constexpr int AlterarContrato = 102031002;
constexpr int ExcluirContrato = 102031005;

// Contract status: suspend, cancel, activate and deactivate; the restricted cancellation reasons.
constexpr int AlterarStatusContrato = 102031014;
constexpr int MotivosCancelamentoRestritos = 102031021;

// Contract fields, each enabled (when altering) by its code.
constexpr int CampoNumeroContrato = 109000185;
constexpr int CampoTipoContrato = 109000161;
constexpr int CampoDataCarencia = 109000163;
constexpr int CampoDataAssinatura = 109000164;
constexpr int CampoVencimento = 109000165;
constexpr int CampoFuncionario = 109000167;
constexpr int CampoCobraEmCasa = 109000168;
constexpr int CampoFuncionarioCobrador = 109000169;
constexpr int CampoImprimeCarne = 109000170;
constexpr int CampoNaoExibeNoRelatorioG36 = 109000171;
constexpr int CampoAssinaturaEletronica = 109000172;
constexpr int CampoPagamentoBoleto = 109000173;
constexpr int CampoPagamentoDebito = 109000174;
constexpr int CampoPagamentoRecorrencia = 109000175;
constexpr int CampoPessoaTitular = 109000176;
constexpr int CampoEnderecoResidencia = 109000178;
constexpr int CampoEnderecoCobranca = 109000179;
constexpr int CampoMotivoCompra = 109000180;
constexpr int CampoUltimaPublicidade = 109000181;
constexpr int CampoBancoBoleto = 109000182;
constexpr int CampoConvenio = 109000183;
constexpr int CampoObservacao = 109000184;
constexpr int CampoConcorrente = 109000190;
constexpr int CampoCoberturaImediataDependente = 109000240;
constexpr int CampoCarenciaZeroDependente = 109000241;
constexpr int CampoCarenciaReduzidaDependente = 109000270;

// The contract's branch; the same code grants a service's printing file.
constexpr int FilialContratoEArquivoImpressao = 109000166;

// Due day and adhesion date: the due day changed without the paid-first-invoice rule; the adhesion date
// changed without a justification.
constexpr int AlterarVencimentoSemRestricao = 109000030;
constexpr int AlterarAdesaoSemJustificativa = 109000156;

// The competitor registry, opened read-only without it.
constexpr int CadastroConcorrente = 109000189;

// The invoices tab: boletos, automatic debit and card recurrence generated and cancelled.
constexpr int GerarBoletos = 109000012;
constexpr int CancelarBoletos = 109000013;
constexpr int GerarDebitoAutomatico = 109000014;
constexpr int CancelarDebitoAutomatico = 109000015;
constexpr int GerarRecorrencia = 109000016;
constexpr int CancelarRecorrencia = 109000017;

// Dependants: included, altered, deleted; included beyond the plan's limits (it also tags the billing
// history dialog); included breaking the inclusion rules; their service order and Excel export.
constexpr int IncluirDependente = 102031006;
constexpr int AlterarDependente = 102031007;
constexpr int ExcluirDependente = 102031008;
constexpr int IncluirDependentesIlimitados = 102031015;
constexpr int QuebrarRegraInclusaoDependente = 109000197;
constexpr int OrdemServicoDependente = 113052260;
constexpr int ExportarDependentesExcel = 109000239;

// The holder's contacts and addresses lists: an entry removed.
constexpr int RemoverContatoTitular = 109000213;
constexpr int RemoverEnderecoTitular = 109000214;

// Services of the contract: included, excluded, included outside the age range; individual plans and
// adhesions added and removed; a dependant removed from an individual plan.
constexpr int IncluirServicoContrato = 102031016;
constexpr int ExcluirServicoContrato = 102031017;
constexpr int IncluirServicoForaIdade = 109000245;
constexpr int AdicionarPlanoIndividual = 109000232;
constexpr int RemoverPlanoIndividual = 109000233;
constexpr int AdicionarAdesao = 109000266;
constexpr int RemoverAdesao = 109000267;
constexpr int RemoverDoPlanoIndividual = 109000187;

// Insurance: insured dependants included, altered, excluded; the insured person added and removed.
constexpr int IncluirSeguro = 102031009;
constexpr int AlterarSeguro = 102031018;
constexpr int ExcluirSeguro = 102031019;
constexpr int AdicionarAssegurado = 109000209;
constexpr int RemoverAssegurado = 109000210;

// The "Outros" page: the new waiting period removed, value-added services activated and cancelled,
// telemedicine clients resent or cancelled, the employee plan for non-employees switched on and off.
constexpr int RemoverCarencia = 109000018;
constexpr int AtivarSVA = 109000234;
constexpr int CancelarSVA = 109000235;
constexpr int TeleMedicinaClientes = 109000254;
constexpr int AtivarPlanoFuncionario = 109000271;
constexpr int DesativarPlanoFuncionario = 109000272;

// Attachments: files included and excluded.
constexpr int IncluirAnexoContrato = 192000001;
constexpr int ExcluirAnexoContrato = 192000002;

// Printing: the contract print screen (and its new preview), printing without writing history; a card
// already printed released to print again.
constexpr int ImprimirContrato = 105020000;
constexpr int ImprimirContratoSemHistorico = 109000265;
constexpr int LiberarCartaoImpresso = 105080001;

// Cards: requested, requested free of charge, their fee reversed; free cards beyond the branch's limits.
constexpr int SolicitarCartao = 102031011;
constexpr int SolicitarCartaoGratuito = 102031012;
constexpr int EstornarCartao = 102031013;
constexpr int CartaoGratuitoSemLimite = 102031022;

// Invoice launch from the contract: launched, launched under the restricted rules, launched before the
// last paid month; the adhesion invoice; a boleto's bank chosen by hand.
constexpr int LancarFaturas = 102031010;
constexpr int LancarFaturasRestrito = 102031023;
constexpr int LancarAntesDaUltimaPaga = 109000244;
constexpr int FaturaAdesao = 193000005;
constexpr int ForcarBancoBoleto = 193000006;

} // namespace op
