#pragma once
#include "contracts/form/paginas/PaginaContrato.h"

// Attachments page.
class TPaginaAnexos : public TPaginaContrato {
public:
    explicit TPaginaAnexos(QWidget *parent = nullptr) : TPaginaContrato(parent) {}
};
