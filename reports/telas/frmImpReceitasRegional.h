#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"
#include "reports/relatorios/ReceitaRegional.h"

class QCheckBox;
class QGroupBox;
class QListWidget;
class QRadioButton;

// What both revenue-by-regional screens share: the invoice-type, regional, administrative-branch, branch,
// account and contract-branch lists with their marking boxes and cascade, the period and the grouping.
class TfrmImpReceitasRegionalPai : public TfrmImpContratoPai {
    Q_OBJECT
public:
    QListWidget *clbTipoFatura, *clbRegional, *clbFilialAdm, *clbFilial, *clbContas, *clbContratoFilial;
    QCheckBox *chkTodosTipoFatura, *chkTodosRegionais, *chkTodosFiliaisAdm, *chkTodosFiliais, *chkTodosContas,
        *chkContratoFilial;
    QLineEdit *EdtDtIni, *EdtDtFim;
    QGroupBox *rgAgrupamento;
    QRadioButton *rbFilial, *rbFilialAdm;

    void clbRegionalClickCheck();
    void clbFilialAdmClickCheck();

protected:
    TfrmImpReceitasRegionalPai(const QString &titulo, const char *nomeMarcaTipo, QWidget *parent);
    void FormShow() override;
    // Lists filled after the invoice types and before the accounts (the payment types of the new screen).
    void MontaListas(bool comTiposPagamento, QListWidget *clbTipoPagamento);
    void MontaFiliaisAdm();
    void MontaFiliais();
    // The chosen keys, grouping and period into a filter.
    void LeChaves(receita::Filtro &f) const;
    QString TextoAgrupamento() const;

    QList<int> idRegionais, idFiliaisAdm;
};

// "Receita Regional / Filial Administrativa" (first version): one total per group, invoice type and
// payment type, the chosen accounts' postings added.
class TfrmImpReceitasRegional : public TfrmImpReceitasRegionalPai {
    Q_OBJECT
public:
    explicit TfrmImpReceitasRegional(QWidget *parent = nullptr);
    QPushButton *btnVisualiza;
    void btnVisualizaClick();
protected:
    void FormShow() override;
};
