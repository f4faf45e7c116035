#pragma once
// "Contratos com Seguro MAG": the insured persons of a competence written to the insurer's workbook, and
// the contracts reported marked as printed in that competence once the workbook is written.
#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/db/Query.h"

class QLabel;
class QProgressBar;
class TRadioGrupo;

class TfrmImpContratosG36 : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpContratosG36(QWidget *parent = nullptr);

    TRadioGrupo *rgTipoRelatorio;
    QComboBox *CmbRegional, *CmbFilial;
    QListWidget *clbServicos;
    QCheckBox *chbMarcaDesmarcaTodos, *chbFiltrarPorContrato, *chbMarcarComoImpresso, *chbExibirJaImpressos;
    QLineEdit *edtCompetencia, *edtCdContrato;
    QPushButton *btnVisualizar;
    QLabel *LblProcesso;
    QProgressBar *pbProgresso;
    db::Query QRY;

    void btnVisualizarClick();
    void MontaServicos();
    void MontaFiliais();

protected:
    void FormShow() override;
};
