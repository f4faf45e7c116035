#pragma once
#include "billing/lancamento/ListaDeArquivos.h"
#include "core/frmSimples.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TIntegerEdt;
class TRadioGrupo;

// Prepares the launch lines of the plan booklets (branch, paid month, adhesion, home collection, payment
// type, due dates, file name and extension, services); it launches nothing: the public screen does.
class TfrmLancaCarnes : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmLancaCarnes(QWidget *parent = nullptr);

    QComboBox *cmbEmpresas, *cmbFiliais, *cmbVevevServico, *cmbMesAniversario;
    QLabel *lblCountFiliais, *lblCountServicoLancar, *lblCountServicoNaoLancar, *lblNnRemessa;
    TRadioGrupo *rdgCobrancaEmDomicilio, *rdgTipoPagamento, *rgAjustarAutomaticamente;
    QLineEdit *EdtDtAdesao, *EdtRefPaga, *EdtVencIni, *EdtVencFim, *EdtAbreviacaoFilial, *EdtExtensao;
    TIntegerEdt *EdtNnAnoCompetencia, *EdtNnRemessa;
    QCheckBox *chbReajusteAniversario, *chbAdesaoComoPagamento, *chbLancaCarneFuncionario, *chbLancaBoletoFuncionario,
        *chbSalvaQryHalt, *ChbTodosNenhum, *ChbTodosNenhumServicosNaoLancar, *chbExibirColunasOcultas;
    QTreeWidget *LsvServicos, *LsvServicosNaoLancar, *LSV;
    QPushButton *btnFIlialAnterior, *btnProximaFilial, *btnIncluir, *btnExcluir, *btnLimpar, *btnLancar;
    billing::TListaDeArquivos *Lista;

    void Incluir();
    void AtualizaExtensao();

protected:
    void FormShow() override;

private:
    void montaFiliais();
    void cliqueFilial();
    void moveFilial(int passo);
    void atualizaAniversario();
};
