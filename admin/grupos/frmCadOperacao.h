#pragma once
#include "core/frmCad_SP.h"

class QComboBox;
class QLineEdit;
class TIntegerEdt;

// "Cadastro de Operações": the catalogue of operation codes of every system.
class TfrmCadOperacao : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadOperacao(QWidget *parent = nullptr);

    QComboBox *cmbSistema;
    TIntegerEdt *EdtCdOperacao;
    QLineEdit *EdtNmOperacao;
    QLineEdit *EdtDsOperacao;
    QLineEdit *EdtDsURL;
    int idSistema = 0;

    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;
    void Foco() override;

public slots:
    void tbtGravaClick() override;

protected:
    void FormClose(TCloseAction &Action) override;
};
