#pragma once
#include "core/frmSimples.h"

#include <functional>

// "Alterar Valor de Adesão da Venda": a sale, one of its unpaid invoices and the new adhesion value,
// spread over the sale's services; a limited number of changes per month.
class TfrmAlterarValorVendaAdesao : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAlterarValorVendaAdesao(QWidget *parent = nullptr);
    int idVenda = 0;
    QLabel *lblContrato, *lblTitular, *lblDataVenda, *lblFilial;
    QTreeWidget *lsvFaturas;
    QLineEdit *edtNovoValor;
    QPushButton *btnOutroContrato, *btnAlterarValor;
    // The sale to show (its id, 0 for none): the one chosen in the sale picker.
    std::function<int()> EscolheVenda;

    void MontaQry();
    void MontaFaturas();
    bool VerificaLimiteAlteracoes(bool avisa = true);

protected:
    void FormShow() override;

private:
    void btnOutroContratoClick();
    void btnAlterarValorClick();
};

// "Alterações de adesão do funcionário": how many adhesion changes an employee may make per month.
class TfrmCadQtdAlteracaoAdesaoFuncionario : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmCadQtdAlteracaoAdesaoFuncionario(QWidget *parent = nullptr);
    QComboBox *cbbCargo, *cbbFuncionario;
    QSpinBox *EdtQtdAdesoes;
    QPushButton *btnOK, *btnCancelar;

    void MontaFuncionarios();

protected:
    void FormShow() override;

private:
    void btnOKClick();
};
