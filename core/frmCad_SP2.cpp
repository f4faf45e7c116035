#include "core/frmCad_SP2.h"

TfrmCad_SP2::TfrmCad_SP2(QWidget *parent) : TfrmCad_SP(parent)
{
    ComoVariante();
    DBG = dbg;
    edtTextoLocaliza = EdtTextoLocaliza;
    btnLocaliza = BtnLocaliza;
}
