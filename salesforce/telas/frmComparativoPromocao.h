#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"
#include "salesforce/metas/Metas.h"

// "Comparativo Promoção": the 2018 "Carrovia" promotion against its three goals (collection against the
// same days of 2017, collection against the January-September 2018 average, adhesions against the
// branches' 2018 goals), per company, coordination and branch.
class TfrmComparativoPromocao : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmComparativoPromocao(QWidget *parent = nullptr);

    QComboBox *cbbEmpresa, *cbbCoordenador, *cbbFilial;
    QLineEdit *edtInicio, *edtFim, *edthora;
    QPushButton *btnVisualizar;
    metas::Alcance alcance = metas::Alcance::DoUsuario;

    void MontaCoordenadores();
    void MontaFiliais();
    // The keys each level passes: the chosen item's, or every item's of its list.
    metas::FiltroComparativo Filtro() const;
    void btnVisualizarClick();

protected:
    void FormShow() override;
};
