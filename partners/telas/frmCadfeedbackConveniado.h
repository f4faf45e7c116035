#pragma once
// "Cadastro de FeedBack Conveniados": what a member said about a partner (contract, person, partner, city,
// date), its subjects and the users to notify; subjects and recipients are written for a saved feedback.
#include "core/frmCad_SPMestreDetalhe.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

class TfrmCadfeedbackConveniado : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadfeedbackConveniado(QWidget *parent = nullptr);

    int idContrato = 0, idConveniado = 0;
    QLineEdit *edtContrato, *edtConveniado;
    QToolButton *btnContrato, *btnConveniado;
    QComboBox *cbbPessoa, *cbbCidade;
    QDateEdit *dtpNotificacao;
    QWidget *tbsAssuntos, *tbsDestinatarios;
    QComboBox *cbbTipo, *cbbAssunto, *cbbUsuario;
    QPlainTextEdit *mmoObservacao;
    QPushButton *btnAdd, *btnRemove, *btnAddD, *btnRemoveD;
    QTreeWidget *lsvAssuntos, *lsvDestinatario;

    // The chosen contract (its code trimmed) with its living persons; the chosen partner with its cities.
    void EscolheContrato(int id);
    void EscolheConveniado(int id);
    void MontaPessoas(int escolhida = 0);
    void MontaCidades(int escolhida = 0);
    void MontaAssuntos();
    void MontaLinhasAssuntos();
    void MontaLinhasDestinatarios();

public slots:
    void tbtIncluiClick() override;
    void tbtGravaClick() override;
    void edtContratoRightButtonClick();
    void edtConveniadoRightButtonClick();
    void cbbTipoChange();
    void btnAddClick();
    void btnRemoveClick();
    void btnAddDClick();
    void btnRemoveDClick();

protected:
    void FormShow() override;
    void MontaQry(bool PreencherCampos) override;
    void SetVisible() override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;
    void Foco() override;

private:
    void Parametros(db::StoredProc &sp);
};
