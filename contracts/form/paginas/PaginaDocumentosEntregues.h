#pragma once
#include "contracts/form/paginas/PaginaContrato.h"

// Delivered-documents page.
class TPaginaDocumentosEntregues : public TPaginaContrato {
public:
    explicit TPaginaDocumentosEntregues(QWidget *parent = nullptr) : TPaginaContrato(parent) {}
};
