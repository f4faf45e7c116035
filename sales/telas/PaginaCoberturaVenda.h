#pragma once
// The coverage beneficiaries and insured persons of a saved sale (page "Cobertura Benef.").
#include <QWidget>

#include "sales/venda/MembrosVenda.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TPaginaCoberturaVenda : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaCoberturaVenda(QWidget *parent = nullptr);

    int idVenda = 0;

    QComboBox *cbbBeneficiarioResponsavel, *cbbCobertura, *cbbParentescoC;
    QLineEdit *edtNomeC, *edtRGC, *edtCPFC, *edtTelefonesC, *medtNascimentoC, *edtPorcentagem;
    QCheckBox *chkManterDados;
    QAction *actPesquisaDependente;   // the name field's button: a dependant of the sale as the beneficiary
    QPushButton *btnAddC, *btnRemoveC, *btnAdicionarAssegurado, *btnRemoverAssegurado;
    QTreeWidget *lvDependenteC, *LvAssegurado;
    bool AlterarC = false;
    int idDependenteAlteraCobertura = 0;

    void tsDepenCoberturaShow();
    void MontaBeneficiarioResponsavel();
    void MontaDependentesCobertura();
    void MontaVendaAssegurado();
    void cbbBeneficiarioResponsavelChange();
    void cbbCoberturaChange();
    void btnAddCClick();
    void lvDependenteCDblClick();
    void btnRemoveCClick();
    void btnAdicionarAsseguradoClick();
    void btnRemoverAsseguradoClick();
    void LimpaCamposDependentesCobertura();
    void edtNomeCRightButtonClick();

private:
    struct Segurado { int chave = 0; int idServico = 0; bool titular = false; QString nome; };
    QList<Segurado> m_segurados;     // the entries of the insured-person combo after its first
    // The insured person's first insurance service: the one its coverages and beneficiaries take, whichever
    // of the person's entries is chosen (entry i of the combo, 1-based).
    int ServicoDoSegurado(int i) const;
};
