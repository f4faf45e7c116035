#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/db/Query.h"

// "Solicitações Ao CPD": how many requests the branches filed in a period, one line per request kind, through
// the report "SolicitacoesCPD".
class TfrmImpSolicitacaoCPD : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpSolicitacaoCPD(QWidget *parent = nullptr);

    QLineEdit *EdtDtIni, *EdtDtFim;
    QListWidget *clbTipoSolicitacao;
    QCheckBox *chkTodosTipos;
    QComboBox *cbbRegional, *cbbFilialAdm, *cbbFilial;
    QComboBox *CmbGerentes, *CmbSupervisores, *cbbTecnicoVenda;
    QPushButton *btnVisualiza;

    db::Query qryListagem;

    void MontaTiposSolicitacao();
    void MontaRegional();
    void MontaFilialAdm();
    void MontaFilial();
    void MontaGerentes();
    void MontaSupervisores();
    void MontaTecnicos();

    void btnVisualizaClick();

protected:
    void FormShow() override;
};
