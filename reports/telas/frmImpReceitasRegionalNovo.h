#pragma once
#include "reports/telas/frmImpReceitasRegional.h"

#include <memory>

class TIntegerEdt;

// "Receita Regional / Filial Administrativa" with flow columns: the receipts by group, invoice type and
// payment type spread over one column per day, month or year of the period, with the comparative period
// or the retroactive months in the workbook.
class TfrmImpReceitasRegionalNovo : public TfrmImpReceitasRegionalPai {
    Q_OBJECT
public:
    explicit TfrmImpReceitasRegionalNovo(QWidget *parent = nullptr);

    QListWidget *clbTipoPagamento;
    QCheckBox *chkTodosTipoPagamento;
    QComboBox *cbbFluxo, *cbbComparativo, *cbbVisualizacao;
    QGroupBox *grpMensal;
    QCheckBox *chkMensalRetroativo;
    TIntegerEdt *edtQtdRetroativo;
    QPushButton *btnExcel, *btnVisualiza;

    void cbbFluxoChange();
    void cbbComparativoChange();
    void chkMensalRetroativoClick();
    bool ValidarCampo();
    bool ValidaComparativo();
    void GeraRelatorioEscolhido(bool excel);

    // The pivots of the last run: "Relatorio", "ResumoTipoFatura", "ResumoTipoFaturaTipoPagamento".
    std::unique_ptr<receita::TabelaPivot> qryRelatorio, qryResumoTipoFatura, qryResumoTipoFaturaTipoPag;

protected:
    void FormShow() override;
private:
    receita::Opcoes LeOpcoes() const;
    void AplicaDisponibilidade();
    void MostraFalha(const receita::Falha &f);
};
