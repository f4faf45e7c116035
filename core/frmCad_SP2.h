#pragma once
#include "core/frmCad_SP.h"

// Variant of the list-and-data window whose descendant runs the list query and the procedures itself:
// MontaQry closes, writes and opens QRY; SetInsert / SetUpdate / SetDelete fill and execute their
// procedure; the base reads "Retorno" afterwards. There is no SetKey and no "Qtd.: " count, the mode
// keeps every value (s, c and l included), and qryDados is a spare query for look-ups.
class TfrmCad_SP2 : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCad_SP2(QWidget *parent = nullptr);

    DataGrid *DBG;
    QLineEdit *edtTextoLocaliza;
    QToolButton *btnLocaliza;
    db::Query qryDados;
};

// The toolbar captions, names and behaviour shared by both variant bases.
void ConfiguraVariante(TfrmCad_SP *frm, DataGrid *&DBG, QLineEdit *&edtTextoLocaliza, QToolButton *&btnLocaliza);
