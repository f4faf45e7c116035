/*
 * Runs the partner feedback procedures against a PostgreSQL test database and checks what they
 * accept, refuse and store. SetUp lays down two branches with one partner each and one contract,
 * then leaves the attendant logged in, and thin helpers wrap the calls that include a feedback, a
 * recipient and a subject and that mark a notification as read. The logged-in user decides what a
 * call may do, so the tests switch users between steps and read stored values back through
 * ownerValue. A feedback has to exist before its recipients and subjects, and the key returned by
 * one helper feeds the next.
 */
#include "tests/support/PgFixture.h"

#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "partners/convenios/FeedbackConveniados.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

constexpr int kAtendente = 9101;
constexpr int kDestinatario = 9102;
constexpr int kOutro = 9103;

// Turns a refusal into a text that can be compared: empty means the call went through. Only
// ProcedimentoRecusado is caught, so any other exception leaves this function and fails the test
// instead of passing for a refusal.
QString recusa(const std::function<void()> &chamada)
{
    try {
        chamada();
    } catch (const db::ProcedimentoRecusado &e) {
        // The server's own wording comes first because the tests compare it literally; message()
        // stands in only when the server sent none.
        return e.mensagemServidor().isEmpty() ? e.message() : e.mensagemServidor();
    }
    return QString();
}

// Fixture whose helpers call the procedures directly, with no window between, so a refusal reaches
// the test as an exception that recusa can catch.
class FeedbackConveniados : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The rows are chosen so that a refusal has one cause: partner 10 is in branch 1 and
        // partner 20 in branch 2, while both addresses lead to city 1, so city 2 exists but serves
        // neither. Fixed ids are written into identity columns, which "overriding system value"
        // permits, and the tests rely on them.
        sql(QStringLiteral(R"(
insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ'), (2, 'OUTRA') on conflict do nothing;
insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Ceará', 'CE') on conflict do nothing;
insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'Fortaleza', 1), (2, 'Sobral', 1)
    on conflict do nothing;
insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (1, 'Centro', 1) on conflict do nothing;
insert into tbgLogradouro (idLogradouro, nmLogradouro, idBairro) overriding system value values (1, 'RUA UM', 1)
    on conflict do nothing;
insert into conCategoria (idCategoria, nmCategoria) overriding system value values (1, 'CLÍNICA');
insert into conConveniado (idConveniado, flPessoaFisica, nmConveniado, cdCPF, cdFoneWhats, nmLogin, dsSenha, idFilial,
                           idCategoria) overriding system value
    values (10, false, 'CLINICA DEZ', '11.222.333/0001-81', '62999990001', 'clinica10', upper(md5('a')), 1, 1),
           (20, false, 'CLINICA VINTE', '11.444.777/0001-61', '62999990002', 'clinica20', upper(md5('b')), 2, 1);
insert into conEnderecoConveniado (idConveniado, idLogradouro) values (10, 1), (20, 1);
insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (701, 'TITULAR');
insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;
insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idTipo)
    overriding system value values (502, 1002, 701, 1, 1);
insert into conTipoFeedback (idTipoFeedback, nmTipoFeedback) overriding system value values (1, 'POSITIVO'), (2, 'NEGATIVO');
insert into conAssuntoFeedback (idAssuntoFeedback, idTipoFeedback, nmAssunto) overriding system value
    values (1, 1, 'ATENDIMENTO'), (2, 2, 'DEMORA'), (3, 2, 'PREÇO');
)"));
        // The attendant enters last, because the latest login is the session in which each test
        // starts.
        entraComo(kDestinatario, QStringLiteral("destino"));
        entraComo(kOutro, QStringLiteral("outro"));
        entraComoAtendente();
    }

    // Gives the attendant two separate things, the code passed to entraComo and sight of branch 1.
    // Including a feedback depends on both.
    void entraComoAtendente()
    {
        entraComo(kAtendente, QStringLiteral("atendente"), {109000151});
        sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (%1, 1) on conflict do nothing")
                .arg(kAtendente));
    }

    // The defaults make a valid call for partner 10: person 701 holds contract 502 and city 1 has
    // the partner's address. A test spoils one argument at a time. Out parameters go in as empty
    // variants and come back in the returned map under their own names.
    QVariantMap incluiFeedback(int idConveniado, int idPessoa = 701, int idCidade = 1)
    {
        return db::executaProc(QStringLiteral("SPIconConveniadoFeedBack"),
                               {{QStringLiteral("idContrato"), 502},
                                {QStringLiteral("idPessoa"), idPessoa},
                                {QStringLiteral("idConveniado"), idConveniado},
                                {QStringLiteral("idCidade"), idCidade},
                                {QStringLiteral("dtNotificacao"), QStringLiteral("2026-12-10")},
                                {QStringLiteral("idUsuarioRegistro"), kAtendente},
                                {QStringLiteral("idConveniadofeedback"), QVariant(), db::ParamDir::Out},
                                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    }

    // Returns the key of the recipient row, not the user's id; marca needs this key.
    int destinatario(int idFeedback, int idUsuario)
    {
        return db::executaProc(QStringLiteral("SPIconConveniadoFeedbackDestinatarios"),
                               {{QStringLiteral("idConveniadofeedback"), idFeedback},
                                {QStringLiteral("idUsuario"), idUsuario},
                                {QStringLiteral("idDestinatarioFeedback"), QVariant(), db::ParamDir::Out},
                                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}})
            .value(QStringLiteral("idDestinatarioFeedback"))
            .toInt();
    }

    void assunto(int idFeedback, int idAssunto, const QVariant &obs)
    {
        db::executaProc(QStringLiteral("SPIconConveniadoFeedbackAssunto"),
                        {{QStringLiteral("idAssunto"), idAssunto},
                         {QStringLiteral("idConveniadofeedback"), idFeedback},
                         {QStringLiteral("dsDescricao"), obs},
                         {QStringLiteral("idRegistroAssuntoFeedback"), QVariant(), db::ParamDir::Out},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    }

    // No user is passed, so whether the mark is accepted depends on who is logged in at the time
    // of the call.
    void marca(int idDestinatario, const QString &texto)
    {
        db::executaProc(QStringLiteral("SPUconConveniadoFeedbackDestinatarios"),
                        {{QStringLiteral("idDestinatarioFeedback"), idDestinatario},
                         {QStringLiteral("dsLeitura"), texto},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    }

    // The user's lines of the notification list; every line must carry the recipient row's key.
    int pendentes(int idUsuario, int idDestinatario = 0)
    {
        db::Query q;
        // The query gives one line per subject, so the result counts subjects and not feedbacks:
        // one feedback with three subjects gives 3. An idDestinatario of 0 skips the key check.
        conveniados::AbreListagemFeedback(q, idUsuario);
        int n = 0;
        for (q.first(); !q.eof(); q.next()) {
            ++n;
            if (idDestinatario)
                EXPECT_EQ(q.fieldByName(QStringLiteral("idDestinatarioFeedback")).asInteger(), idDestinatario);
        }
        return n;
    }
};

TEST_F(FeedbackConveniados, GravacaoConfereCodigoFilialEValores)
{
    // This accepted feedback is the baseline: its id serves the refused detail calls below, and it
    // is the only row the final count may find.
    const int id = incluiFeedback(10).value(QStringLiteral("idConveniadofeedback")).toInt();
    EXPECT_GT(id, 0);
    EXPECT_EQ(ownerValue(QStringLiteral("select idUsuarioRegistro from conConveniadoFeedBack where idConveniadofeedback = %1")
                             .arg(id))
                  .toInt(),
              kAtendente);

    // Partner of a branch outside the user's, a person outside the contract, a city without an address.
    EXPECT_FALSE(recusa([&] { incluiFeedback(20); }).isEmpty());
    // kOutro is 9103, a number that is not a person of contract 502, whose holder is 701.
    EXPECT_EQ(recusa([&] { incluiFeedback(10, kOutro); }), QStringLiteral("Informe a Pessoa"));
    // City 2 is a valid city, but partner 10's only street lies in a district of city 1.
    EXPECT_EQ(recusa([&] { incluiFeedback(10, 701, 2); }), QStringLiteral("Informe a Cidade"));

    // Without the screen's code nothing is written: neither a feedback nor its details.
    entraComo(kOutro, QStringLiteral("outro"));
    // Branch 1 is granted here so that partner 10 is within this user's reach and the missing code
    // remains the reason for the refusals.
    sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (%1, 1)").arg(kOutro));
    EXPECT_FALSE(recusa([&] { incluiFeedback(10); }).isEmpty());
    EXPECT_FALSE(recusa([&] { destinatario(id, kOutro); }).isEmpty());
    EXPECT_FALSE(recusa([&] { assunto(id, 1, QString()); }).isEmpty());
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from conConveniadoFeedBack")).toInt(), 1);
}

TEST_F(FeedbackConveniados, SoODestinatarioMarcaComTratativaDeVinteCaracteres)
{
    const int id = incluiFeedback(10).value(QStringLiteral("idConveniadofeedback")).toInt();
    const int dest = destinatario(id, kDestinatario);
    // Recipients without subjects open nothing at start.
    EXPECT_EQ(pendentes(kDestinatario), 0);
    assunto(id, 1, QStringLiteral("Bem atendido"));
    // A null text must reach the table as SQL null, not as an empty string; the isNull check below
    // depends on it.
    assunto(id, 2, QString());
    assunto(id, 3, QStringLiteral("Caro"));
    EXPECT_EQ(pendentes(kDestinatario, dest), 3);
    EXPECT_TRUE(ownerValue(QStringLiteral("select dsDescricao from conConveniadoFeedbackAssunto where idAssunto = 2")).isNull());

    entraComo(kOutro, QStringLiteral("outro"));
    // This text has 25 characters, so its length cannot be the cause of the refusal; only the user
    // is wrong.
    EXPECT_FALSE(recusa([&] { marca(dest, QStringLiteral("tratado por outro usuario")); }).isEmpty());

    entraComo(kDestinatario, QStringLiteral("destino"));
    // Nineteen digits plus two spaces on each side make 23 characters, so this is refused only if
    // the surrounding spaces are left out of the count. The next text has twenty digits and just
    // reaches the minimum.
    const QString dezenove = QStringLiteral("  1234567890123456789  ");
    const QString vinte = QStringLiteral("  12345678901234567890  ");
    EXPECT_EQ(recusa([&] { marca(dest, dezenove); }), QStringLiteral("O texto Deve Conter No mínimo 20 Caracteres"));
    // The refused mark must leave all three lines pending.
    EXPECT_EQ(pendentes(kDestinatario), 3);
    // One mark clears three lines, since they share a single recipient row.
    EXPECT_TRUE(recusa([&] { marca(dest, vinte); }).isEmpty());
    EXPECT_EQ(pendentes(kDestinatario), 0);
    EXPECT_EQ(ownerValue(QStringLiteral("select dsLeitura from conConveniadoFeedbackDestinatarios where idDestinatarioFeedback = %1")
                             .arg(dest))
                  .toString(),
              vinte);
    // A notification already marked cannot be marked again, even by its recipient and with a valid
    // text.
    EXPECT_FALSE(recusa([&] { marca(dest, vinte); }).isEmpty());

    // Deleting the feedback takes its subjects and recipients.
    entraComo(kAtendente, QStringLiteral("atendente"));
    db::executaProc(QStringLiteral("SPDconConveniadoFeedBack"),
                    {{QStringLiteral("idConveniadofeedback"), id}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    // The test made a single feedback, so both detail tables can be counted whole, with no filter.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from conConveniadoFeedbackAssunto")).toInt(), 0);
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from conConveniadoFeedbackDestinatarios")).toInt(), 0);
}

} // namespace
