#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"

#include <functional>

namespace office { class PastaDeTrabalho; }
namespace gerenciais { struct FiltroCancelamentos; }

// "Cancelados, Suspensos ou Perdidos": the cancellation, suspension and deactivation events of the
// contracts of the visible branches, by competence or by event date, in the preview (with the per-day
// summary page when asked) or in the workbook "Contrato Cancelados".
class TfrmImpCancelamentos : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpCancelamentos(QWidget *parent = nullptr);

    QComboBox *cbbRegional, *cbbFilialAdm, *cbbFilial, *cmbBuscaPor;
    QListWidget *chkListArea, *chkListStatus, *chkListMotivoCancelamento;
    QCheckBox *chkMarcaDesmarcaArea, *chkMarcaDesmarcaStatus, *chkMarcaDesmarcaMotivos, *chkResumoDia;
    QLineEdit *EdtDtIni, *EdtDtFim;
    QPushButton *btnVisualiza, *btnExcel;

    void MontaFiliaisAdministrativas();
    void MontaFiliais();
    void MontaArea();
    void cmbBuscaPorChange();
    void btnVisualizaClick();
    void btnExcelClick();

    // Where the workbook goes; Local->AbreExcel by default. Tests put their own here.
    static std::function<void(office::PastaDeTrabalho &)> &AbrePlanilha();

protected:
    void FormShow() override;

private:
    // The choices of the lists and the period; false (the user told why) when one is missing or invalid.
    bool LeFiltro(bool exigeArea, gerenciais::FiltroCancelamentos &f);
};
