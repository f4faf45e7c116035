#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

class QProgressBar;
class QLabel;
class QSpinBox;

// "Gerar Aditivo Contratual": the SVA additives of the chosen branches and services, written into PDF
// files of a fixed number of contracts each.
class TfrmMalaDiretaSVA : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmMalaDiretaSVA(QWidget *parent = nullptr);
    QListWidget *lsvFiliais, *lsvServicos;
    QCheckBox *chbMarcarTodasFiliais, *chbMarcarTodosServicos;
    QLineEdit *edtDsCaminho;
    QPushButton *btnPasta, *btnLancar;
    QSpinBox *edtQtContratos;
    QProgressBar *pgbProgresso;
    QLabel *lblProgresso;
    QStringList ArquivosGerados;   // the files of the last run
    void btnLancarClick();

protected:
    void FormShow() override;
};
