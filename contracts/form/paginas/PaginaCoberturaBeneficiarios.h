#pragma once
#include "contracts/form/paginas/PaginaContrato.h"

#include <QDate>

class QLabel;
class QPushButton;
class QTreeWidget;
class TPaginaDependentes;
namespace contrato { class JanelaContrato; }

// Insurance-coverage page of the beneficiaries: the contract's coverage beneficiaries and insured persons.
class TPaginaCoberturaBeneficiarios : public TPaginaContrato {
    Q_OBJECT
public:
    explicit TPaginaCoberturaBeneficiarios(QWidget *parent = nullptr);
    void Mostra(int idContrato) override;

    QTreeWidget *LsvDependentesSeguro, *LvAssegurado;
    QPushButton *BtnIncluirDependenteSeguro, *BtnIncluirDosDependentes, *BtnAlterarDependenteSeguro,
        *BtnExcluirDependenteSeguro, *btnAdicionarAssegurado, *btnRemoverAssegurado;
    bool ServicoComSeguro = false;
    QDate DataAtual;

    void MontaDependentesSeguro(int idContrato);
    void MontaPessoaAssegurado(int idContrato);
    // Counts the contract's insurance services and sets ServicoComSeguro.
    bool VerificaServicoComSeguro(int idContrato);
    // The dependants page whose selected dependant gets a coverage (the window pairs the two pages).
    void DefineDependentes(TPaginaDependentes *dependentes) { m_dependentes = dependentes; }

public slots:
    void BtnIncluirDependenteSeguroClick();
    void BtnIncluirDosDependentesClick();
    void BtnAlterarDependenteSeguroClick();
    void BtnExcluirDependenteSeguroClick();
    // "&Adicionar Cobertura" of the dependants page, for its selected dependant.
    void BtnAdicionarAoSeguroClick();
    void btnAdicionarAsseguradoClick();
    void btnRemoverAsseguradoClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    contrato::JanelaContrato *janela() const;
    // The window, as parent of the page's dialogs (the page itself outside a window).
    QWidget *paiDosDialogos();
    TPaginaDependentes *m_dependentes = nullptr;
    int idContratoAtual() const;
    void habilitaSelecao();
};
