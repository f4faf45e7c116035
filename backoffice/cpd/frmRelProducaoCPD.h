#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/db/Query.h"

namespace backoffice { struct FiltroProducaoCPD; }

// "Produção CPD": requests attended, documents archived and requests rejected per user and per day, through
// the report "ProducaoCPD"; the report type shows both pages or only one of them.
class TfrmRelProducaoCPD : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmRelProducaoCPD(QWidget *parent = nullptr);

    QLineEdit *EdtDtIni, *EdtDtFim, *EdtHrInicio, *EdtHrFim;
    QCheckBox *chbFiltrarPorHora, *chkUsuarios;
    QListWidget *clbUsuarios;
    QGroupBox *rgTipoRelatorio;
    QRadioButton *rbTudo, *rbResumoUsuario, *rbResumoDiario;
    QPushButton *btnVisualiza;

    QString Usuarios;      // the checked users' keys joined by ", "
    bool porHora = false;  // the hour filter was on when the report was asked for

    db::Query qryRelatorio, qryRejeicao, qryResumoDia, qryResumoDiaRejeicao;

    void MontaUsuarios();
    void MontaRelatorio(const backoffice::FiltroProducaoCPD &f);
    void MontaRejeicoes(const backoffice::FiltroProducaoCPD &f);
    void MontaResumoDia(const backoffice::FiltroProducaoCPD &f);
    void MontaResumoDiaRejeicoes(const backoffice::FiltroProducaoCPD &f);

    void chbFiltrarPorHoraClick();
    void btnVisualizaClick();

protected:
    void FormShow() override;
};
