#pragma once
// "Consulta de Valores e DDD para Recargas": the provider's portfolio with the area codes each product
// serves, straight from the provider, as a report.
#include "counterline/recargas/CatalogoRV.h"
#include "counterline/telas/JanelaDoProvedorRV.h"

class QPushButton;

class TfrmImpConsultaDDDValor : public TJanelaDoProvedorRV {
    Q_OBJECT
public:
    explicit TfrmImpConsultaDDDValor(QWidget *parent = nullptr);
    QPushButton *btnVisualizar;
    QList<recargas::LinhaDDD> CDS;   // the records of the list "Lista"
    void btnVisualizarClick();
};
