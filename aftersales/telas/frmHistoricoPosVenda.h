#pragma once
// "Histórico Pós-Venda": the status changes of a sale's after-sales record.
#include "core/frmSimples.h"

class QLabel;
class QTreeWidget;

class TfrmHistoricoPosVenda : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmHistoricoPosVenda(QWidget *parent = nullptr);
    ~TfrmHistoricoPosVenda() override;

    int idVenda = 0;
    QString cdContrato;

    QLabel *lblContrato;
    QTreeWidget *LSV;

protected:
    void FormShow() override;
};
