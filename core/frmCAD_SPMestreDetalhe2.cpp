/*
 * Turns the master-detail base into its variant by configuring the grid and search controls and
 * setting the base's flags.
 */
#include "core/frmCAD_SPMestreDetalhe2.h"
#include "core/frmCad_SP2.h"

TfrmCAD_SPMestreDetalhe2::TfrmCAD_SPMestreDetalhe2(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    ConfiguraVariante(this, DBG, edtTextoLocaliza, btnLocaliza);
    // Without this, Operacao would not store mode s.
    GuardaTodosOsModos = true;
    BaseAbreQry = false;
    BaseExecutaProcs = false;
    MostraContagem = false;
    ModoAposGravar = TOperacao::s;
}
