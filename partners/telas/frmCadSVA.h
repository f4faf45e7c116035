#pragma once
#include "core/frmCad_SP2.h"

class TFloatEdt;

// Registry of the value-added services: a description and the old, current and new cost and sale values.
class TfrmCadSVA : public TfrmCad_SP2 {
    Q_OBJECT
public:
    explicit TfrmCadSVA(QWidget *parent = nullptr);
    QLineEdit *edtDsSVA;
    TFloatEdt *edtVlCustoAntigo, *edtVlCustoAtual, *edtVlCustoNovo;
    TFloatEdt *edtVlVendaAntigo, *edtVlVendaAtual, *edtVlVendaNovo;

    void MontaQry(bool PreencherCampos) override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetFields() override;
    void Foco() override;
};
