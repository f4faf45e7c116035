#pragma once
// "Cx. Analít. Diário": the contract invoices paid in a period into a spreadsheet, with the per-service
// summary made of formulas; the file is written where the user chooses and opened.
#include "core/frmSimples.h"
#include "reports/telas/TelaDoCaixa.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmImpCaixaAnaliticoExcell : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpCaixaAnaliticoExcell(QWidget *parent = nullptr);

    QLineEdit *EdtDtIni, *EdtDtFim;
    QComboBox *cbFilialAdm, *cbFilial;
    QRadioButton *RdbMensalidadesECartoes, *RdbSomenteMensalidades, *RdbSomenteCartoes;
    QPushButton *btnExcell;

    void MontaFiliaisAdm();
    void MontaFiliais();
    void btnExcellClick();

    caixa::PeriodoDaTela Periodo;
    QString UltimoArquivo;   // the spreadsheet written last
    // Asks where to save the spreadsheet, given the proposed path; empty when the user gives up. A save
    // dialog by default; tests answer here.
    std::function<QString(const QString &proposto)> EscolheArquivo;

protected:
    void FormShow() override;
};
