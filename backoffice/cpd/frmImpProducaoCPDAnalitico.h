#pragma once
#include "backoffice/relatorios/ProducaoCPDAnalitico.h"
#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/db/Query.h"

// "Produção CPD - Analítico": every request attended in a period with its attendance time, and per
// attendant and kind the count and the mean time.
class TfrmImpProducaoCPDAnalitico : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpProducaoCPDAnalitico(QWidget *parent = nullptr);

    QListWidget *clbTipoSolicitacao, *clbUsuarios;
    QCheckBox *chkTodosTipos, *chkTodosUsuarios;
    QLineEdit *EdtDtIni, *EdtDtFim;
    QPushButton *btnVisualiza;

    // The detail and the summary, open after a run until the next one.
    db::Query qryRelatorio, qryResumo;

    void btnVisualizaClick();

protected:
    void FormShow() override;
};
