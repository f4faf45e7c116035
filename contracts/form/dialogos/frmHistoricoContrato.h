#pragma once
#include "core/frmSimples.h"

// "Histórico do Contrato": the contract's events, the printings of its payment booklets and the funeral
// service orders opened for it, newest first, with the user who did each.
class TfrmHistoricoContrato : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmHistoricoContrato(QWidget *parent = nullptr);

    int idContrato = 0;
    QTreeWidget *lsvHistorico;

    void MontaHistorico();
    // Column click: the column sorted last reverses the direction, another keeps it.
    void OrdenaPorColuna(int coluna);

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
