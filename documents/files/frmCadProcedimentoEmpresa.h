#pragma once
#include "core/frmCad_SP.h"
#include "core/ui/WidgetsQt.h"

#include <functional>

class TDataEdt;

// "Cadastros de Procedimentos da Empresa": the group's internal procedures (name, department, responsible
// employee, revision date, a PDF published on the group's web server, deactivation). A new procedure's
// file is posted to the web server's upload page first and its row inserted after; a refused insert
// deletes the posted file. Alterations leave the file as it is.
class TfrmCadProcedimentoEmpresa : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCadProcedimentoEmpresa(QWidget *parent = nullptr);

    QLineEdit *edtProcedimento, *edtArquivo;
    QComboBox *cbbDepartamento, *cbbResponsavel;
    QToolButton *btnArquivo;
    TDataEdt *edtData;
    QCheckBox *chkDesativado;
    bool UploadCompleto = false;
    QString ArquivoEscolhido;   // the local PDF chosen for a new procedure

    // The PDF to publish (a dialog by default; tests answer it).
    std::function<QString()> EscolheArquivo;
    void btnArquivoClick();

    void SetInsert() override;

public slots:
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void tbtGravaClick() override;
};
