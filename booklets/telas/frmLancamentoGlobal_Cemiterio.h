#pragma once
#include "booklets/arquivos/LancamentoCemiterio.h"
#include "core/frmSimples.h"
#include "core/ui/WidgetsQt.h"

#include <functional>

class TIntegerEdt;

// "Lançamento Global de Parcelas do Cemitério": the maintenance booklets of many cemetery contracts for
// a range of months, with their boletos, progress, time estimates and the log of failures.
class TfrmLancamentoGlobal_Cemiterio : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmLancamentoGlobal_Cemiterio(QWidget *parent = nullptr);

    QTreeWidget *LsvFiliais, *LsvPlanosManutencao, *LsvLog;
    QListWidget *CLBStatus;
    QCheckBox *chbMarcarTodasNenhumaFilial, *chbMarcarTodosNenhumPlano, *chbApenasServicosAtivos,
        *chbMarcarTodosNenhumStatus, *ChbFiltrarPorContrato, *chbFiltrarPorRefPaga, *chbFiltrarPorAquisicao,
        *chbContratosSemFaturas, *chbBancoPadrao, *chbPreventivosComDefinicaoJazigo, *chbPreventivosComEvento,
        *chbPreventivosTarvelim, *chbRemoverCarneDataAniversario, *chkTodosBoleto, *chbPagouAnuidadeAtual,
        *chbRemoverPagouAnuidadeAtual, *chbSalvaSqlDisco, *chbSalvaQryHalt;
    QLineEdit *EdtDoContrato, *EdtRefPaga, *edtDtAquisicaoDe, *edtDtAquisicaoAte, *EdtIni, *EdtFim,
        *edtNmLoginSeguranca;
    TIntegerEdt *EdtNnCompetencia;
    QComboBox *cmbBanco;
    QPushButton *BtnLancarParcelas, *btnRelancarBoleto, *btnCopiarErros;
    QLabel *LblProcesso, *lblTempoPartida, *lblTempoFinalPrevisto, *lblTempoDecorrido, *lblMediaSegundo,
        *lblMediaMinuto, *lblMediaHora, *lblTempoNecessarioPrevisto, *lblTempoRestante;
    QProgressBar *PGB;

    // The run's engine is built here; tests set its block size or clock.
    std::function<void(booklets::TLancamentoCemiterio &)> PreparaExecucao;
    // Ends the program ("SaveToFile e SAIR"); tests replace it.
    std::function<void()> EncerraPrograma;

    void MontaPlanos();
    void LancarParcelas();
    void CopiarErros();
    // The options as the screen shows them.
    booklets::OpcoesLancamentoCemiterio Opcoes() const;

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;

private:
    QString loginPadrao() const;
    void adicionaErro(const booklets::FalhaCemiterio &f);
};
