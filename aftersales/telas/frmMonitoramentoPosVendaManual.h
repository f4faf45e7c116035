#pragma once
// "Monitoramento de Pós-Venda Manual": the sales waiting after an unsuccessful contact that carry a stored
// document; the document is opened and the after-sales confirmed by hand.
#include "aftersales/posvenda/MonitoramentoManual.h"
#include "core/frmSimples.h"

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class TDataEdt;
class TIntegerEdt;

class TfrmVerArquivosNaNuvem;

class TfrmMonitoramentoPosVendaManual : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmMonitoramentoPosVendaManual(QWidget *parent = nullptr);
    ~TfrmMonitoramentoPosVendaManual() override;

    QComboBox *cbbRegional, *cbbFilial, *cbbFiltrarPor;
    QLabel *lblFiltro;
    TDataEdt *edtDtInicio, *edtDtFim;
    TIntegerEdt *edtContrato;
    QPushButton *btnAtualizar;
    QTreeWidget *LSV;
    QAction *VisualizarAnexo1, *ConfirmarPosVenda1;

    // The listed rows, in list order.
    const QList<aftersales::LinhaMonitoramento> &Linhas() const { return m_linhas; }

    // Shows the cloud viewer filled with a row's document (modally by default; tests replace it). The
    // viewer is released after the call.
    using AbreDocumento = std::function<void(TfrmVerArquivosNaNuvem *visualizador)>;
    void DefineAbreDocumento(AbreDocumento f) { m_abre = std::move(f); }

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MontaFiliais();
    void cbbFiltrarPorChange();
    void btnAtualizarClick();
    void PreencheLista();
    void VisualizarAnexo1Click();
    void ConfirmarPosVenda1Click();
    int LinhaSelecionada() const;

    QList<aftersales::LinhaMonitoramento> m_linhas;
    aftersales::FiltroMonitoramento m_filtro;
    AbreDocumento m_abre;
};
