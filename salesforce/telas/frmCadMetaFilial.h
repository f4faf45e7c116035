#pragma once
#include "core/CadastroDescrito.h"

class TFloatEdt;
class TIntegerEdt;

// "Metas de Filiais": a branch's goal of a year, its quantity and value each split into a counter share
// ("Balcão") and a commercial share ("Comercial"); typing a share sets its partner to the total minus it.
class TfrmCadMetaFilial : public TfrmCad_SPDescrito {
    Q_OBJECT
public:
    explicit TfrmCadMetaFilial(QWidget *parent = nullptr);
    QComboBox *cbbFilial;
    TIntegerEdt *edtAno;
    TIntegerEdt *edtQuantidade;
    TFloatEdt *edtValor;
    TIntegerEdt *edtQtdBalcao;
    TFloatEdt *edtVlBalcao;
    TIntegerEdt *edtQtdComercial;
    TFloatEdt *edtVlComercial;

protected:
    QString CondicaoBusca(int item, const QString &texto, QVariantMap &params) override;
};
