#include "tests/login/LoginFixture.h"
#include "tests/support/Modal.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/frmLogin.h"
#include "core/frmPrincipal.h"
#include "core/frmUnidadeNegocioAtivacao.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Runs a procedure on the main connection with the given arguments; returns @Retorno and the notice.
std::pair<int, QString> chama(const QString &proc, const QList<std::pair<QString, QVariant>> &args)
{
    db::StoredProc sp(proc);
    for (const auto &a : args)
        sp.addParam(a.first, db::ParamDir::In, a.second);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.execProc();
    return {sp.param(QStringLiteral("Retorno")).toInt(), sp.mensagemServidor()};
}

int usuarioDaSessao() { return valor("select coalesce(fnUsuarioSessao(), 0)").toInt(); }
} // namespace

TEST_F(LoginTest, ServerBindsTheSessionAndKeepsOnlyTheTokensHash)
{
    EXPECT_EQ(usuarioDaSessao(), 0);
    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1"));
    EXPECT_EQ(usuarioDaSessao(), 7);
    EXPECT_EQ(valor("select fnLoginSessao()").toString(), "maria");
    ASSERT_EQ(Local->TokenSessao.size(), 64);
    EXPECT_EQ(ownerValue("select count(*) from segSessao where dsHashToken = fnHashToken('" + Local->TokenSessao + "')").toInt(), 1);
    EXPECT_EQ(ownerValue("select count(*) from segSessao where dsHashToken = '" + Local->TokenSessao + "'").toInt(), 0);
    // The program's connection reads neither the stored digest nor the token's.
    EXPECT_THROW(valor("select dsSenha from segUsuario"), db::DbError);
    EXPECT_THROW(valor("select dsHashToken from segSessao"), db::DbError);
    EXPECT_EQ(valor("select nmLogin from segConexao where nnProcesso = pg_backend_pid()").toString(), "maria");

    // A failed login leaves the session bound; a logout ends it.
    EXPECT_FALSE(Local->Fazer_Login("maria", "errada"));
    EXPECT_EQ(usuarioDaSessao(), 7);
    EXPECT_TRUE(Local->Logado);
    Local->EncerraSessao();
    EXPECT_EQ(usuarioDaSessao(), 0);
    EXPECT_TRUE(Local->TokenSessao.isEmpty());
}

// Whatever user the caller names, the author is the session's; without a session nothing is written.
TEST_F(LoginTest, TheSessionUserCannotBeForged)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (8, 'Outro')");
    sql("insert into segUsuario (idPessoa, nmLogin, idFilial) values (8, 'outro', 1)");
    sql("insert into tbgMensagem (idMensagem, dsTitulo, dtInicioCirculacao, dtFimCirculacao) overriding system value"
        " values (5, 'Aviso', current_date, current_date)");
    const QList<std::pair<QString, QVariant>> mensagemLida{{"idUsuario", 8}, {"idMensagem", 5}, {"dtLeitura", QVariant()}};
    const QList<std::pair<QString, QVariant>> conexao{
        {"idPessoa", 8}, {"nmLogin", "outro"}, {"nmSistema", "Quorvane"}, {"nnVersao", "1"}};

    for (const auto &[proc, args] : {std::pair{QStringLiteral("SPItbgMensagemLida"), mensagemLida},
                                     std::pair{QStringLiteral("SPIsegConexao"), conexao}}) {
        SCOPED_TRACE(proc.toStdString());
        EXPECT_EQ(chama(proc, args), std::make_pair(-1, QStringLiteral("Sessão não identificada. Faça o login novamente.")));
    }
    EXPECT_EQ(valor("select count(*) from tbgMensagemLida").toInt() + valor("select count(*) from segConexao").toInt(), 0);

    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1"));
    EXPECT_NE(chama("SPItbgMensagemLida", mensagemLida).first, -1);
    EXPECT_NE(chama("SPIsegConexao", conexao).first, -1);
    EXPECT_EQ(valor("select string_agg(distinct idUsuario::text, ',') from tbgMensagemLida").toString(), "7");
    EXPECT_EQ(valor("select string_agg(distinct idPessoa || nmLogin, ',') from segConexao").toString(), "7maria");
}

// The program's server process ends (a network cut, an administrator's kill): the loss is reported and the
// next action reconnects and goes on as the same user; a session ended on the server meanwhile asks for a
// new login.
TEST_F(LoginTest, AfterALostConnectionTheSessionIsResumed)
{
    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1"));
    Local->AcompanhaSessao(DM->ADOConnection1);   // as the login's connection does
    auto derruba = [this] {
        const int pid = DM->ADOConnection1.backendPid();
        ownerConnection().exec(QStringLiteral("select pg_terminate_backend(%1, 5000)").arg(pid));
        EXPECT_THROW(valor("select 1"), db::DbError) << "the loss is reported";
        return pid;
    };

    const int antes = derruba();
    EXPECT_EQ(usuarioDaSessao(), 7);
    EXPECT_NE(DM->ADOConnection1.backendPid(), antes);
    EXPECT_EQ(valor("select idPessoa from segConexao where nnProcesso = pg_backend_pid()").toInt(), 7);

    sql("update segSessao set dtFim = localtimestamp");
    derruba();
    msgs.clear();
    EXPECT_THROW(valor("select 1"), db::DbError);
    EXPECT_EQ(msgs.last().toStdString(), "Sua sessão foi encerrada. Faça o login novamente.");
    EXPECT_FALSE(Local->Logado);
    EXPECT_TRUE(Local->TokenSessao.isEmpty());
    EXPECT_EQ(usuarioDaSessao(), 0) << "the next action runs, as nobody";
}

// "Fazer Login" through the main window: a refused login as another user changes nothing; a successful
// one replaces the user, his rights, the header and the status bar.
TEST_F(LoginTest, FazerLoginAsAnotherUser)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (8, 'Bruna Lima')");
    sql("insert into segUsuario (idPessoa, nmLogin, dsSenha, idFilial) values (8, 'bruna', '" + GeraMD5("Outra#12") + "', 2)");
    sql("insert into segVisibilidadeFilial values (8, 2)");
    // Maria may open "Imagem dos Sistemas"; Bruna may not.
    sql("insert into segOperacao (idOperacao, cdOperacao, nmOperacao) overriding system value values (1, 109000147, 'Imagens')");
    sql("insert into segVevev (idVevev, nmVevev) overriding system value values (1, 'SEGURANCA')");
    sql("insert into segOperacaoVevev values (1, 1); insert into segUsuarioVevev values (7, 1)");
    const db::ConnectionParams p = database->params();
    Local->Ini->WriteString("Conexao.Teste", "Servidor", p.host + ":" + QString::number(p.port));
    Local->Ini->WriteString("Conexao.Teste", "Database", p.database);
    Local->Ini->WriteString("Conexao.Teste", "Usuario", p.user);
    TfrmUnidadeNegocioAtivacao::RegistraFilial(1);
    TfrmLogin::EsperaConexaoMs = 0;

    ASSERT_TRUE(Local->Fazer_Login("maria", "Segredo1"));
    Local->Ini->WriteString(Local->nmSistema, "MensagemUltimaVersao", Local->Versao);
    TfrmPrincipal frm;
    frm.Parametros.Servidor = p.host + ":" + QString::number(p.port);
    frm.Parametros.Database = p.database;
    frm.AposLogin();
    QAction *imagens = nullptr, *fazerLogin = nullptr;
    for (QAction *a : frm.findChildren<QAction *>()) {
        if (a->text() == "Imagem dos Sistemas") imagens = a;
        if (a->property("destino").toString() == "@FazerLogin") fazerLogin = a;
    }
    ASSERT_TRUE(imagens && fazerLogin);
    ASSERT_TRUE(imagens->isEnabled());

    bool respondeu = false;
    testsupport::QuandoModal([&](QWidget *w) {
        auto *login = qobject_cast<TfrmLogin *>(w);
        ASSERT_TRUE(login);
        for (int i = 0; i < 200 && login->Campos->isHidden(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        login->edtLogin->setText("bruna");
        QFocusEvent saiu(QEvent::FocusOut);
        QApplication::sendEvent(login->edtLogin, &saiu);   // the login's branches
        ASSERT_EQ(login->cmbFilial->currentText(), "CENTRO");
        login->edtSenha->setText("errada");
        msgs.clear();
        login->lblEntrar->click();
        EXPECT_EQ(msgs.last().toStdString(), "Login ou senha inválido!");
        EXPECT_TRUE(login->isVisible()) << "the window stays for another try";
        EXPECT_EQ(usuarioDaSessao(), 7) << "Maria's session on the reopened connection";
        EXPECT_EQ(Local->idUsuario, 7);
        EXPECT_EQ(Local->nmLogin, "maria");
        EXPECT_TRUE(Local->TemPermissao(109000147));
        EXPECT_EQ(frm.StatusBar1[3]->text(), "MARIA");

        login->edtSenha->setText("Outra#12");
        login->lblEntrar->click();
        respondeu = true;
    });
    fazerLogin->trigger();
    ASSERT_TRUE(respondeu);

    EXPECT_EQ(usuarioDaSessao(), 8);
    EXPECT_EQ(Local->idUsuario, 8);
    EXPECT_FALSE(Local->TemPermissao(109000147));
    EXPECT_FALSE(imagens->isEnabled());
    EXPECT_EQ(frm.Area->Usuario, "BRUNA");
    EXPECT_EQ(frm.Area->NmUsuario, "Bruna Lima");
    EXPECT_EQ(frm.Area->Filial, "CENTRO");
    EXPECT_EQ(frm.StatusBar1[3]->text(), "BRUNA");
    EXPECT_EQ(frm.StatusBar1[4]->text(), "Bruna Lima");
    EXPECT_EQ(valor("select count(*) from segSessao where dtFim is null").toInt(), 1) << "Maria's session ended";
}
