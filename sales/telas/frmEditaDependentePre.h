#pragma once
// "Dependente Pré-Contrato": a dependant of a sale added or changed, and, once saved, its individually
// billed plans ("Planos Individuais") and its adhesions ("Adesões").
#include <QDialog>

#include "sales/venda/MembrosVenda.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

class TfrmEditaDependentePre : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditaDependentePre(QWidget *parent = nullptr);

    // Handed by the form.
    int idVenda = 0;
    int idDependenteVenda = 0;       // 0 to add
    venda::FlagsCarencia flags;

    QTabWidget *pgc;
    QWidget *tsDados, *tsPlano, *tsAdesoes;
    QLineEdit *edtNomeDependente, *medtNascDepende, *edtRG, *edtCPFDepende, *medtFoneSMS, *edtEmail;
    QComboBox *cbbParentesco, *cbbGenero, *cbbPlanoIndividual, *cbbServicoAdesao;
    QCheckBox *chbFlSegurado;
    QLabel *LblIdade;
    QPushButton *btnSalvar, *btnAddPlano, *btnRemoverPlano, *BitBtn2, *btnRemoverAdesao;
    QTreeWidget *lsvPlanoIndividual, *lvAdesoes;

    void FormShow();
    void medtNascDependeExit();
    void cbbParentescoClick();
    bool edtCPFDependeExit();
    void btnSalvarClick();
    void btnAddPlanoClick();
    void btnRemoverPlanoClick();
    void tsPlanoShow();
    void BitBtn2Click();
    void btnRemoverAdesaoClick();
    void tsAdesoesShow();

private:
    venda::DadosDependente Dados() const;
    void DesabilitaDados();
    void VerificaSegurado();
};
