#pragma once
#include "reports/telas/frmImpBoletimBase.h"
#include "core/db/Query.h"

// "Boletim ADM": the after-sales, after-service and optical after-sales bulletins of one competence month,
// with charts.
class TfrmImpBoletimADM : public TfrmImpBoletimBase {
    Q_OBJECT
public:
    explicit TfrmImpBoletimADM(QWidget *parent = nullptr);

    QLineEdit *EdtDtIni;
    QPushButton *btnVisualiza;

    db::Query qryTabelas, qryRejeicoes, qryStatus, qryDadosOS, qryListaRejeicaoOS, qryOticaDados, qryOticaRejeicaoDados;

    void btnVisualizaClick();

protected:
    void FormShow() override;
};
