/*
 * Checks the monitor of database sessions, first its text helpers without a database, then its
 * behaviour against a live PostgreSQL server. The fixture makes real blocking: one connection
 * updates a row and keeps its transaction open, and psql processes try to update the same row and
 * hang. Since those processes start at their own pace, tests poll TMonitorSessoes::Atualiza until
 * the wait shows up. The rest covers who may see or end sessions, and the screen that shows the
 * list.
 */
#include "tests/support/PgFixture.h"
#include "admin/sistemas/MonitorSessoes.h"
#include "admin/sistemas/frmConexoesAtivas.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QLabel>
#include <QTreeWidget>
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <memory>

using testsupport::DbTest;

TEST(MonitorSessoesTexto, ElapsedTimeCountersAndLists)
{
    // Input is whole seconds, shown as days, hours, minutes and seconds. The digits after the
    // point are no real milliseconds: 90061 is 1 day, 1 hour, 1 minute and 1 second, yet it ends
    // in .061, the last three digits of the input.
    EXPECT_EQ(TMonitorSessoes::FormataTempo(0), "00 00:00:00.000");
    EXPECT_EQ(TMonitorSessoes::FormataTempo(90061), "01 01:01:01.061");
    EXPECT_EQ(TMonitorSessoes::FormataTempo(59), "00 00:00:59.059");
    // 8640005 seconds are 100 days and 5 seconds; the day field is two digits wide, so 100 shows
    // as 00.
    EXPECT_EQ(TMonitorSessoes::FormataTempo(100 * 86400 + 5), "00 00:00:05.005") << "days keep their last two digits";

    // The space before and the comma after belong to the searched text, which is why 15 and 51 do
    // not count as 5.
    EXPECT_EQ(TMonitorSessoes::ContaOcorrencias(" 5,", " 5, 15, 5, 51, 5,"), 3) << "whole ids only";
    // An empty search text must give 0; it would otherwise match at each position without moving
    // on.
    EXPECT_EQ(TMonitorSessoes::ContaOcorrencias("", "x"), 0);
    EXPECT_EQ(TMonitorSessoes::ContaOcorrencias("aa", "aaaa"), 2) << "non-overlapping";

    EXPECT_TRUE(TMonitorSessoes::IdNaLista(15, "3, 15"));
    EXPECT_TRUE(TMonitorSessoes::IdNaLista(15, "3,15"));
    EXPECT_FALSE(TMonitorSessoes::IdNaLista(5, "3, 15")) << "ignoring 15 does not silence 5";
    EXPECT_FALSE(TMonitorSessoes::IdNaLista(51, "15"));
    EXPECT_FALSE(TMonitorSessoes::IdNaLista(5, ""));
}

TEST(MonitorSessoesTexto, ColoursSqlTextAndSorting)
{
    TSessao s;
    s.session_id = 42;
    s.status2 = "sleeping";
    EXPECT_EQ(TMonitorSessoes::Cor(s, "", ""), TCorSessao::Dormindo);
    // Flags are added one by one and never cleared, so each check shows that the new reason wins
    // over those before it: sleeping, watched query, word, second highlight list, first highlight
    // list. Changing the order of the tests inside Cor changes the colour the user sees.
    s.flCorban = true;
    EXPECT_EQ(TMonitorSessoes::Cor(s, "", ""), TCorSessao::ConsultaVigiada);
    s.flPalavra = true;
    EXPECT_EQ(TMonitorSessoes::Cor(s, "", ""), TCorSessao::Palavra);
    EXPECT_EQ(TMonitorSessoes::Cor(s, "", "7, 42"), TCorSessao::Destaque2);
    EXPECT_EQ(TMonitorSessoes::Cor(s, "42", "42"), TCorSessao::Destaque1);

    s.nmLogin = "ana";
    s.nmPessoa = "Ana";
    s.host_name = "pc1";
    s.program_name = "Quorvane";
    // The command arrives wrapped in "<?query --" and "--?>" with blanks around. The wrapper is
    // cut off but the line breaks inside it stay, hence the bare \n on both sides of "select 1"
    // after a heading that uses \r\n.
    s.sql_command = "  <?query --\nselect 1\n--?>  ";
    EXPECT_EQ(TMonitorSessoes::TextoSQL(s),
              "--SESSION ID: 42\r\n--USUÁRIO: ana / Ana\r\n--PC/ORIGEM: pc1 / Quorvane\r\n\nselect 1\n");

    TSessao a, b;
    a.session_id = 9;
    b.session_id = 10;
    a.dtAcesso = "02/01/2026";
    b.dtAcesso = "01/02/2025";
    a.TempoLogin = "00 00:00:09.009";
    b.TempoLogin = "00 00:00:10.010";
    // The third argument is the column number of the list: 0 for the id, 6 for the login time, 12
    // for the last access.
    EXPECT_LT(TMonitorSessoes::Compara(a, b, 0), 0) << "ids as numbers, 9 before 10";
    EXPECT_GT(TMonitorSessoes::Compara(a, b, 12), 0) << "access dates as dates";
    // Login times have a fixed width with leading zeros, so 9 seconds sort before 10.
    EXPECT_LT(TMonitorSessoes::Compara(a, b, 6), 0);
}

// Sessions running this query are recognised by its text, so spaces and line ends count as much as
// words. The blanks are built with QString(n, ' ') to keep their number readable and out of reach
// of editors that trim lines.
TEST(MonitorSessoesTexto, WatchedQueryKeepsItsExactLayout)
{
    const QStringList linhas = TMonitorSessoes::ConsultaVigiada().split("\r\n");
    ASSERT_EQ(linhas.size(), 5);
    EXPECT_EQ(linhas[1], QString(7, ' ') + ",B.BancoBoleto, B.cdCodBarras, B.dsLinhaDigitavel" + QString(10, ' '));
    EXPECT_TRUE(linhas[2].endsWith("--1" + QString(27, ' ')));
    // The text stops right after "= " because the invoice number differs from call to call;
    // WordAndWatchedQueryAreRecognised appends 123 at this point.
    EXPECT_EQ(linhas[4], " WHERE F.idFatura" + QString(7, ' ') + "= ");
}

// Sets up two people with logins, a one-row table to fight over, and the means to open a blocking
// and a blocked session. Tests that need a blocked session skip themselves when psql cannot be
// found.
class MonitorSessoes : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The ids are fixed with "overriding system value" because the tests refer to Ana as 5 and
        // Bruno as 6.
        sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (5, 'Ana Lima'), (6, 'Bruno Dias')");
        sql("insert into segUsuario (idPessoa, nmLogin) values (5, 'ana'), (6, 'bruno')");
        sql("create table tstBloqueio (id integer primary key, valor integer)");
        sql("insert into tstBloqueio values (1, 0)");
        // It stands for a table the watched sessions write; they connect as members of the users' group.
        sql("grant update on tstBloqueio to quorvane_usuarios");
        // The monitor itself runs as a user who may open it.
        entraComo(4, "monitor", {105012003});
        psql = QStandardPaths::findExecutable("psql");
        if (psql.isEmpty()) {
            // When psql is not on the PATH, the last version folder in name order is tried. If
            // there is none, psql stays empty, which the tests take as the sign to skip.
            const QStringList bins = QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
            if (!bins.isEmpty())
                psql = "/usr/lib/postgresql/" + bins.last() + "/bin/psql";
        }
    }
    void TearDown() override
    {
        // The psql processes go first: closing the holder earlier would free the row and let the
        // waiting updates run during the cleanup. The base teardown comes last, once no extra
        // session is left on the database.
        for (auto &p : processos) {
            p->kill();
            p->waitForFinished(2000);
        }
        processos.clear();
        // Tests whose holder was ended on the server have already reset it, so it may be null
        // here.
        if (detentor)
            detentor->close();
        detentor.reset();
        DbTest::TearDown();
    }

    // A session of its own that holds the row lock in an open transaction, registered as user idPessoa.
    void abreDetentor(int idPessoa, const QString &login)
    {
        detentor = std::make_unique<db::Connection>("detentor");
        detentor->setParams(database->params());
        detentor->open();
        entraComo(idPessoa, login, {}, detentor.get());
        // Registering comes before begin(), so the record is not part of the transaction that
        // stays open and other sessions can see it.
        registra(*detentor);
        detentor->begin();
        // The row lock lasts until the transaction ends, and nothing here commits; the new value
        // is lost when the connection closes.
        detentor->exec("update tstBloqueio set valor = valor + 1 where id = 1");
        // Asked over the holder's own connection, because pg_backend_pid() gives the process of
        // the session that runs it. This pid is the session id the monitor shows.
        db::Query q(detentor.get());
        q.setSQL("select pg_backend_pid() pid");
        q.open();
        pidDetentor = q.fieldByName("pid").asInteger();
    }
    // Records the connection for the user its session is bound to.
    static void registra(db::Connection &c)
    {
        db::StoredProc sp("SPIsegConexao", &c);
        // The id 0 and the empty login do not say who connects; the person comes from the
        // entraComo call made on this connection before, which must therefore come first.
        sp.addParam("idPessoa", db::ParamDir::In, 0);
        sp.addParam("nmLogin", db::ParamDir::In, QString());
        sp.addParam("nmSistema", db::ParamDir::In, "Quorvane");
        sp.addParam("nnVersao", db::ParamDir::In, "1.2.13.4");
        sp.addParam("Retorno", db::ParamDir::Out);
        sp.execProc();
    }
    // A psql session running the statement; it keeps running while blocked.
    QProcess *executa(const QString &comando)
    {
        auto p = std::make_unique<QProcess>();
        const auto prm = database->params();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // libpq reads PGAPPNAME, so these psql sessions reach the server under the program's own
        // name.
        env.insert("PGAPPNAME", "Quorvane");
        p->setProcessEnvironment(env);
        // -X keeps a developer's own psqlrc from changing the session. The arguments go as a list
        // with no shell, so quotes inside the statement need no escaping.
        QStringList args{"-X", "-q", "-h", prm.host, "-p", QString::number(prm.port), "-d", prm.database, "-c", comando};
        if (!prm.user.isEmpty())
            args << "-U" << prm.user;
        p->start(psql, args);
        // Waits for the process only, not for its statement; callers must poll the monitor before
        // they count on the session being there.
        p->waitForStarted();
        // The fixture owns the process. The returned pointer stays good while more are added, as
        // the vector moves the unique_ptrs and not the processes, and ends with TearDown.
        processos.push_back(std::move(p));
        return processos.back().get();
    }
    // Waits until the monitor lists a session blocked by the holder.
    const TSessao *esperaBloqueado(TMonitorSessoes &m)
    {
        // Up to 100 refreshes with 50 ms between them, so roughly five seconds plus the time of
        // the queries before giving up with nullptr.
        for (int i = 0; i < 100; ++i) {
            m.Atualiza();
            // The returned pointer leads into m.Sessoes, which the next Atualiza fills again; copy
            // what you need before refreshing, as the caller does with the session id.
            for (const TSessao &s : m.Sessoes)
                if (s.bloqueador == pidDetentor)
                    return &s;
            QThread::msleep(50);
        }
        return nullptr;
    }
    const TSessao *sessao(const TMonitorSessoes &m, int pid)
    {
        for (const TSessao &s : m.Sessoes)
            if (s.session_id == pid)
                return &s;
        return nullptr;
    }

    QString psql;
    std::unique_ptr<db::Connection> detentor;
    int pidDetentor = 0;
    std::vector<std::unique_ptr<QProcess>> processos;
};

TEST_F(MonitorSessoes, BlockedSessionShowsItsBlockerLevelAndCounters)
{
    if (psql.isEmpty())
        GTEST_SKIP() << "psql not found";
    abreDetentor(5, "ana");
    executa("update tstBloqueio set valor = valor + 10 where id = 1");

    TMonitorSessoes m;
    // Starts with nobody ignored, so that the holder counts as an alert in the first half of the
    // test.
    m.IgnorarIDs = "";
    const TSessao *b = esperaBloqueado(m);
    ASSERT_TRUE(b) << "no blocked session listed";
    const int pidBloqueado = b->session_id;
    // Levels follow the chain of waits: the holder waits for nobody and gets 1, the session
    // waiting on it gets 2.
    EXPECT_EQ(b->nivel, 2);
    EXPECT_EQ(b->imagem, 1);
    EXPECT_EQ(b->status1, "suspended");
    EXPECT_EQ(b->command, "UPDATE");

    const TSessao *h = sessao(m, pidDetentor);
    ASSERT_TRUE(h) << "the idle holder with an open transaction is listed";
    EXPECT_EQ(h->nivel, 1);
    EXPECT_EQ(h->imagem, 2);
    EXPECT_EQ(h->bloqueador, 0);
    EXPECT_EQ(h->nmLogin, "ana");
    EXPECT_EQ(h->nmPessoa, "Ana Lima");
    EXPECT_EQ(h->nnVersao, "1.2.13.4");
    EXPECT_EQ(h->flUltimoAcesso, "SIM");
    EXPECT_EQ(h->status2, "sleeping");
    EXPECT_EQ(TMonitorSessoes::Cor(*h, "", ""), TCorSessao::Dormindo);
    // The list of blockers starts with a 0 entry, so mid(3) drops "0, " and leaves the real ids.
    EXPECT_TRUE(m.ListaSessionsBloqueadores.startsWith("0, "));
    EXPECT_TRUE(TMonitorSessoes::IdNaLista(pidDetentor, m.ListaSessionsBloqueadores.mid(3)));
    EXPECT_GE(m.Alertas, 1);
    for (const TSessao &s : m.Sessoes)
        EXPECT_NE(s.session_id, 0);

    // Counters grow with every refresh until cleared; ignoring the holder silences its alert.
    const int antes = sessao(m, pidDetentor)->cont;
    m.IgnorarIDs = QString::number(pidDetentor);
    m.Atualiza();
    // An ignored session is still listed and counted; what disappears is its part in Alertas.
    EXPECT_EQ(sessao(m, pidDetentor)->cont, antes + 1);
    EXPECT_EQ(m.Alertas, 0);
    m.ZeraContador();
    m.Atualiza();
    // The refresh after the clearing is itself counted, so the counter is at 1 and not at 0.
    EXPECT_EQ(sessao(m, pidDetentor)->cont, 1);
    EXPECT_TRUE(sessao(m, pidBloqueado));
}

TEST_F(MonitorSessoes, EndingASessionNeedsTheRightOnTheServer)
{
    if (psql.isEmpty())
        GTEST_SKIP() << "psql not found";
    abreDetentor(6, "bruno");
    QProcess *bloqueado = executa("update tstBloqueio set valor = valor + 10 where id = 1");
    TMonitorSessoes m;
    ASSERT_TRUE(esperaBloqueado(m));

    // The monitor's own session is registered as Ana, who has no right yet.
    entraComo(5, "ana", {105012003});
    // The right is judged by the session on the server, so the program's main connection must be
    // registered anew after switching to Ana.
    registra(DM->ADOConnection1);
    EXPECT_FALSE(TMonitorSessoes::PodeFinalizarSessoes());
    EXPECT_EQ(TMonitorSessoes::FinalizaSessao(pidDetentor), TFinalizacao::SemPermissao);

    // Granting the right to another user does not help Ana, whatever the client claims.
    sql("insert into cntParametro (nmParametro, vlInteger) values ('Conexões Ativas - Usuário que pode finalizar sessões', 6)");
    // Makes the client claim to be Bruno, who has just got the right. The answer must stay no, as
    // the server goes by the session's user and not by this field.
    Local->idUsuario = 6;
    EXPECT_FALSE(TMonitorSessoes::PodeFinalizarSessoes());
    EXPECT_EQ(TMonitorSessoes::FinalizaSessao(pidDetentor), TFinalizacao::SemPermissao);
    // Nor can Ana end Bruno's connection by hand: it is another role's.
    try {
        db::Query q;
        // Calls the server function directly, past the program's own check. PostgreSQL itself must
        // refuse with 42501, its code for insufficient privilege.
        q.setSQL(QStringLiteral("select pg_terminate_backend(%1)").arg(pidDetentor));
        q.open();
        ADD_FAILURE() << "another user's connection was ended by hand";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.sqlState(), "42501") << e.message().toStdString();
    }
    m.Atualiza();
    EXPECT_TRUE(sessao(m, pidDetentor)) << "nothing was ended";

    // The permission is one row per person under the same name, so Ana's row stands beside
    // Bruno's.
    sql("insert into cntParametro (nmParametro, vlInteger) values ('Conexões Ativas - Usuário que pode finalizar sessões', 5)");
    EXPECT_TRUE(TMonitorSessoes::PodeFinalizarSessoes());
    EXPECT_EQ(TMonitorSessoes::FinalizaSessao(pidDetentor), TFinalizacao::Finalizada);
    // With the holder gone the blocked update completes.
    EXPECT_TRUE(bloqueado->waitForFinished(10000));
    // Exit code 0 means the update really ran: ending the holder rolled its change back and
    // released the row.
    EXPECT_EQ(bloqueado->exitCode(), 0) << bloqueado->readAllStandardError().toStdString();
    EXPECT_EQ(TMonitorSessoes::FinalizaSessao(pidDetentor), TFinalizacao::NaoEncontrada);
    // No backend has the id 0; it gets the same answer as a session that has already ended.
    EXPECT_EQ(TMonitorSessoes::FinalizaSessao(0), TFinalizacao::NaoEncontrada);
    // The server has already closed this connection, so it is dropped here and TearDown has
    // nothing left to close.
    detentor.reset();
}

TEST_F(MonitorSessoes, WordAndWatchedQueryAreRecognised)
{
    if (psql.isEmpty())
        GTEST_SKIP() << "psql not found";
    // The watched text rides in an SQL comment: the server reports a statement with its comments,
    // so the session matches while it just sleeps for 20 seconds.
    executa("select pg_sleep(20) /*\r\n" + TMonitorSessoes::ConsultaVigiada() + "123\r\n*/");
    executa("select pg_sleep(20) /* O'Brien */");
    TMonitorSessoes m;
    // Written in lower case while the statement has "O'Brien", so the match must ignore case as
    // well as cope with the quote.
    m.PalavraQRY = "o'brien";
    int vigiadas = 0, palavras = 0;
    for (int i = 0; i < 100 && (vigiadas == 0 || palavras == 0); ++i) {
        QThread::msleep(50);
        m.Atualiza();
        // Set to zero in each pass so that the totals come from a single refresh and not from
        // several added together.
        vigiadas = palavras = 0;
        for (const TSessao &s : m.Sessoes) {
            if (s.flCorban) ++vigiadas;
            if (s.flPalavra) ++palavras;
        }
    }
    EXPECT_EQ(vigiadas, 1);
    EXPECT_EQ(palavras, 1) << "a word with an apostrophe is searched as typed";
}

TEST_F(MonitorSessoes, LevelsOfChainsComputedOnTheServer)
{
    // 10 heads a chain 10 <- 20 <- 30; 40 waits on an unlisted 99; 60 blocks itself; 50 is free.
    const QVector<int> sessoes{10, 20, 30, 40, 50, 60};
    const QVector<int> bloqueadores{0, 10, 20, 99, 0, 60};
    // Both lists run in parallel, session by session. 20 waits on 10 and gets 2, 30 waits on 20
    // and gets 3. Sessions whose chain reaches no listed head, such as 40 and 60, get 800, and 50,
    // which neither blocks nor waits, gets 0.
    EXPECT_EQ(TMonitorSessoes::NiveisNoServidor(sessoes, bloqueadores), (QVector<int>{1, 2, 3, 800, 0, 800}));
}

TEST_F(MonitorSessoes, ScreenListsSessionsAndRefusesEndingWithoutTheRight)
{
    if (psql.isEmpty())
        GTEST_SKIP() << "psql not found";
    testsupport::MessageRecorder msgs;
    abreDetentor(6, "bruno");
    executa("update tstBloqueio set valor = valor + 10 where id = 1");
    // A separate monitor does the polling, so the screen opened later finds the blocked session on
    // its first load.
    TMonitorSessoes espera;
    ASSERT_TRUE(esperaBloqueado(espera));

    // A user who may not open the monitor sees no connection of the server.
    sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (7, 'Sem Acesso')");
    entraComo(7, "sem", {});
    TMonitorSessoes semAcesso;
    semAcesso.Atualiza();
    // Without the screen's right the list comes back empty rather than failing, although sessions
    // surely exist at this point.
    EXPECT_TRUE(semAcesso.Sessoes.isEmpty());

    sql("insert into segFalhaLogin (nmLogin, idPessoa, nmEstacao, dsMotivo) values ('bruno', 6, 'PC-9', 'Senha errada')");
    entraComo(5, "ana", {105012003});
    registra(DM->ADOConnection1);
    auto *frm = new TfrmConexoesAtivas();
    frm->show();
    EXPECT_FALSE(frm->PodeFinalizarSecoes);
    ASSERT_EQ(frm->lsvFalhasLogin->topLevelItemCount(), 1);
    // The failed login was stored with the person's id; the name in this column comes from looking
    // up that id.
    EXPECT_EQ(frm->lsvFalhasLogin->topLevelItem(0)->text(2), "Bruno Dias");
    EXPECT_EQ(frm->lsvFalhasLogin->topLevelItem(0)->text(4), "Senha errada");
    EXPECT_EQ(frm->lblQuantidade->text(), "Quantidade: " + QString::number(frm->LSV->topLevelItemCount()));
    // At least two, for the holder and the session it blocks; other connections may be listed too.
    EXPECT_GE(frm->LSV->topLevelItemCount(), 2);
    // Sorted by level: the blocked session (level 2) is last among them.
    EXPECT_EQ(frm->LSV->topLevelItem(frm->LSV->topLevelItemCount() - 1)->text(2), "2");

    frm->FinalizaSessao(pidDetentor);
    EXPECT_EQ(msgs.last(), "Usuário sem permissão para finalizar processos!");

    // With the right on the server the session is ended through the user's own connection.
    sql("insert into cntParametro (nmParametro, vlInteger) values ('Conexões Ativas - Usuário que pode finalizar sessões', 5)");
    // The right was added after this screen had opened, so a new one is opened to take it in.
    frm->close();
    frm = new TfrmConexoesAtivas();
    frm->show();
    ASSERT_TRUE(frm->PodeFinalizarSecoes);
    msgs.clear();
    frm->FinalizaSessao(pidDetentor);
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    bool listado = false;
    // The test does not refresh the list itself, so the ended session can only be gone because the
    // screen did so after ending it.
    for (const TSessao &s : frm->Monitor.Sessoes)
        listado = listado || s.session_id == pidDetentor;
    EXPECT_FALSE(listado);
    frm->close();
    // Lets pending events of the closed window run before the objects of the test go away.
    QApplication::processEvents();
    detentor.reset();
}

// The list's query is left in the SQL dump folder when one is set; its columns fit their titles and
// texts; F1 shows the selected session's SQL in a read-only "Texto SQL" window that Esc closes.
TEST_F(MonitorSessoes, SqlDumpColumnsAndTextWindow)
{
    testsupport::MessageRecorder msgs;
    QTemporaryDir pasta;
    Local->Ini->WriteString("Qor", "CaminhoSalvarTextoSQL", pasta.path());
    // The holder alone gives the list a row, so this test needs no psql and does not skip.
    abreDetentor(6, "bruno");
    entraComo(5, "ana", {105012003});
    registra(DM->ADOConnection1);
    auto *frm = new TfrmConexoesAtivas();
    frm->show();
    // The file is written while the screen loads its list, so the key can go at once and later
    // lists are not dumped into a folder that will vanish.
    Local->Ini->DeleteKey("Qor", "CaminhoSalvarTextoSQL");
    EXPECT_TRUE(QFile::exists(pasta.filePath(Local->Sistema + "_ConexoesAtivas_MontaListaSessoes.sql")));

    ASSERT_GE(frm->LSV->topLevelItemCount(), 1);
    for (int c = 0; c < frm->LSV->columnCount(); ++c) {
        EXPECT_GE(frm->LSV->columnWidth(c), frm->LSV->header()->sectionSizeHint(c)) << "title of column " << c;
        // The cast is needed because QTreeView makes sizeHintForColumn protected, while the base
        // class offers it publicly.
        EXPECT_GE(frm->LSV->columnWidth(c), static_cast<QAbstractItemView *>(frm->LSV)->sizeHintForColumn(c)) << "texts of column " << c;
    }

    // F1 acts on the selected session, so one must be current before the key is sent.
    frm->LSV->setCurrentItem(frm->LSV->topLevelItem(0));
    bool somenteLeitura = false, fechou = false;
    // Must be set up before F1 is sent: the window is modal, so sendEvent does not return until it
    // closes, and the checks have to run from inside.
    testsupport::QuandoModal([&](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), "Texto SQL");
        auto *texto = w->findChild<QTextEdit *>();
        ASSERT_TRUE(texto);
        somenteLeitura = texto->isReadOnly();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Esc goes to the text field, which has the focus in real use, to show that the field does
        // not keep the key from the window.
        QApplication::sendEvent(texto, &esc);
        fechou = !w->isVisible();
        // Closes the window by force when Esc did not, so a failure is reported by the check on
        // fechou and the test does not hang.
        if (!fechou)
            qobject_cast<QDialog *>(w)->done(0);
    });
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(frm->LSV, &f1);
    EXPECT_TRUE(somenteLeitura);
    EXPECT_TRUE(fechou);
    frm->close();
    QApplication::processEvents();
}
