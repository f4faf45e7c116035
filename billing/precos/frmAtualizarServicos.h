#pragma once
#include "core/frmSimples.h"

#include <QList>

// The yearly shift of the checked services' prices and their old-price limit date.
class TfrmAtualizarServicos : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAtualizarServicos(QWidget *parent = nullptr);

    QComboBox *cbbEmpresa, *cbbTipo;
    QCheckBox *chbSomenteAtivos, *chbMarcaDesmarcaTodos;
    QPushButton *btnFiltrar, *btnAtualizarValores, *btnAtualizarLimite;
    QTreeWidget *lsvServicos;
    QLineEdit *edtLimite;

    QList<int> Marcados() const;

public slots:
    void btnFiltrarClick();
    void chbMarcaDesmarcaTodosClick();
    void btnAtualizarValoresClick();
    void btnAtualizarLimiteClick();

protected:
    void FormShow() override;
};
