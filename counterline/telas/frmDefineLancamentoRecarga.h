#pragma once
// "Definir Filiais lançamento": the branches that may launch top-ups of any operator by hand.
#include "core/frmSimples.h"

class QListWidget;
class QPushButton;

class TfrmDefineLancamentoRecarga : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmDefineLancamentoRecarga(QWidget *parent = nullptr);
    QListWidget *lstDisponivel, *lstDefinidas;
    QPushButton *btnAdiciona, *btnRemove;
    void MontaListas();
    void btnAdicionaClick();
    void btnRemoveClick();

protected:
    void FormShow() override;
};
