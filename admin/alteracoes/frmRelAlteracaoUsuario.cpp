/*
 * Opens the shared change report window with the user texts; cmbUsuario is another name for
 * cmbSelecao.
 */
#include "admin/alteracoes/frmRelAlteracaoUsuario.h"
#include "core/Telas.h"

QV_REGISTRA_TELA(TfrmRelAlteracaoUsuario);

TfrmRelAlteracaoUsuario::TfrmRelAlteracaoUsuario(QWidget *parent) : TfrmRelAlteracoesPai(AlteracoesUsuario, parent), cmbUsuario(cmbSelecao) {}
