#pragma once
#include "contracts/form/GravacaoContrato.h"
#include "core/ui/CamposLigados.h"

#include <QObject>

class QCheckBox;
class QComboBox;
class QDomElement;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QWidget;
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

    QWidget *TbsDadosDoContrato, *TbsDadosPessoais, *TbsEnderecos;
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
    // holder
    QTabWidget *PgcPessoa;
    QWidget *tbsPessoaFisica, *tbsPessoaJuridica;
    QLineEdit *EdtPessoaFisica, *EdtCPF, *EdtRG, *EdtNascimento, *EdtFalecimento, *EdtSexo, *EdtEstadoCivil,
        *EdtApelido, *EdtNaturalidade, *EdtEstadoNaturalidade, *EdtTelefones, *EdtReligiao, *EdtProfissao, *EdtEmail;
    QLineEdit *EdtPessoaJuridica, *EdtCNPJ, *EdtRazaoSocial, *EdtTelefonesPJ, *EdtEmailPJ;
    QPushButton *btnPessoaFisica, *btnPessoaJuridica;
    QTreeWidget *LSVContatos, *LSVEnderecos;
    // addresses
    QComboBox *cmbEstadoReside, *cmbCidadeReside, *cmbBairroReside, *cmbLogradouroReside;
    QComboBox *cmbEstadoCobra, *cmbCidadeCobra, *cmbBairroCobra, *cmbLogradouroCobra;
    QLineEdit *EdtNnReside, *EdtDsComplementoReside, *edtPontoRefReside, *EdtCepReside;
    QLineEdit *EdtNnCobra, *EdtDsComplementoCobra, *edtPontoRefCobra, *EdtCepCobra;
    QPushButton *BtnLogradouroReside, *BtnLogradouroCobra;

    // Addresses: each side's lists (state, city, district, street) fill in cascade; a street gives its
    // CEP; the residence's choices are copied to billing by id.
    void CarregaLogradouro(bool reside);   // the side's street: its CEP and every list down to it
    void LimpaEnderecos();                 // the states, and nothing chosen below them
    // The CEP service's answer: the residence lists take the state, city, street and district it names.
    void AplicaCEP(const QDomElement &raiz);

private:
    QWidget *criaPaginaDados();
    QWidget *criaPaginaTitular();
    QWidget *criaPaginaEnderecos();
    void declaraCampos();
    struct LadoEndereco {
        QComboBox *listas[4];
        QLineEdit *cep;
        int *idLogradouro;
    };
    LadoEndereco lado(bool reside) const;
    void montaNivel(bool reside, int nivel, int id);
    void cascata(bool reside, int nivel);
    Chaves m_chaves;
};

// The event text of an alteration from the captions of the changed fields: "Alterações: " and the
// captions, or "Não foram detectadas informações alteradas." when none changed. The adhesion's
// caption carries the justification typed for a changed adhesion date.
QString TextoDasAlteracoes(const QStringList &legendas, const QString &JustificaAlteracaoAdesao);
