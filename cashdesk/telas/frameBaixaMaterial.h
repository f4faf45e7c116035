#pragma once
#include "cashdesk/telas/frameBaixaDebito.h"

class QLabel;

namespace cashdesk {

// The instalments of a convalescent-material rental (page 4), loaded by its idLocacao; the person shown is
// the holder of the rental's contract. Loading warns when the material is past its validity and not back.
class TframeBaixaLocacaoMaterial : public TframeBaixaDebito {
    Q_OBJECT
public:
    explicit TframeBaixaLocacaoMaterial(QWidget *parent = nullptr);
    QLabel *lblCdLocacao, *lblCdContrato, *lblDtLocacao;
    void MontaDadosPrincipais(int ID) override;
    // The overdue-rental warning; it does not block the settlement.
    void AtrasoConvalescente(int Locacao);

protected:
    QString SqlFaturasAbertas() const override;
    QString SqlFaturasPagas() const override;
    void Avisos() override;
};

// The instalments of a convalescent-material sale (page 5), loaded by its idVenda; the person shown is the
// buyer, with the data typed at the sale where the buyer has none registered.
class TframeBaixaVendaMaterial : public TframeBaixaDebito {
    Q_OBJECT
public:
    explicit TframeBaixaVendaMaterial(QWidget *parent = nullptr);
    QLabel *lblCdVenda, *lblCdContrato, *lblDtVenda;
    void MontaDadosPrincipais(int ID) override;

protected:
    QString SqlFaturasAbertas() const override;
    QString SqlFaturasPagas() const override;
    void Avisos() override;
};

} // namespace cashdesk
