#pragma once
// "Atualiza Tipo De Venda": picks the new sale type of a sale tied to an existing contract.
#include "core/frmSimples.h"

#include <QPair>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

class TfrmAlteraTipoVenda : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAlteraTipoVenda(QWidget *parent = nullptr);
    ~TfrmAlteraTipoVenda() override;

    QLabel *lblContrato;
    QComboBox *cbbTipoVenda;
    QPushButton *btnConfirmar, *btnCancelar;

    // The pre-contract sale types in use, but 114 and 120, after "--ESCOLHA UM TIPO DE VENDA--".
    void MontaTipoVenda();
    // The chosen type's key and text (key 0 or less: none).
    QPair<int, QString> Escolhido() const;

protected:
    void FormShow() override;

private:
    void btnConfirmarClick();
};
