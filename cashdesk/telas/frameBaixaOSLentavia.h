#pragma once
#include "cashdesk/telas/frameBaixaExternaPAI.h"

class QLabel;

namespace cashdesk {

// The instalments of the optical shop's service orders (page 8 of the settlement screen), settled in
// the optical database as the optical-shop user linked to the cashier.
class TframeBaixaOSLentavia : public TframeBaixaExternaPAI {
    Q_OBJECT
public:
    explicit TframeBaixaOSLentavia(QWidget *parent = nullptr);

    QLabel *lblCdOS, *lblNmCliente, *lblDtOS;
    QLabel *lblFlPessoaFisica, *lblNmAgencia, *lblDtAdesao, *lblCdCPF, *lblCdRG, *lblCdTelefones, *lblDtNascimento,
        *lblEndereco, *lblDsComplemento, *lblNmBairro, *lblNmCidadeReside, *lblNmEstadoReside;

    void LimpaTela() override;
    void ExibeInformacoes(int ID, const QString &Referencia, bool UsouLeitor) override;
    void MontaDadosPrincipais(int ID) override;
    void MontaFaturasAbertas(int ID) override;
    void MontaFaturasPagas(int ID) override;
    // The instalments belong to the optical database: no boleto or debit of this system to cancel.
    bool PosBaixa(int idFatura, const QDateTime &dtPago, QString &Erro) override;
    void Autenticar(int idFatura, util::Dinheiro vlFatura, const QString &cdReferencia, const QDate &dtVencimento,
                    const QDateTime &DataPgto) override;

    void MarcaFaturaAberta(const QString &Referencia);
    void VerificaAcordoOS();
    void ProcessoDeBaixaOSLentavia(int QtdSel);
    void ProcessoDaTela(int QtdSel) override { ProcessoDeBaixaOSLentavia(QtdSel); }

private:
    QString m_cdOS;
};

} // namespace cashdesk
