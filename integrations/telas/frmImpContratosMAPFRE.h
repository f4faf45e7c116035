#pragma once
// "Contratos com Seguro MAPFRE": the holders of the MAPFRE contracts with their remission coverage, written
// to a one-sheet workbook.
#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/db/Query.h"

class QGroupBox;

class TfrmImpContratosMAPFRE : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpContratosMAPFRE(QWidget *parent = nullptr);

    QComboBox *cbbregional, *cbbFilial;
    QListWidget *clbServicos;
    QCheckBox *chbMarcaDesmarcaTodos, *chbFalecimentoNoPeriodo;
    QGroupBox *grpFiltroData;
    QLineEdit *EdtDtIni, *EdtDtFim;
    QPushButton *btnVisualizar;
    db::Query QRY;

    void btnVisualizarClick();
    void MontaFiliais();

protected:
    void FormShow() override;
};
