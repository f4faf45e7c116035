#pragma once
#include "cashdesk/telas/frameBaixaPAI.h"
#include "cashdesk/telas/frmAutenticacao.h"

#include <QColor>
#include <QDateTime>

#include <functional>
#include <memory>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
namespace db { class Query; }

namespace cashdesk {

// The plan monthly fees of a contract (page 1 of the settlement screen): the holder, the contract's services
// and dependants, the desk checks run on loading, and the plan's part in a settlement (the invoice's services,
// a negotiation's invoices, the referral discounts granted). In adhesion mode it lists the adhesion invoices.
class TframeBaixaQuorvane : public TframeBaixaPAI {
    Q_OBJECT
public:
    explicit TframeBaixaQuorvane(QWidget *parent = nullptr);
    ~TframeBaixaQuorvane() override;

    // Fields
    bool flAdesao = false;
    int idFilialAdm = 0;

    // Components
    QWidget *tbsDependentes;
    QLabel *lblContrato, *lblStatus, *lblAdesao, *lblQtdDepAdicional, *lblAssociado;
    QLabel *lblTipoPessoa, *lblFilial, *lblAdesaoDetalhe, *lblCPFTitulo, *lblCPF, *lblRGTitulo, *lblRG,
        *lblNascimentoTitulo, *lblNascimento, *lblTelefones, *lblFoneSMS, *lblEndereco, *lblBairro, *lblComplemento,
        *lblCidade, *lblEstado, *lblPontoReferencia;
    QTreeWidget *lsvServicoContrato, *lsvDependentes;
    std::unique_ptr<db::Query> qryAtulizaContrato, qryServicoContrato, qryDependentes;

    // Steps
    void LimpaTela() override;
    void ExibeInformacoes(int ID, const QString &Referencia, bool UsouLeitor) override;
    void MontaDadosPrincipais(int ID) override;
    void MontaFaturasAbertas(int ID) override;
    void MontaFaturasPagas(int ID) override;
    void ExibeMensagens(bool ExibeJanelaVazia) override;
    bool PreBaixa(int idFatura, const QDateTime &dtPago, QString &Erro) override;
    bool PosBaixa(int idFatura, const QDateTime &dtPago, QString &Erro) override;
    void PosCommit(int idFatura) override;
    void Autenticar(int idFatura, util::Dinheiro vlFatura, const QString &cdReferencia, const QDate &dtVencimento,
                    const QDateTime &DataPgto) override;
    void FinalDoProcessoDeBaixa() override {}

    // Own operations
    // A 44-digit bank boleto: its contract and reference; false (the host cleared) when it is not ours.
    bool LeCodBarras(const QString &cdBarras, QString &cdContrato, int &idContrato, int &idBoleto,
                     QString &nnNossoNumero, QString &cdReferencia);
    void MontaServicosDoContrato(int idContrato);
    void MontaDependentes(int idContrato);
    void PesquisaPet(int idContrato);

    // Drawing of the dependants list: red while in the waiting period (the "Carência" cell, none: now),
    // silver background once deceased.
    static QColor CorDoTextoDependente(const QTreeWidgetItem *item, const QDateTime &agora, const QColor &normal);
    static QColor CorDoFundoDependente(const QTreeWidgetItem *item, const QColor &normal);

    // The authentication of a settled invoice (the desk's dialog; a test may put another in its place).
    using Autenticacao = std::function<void(QWidget *dono, const DadosDaAutenticacao &dados)>;
    static Autenticacao &FabricaAutenticacao();

private:
    void pgcFaturasMudou();
    void LimpaDetalhes();
};

} // namespace cashdesk
