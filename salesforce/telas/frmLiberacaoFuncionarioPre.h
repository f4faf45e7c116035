#pragma once
// The employees released to register pre-contracts, one release per employee with its first and last day.
#include "core/frmSimples.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TfrmLiberacaoFuncionarioPre : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmLiberacaoFuncionarioPre(QWidget *parent = nullptr);

    QTreeWidget *lsvFuncionarios;
    QComboBox *cbbFuncionario;
    QLineEdit *edtInicio, *edtFim;
    QPushButton *btnIncluir, *btnRemover;

    void CarregaLiberados();
    void btnIncluirClick();
    void btnRemoverClick();

protected:
    void FormShow() override;
};
