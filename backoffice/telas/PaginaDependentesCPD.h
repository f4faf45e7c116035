#pragma once
// The tabs "Dependentes" and "Cobertura Benef." of the request entry form: the two lists show the form's
// row model (Dados.dependentes), and their four buttons each change it through the dependant dialog.
#include <QObject>

#include <functional>

class QPushButton;
class QTreeWidget;
class TfrmCadSolicitacaoCPD;

namespace backoffice { struct LinhaDependente; }

class TPaginaDependentesCPD : public QObject {
    Q_OBJECT
public:
    // Builds the two tabs' contents into the form's pages and takes their buttons.
    explicit TPaginaDependentesCPD(TfrmCadSolicitacaoCPD *form);

    // The insured person chosen on the insured-person tab (below 1 when none) and the new plan chosen on the
    // plan tab (0 when none), read when the beneficiary dialog opens.
    std::function<int()> idPessoaAssegurado = [] { return 0; };
    std::function<int()> idServicoNovo = [] { return 0; };
    // Fills the insured tab with the contract's insured persons when an exclusion makes it required.
    std::function<void()> aoExigirSegurado;

    // Shows the form's rows again.
    void mostra();

    void btnIncluirDependenteClick();
    void btnCorrigirClick();
    void btnExcluirDependenteClick();
    void btnLimparModificacaoClick();
    void btnIncluirDependenteCoberturaClick();
    void btnCorrigirDependenteCoberturaClick();
    void btnExcluirDependenteCoberturaClick();
    void btnLimparDependenteCoberturaClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool gravada() const;
    int selecionada(QTreeWidget *lista) const;
    void mostraDependentes();
    void mostraBeneficiarios();
    void seguradoDoContrato(bool exigido);

    TfrmCadSolicitacaoCPD *f;
};
