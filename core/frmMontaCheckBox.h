#pragma once
#include "core/frmSimples.h"

// Check list with a box that checks or unchecks every item. The caller fills clbLista
// (ui::MontaClb) and, after OK, reads the checked keys (ui::ChavesClb).
class TfrmMontaCheckBox : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmMontaCheckBox(QWidget *parent = nullptr);

    QLabel *lblTitulo;
    QListWidget *clbLista;
    QCheckBox *chkMarcar;
    QPushButton *btnConfirma;
    QPushButton *btnCancel;

public slots:
    void chkMarcarClick();
    void btnConfirmaClick();

protected:
    void FormClose(TCloseAction &Action) override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
};
