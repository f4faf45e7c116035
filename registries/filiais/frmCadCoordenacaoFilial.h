#pragma once
#include "core/frmSimples.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

// Which active branches belong to each sales coordination.
class TfrmCadCoordenacaoFilial : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmCadCoordenacaoFilial(QWidget *parent = nullptr);
    QComboBox *cmbCoordenacao;
    QListWidget *clbFiliais;
    QCheckBox *chkMarcaTodas, *chkSomenteSelecionadas;
    QPushButton *btnGravar;
    void MontaFiliais();
public slots:
    void btnGravarClick();
protected:
    void FormShow() override;
};
