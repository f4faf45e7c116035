/*
 * Supplies an empty collection-history page that adds nothing to its base class.
 */
#pragma once
#include "contracts/form/paginas/PaginaContrato.h"

// Collection-history page.
class TPaginaHistoricoCobranca : public TPaginaContrato {
public:
    explicit TPaginaHistoricoCobranca(QWidget *parent = nullptr) : TPaginaContrato(parent) {}
};
