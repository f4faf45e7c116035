/*
 * Spreads receipts over period columns and sends them to a report or a workbook. It extends the
 * shared filter screen with payment types, flow, comparative and retroactive months; LeOpcoes
 * reads these controls afresh each time, and the handlers use the result to decide whether the
 * preview button is available. Both buttons end in GeraRelatorioEscolhido, which validates,
 * queries the period and perhaps the one a year earlier, and builds three pivots from the rows.
 * The pivots are members, so they remain readable after the run until the next one replaces them.
 */
#include "reports/telas/frmImpReceitasRegionalNovo.h"

#include "core/Local.h"
#include "core/ServicosPrograma.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Listas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

QV_REGISTRA_TELA(TfrmImpReceitasRegionalNovo);

using namespace receita;

// The function-local static is shared by all instances and returned by reference, so a caller can
// assign to it. While nothing is assigned it is empty and tests false, and the workbook goes to
// Local->AbreExcel.
std::function<void(office::PastaDeTrabalho &)> &TfrmImpReceitasRegionalNovo::AbrePlanilha()
{
    static std::function<void(office::PastaDeTrabalho &)> f;
    return f;
}

QString TfrmImpReceitasRegionalNovo::Nomes(const QListWidget *clb, const QString &todos)
{
    QStringList nomes;
    for (int i = 0; i < clb->count(); ++i)
        if (clb->item(i)->checkState() == Qt::Checked)
            nomes << clb->item(i)->text();
    return nomes.isEmpty() || nomes.size() == clb->count() ? todos : nomes.join(QStringLiteral(", "));
}

TfrmImpReceitasRegionalNovo::TfrmImpReceitasRegionalNovo(QWidget *parent)
    : TfrmImpReceitasRegionalPai(QStringLiteral("Receita Regional / Filial Administrativa"), "chkTodosTipoFatura", parent)
{
    clbTipoPagamento = NovaCheckListComMarca("clbTipoPagamento", QStringLiteral("Tipo de Pagamento:"),
                                             "chkTodosTipoPagamento", &chkTodosTipoPagamento,
                                             QStringLiteral("Marcar / Desmarcar Todos"));
    cbbFluxo = NovaLista("cbbFluxo", QStringLiteral("Fluxo"));
    cbbComparativo = NovaLista("cbbComparativo", QStringLiteral("Comparativo"));
    cbbVisualizacao = NovaLista("cbbVisualizacao", QStringLiteral("Visualização"));
    cbbVisualizacao->addItems({QStringLiteral("Analítico"), QStringLiteral("Sintético")});
    // The combo is hidden and disabled, but its current text still goes into the report's
    // "Visualizacao" variable, so its items are needed.
    cbbVisualizacao->setEnabled(false);
    cbbVisualizacao->setVisible(false);
    // Hiding a field does not hide its label in the form layout, so the label is hidden
    // separately. labelForField returns null when the row has none.
    if (QWidget *r = filtros->labelForField(cbbVisualizacao))
        r->setVisible(false);

    grpMensal = new QGroupBox(this);
    grpMensal->setObjectName(QStringLiteral("grpMensal"));
    auto *h = new QHBoxLayout(grpMensal);
    chkMensalRetroativo = new QCheckBox(QStringLiteral("Exibir Comparativo Mensal Retroativo"), grpMensal);
    chkMensalRetroativo->setObjectName(QStringLiteral("chkMensalRetroativo"));
    edtQtdRetroativo = new TIntegerEdt(grpMensal);
    edtQtdRetroativo->setObjectName(QStringLiteral("edtQtdRetroativo"));
    edtQtdRetroativo->setEnabled(false);
    edtQtdRetroativo->setMaximumWidth(60);
    h->addWidget(chkMensalRetroativo);
    h->addWidget(new QLabel(QStringLiteral("Qtd. Meses Retroativo"), grpMensal));
    h->addWidget(edtQtdRetroativo);
    filtros->addRow(QString(), grpMensal);
    grpMensal->setVisible(false);

    btnExcel = NovoBotao("btnExcel", QStringLiteral("&Excel"), [this] { GeraRelatorioEscolhido(true); });
    btnVisualiza = NovoBotao("btnVisualiza", QStringLiteral("&Visualizar"), [this] { GeraRelatorioEscolhido(false); });

    connect(cbbFluxo, QOverload<int>::of(&QComboBox::activated), this, [this] { cbbFluxoChange(); });
    connect(cbbComparativo, QOverload<int>::of(&QComboBox::activated), this, [this] { cbbComparativoChange(); });
    connect(chkMensalRetroativo, &QCheckBox::clicked, this, [this] { chkMensalRetroativoClick(); });
}

// The parent's FormShow comes first because it writes the dates that LeOpcoes reads. The flow
// items carry the keys 1 to 3 as data and must exist before cbbFluxoChange is called. That call is
// made by hand because setCurrentIndex does not emit activated.
void TfrmImpReceitasRegionalNovo::FormShow()
{
    TfrmImpReceitasRegionalPai::FormShow();
    MontaListas(true, clbTipoPagamento);
    cbbFluxo->clear();
    cbbFluxo->addItem(QStringLiteral("Diário"), 1);
    cbbFluxo->addItem(QStringLiteral("Mensal"), 2);
    cbbFluxo->addItem(QStringLiteral("Anual"), 3);
    cbbFluxo->setCurrentIndex(0);
    cbbComparativo->clear();
    cbbComparativo->addItems({QStringLiteral("Não"), QStringLiteral("Sim")});
    cbbComparativo->setCurrentIndex(0);
    cbbFluxoChange();
    AplicaDisponibilidade();
}

// Reads without complaining: text that does not fit dd/MM/yyyy becomes an invalid QDate, which the
// validation has to catch. The flow key is bounded to 1..3 before the cast; an empty combo, whose
// data converts to 0, counts as 1, daily.
Opcoes TfrmImpReceitasRegionalNovo::LeOpcoes() const
{
    Opcoes o;
    o.inicio = QDate::fromString(EdtDtIni->text(), QStringLiteral("dd/MM/yyyy"));
    o.fim = QDate::fromString(EdtDtFim->text(), QStringLiteral("dd/MM/yyyy"));
    o.fluxo = static_cast<Fluxo>(qBound(1, cbbFluxo->currentData().toInt(), 3));
    o.comparativo = cbbComparativo->currentIndex() == 1;
    o.retroativo = chkMensalRetroativo->isChecked();
    o.qtRetroativo = edtQtdRetroativo->Valor();
    return o;
}

// Only the preview button depends on the options; the Excel button is left alone. Every handler
// that changes an option has to call this, or the button keeps the state of the earlier choice.
void TfrmImpReceitasRegionalNovo::AplicaDisponibilidade()
{
    btnVisualiza->setEnabled(VisualizarDisponivel(LeOpcoes()));
}

// The retroactive group belongs to the monthly flow, key 2, so changing the flow always unticks
// its box. setChecked does not emit clicked, hence the direct call to the handler, which disables
// the count field.
void TfrmImpReceitasRegionalNovo::cbbFluxoChange()
{
    edtQtdRetroativo->setValor(0);
    if (chkMensalRetroativo->isChecked()) {
        chkMensalRetroativo->setChecked(false);
        chkMensalRetroativoClick();
    }
    grpMensal->setVisible(cbbFluxo->currentData().toInt() == 2);
    AplicaDisponibilidade();
}

// Puts the count at 4 whether the box was ticked or unticked. GeraRelatorioEscolhido passes the
// count to the filter only while the box is ticked, so the value left in a disabled field does not
// reach the query.
void TfrmImpReceitasRegionalNovo::chkMensalRetroativoClick()
{
    edtQtdRetroativo->setEnabled(chkMensalRetroativo->isChecked());
    edtQtdRetroativo->setValor(4);
    AplicaDisponibilidade();
}

// Availability is refreshed first; if the validation then refuses the choice, MostraFalha may
// return the combo to "Não" and refresh it again.
void TfrmImpReceitasRegionalNovo::cbbComparativoChange()
{
    AplicaDisponibilidade();
    ValidaComparativo();
}

void TfrmImpReceitasRegionalNovo::MostraFalha(const Falha &f)
{
    Local->MSG_OK(f.mensagem);
    switch (f.campo) {
    case Campo::DataInicial: EdtDtIni->setFocus(); break;
    case Campo::DataFinal: EdtDtFim->setFocus(); break;
    case Campo::QtdRetroativo: edtQtdRetroativo->setFocus(); break;
    // A refused comparative goes back to "Não", except when the message mentions "Retroativo";
    // then the choice stays and only the focus moves. setCurrentIndex does not emit activated, so
    // there is no second validation and availability must be refreshed here.
    case Campo::Comparativo:
        if (LeOpcoes().comparativo && !f.mensagem.contains(QStringLiteral("Retroativo"))) {
            cbbComparativo->setCurrentIndex(0);
            AplicaDisponibilidade();
        }
        cbbComparativo->setFocus();
        break;
    }
}

bool TfrmImpReceitasRegionalNovo::ValidaComparativo()
{
    const Opcoes o = LeOpcoes();
    if (!o.comparativo)
        return true;
    // an invalid date is reported by the run, not here
    if (!o.inicio.isValid() || !o.fim.isValid())
        return true;
    // The receita:: prefix is required: inside the class the bare name finds this method, which
    // takes no argument, and hides the function of the namespace.
    if (const auto f = receita::ValidaComparativo(o)) {
        MostraFalha(*f);
        return false;
    }
    return true;
}

bool TfrmImpReceitasRegionalNovo::ValidarCampo()
{
    if (const auto f = receita::ValidarCampo(LeOpcoes())) {
        MostraFalha(*f);
        return false;
    }
    return true;
}

// The options are read once after validation and used throughout, so filter, columns and workbook
// header agree. Carregando stays in scope until the method returns, on whichever path.
void TfrmImpReceitasRegionalNovo::GeraRelatorioEscolhido(bool excel)
{
    if (!ValidarCampo())
        return;
    const Opcoes o = LeOpcoes();
    Carregando c(QStringLiteral("Gerando visualização...\nAguarde..."));
    Filtro f;
    LeChaves(f);
    f.tiposPagamento = ui::MarcadosClb(clbTipoPagamento);
    f.fluxo = o.fluxo;
    f.inicio = o.inicio;
    f.fim = o.fim;
    // A count of 4 reaches the query only with the box ticked and the monthly flow; in any other
    // combination the filter gets 0.
    f.qtRetroativo = o.retroativo && o.fluxo == Fluxo::Mensal ? o.qtRetroativo : 0;
    const Colunas col = MontaColunas(o.inicio, o.fim, o.fluxo, o.retroativo, o.qtRetroativo);
    QStringList rotulos = col.principal;
    if (o.comparativo)
        rotulos += col.comparativo;
    // The copy is taken once the filter is complete, so the comparative period keeps the same keys
    // and flow. A period of 01/03/2024 to 31/03/2024 is compared with 01/03/2023 to 31/03/2023.
    Filtro anterior = f;
    anterior.inicio = o.inicio.addMonths(-12);
    anterior.fim = o.fim.addMonths(-12);
    // The three kinds in one pass over the period (and one over the comparative period); its text is kept
    // under each report query's name.
    db::Query q;
    AbreConsulta(q, ConsultaReceitas(f), QStringLiteral("01_ReceitasTessar_MontaRelatorio_PIVOT_NOVO.sql"));
    SalvaDiagnosticoSQL(q, QStringLiteral("02_ReceitasTessar_MontaResumoTipoFatura_PIVOT_NOVO.sql"));
    SalvaDiagnosticoSQL(q, QStringLiteral("03_ReceitasTessar_MontaResumoTipoPagamento_PIVOT_NOVO.sql"));
    std::array<QVector<LinhaLonga>, 3> linhas = LeLinhasPorTipo(q);
    q.close();
    if (o.comparativo) {
        db::Query qc;
        AbreConsulta(qc, ConsultaReceitas(anterior));
        const std::array<QVector<LinhaLonga>, 3> antes = LeLinhasPorTipo(qc);
        // Earlier rows are appended to the slot of their own kind, so each pivot receives both
        // periods. The comparative labels were added to rotulos under the same condition.
        for (int k = 0; k < 3; ++k)
            linhas[k] += antes[k];
    }
    const auto pivota = [&](Tipo tipo) {
        // The kinds are numbered from 1 and the array from 0, hence the subtraction.
        return std::make_unique<TabelaPivot>(ColunasDoGrupo(tipo), rotulos, linhas[static_cast<int>(tipo) - 1], !excel,
                                             o.comparativo);
    };
    qryRelatorio = pivota(Tipo::Regional);
    qryResumoTipoFatura = pivota(Tipo::TipoFatura);
    qryResumoTipoFaturaTipoPag = pivota(Tipo::TipoFaturaTipoPagamento);
    if (excel) {
        CabecalhoPlanilha cab;
        cab.nmTipoFaturas = Nomes(clbTipoFatura, QStringLiteral("TODOS OS TIPOS DE FATURA"));
        cab.nmRegionais = Nomes(clbRegional, QStringLiteral("TODAS AS REGIONAIS"));
        cab.nmFiliaisAdm = Nomes(clbFilialAdm, QStringLiteral("TODAS AS FILIAIS ADM"));
        cab.nmFiliais = Nomes(clbFilial, QStringLiteral("TODAS AS FILIAIS"));
        cab.fluxo = cbbFluxo->currentText();
        cab.dataInicial = EdtDtIni->text();
        cab.dataFinal = EdtDtFim->text();
        cab.porFilialAdm = f.porFilialAdm;
        cab.opcoes = o;
        office::PastaDeTrabalho pasta;
        MontaExcel(pasta, cab, *qryRelatorio, *qryResumoTipoFatura, *qryResumoTipoFaturaTipoPag);
        if (AbrePlanilha())
            AbrePlanilha()(pasta);
        else
            Local->AbreExcel(pasta);
        // The workbook path ends here, before any report model is loaded.
        return;
    }
    report::Report r;
    if (!Local->CarregaRelatorio(QStringLiteral("ReceitaRegionalNovo"), r))
        return;
    // The report gets raw pointers while the members keep ownership. The pivots must therefore not
    // be rebuilt while the report is still in use.
    r.setDataset(QStringLiteral("Relatorio"), qryRelatorio.get());
    r.setDataset(QStringLiteral("ResumoTipoFatura"), qryResumoTipoFatura.get());
    r.setDataset(QStringLiteral("ResumoTipoFaturaTipoPagamento"), qryResumoTipoFaturaTipoPag.get());
    r.setVariable(QStringLiteral("Periodo"),
                  QStringLiteral("Mensalidades pagas entre %1 e %2").arg(EdtDtIni->text(), EdtDtFim->text()));
    r.setVariable(QStringLiteral("Fluxo"), QStringLiteral("Fluxo: ") + cbbFluxo->currentText());
    r.setVariable(QStringLiteral("Visualizacao"), QStringLiteral("Visualização: ") + cbbVisualizacao->currentText());
    r.setVariable(QStringLiteral("Comparativo"), QStringLiteral("Comparativo: ") + cbbComparativo->currentText());
    r.setVariable(QStringLiteral("Tipo"), TextoAgrupamento());
    Mostra(r);
}
