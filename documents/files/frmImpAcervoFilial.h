#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

class QCheckBox;
class QListWidget;

// "Impressão de Acervo": prints the active pictures of the chosen visible branches ("AcervoFilial").
class TfrmImpAcervoFilial : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpAcervoFilial(QWidget *parent = nullptr);

    QListWidget *clbRegional, *clbFilialAdm, *clbFilial;
    QCheckBox *chkRegional, *chkFilialAdm, *chkFilial;
    QPushButton *btnVisualizar;

    void MontaFilialAdm();
    void MontaFilial();
    void btnVisualizarClick();

protected:
    void FormShow() override;
};
