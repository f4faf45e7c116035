#pragma once
#include "billing/lancamento/ListaDeArquivos.h"
#include "core/frmSimples.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TIntegerEdt;
class TRadioGrupo;

// Groups the launched plan invoices into booklet and remittance files: a list of launch lines (one per
// branch and set of options), then the run, which files each line's open invoices.
class TfrmLancaCarnesPublico : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmLancaCarnesPublico(QWidget *parent = nullptr);

    QComboBox *cmbEmpresas, *cmbListaLancamento, *cmbFiliais, *cmbVevevServico, *cmbVevevServicoNaoLancar,
        *cmbMesAniversario;
    QLabel *lblCountFiliais, *lblQtdAdicionados, *lblCountServicoLancar, *lblCountServicoNaoLancar, *lblNnRemessa,
        *LblMsgGeral, *LblMsgArquivo;
    TRadioGrupo *rdgCobrancaEmDomicilio, *rdgTipoPagamento, *rgAjustarAutomaticamente;
    QLineEdit *EdtDtAdesao, *EdtRefPaga, *EdtVencIni, *EdtVencFim, *EdtAbreviacaoFilial, *EdtExtensao;
    TIntegerEdt *EdtNnAnoCompetencia, *EdtNnRemessa, *edtQtdPaginasGrafica;
    QCheckBox *chbAdesaoComoPagamento, *chbLancaBoletoFuncionario, *chbIncluirEnviarPorEmail, *chbOrdemPorVencimento,
        *chbReajusteAniversario, *ChbTodosNenhum, *ChbTodosNenhumServicosNaoLancar, *chbExibirColunasOcultas,
        *chbSalvaSqlDisco, *chbSalvaQryHalt;
    QTreeWidget *LsvServicos, *LsvServicosNaoLancar, *LSV;
    QPushButton *btnFIlialAnterior, *btnProximaFilial, *btnIncluir, *btnExcluir, *btnLimpar, *btnLancar;
    QProgressBar *PGBGeral, *PGBArquivo;
    billing::TListaDeArquivos *Lista;

    // Ends the program after "SaveToFile e SAIR"; tests replace it.
    std::function<void()> EncerraPrograma;

    void Incluir();
    void Lancar();
    void AtualizaExtensao();

protected:
    void FormShow() override;

private:
    void montaFiliais();
    void cliqueFilial();
    void moveFilial(int passo, bool atualizaAbreviacao);
    void mostraMensagem(QTreeWidgetItem *item);
    void atualizaContador();
    int m_ano = 0;
};
