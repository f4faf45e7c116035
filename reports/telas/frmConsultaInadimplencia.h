#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

class QLabel;

// "Consulta de Inadimplência": a contract chosen in the picker, its overdue invoices and the verdict
// ("Inadimplente" from two on, in red; "Em dia" in blue).
class TfrmConsultaInadimplencia : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmConsultaInadimplencia(QWidget *parent = nullptr);

    QLabel *lblCdContrato, *lblNmPessoa, *lblNmStatus, *lblStatusInadimplencia, *lblQtVencidas;
    QPushButton *btnConsultar;

    void btnConsultarClick();
    void MontaContrato(int idContrato);

protected:
    void FormShow() override;
};
