#pragma once
#include "reports/telas/frmImpReceitasRegional.h"

#include <functional>
#include <memory>

namespace office { class PastaDeTrabalho; }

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
    // Where the workbook goes; the spreadsheet program by default. Tests put their own here.
    static std::function<void(office::PastaDeTrabalho &)> &AbrePlanilha();
    // The checked items' names joined by ", ", or `todos` when none or every item is checked.
    static QString Nomes(const QListWidget *clb, const QString &todos);

    // The pivots of the last run: "Relatorio", "ResumoTipoFatura", "ResumoTipoFaturaTipoPagamento".
    std::unique_ptr<receita::TabelaPivot> qryRelatorio, qryResumoTipoFatura, qryResumoTipoFaturaTipoPag;

protected:
    void FormShow() override;
private:
    receita::Opcoes LeOpcoes() const;
    void AplicaDisponibilidade();
    void MostraFalha(const receita::Falha &f);
};
