#pragma once
// "Cadastro de Novo Dependente": the data of one person of a dependant-change or add-on request, either a
// dependant (dependants mode) or a beneficiary of an insurance coverage (coverage mode, flCobertura). It
// loads its own lists, runs its checks on OK and writes nothing; the caller reads the controls (or
// Valores()) after OK.
#include "backoffice/solicitacao/DependenteCPD.h"
#include "core/frmSimples.h"

#include <QVariantMap>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFloatEdt;

class TfrmIncluirDependenteCPD : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmIncluirDependenteCPD(QWidget *parent = nullptr);

    // Set by the caller before showing.
    bool flCobertura = false;
    QString cdContrato;
    int idContrato = 0;
    bool flPessoaFisica = false;
    QString idPessoasResponsavelBeneficiario;   // comma-separated person ids; empty: the contract's insured persons
    QString nmPessoaExterna;                    // a new insured person not registered yet, offered with key -1
    int idDependenteSuperior = 0;
    int idParentesco = 0;
    int idCobertura = 0;
    QString vlCobertura;                        // exact decimal shown after the coverage is preselected
    int idServico = 0;
    int idSegurado = 0;                         // -1 selects the external name
    int QtdDep = 0, QtdAdic = 0;                // kept for the callers; not used
    int qtDependentesSemData = 0;
    int qtdDependestesAcimaIdade = 0;
    int idServicoUnico = 0;

    // Set by the dialog: the additional dependant's age computed by the OK checks (0 otherwise).
    int nnIdade = 0;

    QLineEdit *edtNomeDependente, *edtRGDepende, *edtCPFDepende, *edtNascDepende, *edtFalecimento, *edtAdesao,
        *edtCdTelefones, *edtCdTelefoneSMS;
    QAction *btnLimparDados, *btnEscolherPessoa;   // the name edit's left and right buttons
    QComboBox *cmbParentesco, *cbbDependenteSuperior, *cmbCobertura, *cbbBeneficiarioResponsavel;
    QPushButton *btnParentescos, *btnOK, *btnCancelar;
    QCheckBox *chkAdicional, *chkSomenteCobertura;
    QLabel *lblDependeteSuperior, *Label4;
    QGroupBox *gbCobertura;
    TFloatEdt *edtPorcentagem;

    // The typed values after OK (dates parsed, CPF and SMS as digits, the percentage as an exact decimal,
    // keys 0 when nothing is chosen).
    backoffice::ValoresDependente Valores() const;

    void btnOKClick();
    void cmbCoberturaChange();
    void edtNomeDependenteLeftButtonClick();
    void edtNomeDependenteRightButtonClick();
    void btnParentescosClick();
    // Fills the fields from a person of the contract as the person picker answers it (its row's columns);
    // a deceased person is refused and nothing is filled.
    void PreenchePessoa(const QVariantMap &pessoa);

    void MontaParentesco();
    void MontaDependenteSuperior();
    void MontaCobertura();
    void MontaBeneficiarioResponsavel();

protected:
    void FormShow() override;

private:
    QDate hoje() const;
    QMap<int, int> m_qtdBeneficiario;   // coverage -> qtdBeneficiario
};
