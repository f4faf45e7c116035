#pragma once
#include "core/frmSimples.h"

// Erasure of natural persons' personal data: find the person, confirm, erase.
class TfrmExclusaoDeDadosPessoais : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmExclusaoDeDadosPessoais(QWidget *parent = nullptr);

    QComboBox *cmbLocalizaPor;
    QLineEdit *edtTextoLocaliza;
    QPushButton *btnLocaliza;
    QPushButton *btnApagar;
    QTreeWidget *lvPessoas;

    void MontaListaPessoas();

public slots:
    void BtnLocalizaClick();
    void btnApagarClick();

protected:
    void FormShow() override;
};
