#pragma once
// "Fechamento de Caixa": ticks which cashiers have their cash closed and saves every tick at once.
#include "core/frmSimples.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTreeWidget;

class TfrmFechamentoDeCaixa : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmFechamentoDeCaixa(QWidget *parent = nullptr);

    QComboBox *cbFilialAdm, *cbFilial;
    QTreeWidget *lsvUsuarios;
    QCheckBox *chbSomenteFechados;
    QPushButton *btnGrava;

    void MontaFiliaisAdm();
    void MontaFiliais();
    void MontaUsuarios();
    void btnGravaClick();

protected:
    void FormShow() override;
};
