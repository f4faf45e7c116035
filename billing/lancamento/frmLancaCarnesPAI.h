#pragma once
// The plan booklets' launch-line screens (the public one of billing, the preparation one of the booklets):
// the company and branch, the home-collection / payment / adjustment choices, the line's dates and file
// name, the two services lists, the list of lines with its buttons, and the adding of a line. Each screen
// lays its own extra fields and keeps its own line's launch.
#include "billing/lancamento/ListaDeArquivos.h"
#include "core/frmSimples.h"
#include "core/ui/WidgetsQt.h"

#include <QStringList>

class TIntegerEdt;
class TRadioGrupo;

class TfrmLancaCarnesPAI : public TfrmSimples {
public:
    QComboBox *cmbEmpresas, *cmbFiliais, *cmbVevevServico, *cmbMesAniversario;
    QLabel *lblCountFiliais, *lblCountServicoLancar, *lblCountServicoNaoLancar, *lblNnRemessa;
    TRadioGrupo *rdgCobrancaEmDomicilio, *rdgTipoPagamento, *rgAjustarAutomaticamente;
    QLineEdit *EdtDtAdesao, *EdtRefPaga, *EdtVencIni, *EdtVencFim, *EdtAbreviacaoFilial, *EdtExtensao;
    TIntegerEdt *EdtNnAnoCompetencia, *EdtNnRemessa;
    QCheckBox *chbReajusteAniversario, *chbAdesaoComoPagamento, *chbLancaBoletoFuncionario, *chbSalvaQryHalt,
        *ChbTodosNenhum, *ChbTodosNenhumServicosNaoLancar, *chbExibirColunasOcultas;
    QTreeWidget *LsvServicos, *LsvServicosNaoLancar, *LSV;
    QPushButton *btnFIlialAnterior, *btnProximaFilial, *btnIncluir, *btnExcluir, *btnLimpar, *btnLancar;
    billing::TListaDeArquivos *Lista;

    void AtualizaExtensao();

protected:
    explicit TfrmLancaCarnesPAI(QWidget *parent);

    // "Empresa:" and its list at the start of row `r`.
    void montaEmpresa(QGridLayout *g, int r);
    // The home-collection, payment (captioned `pagamento`, choices `tipos`) and adjustment choices in row `r`.
    void montaOpcoes(QGridLayout *g, int &r, const QString &pagamento, const QStringList &tipos);
    // The line's fields in two rows: adhesion, paid month, due dates; then year, remittance number, branch
    // abbreviation and extension, captioned by `rotulos` (adhesion, year, abbreviation, extension).
    void montaCampos(QGridLayout *g, int &r, const QStringList &rotulos);
    // The two services lists and their "Marcar todos/nenhum" rows.
    void montaServicos(QGridLayout *g, int &r);
    // The list's buttons ("&Lançar" captioned `lancar`), "Exibir colunas ocultas", and the list of lines
    // known to the saved settings as `nomeDaLista`.
    void montaLinhas(QGridLayout *g, int &r, const QString &lancar, const QString &nomeDaLista);
    // Shows or hides the services' key columns of the list of lines.
    void mostraIdsOcultos(bool mostrar);
    // The signals every such screen has; "<< Filial" also fills the abbreviation when `anteriorAbreviacao`.
    void ligaSinais(bool anteriorAbreviacao);

    // The branches of company and list `idLista` through the query named `sql`.
    void filiaisDaEmpresa(int idLista, const QString &sql);
    void cliqueFilial();
    // Today's defaults of the line's dates: paid month `mesPago` of `ano`, due dates over the next year.
    void datasPadrao(int ano, int mesPago);
    // Adds the screen's line with the payment column `pagamento`, then moves the choices as `ajusta` says.
    void incluiLinha(const QString &pagamento,
                     billing::OpcoesDaLinha (*ajusta)(billing::OpcoesDaLinha, billing::AjusteAutomatico));

private:
    void moveFilial(int passo, bool atualizaAbreviacao);
};
