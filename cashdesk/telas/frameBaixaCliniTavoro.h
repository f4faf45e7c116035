#pragma once
#include "cashdesk/telas/frameBaixaExternaPAI.h"

class QLabel;

namespace cashdesk {

// The clinic plan's invoices (page 12 of the settlement screen), of a contract or, in pre-contract
// mode, of a sale; read through the health plan's connection and settled by the frame's own process.
class TframeBaixaCliniTavoro : public TframeBaixaExternaPAI {
    Q_OBJECT
public:
    explicit TframeBaixaCliniTavoro(QWidget *parent = nullptr);

    bool flPreContrato = false;
    bool flClienteTavoro = false;

    QLabel *lblCdContrato, *lblDtContrato, *lblNmCliente, *lblCdCPF, *lblCdRG, *lblClienteTavoroEmDias;
    QLabel *lblDtAdesao, *lblCdCpf2, *lblcdRg2, *lblCdTelefones, *lblDtNascimento, *lblFoneSMS, *lblEndereco,
        *lblDsComplemento, *lblNmCidadeReside, *lblNmBairro, *lblNmEstadoReside;
    QWidget *tbsBeneficiarios;
    QTreeWidget *lsvBeneficiarios;

    void LimpaTela() override;
    void ExibeInformacoes(int ID, const QString &Referencia, bool UsouLeitor) override;
    void MontaDadosPrincipais(int ID) override;
    void MontaFaturasAbertas(int ID) override;
    void MontaFaturasPagas(int ID) override;
    void MontaBeneficiarios();
    void Autenticar(int idFatura, util::Dinheiro vlFatura, const QString &cdReferencia, const QDate &dtVencimento,
                    const QDateTime &DataPgto) override;

    void ProcessoDeBaixaCliniTavoro(int QtdSel, bool RegistraDocumento);
    void ProcessoDaTela(int QtdSel) override;

private:
    QString m_nmCliente;
};

} // namespace cashdesk
