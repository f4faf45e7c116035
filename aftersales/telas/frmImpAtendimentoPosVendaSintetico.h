#pragma once
#include "aftersales/telas/frmImpPosVendaFiltros.h"

// "Atendimentos Pós Venda Sintético": the attended sales of a period counted by after-sales status, with
// the sales not yet attended by telemarketing.
class TfrmImpAtendimentoPosVendaSintetico : public TfrmImpPosVendaFiltros {
    Q_OBJECT
public:
    explicit TfrmImpAtendimentoPosVendaSintetico(QWidget *parent = nullptr);

    QPushButton *btnVisualizar;

    void btnVisualizarClick();

protected:
    void FormShow() override;
};
