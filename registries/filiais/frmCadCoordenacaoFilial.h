/*
 * Declares the screen that ticks the branches of one sales coordination; MontaFiliais fills the
 * list that btnGravarClick reads back and saves.
 */
#pragma once
#include "core/frmSimples.h"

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
