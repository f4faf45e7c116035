#pragma once
#include "contracts/form/paginas/PaginaContrato.h"

#include <QAction>
#include <QMenu>

// Dependants page: the contract's members, their order and their actions (context menu of the list).
class TPaginaDependentes : public TPaginaContrato {
public:
    explicit TPaginaDependentes(QWidget *parent = nullptr) : TPaginaContrato(parent)
    {
        PopDependentes = new QMenu(this);
        MenuItem4 = PopDependentes->addAction(QStringLiteral("Ordem de Serviço"));
        MenuItem4->setObjectName(QStringLiteral("MenuItem4"));
        ExportarListaemExcel1 = PopDependentes->addAction(QStringLiteral("Exportar Lista em Excel"));
        ExportarListaemExcel1->setObjectName(QStringLiteral("ExportarListaemExcel1"));
    }
    QMenu *PopDependentes;
    QAction *MenuItem4, *ExportarListaemExcel1;
};
