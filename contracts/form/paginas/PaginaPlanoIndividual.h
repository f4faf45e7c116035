#pragma once
#include "contracts/form/paginas/PaginaContrato.h"

class QPushButton;
class QTreeWidget;

// "Cobertura Plano Individual": the members of the contract's individual plan and their removal. The
// window keeps this page's tab hidden.
class TPaginaPlanoIndividual : public TPaginaContrato {
    Q_OBJECT
public:
    explicit TPaginaPlanoIndividual(QWidget *parent = nullptr);
    // The tab's show: whether the contract holds an individually billed service, and its members.
    void Mostra(int idContrato) override;
    void MontaDependentesPlanoIndividual(int idContrato);

    int ChaveID = 0;
    bool ServicoIndividual = false;
    QTreeWidget *lvDependentesPlanoIndividual;
    QPushButton *btnRemoverDependentePlanoIndiv;

public slots:
    void btnRemoverDependentePlanoIndivClick();
};
