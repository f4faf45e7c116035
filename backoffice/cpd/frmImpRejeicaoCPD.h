#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/db/Query.h"

#include <functional>

namespace office { class PastaDeTrabalho; }
namespace backoffice { struct FiltroRejeicoesCPD; }

// "Rejeições CPD": the rejections the back office gave in a period, as the report "RejeicoesCPD" (detail by
// branch, summary per type, sellers' ranking) or as a three-sheet workbook.
class TfrmImpRejeicaoCPD : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpRejeicaoCPD(QWidget *parent = nullptr);

    QLineEdit *edtInicio, *edtFim;
    QComboBox *cbbRegional, *cbbFilialAdm, *cbbFilial;
    QListWidget *chklstTipo, *clbTipoSolicitacao;
    QCheckBox *chkTodas, *chkSolicitacao, *chkAtentidas;
    QComboBox *CmbGerentes, *CmbSupervisores, *cbbTecnicoVenda;
    QPushButton *btnExcel, *btnVisualizar;

    // The three result sets, kept open after a run.
    db::Query qryRelatorio, qryResumo, qryRanking;

    // How the workbook reaches the user (tests read it instead).
    std::function<void(office::PastaDeTrabalho &)> AbrePlanilha;

    void MontaRegional();
    void MontaFilialAdm();
    void MontaFilial();
    void MontaTiposRejeicao();
    void MontaTiposSolicitacao();
    void MontaGerentes();
    void MontaSupervisores();
    void MontaTecnicos();

    void btnVisualizarClick();
    void btnExcelClick();

protected:
    void FormShow() override;

private:
    // The checks of both buttons (a type chosen, two dates); false when the user was told what is wrong.
    bool Valida(backoffice::FiltroRejeicoesCPD &f);
    void AbreConsultas(const backoffice::FiltroRejeicoesCPD &f);
};
