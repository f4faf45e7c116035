#pragma once
class TfrmCadastroDeContrato;
class QPushButton;
class QTreeWidget;

namespace report { class Report; }

// Connects the contract window's billing actions: the invoice page's buttons (launch with F6, boletos,
// debits, recurrences, links), the adhesion invoice, the collection-history page, the receipt and the
// card-fee reversal. Called once at the end of the window's constructor.
void ConectaCobrancaDoContrato(TfrmCadastroDeContrato *frm);

namespace cobranca {
// The window's billing buttons that the pages do not carry themselves (found by name first).
QPushButton *BotaoCobranca(TfrmCadastroDeContrato *frm, const char *nome);
// The invoice list of the window ("lsvFaturas": ticked rows, item data the invoice id).
QTreeWidget *ListaDeFaturas(TfrmCadastroDeContrato *frm);
// The receipt of the contract's paid invoices, ready to show or export.
void PreparaRecibo(report::Report &r, int idContrato, const QString &cdRefPagas, const QString &idFaturas);
}
