#pragma once
#include "contracts/form/paginas/PaginaContrato.h"

#include <QDate>

class QTreeWidget;

// Delivered-documents page ("Documentos Entregues"): what was handed to the customer at the desks.
class TPaginaDocumentosEntregues : public TPaginaContrato {
public:
    explicit TPaginaDocumentosEntregues(QWidget *parent = nullptr);
    void Mostra(int idContrato) override;
    void MontaDocumentosEntregues(int idContrato);

    QTreeWidget *lvDocumentosEntregues;
    QDate DataAtual;
};
