// The server's own rules on waivers, commissions and request attendance, called from raw connections as
// the users themselves: who may approve or attend, which branch, which values, and one row per commission
// or waiver effect when two connections race.
#include "tests/support/PgFixture.h"

#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/SqlText.h"
#include "core/db/StoredProc.h"

#include <QDate>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

// The function codes that matter by themselves in these tests. The first lets a user decide on
// somebody else's waiver; tests give it or hold it back to tell an auditor from a user who just
// has the form's codes.
constexpr int kAuditoria = 103083000;
constexpr int kAutorizaDirad = 103082000;   // special authorization of variable 15
// Held by the back-office users here. It lets them write commissions and attend requests of any
// branch, where a branch user's codes stop at his own.
constexpr int kFila = 104240000;
// What a user filing waivers holds. It includes no audit code, so tests add that one when the user
// must also be an auditor.
const QList<int> kFormulario = {102031000, 102031001, 102031002, 102031005};

// Branches 1 and 2; contracts 501 (branch 1) and 502 (branch 2), each with two open invoices; waiver
// statuses and motive 10; fee 801 (adhesion 25,00, monthly 10,00) sold by seller 60.
const char *const kBase = R"(
insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ'), (2, 'FILIAL DOIS') on conflict do nothing;
insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE') on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) values
    (701, 'MARIA DA SILVA', '52998224725', true), (702, 'JOSE DE SOUZA', '11144477735', true);
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, dtAdesao) overriding system value
    values (501, 1001, 701, 1, '2020-03-05'), (502, 1002, 702, 2, '2020-03-05');
insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, flPlano) overriding system value
    values (1, 501, '01/2030', '2030-01-10', 80, 2, true), (2, 501, '02/2030', '2030-02-10', 80, 2, true),
           (3, 502, '01/2030', '2030-01-10', 80, 2, true);
select setval(pg_get_serial_sequence('cntfatura', 'idfatura'), 100);
insert into audStatusDispensa (idStatusDispensa, dsStatusDispensa, nmStatusDispensa) overriding system value
    values (1, 'ABERTA', 'Aberta'), (2, 'REALIZADA', 'Realizada'), (3, 'NEGADA', 'Negada');
insert into audMotivo (idMotivo, dsMotivo, nmMotivo, dtInicioVigencia, dtFimVigencia) overriding system value
    values (10, 'PEA TESTE', 'PEA TESTE', localtimestamp - interval '1 year', localtimestamp + interval '1 year');
insert into dbFolha.folTipoCargo (idTipoCargo, nmTipoCargo) overriding system value values (1, 'VENDAS') on conflict do nothing;
insert into dbFolha.folCargo (idCargo, nmCargo, idTipoCargo) overriding system value values (7, 'VENDEDOR', 1);
insert into dbFolha.folCargoNivel (idCargoNivel, idCargo, nmCargoNivel) overriding system value values (71, 7, 'VENDEDOR I');
insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value values (60, 'VENDEDOR UM');
insert into cntServico (idServico, dsServico, vlServico, vlAdesao) overriding system value values (801, 'TAXA FUNERAL', 10, 25);
)";

// Sets the scene as the database owner and then calls the server's procedures as the user under
// test. sql() and ownerValue() go past the procedures' rules, while c() is the connection whose
// logged-in user those rules judge. A usual test logs a user in with usuario(), creates a waiver
// or request by direct insert, calls the procedure, and reads the tables again to see that a
// refusal changed nothing.
class ServidorDeveres : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Without this check a failed base set-up would be followed by inserts into a database
        // that may not be ready, hiding the first error.
        if (HasFatalFailure())
            return;
        sql(QString::fromUtf8(kBase));
        // This also leaves user 9009 logged in on the main connection, so a test logs in its own
        // user before calling a procedure through c().
        usuario(9009, QStringLiteral("outrafilial"), kFormulario, 2);   // requester of the branch-2 waivers
    }

    // A user of branch `filial` logged in on `c` (the main connection when null).
    int usuario(int id, const QString &login, const QList<int> &codigos, int filial = 1, db::Connection *c = nullptr)
    {
        // Logging in on a connection replaces whoever was there, which is how a test changes user
        // between two calls. A race needs two users at once and so passes a second connection.
        entraComo(id, login, codigos, c);
        // The branch is written by an update, which needs the user's row to exist already. It is
        // set after the login, so the procedures must take the branch from the table when they are
        // called.
        sql(QStringLiteral("update segUsuario set idFilial = %1 where idPessoa = %2").arg(filial).arg(id));
        return id;
    }
    db::Connection &c() { return dm->ADOConnection1; }
    int conta(const QString &texto) { return ownerValue(texto).toInt(); }

    // An open waiver of `contrato` requested by `solicitante`, with its invoices.
    int dispensa(int solicitante, int contrato = 501)
    {
        // Inserts straight into the table rather than through SPIaudDispensa, so that a waiver can
        // exist for any requester and contract, even a pair the server would refuse to file.
        const int id = ownerValue(QStringLiteral("insert into audDispensa (idContrato, idMotivo, idStatusDispensa, idUsuario, dtDispensa)"
                                                 " values (%1, 10, 1, %2, localtimestamp) returning idDispensa")
                                      .arg(contrato).arg(solicitante))
                           .toInt();
        // Links every invoice of the contract: numbers 1 and 2 for contract 501, number 3 for 502.
        sql(QStringLiteral("insert into audFaturaDispensa (idDispensa, idFatura) select %1, idFatura from cntFatura where idContrato = %2")
                .arg(id).arg(contrato));
        return id;
    }
    // A variable of motive 10 that fails by itself; returns its idVariavelMotivo.
    int variavel(int idVariavel, bool manual, bool especial)
    {
        // The command always yields 0 while the motive expects 1, so the variable cannot pass by
        // its own check. It needs a manual approval or the special authorization, as the two flags
        // say.
        sql(QStringLiteral("insert into audVariavel (idVariavel, nmVariavel, dsComando, flAutorizacaoManual, flAutorizacaoEspecial)"
                           " overriding system value values (%1, 'VARIAVEL %1', 'select 0 as resultado', %2, %3)")
                .arg(idVariavel).arg(manual ? "true" : "false", especial ? "true" : "false"));
        // Attaches the variable to motive 10, the one dispensa() uses. The key returned is that of
        // the link, which is what the list of approved variables expects, not the variable's own
        // number.
        return ownerValue(QStringLiteral("insert into audVariavelMotivo (idVariavel, idMotivo, cdOperador, dsValorEsperado)"
                                         " values (%1, 10, '=', '1') returning idVariavelMotivo").arg(idVariavel))
            .toInt();
    }
    // Takes the connection explicitly because the user logged in on it decides whether the call is
    // accepted. The list names the variables approved by hand; an empty one approves none. A
    // refusal surfaces as db::ProcedimentoRecusado.
    static QVariantMap efetua(int idDispensa, const QList<int> &aprovadas, db::Connection &conexao)
    {
        return db::executaProc(QStringLiteral("SPaudDispensa_Realiza"),
                               {{QStringLiteral("idDispensa"), idDispensa},
                                {QStringLiteral("dsObservacaoAuditoria"), QString()},
                                {QStringLiteral("idVariaveisAprovadas"), db::ArrayDeChaves(aprovadas)},
                                {QStringLiteral("flZeraCarenciaPreContrato"), false},
                                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                               &conexao);
    }
    QString status(int idDispensa)
    {
        // Read as text, so a waiver that does not exist gives an empty string instead of a 0 that
        // could pass for a status.
        return ownerValue(QStringLiteral("select idStatusDispensa::text from audDispensa where idDispensa = %1").arg(idDispensa)).toString();
    }

    // The arguments of one commission of contract 501, service 801, seller 60.
    static QList<db::ArgProc> comissao(const QVariant &vlAdesao, const QVariant &vlServico = 10, int contrato = 501,
                                       int filial = 1)
    {
        // The defaults fit contract 501 of branch 1 and the monthly price of 10. Amounts are
        // variants so that a test can send text such as NaN through the same list. No user is
        // passed: the server has to fill that in.
        return {{QStringLiteral("idComissao"), QVariant(), db::ParamDir::Out},
                {QStringLiteral("idContrato"), contrato}, {QStringLiteral("idTipoVenda"), 127},
                {QStringLiteral("idFilial"), filial}, {QStringLiteral("dtAdesao"), QDate(2025, 5, 2)},
                {QStringLiteral("vlAdesao"), vlAdesao}, {QStringLiteral("vlServico"), vlServico},
                {QStringLiteral("idServico"), 801}, {QStringLiteral("idFuncionario"), 60},
                {QStringLiteral("idCargoNivel"), 71},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}};
    }
    int comissoes() { return conta(QStringLiteral("select count(*) from comComissao")); }
};

// The call is refused for the branch (not for some other reason).
#define EXPECT_RECUSA_FILIAL(chamada)                                                                                   \
    try {                                                                                                              \
        chamada;                                                                                                       \
        ADD_FAILURE() << "accepted: " #chamada;                                                                        \
    } catch (const db::ProcedimentoRecusado &e) {                                                                      \
        EXPECT_TRUE(e.message().contains(QStringLiteral("filial"))) << e.message().toStdString();                      \
    }

// ---------------------------------------------------------------- waivers

// The requester holds the audit and authorization codes: still he neither approves a variable of his own
// waiver nor gives it the special authorization; another auditor does both.
TEST_F(ServidorDeveres, SolicitanteNaoAprovaNemAutorizaAPropriaDispensa)
{
    const int manual = variavel(700, true, false);
    variavel(15, false, true);
    // He gets every code involved, so a refusal can come only from his being the requester.
    usuario(9001, QStringLiteral("solicitante"), kFormulario + QList<int>{kAuditoria, kAutorizaDirad});
    const int id = dispensa(9001);

    // The manual approval would be valid from somebody else; the same list is accepted from the
    // auditor at the end of the test.
    EXPECT_THROW(efetua(id, {manual}, c()), db::ProcedimentoRecusado);
    EXPECT_THROW(db::executaProc(QStringLiteral("SPUaudAutorizacaoEspecialDispensa"),
                                 {{QStringLiteral("idDispensa"), id}, {QStringLiteral("flAutorizacaoEspecial"), true},
                                  {QStringLiteral("dsObservacaoAutorizacao"), QStringLiteral("eu mesmo")},
                                  {QStringLiteral("idUsuarioAutorizacaoEspecial"), 9001},
                                  {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                                 &c()),
                 db::ProcedimentoRecusado);
    EXPECT_EQ(status(id), QStringLiteral("1"));
    // The refused authorization must leave no trace, not even the name of the one who tried.
    EXPECT_TRUE(ownerValue(QStringLiteral("select idUsuarioAutorizacaoEspecial from audDispensa")).isNull());
    // A special authorization written by the requester before these checks does not count either.
    sql(QStringLiteral("update audDispensa set flAutorizacaoEspecial = true, idUsuarioAutorizacaoEspecial = 9001"));
    usuario(9002, QStringLiteral("auditor"), {102031000, kAuditoria, kAutorizaDirad});
    // The auditor may approve the manual variable, but variable 15 still lacks a valid
    // authorization: the one on the row bears the requester's own name. One unmet variable is
    // enough to refuse the whole effect.
    EXPECT_THROW(efetua(id, {manual}, c()), db::ProcedimentoRecusado);
    EXPECT_EQ(status(id), QStringLiteral("1"));

    // The user id is sent as null. The authorization now comes from the auditor's session and
    // takes the place of the requester's, which opens the way for the effect below.
    db::executaProc(QStringLiteral("SPUaudAutorizacaoEspecialDispensa"),
                    {{QStringLiteral("idDispensa"), id}, {QStringLiteral("flAutorizacaoEspecial"), true},
                     {QStringLiteral("dsObservacaoAutorizacao"), QStringLiteral("conferido")},
                     {QStringLiteral("idUsuarioAutorizacaoEspecial"), QVariant()},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                    &c());
    efetua(id, {manual}, c());
    EXPECT_EQ(status(id), QStringLiteral("2"));
    // The approver recorded is the user of the session; the effect call has no argument for him.
    EXPECT_EQ(ownerValue(QStringLiteral("select idUsuarioAprovouNegou from audDispensa")).toInt(), 9002);
}

// Without the audit code only the requester's automatic effect stands (every variable passes by itself), and
// only in the transaction that saves the request; anyone else holding the button's or the form's codes is
// refused, and so is the requester at any later time.
TEST_F(ServidorDeveres, EfeitoSemCodigoDaAuditoriaRecusado)
{
    // The requester needs a connection of his own, because his transaction stays open over several
    // calls while the other user is logged in on the main one.
    db::Connection solicitante(QStringLiteral("solicitante"));
    solicitante.setParams(dm->ADOConnection1.params());
    usuario(9001, QStringLiteral("solicitante"), kFormulario, 1, &solicitante);
    // This user has codes for the form but not the audit code, and he is not the requester.
    usuario(9003, QStringLiteral("balcao"), {102031000, 102031014});

    // Filing the waiver, linking its invoices and effecting it must share this transaction; the
    // same requester is refused below once the waiver was saved in another one.
    db::Transaction gravacao(solicitante);
    const QVariantMap nova = db::executaProc(
        QStringLiteral("SPIaudDispensa"),
        {{QStringLiteral("idDispensa"), QVariant(), db::ParamDir::InOut}, {QStringLiteral("dtDispensa"), QVariant()},
         {QStringLiteral("dtConcluida"), QVariant()}, {QStringLiteral("dtAdesao"), QVariant()},
         {QStringLiteral("dsObservacao"), QStringLiteral("pedido")}, {QStringLiteral("dsObservacaoAuditoria"), QString()},
         {QStringLiteral("idContrato"), 501}, {QStringLiteral("idStatusDispensa"), 1}, {QStringLiteral("idMotivo"), 10},
         {QStringLiteral("idUsuario"), QVariant()}, {QStringLiteral("idFuncionarioComissao"), QVariant()},
         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
        &solicitante);
    // The key goes in as null and comes back through the in-out parameter; the invoice links and
    // the effect need it.
    const int salva = nova.value(QStringLiteral("idDispensa")).toInt();
    // The contract's invoices come as the text "1,2" and are split, so that each is linked by its
    // own call, as a form would do.
    for (const QString &f : ownerValue(QStringLiteral("select string_agg(idFatura::text, ',') from cntFatura where idContrato = 501"))
                                .toString().split(QLatin1Char(',')))
        db::executaProc(QStringLiteral("SPIaudFaturaDispensa"),
                        {{QStringLiteral("idFaturaDispensa"), QVariant(), db::ParamDir::InOut}, {QStringLiteral("idFatura"), f.toInt()},
                         {QStringLiteral("idDispensa"), salva}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                        &solicitante);
    // Motive 10 has no variables in this test, so nothing needs approval and the automatic effect
    // can stand without the audit code.
    efetua(salva, {}, solicitante);
    gravacao.commit();
    // Read after the commit, because the status is looked up from another session, which does not
    // see uncommitted changes.
    EXPECT_EQ(status(salva), QStringLiteral("2")) << "the save's automatic effect";

    const int id = dispensa(9001);   // saved before, in another transaction
    // Here the caller is the other user, without the audit code; the next call is the requester
    // himself, now too late.
    EXPECT_THROW(efetua(id, {}, c()), db::ProcedimentoRecusado);
    EXPECT_THROW(efetua(id, {}, solicitante), db::ProcedimentoRecusado);
    EXPECT_EQ(status(id), QStringLiteral("1"));
}

// Every waiver writer refuses a waiver of another branch's contract, and nothing changes.
TEST_F(ServidorDeveres, DispensaDeOutraFilialRecusada)
{
    const int id = dispensa(9009, 502);
    // The auditor belongs to branch 1 and holds the codes for every call below, so that the branch
    // is the one reason left to refuse him.
    usuario(9002, QStringLiteral("auditor"), kFormulario + QList<int>{kAuditoria, 102031014, 103027000, kAutorizaDirad});
    // Gives the motive a variable that takes the special authorization, so that procedure has
    // something to authorize and its refusal is about the branch.
    variavel(15, false, true);
    auto arg = [](const char *n, const QVariant &v) { return db::ArgProc{QString::fromLatin1(n), v}; };
    const db::ArgProc ret{QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out};
    // One procedure that writes to an existing waiver, with complete arguments; an incomplete list
    // could fail for a reason that has nothing to do with the branch.
    struct Caso {
        const char *proc;
        QList<db::ArgProc> args;
    } casos[] = {
        {"SPaudDispensa_Realiza", {arg("idDispensa", id), arg("dsObservacaoAuditoria", QString()),
                                   arg("idVariaveisAprovadas", db::ArrayDeChaves({})), arg("flZeraCarenciaPreContrato", false), ret}},
        {"SPaudDispensa_Nega", {arg("idDispensa", id), arg("dsObservacaoAuditoria", QStringLiteral("não")), ret}},
        {"SPUaudDispensa_idStatus", {arg("idDispensa", id), arg("idStatusDispensa", 3), ret}},
        {"SPDaudDispensa", {arg("idDispensa", id), ret}},
        {"SPDaudFaturaDispensa", {arg("idFatura", 3), arg("idDispensa", id), ret}},
        {"SPUaudAutorizacaoEspecialDispensa", {arg("idDispensa", id), arg("flAutorizacaoEspecial", true),
                                               arg("dsObservacaoAutorizacao", QString()),
                                               arg("idUsuarioAutorizacaoEspecial", QVariant()), ret}},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.proc);
        // The check wants the word "filial" in the message. An accepted call is reported as a
        // failure, and an exception of another type is not caught by it.
        EXPECT_RECUSA_FILIAL(db::executaProc(QString::fromLatin1(k.proc), k.args, &c()));
    }
    EXPECT_EQ(status(id), QStringLiteral("1"));
    // The one invoice link of contract 502 survives both delete procedures.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from audFaturaDispensa")), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntFatura where dtPago is not null")), 0);
    EXPECT_TRUE(ownerValue(QStringLiteral("select idUsuarioAutorizacaoEspecial from audDispensa")).isNull());
    // A new waiver of that contract is refused as well; the branch's own user may file it.
    sql(QStringLiteral("delete from audDispensa"));
    // The same arguments serve for three calls: refused, accepted once the user sees branch 2, and
    // accepted again when the contract has no branch. What changes in between is the data, not the
    // call.
    const QList<db::ArgProc> nova = {{QStringLiteral("idDispensa"), QVariant(), db::ParamDir::InOut},
                                     arg("dtDispensa", QVariant()), arg("dtConcluida", QVariant()),
                                     arg("dtAdesao", QVariant()), arg("dsObservacao", QStringLiteral("x")),
                                     arg("dsObservacaoAuditoria", QVariant()), arg("idContrato", 502),
                                     arg("idStatusDispensa", 1), arg("idMotivo", 10), arg("idUsuario", QVariant()),
                                     arg("idFuncionarioComissao", QVariant()), ret};
    EXPECT_RECUSA_FILIAL(db::executaProc(QStringLiteral("SPIaudDispensa"), nova, &c()));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from audDispensa")), 0);
    // A visibility row is enough: the user's own branch is still 1, yet he may now act on
    // contracts of branch 2.
    sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (9002, 2)"));
    db::executaProc(QStringLiteral("SPIaudDispensa"), nova, &c());
    EXPECT_EQ(conta(QStringLiteral("select count(*) from audDispensa")), 1);

    // A contract with no branch is of no other branch: its waiver is filed and its status changed.
    sql(QStringLiteral("delete from audDispensa; delete from segVisibilidadeFilial where idUsuario = 9002;"
                       " update cntContrato set idFilial = null where idContrato = 502"));
    // The visibility row was removed just before, so the call is accepted because the contract's
    // branch is null and not because of a right left over from the step above.
    const QVariantMap r = db::executaProc(QStringLiteral("SPIaudDispensa"), nova, &c());
    const int semFilial = r.value(QStringLiteral("idDispensa")).toInt();
    // Stops here if no key came back, since the status change below would then aim at no waiver.
    ASSERT_GT(semFilial, 0);
    db::executaProc(QStringLiteral("SPUaudDispensa_idStatus"), {arg("idDispensa", semFilial), arg("idStatusDispensa", 3), ret}, &c());
    EXPECT_EQ(status(semFilial), QStringLiteral("3"));
}

// The special authorization refuses before it locks: a caller without the motive's code does not wait
// for a transaction that holds the waiver.
TEST_F(ServidorDeveres, AutorizacaoEspecialRecusaSemEsperarTrava)
{
    variavel(15, false, true);
    const int id = dispensa(9009);
    // He holds a code of the form but not the one for special authorization; the waiver's contract
    // is of his own branch, so the missing permission is what should refuse him.
    usuario(9004, QStringLiteral("curioso"), {102031000});
    db::Connection dono(QStringLiteral("trava"));
    dono.setParams(database->ownerParams());
    dono.open();
    db::Transaction t(dono);
    // The owner's session keeps the waiver's row locked until the rollback at the end, as a
    // long-running transaction would.
    dono.exec(QStringLiteral("select 1 from audDispensa where idDispensa = %1 for update").arg(id));
    // Sets a limit on any wait. If the procedure locked the row before checking permission, it
    // would stop after one second with a lock timeout instead of hanging the test.
    c().exec(QStringLiteral("set lock_timeout = '1s'"));
    try {
        db::executaProc(QStringLiteral("SPUaudAutorizacaoEspecialDispensa"),
                        {{QStringLiteral("idDispensa"), id}, {QStringLiteral("flAutorizacaoEspecial"), true},
                         {QStringLiteral("dsObservacaoAutorizacao"), QString()},
                         {QStringLiteral("idUsuarioAutorizacaoEspecial"), QVariant()},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                        &c());
        ADD_FAILURE() << "accepted";
    } catch (const db::ProcedimentoRecusado &e) {
        // The text tells the two outcomes apart: a refusal for lack of permission came before the
        // lock, while a lock timeout would carry another message.
        EXPECT_TRUE(e.mensagemServidor().contains(QStringLiteral("Sem permissão"))) << e.message().toStdString();
    }
    t.rollback();
}

// Two auditors effecting the same waiver at once: the second waits for the first and is refused; the
// waiver is effected once and each invoice settled once.
TEST_F(ServidorDeveres, DuasConexoesEfetuamAMesmaDispensaUmaVez)
{
    const int id = dispensa(9009);
    usuario(9002, QStringLiteral("auditor"), {102031000, kAuditoria});
    db::Connection outra(QStringLiteral("outra"));
    outra.setParams(dm->ADOConnection1.params());
    usuario(9005, QStringLiteral("auditor2"), {102031000, kAuditoria}, 1, &outra);

    // The flag is atomic because the main thread reads it while the other may write it. The
    // refusal text needs no such care, being read only after join().
    std::atomic<bool> terminou{false};
    QString recusa;
    {
        // The effect and both settlements stay uncommitted in this transaction, which holds the
        // waiver while the second auditor tries.
        db::Transaction primeira(c());
        efetua(id, {}, c());
        for (int f : {1, 2})
            db::executaProc(QStringLiteral("SPaudDispensaFatura"),
                            {{QStringLiteral("idFatura"), f}, {QStringLiteral("idDispensa"), id},
                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                            &c());
        // The thread uses the second connection only, so the two threads do not share one.
        // Exceptions are caught inside it, because one leaving a thread's function would end the
        // whole program.
        std::thread segunda([&] {
            try {
                db::Transaction t(outra);
                efetua(id, {}, outra);
                t.commit();
            } catch (const std::exception &e) {
                recusa = QString::fromUtf8(e.what());
            }
            terminou = true;
        });
        // Half a second gives the second call time to reach the waiver and block on it; if it had
        // finished by then, it did not wait for the first.
        QThread::msleep(500);
        EXPECT_FALSE(terminou) << "the second effect waits for the first";
        // The commit must come before the join. In the other order the main thread would wait for
        // a thread that is itself waiting for this commit.
        primeira.commit();
        segunda.join();
    }
    // Once released, the second call must look at the status as the first left it, and not at what
    // it was before the wait.
    EXPECT_TRUE(recusa.contains(QStringLiteral("já foi REALIZADA"))) << recusa.toStdString();
    EXPECT_EQ(ownerValue(QStringLiteral("select idUsuarioAprovouNegou from audDispensa")).toInt(), 9002);
    // Two settled invoices are the two of contract 501, both paid by the first transaction.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntFatura where dtPago is not null")), 2);
    // Settling an invoice of the effected waiver again is refused.
    EXPECT_THROW(db::executaProc(QStringLiteral("SPaudDispensaFatura"),
                                 {{QStringLiteral("idFatura"), 1}, {QStringLiteral("idDispensa"), id},
                                  {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                                 &outra),
                 db::ProcedimentoRecusado);
}

// A debt negotiation and the billing of a pre-contract sale refuse another branch's contract or sale; the
// same calls for the user's own branch go through.
TEST_F(ServidorDeveres, NegociacaoEFaturamentoDaVendaDeOutraFilialRecusados)
{
    sql(QStringLiteral("insert into comVenda (idVenda, idFilial, nmCliente, dtVenda, dtRegistro) overriding system value"
                       " values (901, 2, 'JOSE DE SOUZA', localtimestamp, localtimestamp)"));
    // The user belongs to branch 1 and gets the codes for all three procedures at once; sale 901
    // and contract 502 are of branch 2.
    usuario(9011, QStringLiteral("cobranca"), {109000140, 106060018, 107051022}, 1);
    // The installment of 80 equals the amount of the single invoice negotiated, so the same terms
    // are valid for either contract and only the branch differs.
    auto negocia = [&](int contrato, int fatura) {
        return db::executaProc(QStringLiteral("SPIcntNegociacao"),
                               {{QStringLiteral("idContrato"), contrato},
                                {QStringLiteral("idFaturas"), db::ArrayDeChaves({fatura})},
                                {QStringLiteral("vlParcela"), 80}, {QStringLiteral("dtVencimento"), QDate(2030, 1, 20)},
                                {QStringLiteral("dtNegociacao"), QDate::currentDate()},
                                {QStringLiteral("dsJustificativa"), QStringLiteral("acordo")},
                                {QStringLiteral("idFatura"), QVariant(), db::ParamDir::Out},
                                {QStringLiteral("idNegociacao"), QVariant(), db::ParamDir::Out},
                                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                               &c());
    };
    EXPECT_RECUSA_FILIAL(negocia(502, 3));
    // The settling branch passed is the user's own, 1. The refusal must therefore come from the
    // sale's branch and not from what the caller states.
    EXPECT_RECUSA_FILIAL(db::executaProc(QStringLiteral("SPIcntFatura_AdesaoVenda"),
                                 {{QStringLiteral("idVenda"), 901}, {QStringLiteral("idFormaPagamento"), 1},
                                  {QStringLiteral("idFilialBaixa"), 1},
                                  {QStringLiteral("idFatura"), QVariant(), db::ParamDir::Out},
                                  {QStringLiteral("vlFatura"), QVariant(), db::ParamDir::Out},
                                  {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                                 &c()));
    EXPECT_RECUSA_FILIAL(db::executaProc(QStringLiteral("SPBoletoAdesaoVenda_Cancela"),
                                 {{QStringLiteral("idVenda"), 901}, {QStringLiteral("idBoleto"), QVariant(), db::ParamDir::Out},
                                  {QStringLiteral("idBanco"), QVariant(), db::ParamDir::Out},
                                  {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                                 &c()));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntNegociacao")), 0);
    // Three invoices are the ones inserted at set-up: neither the negotiation nor the billing left
    // a new one behind.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntFatura")), 3);

    // The same lambda with the user's own contract goes through, which shows that the terms were
    // good and the earlier refusal was about the branch.
    negocia(501, 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntNegociacao where idContrato = 501")), 1);
}

// ---------------------------------------------------------------- commissions

TEST_F(ServidorDeveres, ComissaoComValorImpossivelRecusada)
{
    usuario(9006, QStringLiteral("cpd"), {kFila});
    // Sent as text: the program's own data layer refuses NaN and infinity before the call.
    const QString nan = QStringLiteral("NaN"), inf = QStringLiteral("Infinity");
    // One impossible pair of amounts. The name appears in the failure message, since the values
    // themselves, such as NaN, may not print clearly.
    struct Caso {
        const char *nome;
        QVariant vlAdesao, vlServico;
    } casos[] = {
        {"250000", 250000.0, 10},        {"NaN", nan, 10},      {"-500", -500.0, 10}, {"1e12", 1e12, 10},
        {"infinito", inf, 10},           {"serviço NaN", 25, nan}, {"serviço -1", 25, -1.0},
        {"acima do preço", 25.01 * 2, 10},
    };
    for (const Caso &k : casos)
        EXPECT_THROW(db::executaProc(QStringLiteral("SPIcomComissao"), comissao(k.vlAdesao, k.vlServico), &c()),
                     db::ProcedimentoRecusado)
            << k.nome;
    EXPECT_EQ(comissoes(), 0);
    // The service's own price, and per person on a contract with a dependant, are accepted.
    sql(QStringLiteral("insert into cntDependente (idContrato, idPessoa, sqDependente) values (501, 702, 1)"));
    // With the holder and one dependant the limits double, to 2 x 25 = 50 and 2 x 10 = 20, and
    // amounts exactly at the limit are accepted.
    const QVariantMap r = db::executaProc(QStringLiteral("SPIcomComissao"), comissao(50, 20), &c());
    EXPECT_EQ(r.value(QStringLiteral("Retorno")).toInt(), 1);
    // The user on the row is that of the session, as the arguments name none. The amount shows two
    // decimals because the column is cast straight to text.
    EXPECT_EQ(ownerValue(QStringLiteral("select vlAdesao::text || '/' || idUsuario from comComissao")).toString(),
              QStringLiteral("50.00/9006"));
}

// The upgrade pre-reward: a finite difference no larger than the new plan's price.
TEST_F(ServidorDeveres, PrePremiacaoComDiferencaImpossivelRecusada)
{
    usuario(9006, QStringLiteral("cpd"), {kFila});
    // Everything but the difference is fixed and valid, so a refusal can be put down to that one
    // value.
    auto premia = [&](const QVariant &diferenca) {
        return db::executaProc(QStringLiteral("SPIcomPrePremiacaoUpgrade"),
                               {{QStringLiteral("idContrato"), 501}, {QStringLiteral("idServico"), 801},
                                {QStringLiteral("idFuncionario"), 60}, {QStringLiteral("vlDiferenca"), diferenca},
                                {QStringLiteral("cdReferenciaPagamento"), QStringLiteral("06/2025")},
                                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                               &c());
    };
    // The limit is the service's monthly price of 10, not the adhesion's 25: 10.01 is already too
    // much. NaN and 1e20 go as text so that the server is the one to judge them.
    for (const QVariant &v : {QVariant(QStringLiteral("NaN")), QVariant(QStringLiteral("1e20")), QVariant(10.01), QVariant(-1)})
        EXPECT_THROW(premia(v), db::ProcedimentoRecusado) << v.toString().toStdString();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPrePremiacaoUpgrade")), 0);
    // A difference equal to the price is still allowed, and the procedure answers with a positive
    // number.
    EXPECT_EQ(premia(10).value(QStringLiteral("Retorno")).toInt() > 0, true);
}

// A branch's presential audit writes commissions of its own branches only; the back office, any branch.
TEST_F(ServidorDeveres, ComissaoDeOutraFilialRecusadaNaAuditoriaDaFilial)
{
    usuario(9007, QStringLiteral("auditfilial"), {106060018}, 1);
    // Contract 502 and the branch argument agree on branch 2, and the amounts are the service's
    // prices, so the user's branch is the one thing wrong.
    EXPECT_RECUSA_FILIAL(db::executaProc(QStringLiteral("SPIcomComissao"), comissao(25, 10, 502, 2), &c()));
    EXPECT_EQ(comissoes(), 0);
    db::executaProc(QStringLiteral("SPIcomComissao"), comissao(25, 10, 501, 1), &c());
    // The back-office user is put in branch 1 as well. It is his code and not his branch that lets
    // him write the commission refused a moment ago.
    usuario(9006, QStringLiteral("cpd"), {kFila}, 1);
    db::executaProc(QStringLiteral("SPIcomComissao"), comissao(25, 10, 502, 2), &c());
    // One row from each accepted call; the refused one left none.
    EXPECT_EQ(comissoes(), 2);
}

// Two connections sending the same commission: one row, and the second is told so.
TEST_F(ServidorDeveres, DuasConexoesGravamAMesmaComissaoUmaVez)
{
    usuario(9006, QStringLiteral("cpd"), {kFila});
    db::Connection outra(QStringLiteral("outra"));
    outra.setParams(dm->ADOConnection1.params());
    usuario(9008, QStringLiteral("cpd2"), {kFila}, 1, &outra);

    std::atomic<bool> terminou{false};
    QString recusa;
    // A value the procedure is not expected to return. It stays if the second call throws, so the
    // final check can tell an exception from a returned 0.
    int retornoSegunda = -99;
    {
        db::Transaction primeira(c());
        // The first commission is written but not committed, so the second session cannot see it
        // as a row and has to wait to learn whether it will stand.
        EXPECT_EQ(db::executaProc(QStringLiteral("SPIcomComissao"), comissao(25), &c()).value(QStringLiteral("Retorno")).toInt(), 1);
        std::thread segunda([&] {
            try {
                db::Transaction t(outra);
                // Runs with the same arguments on the other connection; the users differ, so the
                // duplicate must be recognised by the commission's own data.
                retornoSegunda = db::executaProc(QStringLiteral("SPIcomComissao"), comissao(25), &outra)
                                     .value(QStringLiteral("Retorno")).toInt();
                t.commit();
            } catch (const std::exception &e) {
                recusa = QString::fromUtf8(e.what());
            }
            terminou = true;
        });
        QThread::msleep(500);
        EXPECT_FALSE(terminou) << "the second insert waits for the first";
        // Ends the wait of the second insert. Joining before this commit would leave both threads
        // waiting for each other.
        primeira.commit();
        segunda.join();
    }
    EXPECT_EQ(comissoes(), 1);
    // Two answers are accepted for the duplicate: a refusal saying that it is already registered,
    // or a return value of 0. In either case just one row may exist.
    EXPECT_TRUE(recusa.contains(QStringLiteral("já está registrada")) || retornoSegunda == 0)
        << recusa.toStdString() << " " << retornoSegunda;
}

// ---------------------------------------------------------------- request attendance

// On the branch side, a request of another branch is neither filed, detailed nor deleted.
TEST_F(ServidorDeveres, SolicitacaoDeOutraFilialRecusada)
{
    sql(QStringLiteral("insert into cpdOperacao (idOperacao, nmOperacao, flSolicitacao) values (1, 'CARNE', true) on conflict do nothing"));
    // The request is inserted directly, as filed by the branch-2 user, so there is something to
    // detail and delete before the branch-1 user makes any call.
    const int id = ownerValue(QStringLiteral("insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao,"
                                             " qtOperacao, dtSolicitacao) values (502, 2, 9009, 1, 1, localtimestamp)"
                                             " returning idSolicitacao"))
                       .toInt();
    usuario(9012, QStringLiteral("atendente"), {107051017, 107051031}, 1);
    const db::ArgProc ret{QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out};
    // The branch is sent as null, so the server has to find out from contract 502 that the request
    // belongs elsewhere.
    EXPECT_RECUSA_FILIAL(db::executaProc(QStringLiteral("SPIcpdSolicitacao"),
                                 {{QStringLiteral("idSolicitacao"), QVariant(), db::ParamDir::InOut},
                                  {QStringLiteral("idContrato"), 502}, {QStringLiteral("idFilial"), QVariant()},
                                  {QStringLiteral("idUsuarioSolicita"), 9012}, {QStringLiteral("idOperacao"), 1},
                                  {QStringLiteral("qtOperacao"), 1}, {QStringLiteral("dtSolicitacao"), QVariant()},
                                  {QStringLiteral("dtAtendida"), QVariant()}, {QStringLiteral("idUsuarioAtende"), QVariant()},
                                  {QStringLiteral("dtRetorno"), QVariant()}, {QStringLiteral("dsRetorno"), QVariant()},
                                  {QStringLiteral("nmSolicitante"), QVariant()},
                                  {QStringLiteral("cdDocumentoSolicitante"), QVariant()},
                                  {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}},
                                 &c()));
    EXPECT_RECUSA_FILIAL(db::executaProc(QStringLiteral("SPUcpdCarne2"),
                                 {{QStringLiteral("cdRefInicial"), QStringLiteral("01/2030")},
                                  {QStringLiteral("cdRefFinal"), QStringLiteral("12/2030")},
                                  {QStringLiteral("idSolicitacao"), id}, {QStringLiteral("flCarne"), true}, ret},
                                 &c()));
    EXPECT_RECUSA_FILIAL(db::executaProc(QStringLiteral("SPDcpdSolicitacaoCompleta"),
                                 {{QStringLiteral("idSolicitacao"), id}, {QStringLiteral("nmLoginConectado"), QStringLiteral("x")}, ret},
                                 &c()));
    // The one request left is the one inserted above: the filing added none and the deletion
    // removed none.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdSolicitacao")), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdCarne")), 0);
}

// The branch side's card request, pre-contract conclusion and sale attachment refuse another branch's
// request or sale on a plain read, even while another session holds the sale's lock; the user's own
// branch still attaches its file.
TEST_F(ServidorDeveres, PedidosDaFilialParaOutraFilialRecusadosSemEsperarTrava)
{
    // Two sales alike but for their branch, 901 in branch 2 and 902 in branch 1, let the same
    // calls be tried against another branch's sale and the user's own.
    sql(QStringLiteral("insert into comVenda (idVenda, idFilial, nmCliente, dtVenda, dtRegistro) overriding system value"
                       " values (901, 2, 'JOSE DE SOUZA', localtimestamp, localtimestamp),"
                       "        (902, 1, 'MARIA DA SILVA', localtimestamp, localtimestamp);"
                       "insert into comTipoArquivo (idTipoArquivo, nmTipoArquivo) overriding system value values (1, 'FICHA');"
                       "insert into tbgFilialCrtComercial (idFilial) values (1), (2)"));
    usuario(9013, QStringLiteral("balcao"), {102031000, 102031012, 106060018, 109000008}, 1);
    // The false makes the setting last for the session and not just the current transaction, so it
    // covers each call that follows. A procedure that tried to take a held lock would fail after
    // three seconds instead of hanging.
    db::Volte(QStringLiteral("select set_config('lock_timeout', '3s', false) as x"), QStringLiteral("x"), {}, QVariant(), &c());
    const db::ArgProc ret{QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out};
    // The free and the paid card are both tried, because either kind must check the branch before
    // it writes or locks anything.
    const auto cartao = [&](bool gratuito) {
        return db::executaProc(QStringLiteral("SPIcpdSolicitacaoCartao"),
                               {{QStringLiteral("idContrato"), 502}, {QStringLiteral("idFilial"), 2},
                                {QStringLiteral("flGratuito"), gratuito}, {QStringLiteral("vlCartao"), 0},
                                {QStringLiteral("dtValidade"), QDate(2031, 1, 1)},
                                {QStringLiteral("cdReferencia"), QVariant(), db::ParamDir::Out},
                                {QStringLiteral("idFatura"), QVariant(), db::ParamDir::Out},
                                {QStringLiteral("idSolicitacao"), QVariant(), db::ParamDir::Out}, ret},
                               &c());
    };
    // The sale and the branch vary separately, as either alone can point to another branch: a sale
    // of branch 2 with no branch given, or the user's own sale sent to branch 2.
    const auto conclui = [&](int venda, const QVariant &filial) {
        return db::executaProc(QStringLiteral("SPIcpdSolicitacaoPreContrato3"),
                               {{QStringLiteral("idSolicitacao"), QVariant(), db::ParamDir::Out},
                                {QStringLiteral("idContrato"), QVariant()}, {QStringLiteral("idVenda"), venda},
                                {QStringLiteral("idFilial"), filial}, {QStringLiteral("idUsuarioSolicita"), 9013},
                                {QStringLiteral("idOperacao"), QVariant()}, {QStringLiteral("qtOperacao"), 1},
                                {QStringLiteral("dtSolicitacao"), QVariant()}, {QStringLiteral("dtAtendida"), QVariant()},
                                {QStringLiteral("idUsuarioAtende"), QVariant()}, {QStringLiteral("dtRetorno"), QVariant()},
                                {QStringLiteral("dsRetorno"), QVariant()}, {QStringLiteral("nmSolicitante"), QVariant()},
                                {QStringLiteral("cdDocumentoSolicitante"), QVariant()},
                                {QStringLiteral("idFilialAdm"), QVariant()}, ret},
                               &c());
    };
    const auto anexa = [&](int venda) {
        return db::executaProc(QStringLiteral("SPIcomArquivoVenda3"),
                               {{QStringLiteral("idArquivoVenda"), QVariant(), db::ParamDir::InOut},
                                {QStringLiteral("idVenda"), venda}, {QStringLiteral("nmArquivo"), QStringLiteral("ficha.pdf")},
                                {QStringLiteral("dsTamanho"), QStringLiteral("10 KB")}, {QStringLiteral("flFicha"), true},
                                {QStringLiteral("idUsuarioCorrecao"), 9013}, {QStringLiteral("idTipoArquivo"), 1}, ret},
                               &c());
    };
    // Another session holds the branch-2 sale and contract.
    ownerConnection().begin();
    // The locks last as long as the transaction just opened on the owner's connection. While they
    // are held, the refusals below have to come from reads that wait for no row lock.
    sql(QStringLiteral("select 1 from comVenda where idVenda = 901 for update;"
                       "select 1 from cntContrato where idContrato = 502 for update"));
    EXPECT_RECUSA_FILIAL(cartao(false));
    EXPECT_RECUSA_FILIAL(cartao(true));
    EXPECT_RECUSA_FILIAL(conclui(901, QVariant()));
    EXPECT_RECUSA_FILIAL(conclui(902, 2));   // own sale, request filed at branch 2
    EXPECT_RECUSA_FILIAL(anexa(901));
    // Releases the sale and the contract; the locking selects changed no data, so there is nothing
    // else to undo.
    ownerConnection().rollback();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdSolicitacao")), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdCartao")), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntFatura")), 3);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comArquivoVenda")), 0);
    // A concluded pre-contract would leave its request's number on the sale, so this also catches
    // a conclusion that was only half done.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comVenda where idSolicitacao is not null")), 0);

    // The same user and arguments work for the branch-1 sale, so the file itself was acceptable
    // and 901 was refused for its branch.
    anexa(902);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comArquivoVenda where idVenda = 902")), 1);
}

// A back-office user does not attend, take for attendance or reject his own request, and the attendance of
// another user never rewrites the requester, the branch or the operation.
TEST_F(ServidorDeveres, AtendenteNaoAtendeAPropriaSolicitacao)
{
    sql(QStringLiteral("insert into cpdOperacao (idOperacao, nmOperacao, flSolicitacao) values (1, 'SEGUNDA VIA', true) on conflict do nothing"));
    usuario(9006, QStringLiteral("cpd"), {kFila});
    const int id = ownerValue(QStringLiteral("insert into cpdSolicitacao (idContrato, idFilial, idUsuarioSolicita, idOperacao,"
                                             " qtOperacao, dtSolicitacao) values (501, 1, 9006, 1, 1, localtimestamp)"
                                             " returning idSolicitacao"))
                       .toInt();
    // The requester and the branch are parameters because a caller could state anything there; the
    // tests pass false values and check that the stored ones decide.
    auto atende = [&](int requerente, int filial) {
        return db::executaProc(QStringLiteral("SPUcpdSolicitacao2"),
                               {{QStringLiteral("idSolicitacao"), id}, {QStringLiteral("idContrato"), 501},
                                {QStringLiteral("idFilial"), filial}, {QStringLiteral("idUsuarioSolicita"), requerente},
                                {QStringLiteral("idOperacao"), 1}, {QStringLiteral("qtOperacao"), 1},
                                {QStringLiteral("dtSolicitacao"), QVariant()}, {QStringLiteral("dtAtendida"), QVariant()},
                                {QStringLiteral("idUsuarioAtende"), QVariant()}, {QStringLiteral("dtRetorno"), QVariant()},
                                {QStringLiteral("dsRetorno"), QVariant()},
                                {QStringLiteral("tempoAtendimento"), QStringLiteral("00:05:00")},
                                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                               &c());
    };
    // concat_ws leaves out nulls, so an unattended request gives four parts, "9006/1/f/f", and an
    // attended one gives five, with the attendant in the third place.
    const QString estado = QStringLiteral("select concat_ws('/', idUsuarioSolicita, idFilial, idUsuarioAtende, dtAtendida is not null,"
                                          " flAtendendo) from cpdSolicitacao where idSolicitacao = %1").arg(id);
    // He names 9999 as the requester, yet the call is refused: the comparison is with the
    // requester stored on the request, not the one sent.
    EXPECT_THROW(atende(9999, 1), db::ProcedimentoRecusado);
    EXPECT_THROW(db::executaProc(QStringLiteral("SPUcpdAtendeSolicitacao2"),
                                 {{QStringLiteral("idSolicitacao"), id}, {QStringLiteral("flAtendendo"), 1},
                                  {QStringLiteral("idUsuario"), 9006}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                                 &c()),
                 db::ProcedimentoRecusado);
    // The rejection type has to exist, or the call below could fail for a missing type instead of
    // for the user rejecting his own request.
    sql(QStringLiteral("insert into cpdTipoRejeicao (idTipoRejeicao, nmTipoRejeicao) overriding system value values (1, 'DOCUMENTO')"
                       " on conflict do nothing"));
    EXPECT_THROW(db::executaProc(QStringLiteral("SPIcpdRejeicoes"),
                                 {{QStringLiteral("idSolicitacao"), id}, {QStringLiteral("idsTipoRejeicao"), QStringLiteral("{1}")},
                                  {QStringLiteral("dsRejeicao"), QStringLiteral("falta documento")},
                                  {QStringLiteral("flRetorno"), true}, {QStringLiteral("flPermiteAlteracaoVendedor"), false},
                                  {QStringLiteral("flSolicitacao"), true}, {QStringLiteral("cdContrato"), QVariant()},
                                  {QStringLiteral("idFilial"), QVariant()},
                                  {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                                 &c()),
                 db::ProcedimentoRecusado);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdRejeicao")), 0);
    // After three refused calls the row is as it was filed: no attendant, no attendance date and
    // not marked as being attended.
    EXPECT_EQ(ownerValue(estado).toString(), QStringLiteral("9006/1/f/f"));

    // Another back-office user, of another branch, attends it; what he passes for the requester is ignored.
    usuario(9008, QStringLiteral("cpd2"), {kFila}, 2);
    EXPECT_EQ(atende(9008, 2).value(QStringLiteral("Retorno")).toInt(), 1);
    // The call named 9008 as requester and 2 as branch, but the row still says 9006 and 1; just
    // the attendant and the attendance date were filled in.
    EXPECT_EQ(ownerValue(estado).toString(), QStringLiteral("9006/1/9008/t/f"));
    // A request already attended cannot be attended again, not even by the same attendant with the
    // same arguments.
    EXPECT_THROW(atende(9008, 2), db::ProcedimentoRecusado);
}

} // namespace
