#pragma once
// Base of the two manual settlement screens: a boleto found by nosso número (without its digit) or
// document number, the payment date, the paid value and the optional credit date, "Baixar Boleto".
#include "core/MetadadosTelas.h"
#include "core/frmSimples.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TFloatEdt;

class TfrmBaixaBoletoOndrelaPai : public TfrmSimples {
    Q_OBJECT
public:
    TfrmBaixaBoletoOndrelaPai(bool itau, QWidget *parent = nullptr);

    QComboBox *cbbLocalizarPor;
    QLineEdit *edtTextoLocaliza;   // the Itaú screen's edtPesquisa
    QPushButton *btnLocalizar;     // the Itaú screen's right button of edtPesquisa
    QLineEdit *edtNnDocumento, *edtDsNossoNumero, *edtDtEmissao, *edtFilialAdm, *edtFilial, *edtVlDocumento;
    QLineEdit *edtDtPago, *edtDtCredito;
    TFloatEdt *edtVlPago;
    QPushButton *btnBaixarBoleto;
    int idBoleto = 0;              // the boleto held since the last search (0: none)
    bool processado = false;

    void Localiza();
    void btnBaixarBoletoClick();

protected:
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void Limpa();
    bool m_itau;
};

class TfrmBaixaBoletosOndrela : public TfrmBaixaBoletoOndrelaPai {
    Q_OBJECT
public:
    explicit TfrmBaixaBoletosOndrela(QWidget *parent = nullptr) : TfrmBaixaBoletoOndrelaPai(false, parent) { AplicaMetadados(this); }
};

class TfrmBaixaManualBoletoItauTavoroNegocio : public TfrmBaixaBoletoOndrelaPai {
    Q_OBJECT
public:
    explicit TfrmBaixaManualBoletoItauTavoroNegocio(QWidget *parent = nullptr) : TfrmBaixaBoletoOndrelaPai(true, parent) { AplicaMetadados(this); }
};
