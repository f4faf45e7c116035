#pragma once
#include "registries/enderecos/frmCadLugarPai.h"

// Registry of cities; a city's name is unique in its state and similar names are offered before saving.
class TfrmCadCidade : public TfrmCadLugarPai {
    Q_OBJECT
public:
    explicit TfrmCadCidade(QWidget *parent = nullptr);
    QLineEdit *edtEstado;
    QLineEdit *edtUF;

protected:
    void MostraPai() override;
    QString Duplicado(bool incluindo) override;
    QStringList PaisMostrados() const override;
};
