/*
 * Gathers the filters of three bulletins, runs the chosen one's queries and shows them as a report
 * preview or, for the first bulletin only, as a workbook. The constructor builds the widgets,
 * FormShow fills them, and rgBoletimClick refits them when another bulletin is picked. Both
 * buttons begin with ChecaFiltros, which turns the widgets into a boletim::Filtro or stops the
 * run. The filter then goes to the statement builders, whose results stay in the member queries
 * for the report or the workbook to read. MontaPosVenda serves both outputs, so it has to run
 * before either one reads its queries.
 */
#include "reports/telas/frmImpBoletimADMNovo.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/ServicosPrograma.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "core/office/Planilha.h"
#include "core/ui/RadioGrupo.h"
#include "reports/boletim/PlanilhaBoletim.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

QV_REGISTRA_TELA(TfrmImpBoletimADMNovo);

// The order of the three captions fixes the bulletin index used everywhere else: 0 and 1 are
// tested in the click handlers, and the base's otica() tests 2. Reordering them would run the
// wrong queries under a caption.
TfrmImpBoletimADMNovo::TfrmImpBoletimADMNovo(QWidget *parent)
    : TfrmImpBoletimBase(QStringLiteral("Boletim ADM NOVO"),
                         {QStringLiteral("Pós-Venda"), QStringLiteral("Pós-Serviço"), QStringLiteral("Pós-Venda Óticas")}, parent)
{
    chkAdesao = new QCheckBox(QStringLiteral("Filtrar Por Data de Adesão"), this);
    chkAdesao->setObjectName(QStringLiteral("chkAdesao"));
    // Ticked before the toggled handler is connected below, so this call does not go through it.
    chkAdesao->setChecked(true);
    filtros->addRow(chkAdesao);
    dtIniAdesao = NovaData("dtIniAdesao", QStringLiteral("Inicio"));
    dtFimAdesao = NovaData("dtFimAdesao", QStringLiteral("Fim"));
    chkAtendimento = new QCheckBox(QStringLiteral("Filtrar Por Data de Atendimento"), this);
    chkAtendimento->setObjectName(QStringLiteral("chkAtendimento"));
    filtros->addRow(chkAtendimento);
    dtIniAtendimento = NovaData("dtIniAtendimento", QStringLiteral("Inicio"));
    dtFimAtendimento = NovaData("dtFimAtendimento", QStringLiteral("Fim"));
    // The attendance box starts unticked and so sends no toggled signal at start-up. Its two dates
    // have to be disabled by hand to match it.
    dtIniAtendimento->setEnabled(false);
    dtFimAtendimento->setEnabled(false);
    // The base leaves rggrupo null until this call, and ChecaFiltros, Variaveis and btnExcelClick
    // all use it without a null test.
    CriaAgrupamento();
    colunasListas = 2;
    // The address of the member goes in so that the "mark all" box is kept in chkTipoVenda, where
    // rgBoletimClick can disable and untick it. The operations list below works the same way.
    clbTipoVenda = NovaCheckListComMarca("clbTipoVenda", QStringLiteral("Tipo Venda"), "chkTipoVenda", &chkTipoVenda,
                                         QStringLiteral("Marcar / Desmar Todos"));
    clbOperacao = NovaCheckListComMarca("clbOperacao", QStringLiteral("Operação"), "chkOperacao", &chkOperacao,
                                        QStringLiteral("Marcar / Desmar Todos"));
    btnVisualiza = NovoBotao("btnVisualiza", QStringLiteral("Visualiza"), [this] { btnVisualizaClick(); });
    btnExcel = NovoBotao("btnExcel", QStringLiteral("Excel"), [this] { btnExcelClick(); });

    connect(rgBoletim, &TRadioGrupo::clicado, this, [this] { ExecutaAcao([this] { rgBoletimClick(); }); });
    connect(chkAdesao, &QCheckBox::toggled, this, [this](bool on) {
        dtIniAdesao->setEnabled(on);
        dtFimAdesao->setEnabled(on);
    });
    connect(chkAtendimento, &QCheckBox::toggled, this, [this](bool on) {
        dtIniAtendimento->setEnabled(on);
        dtFimAtendimento->setEnabled(on);
    });
}

// The static local makes one function object shared by every instance of the screen. It starts
// empty, which btnExcelClick takes as "use Local->AbreExcel". A function assigned through the
// returned reference stays in force for later screens until it is emptied again.
std::function<void(office::PastaDeTrabalho &)> &TfrmImpBoletimADMNovo::AbrePlanilha()
{
    static std::function<void(office::PastaDeTrabalho &)> f;
    return f;
}

// The first date pair defaults to the month so far: if DataGuardada gives 17/05/2024, the fields
// read 01/05/2024 and 17/05/2024. The attendance pair gets no value here. MontaLocais depends on
// the bulletin choice, which the base constructor has already set to 0.
void TfrmImpBoletimADMNovo::FormShow()
{
    TfrmImpContratoPai::FormShow();
    const QDate hoje = DataGuardada();
    dtIniAdesao->setText(QDate(hoje.year(), hoje.month(), 1).toString(QStringLiteral("dd/MM/yyyy")));
    dtFimAdesao->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    MontaLocais();
    MontaTipoVenda();
    MontaOperacoes();
}

// Lists just the sale types flagged for this bulletin. It runs when the screen is shown and not on
// a bulletin change, where rgBoletimClick merely clears the ticks.
void TfrmImpBoletimADMNovo::MontaTipoVenda()
{
    PreencheClb(clbTipoVenda, QStringLiteral("select idTipoVenda, nmTipoVenda from comTipoVenda where flBoletimAdmPosVenda"
                                             " order by nmTipoVenda"),
                QStringLiteral("idTipoVenda"), QStringLiteral("nmTipoVenda"));
}

void TfrmImpBoletimADMNovo::MontaOperacoes()
{
    PreencheClb(clbOperacao, QStringLiteral("select idOperacao, nmOperacao from cpdOperacao order by nmOperacao"),
                QStringLiteral("idOperacao"), QStringLiteral("nmOperacao"));
}

// The places are reloaded first because the optical bulletin takes them from other tables, so keys
// chosen for one structure mean nothing in the other. Sale types, operations and the Excel button
// belong to index 0 alone and are disabled for the rest.
void TfrmImpBoletimADMNovo::rgBoletimClick()
{
    MontaLocais();
    const bool posVenda = rgBoletim->itemIndex() == 0;
    for (QWidget *w : {static_cast<QWidget *>(chkTipoVenda), static_cast<QWidget *>(clbTipoVenda),
                       static_cast<QWidget *>(chkOperacao), static_cast<QWidget *>(clbOperacao),
                       static_cast<QWidget *>(btnExcel)})
        w->setEnabled(posVenda);
    // The same box and date pair serve all three bulletins, and just the caption tells the user
    // which date is being filtered.
    chkAdesao->setText(posVenda ? QStringLiteral("Filtrar Por Data de Adesão")
                       : otica() ? QStringLiteral("Filtrar Por Data da Venda")
                                 : QStringLiteral("Filtrar Por Data da OS"));
    // ChecaFiltros reads both lists even while they are disabled. Without this clearing, ticks
    // left from the first bulletin would still enter the filter, with the user unable to change
    // them. Going back to index 0 does not bring them back.
    if (!posVenda) {
        chkTipoVenda->setChecked(false);
        chkOperacao->setChecked(false);
        MarcaTodos(clbTipoVenda, false);
        MarcaTodos(clbOperacao, false);
    }
}

// Fills f from a blank value, so nothing survives from an earlier run. When it returns false, f is
// already partly filled and periodo is untouched, so callers must give up at once.
bool TfrmImpBoletimADMNovo::ChecaFiltros(boletim::Filtro &f, QString &periodo)
{
    f = {};
    f.idUsuario = Local->idUsuario;
    f.operacoes = ui::MarcadosClb(clbOperacao);
    f.tiposVenda = ui::MarcadosClb(clbTipoVenda);
    // Follows the caption order in CriaAgrupamento: 0 is Regional, 1 Filial Administrativa and 2
    // Filial.
    f.agrupamento = rggrupo->itemIndex();
    LeLocaisEscolhidos(f, cbbRegional, cbbFilialAdm, cbbFilial);
    // Both date pairs travel as typed text with their tick boxes, leaving the parsing and the
    // choice of range to ChecaDatas. The "Segunda" pair is the one whose caption changes with the
    // bulletin.
    boletim::Datas d;
    d.chkAtendimento = chkAtendimento->isChecked();
    d.chkSegunda = chkAdesao->isChecked();
    d.iniAtendimento = dtIniAtendimento->text();
    d.fimAtendimento = dtFimAtendimento->text();
    d.iniSegunda = dtIniAdesao->text();
    d.fimSegunda = dtFimAdesao->text();
    const boletim::Checagem c = boletim::ChecaDatas(d, f);
    if (!c.ok()) {
        Local->MSG_OK(c.mensagem);
        // campo is looked up as a Qt object name, so renaming a date field's object name would
        // stop the focus from reaching it. A name that matches no child leaves the focus where it
        // was.
        if (QWidget *w = findChild<QWidget *>(c.campo))
            w->setFocus();
        return false;
    }
    periodo = c.periodo;
    return true;
}

void TfrmImpBoletimADMNovo::MontaPosVenda(const boletim::Filtro &f)
{
    // The base set's statement goes to the SQL dump; its rows are made once, into the bulletin's table on
    // the server, and each section counts from there.
    const db::ConsultaMontada base = boletim::BasePosVenda(f);
    // qry1 is given its text and values but is not opened here. clearParams drops the values bound
    // by a previous click before the new ones go in.
    qry1.close();
    qry1.setSQL(base.sql());
    qry1.clearParams();
    qry1.bind(base.valores());
    SalvaDiagnosticoSQL(qry1, QStringLiteral("RUZ_BoletimRUZ_MontaQry1.sql"));
    // Has to exist before the first section is built, and to live until the last one is opened,
    // because the builders receive its address. It is made from the same f as the sections, so
    // they all count the same set.
    const boletim::BaseDoBoletim pronta(f);
    AbreConsulta(qryPosVendaTipo, boletim::PosVendaTipo(f, &pronta), QStringLiteral("Ruz_BoletimRUZ_MontaPosVendaTipo.SQL"));
    AbreConsulta(qryPosVendaTipoSolicitacao, boletim::PosVendaTipoSolicitacao(f, &pronta),
                 QStringLiteral("Ruz_BoletimRUZ_MontaPosVendaTipoSolicitacao.SQL"));
    AbreConsulta(qryPosVendaTipoRejeicao, boletim::PosVendaTipoRejeicao(f, &pronta),
                 QStringLiteral("Ruz_BoletimRUZ_MontaPosVendaTipoRejeicao.SQL"));
    AbreConsulta(qryPosVendaMapaSolicitacoes, boletim::PosVendaMapaSolicitacoes(f, &pronta),
                 QStringLiteral("Ruz_BoletimRUZ_MontaPosVendaMapaSolicitacoes.SQL"));
    AbreConsulta(qryPosVendaIntervaloEnvio, boletim::PosVendaIntervaloEnvio(f, &pronta),
                 QStringLiteral("Ruz_BoletimRUZ_MontaPosVendaIntervaloEnvio.SQL"));
    // This section takes just the filter and does not count from the prepared base.
    AbreConsulta(qryPosVendaAuditoriaMotivo, boletim::PosVendaAuditoriaMotivo(f),
                 QStringLiteral("Ruz_BoletimRUZ_MontaPosVendaAuditoriaMotivo.SQL"));
}

void TfrmImpBoletimADMNovo::btnVisualizaClick()
{
    boletim::Filtro f;
    QString periodo;
    if (!ChecaFiltros(f, periodo))
        return;
    report::Report r;
    const int boletim = rgBoletim->itemIndex();
    // The report is given the address of each query, not a copy. The queries are members, so they
    // outlive the local report r.
    const auto liga = [&](const char *nome, db::Query &q) { r.setDataset(QString::fromLatin1(nome), &q); };
    if (boletim == 0) {
        MontaPosVenda(f);
        // A template that fails to load ends the run without a preview. The datasets are attached
        // after the load.
        if (!Local->CarregaRelatorio(QStringLiteral("BoletimPosVendaNovo"), r))
            return;
        liga("PosVendaTipo", qryPosVendaTipo);
        liga("PosVendaTipoSolicitacao", qryPosVendaTipoSolicitacao);
        liga("PosVendaTipoRejeicao", qryPosVendaTipoRejeicao);
        liga("PosVendaMapaSolicitacoes", qryPosVendaMapaSolicitacoes);
        liga("PosVendaIntervaloEnvio", qryPosVendaIntervaloEnvio);
        liga("PosVendaAuditoriaMotivo", qryPosVendaAuditoriaMotivo);
        // The audit-by-category page has no data.
        r.hidePage(QStringLiteral("Page6"));
    } else if (boletim == 1) {
        AbreConsulta(qryPosServicoResumo, boletim::PosServicoResumo(f), QStringLiteral("Ruz_BoletimRUZ_MontaPosServicoResumo.SQL"));
        AbreConsulta(qryPosServicoResumoIndiceInsatisfacao, boletim::PosServicoResumoIndiceInsatisfacao(f),
                     QStringLiteral("Ruz_BoletimRUZ_MontaPosServicoResumoIndiceInsatisfacao.SQL"));
        AbreConsulta(qryPosServicoResumoReclamacaoPorTipo, boletim::PosServicoResumoReclamacaoPorTipo(f),
                     QStringLiteral("Ruz_BoletimRUZ_MontaPosServicoResumoReclamacaoPorTipo.SQL"));
        AbreConsulta(qryPosServicoResumoPorNota, boletim::PosServicoResumoPorNota(f),
                     QStringLiteral("Ruz_BoletimRUZ_MontaPosServicoResumoPorNota.SQL"));
        // The detailed complaints, one row each, reach the report a batch at a time: never held whole.
        const db::ConsultaMontada detalhe = boletim::PosServicoReclamacaoDetalhada(f);
        // This query is filled just for the SQL dump and is not opened. The report's rows come
        // from detalhes, built below from the same statement and values.
        qryPosServicoReclamacaoDetalhada.close();
        qryPosServicoReclamacaoDetalhada.setSQL(detalhe.sql());
        qryPosServicoReclamacaoDetalhada.clearParams();
        qryPosServicoReclamacaoDetalhada.bind(detalhe.valores());
        SalvaDiagnosticoSQL(qryPosServicoReclamacaoDetalhada, QStringLiteral("Ruz_BoletimRUZ_MontaPosServicoReclamacaoDetalhada.SQL"));
        // Kept in a member because the report receives a raw pointer to it. Assigning here frees
        // the batches of the previous run, so a report still reading them must be finished by
        // then.
        detalhes = std::make_unique<report::QueryBatches>(detalhe.sql(), detalhe.valores(), boletim::ChavesReclamacaoDetalhada());
        if (!Local->CarregaRelatorio(QStringLiteral("BoletimPosOSNovo"), r))
            return;
        liga("PosServicoResumo", qryPosServicoResumo);
        liga("PosServicoResumoIndiceInsatisfacao", qryPosServicoResumoIndiceInsatisfacao);
        liga("PosServicoResumoReclamacaoPorTipo", qryPosServicoResumoReclamacaoPorTipo);
        liga("PosServicoResumoPorNota", qryPosServicoResumoPorNota);
        r.setDataset(QStringLiteral("PosServicoReclamacaoDetalhada"), detalhes.get());
    } else {
        AbreConsulta(qryPosVendaOticaResumo, boletim::PosVendaOticaResumo(f), QStringLiteral("Ruz_BoletimRUZ_PosVendaOticaResumo.SQL"));
        AbreConsulta(qryPosVendaOticaPorNota, boletim::PosVendaOticaPorNota(f), QStringLiteral("Ruz_BoletimRUZ_PosVendaOticaPorNota.SQL"));
        AbreConsulta(qryPosVendaOticaFeedback, boletim::PosVendaOticaFeedback(f),
                     QStringLiteral("Ruz_BoletimRUZ_PosVendaOticaFeedback.SQL"));
        if (!Local->CarregaRelatorio(QStringLiteral("BoletimPosVendaOticaNovo"), r))
            return;
        liga("PosVendaOticaResumo", qryPosVendaOticaResumo);
        liga("PosVendaOticaPorNota", qryPosVendaOticaPorNota);
        liga("PosVendaOticaFeedback", qryPosVendaOticaFeedback);
    }
    // The true prints the grouping in upper case, so "Filial" becomes "FILIAL".
    Variaveis(r, periodo, true);
    Mostra(r);
}

// The index is tested here as well as through the disabled button, because MontaPosVenda and the
// sheet builder fit the first bulletin alone.
void TfrmImpBoletimADMNovo::btnExcelClick()
{
    if (rgBoletim->itemIndex() != 0)
        return;
    boletim::Filtro f;
    QString periodo;
    if (!ChecaFiltros(f, periodo))
        return;
    // Declared outside the inner block so that it outlives the waiting notice. The notice ends
    // with the block, before the workbook is opened.
    office::PastaDeTrabalho pasta;
    {
        Carregando c(QStringLiteral("Montando Excel..."));
        MontaPosVenda(f);
        // The heading takes the captions shown on screen, not the keys, and the grouping keeps its
        // normal case, unlike in the report.
        boletim::Cabecalho cab;
        cab.periodo = periodo;
        cab.regional = cbbRegional->currentText();
        cab.filialAdm = cbbFilialAdm->currentText();
        cab.filial = cbbFilial->currentText();
        cab.grupo = rggrupo->botao(rggrupo->itemIndex())->text();
        cab.corSistema = Local->CorSistema;
        boletim::PlanilhaPosVenda(pasta, cab, qryPosVendaTipo, qryPosVendaTipoSolicitacao, qryPosVendaTipoRejeicao,
                                  qryPosVendaIntervaloEnvio, qryPosVendaAuditoriaMotivo, qryPosVendaMapaSolicitacoes);
    }
    if (AbrePlanilha())
        AbrePlanilha()(pasta);
    else
        Local->AbreExcel(pasta);
}
