/*
 * Two report screens built on the same base form. Each constructor lays out the filter fields,
 * FormShow fills the lists and default dates, and the view button checks the dates, copies the
 * chosen keys into a filter struct, opens the queries and hands the loaded template to Mostra. The
 * branch lists depend on the keys chosen in the lists above them, so those must be filled first
 * and the branches rebuilt after each change. A list left on its "all" entry gives key 0, which
 * lifts that restriction.
 */
#include "contracts/relatorios/frmImpAdesoes1e2Mensalidade.h"

#include "contracts/relatorios/RelatoriosContratos.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpAdesoes1e2Mensalidade);
QV_REGISTRA_TELA(TfrmImpContratosPlano);

TfrmImpAdesoes1e2Mensalidade::TfrmImpAdesoes1e2Mensalidade(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Adesões, 1ª e 2ª mensalidade pagas"), parent)
{
    edtDtIni = NovaData("edtDtIni", QStringLiteral("Data de Pagamento - Data Inicial:"));
    edtDtFim = NovaData("edtDtFim", QStringLiteral("Data Final:"));
    edtDtAdesao = NovaData("edtDtAdesao", QStringLiteral("Dt. Adesão:"));
    CmbEmpresas = NovaLista("CmbEmpresas", QStringLiteral("Empresa:"));
    cmbFiliaisAdministrativas = NovaLista("cmbFiliaisAdministrativas", QStringLiteral("Filial Administrativa:"));
    cmbFiliais = NovaLista("cmbFiliais", QStringLiteral("Filial:"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    // The activated signal fires only when the user picks an entry, not when code refills the
    // list. FormShow therefore has to call the Monta methods itself.
    connect(CmbEmpresas, QOverload<int>::of(&QComboBox::activated), this, [this] {
        // MontaFiliais reads the key of the administrative-branch list, so that list is rebuilt
        // first.
        MontaFiliaisAdministrativas();
        MontaFiliais();
    });
    connect(cmbFiliaisAdministrativas, QOverload<int>::of(&QComboBox::activated), this, [this] { MontaFiliais(); });
}

void TfrmImpAdesoes1e2Mensalidade::FormShow()
{
    TfrmImpContratoPai::FormShow();
    // Only the payment period gets a default. The adhesion date has to be typed, since
    // btnVisualizarClick stops on a blank one.
    edtDtIni->setText(Hoje());
    edtDtFim->setText(Hoje());
    edtDtIni->setFocus();
    Preenche(CmbEmpresas, contratos::SqlEmpresas(), QStringLiteral("idEmpresa"), QStringLiteral("nmRazaoSocial"),
             QStringLiteral("-- TODAS AS EMPRESAS --"));
    MontaFiliaisAdministrativas();
    MontaFiliais();
}

void TfrmImpAdesoes1e2Mensalidade::MontaFiliaisAdministrativas()
{
    // The 0 is the regional key: this screen has no regional list, so only the company narrows the
    // result.
    PreencheFiliaisAdm(cmbFiliaisAdministrativas, QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATRIVAS --"),
                       0, ui::CbbChaveEscolhida(CmbEmpresas));
}

void TfrmImpAdesoes1e2Mensalidade::MontaFiliais()
{
    PreencheFiliais(cmbFiliais, QStringLiteral("-- TODAS AS FILIAIS --"),
                    ui::CbbChaveEscolhida(cmbFiliaisAdministrativas), 0, ui::CbbChaveEscolhida(CmbEmpresas));
}

void TfrmImpAdesoes1e2Mensalidade::btnVisualizarClick()
{
    contratos::FiltroAdesoes f;
    // The conditions short-circuit: the first bad date shows its message, takes the focus and ends
    // the click, and the later fields are not looked at.
    if (!Data(edtDtIni, QStringLiteral("A Data Inicial digitada é inválida!"), f.inicio) ||
        !Data(edtDtFim, QStringLiteral("A Data Final digitada é inválida!"), f.fim) ||
        !Data(edtDtAdesao, QStringLiteral("A Data de Adesão digitada é inválida!"), f.adesao))
        return;
    f.idEmpresa = ui::CbbChaveEscolhida(CmbEmpresas);
    f.idFilialAdm = ui::CbbChaveEscolhida(cmbFiliaisAdministrativas);
    f.idFilial = ui::CbbChaveEscolhida(cmbFiliais);
    // The guard takes the waiting message down on every way out, including the early return when
    // the template does not load.
    Carregando carregando(QStringLiteral("Gerando visualização...\rAguarde..."));
    // The report receives both queries by address. Declared before r, they are destroyed after it.
    db::Query detalhe, resumo;
    contratos::AbreAdesoes(detalhe, resumo, f);
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("Adesao1e2Mensalidade"), QStringLiteral("frxDBDataset1"), detalhe))
        return;
    r.setDataset(QStringLiteral("frxDBDataset2"), &resumo);
    r.setVariable(QStringLiteral("Periodo"), QStringLiteral("De: ") + edtDtIni->text() + QStringLiteral(" a ") + edtDtFim->text());
    r.setVariable(QStringLiteral("Adesao"), edtDtAdesao->text());
    r.setVariable(QStringLiteral("Empresa"), CmbEmpresas->currentText());
    r.setVariable(QStringLiteral("FilialAdministrativa"), cmbFiliaisAdministrativas->currentText());
    r.setVariable(QStringLiteral("Filial"), cmbFiliais->currentText());
    // Closed by hand so that the waiting message is gone before the preview appears; the guard
    // calls the same close again when the method returns.
    Local->CarregandoFechar();
    Mostra(r);
}

TfrmImpContratosPlano::TfrmImpContratosPlano(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Relatório de Contratos Por Plano"), parent)
{
    cmbRegional = NovaLista("cmbRegional", QStringLiteral("Regional"));
    cmbFiliaisAdministrativas = NovaLista("cmbFiliaisAdministrativas", QStringLiteral("Filial Administrativa"));
    cmbFiliais = NovaLista("cmbFiliais", QStringLiteral("Filial"));
    // The check list goes into the grid of lists, which the base form places above the filter
    // rows, so it shows over the combos created before it.
    clbServicos = NovaCheckList("clbServicos", QStringLiteral("Serviços"), "chkMarcaTodos", &chkMarcaTodos,
                                QStringLiteral("Marca/desmarca todos"));
    EdtDtIni = NovaData("EdtDtIni", QStringLiteral("Adesão Inicial:"));
    EdtDtFim = NovaData("EdtDtFim", QStringLiteral("Adesão Final:"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("&Visualizar"), [this] { btnVisualizarClick(); });
    connect(cmbRegional, QOverload<int>::of(&QComboBox::activated), this, [this] { MontaFiliais(); });
    connect(cmbFiliaisAdministrativas, QOverload<int>::of(&QComboBox::activated), this, [this] { MontaFiliais(); });
    connect(chkMarcaTodos, &QCheckBox::clicked, this, [this](bool b) { MarcaTodos(clbServicos, b); });
}

void TfrmImpContratosPlano::FormShow()
{
    TfrmImpContratoPai::FormShow();
    PreencheRegionais(cmbRegional, QStringLiteral("-- TODAS AS REGIONAIS --"));
    // Filled once with no regional or company restriction. Choosing a regional rebuilds only the
    // branches, which are narrowed by both combos together.
    PreencheFiliaisAdm(cmbFiliaisAdministrativas, QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS --"), 0, 0);
    MontaFiliais();
    PreencheClb(clbServicos, QStringLiteral("select idServico, dsServico from cntServico where flQuorvane and flAtivo"
                                            " order by dsServico"),
                QStringLiteral("idServico"), QStringLiteral("dsServico"));
    EdtDtIni->setText(Hoje());
    EdtDtFim->setText(Hoje());
}

void TfrmImpContratosPlano::MontaFiliais()
{
    PreencheFiliais(cmbFiliais, QStringLiteral("-- TODAS AS FILIAIS --"),
                    ui::CbbChaveEscolhida(cmbFiliaisAdministrativas), ui::CbbChaveEscolhida(cmbRegional), 0);
}

void TfrmImpContratosPlano::btnVisualizarClick()
{
    contratos::FiltroPlanos f;
    if (!Data(EdtDtIni, QStringLiteral("A Data Inicial digitada é inválida!"), f.inicio) ||
        !Data(EdtDtFim, QStringLiteral("A Data Final digitada é inválida!"), f.fim))
        return;
    LeLocaisEscolhidos(f, cmbRegional, cmbFiliaisAdministrativas, cmbFiliais);
    f.servicos = ui::MarcadosClb(clbServicos);
    QStringList descricoes;
    // The names come from the same check marks as the keys, in list order, so the heading names
    // the services used as the filter. Two ticked items A and B print as "A, B".
    for (int i = 0; i < clbServicos->count(); ++i)
        if (clbServicos->item(i)->checkState() == Qt::Checked)
            descricoes << clbServicos->item(i)->text();
    report::Report r;
    // The template is loaded before the query is opened, so a failed load costs no database work.
    if (!Local->CarregaRelatorio(QStringLiteral("ContratosServicos"), r))
        return;
    db::Query qry;
    contratos::AbreContratosPorPlano(qry, f);
    // The SQL can be saved only after the call above, which puts the text into the query.
    Local->SalvaTextoSQL(&qry, QStringLiteral("ContratosServicos.sql"));
    r.setDataset(QStringLiteral("relatorio"), &qry);
    r.setVariable(QStringLiteral("Servicos"),
                  descricoes.isEmpty() ? QStringLiteral("TODOS OS SERVIÇOS") : descricoes.join(QStringLiteral(", ")));
    Mostra(r);
}
