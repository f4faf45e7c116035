// The back-office request model: the derived status of a request, the requests attended at creation,
// reopening a corrected request, deleting one, and moving a sale request.
#include "tests/support/PgFixture.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "sales/solicitacao/SolicitacaoCPD.h"

using namespace solicitacao;

// Checks how a back-office request gets its status and which changes the stored procedures accept
// or refuse. Requests are created either by a plain insert, when a test needs a given starting
// state, or through the insertion procedure, when its own rules are under test. Procedure calls go
// through chama, where a refusal surfaces as ProcedimentoRecusado and output values come back in a
// map. The requests all hang on contract 501, and the login made in SetUp decides what the
// procedures allow until a test logs in someone else.
class SolicitacaoModelo : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        // Rows that other seeding may already have added are left alone by the conflict clause;
        // the contract has no such clause, so a second 501 would be an error. Requests refer to
        // this contract by its id 501, while history rows refer to it by its number 1001.
        sql(R"(
insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ') on conflict do nothing;
insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;
insert into cntContrato (idContrato, cdContrato, idStatus, idTipo) overriding system value values (501, 1001, 1, 1);
)");
        // Code 109000142 is left out on purpose of the move test, which expects a refusal for this
        // user.
        entraComo(9001, QStringLiteral("filial"), {107051017, 107051031});
        sql("update segUsuario set idFilial = 1 where idPessoa = 9001");
    }
    // A request of contract 501 with the given operation, filed on `dia` (days from today).
    int solicitacao(int idOperacao, int dia = 0)
    {
        // The row goes in without the insertion procedure, so operations that the procedure
        // refuses can be set up too. No attendance or return date is given, and the time is 09:00
        // of the chosen day: with dia = -1 that is yesterday at 09:00.
        return ownerValue(QStringLiteral("insert into cpdSolicitacao (idContrato, idFilial, idOperacao, qtOperacao, dtSolicitacao)"
                                         " values (501, 1, :op, 1, current_date + :d * interval '1 day' + interval '9 hour')"
                                         " returning idSolicitacao"),
                          {{QStringLiteral("op"), idOperacao}, {QStringLiteral("d"), dia}})
            .toInt();
    }
    // Output parameters are read from the returned map under their parameter names, as insere and
    // exclui do.
    QVariantMap chama(const QString &proc, const QList<db::ArgProc> &args)
    {
        db::StoredProc sp(proc);
        return sp.executa(args);
    }
};

TEST_F(SolicitacaoModelo, StatusDerivado)
{
    struct Caso {
        const char *nome;
        int idOperacao;
        const char *preparo;   // %1 = the request
        int status;
    };
    // The return date means different things on open and attended requests. Open with an open
    // rejection, it turns ssRejeitada into ssReanalise; attended with an open rejection, it turns
    // ssAtendida into ssRejeitada. In the booklet case the print is stamped 00:01 and the request
    // 09:00 of the same day, so the day is what counts, not the hour.
    const std::vector<Caso> casos{
        {"open", 3, "", ssNaoAtendida},
        {"open, rejected", 3, "insert into cpdRejeicao (idSolicitacao) values (%1)", ssRejeitada},
        {"open, rejected, sent back", 3,
         "insert into cpdRejeicao (idSolicitacao) values (%1); update cpdSolicitacao set dtRetorno = localtimestamp where idSolicitacao = %1",
         ssReanalise},
        {"open, rejection rectified", 3,
         "insert into cpdRejeicao (idSolicitacao, dtRetificada) values (%1, localtimestamp)", ssNaoAtendida},
        {"attended", 2, "update cpdSolicitacao set dtAtendida = localtimestamp where idSolicitacao = %1", ssAtendida},
        {"attended, open rejection, no return date", 2,
         "update cpdSolicitacao set dtAtendida = localtimestamp where idSolicitacao = %1;"
         "insert into cpdRejeicao (idSolicitacao) values (%1)", ssAtendida},
        {"attended, open rejection and return date", 2,
         "update cpdSolicitacao set dtAtendida = localtimestamp, dtRetorno = localtimestamp where idSolicitacao = %1;"
         "insert into cpdRejeicao (idSolicitacao) values (%1)", ssRejeitada},
        {"booklet printed that day", 1,
         "update cpdSolicitacao set dtAtendida = localtimestamp where idSolicitacao = %1;"
         "insert into cntHistoricoContrato (idTipoHistorico, cdContrato, dtHistorico) values (9, 1001, current_date + interval '1 minute')",
         ssImpressoPelaFilial},
    };
    for (const Caso &c : casos) {
        // The cases share contract 1001, so a print recorded for one request would otherwise count
        // for the next booklet request as well.
        sql("delete from cntHistoricoContrato");
        const int id = solicitacao(c.idOperacao);
        // The first case needs no preparation. In the others arg replaces every %1, so texts with
        // two statements get the same id in both.
        if (*c.preparo)
            sql(QString::fromUtf8(c.preparo).arg(id));
        EXPECT_EQ(StatusSolicitacao(id), c.status) << c.nome;
        // The view must give the same status as the function, since both are compared with one
        // expected value.
        EXPECT_EQ(ownerValue(QStringLiteral("select idStatusSolicitacao from vwcpdSolicitacaoUsuario where idSolicitacao = %1").arg(id)).toInt(),
                  c.status) << c.nome;
    }
    // A booklet printed the day before the request is only attended.
    sql("delete from cntHistoricoContrato;"
        "insert into cntHistoricoContrato (idTipoHistorico, cdContrato, dtHistorico) values (8, 1001, current_date - interval '1 hour')");
    // The print above is stamped 23:00 of yesterday, ten hours before this request.
    const int id = solicitacao(1);
    sql(QStringLiteral("update cpdSolicitacao set dtAtendida = localtimestamp where idSolicitacao = %1").arg(id));
    EXPECT_EQ(StatusSolicitacao(id), ssAtendida);
    // An id without a request gives -1 rather than one of the statuses.
    EXPECT_EQ(StatusSolicitacao(999999), -1);
    EXPECT_EQ(LegendaStatus(ssReanalise), QStringLiteral("Reanálise"));
}

TEST_F(SolicitacaoModelo, InclusaoReaberturaEExclusao)
{
    // The id goes in null and comes back through the InOut parameter. The attendance date and the
    // attending user are also passed null, so an attendance found afterwards was set by the
    // procedure.
    auto insere = [&](int op) {
        return chama(QStringLiteral("SPIcpdSolicitacao"),
                     {{QStringLiteral("idSolicitacao"), QVariant(), db::ParamDir::InOut}, {QStringLiteral("idContrato"), 501},
                      {QStringLiteral("idFilial"), 1}, {QStringLiteral("idUsuarioSolicita"), 9001},
                      {QStringLiteral("idOperacao"), op}, {QStringLiteral("qtOperacao"), 1},
                      {QStringLiteral("dtSolicitacao"), QVariant()}, {QStringLiteral("dtAtendida"), QVariant()},
                      {QStringLiteral("idUsuarioAtende"), QVariant()}, {QStringLiteral("dtRetorno"), QVariant()},
                      {QStringLiteral("dsRetorno"), QVariant()}, {QStringLiteral("nmSolicitante"), QVariant()},
                      {QStringLiteral("cdDocumentoSolicitante"), QVariant()},
                      {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}})
            .value(QStringLiteral("idSolicitacao"))
            .toInt();
    };
    // A booklet request is attended at once by its requester; a card request waits; a sale operation is refused.
    const int carne = insere(ocCarneBoleto);
    // A request left unattended would return no row here, which toInt turns into 0, so the
    // comparison with 9001 covers both the date and the user.
    EXPECT_EQ(ownerValue(QStringLiteral("select idUsuarioAtende from cpdSolicitacao where idSolicitacao = %1 and dtAtendida is not null")
                             .arg(carne)).toInt(), 9001);
    const int cartao = insere(ocCartao);
    EXPECT_EQ(StatusSolicitacao(cartao), ssNaoAtendida);
    EXPECT_THROW(insere(ocPreContrato), db::ProcedimentoRecusado);

    // Contract 501 and the card operation are fixed, so this helper suits only card requests of
    // that contract.
    auto reabre = [&](int id) {
        chama(QStringLiteral("SPUcpdSolicitacaoReabreSolicitacao"),
              {{QStringLiteral("idSolicitacao"), id}, {QStringLiteral("idContrato"), 501},
               {QStringLiteral("idOperacao"), ocCartao}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    };
    // Rejected without return: cannot be reopened; with return: reopened for re-analysis.
    sql(QStringLiteral("insert into cpdRejeicao (idSolicitacao, flRetorno) values (%1, false)").arg(cartao));
    EXPECT_THROW(reabre(cartao), db::ProcedimentoRecusado);
    sql(QStringLiteral("update cpdRejeicao set flRetorno = true where idSolicitacao = %1").arg(cartao));
    reabre(cartao);
    // A rectified rejection by itself gave ssNaoAtendida in StatusDerivado, so the rectification
    // date alone does not lead to this status.
    EXPECT_EQ(StatusSolicitacao(cartao), ssReanalise);
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cpdRejeicao where idSolicitacao = %1 and dtRetificada is null").arg(cartao)).toInt(), 0);

    // Deletion: an attended request is kept; an open one goes with its rejections (1 is success).
    auto exclui = [&](int id) {
        return chama(QStringLiteral("SPDcpdSolicitacaoCompleta"),
                     {{QStringLiteral("idSolicitacao"), id}, {QStringLiteral("nmLoginConectado"), QStringLiteral("filial")},
                      {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}})
            .value(QStringLiteral("Retorno"))
            .toInt();
    };
    // The booklet request was attended on insertion, which is what blocks its deletion.
    EXPECT_THROW(exclui(carne), db::ProcedimentoRecusado);
    // A card request is the audit's to delete, never the branch's.
    EXPECT_THROW(exclui(cartao), db::ProcedimentoRecusado);
    // The request gets a rejection before it is deleted, so that the last check can show the
    // rejection going with it.
    const int anexo = insere(ocAnexoArquivo);
    sql(QStringLiteral("insert into cpdRejeicao (idSolicitacao) values (%1)").arg(anexo));
    EXPECT_EQ(exclui(anexo), 1);
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cpdSolicitacao where idSolicitacao = %1").arg(anexo)).toInt(), 0);
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cpdRejeicao where idSolicitacao = %1").arg(anexo)).toInt(), 0);
}

TEST_F(SolicitacaoModelo, MoverSolicitacaoDeVendaExige109000142)
{
    sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (2, 'FILIAL DOIS')");
    // The plain insert is needed because the insertion procedure refuses ocPreContrato.
    const int id = solicitacao(ocPreContrato);
    // Both calls use this same list, so the login is the only thing that differs between the
    // refusal and the success.
    const QList<db::ArgProc> args{{QStringLiteral("idSolicitacao"), id}, {QStringLiteral("idFilial"), 2},
                                  {QStringLiteral("idOperacao"), ocResgate}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}};
    EXPECT_THROW(chama(QStringLiteral("SPUcpdSolicitacaoPermissaoCPD"), args), db::ProcedimentoRecusado);
    entraComo(9002, QStringLiteral("cpd"), {109000142});
    chama(QStringLiteral("SPUcpdSolicitacaoPermissaoCPD"), args);
    // One number checks both fields: branch 2 x 100 + operation 6 = 206. Had the branch stayed at
    // 1, the result would be 106 at most for that operation.
    EXPECT_EQ(ownerValue(QStringLiteral("select idFilial * 100 + idOperacao from cpdSolicitacao where idSolicitacao = %1").arg(id)).toInt(), 206);
}
