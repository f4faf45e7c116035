#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

// "Serviços Ligados ao Funerário": the active funeral services per company, as a workbook.
class TfrmImpServicosFunerario : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpServicosFunerario(QWidget *parent = nullptr);

    QTreeWidget *LsvEmpresas;
    QPushButton *btnVisualizar;

    void btnVisualizarClick();

protected:
    void FormShow() override;
};
