#pragma once
#include "core/frmSimples.h"
#include "core/ui/WidgetsQt.h"

// "Preparar Auditoria de Mensalidades": period, branch of settlement, cashier and kind; opens the audit.
class TfrmAuditoriaDeMensalidades_Preparar : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAuditoriaDeMensalidades_Preparar(QWidget *parent = nullptr);

    QLineEdit *EdtDtIni, *EdtDtFim;
    QComboBox *CmbFiliais, *CmbFiliaisUsuario, *CmbUsuarios;
    QCheckBox *ChbExibirSomenteAtivos;
    QRadioButton *rbTodas, *rbMensalidades, *rbCartoes;
    QPushButton *btnVisualiza;

    void MontaFiliais();
    void MontaUsuarios();

public slots:
    void btnVisualizaClick();

protected:
    void FormShow() override;
};

// "Auditoria de Mensalidades Cemitério": the same filter with the administrative branch and the kind of
// cemetery invoice.
class TfrmAuditoriaDeMensalidades_Preparar_Cemiterio : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAuditoriaDeMensalidades_Preparar_Cemiterio(QWidget *parent = nullptr);

    QLineEdit *EdtDtIni, *EdtDtFim;
    QComboBox *cmbFiliaisAdministrativas, *cmbFiliais, *cmbFiliaisAdmUsuario, *cmbFiliaisUsuario, *CmbUsuarios,
        *cmbTipoPesquisa;
    QCheckBox *ChbExibirSomenteAtivos;
    QPushButton *btnVisualiza;

    void MontaFiliaisAdministrativas();
    void MontaFiliais();
    void MontaFiliaisUsuario();
    void MontaUsuarios();

public slots:
    void btnVisualizaClick();

protected:
    void FormShow() override;
};
