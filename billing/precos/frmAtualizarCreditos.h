#pragma once
#include "core/frmSimples.h"

// The yearly shift of the credits of each service and service-order type.
class TfrmAtualizarCreditos : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAtualizarCreditos(QWidget *parent = nullptr);

    QCheckBox *chbMarcaDesmarcaTodos;
    QTreeWidget *lsvServicos;
    QPushButton *btnAtualizar;

public slots:
    void MontaLista();
    void chbMarcaDesmarcaTodosClick();
    void btnAtualizarClick();

protected:
    void FormShow() override;
};
