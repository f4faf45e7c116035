// Detail actions run their writes in one transaction: a write refused halfway leaves none of them,
// and the refusal is shown once, as any failed action of a screen.
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"

#include "contracts/cartoes/frmLimiteCartoesGratuitos.h"
#include "contracts/form/dialogos/frmMensagensNOVO.h"
#include "contracts/tipos/frmCadTipoContrato.h"
#include "core/AcaoDetalhe.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/frmEscolherItens.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <stdexcept>

using testsupport::DbTest;
using testsupport::MessageRecorder;
using testsupport::NoSeletor;

namespace {

// What an action told the user.
class AvisosGravados : public TAvisos {
public:
    // Texts are kept in order of arrival, so a case can check both how many messages came and what
    // they said.
    void Aviso(const QString &texto) override { avisos << texto; }
    void Erro(const QString &texto) override { erros << texto; }
    // Questions are answered yes, so no action stops at a confirmation and the cases depend only
    // on what they write.
    bool SimNao(const QString &) override { return true; }
    bool OkCancelar(const QString &) override { return true; }
    QStringList avisos, erros;
};

// A scratch table (the users may write it directly, for TAcao::exec) and a procedure writing it that
// refuses negative ids (after writing them, so a refusal must take its own row back too).
const char *const kTabelaDeTeste = R"(
create table tstAcao (id integer primary key, nm varchar(40));
create function SPItstAcao(p_id integer, out p_idGravado integer, out p_Retorno integer) language plpgsql as $$
begin
    insert into tstAcao (id) values (abs(p_id));
    p_idGravado := abs(p_id);
    p_Retorno := 0;
    if p_id < 0 then
        raise notice 'Número negativo recusado.' using errcode = 'QV001';
        p_Retorno := -1;
    end if;
end $$;
)";

// A trigger that refuses the second row an action writes in `tabela` (the count lives in the session,
// so writes committed one by one would leave the first behind).
QString recusaASegunda(const QString &tabela)
{
    // The count starts at 0 when the setting is missing or empty, and the write that makes it 2 is
    // refused. PostgreSQL also undoes set_config on a rollback, so after a refused action the
    // count is back where it was before it. The function returns coalesce(new, old) because new is
    // null on a delete, and a null from a "before" trigger would silently skip the row.
    return QStringLiteral(R"(
create or replace function tstRecusaASegunda() returns trigger language plpgsql as $$
declare
    n integer := coalesce(nullif(current_setting('tst.escritas', true), ''), '0')::integer + 1;
begin
    perform set_config('tst.escritas', n::text, false);
    if n = 2 then
        raise exception 'Segunda gravação recusada.';
    end if;
    return coalesce(new, old);
end $$;
create trigger tstRecusaASegunda before insert or delete on %1 for each row execute function tstRecusaASegunda();
)").arg(tabela);
}

// Prefix of the error text an action shows for a failure; the reason follows directly after it.
const QString kFalha = QStringLiteral("ACONTECEU UM ERRO: \r");

} // namespace

// Shared base of the tests here: it supplies the counting helper, the arguments of the scratch
// procedure and the scratch table itself.
class AcaoDetalhe : public DbTest {
protected:
    // A null result reads as 0, since toInt() on an empty QVariant gives 0.
    int n(const QString &s) { return ownerValue(s).toInt(); }
    // Arguments for SPItstAcao, named without the p_ prefix. The sign of the id chooses the
    // outcome: grava(3) writes row 3 and succeeds, while grava(-4) writes row 4 and then reports a
    // refusal with Retorno -1.
    static QList<db::ArgProc> grava(int id)
    {
        return {{QStringLiteral("id"), id},
                {QStringLiteral("idGravado"), QVariant(), db::ParamDir::Out},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}};
    }
    void tabelaDeTeste()
    {
        // The table has to exist before the grant below, and the function before liberaRotina
        // names it.
        sql(QString::fromUtf8(kTabelaDeTeste));
        // PostgreSQL folds unquoted names to lower case, so SPItstAcao is stored in the catalogue
        // as spitstacao.
        liberaRotina(QStringLiteral("spitstacao"));
        // After the program's privileges were applied (they leave direct writes to the routines).
        ownerConnection().exec(QStringLiteral("grant select, insert, update, delete on tstAcao to quorvane_usuarios"));
    }
};

// Runs a table of actions through ExecutaAcaoDetalhe and checks four things for each: the returned
// result, the rows left, that no transaction stays open, and what the user was told.
TEST_F(AcaoDetalhe, GravaTudoOuNadaEMostraAFalhaUmaVez)
{
    entraComo(9001, QStringLiteral("ACAO"));
    tabelaDeTeste();
    struct Caso {
        const char *nome;
        std::function<void(TAcao &)> escritas;
        bool gravou;
        int linhas;
        // A lone "*" asks only for the common prefix, for cases where the rest of the text comes
        // from the database server.
        QString erro;   // empty: no error box
    };
    // Row counts are what remains after the action, with the table emptied first; every failing
    // case therefore expects 0 although it had already written row 3.
    const QList<Caso> casos = {
        {"everything written", [](TAcao &a) {
             a.proc(QStringLiteral("SPItstAcao"), grava(1));
             // The update needs row 1 from the call above, so both must run in the same
             // transaction. The quote and the SQL inside the value must travel as bound data:
             // pasted into the statement, the quote would end the literal early.
             a.exec(QStringLiteral("update tstAcao set nm = :nm where id = :id"),
                    {{QStringLiteral("nm"), QStringLiteral("O'Neil; drop table tstAcao")}, {QStringLiteral("id"), 1}});
             a.proc(QStringLiteral("SPItstAcao"), grava(2));
         }, true, 2, {}},
        {"refused by the second procedure", [](TAcao &a) {
             a.proc(QStringLiteral("SPItstAcao"), grava(3));
             // The procedure inserts row 4 before refusing, so this must take back row 4 as well
             // as row 3. The call after it must not leave row 5 either.
             a.proc(QStringLiteral("SPItstAcao"), grava(-4));
             a.proc(QStringLiteral("SPItstAcao"), grava(5));
         }, false, 0, kFalha + QStringLiteral("Número negativo recusado.")},
        {"server error in a statement", [](TAcao &a) {
             a.proc(QStringLiteral("SPItstAcao"), grava(3));
             // Repeats id 3, which the procedure has just written, so the primary key rejects it
             // with an error raised by the server rather than by the procedure.
             a.exec(QStringLiteral("insert into tstAcao (id) values (:id)"), {{QStringLiteral("id"), 3}});
         }, false, 0, QStringLiteral("*")},
        {"the caller's own check", [](TAcao &a) {
             a.proc(QStringLiteral("SPItstAcao"), grava(3));
             // An exception unrelated to the database must undo the writes too, and its what()
             // text becomes the reason shown.
             throw std::runtime_error("Limite excedido.");
         }, false, 0, kFalha + QStringLiteral("Limite excedido.")},
        {"taken back by the action", [](TAcao &a) {
             a.proc(QStringLiteral("SPItstAcao"), grava(3));
             // Giving up on purpose returns false and leaves no rows, like a failure, but shows no
             // error box.
             a.desfaz();
         }, false, 0, {}},
    };
    for (const Caso &c : casos) {
        // Each case starts from an empty table, so ids can repeat between cases and the counts
        // stand alone.
        sql("delete from tstAcao");
        AvisosGravados avisos;
        EXPECT_EQ(ExecutaAcaoDetalhe(c.escritas, avisos), c.gravou) << c.nome << " " << avisos.erros.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(n("select count(*) from tstAcao"), c.linhas) << c.nome;
        // A transaction left open here would swallow the next case, whose action would then be
        // only a savepoint inside it.
        EXPECT_FALSE(db::mainConnection()->inTransaction()) << c.nome;
        if (c.erro.isEmpty()) {
            EXPECT_TRUE(avisos.erros.isEmpty()) << c.nome;
        } else {
            // Stops the test if the count is wrong, because first() below needs a non-empty list.
            ASSERT_EQ(avisos.erros.size(), 1) << c.nome;
            if (c.erro == QLatin1String("*"))
                EXPECT_TRUE(avisos.erros.first().startsWith(kFalha)) << c.nome;
            else
                EXPECT_EQ(avisos.erros.first(), c.erro) << c.nome;
        }
        // Holds for the successful case too: the action itself announces no success, which is left
        // to the screen that calls it.
        EXPECT_TRUE(avisos.avisos.isEmpty()) << c.nome;
    }
    EXPECT_EQ(ownerValue("select nm from tstAcao where id = 1").toString(), QString());
    AvisosGravados avisos;
    // A quote inside a bound value must come back from the table unchanged.
    ASSERT_TRUE(ExecutaAcaoDetalhe([](TAcao &a) {
        a.exec(QStringLiteral("insert into tstAcao (id, nm) values (:id, :nm)"),
               {{QStringLiteral("id"), 9}, {QStringLiteral("nm"), QStringLiteral("O'Neil")}});
    }, avisos)) << avisos.erros.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ownerValue("select nm from tstAcao where id = 9").toString(), QStringLiteral("O'Neil"));
}

// One call as an action of its own gives its outputs; a refusal throws and takes the call's own row back.
// Inside a transaction already open the action is a savepoint: its failure leaves the outer writes.
TEST_F(AcaoDetalhe, ChamadaUnicaESavepointDentroDeOutraTransacao)
{
    entraComo(9001, QStringLiteral("ACAO"));
    tabelaDeTeste();
    // The static form needs no surrounding action; outputs are read by the same names given in
    // grava, here abs(7) = 7.
    EXPECT_EQ(TAcao::Proc(QStringLiteral("SPItstAcao"), grava(7)).value(QStringLiteral("idGravado")).toInt(), 7);
    // With no action around it to show the message, the refusal reaches the caller as an
    // exception. The procedure had already inserted row 8, which must be gone.
    EXPECT_THROW(TAcao::Proc(QStringLiteral("SPItstAcao"), grava(-8)), db::ProcedimentoRecusado);
    EXPECT_EQ(n("select count(*) from tstAcao where id = 8"), 0);

    db::Connection &c = *db::mainConnection();
    {
        // Row 20 belongs to this outer transaction, and rows 21 and 22 to the action nested in it.
        db::Transaction fora(c);
        db::Query q(&c);
        q.setSQL(QStringLiteral("insert into tstAcao (id) values (:id)"));
        q.bind(QStringLiteral("id"), 20);
        q.execSQL();
        AvisosGravados avisos;
        EXPECT_FALSE(ExecutaAcaoDetalhe([](TAcao &a) {
            a.proc(QStringLiteral("SPItstAcao"), grava(21));
            // Row 22 is written and then refused, so the rollback must reach back to the start of
            // the action (rows 21 and 22) and no further.
            a.proc(QStringLiteral("SPItstAcao"), grava(-22));
        }, avisos));
        EXPECT_EQ(avisos.erros.size(), 1);
        // The failed action must not end a transaction it did not open, otherwise the commit below
        // would have nothing to keep.
        EXPECT_TRUE(c.inTransaction());
        fora.commit();
    }
    // One row in the range shows that the action's pair is gone; the next check shows that the
    // survivor is the outer row 20.
    EXPECT_EQ(n("select count(*) from tstAcao where id between 20 and 22"), 1);
    EXPECT_EQ(n("select count(*) from tstAcao where id = 20"), 1);
}

// ---------------------------------------------------------------- waiting-period rules of a contract type

class AcoesTipoContrato : public AcaoDetalhe {
protected:
    // Seeds contract type 5 with two waiting-period rules, 61 and 62, both on service 3001;
    // service 3006 has none. The fixed ids need "overriding system value" because the columns are
    // identities. Login comes before the screen is created, and ChaveID is set before
    // MontaCarencia, which lists the rules of that type.
    void SetUp() override
    {
        AcaoDetalhe::SetUp();
        sql(R"(
insert into cntTipoContrato (idTipo, dsTipo) values (5, 'ADESÕES') on conflict do nothing;
insert into cntVevevServico (idVevevServico, nmVevevServico) overriding system value values (41, 'ASSISTÊNCIA');
insert into cntServico (idServico, dsServico, vlServico, flAtivo, flQuorvane, flUnico, flTemCarencia, idVevevServico)
    overriding system value values (3001, 'PLANO FAMÍLIA', 80.00, true, true, true, true, 41),
                                   (3006, 'PLANO OURO', 120.00, true, true, true, true, 41);
insert into cntCarencia (idCarencia, idTipoContrato, idServico, nrIdadeDe, nrIdadeAte, qtDiasCarencia, qtDiasCarenciaAposAdesao)
    overriding system value values (61, 5, 3001, 0, 120, 30, 60), (62, 5, 3001, 0, 120, 45, 90);
insert into funTipoOS (idTipoOS, nmTipoOS) overriding system value values (81, 'CONSULTA');
)");
        entraComo(9001, QStringLiteral("TIPOS"),
                  {102031000, 102031016, 102031017, 102031012, 102036001, 102036002, 109000232, 109000233});
        f = std::make_unique<TfrmCadTipoContrato>();
        f->ChaveID = 5;
        f->MontaCarencia();
    }
    void TearDown() override
    {
        // The screen goes first, while the fixture it works on is still standing.
        f.reset();
        AcaoDetalhe::TearDown();
    }
    std::unique_ptr<TfrmCadTipoContrato> f;
    MessageRecorder msgs;
};

// One range for both checked rules is two rows; the second refused leaves neither, and no success.
TEST_F(AcoesTipoContrato, PercentuaisParaVariasCarenciasTudoOuNada)
{
    sql(recusaASegunda(QStringLiteral("cntCarenciaTipoOS")));
    // Both seeded rules must be listed, since the box clicked next acts on the listed rows and two
    // writes are needed to reach the refusal.
    ASSERT_EQ(f->lsvCarencia->topLevelItemCount(), 2);
    f->chbMarcaDesmarcaTodosCarencia->click();
    // The handler is registered before the click that opens the dialog, because it has to fill in
    // and close the dialog while that click is still being handled.
    NoSeletor<TfrmEditaCarenciaTipoOS>([](TfrmEditaCarenciaTipoOS *d) {
        d->edtQtDiasAte->setValue(30);
        d->cmbTipoOS->setCurrentIndex(d->cmbTipoOS->findText(QStringLiteral("CONSULTA")));
        // The range is first added to the dialog's own list; OK then accepts it, and the writes
        // follow.
        d->btnAdicionar->click();
        d->btnOK->click();
    });
    f->btnAdicionarTipoOS->click();
    EXPECT_EQ(n("select count(*) from cntCarenciaTipoOS where idCarencia in (61, 62)"), 0);
    // Guards last() below against an empty list.
    ASSERT_FALSE(msgs.messages.isEmpty());
    EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);
    EXPECT_EQ(msgs.last(), kFalha + QStringLiteral("Segunda gravação recusada."));
    // Searches all the messages, so a success announced before the error would be caught as well.
    EXPECT_FALSE(msgs.texts().join(QLatin1Char('|')).contains(QStringLiteral("sucesso")));
}

// Removing a range from every checked rule deletes one row per rule: all of them or none.
TEST_F(AcoesTipoContrato, RemoverPercentualDeTodasTudoOuNada)
{
    sql("insert into cntCarenciaTipoOS (idCarencia, idTipoOS, qtDiasCarenciaDe, qtDiasCarenciaAte, flAposAdesao)"
        "    values (61, 81, 0, 30, false), (62, 81, 0, 30, false)");
    // Installed only after the two rows are seeded; earlier, the seeding itself would be counted
    // and its second row refused.
    sql(recusaASegunda(QStringLiteral("cntCarenciaTipoOS")));
    f->chbMarcaDesmarcaTodosCarencia->click();
    // Making a rule current fills the list of its ranges, which is where the range to remove is
    // checked. The check boxes of the rules only say where the removal applies.
    f->lsvCarencia->setCurrentItem(f->lsvCarencia->topLevelItem(0));
    ASSERT_EQ(f->lsvCarenciaTipoOS->topLevelItemCount(), 1);
    f->lsvCarenciaTipoOS->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // Extends the removal from the current rule to every checked one, giving two deletes: one for
    // rule 61 and one for rule 62.
    f->chbRemoverDeTodos->click();
    f->btnRemoverTipoOS->click();
    // Both seeded rows remain, including the one whose delete had gone through before the refusal.
    EXPECT_EQ(n("select count(*) from cntCarenciaTipoOS where idCarencia in (61, 62)"), 2);
    EXPECT_EQ(msgs.last(), kFalha + QStringLiteral("Segunda gravação recusada."));
    EXPECT_FALSE(msgs.texts().contains(QStringLiteral("Percentuais removidos com sucesso!")));
}

// A new rule for every checked service: the second refused leaves none.
TEST_F(AcoesTipoContrato, CarenciaParaVariosServicosTudoOuNada)
{
    // Rules 61 and 62 were inserted in SetUp, before this trigger existed, so the count begins
    // with the rules the dialog creates.
    sql(recusaASegunda(QStringLiteral("cntCarencia")));
    NoSeletor<TfrmEditaCarencia>([](TfrmEditaCarencia *d) {
        d->chkMarcaTodos->click();
        d->btnOK->click();
    });
    f->btnAdicionarCarencia->click();
    // The 2 are the seeded rules 61 and 62; none of the new ones may be added to them.
    EXPECT_EQ(n("select count(*) from cntCarencia where idTipoContrato = 5"), 2);
    EXPECT_EQ(msgs.last(), kFalha + QStringLiteral("Segunda gravação recusada."));
    // Without the trigger both services get their rule.
    sql("drop trigger tstRecusaASegunda on cntCarencia");
    NoSeletor<TfrmEditaCarencia>([](TfrmEditaCarencia *d) {
        d->chkMarcaTodos->click();
        d->btnOK->click();
    });
    f->btnAdicionarCarencia->click();
    // Two seeded rules plus one new rule each for 3001 and 3006 make 4.
    EXPECT_EQ(n("select count(*) from cntCarencia where idServico in (3001, 3006)"), 4);
}

// ---------------------------------------------------------------- free cards by branch

TEST_F(AcaoDetalhe, FiliaisDoLimiteDeCartoesTudoOuNada)
{
    // Two branches and one limit: linking both branches to limit 71 takes two inserts, the second
    // of which the trigger refuses.
    sql("insert into tbgFilial (idFilial, nmFilial) values (801, 'FILIAL CENTRO'), (802, 'FILIAL NORTE');"
        "insert into cntLimiteCartaoGratuito (idLimiteCartao, qtAtivosDe, qtAtivosAte, qtCartoesGratuitos)"
        "    overriding system value values (71, 1, 50, 3)");
    entraComo(700, QStringLiteral("PARAMETROS"), {109000042});
    sql(recusaASegunda(QStringLiteral("tbgFilial_LimiteCartao")));
    MessageRecorder msgs;
    TfrmLimiteCartoesGratuitos tela;
    tela.show();
    ASSERT_EQ(tela.lsvLimites->topLevelItemCount(), 1);
    // The branches are added to the current limit, so one must be selected before the button is
    // clicked.
    tela.lsvLimites->setCurrentItem(tela.lsvLimites->topLevelItem(0));
    // Checks both test branches in the picker and accepts. It is called again before each click,
    // as every opening of the dialog needs its handler registered beforehand.
    auto escolheTodas = [] {
        NoSeletor<TfrmEscolherItens>([](TfrmEscolherItens *e) {
            int marcadas = 0;
            // Rows are matched by name because the list may hold other branches, and checking
            // those would change the number of writes.
            for (int i = 0; i < e->lsvItens->topLevelItemCount(); ++i)
                if (e->lsvItens->topLevelItem(i)->text(0).startsWith(QStringLiteral("FILIAL "))) {
                    e->lsvItens->topLevelItem(i)->setCheckState(0, Qt::Checked);
                    ++marcadas;
                }
            EXPECT_EQ(marcadas, 2);
            e->btnOK->click();
        });
    };
    escolheTodas();
    tela.btnAdicionarFiliais->click();
    EXPECT_EQ(n("select count(*) from tbgFilial_LimiteCartao where idLimiteCartao = 71"), 0);
    EXPECT_EQ(msgs.last(), kFalha + QStringLiteral("Segunda gravação recusada."));
    // The screen must agree with the database: no branch may be listed after the rollback.
    EXPECT_EQ(tela.lsvFiliais->topLevelItemCount(), 0);

    sql("drop trigger tstRecusaASegunda on tbgFilial_LimiteCartao");
    // The same choice without the trigger succeeds, which shows that the refusal alone kept the
    // rows out.
    escolheTodas();
    tela.btnAdicionarFiliais->click();
    EXPECT_EQ(n("select count(*) from tbgFilial_LimiteCartao where idLimiteCartao = 71"), 2);
    EXPECT_EQ(tela.lsvFiliais->topLevelItemCount(), 2);
}

// ---------------------------------------------------------------- messages of a contract

// "Desativar todas" clears the mark of every card in one action: the second refused leaves all marked.
TEST_F(AcaoDetalhe, DesativarTodasAsMensagensTudoOuNada)
{
    sql(R"(
insert into cntStatus (idStatus, nmStatus, flAtivo) overriding system value values (1, 'ATIVO', true) on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) values (701, 'MARIA DA SILVA', '52998224725', true);
insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, dtAdesao) overriding system value
    values (501, 1001, 701, 1, '2020-03-05');
)");
    entraComo(9001, QStringLiteral("atendente"), {102031000});
    // Two events with flAvisar set become two cards, so deactivating them all takes two updates.
    sql("insert into cntEventoContrato (dtEvento, dsSuma, flAvisar, idTipoEvento, idContrato, idPessoa) values"
        " ('2024-03-01 09:30', 'Ligar antes da visita', true, 23, 501, 9001),"
        " ('2024-04-02 10:00', 'Contrato com pendência de documento', true, 10, 501, 9001)");
    // Deactivating a message updates its row, so the trigger is moved from insert and delete to
    // update; the counting function stays the same.
    sql(recusaASegunda(QStringLiteral("cntEventoContrato")).replace(QStringLiteral("insert or delete"), QStringLiteral("update")));
    MessageRecorder msgs;
    auto f = std::make_unique<TfrmMensagensNOVO>();
    // The contract is handed over as a property before show(), so that the cards are loaded for
    // it.
    f->setProperty("idContrato", 501);
    f->show();
    ASSERT_EQ(f->Lista.size(), 2);
    f->btnDesativarTodas->click();
    EXPECT_EQ(msgs.last(), kFalha + QStringLiteral("Segunda gravação recusada."));
    EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 501 and flAvisar"), 2);
    // The cards stay on screen too, since their messages are still active in the database.
    EXPECT_EQ(f->Lista.size(), 2);

    sql("drop trigger tstRecusaASegunda on cntEventoContrato");
    // The same screen is used again, so a failed action must leave it able to repeat the
    // operation.
    f->btnDesativarTodas->click();
    EXPECT_EQ(n("select count(*) from cntEventoContrato where idContrato = 501 and flAvisar"), 0);
    EXPECT_EQ(f->Lista.size(), 0);
}
