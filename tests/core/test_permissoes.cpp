/*
 * Checks who may do what, and how screens are opened by class name. One set of seeded groups and
 * operation codes feeds both the program's lists, filled by SelecionaOperacoes and then applied to
 * buttons and actions, and the server's fnChecaPermissao, which must reach the same answers. The
 * lists belong to the shared Local object and are loaded for its idUsuario, so that has to be set
 * before loading. The last test needs no database and opens windows in an MDI area.
 */
#include "tests/support/PgFixture.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QWidget>

using testsupport::DbTest;

class Permissions : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (5, 'Usuária')");
        sql("insert into segUsuario (idPessoa, nmLogin) values (5, 'u5')");
        sql("insert into segOperacao (idOperacao, cdOperacao) overriding system value values"
            " (1, 102011000), (2, 102011001), (3, 102011002), (4, 102011005), (5, 999999999)");
        // flExclusao decides what a group does with its codes: 0 grants them, 1 denies them, and 2
        // does neither.
        sql("insert into segVevev (idVevev, nmVevev, flExclusao) overriding system value values"
            " (1, 'Concede', 0), (2, 'Nega', 1), (3, 'Outro tipo', 2), (4, 'Concede também', 0)");
        // Pairs are operation, then group. Operation 1 is granted by groups 1 and 4, operation 3
        // is both granted and denied, operation 4 is only in the kind-2 group, and operation 5 is
        // in none.
        sql("insert into segOperacaoVevev values (1, 1), (2, 1), (3, 1), (3, 2), (4, 3), (1, 4)");
        sql("insert into segUsuarioVevev values (5, 1), (5, 2), (5, 3), (5, 4)");
    }
};

TEST_F(Permissions, GrantsDenialsAndOtherKinds)
{
    Local->SelecionaOperacoes();
    EXPECT_TRUE(Local->Permissoes.isEmpty()) << "no user: lists untouched";
    Local->idUsuario = 5;
    Local->SelecionaOperacoes();
    EXPECT_EQ(Local->Permissoes.count("102011000"), 2) << "granted by two groups, held twice";
    EXPECT_TRUE(Local->Permissoes.contains("102011002"));
    // The denied code also stays in Permissoes; the two lists are kept apart, and the denial wins
    // only when a permission is checked.
    EXPECT_EQ(Local->Negacoes, QStringList{"102011002"});
    EXPECT_FALSE(Local->Permissoes.contains("102011005")) << "a kind-2 group contributes nothing";

    QWidget form;
    auto *incluir = new QPushButton(&form);
    auto *alterar = new QPushButton(&form);
    auto *excluir = new QPushButton(&form);
    auto *livre = new QPushButton(&form);
    auto *menu = new QAction(&form);
    auto *menuLivre = new QAction(&form);
    // A control's tag holds the operation code it needs; livre and menuLivre get none.
    SetTag(incluir, 102011001);
    SetTag(alterar, 102011002);
    SetTag(excluir, 102011005);
    SetTag(menu, 102011000);
    // Disabled beforehand, so finding them enabled afterwards proves that DesabilitaOperacoes did
    // it.
    livre->setEnabled(false);
    menuLivre->setEnabled(false);
    Local->DesabilitaOperacoes(&form);
    EXPECT_TRUE(incluir->isEnabled());
    EXPECT_FALSE(alterar->isEnabled()) << "granted and denied: denied";
    EXPECT_FALSE(excluir->isEnabled());
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(livre->isEnabled()) << "untagged controls end enabled";
    EXPECT_TRUE(menuLivre->isEnabled());
    EXPECT_TRUE(Local->TemPermissao(102011001));
    EXPECT_FALSE(Local->TemPermissao(102011002));
    // Passing false leaves the denials out, so being granted is enough.
    EXPECT_TRUE(Local->TemPermissao(102011002, false));

    // No user logged: every tagged component is locked, untagged ones keep their state.
    Local->idUsuario = 0;
    // The earlier call enabled this button, so it is disabled again to show that nothing touches
    // it when no user is logged.
    livre->setEnabled(false);
    Local->DesabilitaOperacoes(&form);
    EXPECT_FALSE(incluir->isEnabled());
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_FALSE(livre->isEnabled());
}

TEST_F(Permissions, NullGroupKindGrants)
{
    sql("update segVevev set flExclusao = 0 where idVevev = 3");
    // The column refuses Null, so the constraint has to go before the next update can store one.
    sql("alter table segVevev alter column flExclusao drop not null");
    sql("update segVevev set flExclusao = null where idVevev = 3");
    Local->idUsuario = 5;
    Local->SelecionaOperacoes();
    // This code reaches the user only through group 3, which gave nothing as kind 2; a Null kind
    // counts as a grant.
    EXPECT_TRUE(Local->Permissoes.contains("102011005"));
}

// The server's check of a procedure answers as the program's list for several codes at once: one code
// granted and not denied is enough; a denied or other-kind code alone is not; the user is the one whose
// role opened the connection.
TEST_F(Permissions, ServidorConfereVariosCodigos)
{
    liberaRotina("fnChecaPermissao");
    liberaRotina("fnUsuarioSessao");
    liberaRotina("fnLoginSessao");
    entraComo(5, QStringLiteral("u5"));
    const struct { const char *codigos; bool concede; } casos[] = {
        {"102011000", true},
        {"102011002", false},            // granted and denied
        {"102011005", false},            // only a kind-2 group
        {"102011002, 102011005", false},
        {"102011002, 102011001", true},
        {"999999999", false},            // no group of the user
        {"", false},
    };
    for (const auto &c : casos) {
        // The cast is needed for the empty case: PostgreSQL can't work out the element type of a
        // bare array[].
        const QString sql = QStringLiteral("select fnChecaPermissao(array[%1]::integer[], 'Sem permissão.') as v")
                                .arg(QString::fromLatin1(c.codigos));
        EXPECT_EQ(Local->Volte(sql, QStringLiteral("v")).toBool(), c.concede) << c.codigos;
    }
    EXPECT_EQ(Local->Volte(QStringLiteral("select fnLoginSessao() as v"), QStringLiteral("v")).toString(), "u5");

    // The user is the connection's role: a user row naming another role is not this connection's.
    sql("alter table segUsuario disable trigger tgPapelUsuario;"
        "update segUsuario set nmPapel = nmPapel || '_x' where idPessoa = 5;"
        "alter table segUsuario enable trigger tgPapelUsuario");
    // With nmPapel changed, no user row matches the connection's role. The session has no user,
    // and even 102011000, granted twice, is refused.
    EXPECT_TRUE(Local->Volte(QStringLiteral("select fnUsuarioSessao() as v"), QStringLiteral("v")).isNull());
    EXPECT_FALSE(Local->Volte(QStringLiteral("select fnChecaPermissao(array[102011000], 'x') as v"), QStringLiteral("v")).toBool());
}

// An empty widget to register and open by name. Because Q_OBJECT is used in a .cpp file, the moc
// output has to be included at the end.
class TelaDeTeste : public QWidget {
    Q_OBJECT
};
QV_REGISTRA_TELA(TelaDeTeste);

TEST(ScreenRegistry, OpensOneWindowPerClass)
{
    EXPECT_TRUE(Telas::existe("TelaDeTeste"));
    EXPECT_FALSE(Telas::existe("TfrmInexistente"));
    QMdiArea area;
    Telas::setAreaMdi(&area);
    TGeral g;
    // A newly opened window returns -1; 0 comes back both for a window already open and for an
    // unknown class.
    EXPECT_EQ(g.CriaForm("TelaDeTeste", false), -1);
    EXPECT_EQ(area.subWindowList().size(), 1);
    // Minimized so that the next call has to restore the existing window as well as find it.
    area.subWindowList().first()->showMinimized();
    EXPECT_EQ(g.CriaForm("TelaDeTeste", true), 0) << "the open window comes back, no modal loop";
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_FALSE(area.subWindowList().first()->isMinimized());
    EXPECT_EQ(g.CriaForm("TfrmInexistente", false), 0);
    // The area is a local variable, so the registry must let go of it before it is destroyed.
    Telas::setAreaMdi(nullptr);
}

#include "test_permissoes.moc"
