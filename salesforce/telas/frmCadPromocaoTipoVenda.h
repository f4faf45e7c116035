#pragma once
// "Cadastro de Promoção - Tipo de Venda": for a period and a set of branches (or every branch), the
// bounds of overdue and paid monthly invoices a contract must meet for a sale of the type.
#include "core/frmCad_SPMestreDetalhe.h"
#include "salesforce/telas/PaginaDetalhePromocao.h"

class QCheckBox;
class QComboBox;
class TDataEdt;
class TIntegerEdt;

class TfrmCadPromocaoTipoVenda : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadPromocaoTipoVenda(QWidget *parent = nullptr);

    TDataEdt *edtInicio, *edtFim;
    QComboBox *cbbTipoVenda;
    QCheckBox *chkTodasFiliais, *chkVerificaNaoEfetivado, *chkVerificaFaturaPaga, *chkSomenteAtivas;
    TIntegerEdt *edtQtdMinima, *edtQtdMaxima, *edtQtdMinimaNaoEfetivado, *edtQtdMinimaPaga;
    PaginaDetalhePromocao pgFiliais;

public slots:
    void tbtGravaClick() override;
    void btnAddFilialClick();
    void btnRemoverFilialClick();

protected:
    QString FiltroFixo(QVariantMap &params) override;
    QString CondicaoBusca(int item, const QString &texto, QVariantMap &params) override;
    QVariant ValorDoCampo(const CampoCadastro &c) const override;
    void SetFields() override;

private:
    void AjustaDependentes();
};
