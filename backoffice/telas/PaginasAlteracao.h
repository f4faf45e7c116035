#pragma once
// The contractual-change tabs of the request entry form ("Dados Titular", "Dados Adicionais", "Plano",
// "Forma de Pagamento", "Alteracao Segurado"): the controls they add to the form's pages, their handlers and
// pickers, and the copy between them and the form's values. The form owns one and calls it when it shows
// values (mostra) and when it collects them (coleta).
#include "backoffice/solicitacao/AlteracaoContratual.h"

#include <QObject>
#include <QVariantMap>

#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class TfrmCadSolicitacaoCPD;
namespace net { class TArmazenamento; }
namespace backoffice { class TArquivosSolicitacao; }

// A plan ticked in the plan picker (migration mode).
struct PlanoEscolhido {
    int idServico = 0;
    QString descricao;
    double vlMigracao = 0;
    bool seguro = false;
};

// A street picked in the address finder.
struct EnderecoEscolhido {
    QString logradouro, bairro, cidade;
};

class TPaginasAlteracao : public QObject {
    Q_OBJECT
public:
    explicit TPaginasAlteracao(TfrmCadSolicitacaoCPD *form);
    ~TPaginasAlteracao() override;

    // holder: current values
    QLineEdit *edtTitularA, *edtNascA, *edtFalecA, *edtFonesA, *edtRgA, *edtCpfA, *edtEstadoCivilA, *edtReligiaoA,
        *edtProfissaoA, *edtParentescoA, *edtCelular, *edtEmailA;
    // additional data
    QLineEdit *edtEnderecoA, *edtBairroNovo, *edtCidadeNova, *edtComplementoNovo, *edtCdCEP, *edtPontoReferenciaNova, *edtFilialA,
        *edtFuncionarioA;
    QGroupBox *rgTipoRepresentante;
    QButtonGroup *grpTipoRepresentante;
    // plan and due day
    QLineEdit *edtPlanoA, *edtAdesaoA, *edtCarenciaA, *edtFuncionarioPlanoA, *edtDiaA;
    QLabel *lblvlMigracao, *lblInfor, *lblInfor2, *lblInfor3, *lblInfor4, *lblInfor5;
    QCheckBox *chkAlteraDiaVencimento;
    QComboBox *cbbDia;
    // payment
    QLineEdit *edtCdContaOperacao, *edtEnderecoCobrancaA, *edtEnderecoNovoCobranca, *edtNumeroNovoCobranca, *edtBairroNovoCobranca,
        *edtCidadeNovaCobranca, *edtComplementoNovoCobranca, *edtCdCEPCobranca, *edtPontoReferenciaNovaCobranca;
    QCheckBox *chkAlteraEnderecoCobranca;
    QGroupBox *rgCobranca;
    QButtonGroup *grpCobranca;
    // insured person
    QTreeWidget *LvAssegurado;

    // The "..." of each pick field (the edit's trailing button).
    QAction *acNovoTitular, *acNovoEstadoCivil, *acNovaReligiao, *acNovaProfissao, *acNovoParentesco, *acEnderecoNovo, *acNovaFilial,
        *acNovoFuncionario, *acNovoPlano, *acFuncionarioPlano, *acEnderecoNovoCobranca, *acNome, *acAnexoAbdicaSeguro;

    // Pickers; the desktop's defaults open the program's dialogs, tests replace them. An empty answer is a cancel.
    // A registry's chosen name: "EstadoCivil", "Religiao", "Profissao", "Parentesco" (active only), "Filial".
    std::function<QString(const QString &cadastro)> EscolheCadastro;
    std::function<QString()> EscolheFuncionario;                        // an active employee's name
    std::function<QVariantMap(const QString &contrato)> EscolhePessoa;   // a row of the contract person picker
    std::function<EnderecoEscolhido()> EscolheEndereco;                  // the address finder
    std::function<QList<PlanoEscolhido>(int idServicoAtual)> EscolhePlano;
    std::function<QString()> EnviaTermoRenuncia;                         // uploads the term; its stored name

    void mostra(const backoffice::DadosSolicitacao &d);
    void coleta(backoffice::DadosSolicitacao &d) const;

    // The person picked as the new insured and the plan picked in the plan change (0: none yet).
    int idPessoaAssegurado() const { return m_idPessoaAssegurado; }
    int idServicoNovo() const { return m_idServicoNovo; }

    void MontaBancoDebito(int idBancoGuardado = 0);
    void MontaAsseguradoAtual();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void montaTitular();
    void montaAdicionais();
    void montaPlano();
    void montaPagamento();
    void montaSegurado();
    void escolheNovoTitular();
    void escolheSegurado();
    void escolhePlano();
    void rgCobrancaClick();
    void rgTipoRepresentanteClick();
    void mostraMigracao(const QDate &vencimento, bool paga);
    QVariantMap pessoaValida(const QVariantMap &p) const;

    TfrmCadSolicitacaoCPD *f;
    int m_idServicoNovo = 0, m_idFaturaMigracao = 0, m_idServicoAtual = 0;
    double m_vlMigracao = 0;
    int m_idPessoaAssegurado = 0, m_idPessoaSeguradoAnterior = 0;
    backoffice::AtuaisContrato m_atuais;
    // The renunciation term's upload: kept when the form saves, deleted again when it closes without saving.
    std::unique_ptr<net::TArmazenamento> m_armazenamento;
    std::unique_ptr<backoffice::TArquivosSolicitacao> m_arquivos;
};
