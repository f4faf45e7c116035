#pragma once
#include "core/CadastroDescrito.h"

// "Cadastro de Grupos": user groups that grant ("Inclusão") or deny ("Exclusão") their operations.
class TfrmCadVevev : public TfrmCad_SPDescrito {
    Q_OBJECT
public:
    explicit TfrmCadVevev(QWidget *parent = nullptr);

    QLineEdit *EdtSistema;
    QToolButton *BtnSistema;
    QLineEdit *EdtNmVevev;
    QLineEdit *EdtDsVevev;
    QComboBox *cmbFlExclusao;
    int idSistema = 0;

    void RetornaDados() override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetFields() override;
    void Foco() override;

public slots:
    void btnSistemaClick();
    void tbsListaShow() override;

protected:
    void FormShow() override;
    void MostraSistema();
    void FormClose(TCloseAction &Action) override;
};

// Picks a system: the systems registry as a picker when it exists, a plain list otherwise.
// Returns 0 when nothing was chosen.
int EscolheSistema(QWidget *janela);
