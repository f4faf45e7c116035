#pragma once
// "Solicitações do Usuário": the sale and contract requests that concern the logged user, with their
// status; a double-click shows an open rejection and offers its revision, hands an attended sale to the
// after-sales audit and opens the printing of the contract and booklet.
#include "backoffice/solicitacao/SolicitacoesUsuario.h"
#include "core/frmSimples.h"

#include <functional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TfrmImprimeContratoCarne;

class TfrmSolicitacoesDoUsuario : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmSolicitacoesDoUsuario(QWidget *parent = nullptr);
    ~TfrmSolicitacoesDoUsuario() override;

    // The after-sales audit call of an attended sale (`idScript` of its branch), installed by the
    // after-sales area; while none is installed the audit question is not asked and the row goes to
    // printing.
    static std::function<void(const backoffice::LinhaSolicitacaoUsuario &, int idScript)> &AtendimentoPosVenda();

    // The forms the double-click opens, shown modally (replaceable).
    std::function<void(int idContrato)> AbreSolicitacaoCPD;
    std::function<void(int idVenda)> AbrePreContrato;
    std::function<void(TfrmImprimeContratoCarne &)> MostraImpressao;

    bool TodosUsuarios = false;
    int idSolicitacao = 0;
    int SortedColumn = 0;
    bool Descending = false;

    QComboBox *CmbRegionais, *cmbFilial, *cmbFiltrarPor;
    QLabel *lblFiltro, *lblAte, *lblQuantidade;
    QLineEdit *edtFiltro, *edtDtAte;
    QGroupBox *rgTipoSolicitacao;
    QButtonGroup *grpTipoSolicitacao;
    QPushButton *btnAtualizar;
    QTreeWidget *LSV;

    QList<backoffice::LinhaSolicitacaoUsuario> Linhas;

    void MontaRegionais();
    void MontaFiliais();
    void MontaOperacoes();
    void MontaQry();
    void btnAtualizarClick();
    void cmbFiltrarPorClick();
    void LSVDblClick();
    void LSVColumnClick(int coluna);

protected:
    void FormShow() override;

private:
    const backoffice::LinhaSolicitacaoUsuario *linhaSelecionada() const;
    void imprime(const backoffice::LinhaSolicitacaoUsuario &l);
    void imprimeVenda(const backoffice::LinhaSolicitacaoUsuario &l);
};
