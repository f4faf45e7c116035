#pragma once
#include "core/frmSimples.h"
#include "core/db/Query.h"

namespace report { class Report; }

// Prints (previews) a funeral service order: header, components, procedures and detail notes.
class TfrmImpOS : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpOS(QWidget *parent = nullptr);

    QLineEdit *edtLocaliza;       // the order's code
    QCheckBox *chbNaoExibirValores;
    QPushButton *btnVisualizar;

    db::Query qryPrincipal, qryComponentes, qryProcedimentos, qryObsDetalhamento;
    bool MensagemCafe = false;
    bool MensagemCafeAmberlo = false;

    void MontaQryPrincipal(int idOS);
    void MontaQryComponentes(int idOS);
    void MontaQryComponentesForaAtuacao(int idOS);
    void MontaQryProcedimento(int idOS);
    void MontaQryObsDetalhamento(int idOS);
    void VerificaServicoSalaVelorio(int idOS);
    void VerificaServicoSalaVelorioAmberlo(int idOS);
    // Every dataset and check of the order, in the callers' order.
    void Prepara(int idOS);
    // Loads the template with the datasets and variables (the preview's report).
    void MontaRelatorio(report::Report &rpt);
    void Visualizar();

    // The order's print for another screen (the contract form's service order of a dependant).
    static void VisualizaOS(QWidget *parent, int idOS);

public slots:
    void btnVisualizarClick();
};
