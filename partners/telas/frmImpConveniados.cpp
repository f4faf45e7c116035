/*
 * Shows the filter windows of the partner network's reports and opens each report with what the
 * user picked. A window's constructor creates its fields, FormShow fills them, and the button
 * handler gathers the chosen keys and hands Visualiza a callback that opens the queries. Visualiza
 * then loads the model over those queries, sets its texts and shows it. The period reports add a
 * layer that reads and checks a shared filter before any query runs. Throughout, key 0 stands for
 * a list's "all" entry and for a list the window does not have.
 */
#include "partners/telas/frmImpConveniados.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "partners/convenios/RelatoriosConveniados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace conveniados;

// The two base classes, TfrmImpConveniadosPai and TfrmImpPeriodoConveniados, are not registered;
// only the windows built on them are.
QV_REGISTRA_TELA(TfrmImpListaServicos);
QV_REGISTRA_TELA(TfrmRelConveniadosClassificacao);
QV_REGISTRA_TELA(TfrmImpAtendimentos);
QV_REGISTRA_TELA(TfrmImpAtendimentoConveniadosLogin);
QV_REGISTRA_TELA(TfrmImpGuiasGeradas);
QV_REGISTRA_TELA(TfrmImpListaVisitaConveniados);
QV_REGISTRA_TELA(TfrmImpConveniadosCadastrado);
QV_REGISTRA_TELA(TfrmImpListaDeProfissionais);

namespace {

// The state is optional: with the left join and coalesce, a city without one still reads "Name -
// ", where a null would blank the whole text. The rtrim removes trailing padding before the dash.
const QString kCidades = QStringLiteral(
    "select C.idCidade, rtrim(C.nmCidade) || ' - ' || coalesce(E.sgEstado, '') as nmCidade"
    "  from tbgCidade C left join tbgEstado E on E.idEstado = C.idEstado order by C.nmCidade, E.sgEstado");
const QString kConveniados = QStringLiteral("select idConveniado, nmConveniado from conConveniado order by nmConveniado");

// Returns the keys stored under Qt::UserRole of the ticked items, in list order, and an empty list
// when nothing is ticked. Whoever fills such a list must store an integer key there.
QList<int> marcados(const QListWidget *clb)
{
    QList<int> l;
    for (int i = 0; i < clb->count(); ++i)
        if (clb->item(i)->checkState() == Qt::Checked)
            l << clb->item(i)->data(Qt::UserRole).toInt();
    return l;
}

} // namespace

void TfrmImpConveniadosPai::Visualiza(const QString &modelo, const QString &dataset, const QString &aguarde, const Abertura &abre,
                                      bool comResumo, const std::function<void(report::Report &)> &variaveis)
{
    // The report works on these two queries, so they are declared before `r`: locals are destroyed
    // in reverse order, and the report goes first.
    db::Query principal, resumo;
    if (aguarde.isEmpty()) {
        abre(principal, resumo);
    } else {
        // `c` lives only to the closing brace, so the notice covers the opening of the queries and
        // is gone before the model is loaded and shown, also when `abre` throws.
        Carregando c(aguarde);
        abre(principal, resumo);
    }
    report::Report r;
    // A model that fails to load ends the action here without a preview, although its queries have
    // already been opened.
    if (!CarregaModelo(r, modelo, dataset, principal))
        return;
    // The summary is attached under the fixed name "Resumo", which the model must use too. A
    // caller whose callback opens `resumo` has to pass `comResumo` as true, or the report never
    // receives it.
    if (comResumo)
        r.setDataset(QStringLiteral("Resumo"), &resumo);
    if (variaveis)
        variaveis(r);
    Mostra(r);
}

// ---------------------------------------------------------------- services offered

TfrmImpListaServicos::TfrmImpListaServicos(QWidget *parent) : TfrmImpConveniadosPai(QStringLiteral("Imprimir Lista de Serviços"), parent)
{
    setObjectName(QStringLiteral("frmImpListaServicos"));
    cbbCidade = NovaLista("cbbCidade", QStringLiteral("Cidade:"));
    cbbBairro = NovaLista("cbbBairro", QStringLiteral("Bairro:"));
    cbbRegional = NovaLista("cbbRegional", QStringLiteral("Regional:"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial:"));
    clbServicos = NovaCheckListComMarca("clbServicos", QStringLiteral("Serviços:"), "chkTodos", &chkTodos,
                                        QStringLiteral("Marca/desmarca todos"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("&Visualizar"), [this] { btnVisualizarClick(); });
    // activated fires only for a choice made by the user, so filling the lists in FormShow does
    // not set off these refills. Choosing a city replaces the district list, which also discards
    // the district chosen before.
    connect(cbbCidade, QOverload<int>::of(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            Preenche(cbbBairro, QStringLiteral("select idBairro, nmBairro from tbgBairro where idCidade = :c order by nmBairro"),
                     QStringLiteral("idBairro"), QStringLiteral("nmBairro"), QStringLiteral("-- TODOS OS BAIRROS--"),
                     {{QStringLiteral("c"), ui::CbbChaveEscolhida(cbbCidade)}});
        });
    });
    // A regional limits the branch list to its own branches; key 0 asks for those of all
    // regionals.
    connect(cbbRegional, QOverload<int>::of(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] { PreencheFiliaisVisiveis(cbbFilial, QStringLiteral("-- TODAS AS FILIAIS --"), ui::CbbChaveEscolhida(cbbRegional), 0); });
    });
}

void TfrmImpListaServicos::FormShow()
{
    TfrmImpConveniadosPai::FormShow();
    Preenche(cbbCidade, kCidades, QStringLiteral("idCidade"), QStringLiteral("nmCidade"), QStringLiteral("-- TODAS AS CIDADES --"));
    // "where false" returns no rows, so the district list offers just its "all" entry until a city
    // is chosen.
    Preenche(cbbBairro, QStringLiteral("select idBairro, nmBairro from tbgBairro where false"), QStringLiteral("idBairro"),
             QStringLiteral("nmBairro"), QStringLiteral("-- TODOS OS BAIRROS--"));
    PreencheRegionaisVisiveis(cbbRegional, QStringLiteral("-- TODAS AS REGIONAIS --"));
    PreencheFiliaisVisiveis(cbbFilial, QStringLiteral("-- TODAS AS FILIAIS --"), 0, 0);
    PreencheClb(clbServicos, QStringLiteral("select idServico, nmServico from conServico order by nmServico"),
                QStringLiteral("idServico"), QStringLiteral("nmServico"));
}

void TfrmImpListaServicos::btnVisualizarClick()
{
    FiltroListaServicos f;
    f.idCidade = ui::CbbChaveEscolhida(cbbCidade);
    f.idBairro = ui::CbbChaveEscolhida(cbbBairro);
    f.idRegional = ui::CbbChaveEscolhida(cbbRegional);
    f.idFilial = ui::CbbChaveEscolhida(cbbFilial);
    f.servicos = marcados(clbServicos);
    f.idUsuarioLogado = Local->idUsuario;
    // The callback captures `f` by reference, which holds because Visualiza calls it before
    // returning. List and summary are opened with the same filter, so both describe the same
    // selection.
    Visualiza(QStringLiteral("ListaServicosConvenio"), QStringLiteral("frxDBDataset1"), QStringLiteral("Gerando visualização...\nAguarde..."),
              [&f](db::Query &lista, db::Query &resumo) {
                  AbreListaServicos(lista, f);
                  AbreResumoServicos(resumo, f);
              },
              true);
}

// ---------------------------------------------------------------- classification

TfrmRelConveniadosClassificacao::TfrmRelConveniadosClassificacao(QWidget *parent)
    : TfrmImpConveniadosPai(QStringLiteral("Classificação Conveniados"), parent)
{
    setObjectName(QStringLiteral("frmRelConveniadosClassificacao"));
    clbClassificacao = NovaCheckListComMarca("clbClassificacao", QStringLiteral("Classificações no Relatório:"), "chkTodos",
                                             &chkTodos, QStringLiteral("Seleciona todas/nenhuma"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("&Visualizar"), [this] { btnVisualizarClick(); });
}

void TfrmRelConveniadosClassificacao::FormShow()
{
    TfrmImpConveniadosPai::FormShow();
    // The window can be shown again, so the list is emptied first; otherwise the six entries would
    // repeat. Earlier ticks are lost with it.
    clbClassificacao->clear();
    const QStringList nomes{QStringLiteral("Sem Estrelas"), QStringLiteral("1 Estrela"), QStringLiteral("2 Estrelas"),
                            QStringLiteral("3 Estrelas"), QStringLiteral("4 Estrelas"), QStringLiteral("5 Estrelas")};
    // The position is the key: "Sem Estrelas" stores 0 and "3 Estrelas" stores 3, and these
    // numbers go to the query. Reordering `nomes` or inserting an entry would change which
    // classification each label selects.
    for (int i = 0; i < nomes.size(); ++i) {
        auto *it = new QListWidgetItem(nomes.at(i), clbClassificacao);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state, so this is needed even for an
        // unticked one.
        it->setCheckState(Qt::Unchecked);
        it->setData(Qt::UserRole, i);
    }
}

void TfrmRelConveniadosClassificacao::btnVisualizarClick()
{
    const QList<int> classes = marcados(clbClassificacao);
    // At least one classification is required; with none ticked the user gets the message and no
    // query is opened.
    if (classes.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Você deve escolher pelo menos uma classificação."), true);
        clbClassificacao->setFocus();
        return;
    }
    // This model has no summary: the callback ignores its second query, and `comResumo` keeps its
    // default of false.
    Visualiza(QStringLiteral("ConveniadosClassificacao"), QStringLiteral("RelatorioClassificacao"),
              QStringLiteral("Gerando visualização...\nAguarde..."),
              [&classes](db::Query &q, db::Query &) { AbreClassificacao(q, classes, Local->idUsuario); });
}

// ---------------------------------------------------------------- period reports

TfrmImpPeriodoConveniados::TfrmImpPeriodoConveniados(const QString &titulo, QWidget *parent) : TfrmImpConveniadosPai(titulo, parent) {}

// The lists are filled here and not in the constructor because the child's constructor creates
// them, after this class's own has finished.
void TfrmImpPeriodoConveniados::FormShow()
{
    TfrmImpConveniadosPai::FormShow();
    PreencheListas();
}

void TfrmImpPeriodoConveniados::NovaFilial(const QString &rotulo, const QString &todos, bool comConveniado)
{
    cbbFilial = NovaLista("cbbFilial", rotulo);
    cbbFilial->setProperty("todos", todos);
    if (comConveniado)
        cbbConveniado = NovaLista("cbbConveniado", QStringLiteral("Conveniado"));
}

void TfrmImpPeriodoConveniados::NovoUsuario(const QString &rotulo, const QString &todos)
{
    cbbUsuario = NovaLista("cbbUsuario", rotulo);
    cbbUsuario->setProperty("todos", todos);
}

// Unlike the lists, the period is not optional. PreencheListas and LeFiltro use both dates without
// a null check, so every child's constructor must call this.
void TfrmImpPeriodoConveniados::NovoPeriodo(const QString &rotuloDe)
{
    edtDe = NovaData("edtDe", rotuloDe);
    edtAte = NovaData("edtAte", QStringLiteral("Até:"));
}

// Reads the filter first and stops when a date is invalid, before any query is opened. The
// three-argument callback is then wrapped into the two-argument form Visualiza expects, with `f`
// supplied from this call's stack; that works because Visualiza calls it before returning.
void TfrmImpPeriodoConveniados::VisualizaPeriodo(const QString &modelo, const QString &dataset, const QString &aguarde,
                                                 const AberturaDoPeriodo &abre, bool comResumo,
                                                 const std::function<void(report::Report &)> &variaveis)
{
    FiltroPeriodo f;
    if (!LeFiltro(f))
        return;
    Visualiza(modelo, dataset, aguarde, [&](db::Query &principal, db::Query &resumo) { abre(principal, resumo, f); }, comResumo, variaveis);
}

// Needs both the branch and the partner list, so only windows that called NovaFilial with
// `comConveniado` true may use it. It prints the visible entry, so with no choice made the report
// shows the "all" text.
void TfrmImpPeriodoConveniados::TextosFilialConveniado(report::Report &r) const
{
    r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + cbbFilial->currentText());
    r.setVariable(QStringLiteral("Conveniado"), QStringLiteral("Conveniado: ") + cbbConveniado->currentText());
    r.setVariable(QStringLiteral("Periodo"), Periodo(QStringLiteral("Período De: ")));
}

// Fills the lists the child created and skips the null ones. It runs on every show, so the dates
// go back to today each time; a child wanting another period must set it after the base FormShow.
void TfrmImpPeriodoConveniados::PreencheListas()
{
    if (cbbCidade)
        Preenche(cbbCidade, kCidades, QStringLiteral("idCidade"), QStringLiteral("nmCidade"), QStringLiteral("-- TODAS AS CIDADES --"));
    if (cbbFilial)
        PreencheFiliaisVisiveis(cbbFilial, cbbFilial->property("todos").toString(), 0, 0);
    if (cbbConveniado)
        Preenche(cbbConveniado, kConveniados, QStringLiteral("idConveniado"), QStringLiteral("nmConveniado"),
                 QStringLiteral("-- TODOS OS CONVENIADOS--"));
    // Only users without an inactivation date are offered.
    if (cbbUsuario)
        Preenche(cbbUsuario, QStringLiteral("select idUsuario, Usuario from vwUsuario where dtInativo is null order by Usuario"),
                 QStringLiteral("idUsuario"), QStringLiteral("Usuario"), cbbUsuario->property("todos").toString());
    edtDe->setText(Hoje());
    edtAte->setText(Hoje());
}

bool TfrmImpPeriodoConveniados::LeFiltro(FiltroPeriodo &f)
{
    // The || stops at the first bad date, so the final date is not examined while the initial one
    // is invalid. On false `f` may be partly filled and must not be used.
    if (!Data(edtDe, QStringLiteral("ATENÇÃO! A data Inicial é inválida!"), f.de)
        || !Data(edtAte, QStringLiteral("ATENÇÃO! A data Final é inválida!"), f.ate))
        return false;
    // A missing list and a list left on "all" both yield 0, so the queries need not know which
    // lists a window has.
    f.idCidade = cbbCidade ? ui::CbbChaveEscolhida(cbbCidade) : 0;
    f.idFilial = cbbFilial ? ui::CbbChaveEscolhida(cbbFilial) : 0;
    f.idConveniado = cbbConveniado ? ui::CbbChaveEscolhida(cbbConveniado) : 0;
    f.idUsuario = cbbUsuario ? ui::CbbChaveEscolhida(cbbUsuario) : 0;
    f.idUsuarioLogado = Local->idUsuario;
    return true;
}

// Joins the prefix and the two dates as typed. The reports call it after LeFiltro has accepted
// both fields.
QString TfrmImpPeriodoConveniados::Periodo(const QString &prefixo) const
{
    return prefixo + edtDe->text() + QStringLiteral(" Até ") + edtAte->text();
}

TfrmImpAtendimentos::TfrmImpAtendimentos(QWidget *parent)
    : TfrmImpPeriodoConveniados(QStringLiteral("Atendimentos dos Conveniados"), parent)
{
    setObjectName(QStringLiteral("frmImpAtendimentos"));
    NovaFilial(QStringLiteral("Filial"), QStringLiteral("--TODAS AS FILIAIS--"), true);
    NovoPeriodo(QStringLiteral("De:"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("&Visualizar"), [this] { btnVisualizarClick(); });
}

void TfrmImpAtendimentos::btnVisualizarClick()
{
    // One query feeds this report; the unnamed parameter is the summary, which stays unopened and
    // is not attached.
    VisualizaPeriodo(QStringLiteral("AtendimentosRealizados"), QStringLiteral("Atendimentos"), QStringLiteral("Gerando visualização...\nAguarde..."),
                     [](db::Query &q, db::Query &, const FiltroPeriodo &f) { AbreAtendimentos(q, f); }, false,
                     [this](report::Report &r) { TextosFilialConveniado(r); });
}

TfrmImpAtendimentoConveniadosLogin::TfrmImpAtendimentoConveniadosLogin(QWidget *parent)
    : TfrmImpPeriodoConveniados(QStringLiteral("Atendimento Conveniados Por Login"), parent)
{
    setObjectName(QStringLiteral("frmImpAtendimentoConveniadosLogin"));
    NovaFilial(QStringLiteral("Filial"), QStringLiteral("--TODAS AS FILIAIS--"), true);
    NovoPeriodo(QStringLiteral("De:"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("&Visualizar"), [this] { btnVisualizarClick(); });
}

void TfrmImpAtendimentoConveniadosLogin::btnVisualizarClick()
{
    // Detail and summary share one filter so that their figures cover the same period. No text
    // callback is passed, and Visualiza skips that step when it is empty.
    VisualizaPeriodo(QStringLiteral("AtendimentosRealizadosLogin"), QStringLiteral("Analitico"), QStringLiteral("Gerando Visualização...\nAguarde..."),
                     [](db::Query &analitico, db::Query &resumo, const FiltroPeriodo &f) {
                         AbreAtendimentosLoginAnalitico(analitico, f);
                         AbreAtendimentosLoginResumo(resumo, f);
                     },
                     true);
}

TfrmImpGuiasGeradas::TfrmImpGuiasGeradas(QWidget *parent)
    : TfrmImpPeriodoConveniados(QStringLiteral("Impressão de Guias Geradas"), parent)
{
    setObjectName(QStringLiteral("frmImpGuiasGeradas"));
    NovaFilial(QStringLiteral("Filial"), QStringLiteral("--TODAS AS FILIAIS--"), true);
    NovoPeriodo(QStringLiteral("De:"));
    btnAnalitico = NovoBotao("btnAnalitico", QStringLiteral("Rel. Analítico"), [this] { btnAnaliticoClick(); });
    btnSintetico = NovoBotao("btnSintetico", QStringLiteral("Rel. Sintético"), [this] { btnSinteticoClick(); });
}

void TfrmImpGuiasGeradas::btnAnaliticoClick()
{
    // The empty wait text makes Visualiza open the query without a notice. The other button
    // differs only in model, dataset name and query; filter and texts are the same.
    VisualizaPeriodo(QStringLiteral("GuiasGeradasAnalitico"), QStringLiteral("Analitico"), QString(),
                     [](db::Query &q, db::Query &, const FiltroPeriodo &f) { AbreGuiasAnalitico(q, f); }, false,
                     [this](report::Report &r) { TextosFilialConveniado(r); });
}

void TfrmImpGuiasGeradas::btnSinteticoClick()
{
    VisualizaPeriodo(QStringLiteral("GuiasGeradasSintetico"), QStringLiteral("Sintetico"), QString(),
                     [](db::Query &q, db::Query &, const FiltroPeriodo &f) { AbreGuiasSintetico(q, f); }, false,
                     [this](report::Report &r) { TextosFilialConveniado(r); });
}

TfrmImpListaVisitaConveniados::TfrmImpListaVisitaConveniados(QWidget *parent)
    : TfrmImpPeriodoConveniados(QStringLiteral("Impressão da lista de Visita"), parent)
{
    setObjectName(QStringLiteral("frmImpListaVisitaConveniados"));
    cbbCidade = NovaLista("cbbCidade", QStringLiteral("Cidade:"));
    NovaFilial(QStringLiteral("Filial:"), QStringLiteral("-- TODAS AS FILIAIS --"), false);
    NovoUsuario(QStringLiteral("Usuário Visita:"), QStringLiteral("-- TODOS OS USUÁRIOS --"));
    NovoPeriodo(QStringLiteral("Visitas De"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("&Visualizar"), [this] { btnVisualizarClick(); });
}

void TfrmImpListaVisitaConveniados::btnVisualizarClick()
{
    // The texts are set here and not through TextosFilialConveniado, because this window has no
    // partner list and that method would read a null pointer.
    VisualizaPeriodo(QStringLiteral("HistoricoVisitaConveniado"), QStringLiteral("Relatorio"), QString(),
                     [](db::Query &q, db::Query &, const FiltroPeriodo &f) { AbreVisitas(q, f); }, false, [this](report::Report &r) {
                         r.setVariable(QStringLiteral("Cidade"), QStringLiteral("Cidade: ") + cbbCidade->currentText());
                         r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + cbbFilial->currentText());
                         r.setVariable(QStringLiteral("Agente"), QStringLiteral("Agente: ") + cbbUsuario->currentText());
                         r.setVariable(QStringLiteral("Periodo"), Periodo(QStringLiteral("Vistas De: ")));
                     });
}

TfrmImpConveniadosCadastrado::TfrmImpConveniadosCadastrado(QWidget *parent)
    : TfrmImpPeriodoConveniados(QStringLiteral("Lista de Conveniados Cadastros"), parent)
{
    setObjectName(QStringLiteral("frmImpConveniadosCadastrado"));
    NovaFilial(QStringLiteral("Filial"), QStringLiteral("--TODAS AS FILIAIS--"), false);
    NovoUsuario(QStringLiteral("Usuário"), QStringLiteral("-- TODOS OS USUÁRIOS--"));
    NovoPeriodo(QStringLiteral("De:"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("&Visualizar"), [this] { btnVisualizarClick(); });
}

void TfrmImpConveniadosCadastrado::FormShow()
{
    // The base call comes first because it sets both dates to today; the lines below then replace
    // them with the whole month of DataGuardada().
    TfrmImpPeriodoConveniados::FormShow();
    const QDate d = DataGuardada();
    edtDe->setText(QDate(d.year(), d.month(), 1).toString(QStringLiteral("dd/MM/yyyy")));
    // daysInMonth supplies the last day, leap years included: any day in April gives the 1st to
    // the 30th.
    edtAte->setText(QDate(d.year(), d.month(), d.daysInMonth()).toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrmImpConveniadosCadastrado::btnVisualizarClick()
{
    VisualizaPeriodo(QStringLiteral("ConveniadosCadastrado"), QStringLiteral("Analitico"), QStringLiteral("Gerando Visualização...\nAguarde..."),
                     [](db::Query &analitico, db::Query &resumo, const FiltroPeriodo &f) {
                         AbreCadastradosAnalitico(analitico, f);
                         AbreCadastradosResumo(resumo, f);
                     },
                     true, [this](report::Report &r) {
                         r.setVariable(QStringLiteral("Periodo"), Periodo(QStringLiteral("Período De ")));
                         r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + cbbFilial->currentText());
                         r.setVariable(QStringLiteral("Pessoa"), QStringLiteral("Usuário: ") + cbbUsuario->currentText());
                     });
}

// ---------------------------------------------------------------- professionals

TfrmImpListaDeProfissionais::TfrmImpListaDeProfissionais(QWidget *parent)
    : TfrmImpConveniadosPai(QStringLiteral("Lista de Profissionais"), parent)
{
    setObjectName(QStringLiteral("frmImpListaDeProfissionais"));
    cbbRegional = NovaLista("cbbRegional", QStringLiteral("Regional"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial"));
    cbbEspecialidade = NovaLista("cbbEspecialidade", QStringLiteral("Especialidade"));
    cbbProfissional = NovaLista("cbbProfissional", QStringLiteral("Profissional"));
    cbbCidade = NovaLista("cbbCidade", QStringLiteral("Cidade"));
    cbbBairro = NovaLista("cbbBairro", QStringLiteral("Bairro"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("&Visualizar"), [this] { btnVisualizarClick(); });
    // `ao` and its argument vanish when the constructor ends, so the connection keeps its own copy
    // of `f`.
    auto ao = [this](QComboBox *c, std::function<void()> f) {
        connect(c, QOverload<int>::of(&QComboBox::activated), this, [this, f] { ExecutaAcao(f); });
    };
    // The lists depend on each other as regional, branch, city, district, with the professionals
    // hanging on branch and specialty. MontaFilial already goes on to the cities and districts,
    // but not to the professionals, so MontaProfissional follows, after the branch list it reads
    // is renewed.
    ao(cbbRegional, [this] { MontaFilial(); MontaProfissional(); });
    ao(cbbFilial, [this] { MontaCidade(); MontaProfissional(); });
    ao(cbbEspecialidade, [this] { MontaProfissional(); });
    ao(cbbProfissional, [this] { MontaLocal(); });
    ao(cbbCidade, [this] { MontaLocal(); });
}

// Turns the branch choice into explicit ids. A chosen branch 7 gives {7}; with "all" and branches
// 3, 7 and 9 listed the result is {3, 7, 9}, so "all" still means only the branches the list
// offers. The loop starts at 1 because entry 0 is the "all" line.
QList<int> TfrmImpListaDeProfissionais::FiliaisListadas() const
{
    const int escolhida = ui::CbbChaveEscolhida(cbbFilial);
    if (escolhida)
        return {escolhida};
    QList<int> l;
    for (int i = 1; i < cbbFilial->count(); ++i)
        l << cbbFilial->itemData(i).toInt();
    return l.isEmpty() ? QList<int>{-1} : l;   // no branch listed: nothing to show
}

namespace {
// Writes the ids as a PostgreSQL array literal, such as {3,7,9}, bound as one text parameter and
// cast to integer[] in the query. No ids give {}, and "= any" over an empty array matches no row.
QString listaSql(const QList<int> &ids)
{
    QStringList t;
    for (int id : ids)
        t << QString::number(id);
    return QStringLiteral("{") + t.join(QLatin1Char(',')) + QStringLiteral("}");
}
} // namespace

// The new branch list changes what FiliaisListadas returns, so the cities built from it must be
// rebuilt afterwards.
void TfrmImpListaDeProfissionais::MontaFilial()
{
    PreencheFiliaisVisiveis(cbbFilial, QStringLiteral("-- TODAS AS FILIAIS --"), ui::CbbChaveEscolhida(cbbRegional), 0);
    MontaCidade();
}

void TfrmImpListaDeProfissionais::MontaProfissional()
{
    const int esp = ui::CbbChaveEscolhida(cbbEspecialidade);
    // The join yields a row per specialty, and distinct reduces them to one per partner. With :e =
    // 0 the specialty test is always true, though partners with no specialty at all still drop out
    // through the join.
    Preenche(cbbProfissional,
             QStringLiteral("select distinct C.idConveniado, C.nmConveniado from conConveniado C"
                            "  join conEspecialidadeConveniado E on E.idConveniado = C.idConveniado"
                            " where (:e = 0 or E.idEspecialidade = :e) and C.idFilial = any(cast(:f as integer[]))"
                            " order by C.nmConveniado"),
             QStringLiteral("idConveniado"), QStringLiteral("nmConveniado"), QStringLiteral("-- TODOS OS PROFISSIONAIS --"),
             {{QStringLiteral("e"), esp}, {QStringLiteral("f"), listaSql(FiliaisListadas())}});
    // Without a specialty the list is filled but cannot be used; choosing one enables it.
    cbbProfissional->setEnabled(esp != 0);
    MontaLocal();
}

void TfrmImpListaDeProfissionais::MontaCidade()
{
    // Offers only cities where partners of the listed branches have an address, not the whole city
    // table. "order by 2" sorts by the composed text, because with distinct PostgreSQL accepts
    // only selected expressions for sorting.
    Preenche(cbbCidade,
             QStringLiteral("select distinct E.idCidade, rtrim(E.nmCidade) || ' - ' || coalesce(E.sgEstado, '') as nmCidade"
                            "  from conEnderecoConveniado EC join conConveniado C on C.idConveniado = EC.idConveniado"
                            "  join vwEndereco E on E.idLogradouro = EC.idLogradouro"
                            " where E.idCidade is not null and C.idFilial = any(cast(:f as integer[])) order by 2"),
             QStringLiteral("idCidade"), QStringLiteral("nmCidade"), QStringLiteral("-- TODAS AS CIDADES --"),
             {{QStringLiteral("f"), listaSql(FiliaisListadas())}});
    MontaLocal();
}

// Lists the districts of the chosen city or, on "all", of every city currently listed. It reads
// the city combo, so it must run after that one is refilled; an empty city list leaves no
// districts.
void TfrmImpListaDeProfissionais::MontaLocal()
{
    QList<int> cidades;
    if (const int c = ui::CbbChaveEscolhida(cbbCidade))
        cidades << c;
    else
        for (int i = 1; i < cbbCidade->count(); ++i)
            cidades << cbbCidade->itemData(i).toInt();
    Preenche(cbbBairro,
             QStringLiteral("select idBairro, nmBairro from tbgBairro where idCidade = any(cast(:c as integer[])) order by nmBairro"),
             QStringLiteral("idBairro"), QStringLiteral("nmBairro"), QStringLiteral("-- TODOS OS BAIRROS --"),
             {{QStringLiteral("c"), listaSql(cidades)}});
}

void TfrmImpListaDeProfissionais::FormShow()
{
    TfrmImpConveniadosPai::FormShow();
    PreencheRegionaisVisiveis(cbbRegional, QStringLiteral("-- TODAS AS REGIONAIS --"));
    Preenche(cbbEspecialidade, QStringLiteral("select idEspecialidade, nmEspecialidade from conEspecialidade order by nmEspecialidade"),
             QStringLiteral("idEspecialidade"), QStringLiteral("nmEspecialidade"), QStringLiteral("-- TODAS AS ESPECIALIDADES --"));
    // Regionals and specialties are loaded before this point because the two calls below read
    // their current choice. The branches come before the professionals, whose query is limited to
    // the listed branches.
    MontaFilial();
    MontaProfissional();
}

void TfrmImpListaDeProfissionais::btnVisualizarClick()
{
    FiltroProfissionais f;
    // Both forms of the branch choice are passed: for branch 7, idFilial is 7 and filiais is {7};
    // on "all", idFilial is 0 and filiais holds the listed ids, or -1 when there are none.
    f.idFilial = ui::CbbChaveEscolhida(cbbFilial);
    f.filiais = FiliaisListadas();
    f.idEspecialidade = ui::CbbChaveEscolhida(cbbEspecialidade);
    f.idProfissional = ui::CbbChaveEscolhida(cbbProfissional);
    f.idCidade = ui::CbbChaveEscolhida(cbbCidade);
    f.idBairro = ui::CbbChaveEscolhida(cbbBairro);
    f.idUsuarioLogado = Local->idUsuario;
    Visualiza(QStringLiteral("ListaDeProfissionaisConvenio"), QStringLiteral("Profissionais"), QStringLiteral("Gerando visualização...\nAguarde..."),
              [&f](db::Query &q, db::Query &) { AbreProfissionais(q, f); });
}
