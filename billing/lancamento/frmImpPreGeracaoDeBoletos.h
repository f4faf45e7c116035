#pragma once
#include "core/frmSimples.h"

#include <functional>

namespace db { class Query; }
namespace report { class Report; }

// The boleto pre-generation report: regionals, administrative branches, branches and the most invoices
// a contract may have; "Visualizar" shows the contracts without a boleto that still stands.
class TfrmImpPreGeracaoDeBoletos : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpPreGeracaoDeBoletos(QWidget *parent = nullptr);
    ~TfrmImpPreGeracaoDeBoletos() override;

    QListWidget *clbRegional, *clbFilialAdm, *clbFilial;
    QCheckBox *chbMarcaTodasRegionais, *chbMarcaTodasFiliaisADM, *chbMarcaTodasFiliais;
    QSpinBox *edtQtFaturas;
    QPushButton *btnVisualizar;
    db::Query *qryRelatorio;

    void MontaQry();
    void Visualizar();
    // Shows the prepared report (the preview window); tests replace it.
    std::function<void(report::Report &)> MostraRelatorio;

protected:
    void FormShow() override;

private:
    void montaFiliaisAdm();
    void montaFiliais();
};
