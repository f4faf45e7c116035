#pragma once
#include "contracts/form/paginas/PaginaContrato.h"

// Insurance-coverage page of the beneficiaries.
class TPaginaCoberturaBeneficiarios : public TPaginaContrato {
public:
    explicit TPaginaCoberturaBeneficiarios(QWidget *parent = nullptr) : TPaginaContrato(parent) {}
};
