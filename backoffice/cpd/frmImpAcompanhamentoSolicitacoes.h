#pragma once
#include "backoffice/relatorios/AcompanhamentoSolicitacoes.h"
#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/db/Query.h"

#include <functional>
#include <memory>

class QRadioButton;
namespace office { class PastaDeTrabalho; }
namespace report { class QueryBatches; }

// "Acompanhamento Solicitações": sales, add-ons and plan migrations of a period with their status along
// the whole road, their booklet's printing and delivery, and per-branch counts and values; previewed or
// written into a workbook.
class TfrmImpAcompanhamentoSolicitacoes : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpAcompanhamentoSolicitacoes(QWidget *parent = nullptr);
    ~TfrmImpAcompanhamentoSolicitacoes() override;

    QGroupBox *rgTipoData;
    QRadioButton *rbAdesao, *rbSolicitacao;
    QLineEdit *EdtDtIni, *EdtDtFim;
    QComboBox *cbbRegional, *cbbFilialAdm, *cbbFilial, *CmbGerentes, *CmbSupervisores, *cbbTecnicoVenda;
    QListWidget *clbTipoSolicitacao, *clbStatus;
    QCheckBox *chkTodasSolicitacoes, *chkTodosStatus;
    QPushButton *btnVisualizar, *btnExcel;

    // The summaries, open after a run until the next one; the listing's statement (kept for diagnosis, never
    // opened whole) and its rows, read a batch at a time in its order by whoever reads them.
    db::Query qryRelatorio, qryResumoQtd, qryResumoValor;
    std::unique_ptr<report::QueryBatches> lotesRelatorio;

    // Opens the written workbook; tests put their own here.
    std::function<void(office::PastaDeTrabalho &)> AbrePlanilha;

    void MontaFilialAdm();
    void MontaFilial();
    void btnVisualizarClick();
    void btnExcelClick();

protected:
    void FormShow() override;

private:
    // The filter as the screen holds it; false (the user told why) when a date is not valid.
    bool LeFiltro(cpdrel::FiltroAcompanhamento &f);
    void MontaConsultas(const cpdrel::FiltroAcompanhamento &f);
    QStringList TextosFiltro() const;
};
