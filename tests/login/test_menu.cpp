/*
 * Builds the main window and checks its menu: the tree data, what permissions do to items, the
 * menu search and the opening and closing of screens. An item shows only if its screen is
 * registered in Telas, so registration comes before the window is created. DesabilitaOperacoes
 * then applies the codes held in Local to the window's actions, and has to be called again after
 * the codes change. Search and the checks both work on those same actions.
 */
#include "tests/login/LoginFixture.h"
#include "core/MenuPrincipal.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"
#include "core/frmPrincipal.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>

namespace {
// Stand-ins for screens that later issues build.
class TelaDeTeste : public QWidget {};
} // namespace
// The two screens that tests really open are classes with Q_OBJECT, so each reports its own class
// name at run time; TelaDeTeste, without it, reports QWidget. Their meta-object code comes from
// the moc include further down.
class TfrmCadEstado : public QWidget {
    Q_OBJECT
};
class TfrmCadastroDeContrato : public QWidget {
    Q_OBJECT
};
namespace {

// Registers names whose screens need only exist for the menu; each factory makes a plain
// TelaDeTeste.
void registra(std::initializer_list<const char *> classes)
{
    for (const char *c : classes)
        Telas::registra(QString::fromLatin1(c), [] { return static_cast<QWidget *>(new TelaDeTeste()); });
}

// Follows one caption per level, as in Cadastros, Locais, Estados, and returns null as soon as a
// level has no match. Hidden and disabled actions are found too, which the visibility checks rely
// on. If two actions on a level share a caption, the last one wins.
QAction *acao(QMenuBar *barra, const QStringList &caminho)
{
    QList<QAction *> nivel = barra->actions();
    QAction *achada = nullptr;
    for (const QString &c : caminho) {
        achada = nullptr;
        // The caption is copied before the mnemonic mark is removed, so the action keeps it:
        // "Q&or" is found as "Qor".
        for (QAction *a : nivel)
            if (QString(a->text()).remove('&') == c)
                achada = a;
        if (!achada)
            return nullptr;
        if (achada->menu())
            nivel = achada->menu()->actions();
    }
    return achada;
}

QStringList caminhos(const QList<ResultadoPesquisa> &r)
{
    QStringList l;
    for (const auto &x : r)
        l << x.caminho;
    return l;
}
} // namespace

// Adds a fresh main window to the login fixture for each test, with a small, fixed set of
// registered screens. Which items and submenus are visible follows from that set.
class MenuTest : public LoginTest {
protected:
    void SetUp() override
    {
        // Comes first because the window and the tests use the context and database that the login
        // fixture prepares.
        LoginTest::SetUp();
        Telas::registra("TfrmCadEstado", [] { return static_cast<QWidget *>(new TfrmCadEstado()); });
        Telas::registra("TfrmCadastroDeContrato", [] { return static_cast<QWidget *>(new TfrmCadastroDeContrato()); });
        registra({"TfrmCadRegiao", "TfrmCadEstadoCivil", "TfrmCorrigeEstados", "TfrmGerarArquivoCENTERCOB",
                  "TfrmProcessarArquivoCENTERCOB", "TfrmSolicitacoesDasFiliais", "TfrmImpReceitasRegional",
                  "TfrmImpReceitasRegionalNovo"});
        frm = std::make_unique<TfrmPrincipal>();
    }
    QMenuBar *barra() { return frm->menuBar(); }
    std::unique_ptr<TfrmPrincipal> frm;
};

// Checks the data behind the menu rather than the widgets, so captions still contain their
// mnemonic marks. Level 0 entries are the top menus, and a filled destino marks an item that leads
// somewhere.
TEST_F(MenuTest, TreeDataKeepsOrderCaptionsAndCodes)
{
    QStringList topo;
    for (const ItemMenu &i : ArvoreMenuPrincipal())
        if (i.nivel == 0)
            topo << i.caption;
    EXPECT_EQ(topo, (QStringList{"&Programa", "&Cadastros", "&Atendimento", "&Ferramentas", "Auditoria", "Tavoro Negócios",
                                 "&Impressão", "Segurança", "Q&or", "&Janela", "Aj&uda"}));
    int itens = 0;
    for (const ItemMenu &i : ArvoreMenuPrincipal())
        if (!i.destino.isEmpty())
            ++itens;
    // A lower bound, so adding items does not break the test, while losing a large part of the
    // tree does.
    EXPECT_GT(itens, 280);
    const ItemMenu *parametros = nullptr;
    for (const ItemMenu &i : ArvoreMenuPrincipal())
        if (i.codigo == 106040040)
            parametros = &i;
    ASSERT_TRUE(parametros);
    EXPECT_EQ(parametros->caption.toStdString(), "Parâmetros ") << "the caption keeps its trailing blank";
    EXPECT_TRUE(parametros->modal);
    EXPECT_EQ(parametros->destino, "TfrmParametrosOndrela");
}

// Shows the three states of an item: enabled when granted, greyed when denied, hidden when its
// screen is not registered.
TEST_F(MenuTest, GrantedDeniedAndUnbuiltItems)
{
    sql("insert into segOperacao (idOperacao, cdOperacao) overriding system value values"
        " (1, 102011000), (2, 102010000), (3, 109000032)");
    // A flExclusao of 0 makes the entry grant its operations, and 1 makes it deny them.
    sql("insert into segVevev (idVevev, nmVevev, flExclusao) overriding system value values (1, 'Concede', 0), (2, 'Nega', 1)");
    // Each pair is operation, then Vevev. User 7 has both entries, so operations 1 and 3 are only
    // granted, while operation 2 is granted by the first and denied by the second. The denial
    // wins.
    sql("insert into segOperacaoVevev values (1, 1), (2, 1), (2, 2), (3, 1)");
    sql("insert into segUsuarioVevev values (7, 1), (7, 2)");
    Local->idUsuario = 7;
    // No login runs here, so the user is set by hand. The codes must be loaded before
    // DesabilitaOperacoes compares them with the items.
    Local->SelecionaOperacoes();
    Local->DesabilitaOperacoes(frm.get());

    QAction *estados = acao(barra(), {"Cadastros", "Locais", "Estados"});
    QAction *regioes = acao(barra(), {"Cadastros", "Locais", "Regiões (divisões do país)"});
    QAction *cidades = acao(barra(), {"Cadastros", "Locais", "Cidades"});
    ASSERT_TRUE(estados && regioes && cidades);
    EXPECT_EQ(Tag(estados), 102011000);
    EXPECT_TRUE(estados->isVisible());
    EXPECT_TRUE(estados->isEnabled()) << "granted";
    EXPECT_TRUE(regioes->isVisible());
    EXPECT_FALSE(regioes->isEnabled()) << "granted and denied: visible and greyed";
    // A greyed item says which code it needs; the menu shows the hint.
    EXPECT_EQ(regioes->toolTip(), "Sem permissão: o código de operação 102010000 está negado ao seu usuário.");
    EXPECT_FALSE(estados->toolTip().startsWith("Sem permissão"));
    // Qt menus do not show the tooltips of their actions unless this is switched on.
    EXPECT_TRUE(acao(barra(), {"Cadastros", "Locais"})->menu()->toolTipsVisible());
    EXPECT_FALSE(cidades->isVisible()) << "screen not built";
    // Two items with one code go together.
    EXPECT_TRUE(acao(barra(), {"Impressão", "Relatórios de Caixa", "Receitas Corporativas"})->isEnabled());
    // Code 109000032 was granted once, and both items carry it.
    EXPECT_TRUE(acao(barra(), {"Impressão", "Relatórios de Caixa", "Receitas Corporativas (NOVO)"})->isEnabled());

    // Submenus with nothing built are hidden; hidden submenus stay hidden.
    EXPECT_TRUE(acao(barra(), {"Cadastros", "Locais"})->isVisible());
    EXPECT_FALSE(acao(barra(), {"Cadastros", "Convênios"})->isVisible());
    EXPECT_FALSE(acao(barra(), {"Auditoria"})->isVisible());
    EXPECT_FALSE(acao(barra(), {"Ferramentas", "CENTERCOB"})->isVisible());
    // An action's own visibility does not follow that of the submenu holding it, so this item
    // counts as visible inside a hidden one. The search test depends on this.
    EXPECT_TRUE(acao(barra(), {"Ferramentas", "CENTERCOB", "Gerar Arquivo de Remessa"})->isVisible());
    // The frame's commands and the core's own screens are there.
    EXPECT_TRUE(acao(barra(), {"Programa", "Fazer Login"})->isVisible());
    EXPECT_TRUE(acao(barra(), {"Ajuda", "Sobre..."})->isVisible());
    EXPECT_TRUE(acao(barra(), {"Atendimento", "Cadastro de Contratos"})->isVisible());
}

// The text is looked for anywhere in the full path, and results come in menu order. So "estados"
// finds three entries, and a text containing the arrow selects a whole submenu.
TEST_F(MenuTest, SearchExamples)
{
    QList<QAction *> topo;
    for (QAction *a : barra()->actions())
        topo << a;
    EXPECT_EQ(caminhos(MontaListaMenus(topo, "estados")),
              (QStringList{"Cadastros -> Locais -> Estados", "Cadastros -> Tabelas Gerais -> Estados Civis",
                           "Ferramentas -> Locais -> Corrigir Estados"}));
    // Cidades lies in the same submenu but is missing from the result, because its screen is not
    // registered.
    EXPECT_EQ(caminhos(MontaListaMenus(topo, "CADASTROS -> LOCAIS")),
              (QStringList{"Cadastros -> Locais -> Regiões (divisões do país)", "Cadastros -> Locais -> Estados"}));
    // Case is ignored for plain letters only: neither the unaccented spelling nor the upper-case
    // accented one matches, while the exact accented text does.
    EXPECT_TRUE(MontaListaMenus(topo, "solicitacoes").isEmpty());
    EXPECT_TRUE(MontaListaMenus(topo, QString::fromUtf8("SOLICITAÇÕES")).isEmpty()) << "accented letters are not converted";
    EXPECT_EQ(caminhos(MontaListaMenus(topo, QString::fromUtf8("Solicitações"))),
              QStringList{QString::fromUtf8("Ferramentas -> Solicitações das Filiais")});
    EXPECT_EQ(caminhos(MontaListaMenus(topo, "centercob")),
              (QStringList{"Ferramentas -> CENTERCOB -> Gerar Arquivo de Remessa",
                           "Ferramentas -> CENTERCOB -> Processar Arquivo de Retorno"}))
        << "items of hidden submenus are found";
    EXPECT_TRUE(MontaListaMenus(topo, "Cidades").isEmpty()) << "unbuilt screens are not listed";
    // An empty search matches every listed entry, which lets one loop check the whole list.
    for (const QString &c : caminhos(MontaListaMenus(topo, QString())))
        EXPECT_FALSE(c.endsWith("-") || c.endsWith("Cidades")) << "no separators, no hidden items: " << c.toStdString();
}

// Covers the life of the result list, which is created at the first real search and hidden when
// nothing matches, and then the running of an entry with and without permission.
TEST_F(MenuTest, SearchListAndRunningAnEntry)
{
    Local->idUsuario = 7;
    Local->DesabilitaOperacoes(frm.get());   // nothing granted: every coded item greyed
    frm->edtPesquisaMenusChange("");
    EXPECT_FALSE(frm->lsbPesquisaMenus) << "the list is made when there is something to search";
    frm->edtPesquisaMenusChange("estados");
    ASSERT_TRUE(frm->lsbPesquisaMenus);
    EXPECT_EQ(frm->lsbPesquisaMenus->count(), 3);
    EXPECT_FALSE(frm->lsbPesquisaMenus->isHidden());
    frm->edtPesquisaMenusChange("nada disso");
    EXPECT_TRUE(frm->lsbPesquisaMenus->isHidden());

    // A disabled item is refused and nothing opens.
    QAction *estados = acao(barra(), {"Cadastros", "Locais", "Estados"});
    frm->ExecutaMenuPesquisado(estados);
    EXPECT_EQ(msgs.last().toStdString(), "Usuário sem permissão para acessar este menu.");
    EXPECT_TRUE(frm->Area->subWindowList().isEmpty());
    // This wording is for a code that was never granted; a denied code gets a different hint.
    EXPECT_EQ(estados->toolTip(), "Sem permissão: seu usuário não tem o código de operação 102011000.");

    // An allowed one runs like a click: the screen opens inside the main window, once.
    Local->Permissoes << "102011000";
    Local->DesabilitaOperacoes(frm.get());
    EXPECT_EQ(estados->toolTip(), "Estados") << "its own hint is back";
    frm->ExecutaMenuPesquisado(estados);
    // The second run must not add a window, so the count below stays at 1.
    frm->ExecutaMenuPesquisado(estados);
    EXPECT_EQ(frm->Area->subWindowList().size(), 1);
    EXPECT_TRUE(frm->edtPesquisaMenus->text().isEmpty());
}

// Paths that begin alike (the cash reports under "Relatórios de Caixa") are read whole: the list is as
// wide as its longest path, so none is cut.
TEST_F(MenuTest, SearchListShowsPathsThatBeginAlikeWhole)
{
    registra({"TfrmImpCaixaAnalitico", "TfrmImpCaixaAnaliticoUnificadoNOVO", "TfrmImpCaixaAnaliticoExcell"});
    // The window from SetUp was built before these three screens were registered, so it is
    // replaced. The new one is constructed before the old one is destroyed.
    frm = std::make_unique<TfrmPrincipal>();
    // A fixed size and a shown window give the list real geometry to measure.
    frm->resize(1366, 768);
    frm->show();
    frm->edtPesquisaMenusChange(QString::fromUtf8("Caixa Analí"));
    ASSERT_TRUE(frm->lsbPesquisaMenus);
    ASSERT_EQ(frm->lsbPesquisaMenus->count(), 3);
    const QFontMetrics fm(frm->lsbPesquisaMenus->font());
    QStringList textos;
    for (int i = 0; i < 3; ++i) {
        const QString t = frm->lsbPesquisaMenus->item(i)->text();
        textos << t;
        // The text must fit into the row's width less 4 pixels.
        EXPECT_LE(fm.horizontalAdvance(t), frm->lsbPesquisaMenus->visualItemRect(frm->lsbPesquisaMenus->item(i)).width() - 4)
            << t.toStdString() << " is cut";
    }
    // Had any two entries read alike, fewer than three would remain.
    textos.removeDuplicates();
    EXPECT_EQ(textos.size(), 3);
    // Widening the list must not push it past the left edge of its parent.
    EXPECT_GE(frm->lsbPesquisaMenus->geometry().left(), 0);
}

// Three presses give two windows: the main one, an auxiliary one set off by 25 pixels, and nothing
// new for the third.
TEST_F(MenuTest, ContractWindowRule)
{
    frm->AbreCadastroDeContrato();
    frm->AbreCadastroDeContrato();
    frm->AbreCadastroDeContrato();
    const auto janelas = frm->Area->subWindowList();
    ASSERT_EQ(janelas.size(), 2);
    EXPECT_EQ(janelas[0]->widget()->windowTitle(), "Cadastro de Contratos");
    EXPECT_EQ(janelas[1]->widget()->windowTitle(), "Cadastro de Contratos - JANELA AUXILIAR");
    EXPECT_EQ(janelas[1]->pos(), QPoint(25, 25));
    // Closing the main one: the next press creates a new main window.
    delete janelas[0];
    frm->AbreCadastroDeContrato();
    EXPECT_EQ(frm->Area->subWindowList().size(), 2);
    EXPECT_EQ(frm->Area->subWindowList().last()->widget()->windowTitle(), "Cadastro de Contratos");
}

TEST_F(MenuTest, PopupReevaluatesTheRequestsPopup)
{
    Local->idUsuario = 7;
    Local->Permissoes = QStringList{"104240000"};
    Local->Negacoes.clear();
    // Called directly, as if the popup were opening. DesabilitaOperacoes is not run here, so the
    // enabled state comes from this call alone.
    frm->popCPDPopup();
    QStringList ativos;
    for (QAction *a : frm->popCPD->actions())
        if (a->isEnabled())
            ativos << a->text();
    EXPECT_EQ(ativos, QStringList{QString::fromUtf8("Solicitações das Filiais")});
}

#include "test_menu.moc"

// With a screen open, both a new login and closing the program are refused, each with its own
// message. Once the area is empty, closing depends on the answer to a question.
TEST_F(MenuTest, LoginAndClosingWithWindowsOpen)
{
    Local->CriaForm("TfrmCadEstado", false);
    ASSERT_EQ(frm->Area->subWindowList().size(), 1);
    // The result is true although no login takes place; the message shows that it was held back.
    EXPECT_TRUE(frm->FazerLogin());
    EXPECT_EQ(msgs.last().toStdString(), "Feche todas as janelas antes de Fazer Login.");
    frm->show();
    EXPECT_FALSE(frm->close());
    EXPECT_EQ(msgs.last().toStdString(), "Feche todas as janelas primeiro.");
    frm->Area->closeAllSubWindows();
    // Scripted replies for the question: No keeps the window open, Yes lets it close.
    msgs.answers = {mrNo};
    EXPECT_FALSE(frm->close());
    EXPECT_EQ(msgs.last().toStdString(), "Deseja realmente sair do programa?");
    msgs.answers = {mrYes};
    EXPECT_TRUE(frm->close());
}
