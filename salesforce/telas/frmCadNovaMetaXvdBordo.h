#pragma once
// "Cadastro Nova Meta": one goal value of a competence for every active career the checked links of a
// group cover, written in one batch.
#include "core/frmSimples.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TFloatEdt;

class TfrmCadNovaMetaXvdBordo : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmCadNovaMetaXvdBordo(QWidget *parent = nullptr);

    QLineEdit *edtCompetencia;
    QComboBox *cbbVevev;
    TFloatEdt *edtValor;
    QListWidget *clbCargos;
    QCheckBox *chkMarcarTodos;
    QPushButton *btnSalvar;
    QPushButton *btnCancelar;

    void CarregaLinks();
    void Salvar();

protected:
    void FormShow() override;
};
