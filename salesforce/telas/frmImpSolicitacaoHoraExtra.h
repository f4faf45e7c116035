#pragma once
// "Solicitações de Hora Extra": the overtime requests of a period (by the requested end of day) of the
// user's branches.
#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/db/Query.h"

class TfrmImpSolicitacaoHoraExtra : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpSolicitacaoHoraExtra(QWidget *parent = nullptr);

    QComboBox *cbbRegional, *cbbFilialAdm, *cbbFilial, *cbbStatus, *cbbUsuario;
    QLineEdit *EdtDtIni, *EdtDtFim;
    QPushButton *btnVisualiza;
    db::Query QRY;

    void MontaFiliaisAdm();
    void MontaFiliais();
    void btnVisualizaClick();

protected:
    void FormShow() override;
};
