#pragma once
// Goals of the telemarketing operators ("Metas Por Operador(a) de TeleMarketing"): the number of contacts
// an operator is to reach in a period, and the regionals the goal covers. Two goals of one operator never
// share a day (checked on the server).
#include "core/frmCad_SPMestreDetalhe.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTreeWidget;
class TDataEdt;
class TIntegerEdt;

class TfrmCadMetaUsuarioTelemarketing : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadMetaUsuarioTelemarketing(QWidget *parent = nullptr);

    TDataEdt *edtDtInicio, *edtDtFim;
    QComboBox *cbbUsuario;
    TIntegerEdt *edtQtd;
    QWidget *tbsRegionais;
    QTreeWidget *lsvRegionais;
    QCheckBox *chkExibirTodos, *chkMarcarTodos;
    QPushButton *btnGravar;

    void MontaRegionais();

public slots:
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void tbtGravaClick() override;
    void btnGravarClick();

private:
    // The operators of the telemarketing groups, each once; only the active ones for a new goal.
    void MontaUsuarios(bool somenteAtivos);
};
