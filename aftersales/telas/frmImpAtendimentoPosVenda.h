#pragma once
#include "aftersales/telas/frmImpPosVendaFiltros.h"

#include <functional>

namespace office { class PastaDeTrabalho; }

// "Atendimentos Pós Venda": the audit calls of the sales of a period, call by call with the six answers,
// per branch with totals and a per-question summary; or the same calls as a workbook.
class TfrmImpAtendimentoPosVenda : public TfrmImpPosVendaFiltros {
    Q_OBJECT
public:
    explicit TfrmImpAtendimentoPosVenda(QWidget *parent = nullptr);

    QPushButton *btnVisualizar, *btnExcel;
    // Opens the written workbook; the spreadsheet program by default. Tests put their own here.
    std::function<void(office::PastaDeTrabalho &)> AbrePlanilha;

    void btnVisualizarClick();
    void btnExcelClick();

protected:
    void FormShow() override;
};
