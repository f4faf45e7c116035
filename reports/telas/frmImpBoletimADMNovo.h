#pragma once
#include "reports/telas/frmImpBoletimBase.h"
#include "core/db/Query.h"
#include "core/report/RowSource.h"
#include "reports/boletim/Boletim.h"

#include <memory>

namespace office { class PastaDeTrabalho; }

// "Boletim ADM NOVO": the after-sales, after-service and optical after-sales bulletins of a period, as a
// report preview or (after-sales) an Excel workbook.
class TfrmImpBoletimADMNovo : public TfrmImpBoletimBase {
    Q_OBJECT
public:
    explicit TfrmImpBoletimADMNovo(QWidget *parent = nullptr);

    QCheckBox *chkAdesao, *chkAtendimento, *chkTipoVenda, *chkOperacao;
    QLineEdit *dtIniAdesao, *dtFimAdesao, *dtIniAtendimento, *dtFimAtendimento;
    QListWidget *clbTipoVenda, *clbOperacao;
    QPushButton *btnVisualiza, *btnExcel;

    db::Query qry1, qryPosVendaTipo, qryPosVendaTipoSolicitacao, qryPosVendaTipoRejeicao, qryPosVendaMapaSolicitacoes,
        qryPosVendaIntervaloEnvio, qryPosVendaAuditoriaCategoria, qryPosVendaAuditoriaMotivo, qryPosServicoResumo,
        qryPosServicoResumoIndiceInsatisfacao, qryPosServicoResumoReclamacaoPorTipo, qryPosServicoResumoPorNota,
        qryPosServicoReclamacaoDetalhada, qryPosVendaOticaResumo, qryPosVendaOticaPorNota, qryPosVendaOticaFeedback;
    // The after-service bulletin's detailed complaints as its report reads them (see btnVisualizaClick).
    std::unique_ptr<report::QueryBatches> detalhes;

    void MontaTipoVenda();
    void MontaOperacoes();
    void rgBoletimClick();
    void btnVisualizaClick();
    void btnExcelClick();

    // Opens the after-sales workbook; Excel by default (tests put their own here).
    static std::function<void(office::PastaDeTrabalho &)> &AbrePlanilha();

protected:
    void FormShow() override;

private:
    // The filters checked (messages shown); false stops the run.
    bool ChecaFiltros(boletim::Filtro &f, QString &periodo);
    void MontaPosVenda(const boletim::Filtro &f);
};
