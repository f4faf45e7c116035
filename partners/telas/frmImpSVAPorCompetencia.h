#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

// "SVA por Competência": the SVAs of the month's active contracts, previewed or as a workbook.
class TfrmImpSVAPorCompetencia : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpSVAPorCompetencia(QWidget *parent = nullptr);
    QLineEdit *edtCdCompetencia;
    QPushButton *btnVisualizar, *btnExcel;
    QString ArquivoGerado;   // the workbook of the last "Excel"
    void btnVisualizarClick();
    void btnExcelClick();

private:
    bool LeCompetencia();
};
