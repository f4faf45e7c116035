#pragma once
#include "contracts/form/paginas/PaginaContrato.h"

// Services page: the contract's services and the holder's individual plans and adhesions.
class TPaginaServicos : public TPaginaContrato {
public:
    explicit TPaginaServicos(QWidget *parent = nullptr) : TPaginaContrato(parent) {}
};
