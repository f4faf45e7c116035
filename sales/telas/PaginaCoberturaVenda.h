#pragma once
// The coverage beneficiaries and insured persons of a saved sale (page "Cobertura Benef.").
#include <QWidget>

#include "sales/venda/MembrosVenda.h"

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

private:
    struct Segurado { int chave = 0; int idServico = 0; bool titular = false; QString nome; };
    QList<Segurado> m_segurados;     // the entries of the insured-person combo after its first
};
