#pragma once
#include "billing/lancamento/ListaDeArquivos.h"
#include "core/frmSimples.h"
#include "core/ui/WidgetsQt.h"

#include <functional>

class TIntegerEdt;
class TRadioGrupo;

// Launches the cemetery maintenance booklets into booklet files: a list of launch lines (branch, paid
// month, home collection, payment type, due dates, file name and extension, plans, payment statuses),
// then the launch of every line.
class TfrmLancaCarnes_Cemiterio : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmLancaCarnes_Cemiterio(QWidget *parent = nullptr);

    QListWidget *CLBStatus;
    QComboBox *cmbFiliais;
    QTreeWidget *LsvPlanosManutencao, *LSV;
    TRadioGrupo *rdgCobrancaEmDomicilio, *rdgTipoPagamento;
    QLineEdit *EdtRefPaga, *EdtDtAdesao, *EdtVencIni, *EdtVencFim, *EdtNomeArquivo, *EdtExtensao;
    TIntegerEdt *EdtNnRemessa, *EdtNnAnoCompetencia, *edtQtdPaginasGrafica;
    QCheckBox *chbFiltrarPorRefPaga, *chbPagouAnuidadeAtual, *chbRemoverPagouAnuidadeAtual,
        *chbRemoverCarneDataAniversario, *chbPreventivosComDefinicaoJazigo, *chbPreventivosComEvento,
        *chbPreventivosTarvelim, *chbConsiderarComoBoleto, *chbMarcaDesmarcaTodos, *chbMarcarTodosNenhumStatus,
        *chbSalvaSqlDisco, *chbSalvaQryHalt;
    QPushButton *btnIncluir, *btnExcluir, *btnLimpar, *btnLancar;
    QLabel *LblMsgGeral, *LblMsgArquivo;
    QProgressBar *PGBGeral, *PGBArquivo;
    billing::TListaDeArquivos *Lista;

    // Ends the program after "SaveToFile e SAIR"; tests replace it.
    std::function<void()> EncerraPrograma;

    void Incluir();
    void Lancar();
    void AtualizaExtensao();
    // The state of a line: -1 none, 0 running, 4 nothing included, 1 done, 2 error.
    static int EstadoDaLinha(const QTreeWidgetItem *item);

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;

private:
    void cliqueFilial();
    void atualizaTipoPagamento();
    int m_ano = 0;
};
