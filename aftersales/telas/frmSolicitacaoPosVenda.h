#pragma once
// "Solicitação Pós Venda": the telemarketing team's work list of the sales with an after-sales record, in
// two lists (the sales to call, and the audits carried over the chat platform). From a row the operator
// opens the audit call (or the follow-up call of a contract-age bucket), changes the status, reads the
// status history, leaves a notification and sends the contract and boleto links.
#include "aftersales/posvenda/ListaPosVenda.h"
#include "aftersales/telas/ListaPosVendaJanela.h"
#include "core/frmSimples.h"

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmSolicitacaoPosVenda : public TfrmSimples, public aftersales::ListaPosVendaJanela {
    Q_OBJECT
    Q_PROPERTY(int idVendaSelecionado MEMBER idVendaSelecionado)
    Q_PROPERTY(int idVendaSelecionadoKickBox MEMBER idVendaSelecionadoKickBox)
public:
    explicit TfrmSolicitacaoPosVenda(QWidget *parent = nullptr);
    ~TfrmSolicitacaoPosVenda() override;

    // The operator's greeting shown first on every show (replaceable).
    std::function<void()> MostraSaudacao;

    int idVendaSelecionado = 0;
    int idVendaSelecionadoKickBox = 0;

    QComboBox *cbbRegional, *cbbFilial, *cbbTempoContrato, *cbbFiltrarPor;
    QLabel *lblDtInicio, *lblDtFim, *lblQuantidade, *lblQuantidadeKinbox;
    QLineEdit *edtDtInicio, *edtDtFim, *edtContrato;
    QPushButton *btnAtualizar, *btnLink, *btnBoletos, *btnAssinatura;
    QTreeWidget *LSV, *LSVKinbox;
    QMenu *PopupMenu1;
    QAction *AlterarStatus1, *HistricoPsVenda1, *InserirNotificao1;

    QList<aftersales::LinhaPosVenda> Linhas, LinhasKinbox;

    void MontaRegionais();
    void MontaFiliais();
    void MontaTempoContrato();
    void MontaStatus();
    void MontaLista();
    void MontaListaKinbox();
    void btnAtualizarClick();
    void cbbFiltrarPorChange();
    void LSVDblClick();
    void LSVKinboxDblClick();
    void AlterarStatus1Click();
    void HistricoPsVenda1Click();
    void InserirNotificao1Click();
    void btnLinkClick();
    void btnBoletosClick();

    // aftersales::ListaPosVendaJanela
    void AtualizaListas() override;
    void SelecionaListView() override;

protected:
    void FormShow() override;

private:
    aftersales::FiltroListaPosVenda Filtro(bool kinbox) const;
    // The rows of the main list or the chat list; the query's text saved first as `arquivoSql`.
    QList<aftersales::LinhaPosVenda> LeLista(bool kinbox, const QString &arquivoSql) const;
    void PreencheLista(QTreeWidget *lista, QLabel *quantidade, const QList<aftersales::LinhaPosVenda> &linhas, bool destacaAtendimento);
    // The row the popup items and buttons work on: the main list's selected row, else the chat list's.
    const aftersales::LinhaPosVenda *LinhaSelecionada() const;
    void btnAssinaturaClick();
    const aftersales::LinhaPosVenda *LinhaDe(const QTreeWidget *lista) const;
    // The list's selected row when the user may audit it; none when nothing is selected or the sale is the
    // user's own (the user told).
    std::optional<aftersales::LinhaPosVenda> LinhaAuditavel(const QTreeWidget *lista) const;
    bool TempoAuditoria() const;
    void AbrePosAtendimento(const aftersales::LinhaPosVenda &l);
};
