/*
 * Checks which messages a user is shown after login, and how the message window lists and
 * downloads attachments. The fixture puts user 10 in group 5, and each test writes its own
 * messages with SQL. No window waits for a person: the aoExibir hook receives the dialog and
 * returns its result, while modais and msgs collect what was opened and reported. Attachments come
 * from an HTTP server running inside the test, so Local->DiretorioAnexos must point at it before
 * anything is downloaded.
 */
#include "tests/protocols/Fixture.h"
#include "tests/support/HttpTestServer.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/frmExibirMensagem.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>

class Mensagens : public AposLoginTest {
protected:
    void SetUp() override
    {
        AposLoginTest::SetUp();
        sql("insert into segVevev (idVevev, nmVevev) overriding system value values (5, 'Atendimento')");
        sql("insert into segUsuarioVevev (idPessoa, idVevev) values (10, 5)");
    }
    QList<int> pendentes()
    {
        db::Query q;
        // A fixed date keeps the result independent of the day the test runs: 10 March 2026 is the
        // last day of message 2 and the day before message 4 starts.
        AbreMensagensPendentes(q, 10, 1, QDate(2026, 3, 10));
        QList<int> ids;
        for (q.first(); !q.eof(); q.next())
            ids << q.fieldByName(QStringLiteral("idMensagem")).asInteger();
        return ids;
    }
};

TEST_F(Mensagens, QuaisMensagensOUsuarioVe)
{
    sql("insert into tbgMensagem (idMensagem, dsTitulo, dsMensagem, dtCadastro, dtInicioCirculacao, dtFimCirculacao, flAtiva)"
        " overriding system value values"
        " (1, 'Grupo e filial', 't', '2026-03-02', '2026-03-01', '2026-03-31', true),"
        " (2, 'Termina hoje', 't', '2026-03-01', '2026-03-01', '2026-03-10', true),"
        " (3, 'Inativa', 't', '2026-03-01', '2026-03-01', '2026-03-31', false),"
        " (4, 'Futura', 't', '2026-03-01', '2026-03-11', '2026-03-31', true),"
        " (5, 'Outro usuário', 't', '2026-03-01', '2026-03-01', '2026-03-31', true),"
        " (6, 'Já lida', 't', '2026-03-01', '2026-03-01', '2026-03-31', true),"
        " (7, 'Para mim', 't', '2026-03-03', '2026-03-01', '2026-03-31', true)");
    // Message 1 reaches the user twice, through group 5 and through branch 1, yet must be listed
    // once. Message 5 is addressed to user 11 and must stay out.
    sql("insert into tbgDestinatarioMensagem (idMensagem, idVevev, idUsuario, idFilial) values"
        " (1, 5, null, null), (1, null, null, 1), (2, null, null, 1), (3, null, 10, null), (4, null, 10, null),"
        " (5, null, 11, null), (6, null, 10, null), (7, null, 10, null)");
    sql("insert into tbgMensagemLida (idUsuario, idMensagem, dtLeitura) values (10, 6, now())");
    // The last day of circulation still counts, hence message 2. The order matches dtCadastro (1,
    // 2 and 3 March) and not the key.
    EXPECT_EQ(pendentes(), (QList<int>{2, 1, 7}));

    // Shown one after the other; reading the first does not skip the second.
    int vez = 0;
    aoExibir = [&](QDialog *d) {
        auto *m = static_cast<TfrmExibirMensagem *>(d);
        if (vez++ == 0) {
            EXPECT_EQ(m->lblDsTitulo->text(), QStringLiteral("Termina hoje"));
            m->btnMarcarComoLidaClick();
        }
        return 0;
    };
    Local->idFilialUsuario = 1;
    // MostraMensagensNaoLidas takes no date, so the periods are moved around the database's
    // current date. This also brings message 4 into circulation, while 3 stays inactive, 5 stays
    // someone else's and 6 stays read.
    sql("update tbgMensagem set dtFimCirculacao = current_date + 1, dtInicioCirculacao = current_date - 20");
    MostraMensagensNaoLidas();
    EXPECT_EQ(modais.size(), 4);   // 1, 2, 4 and 7, all in circulation today now
    EXPECT_EQ(volte(QStringLiteral("select count(*) as v from tbgMensagemLida where idUsuario = 10 and idMensagem = 2")).toInt(), 1);
}

TEST_F(Mensagens, AnexoListadoSemPrefixoEBaixadoComNomeCompleto)
{
    const QString nome = QStringLiteral("260310093000123-relatório mensal.pdf");
    testsupport::HttpTestServer web([](const testsupport::HttpTestRequest &r) {
        testsupport::HttpTestResponse resp;
        // The compared prefix stops just before the accented letter, so the match does not depend
        // on how that letter is encoded.
        if (r.path.startsWith("/ArquivosAnexados/MensagensUsuario/260310093000123-relat")) {
            resp.body = "%PDF-1.4 conteúdo";
        } else {
            resp.status = 404;
        }
        return resp;
    });
    Local->DiretorioAnexos = web.baseUrl() + QStringLiteral("/ArquivosAnexados/");
    sql("insert into tbgMensagem (idMensagem, dsTitulo, dsMensagem, dtInicioCirculacao, dtFimCirculacao)"
        " overriding system value values (1, 'Aviso', 'Leia o anexo', current_date, current_date)");
    sql(QStringLiteral("insert into tbgArquivoMensagem (nmArquivo, idMensagem) values ('%1', 1), ('260310093000124-falta.pdf', 1)").arg(nome));

    QTemporaryDir dir;
    TfrmExibirMensagem dlg;
    // The message key has to be given first, since MontaArquivos takes no argument saying which
    // message to list.
    dlg.Prepara(1, QStringLiteral(" Aviso "), 3);
    EXPECT_EQ(dlg.redDsMensagem->toPlainText(), QStringLiteral("Leia o anexo"));
    dlg.MontaArquivos();
    ASSERT_EQ(dlg.lsvArquivos->topLevelItemCount(), 2);
    // The 15 digits and the hyphen are dropped for display, but the file is still requested and
    // saved under its full name.
    EXPECT_EQ(dlg.lsvArquivos->topLevelItem(0)->text(0), QStringLiteral("relatório mensal.pdf"));
    // Replaces the folder picker; returning true means a folder was chosen.
    dlg.EscolhePasta = [&](QString &p) { p = dir.path(); return true; };
    dlg.lsvArquivos->setCurrentItem(dlg.lsvArquivos->topLevelItem(0));
    dlg.lsvArquivosDblClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("Download Concluído!"));
    QFile f(dir.filePath(nome));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("%PDF-1.4 conteúdo"));
    EXPECT_TRUE(web.requests().last().path.contains("%20mensal.pdf"));

    // A missing file is reported and nothing is saved.
    dlg.lsvArquivos->setCurrentItem(dlg.lsvArquivos->topLevelItem(1));
    dlg.lsvArquivosDblClick();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Erro: "))) << msgs.last().toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("260310093000124-falta.pdf"))));
}
