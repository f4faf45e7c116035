#pragma once
#include "cashdesk/telas/frameBaixaCemiterio.h"

namespace cashdesk {

// The maintenance instalments of a cemetery contract (page 3 of the settlement screen): the booklets'
// monthly and annual ("00/") instalments, overdue ones with the maintenance rates' interest and fine, and
// the instalments of a debt agreement, settled together by due date.
class TframeBaixaCemiterioManutencao : public TframeBaixaCemiterio {
    Q_OBJECT
public:
    explicit TframeBaixaCemiterioManutencao(QWidget *parent = nullptr);

    QLabel *lblCdContratoPlano;
    bool Leitor = false;          // the instalments of ReferenciaLeitor are ticked again on the open page
    bool temAcordo = false;       // the contract has an active debt agreement
    QString ReferenciaLeitor;     // a reference, or a due month "mm/yyyy"

    void LimpaTela() override;
    void ExibeInformacoes(int ID, const QString &Referencia, bool UsouLeitor) override;
    void MontaDadosPrincipais(int ID) override;
    void MontaFaturasAbertas(int ID) override;

    // Ticks the instalment of a reference, or every agreement instalment due on the date of the one
    // located (the list then disabled); a paid or unknown reference opens the paid page with its message.
    void MarcaFaturaAberta(int idContrato, const QString &Referencia);
};

} // namespace cashdesk
