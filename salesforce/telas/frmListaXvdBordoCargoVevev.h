#pragma once
// "Lista Cargo / Vevev": the links between a goal group and a payroll role (optionally one unit); new
// links through the dialog "Cadastro de Vevev / Cargo", deleted with the Delete key.
#include "core/frmSimples.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TfrmListaXvdBordoCargoVevev : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmListaXvdBordoCargoVevev(QWidget *parent = nullptr);

    QComboBox *cbbCriterio;
    QLineEdit *edtPesquisa;
    QPushButton *btnListar;
    QPushButton *btnNovo;
    QTreeWidget *lsvLista;
    bool flPermissaoExcluir = false;

    void Lista();
    void Novo(bool multiplo);
    void Exclui();

protected:
    void FormShow() override;
    bool eventFilter(QObject *o, QEvent *e) override;
};
