#pragma once
#include "core/frmImpPAI.h"
#include "core/db/Query.h"

#include <functional>

// Service prices to a workbook and back: the filters page chooses companies, groups and services; the
// "Serviços" page shows the twelve columns of the price workbook, exported as they are and imported after
// every row was checked; the "SVA" page shows the value-added services' costs and sale prices, exported
// only.
class TfrmImportaExportaServicos : public TfrmImpPAI {
    Q_OBJECT
public:
    explicit TfrmImportaExportaServicos(QWidget *parent = nullptr);

    QListWidget *clbEmpresas, *clbGruposServicos, *clbServicos;
    QCheckBox *chbMarcaEmpresas, *chbMarcaGruposServicos, *chbMarcaServicos;
    QTabWidget *pgcDados;
    QWidget *tbsServicos, *tbsSVA;
    QTreeWidget *lsvServicos, *lsvSVA;
    QPushButton *btnExportar, *btnImportar;
    db::Query qryServicos, qrySVA;

    // The workbook to import ("Importar planilha do Excel"); empty when cancelled. Tests replace it.
    std::function<QString()> EscolheArquivoOrigem;
    // Where the export is written (empty: a new file in the work folder, opened afterwards).
    QString ArquivoExportado;

    void MontaQry();
    void MontaServicos();
    void btnVisualizarClick() override;
    void btnExportarClick();
    void btnImportarClick();

protected:
    void FormShow() override;
};
