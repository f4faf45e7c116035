/*
 * Turns the filter on the screen into one listing and two summary queries, then feeds them to a
 * report preview or a workbook. Both buttons take the same road: LeFiltro validates and reads the
 * widgets, MontaConsultas opens the data into the form's members, and TextosFiltro words the
 * filter for the heading. Those members are shared between runs, so MontaConsultas must come
 * before either output uses them, and a new run replaces what the previous one left. The regional,
 * administrative branch and branch lists depend on one another and are refilled from the top down.
 */
#include "backoffice/cpd/frmImpAcompanhamentoSolicitacoes.h"

#include "backoffice/relatorios/ListasRelatoriosCPD.h"
#include "backoffice/relatorios/PlanilhaAcompanhamento.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"
#include "core/report/RowSource.h"
#include "core/ui/Listas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

QV_REGISTRA_TELA(TfrmImpAcompanhamentoSolicitacoes);

TfrmImpAcompanhamentoSolicitacoes::TfrmImpAcompanhamentoSolicitacoes(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Acompanhamento Solicitações"), parent)
{
    rgTipoData = new QGroupBox(QStringLiteral("Filtrar Por Data De"), this);
    rgTipoData->setObjectName(QStringLiteral("rgTipoData"));
    auto *h = new QHBoxLayout(rgTipoData);
    rbAdesao = new QRadioButton(QStringLiteral("Adesão"), rgTipoData);
    rbAdesao->setObjectName(QStringLiteral("rbAdesao"));
    rbSolicitacao = new QRadioButton(QStringLiteral("Solicitação"), rgTipoData);
    rbSolicitacao->setObjectName(QStringLiteral("rbSolicitacao"));
    h->addWidget(rbAdesao);
    h->addWidget(rbSolicitacao);
    // Radio buttons with the same parent exclude each other, so checking this one is enough to
    // leave rbSolicitacao unchecked.
    rbAdesao->setChecked(true);
    filtros->addRow(rgTipoData);
    EdtDtIni = NovaData("EdtDtIni", QStringLiteral("Data Inicial:"));
    EdtDtFim = NovaData("EdtDtFim", QStringLiteral("Data Final:"));
    cbbRegional = NovaLista("cbbRegional", QStringLiteral("Regional"));
    cbbFilialAdm = NovaLista("cbbFilialAdm", QStringLiteral("Filial Administrativa"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial"));
    CmbGerentes = NovaLista("CmbGerentes", QStringLiteral("Considerar somente Filiais dos Gerentes Comercial"));
    CmbSupervisores = NovaLista("CmbSupervisores", QStringLiteral("Considerar somente Filiais dos Supervisor Vendas"));
    cbbTecnicoVenda = NovaLista("cbbTecnicoVenda", QStringLiteral("Considerar Somente Vendas do Técnico em Vendas"));
    clbTipoSolicitacao = NovaCheckList("clbTipoSolicitacao", QStringLiteral("Tipo de Solicitação"), "chkTodasSolicitacoes",
                                       &chkTodasSolicitacoes, QStringLiteral("Marcar / Desmarcar Todos"));
    clbStatus = NovaCheckList("clbStatus", QStringLiteral("Status Solicitação"), "chkTodosStatus", &chkTodosStatus,
                              QStringLiteral("Marcar / Desmarcar Todos"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    btnExcel = NovoBotao("btnExcel", QStringLiteral("Excel"), [this] { btnExcelClick(); });
    AbrePlanilha = [](office::PastaDeTrabalho &p) { Local->AbreExcel(p); };

    // The activated signal comes from the user's choice and not from filling a combo in code, so
    // refilling cbbFilialAdm does not reach its own handler. That is why both lists are rebuilt
    // here, the administrative branches first because MontaFilial reads their selected key.
    connect(cbbRegional, QOverload<int>::of(&QComboBox::activated), this, [this] {
        MontaFilialAdm();
        MontaFilial();
    });
    connect(cbbFilialAdm, QOverload<int>::of(&QComboBox::activated), this, [this] { MontaFilial(); });
    // The clicked signal answers the user alone: changing this box in code would not mark or
    // unmark the items.
    connect(chkTodasSolicitacoes, &QCheckBox::clicked, this, [this](bool m) { MarcaTodos(clbTipoSolicitacao, m); });
    connect(chkTodosStatus, &QCheckBox::clicked, this, [this](bool m) { MarcaTodos(clbStatus, m); });
}

// Defined here and not in the header, where report::QueryBatches is only forward declared: the
// unique_ptr needs the complete type to destroy it.
TfrmImpAcompanhamentoSolicitacoes::~TfrmImpAcompanhamentoSolicitacoes() = default;

void TfrmImpAcompanhamentoSolicitacoes::FormShow()
{
    TfrmImpContratoPai::FormShow();
    // Only places of active branches of active companies.
    const QString id = QStringLiteral("id"), texto = QStringLiteral("texto"), nome = QStringLiteral("nome");
    // Must be filled before the two calls below, which read its selected key to narrow their own
    // lists.
    Preenche(cbbRegional, backoffice::SqlRegionaisVisiveis(backoffice::SemDesativados::FilialOuEmpresa), id, nome,
             QStringLiteral("--TODAS AS REGIONAIS--"), {{QStringLiteral("usuario"), Local->idUsuario}});
    MontaFilialAdm();
    MontaFilial();
    PreencheClb(clbTipoSolicitacao, cpdrel::SqlTiposAcompanhamento(), id, texto);
    {
        // Clearing the list and setting check states would emit signals for items still being
        // built; the blocker holds them back until this block ends.
        const QSignalBlocker b(clbStatus);
        clbStatus->clear();
        const QList<QPair<int, QString>> status{{cpdrel::kDigitado, QStringLiteral("DIGITADO")},
                                                {cpdrel::kAtendido, QStringLiteral("ATENDIDO")},
                                                {cpdrel::kRejeitado, QStringLiteral("REJEITADO")},
                                                {cpdrel::kAuditado, QStringLiteral("AUDITADO")},
                                                {cpdrel::kConcluidoSemAuditoria, QStringLiteral("CONCLUÍDO SEM AUDITORIA")}};
        for (const auto &s : status) {
            // The list owns the item. Its UserRole data carries the cpdrel status code, so the
            // label can change without touching the code.
            auto *it = new QListWidgetItem(s.second, clbStatus);
            it->setData(Qt::UserRole, s.first);
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        }
    }
    Preenche(CmbGerentes, backoffice::SqlGerentesComerciais(), id, nome, QStringLiteral("-- TODOS OS GECOM --"));
    Preenche(CmbSupervisores, backoffice::SqlSupervisoresVendas(), id, nome, QStringLiteral("-- TODOS OS SUCRE --"));
    Preenche(cbbTecnicoVenda, backoffice::SqlTecnicosVendas(), id, nome, QStringLiteral("-- TODOS OS TÉCNICOS--"));
    // Both ends of the period receive the same day, so an untouched filter covers a single day.
    const QString hoje = DataGuardada().toString(QStringLiteral("dd/MM/yyyy"));
    EdtDtIni->setText(hoje);
    EdtDtFim->setText(hoje);
    rbAdesao->setChecked(true);
}

void TfrmImpAcompanhamentoSolicitacoes::MontaFilialAdm()
{
    // Reads the regional's key at the moment of the call, so it has to run again whenever that
    // choice changes.
    Preenche(cbbFilialAdm, backoffice::SqlFiliaisAdmVisiveis(backoffice::SemDesativados::FilialOuEmpresa), QStringLiteral("id"),
             QStringLiteral("nome"), QStringLiteral("--TODAS AS FILIAIS ADM--"),
             {{QStringLiteral("usuario"), Local->idUsuario}, {QStringLiteral("reg"), ui::CbbChaveEscolhida(cbbRegional)}});
}

void TfrmImpAcompanhamentoSolicitacoes::MontaFilial()
{
    // Depends on two selections, the regional and the administrative branch, and therefore has to
    // run after MontaFilialAdm.
    Preenche(cbbFilial, backoffice::SqlFiliaisVisiveis(backoffice::SemDesativados::FilialOuEmpresa), QStringLiteral("id"),
             QStringLiteral("nome"), QStringLiteral("--TODAS AS FILIAIS --"),
             {{QStringLiteral("usuario"), Local->idUsuario},
              {QStringLiteral("reg"), ui::CbbChaveEscolhida(cbbRegional)},
              {QStringLiteral("fa"), ui::CbbChaveEscolhida(cbbFilialAdm)}});
}

bool TfrmImpAcompanhamentoSolicitacoes::LeFiltro(cpdrel::FiltroAcompanhamento &f)
{
    // The || stops at the first date that fails, so the user gets one message at a time. When the
    // final date is the one that fails, f.inicio may already be filled; callers must drop the
    // filter on false.
    if (!Data(EdtDtIni, QStringLiteral("A data Inicial digitada é inválida!"), f.inicio)
        || !Data(EdtDtFim, QStringLiteral("A data Final digitada é inválida!"), f.fim))
        return false;
    f.idUsuario = Local->idUsuario;
    // One flag carries the choice of date: true filters by request date, false by adhesion date.
    f.porSolicitacao = rbSolicitacao->isChecked();
    LeLocaisEscolhidos(f, cbbRegional, cbbFilialAdm, cbbFilial);
    f.idGecom = ui::CbbChaveEscolhida(CmbGerentes);
    f.idSucre = ui::CbbChaveEscolhida(CmbSupervisores);
    f.idTecnicoVenda = ui::CbbChaveEscolhida(cbbTecnicoVenda);
    f.tipos = ui::MarcadosClb(clbTipoSolicitacao);
    f.status = ui::MarcadosClb(clbStatus);
    return true;
}

void TfrmImpAcompanhamentoSolicitacoes::MontaConsultas(const cpdrel::FiltroAcompanhamento &f)
{
    // Each query's text is kept for diagnosis before it is opened.
    const auto salva = [](const db::ConsultaMontada &c, db::Query &q, const char *passo) {
        // The summary queries stay open after a run, so the earlier result is closed before the
        // statement is replaced.
        q.close();
        q.setSQL(c.sql());
        Local->SalvaTextoSQL(&q, QStringLiteral("AcompanhamentoSolicitacoes_%1.sql").arg(QLatin1String(passo)));
    };
    const auto abre = [&](const db::ConsultaMontada &c, db::Query &q, const char *passo) {
        salva(c, q, passo);
        c.abre(q);
    };
    // The listing, one row per request, reaches the report or the workbook a batch at a time: never held
    // whole. Its cursor is declared and its first batch read here, before the summaries.
    lotesRelatorio.reset();
    const db::ConsultaMontada listagem = cpdrel::ConsultaAcompanhamento(f);
    // Uses salva and not abre because the rows come through lotesRelatorio; qryRelatorio receives
    // just the text, while the bound values go to the batches.
    salva(listagem, qryRelatorio, "MontaRelatorio");
    // make_unique builds the new object before the assignment releases an old one, so without the
    // reset above the batches of two runs would exist side by side.
    lotesRelatorio = std::make_unique<report::QueryBatches>(listagem.sql(), listagem.valores(),
                                                            cpdrel::ChavesAcompanhamento(), 2000);
    lotesRelatorio->seek(0);
    // The same builder serves both summaries: false asks for the counts, true for the values.
    abre(cpdrel::ConsultaResumoAcompanhamento(f, false), qryResumoQtd, "MontaResumoQtd");
    abre(cpdrel::ConsultaResumoAcompanhamento(f, true), qryResumoValor, "MontaResumoValor");
}

QStringList TfrmImpAcompanhamentoSolicitacoes::TextosFiltro() const
{
    // The period's label follows the radio button, so the heading names the same kind of date that
    // LeFiltro put in the filter.
    const QString periodo = rbAdesao->isChecked() ? QStringLiteral("Adesões De: ") : QStringLiteral("Solicitações De: ");
    // The order matters: btnVisualizarClick picks these by position, 0 regional, 1 administrative
    // branch, 2 branch, 3 period. A new text belongs at the end, or those indexes must move with
    // it.
    return {QStringLiteral("Regional: ") + cbbRegional->currentText(),
            QStringLiteral("Filial ADM: ") + cbbFilialAdm->currentText(),
            QStringLiteral("Filial: ") + cbbFilial->currentText(),
            periodo + EdtDtIni->text() + QStringLiteral(" Até ") + EdtDtFim->text()};
}

void TfrmImpAcompanhamentoSolicitacoes::btnVisualizarClick()
{
    cpdrel::FiltroAcompanhamento f;
    if (!LeFiltro(f))
        return;
    // Started after LeFiltro, so an invalid date is reported before the wait notice appears.
    Carregando carregando(QStringLiteral("Gerando visualização...\rAguarde..."));
    MontaConsultas(f);
    report::Report r;
    if (!Local->CarregaRelatorio(QStringLiteral("AcompanhamentoSolicitacoes"), r))
        return;
    // The report is given pointers to the form's members, not to locals, so MontaConsultas must
    // not run again while r is still reading them.
    r.setDataset(QStringLiteral("Analitico"), lotesRelatorio.get());
    r.setDataset(QStringLiteral("ResumoQtd"), &qryResumoQtd);
    r.setDataset(QStringLiteral("ResumoValor"), &qryResumoValor);
    const QStringList t = TextosFiltro();
    r.setVariable(QStringLiteral("Regional"), t.at(0));
    r.setVariable(QStringLiteral("FilialAdm"), t.at(1));
    r.setVariable(QStringLiteral("Filial"), t.at(2));
    r.setVariable(QStringLiteral("Periodo"), t.at(3));
    // Closed explicitly because the Carregando object lives until the method returns, which is
    // after the preview call.
    Local->CarregandoFechar();
    Mostra(r);
}

void TfrmImpAcompanhamentoSolicitacoes::btnExcelClick()
{
    cpdrel::FiltroAcompanhamento f;
    if (!LeFiltro(f))
        return;
    Carregando carregando(QStringLiteral("Gerando planilha...\rAguarde..."));
    MontaConsultas(f);
    office::PastaDeTrabalho pasta;
    // MontaConsultas has just created lotesRelatorio, so it is not null here. The heading texts
    // are passed whole, in the order TextosFiltro gives them.
    cpdrel::MontaPlanilhaAcompanhamento(*lotesRelatorio, qryResumoQtd, qryResumoValor, TextosFiltro(), pasta);
    Local->CarregandoFechar();
    // The workbook is a local passed by reference, so a function put in AbrePlanilha must be done
    // with it before returning.
    AbrePlanilha(pasta);
}
