#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/db/Query.h"
#include "reports/boletim/Boletim.h"

class TRadioGrupo;
namespace office { class PastaDeTrabalho; }

// "Boletim ADM NOVO": the after-sales, after-service and optical after-sales bulletins of a period, as a
// report preview or (after-sales) an Excel workbook.
class TfrmImpBoletimADMNovo : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpBoletimADMNovo(QWidget *parent = nullptr);

    TRadioGrupo *rgBoletim, *rggrupo;
    QComboBox *cbbRegional, *cbbFilialAdm, *cbbFilial;
    QCheckBox *chkAdesao, *chkAtendimento, *chkTipoVenda, *chkOperacao;
    QLineEdit *dtIniAdesao, *dtFimAdesao, *dtIniAtendimento, *dtFimAtendimento;
    QListWidget *clbTipoVenda, *clbOperacao;
    QPushButton *btnVisualiza, *btnExcel;

    db::Query qry1, qryPosVendaTipo, qryPosVendaTipoSolicitacao, qryPosVendaTipoRejeicao, qryPosVendaMapaSolicitacoes,
        qryPosVendaIntervaloEnvio, qryPosVendaAuditoriaCategoria, qryPosVendaAuditoriaMotivo, qryPosServicoResumo,
        qryPosServicoResumoIndiceInsatisfacao, qryPosServicoResumoReclamacaoPorTipo, qryPosServicoResumoPorNota,
        qryPosServicoReclamacaoDetalhada, qryPosVendaOticaResumo, qryPosVendaOticaPorNota, qryPosVendaOticaFeedback;

    void MontaRegional();
    void MontaFilialAdm();
    void MontaFilial();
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
    bool otica() const;
    // The filters checked (messages shown); false stops the run.
    bool ChecaFiltros(boletim::Filtro &f, QString &periodo);
    void MontaPosVenda(const boletim::Filtro &f);
};
