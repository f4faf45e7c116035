#pragma once
// "Configurar Performance do Caixa": per cashier, what was received in a period, how much of it late, and
// the overdue invoices still open on the contracts served.
#include "core/frmSimples.h"
#include "reports/telas/TelaDoCaixa.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace report { class Report; }

class TfrmImpPeformanceCaixa : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpPeformanceCaixa(QWidget *parent = nullptr);

    QComboBox *CmbEmpresas, *CmbRegionais, *cmbFiliaisAdministrativas, *cmbFiliais;
    QListWidget *ClbGrupos, *ClbUsuarios;
    QCheckBox *ChbSelecionaTodosGrupos, *ChbSeleciona;
    QLineEdit *EdtDtIni, *EdtDtFim;
    QPushButton *btnVisualisar;

    void MontaEmpresas();
    void MontaRegionais();
    void MontaFiliaisAdministrativas();
    void MontaFiliais();
    void MontaGrupos();
    void MontaUsuarios();
    void btnVisualisarClick();

    caixa::PeriodoDaTela Periodo;

    // Shows a prepared report; the preview by default. Tests put their own here.
    static std::function<void(report::Report &)> &Visualizador() { return caixa::VisualizadorDe<TfrmImpPeformanceCaixa>(); }

protected:
    void FormShow() override;
};
