#pragma once
#include "contracts/form/paginas/PaginaContrato.h"

class QLabel;
class QPushButton;
class QTreeWidget;

// Services page: the contract's services, the holder's individual-billing services and adhesions, the
// monthly value at the new prices, and the include, exclude and holder actions.
class TPaginaServicos : public TPaginaContrato {
    Q_OBJECT
public:
    explicit TPaginaServicos(QWidget *parent = nullptr);

    void Mostra(int idContrato) override;
    void MontaServicos();
    void MontaAdesoesCliente();
    void CalculaPrevisaoValorNovo();
    void MostraFaturaAdesao();
    // Index of the first column captioned exactly `titulo`; -1 when none.
    static int RetornaIndiceColuna(const QTreeWidget *lista, const QString &titulo);

    QTreeWidget *lsvServicos, *lvServicoIndividualTitular, *lsvAdesoesTitular;
    QLabel *lblValorNovoPrevisto;
    QPushButton *btnIncluirServico, *btnExcluirServico, *btnFaturaAdesao;
    QPushButton *btnAddIndividual, *btnRemoverIndividual, *btnAddAdesao, *btnRemoverAdesao;

    int ChaveID = 0;
    int idPessoa = 0;
    bool isPlanoAeconomico = false;

public slots:
    void btnIncluirServicoClick();
    void btnExcluirServicoClick();
    void btnRemoverIndividualClick();
    void btnRemoverAdesaoClick();
    void btnAddAdesaoClick();
    void btnAddIndividualClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The contract's cancellation reason, carried by the service events; 0 outside the window.
    int motivoCancelamento() const;
    // The add action; `idServicoContratoAntigo` > 0 replaces that single service.
    bool incluiServicos(int idServicoAntigo, int idServicoContratoAntigo);
    void limpa();
};
