#pragma once
#include "contracts/form/paginas/PaginaContrato.h"

// Other page: status operations, cancellation files, employee plan, value-added services.
class TPaginaOutros : public TPaginaContrato {
public:
    explicit TPaginaOutros(QWidget *parent = nullptr) : TPaginaContrato(parent) {}
};
