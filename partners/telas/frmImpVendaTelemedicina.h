#pragma once
#include "core/frmSimples.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace report { class Report; }
namespace conveniados { struct FiltroTelemedicina; }

// "Relatório Vendas TeleMedicina": the sales of the services billed per person in a period, with their
// hierarchy, fees paid and payment status, analytic or synthetic, previewed or as a workbook.
class TfrmImpVendaTelemedicina : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpVendaTelemedicina(QWidget *parent = nullptr);

    QListWidget *clbEmpresa, *clbRegional, *clbFilialAdm, *clbFilial;
    QListWidget *clbGerenteRegional, *clbGerenteComercial, *clbVendedores, *clbFuncionario;
    QCheckBox *chkEmpresa, *chkRegional, *chkFilialAdm, *chkFilial;
    QCheckBox *chkGerenteRegional, *chkGerenteComercial, *chkVendedores, *chkFuncionario;
    QLineEdit *edtIni, *edtFim;
    QButtonGroup *rgTipoRelatorio;       // 0 "Analítico", 1 "Sintético"
    QRadioButton *rbAnalitico, *rbSintetico;
    QPushButton *btnVisualizar, *btnExcel;

    // The checked keys of each list, joined by ", " (empty: no condition).
    QString idEmpresa, idRegional, idFilialAdm, idFilial, idGeare, idGecom, idVendedor, idFuncionario;
    QString ArquivoGerado;               // the workbook of the last "Excel"

    bool ValidaCampos();
    void btnVisualizarClick();
    void btnExcelClick();

    // Shows a prepared report; the preview by default. Tests put their own here.
    static std::function<void(report::Report &)> &Visualizador();

protected:
    void FormShow() override;

private:
    void MontaEmpresas();
    void MontaRegionais();
    void MontaFiliaisAdm();
    void MontaFiliais();
    void Refaz(int nivel);               // refills the place lists below the one changed
    conveniados::FiltroTelemedicina Filtro() const;
};
