#pragma once
#include "core/frmSimples.h"
#include "core/db/Query.h"

class DataGrid;
class QLabel;

// "Histórico Pré-Contrato": the whole history of a contract number (the pre-contract's rows and any
// other of a contract with that number), by date.
class TfrmHistoricoPrecontrato : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmHistoricoPrecontrato(const QString &cdContrato, QWidget *parent = nullptr);

    QString cdContrato;
    QLabel *lblContrato;
    DataGrid *dbgHistorico;
    db::Query qryHistorico;

protected:
    void FormShow() override;
};
