#pragma once
#include "core/frmSimples.h"
#include "core/db/Query.h"

class DataGrid;

// Search of the employees with an active career; OK leaves `qry` on the chosen row.
class TfrmListaFuncionarioAtivo : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmListaFuncionarioAtivo(QWidget *parent = nullptr);

    bool FocalizaLista = true;
    bool flPreContrato = false;
    int idTipoVenda = 0;
    int idFilial = 0;

    QComboBox *cbbLocalizaPor;
    QLineEdit *edtLocaliza;
    QPushButton *btnLocaliza;
    DataGrid *dbg;
    db::Query qry;

    void LocalizaFuncionarios();

public slots:
    void btnLocalizaClick();
    void dbgDblClick();

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
};
