#pragma once
// "Associação de Filias RV": gives a branch the permission to sell top-ups through the provider with
// the credentials of an already permitted branch, or takes it away.
#include "core/frmSimples.h"

class QComboBox;
class QPushButton;

class TfrmDefineFilialRV : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmDefineFilialRV(QWidget *parent = nullptr);
    QComboBox *cbbFilialNaoDefinida, *cbbFilialDefinida, *cbbFilialRemover;
    QPushButton *btnAtualiza, *btnRemover;
    void MontaListas();
    void btnAtualizaClick();
    void btnRemoverClick();

protected:
    void FormShow() override;
};
