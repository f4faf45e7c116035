#pragma once
// "Visualiza Alteração Contratual": the contractual-change request the back office carries out in the
// contract window below it, on the viewers' common frame (stopwatch, return to the queue).
#include "backoffice/cpd/VisualizadorCPD.h"

namespace cpd { class TPainelAlteracaoContratual; }

class TfrmNovaVisualizacaoContratual : public cpd::TfrmVisualizadorCPD {
    Q_OBJECT
public:
    explicit TfrmNovaVisualizacaoContratual(QWidget *parent = nullptr);

    // Loads the request given in idSolicitacao.
    void MontaSolicitacaoContratual();

    cpd::TPainelAlteracaoContratual *Painel = nullptr;
};
