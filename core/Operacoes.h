#pragma once
// Operation codes that screens check besides their own form and toolbar codes (those are in the screen
// table, core/MetadadosTelas.cpp). Each code is named once here, grouped by what it grants, and screens
// use the names.
namespace op {

// Commands of the main window's menu and toolbar that open a screen: the contract window (read-only
// without it) and the global invoice launch (the public screen and the older one share it).
constexpr int CadastroContrato = 102031000;
constexpr int LancamentoGlobal = 106020000;

// Address places.
constexpr int HomologarEndereco = 102014010;

// Links of a branch (to other branches, business rules, services, users): add and remove.
constexpr int IncluirVinculoFilial = 107051039;
constexpr int RemoverVinculoFilial = 109000229;

// A user's access lists: groups, stock places, item types, movement types, companies and headings,
// each added and removed under its own code; and the florist's discount limit.
constexpr int IncluirGrupoUsuario = 107051038;
constexpr int RemoverGrupoUsuario = 109000217;
constexpr int IncluirLocalUsuario = 109000218;
constexpr int RemoverLocalUsuario = 109000219;
constexpr int IncluirTipoItemUsuario = 109000220;
constexpr int RemoverTipoItemUsuario = 109000221;
constexpr int IncluirTipoMovimentoUsuario = 109000222;
constexpr int RemoverTipoMovimentoUsuario = 109000223;
constexpr int IncluirEmpresaUsuario = 109000224;
constexpr int RemoverEmpresaUsuario = 109000225;
constexpr int IncluirRubricaUsuario = 109000226;
constexpr int RemoverRubricaUsuario = 109000227;
constexpr int PercentualFloriculturaUsuario = 109000228;

// Sprints: protocols and activities added, removed, imported from the previous sprint; a protocol's
// responsible and priority altered.
constexpr int IncluirNoSprint = 105012104;
constexpr int RemoverDoSprint = 105012105;
constexpr int ImportarSprintAnterior = 105012106;
constexpr int AlterarResponsavelNoSprint = 105012107;

// Services: the Word model (the printing file's code is in contracts/contrato/OperacoesContrato.h).
constexpr int ModeloWordServico = 105020005;

// A contract's adhesion date and time; the same code tags the overtime request's hour.
constexpr int AlterarDataAdesao = 109000162;

// The notice of the user's rejected contracts shown after login.
constexpr int AvisoContratosRejeitados = 109000158;

// Documents and files: the document list's buttons, the branch collection's buttons, the QJX protocols'
// screen (a command of the main window, for users with a QJX user) and its history.
constexpr int IncluirListaDocumentos = 109000236;
constexpr int RemoverListaDocumentos = 109000237;
constexpr int AcervoFilial = 109000201;
constexpr int IncluirAcervo = 109000202;
constexpr int EditarAcervo = 109000203;
constexpr int ExcluirAcervo = 109000204;
constexpr int VisualizarAcervo = 109000205;
constexpr int BaixarAcervo = 109000206;
constexpr int ProtocoloQJX = 109000284;
constexpr int IncluirHistoricoQJX = 109000288;

} // namespace op
