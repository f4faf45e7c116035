/*
 * Collects the filters for a cash summary by branch, runs the queries the chosen sections need and
 * hands the filled report to a viewer. The constructor builds and wires the widgets, and FormShow
 * must then load the lists, because the branch list is computed from the company, coordinator and
 * administrative branch choices. Each change to one of those choices goes through MontaFiliais
 * again. BtnVisualizarClick turns the screen into one filter object shared by all the queries, so
 * the main page and the summaries cover the same selection. Report pages whose option is off are
 * hidden and their queries are not run.
 */
#include "reports/telas/frmImpCaixaSinteticoPorFilial.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "reports/telas/TelaDoCaixa.h"
#include "reports/cash/SecoesCaixa.h"
#include "reports/cash/SinteticoFilial.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmImpCaixaSinteticoPorFilial);

namespace {

// Walks the list from top to bottom and returns the ids stored under Qt::UserRole for the ticked
// rows. When nomes is given, the texts are appended in the same order, so position i in both
// results is the same row. The caller's list is not cleared first, so it should arrive empty.
QList<int> MarcadosSF(const QListWidget *clb, QStringList *nomes = nullptr)
{
    QList<int> r;
    for (int i = 0; i < clb->count(); ++i)
        if (clb->item(i)->checkState() == Qt::Checked) {
            r << clb->item(i)->data(Qt::UserRole).toInt();
            if (nomes)
                *nomes << clb->item(i)->text();
        }
    return r;
}

} // namespace

// Returns a reference to one function object shared by all instances of the form, so assigning to
// the result replaces the viewer for each later click. While it is empty it tests as false, and
// BtnVisualizarClick falls back to the report's own preview.
std::function<void(report::Report &)> &TfrmImpCaixaSinteticoPorFilial::Visualizador()
{
    static std::function<void(report::Report &)> f;
    return f;
}

TfrmImpCaixaSinteticoPorFilial::TfrmImpCaixaSinteticoPorFilial(QWidget *parent) : TfrmSimples(parent)
{
    // raiz is the dialog's main layout. The widgets below are created without a parent; Qt gives
    // them one when the layout holding them is added to raiz, so a layout that is never added
    // would leave its widgets outside the dialog.
    QVBoxLayout *raiz = IniciaDialogo(QStringLiteral("frmImpCaixaSinteticoPorFilial"), QStringLiteral("Caixa Sintético por Filial"),
                                      QSize(900, 660));
    auto *topo = new QGridLayout;
    topo->addWidget(new QLabel(QStringLiteral("Faturas pagas de:")), 0, 0);
    EdtDtIni = new QLineEdit;
    EdtDtIni->setObjectName(QStringLiteral("EdtDtIni"));
    // The mask accepts digits only and keeps the slashes in place, which matches the dd/MM/yyyy
    // format that BtnVisualizarClick parses. Changing one means changing the other.
    EdtDtIni->setInputMask(QStringLiteral("99/99/9999;_"));
    topo->addWidget(EdtDtIni, 0, 1);
    topo->addWidget(new QLabel(QStringLiteral("Até o dia:")), 0, 2);
    EdtDtFim = new QLineEdit;
    EdtDtFim->setObjectName(QStringLiteral("EdtDtFim"));
    EdtDtFim->setInputMask(QStringLiteral("99/99/9999;_"));
    topo->addWidget(EdtDtFim, 0, 3);
    // Adds one labelled combo per grid row. Label and combo span two columns each, to line up with
    // the four columns of the date row above: linha 2 puts the label in columns 0 and 1 and the
    // combo in 2 and 3.
    auto combo = [&](const char *nome, const QString &rotulo, int linha) {
        auto *c = new QComboBox;
        c->setObjectName(QLatin1String(nome));
        topo->addWidget(new QLabel(rotulo), linha, 0, 1, 2);
        topo->addWidget(c, linha, 2, 1, 2);
        return c;
    };
    CmbEmpresas = combo("CmbEmpresas", QStringLiteral("Considerar somente faturas baixadas na Empresa:"), 1);
    CmbCoordenadores = combo("CmbCoordenadores", QStringLiteral("Considerar somente Filiais do Coordenador:"), 2);
    cbbFuncionario = combo("cbbFuncionario", QStringLiteral("Filtrar por Funcionário (Opcional)"), 3);
    cbbFuncionario->setMaxVisibleItems(12);
    raiz->addLayout(topo);

    auto *listas = new QGridLayout;
    // Builds one column: caption, check list and the box that marks the whole list. The list is
    // the return value, while the box comes back through chb, a reference to the pointer member,
    // so both fields are set by a single call.
    auto lista = [&](const char *nome, const QString &rotulo, const char *nomeMarca, const QString &marca, int coluna,
                     QCheckBox *&chb) {
        auto *l = new QListWidget;
        l->setObjectName(QLatin1String(nome));
        listas->addWidget(new QLabel(rotulo), 0, coluna);
        listas->addWidget(l, 1, coluna);
        chb = new QCheckBox(marca);
        chb->setObjectName(QLatin1String(nomeMarca));
        listas->addWidget(chb, 2, coluna);
        return l;
    };
    clbFiliaisAdministrativas = lista("clbFiliaisAdministrativas", QStringLiteral("Somente faturas baixadas na Filial Administrativa:"),
                                      "chbFiliaisAdministrativas", QStringLiteral("Todas/Nenhuma"), 0, chbFiliaisAdministrativas);
    clbFiliais = lista("clbFiliais", QStringLiteral("Somente faturas baixadas na Filial:"), "chbFiliais",
                       QStringLiteral("Marca todas/nenhuma"), 1, chbFiliais);
    clbUsuario = lista("clbUsuario", QStringLiteral("Somente faturas baixadas Pelo Usuário:"), "chkUsuario",
                       QStringLiteral("Marca todas/nenhuma"), 2, chkUsuario);
    clbContratoFilial = lista("clbContratoFilial", QStringLiteral("Desconsiderar Contratos da Filial"), "chkContratoFilial",
                              QStringLiteral("Marca todas/nenhuma"), 3, chkContratoFilial);
    raiz->addLayout(listas, 1);

    auto *opcoes = new QGridLayout;
    RdbSomenteMensalidades = new QRadioButton(QStringLiteral("Somente Mensalidades"));
    RdbSomenteCartoes = new QRadioButton(QStringLiteral("Somente Cartões"));
    RdbSomenteAdesoes = new QRadioButton(QStringLiteral("Somente Adesões"));
    RdbMensalidadesECartoes = new QRadioButton(QStringLiteral("Mensalidades/Cartões/Adesões"));
    // Radio buttons under the same parent exclude each other, so exactly one starts checked. This
    // one is the unrestricted choice, which becomes type 0 in the filter.
    RdbMensalidadesECartoes->setChecked(true);
    int i = 0;
    for (QRadioButton *r : {RdbSomenteMensalidades, RdbSomenteCartoes, RdbSomenteAdesoes, RdbMensalidadesECartoes})
        opcoes->addWidget(r, 0, i++);
    ChbDispensadas = caixa::NovaCaixa("ChbDispensadas", QStringLiteral("Incluir mensalidades dispensadas (valor pago zero)"));
    chkResumoFilialAdm = caixa::NovaCaixa("chkResumoFilialAdm", QStringLiteral("Exibir resumo por filial administrativa"));
    chkExibirApenasResumo = caixa::NovaCaixa("chkExibirApenasResumo", QStringLiteral("Apenas resumo por filial administrativa"));
    chkResumoServico = caixa::NovaCaixa("chkResumoServico", QStringLiteral("Resumo por serviço"));
    chkResumoPorDia = caixa::NovaCaixa("chkResumoPorDia", QStringLiteral("Resumo por Dia"));
    opcoes->addWidget(ChbDispensadas, 1, 0, 1, 2);
    opcoes->addWidget(chkResumoFilialAdm, 1, 2);
    opcoes->addWidget(chkExibirApenasResumo, 1, 3);
    opcoes->addWidget(chkResumoServico, 2, 0);
    opcoes->addWidget(chkResumoPorDia, 2, 1);
    BtnVisualizar = new QPushButton(QStringLiteral("&Visualizar"));
    BtnVisualizar->setObjectName(QStringLiteral("BtnVisualizar"));
    opcoes->addWidget(BtnVisualizar, 2, 3);
    raiz->addLayout(opcoes);

    // activated is emitted only when the user picks an entry, not when code changes the combo.
    // Filling the combos in FormShow therefore does not reload the branches, and FormShow calls
    // MontaFiliais itself.
    connect(CmbCoordenadores, qOverload<int>(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaFiliais(); }); });
    // The chosen company's text also goes to the list's hint (long names do not fit the combo).
    connect(CmbEmpresas, qOverload<int>(&QComboBox::activated), this, [this] {
        CmbEmpresas->setToolTip(CmbEmpresas->currentText());
        ExecutaAcao([this] { MontaFiliais(); });
    });
    // The ticked administrative branches are part of the branch query, so a single tick here has
    // to refill the branch list.
    connect(clbFiliaisAdministrativas, &QListWidget::itemChanged, this, [this] { ExecutaAcao([this] { MontaFiliais(); }); });
    connect(chbFiliaisAdministrativas, &QCheckBox::clicked, this, [this](bool m) {
        ui::MarcaClb(clbFiliaisAdministrativas, m);
        ExecutaAcao([this] { MontaFiliais(); });
    });
    // clicked reacts to the user and not to setChecked, and these three lists feed no other list,
    // so marking the rows is all that is needed.
    connect(chbFiliais, &QCheckBox::clicked, this, [this](bool m) { ui::MarcaClb(clbFiliais, m); });
    connect(chkUsuario, &QCheckBox::clicked, this, [this](bool m) { ui::MarcaClb(clbUsuario, m); });
    connect(chkContratoFilial, &QCheckBox::clicked, this, [this](bool m) { ui::MarcaClb(clbContratoFilial, m); });
    // The link runs one way and carries both states: ticking "only the summary" ticks the
    // administrative summary too, and unticking it clears that summary. Changing the summary box
    // leaves this one as it is.
    connect(chkExibirApenasResumo, &QCheckBox::toggled, chkResumoFilialAdm, &QCheckBox::setChecked);
    connect(BtnVisualizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { BtnVisualizarClick(); }); });
}

// Packs the two public flags back into the structure the period check expects. They are read at
// the moment of the click, so a value set after FormShow counts.
caixa::LimitesDoPeriodo TfrmImpCaixaSinteticoPorFilial::Limites() const
{
    caixa::LimitesDoPeriodo l;
    l.umDia = RelatorioUmDia;
    l.trintaDias = RelatorioTrintaDia;
    return l;
}

void TfrmImpCaixaSinteticoPorFilial::FormShow()
{
    TfrmSimples::FormShow();
    // The period limits come from the session and are kept in the two flags, from which Limites
    // rebuilds them on each click. The call also receives the date fields, so it belongs before
    // anything that reads them.
    const caixa::LimitesDoPeriodo l =
        caixa::IniciaPeriodo(Local->Sessao(), caixa::DiaDoServidor(*Local), EdtDtIni, EdtDtFim, m_fimSegueInicio);
    RelatorioUmDia = l.umDia;
    RelatorioTrintaDia = l.trintaDias;
    // The branches visible to the current user, bound as an array and shared by the administrative
    // branch and user queries below. An empty array matches no row, so a user without visible
    // branches gets both lists empty.
    const QVariantMap vis = {{QStringLiteral("vis"), db::ArrayDeChaves(caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario))}};
    ui::MontaCbbNaChave(cbbFuncionario,
                        QStringLiteral("select idFuncionario, trim(nmFuncionario) as nm from dbFolha.folFuncionario order by 2"),
                        QStringLiteral("idFuncionario"), QStringLiteral("nm"), QStringLiteral("-- TODOS OS FUNCIONÁRIOS"), 0);
    // Key 0 means no restriction, for coordinators here and for companies below: MontaFiliais
    // compares both keys with 0 in its SQL to switch the condition off.
    ui::MontaCbbNaChave(CmbCoordenadores,
                        QStringLiteral("select K.idCoordenador, trim(P.nmPessoa) as nm from TbgCoordenador K"
                                       " join tbgPessoa P on P.idPessoa = K.idPessoaFisica order by 2"),
                        QStringLiteral("idCoordenador"), QStringLiteral("nm"), QStringLiteral("-- TODOS OS COORDENADORES"), 0);
    ui::MontaCbbNaChave(CmbEmpresas,
                        QStringLiteral("select idEmpresa, trim(nmRazaoSocial) as nm from tbgEmpresa where not flDesativado order by 2"),
                        QStringLiteral("idEmpresa"), QStringLiteral("nm"), QStringLiteral("-- TODAS AS EMPRESAS"), 0);
    caixa::PreencheLista(clbFiliaisAdministrativas,
                         QStringLiteral("select F.idFilialAdministrativa as id, trim(F.nmFilialAdministrativa) as nm from tbgFilialAdministrativa F"
                                        " where not F.flDesativada and F.idFilialAdministrativa in (select FI.idFilialAdministrativa"
                                        " from tbgFilial FI where FI.idFilial = any (cast(:vis as integer[]))) order by 2"),
                         vis);
    // Has to come after the coordinator and company combos and the administrative branch list are
    // filled, because the query reads the current choice of all three.
    MontaFiliais();
    caixa::PreencheLista(clbUsuario,
                         QStringLiteral("select distinct U.idUsuario as id, upper(trim(U.nmLogin)) || ' - ' || U.Usuario as nm from vwUsuario U"
                                        " where U.dtInativo is null and U.idFilial = any (cast(:vis as integer[])) order by 2"),
                         vis);
    // Unlike the other lists, this one is not cut down to the visible branches: it offers each
    // branch with activity 1. Sorting by flDesativada before the name keeps the deactivated
    // branches grouped apart from the others.
    caixa::PreencheLista(clbContratoFilial,
                         QStringLiteral("select F.idFilial as id, trim(F.nmFilial) as nm from tbgFilial F where F.idRamoDeAtividade = 1"
                                        " order by F.flDesativada, 2"));
}

// Reloads the branches that satisfy visibility, coordinator, company and administrative branch
// together. It runs on each change to those filters, so branches ticked one by one do not survive
// a change.
void TfrmImpCaixaSinteticoPorFilial::MontaFiliais()
{
    // "= any" over an empty array is never true, hence the cardinality test, which makes "nothing
    // ticked" mean no restriction. With coordinator 0, company 5 and no administrative branch
    // ticked, the result is the visible branches of company 5.
    caixa::PreencheLista(clbFiliais,
                         QStringLiteral("select F.idFilial as id, trim(F.nmFilial) as nm from tbgFilial F"
                                        " where F.idFilial = any (cast(:vis as integer[])) and (:coord = 0 or F.idCoordenador = :coord)"
                                        " and (:emp = 0 or F.idEmpresa = :emp)"
                                        " and (cardinality(cast(:fa as integer[])) = 0 or F.idFilialAdministrativa = any (cast(:fa as integer[])))"
                                        " order by 2"),
                         {{QStringLiteral("vis"), db::ArrayDeChaves(caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario))},
                          {QStringLiteral("coord"), ui::CbbChaveEscolhida(CmbCoordenadores)},
                          {QStringLiteral("emp"), ui::CbbChaveEscolhida(CmbEmpresas)},
                          {QStringLiteral("fa"), db::ArrayDeChaves(MarcadosSF(clbFiliaisAdministrativas))}});
    // Gives the new rows the state of the mark-all box, so box and list agree after a reload.
    ui::MarcaClb(clbFiliais, chbFiliais->isChecked());
}

// Validates the period first, then queries, fills and shows the report. Each failed check returns
// before any query is opened and puts the focus on the date to correct.
void TfrmImpCaixaSinteticoPorFilial::BtnVisualizarClick()
{
    caixa::FiltroSinteticoFilial f;
    // An incomplete date gives an invalid QDate, and so does an impossible one such as 31/02/2024,
    // so a single isValid test covers both.
    f.inicio = QDate::fromString(EdtDtIni->text(), QStringLiteral("dd/MM/yyyy"));
    if (!f.inicio.isValid()) {
        Local->MSG_OK(QStringLiteral("A data Inicial digitada é inválida!"), true);
        EdtDtIni->setFocus();
        return;
    }
    f.fim = QDate::fromString(EdtDtFim->text(), QStringLiteral("dd/MM/yyyy"));
    if (!f.fim.isValid()) {
        Local->MSG_OK(QStringLiteral("A data Final digitada é inválida!"), true);
        EdtDtFim->setFocus();
        return;
    }
    const caixa::LimitesDoPeriodo l = Limites();
    // Both ends are taken at midnight, so the check compares whole days. Users without a limit
    // skip it. When both flags are set, the message speaks of the one-day limit.
    if (l.limitado() && caixa::PeriodoExcedeLimite(QDateTime(f.inicio, QTime(0, 0)), QDateTime(f.fim, QTime(0, 0)), l)) {
        Local->MSG_OK(RelatorioUmDia ? QStringLiteral("Você está limitado a visualização do período de 1 dia.")
                                     : QStringLiteral("Você está limitado a visualização do período de 30 dia."),
                      true);
        EdtDtIni->setFocus();
        return;
    }
    // Ties the waiting message to a scope: the destructor closes it on normal exit, on the early
    // returns further down and when a query throws.
    struct Carregando {
        Carregando() { Local->MSG_Carregando(QStringLiteral("Gerando visualização...\nAguarde...")); }
        ~Carregando() { Local->CarregandoFechar(); }
    };
    // The report receives pointers to these queries and reads them while it is shown, so they live
    // outside the inner block. Being declared before r, they are also destroyed after it.
    db::Query QRY, QryFilialAdm, QryResumoFilial, QryResumo, qryResumoPorDia, qryResumoPorDiaCoordenador;
    report::Report r;
    {
        Carregando espera;
        QStringList nomes;
        f.filiaisContratoFora = MarcadosSF(clbContratoFilial);
        f.filiais = MarcadosSF(clbFiliais, &nomes);
        // No tick and all ticks both print as all branches. With three branches listed, ticking
        // none or three gives "TODAS AS FILIAIS", while ticking two prints their names separated
        // by a comma.
        const QString nmFiliais = (f.filiais.isEmpty() || f.filiais.size() == clbFiliais->count())
                                      ? QStringLiteral("TODAS AS FILIAIS") : nomes.join(QStringLiteral(", "));
        f.usuarios = MarcadosSF(clbUsuario);
        f.filiaisAdministrativas = MarcadosSF(clbFiliaisAdministrativas);
        f.dispensadas = ChbDispensadas->isChecked();
        // These codes are compared again below to choose the printed caption, so both places must
        // change together. "Somente Adesões" gives 14; the combined option matches none of the
        // tests and gives 0.
        f.tipo = RdbSomenteMensalidades->isChecked() ? 2 : RdbSomenteCartoes->isChecked() ? 3 : RdbSomenteAdesoes->isChecked() ? 14 : 0;
        f.idEmpresa = ui::CbbChaveEscolhida(CmbEmpresas);
        f.idCoordenador = ui::CbbChaveEscolhida(CmbCoordenadores);
        f.idFuncionario = ui::CbbChaveEscolhida(cbbFuncionario);
        f.visiveis = caixa::TSecoesCaixa::FiliaisVisiveis(Local->idUsuario);
        // The total is a member and would otherwise keep the value of the previous click. It stays
        // 0 when only the summary is requested, because the main query is then not opened.
        qtContratosTotal = 0;
        if (!chkExibirApenasResumo->isChecked()) {
            caixa::ConsultaSinteticoFilial(f).abre(QRY);
            for (QRY.first(); !QRY.eof(); QRY.next())
                qtContratosTotal += QRY.fieldByName(QStringLiteral("QtdContratos")).asInteger();
        }
        // Two queries feed the same page, one grouped by administrative branch and one by branch,
        // so they are opened together.
        if (chkResumoFilialAdm->isChecked()) {
            caixa::ConsultaResumoFilialAdm(f).abre(QryFilialAdm);
            caixa::ConsultaResumoFilial(f).abre(QryResumoFilial);
        }
        if (chkResumoServico->isChecked())
            caixa::ConsultaResumoServicos(f).abre(QryResumo);
        if (chkResumoPorDia->isChecked()) {
            caixa::ConsultaResumoPorDia(f).abre(qryResumoPorDia);
            caixa::ConsultaResumoPorDiaCoordenador(f).abre(qryResumoPorDiaCoordenador);
        }
        if (!Local->CarregaRelatorio(QStringLiteral("CaixaSinteticoPorFilial"), r))
            return;
        // All four pages are required, even those about to be hidden, so an incomplete template is
        // reported by page name whatever options are ticked.
        for (const char *p : {"Principal", "ResumoFilialAdm", "Servicos", "PorDia"})
            if (!r.hasPage(QLatin1String(p))) {
                Local->MSG_OK(QStringLiteral("O modelo \"CaixaSinteticoPorFilial\" não tem a página \"%1\".").arg(QLatin1String(p)), true);
                return;
            }
        // Each hide condition mirrors the condition that opened the page's query above. Keep the
        // pairs in step, or a visible page would be bound to a query that was never opened.
        if (chkExibirApenasResumo->isChecked())
            r.hidePage(QStringLiteral("Principal"));
        if (!chkResumoFilialAdm->isChecked())
            r.hidePage(QStringLiteral("ResumoFilialAdm"));
        if (!chkResumoServico->isChecked())
            r.hidePage(QStringLiteral("Servicos"));
        if (!chkResumoPorDia->isChecked())
            r.hidePage(QStringLiteral("PorDia"));
        r.setDataset(QStringLiteral("DatasetFilial"), &QRY);
        r.setDataset(QStringLiteral("ResumoFilialAdm"), &QryFilialAdm);
        r.setDataset(QStringLiteral("ResumoFilial"), &QryResumoFilial);
        r.setDataset(QStringLiteral("Resumo"), &QryResumo);
        r.setDataset(QStringLiteral("ResumoPorDia"), &qryResumoPorDia);
        r.setDataset(QStringLiteral("ResumoPorDiaCoordenador"), &qryResumoPorDiaCoordenador);
        r.setVariable(QStringLiteral("Coordenador"), QStringLiteral("Coordenador: ") + CmbCoordenadores->currentText());
        r.setVariable(QStringLiteral("Empresa"), QStringLiteral("Empresa: ") + CmbEmpresas->currentText());
        r.setVariable(QStringLiteral("Representante"), QStringLiteral("Funcionário: ") + cbbFuncionario->currentText());
        r.setVariable(QStringLiteral("Filiais"), QStringLiteral("Filiais: ") + nmFiliais);
        r.setVariable(QStringLiteral("Periodo"),
                      QStringLiteral("Mensalidades pagas entre ") + EdtDtIni->text() + QStringLiteral(" e ") + EdtDtFim->text());
        r.setVariable(QStringLiteral("Mensalidades"), f.tipo == 2 ? QStringLiteral("Somente mensalidades")
                                                      : f.tipo == 3 ? QStringLiteral("Somente cartões")
                                                      : f.tipo == 14 ? QStringLiteral("Somente adesões")
                                                                     : QStringLiteral("Mensalidades/Cartões/Adesões"));
        r.setVariable(QStringLiteral("Dispensadas"), f.dispensadas ? QStringLiteral("Inclui Dispensadas")
                                                                   : QStringLiteral("Não Inclui Dispensadas"));
        // The template never receives zero: a total of 0, from an empty result or a skipped main
        // query, goes out as 1, and 250 goes out as 250.
        r.setVariable(QStringLiteral("qtContratosTotal"), qtContratosTotal > 0 ? qtContratosTotal : 1);
    }
    // Runs after the inner block has ended, so the waiting message is already closed when the
    // report appears. A custom viewer gets a reference to a local report and must finish with it
    // before returning.
    if (Visualizador())
        Visualizador()(r);
    else
        r.preview(this);
}
