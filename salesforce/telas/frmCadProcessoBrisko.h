#pragma once
#include "core/CadastroDescrito.h"

class TDataEdt;
class TFloatEdt;

// "Cadastro de Processo Brisko": processes captured by a representative with an active career; a payment
// date may be at most 10 days before the server's date (the server refuses it with the screen's message).
class TfrmCadProcessoBrisko : public TfrmCad_SPDescrito {
    Q_OBJECT
public:
    explicit TfrmCadProcessoBrisko(QWidget *parent = nullptr);
    TDataEdt *edtCaptacao;
    TDataEdt *edtPagamento;
    TFloatEdt *edtValor;
    QComboBox *cbbTipoProcesso;
    QComboBox *cbbRepresentante;

public slots:
    void tbtGravaClick() override;

protected:
    QString CondicaoBusca(int item, const QString &texto, QVariantMap &params) override;
};
