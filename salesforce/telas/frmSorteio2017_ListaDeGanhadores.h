#pragma once
// "Lista de ganhadores": the winners of the 2017 draw, filtered by contract number or holder name.
#include "core/frmSimples.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TfrmSorteio2017_ListaDeGanhadores : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmSorteio2017_ListaDeGanhadores(QWidget *parent = nullptr);

    QComboBox *cbbFiltro;
    QLineEdit *edtFiltro;
    QPushButton *btnFiltrar;
    QTreeWidget *lsvGanhadores;

public slots:
    void btnFiltrarClick();

protected:
    void FormShow() override;
};
