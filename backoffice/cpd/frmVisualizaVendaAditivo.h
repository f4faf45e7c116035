#pragma once
// "Visualiza Aditivo": the add-on request the back office carries out in the contract window below it, on
// the viewers' common frame (stopwatch, return to the queue), with its attached files.
#include "backoffice/cpd/VisualizadorCPD.h"

namespace cpd { class TPainelVendaAditivo; }

class TfrmVisualizaVendaAditivo : public cpd::TfrmVisualizadorCPD {
    Q_OBJECT
public:
    explicit TfrmVisualizaVendaAditivo(QWidget *parent = nullptr);

    // Loads the request given in idSolicitacao with its files, covered dependants and individually billed
    // clients.
    void MontaSolicitacao();

    cpd::TPainelVendaAditivo *Painel = nullptr;
};
