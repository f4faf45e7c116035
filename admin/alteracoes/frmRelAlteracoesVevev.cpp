/*
 * Opens the shared change report window with the group texts; cmbVevev is another name for
 * cmbSelecao.
 */
#include "admin/alteracoes/frmRelAlteracoesVevev.h"
#include "core/Telas.h"

QV_REGISTRA_TELA(TfrmRelAlteracoesVevev);

TfrmRelAlteracoesVevev::TfrmRelAlteracoesVevev(QWidget *parent) : TfrmRelAlteracoesPai(AlteracoesVevev, parent), cmbVevev(cmbSelecao) {}
