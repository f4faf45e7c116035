#pragma once
// "Imprimir Caixa Sintético por Empresa": per settling branch and cashier, and per company, what was
// received in a period.
#include "core/frmSimples.h"
#include "reports/telas/TelaDoCaixa.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace report { class Report; }

class TfrmImpCaixaSinteticoPorEmpresa : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpCaixaSinteticoPorEmpresa(QWidget *parent = nullptr);

    QLineEdit *EdtIni, *EdtFim;
    QCheckBox *ChbDispensadas, *chbFiliaisAdministrativas, *chbFiliais;
    QListWidget *clbFiliaisAdministrativas, *clbFiliais;
    QComboBox *CmbEmpresa, *cbbTipoFatura;
    QPushButton *btnVisualizar;

    void MontaEmpresa();
    void MontaFiliaisAdministrativas();
    void MontaFiliais();
    void MontaTipoFatura();
    void btnVisualizarClick();

    caixa::PeriodoDaTela Periodo;

    // Shows a prepared report; the preview by default. Tests put their own here.
    static std::function<void(report::Report &)> &Visualizador() { return caixa::VisualizadorDe<TfrmImpCaixaSinteticoPorEmpresa>(); }

protected:
    void FormShow() override;
};
