#pragma once
#include "core/frmSimples.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
namespace db { class Query; }
namespace office { class PastaDeTrabalho; }
namespace report { class Report; }

// "Taxa Jazigo Memorial": the memorial's plot fees paid in a period, as a report or a sheet.
class TfrmTaxaJazigoMemorial : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmTaxaJazigoMemorial(QWidget *parent = nullptr);

    QLineEdit *edtInicio, *edtFim;
    QComboBox *cbbEmpresa, *cbbFilialAdministrativa, *cbbFilial;
    QPushButton *btnVisualizar, *btnExcel;

    // How the report and the sheet reach the user (tests read them instead).
    std::function<void(report::Report &)> MostraRelatorio;
    std::function<void(office::PastaDeTrabalho &)> AbrePlanilha;

    void MontaEmpresas();
    void MontaFiliaisAdministrativas();
    void MontaFiliais();

public slots:
    void btnVisualizarClick();
    void btnExcelClick();

protected:
    void FormShow() override;

private:
    bool Datas(QDate &inicio, QDate &fim);
    // Reads the fees of the filters on screen under the waiting message and hands them to `usa`, which
    // closes the message; an error closes it too.
    void ComTaxas(const std::function<void(db::Query &)> &usa);
};
