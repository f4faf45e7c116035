#pragma once
// "Relatório Feedback Conveniados": the feedback of a period by regional, administrative branch and branch
// of the partner, as an analytic list or as charts by type and subject.
#include "contracts/relatorios/frmImpContratoPai.h"

class QRadioButton;
namespace conveniados { struct FiltroFeedback; }

class TfrmImpfeedbackConveniados : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpfeedbackConveniados(QWidget *parent = nullptr);

    QLineEdit *edtDtInicial, *edtDtFinal;
    QListWidget *clbRegional, *clbFilialAdm, *clbFilial;
    QCheckBox *chkRegional, *chkFilialAdm, *chkFilial;
    QRadioButton *rbAnalitico, *rbGraficos;
    QPushButton *btnVisualiza;

    void MontaFilialAdm();
    void MontaFilial();
    void btnVisualizaClick();

protected:
    void FormShow() override;
};
