#pragma once
#include "contracts/contrato/ListasContrato.h"
#include "contracts/contrato/GravacaoContrato.h"
#include "core/ui/CamposLigados.h"
#include "core/ui/WidgetsQt.h"

#include <QObject>

class QDate;
class QDomElement;
class TPaginaTitularContrato;
class TRadioGrupo;

// The contract's own fields: the pages "Dados do Contrato", "Titular" and "Endereços" and the table
// that binds each field to its column, its member of TDadosContrato, its operation code and its
// caption in the change description. The window loads, saves, clears, opens and compares through it.
class TCamposContrato : public QObject {
    Q_OBJECT
public:
    // The keys the window holds: the picked seller and collector, the residence and billing streets.
    struct Chaves {
        int *idFuncionario, *idFuncionarioCobrador, *idLogradouroReside, *idLogradouroCobra;
    };
    TCamposContrato(QObject *parent, const Chaves &chaves);

    // Records the table loads from: the contract's search row, the natural and the legal holder.
    enum Registro { Contrato = 0, PessoaFisica = 1, PessoaJuridica = 2 };
    ui::TCamposLigados<TDadosContrato> tabela;

    QWidget *TbsDadosDoContrato, *TbsEnderecos;
    // contract data
    QLineEdit *EdtCdContrato, *edtCliente, *EdtDtAdesao, *EdtHora, *EdtDtCarencia, *EdtDtAssinaturaContrato,
        *EdtDsObservacao, *edtFuncionario, *edtFuncionarioCobrador, *edtDiaPagamentoMedio, *edtNovaAdesao;
    QComboBox *CmbTipo, *CmbDdVencimento, *CmbStatus, *CmbFilial, *CmbMotivoCompra, *CmbUltimaPublicidade,
        *cmbBancoBoleto, *CmbConvenio, *cbbConcorrente;
    QPushButton *btnLocalizaFilial, *btnFuncionario, *btnFuncionarioCobrador, *btnConcorrente;
    QLabel *lblConcorrente, *lblRepresentante, *lblCobrador, *lblStatusAssinatura, *lblDtAtualizado;
    QCheckBox *ChbFlCobraEmCasa, *chbFlQuitacaoAnual, *chbFlBoletoPorEmail, *chkCarne, *chbFlNaoExibeNoRelatorioG36,
        *chkCoberturaImediata, *chkCarenciaZeroDependente, *chkCarenciaReduzidaDependente;
    QSpinBox *edtQtdDiasCarenciaPlano;
    TRadioGrupo *rgTipoPagamento, *rgAssinaturaEletronicaToken;
    // the holder's page
    TPaginaTitularContrato *Titular;
    // addresses
    QComboBox *cmbEstadoReside, *cmbCidadeReside, *cmbBairroReside, *cmbLogradouroReside;
    QComboBox *cmbEstadoCobra, *cmbCidadeCobra, *cmbBairroCobra, *cmbLogradouroCobra;
    QLineEdit *EdtNnReside, *EdtDsComplementoReside, *edtPontoRefReside, *EdtCepReside;
    QLineEdit *EdtNnCobra, *EdtDsComplementoCobra, *edtPontoRefCobra, *EdtCepCobra;
    QPushButton *BtnLogradouroReside, *BtnLogradouroCobra;
    // Read-only: the street's district, city and state.
    QLineEdit *edtDistritoReside, *edtCidadeDistritoReside, *edtEstadoDistritoReside;
    QLineEdit *edtDistritoCobra, *edtCidadeDistritoCobra, *edtEstadoDistritoCobra;

    // Shows the contract's search row: the table's columns, the payment kind from its three flags, the
    // old seller and collector, the signature status, the contacts' update, the holder's page of its
    // kind and the lists holding the contract's own entries.
    void Mostra(const std::function<QVariant(const QString &)> &valor, int idBanco);
    // Shows the natural or the legal holder `idPessoa` (nothing when unknown); answers its record.
    QVariantMap CarregaTitular(int idPessoa, bool juridica);
    // The screen's values for the save; the holder and the waiting-period rule are the window's.
    TDadosContrato Dados(int idPessoa, int idCarencia) const;
    // A new contract: both holder kinds offered, adhesion today at "00:00", waiting period until 90 days
    // later, due on today's day (closed), no street, agreements in force, no enriched entries.
    void PreparaInclusao(const QDate &hoje);
    // The choice lists with their first entry chosen.
    void MontaListas(int idBanco);
    // Fills a list and chooses `chave`: 0 the first entry; one no longer listed none when
    // `ausenteNenhum`, else the first entry.
    void MontaLista(QComboBox *cbb, contrato::ListaContrato qual, int chave = 0, bool ausenteNenhum = false);
    // The boleto banks, the contract's own chosen for a boleto payment.
    void MontaBanco(int idBanco);
    // The company agreements (none: "-- SEM CONVÊNIO --"); a contract being included is offered only
    // agreements still in force.
    void MontaConvenios(int idConvenio, bool inclusao);
    // "Cobrar em Domicílio": the collector is chosen only for home collection; unticked clears it.
    void CobraEmCasa();
    // The competitor is asked only by the contract types that ask for it.
    void MostraConcorrente();

    // The field a failed check of the save points to.
    QWidget *CampoDe(contrato::CampoContrato campo) const;

    // Addresses: each side's lists (state, city, district, street) fill in cascade; a street gives its
    // CEP; the residence's choices are copied to billing by id.
    void CarregaLogradouro(bool reside);   // the side's street: its CEP and every list down to it
    void LimpaEnderecos();                 // the states, and nothing chosen below them
    // The CEP service's answer: the residence lists take the state, city, street and district it names.
    void AplicaCEP(const QDomElement &raiz);

private:
    QWidget *criaPaginaDados();
    QWidget *criaPaginaEnderecos();
    void declaraCampos();
    struct LadoEndereco {
        QComboBox *listas[4];
        QLineEdit *cep;
        int *idLogradouro;
        QLineEdit *distrito[3];   // district, city, state
    };
    LadoEndereco lado(bool reside) const;
    void montaNivel(bool reside, int nivel, int id);
    void cascata(bool reside, int nivel);
    void mostraDistrito(bool reside, const contrato::EnderecoDoLogradouro &e);
    Chaves m_chaves;
};

// The event text of an alteration from the captions of the changed fields: "Alterações: " and the
// captions, or "Não foram detectadas informações alteradas." when none changed. The adhesion's
// caption carries the justification typed for a changed adhesion date.
QString TextoDasAlteracoes(const QStringList &legendas, const QString &JustificaAlteracaoAdesao);
