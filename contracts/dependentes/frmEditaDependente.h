#pragma once
#include "contracts/dependentes/Membros.h"
#include "core/frmSimples.h"

#include <QDate>
#include <QVariantMap>
#include <functional>
#include <optional>

// "Editar Dependentes": includes a dependant in a contract or changes one, under the kinship, age and
// additional-dependant rules; its pages "Planos Individuais" and "Adesões" keep the dependant's individual
// plans and service adhesions.
class TfrmEditaDependente : public TfrmSimples, public membros::CamposDoCadastro {
    Q_OBJECT
public:
    explicit TfrmEditaDependente(QWidget *parent = nullptr);

    // ---- set by the opener
    int idContrato = 0;
    int idPessoa = 0;
    bool Alterar = false;
    bool flPessoaJuridica = false;
    int QtdDep = 0, QtdAdic = 0, QtdDepFalecidoCiclo = 0, LimiteDep = 0, LimiteAdic = 0;
    bool DepAdicional = false, TitularFalecido = false, DependenteFalecidoForaCiclo = false;
    bool PodeDesmarcarAdicionalRegra3Grau = false;
    int PossuiTaxaFunerario = 0;   // funeral-fee services of the contract
    int qtdDependestesAcimaIdade = 0;
    QDate dtAdesao;
    std::function<void(int)> AtualizaListaDeDependente;
    // ---- kept by the dialog
    bool flQuebraRegraInclusao = false, IncluirDepIlimitados = false, isDocumentacao = false, Parentesco3Grau = false;
    int idServicoUnico = 0, idCarencia = 0;
    int idLogradouroReside = 0;

    // ---- controls
    QTabWidget *pgcDependente;
    QWidget *tsDados, *tsPlano, *tsAdesoes;
    QLabel *LblTitulo, *LblIdade;
    QLineEdit *EdtSqDependente, *EdtNmPessoa, *edtDsNomeSocial, *EdtDsApelido, *EdtCdRG, *EdtCdCPF, *EdtDtNascimento,
        *EdtDtFalecimento, *EdtCdTelefones, *EdtDsEmail, *edtFoneSMS, *EdtLogradouroReside, *EdtNnReside,
        *EdtCidadeReside, *EdtEstadoReside, *EdtCepReside, *EdtBairroReside, *EdtDsComplementoReside, *edtPontoReferencia;
    QPushButton *BtnParentesco, *BtnLogradouroReside;
    QCheckBox *chbFlAdicional, *chbFlSegurado;
    QComboBox *CmbParentesco, *cbbDependenteSuperior, *cmbGenero;
    QPushButton *btnSalvar, *btnIncuir, *btnUltimosDesejos;
    // "Planos Individuais" and "Adesões"
    QComboBox *cbbPlanoIndividual, *cbbServicoAdesao;
    QPushButton *btnAddPlano, *btnRemoverPlano, *btnAddAdesao, *btnRemoverAdesao;
    QTreeWidget *lsvPlanoIndividual, *lvAdesoes;
    QLineEdit *edtAdesao, *edtCarencia;

    // ---- operations
    void MontaDependentes(int idContrato);
    void SetFields();
    void ContaDependentes();
    int ContaDependentesAdicionais();
    int ContaDependentesComuns();
    void VerificaParentesco3Grau();
    void VerificaSegurado();
    void AtualizaTitulo();
    QString GeraHistoricoDeAlteracao() const;
    void VerificaTitularEmOutroContrato();
    void MontaEndereco();
    void RetornaDados();   // names of the chosen birth city, marital status, profession and religion
    int Idade() const;   // of the typed birth date; -1 without one
    // Plans and adhesions.
    void MontaPlanoIndividualDisponivel();
    void MontaPlanosIndividuais();
    void MontaAdesoesDisponivel();
    void MontaAdesoes();
    void CalculaCarencia();

public slots:
    void btnIncuirClick();
    void btnSalvarClick();
    void EdtDtNascimentoExit();
    void EdtDtFalecimentoExit();
    void EdtCdCPFExit();
    void CmbParentescoClick();
    void btnUltimosDesejosClick();
    void tsPlanoShow();
    void tsAdesoesShow();
    void btnAddPlanoClick();
    void btnRemoverPlanoClick();
    void edtAdesaoExit();
    void btnAddAdesaoClick();
    void btnRemoverAdesaoClick();

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;

private:
    QWidget *criaPaginaDados();
    QWidget *criaPaginaPlanos();
    QWidget *criaPaginaAdesoes();
    void habilitaCampos(bool habilita);
    void limpaCampos();
    void mostraPaginasDoDependente(bool mostra);
    bool grava();
    QVariantMap argumentos() const;
    QString nomeDoDependente() const;
    // The stored row (columns by lower-case name) and its address texts, loaded with the dependant.
    QVariantMap m_antes;
    QVariantMap m_plano;
    std::optional<bool> m_escolhaSegurado;
    int m_parentescoEscolhido = 0;           // the kinship registry's answer   // the insured choice of the user or of the stored row   // the chosen plan's row (flags and service) while the plan combo is filled
};
