#pragma once
// "Endereço do Conveniado": one attendance address of a partner. The street is found by its postal code
// or walked down state, city, neighbourhood and street; the rest is typed. The dialog writes nothing: its
// caller reads the chosen street and the texts after OK.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TfrmEditaEnderecoConveniado : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditaEnderecoConveniado(QWidget *parent = nullptr);

    int idEstado = 0, idCidade = 0, idBairro = 0, idLogradouro = 0;
    QLineEdit *edtCdCEP, *edtNnEndereco, *edtDsComplemento, *edtNmContato1, *edtDsTelefone1, *edtNmContato2,
        *edtDsTelefone2, *edtDsLatitude, *edtDsLongitude;
    QComboBox *cmbEstado, *cmbCidade, *cmbBairro, *cmbLogradouro;
    QPushButton *btnOK;

    // The chosen street's key (0 when none).
    int LogradouroEscolhido() const;

public slots:
    void edtCdCEPExit();
    void btnOKClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void MontaCascata();
    void MontaComboEstados();
    void MontaComboCidades();
    void MontaComboBairros();
    void MontaComboLogradouros();
    void Escolhe(int estado, int cidade, int bairro, int logradouro, const QString &cep);
    bool Mostrado = false;
    bool Montando = false;
};
