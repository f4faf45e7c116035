#pragma once
class QString;
class QTreeWidget;
namespace contrato { class JanelaContrato; }

namespace report { class Report; }

// Connects the contract window's billing actions: the invoice page's buttons (launch with F6, boletos,
// debits, recurrences, links), the adhesion invoice, the collection-history page, the receipt and the
// card-fee reversal. Called once at the end of the window's constructor.
void ConectaCobrancaDoContrato(contrato::JanelaContrato *janela);

namespace cobranca {
// The invoice list of the window ("lsvFaturas": ticked rows, item data the invoice id).
QTreeWidget *ListaDeFaturas(contrato::JanelaContrato *janela);
// The receipt of the contract's paid invoices, ready to show or export.
void PreparaRecibo(report::Report &r, int idContrato, const QString &cdRefPagas, const QString &idFaturas);
}
