#pragma once
// "Consulta de Valores e DDD para Recargas": the provider's portfolio with the area codes each product
// serves, straight from the provider, as a report.
#include "core/frmSimples.h"
#include "counterline/recargas/CatalogoRV.h"

class QPushButton;

class TfrmImpConsultaDDDValor : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpConsultaDDDValor(QWidget *parent = nullptr);
    QString LojaR, LoginR, SenhaR;
    QPushButton *btnVisualizar;
    QList<recargas::LinhaDDD> CDS;   // the records of the list "Lista"
    void btnVisualizarClick();

protected:
    void FormShow() override;
};
