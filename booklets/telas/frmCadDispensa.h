#pragma once
#include "booklets/dispensas/ArquivosDispensa.h"
#include "booklets/dispensas/Dispensas.h"
#include "core/frmCad_SPMestreDetalhe.h"
#include "core/ui/WidgetsQt.h"

#include <QVariantMap>
#include <functional>

class QDialog;

// "Cadastro de Dispensa": fee-waiver requests of contracts, decided by their motive's rule variables
// right after they are saved, effected or denied later by the audit, and their attachments.
class TfrmVerArquivosNaNuvem;

class TfrmCadDispensa : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadDispensa(QWidget *parent = nullptr);
    ~TfrmCadDispensa() override;

    // State of the request shown.
    int idContrato = 0;
    int idStatusDispensa = 0;
    int idMotivo = 0;
    int idUsuario = 0;
    int idUsuarioComissao = 0;
    int idFuncionarioComissao = 0;
    int idUsuarioAprovouNegou = 0;
    int idUsuarioAutorizacaoEspecial = 0;
    int idStatusDispensaPesquisa = 0;
    QVariant AutorizadoEspecialmente;   // null while no special authorization was given
    QString txtDsAutorizadoEspecialmente;
    bool DispensaGravada = false;
    bool FaturasGravadas = false;
    bool flZeraCarenciaPreContrato = false;
    bool ArquivoEmProcesso = false;
    dispensas::MotivoDispensa Motivo;
    int QtdParcelasAbertas = 0;
    int QtdParcelasVencidas = 0;
    QList<int> DetalheAntes;
    dispensas::VariaveisDaDispensa Variaveis;
    bool PodeEfetuarNegarDispensa = false;

    // Data page.
    QLineEdit *edtDtDispensa, *edtDtAdesao, *edtContrato, *edtCidade, *edtFilial, *edtStatus, *edtObservacao,
        *edtObservacaoAuditoria;
    QComboBox *cmbMotivo, *cmbFuncionarioComissao, *cmbStatusPesquisa;
    QToolButton *btnLocalizaContrato;
    QLabel *lblFuncionarioComissao, *lblUsuarioComissaoAntiga, *lblUsuarioSolicitante, *lblUsuarioAprovouNegou,
        *lblUsuarioAutorizacaoEspecial;
    QGroupBox *grpAuditoria;
    QPushButton *btnEfetuarDispensa, *btnNegarDispensa;
    QToolButton *tbtOpcoes;
    QAction *acAlterarStatus;
    // Page "Faturas".
    QWidget *tsFaturas;
    QTreeWidget *lvFaturas;
    QCheckBox *chkExibirTodas, *chkMarcarTodas;
    QPushButton *btnGravaFaturas;
    // Page "Variáveis".
    QWidget *tsVariaveis;
    QTreeWidget *lsvVariaveis;
    QLabel *lblPEA;
    QPushButton *btnAprovarVariavel, *btnAutorizarDispensa;
    // Page "Anexos".
    QWidget *tsAnexos;
    QTreeWidget *lsvAnexos;
    QPushButton *btnAnexar, *btnExcluirAnexo;
    QAction *acVisualizar, *acBaixar;

    // What the screen asks the desktop for; tests answer them.
    std::function<QVariantMap()> EscolheContrato;
    std::function<QString()> EscolheArquivo;
    std::function<bool(QString &)> EscolhePasta;
    std::function<int(QDialog *)> ExecutaDialogo;
    // Shows the filled cloud viewer (it takes the viewer); by default inside the main window, centred.
    std::function<void(TfrmVerArquivosNaNuvem *)> MostraVisualizador;

    // Starts a new request for a contract, as the pre-contract review does.
    void NovaDispensaDoContrato(int idContratoEscolhido, bool zeraCarencia);

    void MontaMotivos();
    void CmbMotivoChange();
    void MontaFuncionariosComissao();
    void MontaVariaveis();
    void MontaFaturas();
    void tsFaturasShow();
    void MontaAnexos();
    void btnLocalizaContratoClick();
    void btnEfetuarDispensaClick();
    void btnNegarDispensaClick();
    void btnGravaFaturasClick();
    void btnAprovarVariavelClick();
    void btnAutorizarDispensaClick();
    void AlterarStatusClick();
    void btnAnexarClick();
    void btnExcluirAnexoClick();
    void VisualizarClick();
    void BaixaAnexo();

    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override {}
    void SetFields() override;

public slots:
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void tbtCancelaClick() override;
    void tbtGravaClick() override;
    void tbtExcluiClick() override;
    // The search button lists every request of the chosen status even without a text.
    void btnLocalizaClick() override;

protected:
    void ExecutaGravacao(TOperacao op) override;
    void AposExecutarGravacao() override;

private:
    bool processandoAnexo();
    void mostraContrato(const QVariantMap &c);
    void mostraFaturas(const QList<dispensas::FaturaDispensa> &faturas);
    QList<int> faturasMarcadas() const;
    int statusDaLinhaAtual();
    void voltaParaLista();
    void mostraDecisao(int status);
    void mostraResultadoEfeito(const dispensas::ResultadoEfeito &r);
    bool incluindoAgora = false;
    // The decision taken with the save (or why it failed), shown once the save is done.
    dispensas::DecisaoAutomatica decisaoAoGravar;
    QString erroDaDecisao;
};
