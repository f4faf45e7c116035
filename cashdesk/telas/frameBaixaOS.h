#pragma once
#include "cashdesk/telas/frameBaixaDebito.h"

class QLabel;

namespace cashdesk {

// The instalments of a funeral service order (page 6 of the settlement screen), loaded by its idOS; the
// instalments of payment form 15 come first. The order's contract, when it has one, gets the overdue and
// retirees notices.
class TframeBaixaOS : public TframeBaixaDebito {
    Q_OBJECT
public:
    explicit TframeBaixaOS(QWidget *parent = nullptr);
    QLabel *lblCdOS, *lblDtOS;
    void MontaDadosPrincipais(int ID) override;

protected:
    QString SqlFaturasAbertas() const override;
    QString SqlFaturasPagas() const override;
    void Avisos() override;
};

// The instalments of a funeral component sale (page 7), loaded by its idVenda.
class TframeBaixaVendaComponentes : public TframeBaixaDebito {
    Q_OBJECT
public:
    explicit TframeBaixaVendaComponentes(QWidget *parent = nullptr);
    QLabel *lblCdVenda, *lblCdOS, *lblDtVenda;
    void MontaDadosPrincipais(int ID) override;

protected:
    QString SqlFaturasAbertas() const override;
    QString SqlFaturasPagas() const override;
};

} // namespace cashdesk
