#pragma once
#include <QWidget>
#include <functional>

#include "sales/faturamento/FaturamentoVenda.h"

class QLabel;
class QPushButton;
class QTreeWidget;
namespace report { class Report; }

// The invoices of a saved sale at the bottom of the services page: the list, "Gerar Adesão" and the
// adhesion boleto's buttons (generate, cancel, print) with the payment link.
class TframeFaturasVenda : public QWidget {
    Q_OBJECT
public:
    explicit TframeFaturasVenda(QWidget *parent = nullptr);

    QLabel *lblAviso;
    QTreeWidget *LsvFatura;
    QPushButton *btnAdesao, *btnGerarBoleto, *btnCancelarBoleto, *btnImprimirBoleto, *btnLinkPagamentos;

    int idVenda = 0;

    // The desktop's defaults; tests replace them.
    std::function<int()> EscolheFormaPagamento;            // the chosen method, 0 when cancelled
    std::function<void(report::Report &)> Visualiza;       // shows the laid-out boleto
    std::function<void(const QString &cdContrato, const QString &cdCPF, const QString &email,
                       const QString &nome)> AbreLinkPagamentos;
    std::function<void()> MostraCobertura;                 // shows the coverage page
    std::function<venda::ResultadoAdesao(int idVenda, int idFormaPagamento)> GeraAdesao;   // bills adhesion and effectuation

    // Lists the sale's invoices and sets the buttons (run when the services page is shown).
    void MontaFaturaVenda();
    void Carrega(int idVendaMostrada);

    void btnAdesaoClick();
    void btnGerarBoletoClick();
    void btnCancelarBoletoClick();
    void btnImprimirBoletoClick();
    void btnLinkPagamentosClick();
};
