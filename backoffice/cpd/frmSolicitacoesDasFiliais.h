#pragma once
// "Solicitações das Filiais": the back office's queue of the branches' requests, with its filters, its
// list and the attendance dispatch that hands a request to its printing routine or viewer.
#include "backoffice/atendimento/SolicitacaoAtual.h"
#include "backoffice/cpd/EntregaFila.h"
#include "backoffice/cpd/FilaSolicitacoes.h"
#include "core/frmSimples.h"

#include <QDate>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class TfrmCadastroDeContrato;

namespace cpd {
class TfrmVisualizadorCPD;
class ModeloFila;
}

class TfrmSolicitacoesDasFiliais : public TfrmSimples, public cpd::TFilaDoVisor {
    Q_OBJECT
public:
    explicit TfrmSolicitacoesDasFiliais(QWidget *parent = nullptr);
    ~TfrmSolicitacoesDasFiliais() override;

    // Items of "Filtrar por".
    enum TFiltro { fNaoAtendidas = 0, fAtendidas = 1, fRejeitadas = 2, fTodas = 3, fContrato = 4 };

    // ---- state
    int SortedColumn = 0;
    bool Descending = false;
    int idVevevCartao = 0;                 // the user's memberships in the card groups 49 and 22
    // The request being worked on (its values from the last row loaded) and the attendance time a viewer
    // handed back (Atual.TempoAtendimento).
    atendimento::TSolicitacaoAtual Atual;
    cpd::TLinhasFila Linhas;               // the rows of the last load, in the list's order
    cpd::TFiltroFila FiltroCarregado;      // the filter and order of the last load

    // ---- controls
    QComboBox *CmbRegionais, *cmbFilial, *cmbFiltrarPor;
    QLabel *lblFiltro, *lblAte, *lblQuantidade;
    QLineEdit *edtFiltro, *edtDtAte, *edtDtAdesaoInicioFiltro, *edtDtAdesaoFimFiltro;
    QCheckBox *chkFiltroAdesao, *chbImpressaoRotacionada;
    QGroupBox *rgTipoSolicitacao;
    QButtonGroup *grpTipoSolicitacao;      // ids are the item indexes; the item's operation in its property "idOperacao"
    QPushButton *btnAtender, *btnAtualizar, *btnRejeitar, *btnNaoAtendida;
    QTreeView *LSV;
    cpd::ModeloFila *ModeloLSV;            // the list's rows, shown a page at a time as it is scrolled

    // ---- list and filters
    void MontaRegionais();
    void MontaFiliais();
    void MontaOperacoes();
    void cmbFiltrarPorClick();
    void chkFiltroAdesaoClick();
    void btnAtualizarClick();
    // Loads the list; a non-zero id limits it to that request.
    void MontaQry(int idSolicitacao);
    // Loads the list with a filter and order (Linhas, the list and its count).
    void Carrega(const cpd::TFiltroFila &f);
    // Sorts the list by a column (a second click on it reverses), reading the last load's rows again.
    void LSVColumnClick(int coluna);
    // The item index of the request-kind group, and choosing one (without loading).
    int TipoSolicitacaoIndex() const;
    void SetTipoSolicitacaoIndex(int i);

    // The selected row's values (none when no row is selected).
    std::optional<cpd::TLinhaFila> LinhaSelecionada() const;

    // ---- hand-over to the viewers
    // The filters and position the viewers carry and give back (ReMarcaAtendidaSolicitacao false,
    // idSolicitacao the selected row's, 0 when none).
    cpd::TEntregaFila Entrega() const;
    // Restores the filters and position in the order the queue's own handlers need (branch list refilled
    // for the regional, the filter kind's and adhesion box's layouts applied). Does not load.
    void RestauraFiltros(const cpd::TEntregaFila &e);
    // Steps shared by the routines that hand a request to a viewer: sets the attendance mark, fills the
    // viewer's hand-over fields from the queue (with RemarcaAtendida and the selected request) and keeps
    // the viewer, so that AbreCadastroDeContrato gives it the contract window it opens or reuses. False
    // (the viewer untouched) when the server refused the mark.
    bool EntregaAoVisor(cpd::TfrmVisualizadorCPD *visor, bool RemarcaAtendida);
    // A viewer's close: the request back to this queue (see cpd::TFilaDoVisor).
    void RecebeDeVolta(const cpd::TEntregaFila &e, const QString &tempo) override;
    // The queue a closing viewer gives its request back to: the last one open, or a new one (its show sets
    // its defaults).
    static TfrmSolicitacoesDasFiliais *FilaDeVolta();

    // ---- attendance
    void btnAtenderClick();
    void LSVDblClick();
    // Sets (true) or clears (false) the request's attendance-in-progress mark; a refusal shows the server's
    // reason and gives false, so the attendance stops.
    bool AtendimentoSolicitacao(int idSolicitacao, bool flAtendendo);
    // Opens (or reuses the last open) contract window below a viewer at the given top, on the contract;
    // the viewer last handed over (EntregaAoVisor) owns it for its close.
    TfrmCadastroDeContrato *AbreCadastroDeContrato(int top, int idContrato);

    // The routines of the dispatch, on the selected row.
    void ImprimeCarne(bool RemarcaAtendida);
    void ImprimeCartao(bool RemarcaAtendida);
    void ImprimeContrato(bool RemarcaAtendida);
    void VisualizaPreContrato(bool RemarcaAtendida);
    void VisualizaAlteracaoContratual(bool RemarcaAtendida);
    void VisualizaAditivo(bool RemarcaAtendida);
    void VisualizaAnexoArquivo(bool RemarcaAtendida);
    // Shared end of the viewer routines: hands the selected request to the new viewer, loads it (monta),
    // places it at the top left (with the height given, when above 0) and the request's contract window
    // below it at topoContrato; then the queue closes.
    void AbreVisor(cpd::TfrmVisualizadorCPD *visor, bool RemarcaAtendida, const std::function<void()> &monta,
                   int altura, int topoContrato);

    // Records the current request (Atual) as attended; undoes the selected row's attendance.
    void MarcarComoAtendida();
    void btnNaoAtendidaClick();
    // "Rejeitar ou visualizar rejeições": installed by the rejection screen's area; a message while none is.
    static std::function<void(TfrmSolicitacoesDasFiliais &)> &RejeicaoSolicitacao();

    // Moves the window (its MDI frame when it has one).
    void Posiciona(int left, int top);
    QPoint Posicao() const;

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<cpd::TfrmVisualizadorCPD> m_visor;
};
