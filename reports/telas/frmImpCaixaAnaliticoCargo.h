#pragma once
// "Caixa Analítico Cobrador/Consultor": the invoices settled in a period by staff in flagged field roles,
// per employee, with the per-employee summary.
#include "core/frmSimples.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace report { class Report; }

class TfrmImpCaixaAnaliticoCargo : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpCaixaAnaliticoCargo(QWidget *parent = nullptr);

    QListWidget *clbRegional, *clbFilialAdm, *clbFilial, *clbCargo, *clbFuncionario;
    QCheckBox *chkTodasRegional, *chkTodasFilialAdm, *chkTodasFilial, *chkTodasCargo, *chkTodasFuncionario;
    QLineEdit *edtPgIni, *edtPgFim;
    QButtonGroup *rgTipo;
    QPushButton *btnVisualizar;

    void MontaRegionais();
    void MontaFiliaisAdm();
    void MontaFiliais();
    void MontaCargos();
    void MontaFuncionarios();
    void btnVisualizarClick();

    // Shows a prepared report; the preview by default. Tests put their own here.
    static std::function<void(report::Report &)> &Visualizador();

protected:
    void FormShow() override;
};
