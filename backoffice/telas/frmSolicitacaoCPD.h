#pragma once
// "Solicitações ao CPD": a contract's requests with their status; picking request kinds, starting, altering,
// viewing, deleting and printing requests.
#include "backoffice/solicitacao/SolicitacoesContrato.h"
#include "core/frmSimples.h"

#include <QVariantMap>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TfrmCadSolicitacaoCPD;
class TfrmImprimeContratoCarne;
namespace report { class Report; }

class TfrmSolicitacaoCPD : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmSolicitacaoCPD(QWidget *parent = nullptr);
    ~TfrmSolicitacaoCPD() override;

    int idContrato = 0;
    QString CPF_Titular;
    bool flPessoaFisica = true;
    int idUltimaVenda = 0;
    bool PermissaoSolicitar = false;
    bool flSolicitacaoUsuario = false;

    QLabel *lblContrato, *lblTitular, *lblFilial, *lblServicos, *lblAdesao, *lblNovoContrato, *lblCiclo;
    QTreeWidget *tvOperacoes;
    QListWidget *lvFiltros;
    QCheckBox *chkSelecionaTodos;
    QPushButton *btnLimparFiltros;
    QTreeWidget *lvSolicitacoes;
    QPushButton *btnOutroContrato, *btnSolicitar;
    QMenu *pmOpcoes;
    QAction *Visualizar1, *AlterarSolicitao1, *ExcluirSolicitao1, *ImprimirAlteracaoContratual1, *ImprimirCarne1, *ImprimirBoleto1,
        *Imprimir2ViaContrato1, *ImprimirTermodeAditivo1;

    // The contract finder (its chosen row; empty when cancelled).
    std::function<QVariantMap()> EscolheContrato;
    // Shows the entry form modally; its result.
    std::function<int(TfrmCadSolicitacaoCPD &)> MostraCadastro;
    // Shows the printing form modally.
    std::function<void(TfrmImprimeContratoCarne &)> MostraImpressao;
    // Shows a report (the preview by default).
    std::function<void(report::Report &)> MostraRelatorio;

    QList<backoffice::LinhaSolicitacao> Solicitacoes;

    void MontaOperacoes();
    void MontaInformacoesContrato();
    void MontaSolicitacoesContrato();
    void LimpaCampos();
    void btnOutroContratoClick();
    void tvOperacoesDblClick();
    void btnSolicitarClick();
    void AlterarSolicitao1Click();
    void Visualizar1Click();
    void ExcluirSolicitao1Click();
    void pmOpcoesPopup();
    void ImprimirCarnBoleto1Click(bool boleto);
    void Imprimir2ViaContrato1Click();
    void ImprimirSolicitao1Click();
    void ImprimirTermodeAditivo1Click();

    // The selected request; null when none.
    const backoffice::LinhaSolicitacao *Selecionada() const;

protected:
    void FormShow() override;

private:
    void abreCadastro(int getOP, const backoffice::LinhaSolicitacao &l);
    void recusa(const QString &mensagem);
    void sincronizaFiltros();
    backoffice::ListaDeTipos m_tipos;
};
