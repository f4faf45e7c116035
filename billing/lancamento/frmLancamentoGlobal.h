/*
 * Declares the form with its widgets as public pointers, which the constructor fills and Qt's
 * parent tree owns. FormShow loads the data, and the three private methods refresh the parts that
 * depend on the user's choices.
 */
#pragma once
#include "core/frmSimples.h"

// The earlier global launch screen: it opens, fills its lists and keeps its options consistent, but
// its launch button stays disabled (invoices are launched from the public screen).
class TfrmLancamentoGlobal : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmLancamentoGlobal(QWidget *parent = nullptr);

    QComboBox *cmbEmpresas, *cmbVevevServico, *cmbBanco, *cmbMesAniversario, *cmbCobrancaDomicilio;
    QTreeWidget *LsvFiliais, *LsvServicos, *LsvServicosNaoLancar, *LsvLog;
    QCheckBox *chbFiliais, *ChbTodosNenhum, *ChbTodosNenhumServicosNaoLancar, *chbTodosNenhumStatus;
    QListWidget *CLBStatus;
    QLabel *lblQtdFiliais, *lblQtdServicos, *lblQtdServicosNaoLancar, *lblRefPagaAnoAtualiza, *LblProcessoFilial,
        *lblProcessoGeral;
    QCheckBox *chbFiltrarPorContrato, *chbFiltrarPorAdesao, *chbReajusteAniversario, *chbAposUltimaPaga,
        *chbSomenteSemFaturas, *chbNaoRelancarBoletos, *chbLancarBoletosContratosQueNaoGeram, *chbLancarValorNovo,
        *chbSalvaSqlDisco, *chbNaoLancarQueGeramBoleto, *chbApenasQueGeramBoleto, *chbLancarApenasRecorrencias,
        *chbLancarApenasDebitos, *chbBoletoFuncionario, *chbAtualizacaoMaio, *chbSalvaQryHalt, *chbAdesaoComoPagamento,
        *chbPadraoAjustaValor, *chbPadraoSoBoleto, *chbNovasEmpresas;
    QLineEdit *EdtDoContrato, *EdtAteOContrato, *edtDtAdesaoDe, *edtDtAdesaoAte, *edtCdRefIni, *edtCdRefFim, *EdtRefPaga;
    QProgressBar *PGBFilial, *PGBGeral;
    QPushButton *BtnLancarFaturas;
    // Stays 0 until FormShow sets it. atualizaMaio builds dates from it, so clearing the May box
    // before the form is shown would write a period such as 01/1.
    int AnoAtual = 0;

protected:
    void FormShow() override;

private:
    void montaFiliais();
    void atualizaMaio();
    void atualizaHabilitados();
};
