#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

#include <QString>

// "Relatório Documentos da Baixa": the payment documents registered at the desks' settlements in a
// period, within the branches the logged user sees, with the totals per deposit bank.
class TfrmImpDocumentosDaBaixa : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpDocumentosDaBaixa(QWidget *parent = nullptr);

    QComboBox *cmbRegional, *cmbFiliaisAdministrativas, *cmbFiliais;
    QListWidget *clbFormaPagamento;
    QCheckBox *chkMarcaTodos;
    QLineEdit *EdtDtIni, *EdtDtFim;
    QPushButton *btnVisualizar;

    // Filled by the run: the ticked forms' codes and names, joined by ", ".
    QString idFormaPagamento, nmFormaPagamento;

    void MontaFiliais();
    void btnVisualizarClick();

protected:
    void FormShow() override;
};
