/*
 * Declares the state screen, whose parent is a region chosen in a combo box, with its own search
 * and clearing rules.
 */
#pragma once
#include "registries/enderecos/frmCadLugarPai.h"

// Registry of states with their region.
class TfrmCadEstado : public TfrmCadLugarPai {
    Q_OBJECT
public:
    explicit TfrmCadEstado(QWidget *parent = nullptr);
    QLineEdit *edtSigla;
    QComboBox *cmbRegiao;

protected:
    QString CondicaoBusca(int item, const QString &texto, QVariantMap &params) override;
    void LimpaPai() override;
};
