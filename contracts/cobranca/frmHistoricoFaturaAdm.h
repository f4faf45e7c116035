#pragma once
#include "core/frmSimples.h"

// "Histórico de Faturas": every event that touched the chosen invoices (changes, settlements by bank
// return, debit, card recurrence and direct card sale), one row each, ordered by invoice and date.
class TfrmHistoricoFaturaAdm : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmHistoricoFaturaAdm(QWidget *parent = nullptr);
    QString idFaturas; // invoice ids joined by ", "
    QLabel *lblCodigo;
    QTreeWidget *lsvEventos;

    void MontaEventos();

protected:
    void FormShow() override;

private:
    void ordena(int coluna);
};
