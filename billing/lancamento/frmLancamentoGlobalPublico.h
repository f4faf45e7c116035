#pragma once
#include "billing/lancamento/ExecucaoLancamento.h"
#include "core/frmSimples.h"

#include <functional>

// Rights of the launch screen's diagnosis controls: naming the run ("Login Segurança", the temporary
// tables, the boleto-only run) and ending the program after saving the selection.
constexpr int kOpLoginSegurancaLancamento = 193100001;
constexpr int kOpEncerrarPeloLancamento = 193100002;

// The public global launch: branches (by company, regional, administrative branch and saved list),
// services, payment standings, period and options; the run with its progress and error list.
class TfrmLancamentoGlobalPublico : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmLancamentoGlobalPublico(QWidget *parent = nullptr);

    // Branches
    QComboBox *cmbEmpresas, *cmbListaLancamento;
    QListWidget *clbRegional, *clbFilialAdministrativa;
    QCheckBox *chbMarcaDesmarcaTodosRegional, *chbMarcaDesmarcaTodosFilialAdm, *chbFiliais, *chbFilialDesativada;
    QTreeWidget *LsvFiliais;
    QLabel *lblQtdFiliais;
    QPushButton *btnSalvarListaFiliais, *btnDesativarListaFiliais;
    // Services and standings
    QComboBox *cmbVevevServico, *cmbVevevServicoNaoLancar;
    QTreeWidget *LsvServicos, *LsvServicosNaoLancar;
    QLabel *lblQtdServicos, *lblQtdServicosNaoLancar;
    QCheckBox *ChbTodosNenhum, *ChbTodosNenhumServicosNaoLancar, *chbTodosNenhumStatus;
    QListWidget *CLBStatus;
    // Filters and options
    QCheckBox *chbFiltrarPorContrato, *chbFiltrarPorAdesao, *chbAdesaoComoPagamento, *chbReajusteAniversario,
        *chbNaoRelancarBoletos, *chbLancarBoletosContratosQueNaoGeram, *chbLancaBoletoFuncionario,
        *chbNaoLancarPessoaJuridica, *chbNaoLancarLancamentoCompetencia, *chbBancoPadrao, *chbNaoRelancarFatura,
        *chbContratosSemFaturas, *chbAposUltimaPaga, *chbLancarValorNovo, *chbAtualizacaoMaio, *chbHackAdesao,
        *chbLancarApenasRecorrencias, *chbLancarApenasDebitos;
    QLineEdit *EdtDoContrato, *edtDtAdesaoDe, *edtDtAdesaoAte, *edtRefPaga, *edtCdRefIni, *edtCdRefFim;
    QLabel *lblRefPaga;
    QComboBox *cmbCobrancaDomicilio, *cmbMesAniversario, *cmbBanco;
    QPushButton *BtnLancarFaturas;
    // Diagnosis
    QCheckBox *chbSalvaSqlDisco, *chbSalvaQryHalt, *chbApenasTabelaTemp, *chbApenasRefTabelaTemp;
    QLineEdit *edtNmLoginSeguranca;
    // Progress
    QLabel *LblProcessoFilial, *lblProcessoGeral, *lblIdFilial, *lblIdContrato;
    QProgressBar *PGBFilial, *PGBGeral;
    QTreeWidget *LsvLog;
    QPushButton *btnCopiarErros;
    QLabel *lblTempoPartida, *lblTempoFinalPrevisto, *lblTempoDecorrido, *lblTempoPrevisto, *lblPorSegundo,
        *lblPorMinuto, *lblPorHora, *lblTempoRestante;

    int AnoAtual = 0;
    // Folder of the error files (the user's documents by default).
    QString PastaLog;
    // Asks the name of a new branch list; false when cancelled. Tests replace it.
    std::function<bool(QString &)> PedeNomeLista;

    void LancaFaturas();
    void SalvaListaFiliais();
    void DesativaListaFiliais();
    void CopiaErros();
    billing::OpcoesLancamento Opcoes() const;

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;

private:
    void montaListas();
    void montaFiliaisAdm();
    void montaFiliais();
    void montaStatus();
    void montaListasSalvas(int selecionar);
    void atualizaAtualizacaoMaio();
    void atualizaHabilitados();
    void adicionaErro(const billing::LinhaErro &l);
    QString loginPadrao() const;

    bool m_executando = false;
};
