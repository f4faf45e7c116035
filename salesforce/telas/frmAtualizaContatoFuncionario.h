#pragma once
// "Atualiação Fones - Funcionário": finds the active employees of the user's branches with their numbers;
// a double click edits them in TfrmContatosFuncionario.
#include "core/frmSimples.h"
#include "core/db/Query.h"

class QComboBox;
class QLineEdit;
class QToolButton;
class QTreeWidget;

class TfrmAtualizaContatoFuncionario : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAtualizaContatoFuncionario(QWidget *parent = nullptr);

    QComboBox *cmbLocalizaPor;
    QLineEdit *edtLocaliza;
    QToolButton *btnLocaliza;
    QTreeWidget *lsvFuncionario;
    db::Query qry;

    void Pesquisa();
    void lsvFuncionarioDblClick();
};
