#pragma once
// "Atendimento - Convalescente": the attendant adds places, kinds of place, items and days for return from
// the filter tree and sees one card per convalescent item in stock or rented and due back.
#include "partners/telas/frmAtendimentoPAI.h"

#include <functional>

class TfrmAtendimentoConvalescente : public TfrmAtendimentoPAI {
    Q_OBJECT
public:
    explicit TfrmAtendimentoConvalescente(QWidget *parent = nullptr);

    QCheckBox *chbDevolucaoAtrasada;
    // Asks the custom number of days (the typed text; empty when cancelled). Replaceable.
    std::function<QString()> PerguntaDias;

    void MontaFiltros() override;
    void MontaLista() override;
    void AdicionaFiltro(QTreeWidgetItem *no) override;
};
