#pragma once
#include "core/frmSimples.h"

#include <functional>

class QLineEdit;
class QPushButton;
namespace report { class Report; }

// "Arquivos gerados por contrato": the print-shop booklet files a contract's invoices went into, with
// the first and last due date of each, from the template ArquivosPorContrato.
class TfrmImpArquivosPorContrato : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpArquivosPorContrato(QWidget *parent = nullptr);

    QLineEdit *EdtCdContrato;
    QPushButton *btnImprimir;

    // Shows a prepared report; the preview by default. Tests put their own here.
    static std::function<void(report::Report &)> &Visualizador();

    void Imprimir();
};
