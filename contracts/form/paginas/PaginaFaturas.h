#pragma once
#include "contracts/form/paginas/PaginaContrato.h"
#include "core/util/Dinheiro.h"
#include "core/ui/WidgetsQt.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <vector>

// One invoice of the list, as the billing actions read it.
struct TcntFatura {
    int idFatura = 0;
    QString cdReferencia;
    util::Dinheiro vlFatura, vlDesconto, vlPago;
    QDate dtVencimento;
    QDateTime dtPago;
    QString nnNossoNumero;
    int idBoleto = 0;
    QString nmBancoBoleto, nmBancoDebito, ContaDebito;
    int idDebito = 0;
    QString cdCartao;
    int idRecorrencia = 0;
    QString nmLoginBaixa, nmPessoaBaixa, nmFilialBaixa;
    bool flVencida = false, flPaga = false;
    bool flSemDesconto = false, flSemValorPago = false;   // the database holds none
};

// Invoices page: the contract's invoices with their last boleto, automatic debit and card, the filters,
// and the boleto, debit and recurrence actions (each enabled by its operation code when the window is
// shown; their handlers are connected by the billing of the contract).
class TPaginaFaturas : public TPaginaContrato {
    Q_OBJECT
public:
    explicit TPaginaFaturas(QWidget *parent = nullptr);
    ~TPaginaFaturas() override;

    void Mostra(int idContrato) override;
    // Rebuilds the query and the list for the contract.
    void MontaFaturas(int idContrato, bool FazerSelect = true);
    // The invoice of a row (null for a row of no invoice).
    const TcntFatura *Fatura(const QTreeWidgetItem *item) const;
    int idContrato() const { return m_idContrato; }

    // Columns of the list.
    enum Coluna { cReferencia, cValor, cVencimento, cDataPgto, cDesconto, cValorPago, cNossoNumero, cBanco, cDebito,
                  cCartao, cUsuario, cNomeUsuario, cFilialBaixa, cBancoDebito };

    QPushButton *btnGerarBoletos, *btnCancelarBoletos, *btnGeraDebitoAutomatico, *btnCancelaDebitoAutomatico,
        *btnGeraRecorrencia, *btnCancelaRecorrencia;
    QTreeWidget *lsvFaturas;
    QCheckBox *ChbFaturasAbertas, *ChbSomenteMensalidades, *ChbSelecionarTodas;
    QGroupBox *rgFiltroAnoFatura;
    QLabel *lblCountFaturas;
    // The year chosen in the filter; empty for "TODOS".
    QString anoEscolhido() const;
    void escolheAno(const QString &ano);

private:
    void montaAnos();
    void montaLista();
    void filtroMudou();
    int m_idContrato = 0;
    std::vector<TcntFatura> m_faturas;
    QList<QRadioButton *> m_anos;
};
