#pragma once
#include "contracts/form/paginas/PaginaContrato.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Invoices page: the contract's invoices and the boleto, debit and recurrence actions (each enabled by
// its operation code when the window is shown).
class TPaginaFaturas : public TPaginaContrato {
public:
    explicit TPaginaFaturas(QWidget *parent = nullptr) : TPaginaContrato(parent)
    {
        auto *v = new QVBoxLayout(this);
        auto *botoes = new QHBoxLayout;
        auto botao = [this, botoes](const char *nome, const QString &texto) {
            auto *b = new QPushButton(texto, this);
            b->setObjectName(QString::fromLatin1(nome));
            botoes->addWidget(b);
            return b;
        };
        btnGerarBoletos = botao("btnGerarBoletos", QStringLiteral("Gerar Boletos"));
        btnCancelarBoletos = botao("btnCancelarBoletos", QStringLiteral("Cancelar Boletos"));
        btnGeraDebitoAutomatico = botao("btnGeraDebitoAutomatico", QStringLiteral("Gerar Débito Aut."));
        btnCancelaDebitoAutomatico = botao("btnCancelaDebitoAutomatico", QStringLiteral("Cancelar Débito Aut."));
        btnGeraRecorrencia = botao("btnGeraRecorrencia", QStringLiteral("Gerar Recorrência"));
        btnCancelaRecorrencia = botao("btnCancelaRecorrencia", QStringLiteral("Cancelar Recorrência"));
        // Created hidden; enabling them does not show them.
        btnGeraDebitoAutomatico->setVisible(false);
        btnGeraRecorrencia->setVisible(false);
        botoes->addStretch();
        v->addLayout(botoes);
        v->addStretch();
    }
    QPushButton *btnGerarBoletos, *btnCancelarBoletos, *btnGeraDebitoAutomatico, *btnCancelaDebitoAutomatico,
        *btnGeraRecorrencia, *btnCancelaRecorrencia;
};
