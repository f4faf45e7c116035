#pragma once
#include "core/frmBase.h"
#include <QUrl>

// "Procedimentos da Empresa": the company's procedure documents by department, opened from the
// group's web server.
class TfrmVisualizaProcedimentosEmpresa : public TfrmSimplesBase {
    Q_OBJECT
public:
    explicit TfrmVisualizaProcedimentosEmpresa(QWidget *parent = nullptr);
    QComboBox *cbbDepartamento, *cbbProcedimento;
    QPushButton *btnVisualizar;

    void MontaDepartamento();
    void MontaProcedimentos();
    void btnVisualizarClick();
    // Address of a procedure document on the group's web server.
    static QUrl EnderecoDoProcedimento(const QString &nmArquivo);

protected:
    void showEvent(QShowEvent *e) override;
};
