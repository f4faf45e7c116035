// The motive's rule variables: run on the server only, as a role that may only read, under a time limit,
// and compared as exact decimals or as texts.
#include "tests/booklets/FixtureDispensa.h"
#include "booklets/dispensas/Dispensas.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"

#include <QElapsedTimer>

using namespace dispensas;

// Each test logs in as user 9001, creates its variables with variavel and then evaluates them, one
// at a time through AvaliaVariavel or all those of motive 10 together through MontaVariaveis.
class VariaveisDispensa : public testsupport::FixtureDispensa {
protected:
    void SetUp() override
    {
        FixtureDispensa::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the login would run on a half-prepared fixture.
        if (HasFatalFailure())
            return;
        // The id 9001 is what ParametrosNomeadosRecebemAsChaves expects back from :idPessoa, so
        // the two must change together.
        entraComo(9001, QStringLiteral("solicitante"), codigosDoFormulario());
    }
};

TEST_F(VariaveisDispensa, ComparacoesComoNumeroOuTexto)
{
    struct Caso {
        const char *encontrado, *operador, *esperado;
        bool aprova;
    } casos[] = {
        {"10", ">=", "9", true},             // numbers
        {"9", ">", "10", false},             // numbers, though "9" > "10" as texts
        {"10,5", ">", "10.4", true},         // either separator, exact decimals
        {"10", "<", "9a", true},             // text: "10" sorts before "9a"
        {"abc", "Está em", "x,abc,y", true},
        {"abc", "Está em", "x, abc,  y", true},
        {"ab", "Está em", "x, abc", false},
        {"5", "Está em", "5", false},        // both numeric: never in a list
        {"", "=", "", true},                 // looks numeric, no number: texts
        {"1,2,3", ">", "1,2", true},         // looks numeric, no number: texts
        {"1,2,3", "=", "1.2.3", false},
        {"abc", "Abc", "abc", false},        // unknown operator
    };
    int id = 100;
    for (const Caso &c : casos) {
        // The found value is pasted between single quotes, so a case must not contain a quote
        // itself. Operators go through fromUtf8 because "Está em" is not plain ASCII.
        const int vm = variavel(id, QStringLiteral("select '%1'::text as resultado").arg(QLatin1String(c.encontrado)),
                                QString::fromUtf8(c.operador), QString::fromUtf8(c.esperado));
        const VariavelDispensa v = AvaliaVariavel(vm, 501, 0);
        // A false case accepts any state other than Aprovada, so dsErro is printed to tell a
        // failed command from a failed comparison.
        EXPECT_EQ(v.estado == EstadoVariavel::Aprovada, c.aprova)
            << c.encontrado << ' ' << c.operador << ' ' << c.esperado << ' ' << v.dsErro.toStdString();
        // The found value comes back as the command gave it: "10,5" keeps its comma even when it
        // was compared as a number.
        EXPECT_EQ(v.dsValorEncontrado, QString::fromUtf8(c.encontrado));
        ++id;
    }
}

TEST_F(VariaveisDispensa, ParametrosNomeadosRecebemAsChaves)
{
    // :idPessoa is the session's user, whatever the workstation sends.
    const int pessoa = variavel(200, QStringLiteral("select :idPessoa as resultado"), QStringLiteral("="), QStringLiteral("9001"));
    const int contrato = variavel(201, QStringLiteral("select C.cdContrato as resultado from cntContrato C where C.idContrato = :idContrato"),
                                  QStringLiteral("="), QStringLiteral("1001"));
    // The name :idContrato2 begins with :idContrato, so replacing the shorter name as plain text
    // would give 5012 instead of 501.
    const int motivo = variavel(202, QStringLiteral("select :idMotivo::text || '-' || :idContrato2 || '-' || :idDispensa as resultado"),
                                QStringLiteral("="), QStringLiteral("10-501-0"));
    for (int vm : {pessoa, contrato, motivo}) {
        const VariavelDispensa v = AvaliaVariavel(vm, 501, 0);
        EXPECT_EQ(v.estado, EstadoVariavel::Aprovada) << vm << ' ' << v.dsValorEncontrado.toStdString() << v.dsErro.toStdString();
    }
    EXPECT_EQ(AvaliaVariavel(pessoa, 501, 0).dsValorEncontrado, QStringLiteral("9001"));
}

TEST_F(VariaveisDispensa, ComandoQueEscreveOuDemoraEReprovadoEOsOutrosSeguem)
{
    // The limit is read from a parameter, and this row makes it short enough to stop the 60-second
    // sleep of variable 303.
    sql("insert into cntParametro (nmParametro, vlInteger) values ('DISPENSA - Tempo limite das variáveis', 1)");
    // Counted before fatura adds its row, so the final count must be exactly one higher if no
    // delete took effect.
    const int antes = conta(QStringLiteral("select count(*) from cntFatura"));
    fatura(1, 0);
    // The delete would return the expected 1, so comparing values alone would approve it.
    variavel(300, QStringLiteral("delete from cntFatura returning 1 as resultado"), QStringLiteral("="), QStringLiteral("1"));
    // Here the delete hides inside a query whose outer statement is a select, so looking at the
    // result's shape is not enough.
    variavel(301, QStringLiteral("with d as (delete from cntFatura returning 1) select count(*) as resultado from d"),
             QStringLiteral("="), QStringLiteral("0"));
    variavel(302, QStringLiteral("select 1 as resultado; delete from cntFatura"), QStringLiteral("="), QStringLiteral("1"));
    // pg_sleep returns void, which is an empty text and equals the expected value. Only the time
    // limit can reject this variable.
    variavel(303, QStringLiteral("select pg_sleep(60)::text as resultado"), QStringLiteral("="), QStringLiteral(""));
    // set_config returns the new value, "off", which matches the expected text, so this would be
    // approved if the command could lift the read-only mode.
    variavel(304, QStringLiteral("select set_config('transaction_read_only', 'off', true) as resultado"), QStringLiteral("="),
             QStringLiteral("off"));
    // The one valid command: it must still count the invoice created above, whatever happened to
    // the five others.
    variavel(305, QStringLiteral("select count(*) as resultado from cntFatura where idContrato = :idContrato"),
             QStringLiteral("="), QStringLiteral("1"));
    QElapsedTimer t;
    t.start();
    const VariaveisDaDispensa r = MontaVariaveis(0, 10, 501, QVariant());
    EXPECT_LT(t.elapsed(), 20000);
    // The size is asserted first because the loop below would pass without checking anything on an
    // empty list.
    ASSERT_EQ(r.linhas.size(), 6);
    for (const VariavelDispensa &v : r.linhas) {
        if (v.idVariavel == 305) {
            EXPECT_EQ(v.estado, EstadoVariavel::Aprovada) << v.dsErro.toStdString();
            continue;
        }
        EXPECT_EQ(v.estado, EstadoVariavel::Reprovada) << v.idVariavel;
        // An error text separates a command that was stopped from one that ran and merely found
        // another value.
        EXPECT_FALSE(v.dsErro.isEmpty()) << v.idVariavel;
        if (v.idVariavel == 303) {
            EXPECT_EQ(v.dsErro, QStringLiteral("Tempo limite esgotado ao calcular a variável."));
        }
    }
    EXPECT_TRUE(r.ExistemVariaveisNegadas());
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntFatura")), antes + 1);
}

TEST_F(VariaveisDispensa, EstacaoNaoRodaComandoNemLeOComando)
{
    variavel(400, QStringLiteral("select 1 as resultado"), QStringLiteral("="), QStringLiteral("1"));
    // Returns the database's message, or an empty string when the query opens without a DbError.
    const auto erro = [](const QString &texto) {
        try {
            db::Query q;
            q.setSQL(texto);
            q.open();
        } catch (const db::DbError &e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_FALSE(erro(QStringLiteral("select * from fnExecutaComandoVariavel('select 1 as resultado', 1, 1, 1, 1)")).isEmpty());
    // The next check reads another column of the same table, so this refusal concerns dsComando
    // and not the whole table.
    EXPECT_FALSE(erro(QStringLiteral("select dsComando from audVariavel")).isEmpty());
    EXPECT_TRUE(erro(QStringLiteral("select nmVariavel from audVariavel")).isEmpty());
}

TEST_F(VariaveisDispensa, ManualEEspecialAguardamEAutorizacaoDecide)
{
    // Both commands would find the expected 1, yet neither variable may be approved by it: the
    // flags make them wait for a person.
    variavel(500, QStringLiteral("select 1 as resultado"), QStringLiteral("="), QStringLiteral("1"), true);
    variavel(14, QStringLiteral("select 1 as resultado"), QStringLiteral("="), QStringLiteral("1"), true, true);
    VariaveisDaDispensa r = MontaVariaveis(0, 10, 501, QVariant());
    ASSERT_EQ(r.linhas.size(), 2);
    EXPECT_TRUE(r.VariavelManualPendente());
    EXPECT_TRUE(r.TemVariavelSUPER);
    for (const VariavelDispensa &v : r.linhas)
        EXPECT_EQ(v.estado, v.idVariavel == 14 ? EstadoVariavel::AutorizacaoEspecial : EstadoVariavel::AprovacaoManual);
    // The last argument carries the decision: a null QVariant left both variables waiting above,
    // while false turns them into denied ones.
    r = MontaVariaveis(0, 10, 501, false);
    EXPECT_TRUE(r.ExistemVariaveisNegadas());
    EXPECT_EQ(CodigoAutorizacaoEspecial(10), 103082100);
}
