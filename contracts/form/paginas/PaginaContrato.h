#pragma once
#include <QWidget>

// One detail page of the contract window. The window creates every page once and calls Mostra with
// the located contract whenever the page is brought to front; each page fills itself.
class TPaginaContrato : public QWidget {
public:
    explicit TPaginaContrato(QWidget *parent = nullptr) : QWidget(parent) {}
    virtual void Mostra(int idContrato) { (void)idContrato; }
};
