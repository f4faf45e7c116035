#pragma once
#include "core/frmSimples.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
namespace report { class Report; }

// "Extrato Financeiro de Débitos": a contract's open monthly invoices in an optional range of months,
// with the holder's and the branch's identification, from the template ExtratoFinanceiroDeDebitos.
class TfrmImpExtratoFinanceiroDeDebitos : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpExtratoFinanceiroDeDebitos(QWidget *parent = nullptr);

    QLabel *lblCdContrato, *lblNmTitular;
    QLineEdit *EdtCompetenciaIni, *EdtCompetenciaFim;
    QPushButton *btnVisualizar, *btnOutroContrato;
    int idContrato = 0;

    // The contract picker: the chosen idContrato, 0 when cancelled. Tests put their own here.
    static std::function<int(QWidget *)> &Escolhedor();
    // Shows a prepared report; the preview by default. Tests put their own here.
    static std::function<void(report::Report &)> &Visualizador();

    void OutroContrato();
    void Visualizar();

protected:
    void FormShow() override;

private:
    void MontaContrato();
};
