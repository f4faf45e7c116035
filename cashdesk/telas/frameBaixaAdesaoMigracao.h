#pragma once
#include "cashdesk/telas/frameBaixaDebito.h"

#include <memory>

class QLabel;
class QTreeWidget;
namespace db { class Query; }

namespace cashdesk {

// The invoices of a pre-contract sale (page 9), loaded by its idVenda. Inside each invoice's transaction
// the invoice's service lines are paid in full and the sale's referral discount, when it has a referral,
// is released.
class TframeBaixaAdesaoPreContrato : public TframeBaixaDebito {
    Q_OBJECT
public:
    explicit TframeBaixaAdesaoPreContrato(QWidget *parent = nullptr);
    QLabel *lblCdContrato, *lblDtVenda;
    void MontaDadosPrincipais(int ID) override;
    bool PosBaixa(int idFatura, const QDateTime &dtPago, QString &Erro) override;
    void FinalDoProcessoDeBaixa() override {}

protected:
    QString SqlFaturasAbertas() const override;
    QString SqlFaturasPagas() const override;
    void Avisos() override;
};

// The plan-migration invoices (kind 17) of a contract (page 10), loaded by its idContrato; only an active
// contract is settled here. Each invoice's service lines are paid in full inside its transaction.
class TframeBaixaMigracaoPlano : public TframeBaixaDebito {
    Q_OBJECT
public:
    explicit TframeBaixaMigracaoPlano(QWidget *parent = nullptr);
    ~TframeBaixaMigracaoPlano() override;
    QLabel *lblCdContrato, *lblNmStatus, *lblDtAdesao2;
    QTreeWidget *LsvServicoContrato;
    std::unique_ptr<db::Query> qryServicoContrato;
    void MontaDadosPrincipais(int ID) override;
    bool PosBaixa(int idFatura, const QDateTime &dtPago, QString &Erro) override;
    // The contract's active catalogue services, by priority, at the catalogue price.
    void MontaServicosDoContrato(int idContrato);

protected:
    QString SqlFaturasAbertas() const override;
    QString SqlFaturasPagas() const override;
    void Avisos() override;
    bool PodeBaixar() override;
    void LimpaRotulos() override;
};

} // namespace cashdesk
