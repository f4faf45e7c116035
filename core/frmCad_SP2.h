#pragma once
#include "core/frmCad_SP.h"

// Variant of the list-and-data window whose descendant runs the list query and the procedures itself:
// MontaQry closes, writes and opens QRY; SetInsert / SetUpdate / SetDelete fill and execute their
// procedure inside the base's transaction, where a refusal ("Retorno" -1) throws and the base shows it.
// There is no SetKey and no "Qtd.: " count, the mode keeps every value (s, c and l included), and
// qryDados is a spare query for look-ups.
class TfrmCad_SP2 : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCad_SP2(QWidget *parent = nullptr);

    DataGrid *DBG;
    QLineEdit *edtTextoLocaliza;
    QToolButton *btnLocaliza;
    db::Query qryDados;
};
