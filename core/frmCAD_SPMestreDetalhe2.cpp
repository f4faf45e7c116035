#include "core/frmCAD_SPMestreDetalhe2.h"

TfrmCAD_SPMestreDetalhe2::TfrmCAD_SPMestreDetalhe2(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    ComoVariante();
    DBG = dbg;
    edtTextoLocaliza = EdtTextoLocaliza;
    btnLocaliza = BtnLocaliza;
    ModoAposGravar = TOperacao::s;
}
