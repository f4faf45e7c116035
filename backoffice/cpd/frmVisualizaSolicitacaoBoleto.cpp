/*
 * Builds a small read-only window that shows a boleto request's contract number, holder and period
 * in a grid of labels, and sends its key presses to the base form.
 */
#include "backoffice/cpd/frmVisualizaSolicitacaoBoleto.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

TfrmVisualizaSolicitacaoBoleto::TfrmVisualizaSolicitacaoBoleto(QWidget *parent)
    : TfrmVisualizadorCPD(QStringLiteral("frmVisualizaSolicitacaoBoleto"), QStringLiteral("Solicitação de Boleto"), false, parent)
{
    FechaComEsc = false;
    auto *g = new QGridLayout;
    // Values can be selected with the mouse for copying but not edited; the text passed in is a
    // placeholder that stays on screen until the label is set.
    auto valor = [this](const QString &nome, const QString &texto) {
        auto *l = new QLabel(texto, this);
        l->setObjectName(nome);
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    lblContrato = valor(QStringLiteral("lblContrato"), QStringLiteral("00000"));
    lblTitular = valor(QStringLiteral("lblTitular"), QStringLiteral("Nome"));
    lblInicial = valor(QStringLiteral("lblInicial"), QStringLiteral("00/0000"));
    lblFinal = valor(QStringLiteral("lblFinal"), QStringLiteral("00/0000"));
    g->addWidget(new QLabel(QStringLiteral("Nº Contrato: "), this), 0, 0);
    // Spans columns 1 to 3 because the period row below needs four cells.
    g->addWidget(lblContrato, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Nome do Títular:"), this), 1, 0);
    g->addWidget(lblTitular, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Período De:"), this), 2, 0);
    g->addWidget(lblInicial, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Até "), this), 2, 2);
    g->addWidget(lblFinal, 2, 3);
    // Spare width goes to the last column, so "Até" stays close to the initial month.
    g->setColumnStretch(3, 1);
    Area->addLayout(g);
    Area->addStretch();
    resize(520, 140);
}

// The qualified call goes straight to TfrmSimples, bypassing any override in TfrmVisualizadorCPD.
void TfrmVisualizaSolicitacaoBoleto::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    // This window has no key handling of its own: Esc leaves it open.
    TfrmSimples::FormKeyDown(Key, Shift);
}
