#pragma once
#include "billing/lancamento/AcompanhaArquivosPDF.h"
#include "core/frmSimples.h"
#include "core/ui/WidgetsQt.h"

#include <functional>

class TDataEdt;
namespace db { class Query; }
namespace office { class PastaDeTrabalho; }
namespace report { class Report; }

// "Arquivos PDF Gráfica": the booklet files with their branch hierarchy, whether their PDF for the
// print shop was generated and whether they were printed, as a report or a workbook.
class TfrmImpAcompanhaArquivosPDFGrafica : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpAcompanhaArquivosPDFGrafica(QWidget *parent = nullptr);
    ~TfrmImpAcompanhaArquivosPDFGrafica() override;

    QListWidget *clbEmpresa, *clbRegional, *clbFilialAdm, *clbFilial;
    QCheckBox *chbEmpresa, *chbRegional, *chbFilialAdm, *chbFilial;
    TDataEdt *EdtDtGeracao;
    QComboBox *cmbCompetencia, *cmbRemessa, *cmbImpresso, *cmbPDFGerado, *cmbQtdContratos;
    QPushButton *btnVisualizar, *btnGerarExcel;
    db::Query *qryRelatorio;

    void MontaEmpresa();
    void MontaRegional();
    void MontaFilialAdm();
    void MontaFilial();
    void MontaRelatorio();
    // The filters as the screen shows them.
    billing::FiltrosArquivosPDF Filtros() const;

    // Shows the prepared report and opens the workbook; tests replace them.
    std::function<void(report::Report &)> MostraRelatorio;
    std::function<void(office::PastaDeTrabalho &)> AbrePlanilha;

protected:
    void FormShow() override;

private:
    void Visualizar();
    void GerarExcel();
};
