#pragma once
#include "cashdesk/telas/frameBaixaCemiterio.h"

namespace cashdesk {

// The instalments of a cemetery sale, a plot or other items (page 2 of the settlement screen): each
// overdue one with the interest and fine of the sales' rates, which the cashier may lower or remove.
class TframeBaixaCemiterioJazigo : public TframeBaixaCemiterio {
    Q_OBJECT
public:
    explicit TframeBaixaCemiterioJazigo(QWidget *parent = nullptr);

    QLabel *lblCdVenda;

    void LimpaTela() override;
    void ExibeInformacoes(int ID, const QString &Referencia, bool UsouLeitor) override;
    void MontaDadosPrincipais(int ID) override;
    void MontaFaturasAbertas(int ID) override;

    // Ticks the instalment of a reference with its value, interest and fine in the host's value; a paid
    // or unknown reference opens the paid page with its message.
    void MarcaFaturaAberta(int idVenda, const QString &Referencia);

private:
    bool m_compradorRegistrado = true;
};

} // namespace cashdesk
