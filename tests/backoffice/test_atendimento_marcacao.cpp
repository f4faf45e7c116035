// Marking a request attended and undoing it, against the database: the request's stamp, the sale's history,
// after-sales record and effectuation invoice, the attachment request's files, the one-transaction failure,
// the undo's right and the commissions it removes.
#include "tests/backoffice/FixtureSolicitacao.h"
#include "backoffice/atendimento/DesfazAtendimento.h"
#include "backoffice/atendimento/MarcaAtendida.h"
#include "backoffice/cpd/frmSolicitacoesDasFiliais.h"
#include "core/ui/Avisos.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeView>

#include <QDate>
#include <stdexcept>

using namespace atendimento;

// Checks the rule that gives a new after-sales record its first status. It takes only the sale
// date and today's date, both passed in, so the fixed dates below give the same answer whatever
// day the test runs. The 7th itself still counts as on time: a sale of 15 March 2025 is on time on
// 7 April and late on 8 April.
TEST(StatusPosVendaInicial, PrazoAteOSetimoDiaDoMesSeguinte)
{
    struct Caso { QDate venda, hoje; int status; };
    // The pairs sit on both sides of the limit. A sale on the 1st and one on the 31st of March
    // share the same deadline, since only the month of the sale counts. The 31 January case guards
    // the month step: 31 days later would already be March, yet the deadline must be 7 February,
    // so 8 February is late.
    const Caso casos[] = {
        {QDate(2025, 3, 15), QDate(2025, 4, 7), kPosVendaNoPrazo},
        {QDate(2025, 3, 15), QDate(2025, 4, 8), kPosVendaAtrasada},
        {QDate(2025, 3, 1), QDate(2025, 3, 1), kPosVendaNoPrazo},
        {QDate(2025, 3, 31), QDate(2025, 4, 6), kPosVendaNoPrazo},
        {QDate(2024, 12, 20), QDate(2025, 1, 7), kPosVendaNoPrazo},     // the year turns
        {QDate(2024, 12, 20), QDate(2025, 1, 8), kPosVendaAtrasada},
        {QDate(2025, 1, 31), QDate(2025, 2, 8), kPosVendaAtrasada},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TMarcaAtendida::StatusPosVendaInicial(c.venda, c.hoje), c.status)
            << c.venda.toString(Qt::ISODate).toStdString() << " " << c.hoje.toString(Qt::ISODate).toStdString();
}

// Base of the database tests below. It adds the sale and file types they need and offers helpers
// that create a request, build the values the queue would pass and run the marking. Notices and
// telemedicine calls land in members instead of a dialog or a provider, so a test can assert on
// them afterwards. Contract 1001 is the code the sales carry, while 501 is the id of the same
// contract.
class Atendimento : public testsupport::FixtureSolicitacao {
protected:
    void SetUp() override
    {
        FixtureSolicitacao::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function. Without this check
        // the inserts below would run on a half-prepared database and hide the first error.
        if (HasFatalFailure())
            return;
        // Sale type 114 points at operation 5, the operation vendaPedida gives its requests. The
        // names of file types 31 and 32 matter too, because the attachment test expects them
        // inside the event text. Rows already present are kept by the conflict clause.
        sql(QString::fromUtf8(R"(
insert into comTipoVenda (idTipoVenda, nmTipoVenda, idTipoContrato, flPreContrato, idOperacaoCPD) overriding system value
    values (114, 'VENDA NOVA', 1, true, 5) on conflict do nothing;
insert into cntTipoArquivo (idTipoArquivo, nmTipoArquivo) overriding system value values (31, 'RG'), (32, 'CPF')
    on conflict do nothing;
)"));
        // Read once per test, so the sale dates derived from it within a test share one reference
        // day.
        hoje = QDate::currentDate();
        requerenteDaFilial();
    }

    // Replaces the base list instead of extending it. 103071000 is the right the undo depends on:
    // a later test logs in a user holding just 104240000 and expects the undo to be refused.
    QList<int> codigos() const override { return {104240000, 103071000, 102031001, 192000001}; }

    // A sale request of contract number 1001 dated `dtVenda` (null: no date); answers the request id.
    int vendaPedida(const QVariant &dtVenda)
    {
        // The request comes first because the sale row stores its id. No contract is given, and
        // atual() uses that null to recognise a sale request.
        const int id = ownerValue(QStringLiteral("insert into cpdSolicitacao (idFilial, idUsuarioSolicita, idOperacao, qtOperacao,"
                                                 " dtSolicitacao) values (1, 9010, 5, 1, localtimestamp(0)) returning idSolicitacao"))
                           .toInt();
        // The sale id is fixed at 900 so that the other helpers and the checks can name it. A test
        // that needs a second sale must delete the first, as the failure test does before each
        // case. A null `dtVenda` is stored as a missing date.
        ownerValue(QStringLiteral("insert into comVenda (idVenda, cdContrato, idTipoVenda, idFilial, nmCliente, idUsuarioCadastro, dtVenda,"
                                  " dtRegistro, idSolicitacao) overriding system value values (900, 1001, 114, 1, 'MARIA DA SILVA', 9001,"
                                  " :d, localtimestamp, :s)"),
                   {{QStringLiteral("d"), dtVenda}, {QStringLiteral("s"), id}});
        return id;
    }

    // The current-request values the queue hands over for request `id`.
    TSolicitacaoAtual atual(int id)
    {
        TSolicitacaoAtual a;
        a.idSolicitacao_Qry = QString::number(id);
        const QVariant contrato = ownerValue(QStringLiteral("select idContrato from cpdSolicitacao where idSolicitacao = :s"),
                                             {{QStringLiteral("s"), id}});
        // The absence of a contract drives three values that must agree: for a sale the contract
        // id is a single blank, the flag further down is "N" and the sale id is "900". For a
        // contract request they are the real id, "S" and an empty string.
        a.idContrato_Qry = contrato.isNull() ? QStringLiteral(" ") : contrato.toString();
        a.idFilial_Qry = QStringLiteral("1");
        a.idUsuarioSolicita_Qry = QStringLiteral("9010");
        a.idOperacao_Qry = ownerValue(QStringLiteral("select idOperacao from cpdSolicitacao where idSolicitacao = :s"),
                                      {{QStringLiteral("s"), id}}).toString();
        a.qtOperacao_Qry = QStringLiteral("1");
        // Taken as text in the day/month/year form, since the undo's confirmation question prints
        // this string unchanged.
        a.dtSolicitacao_Qry = ownerValue(QStringLiteral("select to_char(dtSolicitacao, 'DD/MM/YYYY HH24:MI:SS') from cpdSolicitacao"
                                                        " where idSolicitacao = :s"), {{QStringLiteral("s"), id}}).toString();
        a.flInclusao_Qry = QStringLiteral("N");
        a.flMigracao_Qry = QStringLiteral("0");
        a.flSolicitacao_Qry = contrato.isNull() ? QStringLiteral("N") : QStringLiteral("S");
        a.cdContrato_Qry = QStringLiteral("1001");
        a.idVenda_Qry = contrato.isNull() ? QStringLiteral("900") : QString();
        a.dtAdesao_Qry = QStringLiteral(" ");
        a.flAlteraPlano_Qry = QStringLiteral("False");
        return a;
    }

    // Runs one marking with a fresh object per call, so nothing carries over between two markings
    // of the same test. `antes` runs inside the transaction just before the commit; throwing from
    // it simulates a late failure. Left empty, it does nothing.
    TResultadoMarcacao marca(const TSolicitacaoAtual &a, const std::function<void(db::Connection &)> &antes = {})
    {
        TMarcaAtendida m(dm->ADOConnection1, *Local, avisos);
        m.antesDoCommit = antes;
        // Stands in for the provider: it notes the request id and returns an empty list, meaning
        // no failures to report. Inside the lambda the name refers to the test's own list, not to
        // the member being assigned.
        m.telemedicina = [this](db::Connection &, int id) { telemedicina << id; return QStringList(); };
        return m.Executa(a);
    }

    // A paid effectuation invoice of sale 900 not yet held by a contract.
    int faturaEfetivacao(const QString &ref)
    {
        // The contract column is left out and stays null, the state in which the marking may tie
        // the invoice to the contract. Payment date and value are filled because an effectuation
        // invoice has to be paid to qualify.
        const int f = ownerValue(QStringLiteral("insert into cntFatura (cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago, vlPago)"
                                                " values (:r, current_date, 59.9, 2, current_date, 59.9) returning idFatura"),
                                 {{QStringLiteral("r"), ref}}).toInt();
        // This row is the only link between invoice and sale, so call the helper after vendaPedida
        // has created sale 900.
        sql(QStringLiteral("insert into comFaturaVenda (idFatura, idVenda) values (%1, 900)").arg(f));
        return f;
    }

    // Reads one number. A null becomes 0, which differs from both expected statuses, 9 and 10, so
    // a missing status cannot pass for a right one.
    int conta(const QString &texto) { return ownerValue(texto).toInt(); }

    QDate hoje;
    // Constructed with true, it answers yes to a confirmation; with false it would answer no. It
    // also keeps the texts shown, the last one and the last error.
    TAvisosGuardados avisos{true};
    QList<int> telemedicina;
};

// The full path of a sale request: the stamp, one history line, the after-sales record with its
// own history, and the invoice tie. All of it is read back from the database rather than trusted
// from the returned result.
TEST_F(Atendimento, VendaGanhaHistoricoPosVendaEFaturaDeEfetivacao)
{
    // Sold on the 1st of this month: attended by the 7th of next month at the latest, so today is on time.
    const int id = vendaPedida(QDate(hoje.year(), hoje.month(), 1));
    // Two invoices qualify equally, which is what makes the choice of the first one visible in the
    // checks further down.
    const int primeira = faturaEfetivacao(QStringLiteral("001"));
    const int segunda = faturaEfetivacao(QStringLiteral("002"));
    TSolicitacaoAtual a = atual(id);
    a.TempoAtendimento = QStringLiteral("00:03:25");

    const TResultadoMarcacao r = marca(a);
    ASSERT_TRUE(r.gravada) << r.erro.toStdString();
    EXPECT_EQ(r.retorno, 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdSolicitacao where idSolicitacao = %1 and dtAtendida is not null"
                                   " and idUsuarioAtende = 9001 and tempoAtendimento = '00:03:25'").arg(id)), 1);
    // The history line is filed under branch 2 although the request belongs to branch 1, so the
    // two must not be mixed up when this query changes.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato where cdContrato = 1001 and idTipoHistorico = 4"
                                   " and dsHistorico = 'SOLICITAÇÃO DE PRÉ-CONTRATO ATENDIDA' and idFilial = 2")), 1);
    EXPECT_EQ(r.idPosVendaStatus, kPosVendaNoPrazo);
    EXPECT_EQ(conta(QStringLiteral("select idPosVendaStatus from comPosVenda where idVenda = 900")), kPosVendaNoPrazo);
    // The status is stored twice, in the after-sales record and on the sale itself, and both
    // copies must agree.
    EXPECT_EQ(conta(QStringLiteral("select idPosVendaStatus from comVenda where idVenda = 900")), kPosVendaNoPrazo);
    // The first history row has no previous status, so that column is null and not 0.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVendaHistorico H join comPosVenda P using (idPosVenda)"
                                   " where P.idVenda = 900 and H.idStatusAnterior is null and H.idStatusNovo = 9")), 1);
    // Only the first of the two paid invoices is tied to the contract.
    EXPECT_EQ(r.idFaturaVinculada, primeira);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntFatura where idFatura = %1 and idContrato = 501").arg(primeira)), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntFatura where idFatura = %1 and idContrato is null").arg(segunda)), 1);
    // The request carries "N" as its inclusion flag, so no person may be sent to telemedicine.
    EXPECT_TRUE(telemedicina.isEmpty());
    EXPECT_TRUE(avisos.textos.isEmpty()) << avisos.textos.join(QLatin1Char('|')).toStdString();
}

TEST_F(Atendimento, VendaAtrasadaGanhaStatus10)
{
    // Two months back makes the result independent of the day of the run. In May this gives 1
    // March, due on 7 April, which is past on any day of May. One month back would be due on the
    // 7th of the current month and so turn late only from the 8th.
    const int id = vendaPedida(QDate(hoje.year(), hoje.month(), 1).addMonths(-2));
    const TResultadoMarcacao r = marca(atual(id));
    ASSERT_TRUE(r.gravada) << r.erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("select idPosVendaStatus from comPosVenda where idVenda = 900")), kPosVendaAtrasada);
}

// A record that already exists is left alone. The sale is old enough for status 10, so finding
// status 1 afterwards proves that the marking did not recompute it.
TEST_F(Atendimento, VendaComPosVendaSoGanhaHistoricoEFatura)
{
    const int id = vendaPedida(QDate(hoje.year(), hoje.month(), 1).addMonths(-2));
    sql(QStringLiteral("insert into comPosVenda (idVenda, idPosVendaStatus) values (900, 1)"));
    const int f = faturaEfetivacao(QStringLiteral("001"));

    const TResultadoMarcacao r = marca(atual(id));
    ASSERT_TRUE(r.gravada) << r.erro.toStdString();
    // Zero means that this marking created no record; the existing one is not reported here.
    EXPECT_EQ(r.idPosVenda, 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVenda where idVenda = 900")), 1);
    EXPECT_EQ(conta(QStringLiteral("select idPosVendaStatus from comPosVenda where idVenda = 900")), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato where cdContrato = 1001 and idTipoHistorico = 4")), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntFatura where idFatura = %1 and idContrato = 501").arg(f)), 1);
}

// Nothing of a refused or failed marking stays: the request's stamp, history, after-sales record and invoice link.
TEST_F(Atendimento, FalhaDesfazTudo)
{
    // One way to fail per row: `forca` throws just before the commit, `jaAtendida` stamps the
    // request beforehand, `semFatura` changes the user. `causa` is the fragment the error text
    // must contain.
    struct Caso { const char *nome; QVariant dtVenda; QString tempo; bool forca; bool jaAtendida; QString causa; bool semFatura; };
    // The failures strike at different depths. The wrong date, the wrong time and the earlier
    // stamp are bad input or state, while the forced exception and the invoice refusal come after
    // rows were written, so those two depend on a real rollback.
    const Caso casos[] = {
        {"exception before commit", QDate(2025, 3, 15), QString(), true, false, QStringLiteral("Recusado no teste."), false},
        {"sale without date", QVariant(QMetaType(QMetaType::QDate)), QString(), false, false, QStringLiteral("não tem data de adesão"), false},
        {"bad time", QDate(2025, 3, 15), QStringLiteral("25:99:00"), false, false, QStringLiteral("não é um horário válido"), false},
        {"already attended", QDate(2025, 3, 15), QString(), false, true, QStringLiteral("Solicitação Já Atendida!"), false},
        // The invoice tie answers -1 (no right to the sale's invoices) after history and record were written.
        {"invoice tie -1", QDate(2025, 3, 15), QString(), false, false, QStringLiteral("Sem permissão para alterar faturas da venda!"), true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The login is not restored afterwards. A case placed after this one would run as user
        // 9004 and could fail for the wrong reason, so new cases belong before it.
        if (c.semFatura)   // the last case
            entraComo(9004, QStringLiteral("semfatura"), {104240000, 106060018});
        // Each case reuses sale 900, so the previous one must go first. Linking and dependent rows
        // are deleted before the sale, invoice and request they point at. The empty tables also
        // allow the plain counts at the end of the loop.
        sql(QStringLiteral("delete from comFaturaVenda; delete from comPosVendaHistorico; delete from comPosVenda;"
                           " delete from comVenda; delete from cntFatura; delete from cntHistoricoContrato; delete from cpdSolicitacao"));
        const int id = vendaPedida(c.dtVenda);
        const int f = faturaEfetivacao(QStringLiteral("001"));
        if (c.jaAtendida)
            sql(QStringLiteral("update cpdSolicitacao set dtAtendida = '2025-01-02 10:00', idUsuarioAtende = 9001"
                               " where idSolicitacao = %1").arg(id));
        TSolicitacaoAtual a = atual(id);
        a.TempoAtendimento = c.tempo;
        avisos.textos.clear();
        // The hook is installed for each case but throws only when the case asks for it. The text
        // of this ordinary C++ exception must reach the user just as a database error does.
        const TResultadoMarcacao r = marca(a, [&c](db::Connection &) {
            if (c.forca)
                throw std::runtime_error("Recusado no teste.");
        });
        EXPECT_FALSE(r.gravada);
        EXPECT_TRUE(r.erro.startsWith(QStringLiteral("Erro ao finalizar atendimento!\n"))) << r.erro.toStdString();
        EXPECT_TRUE(r.erro.contains(c.causa)) << r.erro.toStdString();
        // The caller and the user get the same text, the fixed first line followed by the cause.
        EXPECT_EQ(avisos.erro, r.erro);
        // Counts the request while it is still open. The expected value is 1 after a rollback, but
        // 0 for the request attended beforehand, whose earlier stamp must survive the refusal.
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdSolicitacao where idSolicitacao = %1 and dtAtendida is null").arg(id)),
                  c.jaAtendida ? 0 : 1);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato")), 0);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVenda")), 0);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVendaHistorico")), 0);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cntFatura where idFatura = %1 and idContrato is null").arg(f)), 1);
    }
}

TEST_F(Atendimento, AnexosViramAnexosDoContratoUmaVezSo)
{
    // Three files of two types. The first has blanks around its name and size on purpose: ' a.pdf
    // ' and ' 10 KB ' must reach the contract as 'a.pdf' and '10 KB'.
    const int id = solicitacao(12, QStringLiteral(
        "insert into cpdAnexoArquivo (idSolicitacao, nmArquivo, dsCaminho, dsTamanho, idTipoArquivo) values"
        " (%1, ' a.pdf ', '250101-a.pdf', ' 10 KB ', 31), (%1, 'b.pdf', '250101-b.pdf', '20 KB', 32),"
        " (%1, 'c.jpg', '250101-c.jpg', '30 KB', 31)"));
    TSolicitacaoAtual a = atual(id);
    const TResultadoMarcacao r = marca(a);
    ASSERT_TRUE(r.gravada) << r.erro.toStdString();
    EXPECT_EQ(r.qtAnexos, 3);
    // The copied files enter the contract as not yet audited and neither approved nor rejected,
    // which is why both columns must be null. The attaching user is the one who attended, 9001,
    // not the requester.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntArquivoAnexoContrato where idContrato = 501 and dtAuditado is null"
                                   " and flAprovado is null and idUsuarioAnexou = 9001")), 3);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntArquivoAnexoContrato where nmArquivo = 'a.pdf' and dsTamanho = '10 KB'")), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntEventoContrato where idContrato = 501 and idTipoEvento = 18 and idPessoa = 9001")), 3);
    // The event text combines the name of the file type with the trimmed file name, so type 31
    // appears as "RG".
    EXPECT_EQ(conta(QString::fromUtf8("select count(*) from cntEventoContrato where dsSuma = 'Tipo de anexo: \"RG\". Arquivo: \"a.pdf\"'")), 1);
    EXPECT_EQ(conta(QString::fromUtf8("select count(*) from cntEventoContrato where dsSuma = 'Tipo de anexo: \"CPF\". Arquivo: \"b.pdf\"'")), 1);
    // A contract request writes no history and no after-sales record.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato")), 0);

    // Undone and attended again: the files already on the contract are not copied twice.
    TDesfazAtendimento d(dm->ADOConnection1, *Local, avisos);
    // The undo has to come first, as marking an attended request again is refused. It reopens the
    // request but leaves the copied files on the contract, which makes the second marking a real
    // test for duplicates.
    ASSERT_TRUE(d.Executa(a, QStringLiteral("MATRIZ"))) << avisos.erro.toStdString();
    const TResultadoMarcacao r2 = marca(a);
    ASSERT_TRUE(r2.gravada) << r2.erro.toStdString();
    EXPECT_EQ(r2.qtAnexos, 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntArquivoAnexoContrato")), 3);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntEventoContrato where idTipoEvento = 18")), 3);
}

// Covers two edges of a contract request: a requester that is missing, and the moment at which
// telemedicine is called.
TEST_F(Atendimento, ContratoSemSolicitanteEAditivoSemInclusao)
{
    const int id = solicitacao(10);
    sql(QStringLiteral("update cpdSolicitacao set idUsuarioSolicita = null where idSolicitacao = %1").arg(id));
    TSolicitacaoAtual a = atual(id);
    // Mirrors what the queue passes for a null requester, a single blank. It must be stored as
    // null again and not fail as a number.
    a.idUsuarioSolicita_Qry = QStringLiteral(" ");
    const TResultadoMarcacao r = marca(a);
    ASSERT_TRUE(r.gravada) << r.erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdSolicitacao where idSolicitacao = %1 and idUsuarioSolicita is null"
                                   " and dtAtendida is not null and tempoAtendimento is null").arg(id)), 1);
    EXPECT_TRUE(telemedicina.isEmpty());   // an alteration or exclusion registers nobody

    // An inclusion registers its persons only after the commit.
    const int inc = solicitacao(10);
    TSolicitacaoAtual b = atual(inc);
    b.flInclusao_Qry = QStringLiteral("S");
    ASSERT_TRUE(marca(b).gravada);
    // Exactly one call, with the request's own id. The list is cleared afterwards so that the
    // failing case starts from empty.
    EXPECT_EQ(telemedicina, QList<int>{inc});
    telemedicina.clear();
    const int inc2 = solicitacao(10);
    TSolicitacaoAtual c = atual(inc2);
    c.flInclusao_Qry = QStringLiteral("S");
    // The hook throws before the commit. Were the persons registered inside the transaction, the
    // provider would keep them while the database forgot the attendance.
    EXPECT_FALSE(marca(c, [](db::Connection &) { throw std::runtime_error("falha"); }).gravada);
    EXPECT_TRUE(telemedicina.isEmpty());   // a rolled-back attendance registers nobody
}

// Walks the undo through its four outcomes on the same request: declined, done, refused by the
// server and nothing selected. The order matters, since each step starts from the state the
// previous one left.
TEST_F(Atendimento, DesfazPedeConfirmacaoEDireito)
{
    const int id = solicitacao(2, QStringLiteral("update cpdSolicitacao set dtAtendida = localtimestamp, idUsuarioAtende = 9001,"
                                                 " tempoAtendimento = '00:01:00' where idSolicitacao = %1"));
    TSolicitacaoAtual a = atual(id);
    // The question is built without touching the database, from the queue's values and the branch
    // name passed by the caller.
    EXPECT_EQ(TDesfazAtendimento::TextoConfirmacao(a, QStringLiteral("MATRIZ")),
              QStringLiteral("A solicitação: %1\n    Data solicitação: %2\n    Contrato: 1001\n    Filial: MATRIZ\n"
                             "será marcada como não atendida.\nDeseja continuar?").arg(id).arg(a.dtSolicitacao_Qry));

    // "Não": nothing changes.
    TAvisosGuardados nao(false);
    EXPECT_FALSE(TDesfazAtendimento(dm->ADOConnection1, *Local, nao).Executa(a, QStringLiteral("MATRIZ")));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdSolicitacao where dtAtendida is not null")), 1);

    // "Sim": reopened, the list reloaded before the success box.
    QStringList ordem;
    TAvisosGuardados sim(true);
    // The callback is where a screen reloads its list. Its query already finds one open request,
    // so a reload at this point shows the new state.
    ASSERT_TRUE(TDesfazAtendimento(dm->ADOConnection1, *Local, sim).Executa(a, QStringLiteral("MATRIZ"), [&] {
        ordem << QStringLiteral("recarrega");
        ordem << QString::number(conta(QStringLiteral("select count(*) from cpdSolicitacao where dtAtendida is null")));
    }));
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("recarrega"), QStringLiteral("1")}));
    EXPECT_EQ(sim.ultimo, QStringLiteral("A solicitação foi marcada com sucesso."));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdSolicitacao where idSolicitacao = %1 and dtAtendida is null"
                                   " and idUsuarioAtende is null and tempoAtendimento is null").arg(id)), 1);

    // Without 103071000 the server refuses and nothing changes.
    sql(QStringLiteral("update cpdSolicitacao set dtAtendida = localtimestamp where idSolicitacao = %1").arg(id));
    // The update above stamps the request again, since the successful undo had reopened it.
    // Without that, the last count could not tell a refusal from an undo.
    entraComo(9003, QStringLiteral("semdireito"), {104240000});
    TAvisosGuardados sem(true);
    EXPECT_FALSE(TDesfazAtendimento(dm->ADOConnection1, *Local, sem).Executa(a, QStringLiteral("MATRIZ")));
    EXPECT_TRUE(sem.erro.startsWith(QStringLiteral("Erro Ao Finalizar a Solicitação!\n"))) << sem.erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdSolicitacao where idSolicitacao = %1 and dtAtendida is not null").arg(id)), 1);

    // Nothing selected.
    TSolicitacaoAtual vazia;
    // A default-made request has no id. The answer is set to yes, so the refusal cannot come from
    // a declined question.
    TAvisosGuardados nada(true);
    EXPECT_FALSE(TDesfazAtendimento(dm->ADOConnection1, *Local, nada).Executa(vazia, QString()));
    EXPECT_EQ(nada.ultimo, QStringLiteral("Nenhuma solicitação selecionada."));
}

// The queue: marking the selected row attended (its values taken from the row) and "Não Atendida" through the button.
TEST_F(Atendimento, FilaMarcaEDesfazPelaLinhaSelecionada)
{
    testsupport::MessageRecorder msgs;
    // Data the queue's query needs to list the row: an administrative branch for each branch, the
    // logged user placed in branch 1, and operation 2 flagged as a request.
    sql(QString::fromUtf8(R"(
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa) overriding system value values (1, 'ADM MATRIZ')
    on conflict do nothing;
update tbgFilial set idFilialAdministrativa = 1;
update segUsuario set idFilial = 1 where idPessoa = 9001;
insert into cpdOperacao (idOperacao, nmOperacao, flSolicitacao) values (2, 'CARTÃO', true) on conflict do nothing;
)"));
    const int id = solicitacao(2);
    TfrmSolicitacoesDasFiliais f;
    f.MontaQry(id);
    ASSERT_EQ(f.LSV->model()->rowCount(), 1) << msgs.texts().join(QLatin1Char('|')).toStdString();
    f.LSV->setCurrentIndex(f.LSV->model()->index(0, 0));
    // A wrong id is planted to prove that the marking reads the selected row again: if the old
    // values were used, request 0 would be stamped and the check below would fail. The attendance
    // time is no column of the row and must be kept from here.
    f.Atual.idSolicitacao_Qry = QStringLiteral("0");
    f.Atual.TempoAtendimento = QStringLiteral("00:02:10");
    f.MarcarComoAtendida();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdSolicitacao where idSolicitacao = %1 and dtAtendida is not null"
                                   " and tempoAtendimento = '00:02:10'").arg(id)), 1)
        << msgs.texts().join(QLatin1Char('|')).toStdString();

    // Once attended, the request is looked for under the attended filter, and the list has to be
    // built again for the new filter to apply.
    f.cmbFiltrarPor->setCurrentIndex(TfrmSolicitacoesDasFiliais::fAtendidas);
    f.MontaQry(id);
    ASSERT_EQ(f.LSV->model()->rowCount(), 1);
    f.LSV->setCurrentIndex(f.LSV->model()->index(0, 0));
    msgs.clear();
    // Answers the confirmation with yes. The recorder is cleared just before, so its first message
    // is the question and its last the result.
    msgs.answers = {mrYes};
    f.btnNaoAtendida->click();
    ASSERT_GE(msgs.messages.size(), 2) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(msgs.messages.first().text.startsWith(QStringLiteral("A solicitação: %1\n").arg(id)));
    EXPECT_TRUE(msgs.messages.first().text.endsWith(QStringLiteral("será marcada como não atendida.\nDeseja continuar?")));
    EXPECT_EQ(msgs.last(), QStringLiteral("A solicitação foi marcada com sucesso."));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdSolicitacao where idSolicitacao = %1 and dtAtendida is null").arg(id)), 1);

    // Nothing selected.
    f.LSV->clearSelection();
    // Clearing the selection leaves Qt's current index in place, so it is reset as well; otherwise
    // the row could still count as chosen.
    f.LSV->setCurrentIndex(QModelIndex());
    msgs.clear();
    f.btnNaoAtendida->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Nenhuma solicitação selecionada."));
}
