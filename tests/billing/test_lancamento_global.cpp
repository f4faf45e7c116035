// The global launch against the demo contracts: the selection and its filters, the invoices a run
// writes, one transaction per contract, the error file, the debit and recurrence modes through the
// billing channels, the saved branch lists, the progress figures and the boleto pre-generation report.
#include "billing/lancamento/CanaisDeCobranca.h"
#include "billing/lancamento/ExecucaoLancamento.h"
#include "billing/lancamento/LancamentoGlobal.h"
#include "billing/lancamento/ListasLancamento.h"
#include "billing/lancamento/PreGeracaoBoletos.h"
#include "billing/recorrencia/RecorrenciaCartao.h"
#include "core/db/DbError.h"
#include "core/db/Migrator.h"
#include "core/db/Query.h"
#include "tests/support/PgFixture.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

using namespace billing;
using testsupport::DbTest;

namespace {

// Drives the whole launch path against a seeded database: options become a query through
// MontaQryLancamento, SelecionaContratos turns it into contract rows, and TExecucaoLancamento
// launches them with a TLancamentoGlobal. The tests then read cntFatura back over the owner
// connection. SetUp runs before each test and leaves a signed-in user, the reference year and a
// Brazilian default locale. The engine object passed to a run holds its counters, so a test that
// needs them supplies its own engine.
class LancamentoGlobal : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db::Migrator(ownerConnection()).seed({{QStringLiteral("ADMIN_SENHA_MD5"), QStringLiteral("0")}});
        // Signs in with two rights only. LoginSegurancaIsKeptOnlyWithItsRight depends on 193100001
        // not being among them, and the saved-list test expects user 900 as the owner of the list.
        entraComo(900, QStringLiteral("LANCADOR"), {106020000, 192800001});
        // Expected references, due dates and counts are built from this year instead of fixed
        // dates, so they move along with the calendar.
        ano = ownerValue(QStringLiteral("select cast(extract(year from current_date) as integer)")).toInt();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    // The screen's defaults over the two demo branches, boletos only where the contract asks, for the year
    // after next (the demo invoices reach into next January).
    OpcoesLancamento opcoes() const
    {
        // Fields not set here keep the defaults of OpcoesLancamento. A test takes a fresh copy and
        // changes only what it is about, so a changed default shifts the starting point of nearly
        // every test here.
        OpcoesLancamento o;
        o.Filiais = {1, 2};
        o.RefIni = QStringLiteral("01/%1").arg(ano + 2);
        o.RefFim = QStringLiteral("12/%1").arg(ano + 2);
        o.RefPaga = QStringLiteral("09/%1").arg(ano);
        o.BancoPadrao = true;
        o.LancarBoletosContratosQueNaoGeram = false;
        return o;
    }

    // Goes through the same query builder that roda uses, so what is listed here is what a run
    // with the same options would launch. The codes are sorted, which lets the expected lists
    // ignore the order of the query.
    QStringList selecionados(const OpcoesLancamento &o)
    {
        QStringList out;
        for (const ContratoDoLancamento &c : SelecionaContratos(MontaQryLancamento(o, QDate::currentDate())))
            out << c.cdContrato;
        out.sort();
        return out;
    }

    // Runs as the screen does; the errors of this run come back.
    QList<LinhaErro> roda(const OpcoesLancamento &o, TLancamentoGlobal *motorExterno = nullptr)
    {
        // The caller's engine is used when one is given, so that its counters can be read after
        // the run; otherwise a local one serves and is dropped on return.
        TLancamentoGlobal proprio;
        TLancamentoGlobal &motor = motorExterno ? *motorExterno : proprio;
        motor.LancamentoPublico = true;
        motor.LoginLancamento = QStringLiteral("LGP_LANCADOR-teste");
        // The engine does not read the options for its bank here: idBanco has to be copied over
        // before Executa.
        motor.idBancoPadraoBoleto = o.idBanco;
        TExecucaoLancamento exec;
        // Smaller than the three contracts the default options select, so an ordinary run does not
        // fit into a single block.
        exec.tamanhoBloco = 2;
        exec.Executa(o, motor, SelecionaContratos(MontaQryLancamento(o, QDate::currentDate())),
                     QDateTime::currentDateTime());
        return exec.erros();
    }

    // Takes the contract's code (10001), not its idContrato (1), and counts by the year of the due
    // date, not by cdReferencia. Deleted invoices are left out, so a month that was deleted and
    // written again counts once.
    int faturasDoAno(int cdContrato, int a)
    {
        return ownerValue(QStringLiteral("select count(*) from cntFatura F join cntContrato C on C.idContrato = F.idContrato"
                                         " where C.cdContrato = :c and not F.flExcluida"
                                         " and extract(year from F.dtVencimento) = :a"),
                          {{QStringLiteral("c"), cdContrato}, {QStringLiteral("a"), a}})
            .toInt();
    }

    int ano = 0;
};

TEST_F(LancamentoGlobal, RunOverDemoBranchesWritesTwelveMonthsPerContract)
{
    const OpcoesLancamento o = opcoes();
    // Natural persons with a month paid since September; the company and the suspended contracts stay out.
    EXPECT_EQ(selecionados(o), (QStringList{QStringLiteral("10001"), QStringLiteral("10002"), QStringLiteral("10003")}));

    TLancamentoGlobal motor;
    // Each row in the error list becomes a failure of its own, so the report shows which contract
    // broke and with which exception. The counters below would only show a wrong total.
    for (const LinhaErro &e : roda(o, &motor))
        ADD_FAILURE() << e.contrato.toStdString() << ": " << e.excecao.toStdString();
    // Three contracts times twelve months.
    EXPECT_EQ(motor.faturasInseridas(), 36);
    // Boletos for the contracts that generate them (10001 and 10003), one per month.
    EXPECT_EQ(motor.boletosPedidos(), 24);

    db::Query q(&ownerConnection());
    // One row per contract. Taking both the minimum and the maximum of vlFatura proves that all
    // twelve months carry the same price. The references are compared as text, which gives the
    // right first and last month only because all of them lie in one year. The ordering matters,
    // since rows are matched to the expected ones by position.
    q.setSQL(QStringLiteral(
        "select C.cdContrato, count(*) as qt, min(F.cdReferencia) as primeira, max(F.cdReferencia) as ultima,"
        "       min(extract(day from F.dtVencimento)) as dia, min(F.vlFatura) as vlMin, max(F.vlFatura) as vlMax,"
        "       min(F.nmLoginLancamento) as login, min(F.idTipoFatura) as tipo,"
        "       sum((select count(*) from cntServicoFatura S where S.idFatura = F.idFatura)) as linhas"
        "  from cntFatura F join cntContrato C on C.idContrato = F.idContrato"
        " where extract(year from F.dtVencimento) = :a group by C.cdContrato order by C.cdContrato"));
    q.bind(QStringLiteral("a"), ano + 2);
    q.open();
    struct Esperado { int cd, dia; const char *valor; int linhas; };
    // New prices: family plan 64.90; health 32.90 for each of its two persons; the per-dependant fee 10.90 for
    // each of the two dependants, plus the family plan's 10.90 for the one additional dependant.
    const Esperado esperados[] = {{10001, 10, "130.70", 24}, {10002, 15, "97.60", 24}, {10003, 5, "64.90", 12}};
    // Has to stop the test on a mismatch, because the loop indexes the three expected rows with
    // the record position.
    ASSERT_EQ(q.recordCount(), 3);
    int i = 0;
    for (q.first(); !q.eof(); q.next(), ++i) {
        SCOPED_TRACE(esperados[i].cd);
        EXPECT_EQ(q.value(QStringLiteral("cdContrato")).toInt(), esperados[i].cd);
        EXPECT_EQ(q.value(QStringLiteral("qt")).toInt(), 12);
        EXPECT_EQ(q.value(QStringLiteral("primeira")).toString(), QStringLiteral("01/%1").arg(ano + 2));
        EXPECT_EQ(q.value(QStringLiteral("ultima")).toString(), QStringLiteral("12/%1").arg(ano + 2));
        EXPECT_EQ(q.value(QStringLiteral("dia")).toInt(), esperados[i].dia);
        EXPECT_EQ(util::Dinheiro::deVariant(q.value(QStringLiteral("vlMin"))).paraSql(), QLatin1String(esperados[i].valor));
        EXPECT_EQ(util::Dinheiro::deVariant(q.value(QStringLiteral("vlMax"))).paraSql(), QLatin1String(esperados[i].valor));
        // The stored login is the one roda sets on the engine with a hyphen added at the end.
        EXPECT_EQ(q.value(QStringLiteral("login")).toString(), QStringLiteral("LGP_LANCADOR-teste-"));
        EXPECT_EQ(q.value(QStringLiteral("tipo")).toInt(), 2);
        EXPECT_EQ(q.value(QStringLiteral("linhas")).toInt(), esperados[i].linhas);
    }

    // The same run again finds every contract launched; without that filter it rewrites the open months.
    EXPECT_TRUE(selecionados(o).isEmpty());
    OpcoesLancamento todas = o;
    // With this filter on, the contracts just launched would be left out and the second run would
    // have nothing to do.
    todas.ContratosSemFaturas = false;
    TLancamentoGlobal outro;
    EXPECT_TRUE(roda(todas, &outro).isEmpty());
    EXPECT_EQ(outro.faturasInseridas(), 0);
    // Nothing inserted, 36 altered and still twelve invoices for 10001: the existing rows are
    // updated in place, without doubles and without deleting and inserting anew.
    EXPECT_EQ(outro.faturasAlteradas(), 36);
    EXPECT_EQ(faturasDoAno(10001, ano + 2), 12);
}

TEST_F(LancamentoGlobal, ContractWhoseSecondMonthFailsKeepsNoMonthAndTheRunGoesOn)
{
    // Fails only February of contract 10002 (idContrato 2). January goes in before it, so there is
    // already a written month that has to disappear with the failure. The year is filled in by arg
    // because the trigger text cannot take a bound value.
    ownerConnection().exec(QStringLiteral("create function falhaTeste() returns trigger language plpgsql as $$ begin"
                                          " if new.idContrato = 2 and new.cdReferencia = '02/%1' then"
                                          " raise exception 'falha simulada'; end if; return new; end $$")
                               .arg(ano + 2));
    ownerConnection().exec(QStringLiteral("create trigger trFalha before insert on cntFatura for each row"
                                          " execute function falhaTeste()"));

    QTemporaryDir pasta;
    const OpcoesLancamento o = opcoes();
    // In the second round 10001 and 10003 already have their invoices and drop out of the
    // selection, while 10002 has none and is tried again. One error in each round therefore shows
    // both that the failed contract stays selectable and that errors do not pile up from run to
    // run.
    for (int rodada = 0; rodada < 2; ++rodada) {
        const QList<LinhaErro> erros = roda(o);
        ASSERT_EQ(erros.size(), 1);
        EXPECT_EQ(erros[0].contrato, QStringLiteral("10002"));
        EXPECT_EQ(erros[0].filial, QStringLiteral("MATRIZ - CENTRO"));
        EXPECT_EQ(erros[0].mensagem, QStringLiteral("Erro ao lançar alguma fatura."));
        EXPECT_TRUE(erros[0].excecao.contains(QStringLiteral("falha simulada"))) << erros[0].excecao.toStdString();
        // The error file of a run holds that run's rows only.
        const QString arquivo = SalvaLogErros(pasta.path(), erros,
                                              QDateTime::currentDateTime().addSecs(rodada));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The heading and one error row; the empty piece after a final line break is skipped by
        // the split.
        ASSERT_EQ(linhas.size(), 2);
        EXPECT_EQ(linhas[0], QStringLiteral("Contrato | Filial | Erro | Exception | Horário | Linha LSV | Linha QRY"));
        EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("10002 | MATRIZ - CENTRO | Erro ao lançar alguma fatura. | ")));
        EXPECT_TRUE(QFileInfo(arquivo).fileName().startsWith(QStringLiteral("LogErrosNoLancamento_")));
    }
    // Not even January of the failed contract stayed; the others are whole.
    EXPECT_EQ(faturasDoAno(10002, ano + 2), 0);
    EXPECT_EQ(faturasDoAno(10001, ano + 2), 12);
    EXPECT_EQ(faturasDoAno(10003, ano + 2), 12);
}

TEST_F(LancamentoGlobal, SelectionFiltersBindTheirValues)
{
    // Each case starts from the default options and changes them through ajusta, so the expected
    // list shows the effect of that filter alone, measured against the default 10001, 10002 and
    // 10003.
    struct Caso {
        const char *nome;
        std::function<void(OpcoesLancamento &)> ajusta;
        QStringList esperados;
    };
    const Caso casos[] = {
        {"um contrato", [](OpcoesLancamento &o) { o.FiltrarPorContrato = true; o.cdContrato = QStringLiteral(" 10002 "); },
         {QStringLiteral("10002")}},
        {"com cobrança em domicílio", [](OpcoesLancamento &o) { o.Domicilio = cdComCobranca; }, {QStringLiteral("10002")}},
        {"sem cobrança em domicílio", [](OpcoesLancamento &o) { o.Domicilio = cdSemCobranca; },
         {QStringLiteral("10001"), QStringLiteral("10003")}},
        {"pessoa jurídica incluída", [](OpcoesLancamento &o) { o.NaoLancarPessoaJuridica = false; },
         {QStringLiteral("10001"), QStringLiteral("10002"), QStringLiteral("10003"), QStringLiteral("10006")}},
        {"serviço a não lançar", [](OpcoesLancamento &o) { o.ServicosNaoLancar = {3}; },
         {QStringLiteral("10001"), QStringLiteral("10003")}},
        {"uma filial", [](OpcoesLancamento &o) { o.Filiais = {2}; }, {QStringLiteral("10003")}},
        // The adhesion window reads each contract's current adhesion (10001: 03/2022, 10002: 07/2021, 10003: 01/2024).
        {"adesão no período",
         [](OpcoesLancamento &o) {
             o.FiltrarPorAdesao = true;
             o.AdesaoDe = QDate(2021, 1, 1);
             o.AdesaoAte = QDate(2022, 12, 31);
         },
         {QStringLiteral("10001"), QStringLiteral("10002")}},
        {"adesão em 2024",
         [](OpcoesLancamento &o) {
             o.FiltrarPorAdesao = true;
             // A window of a single day, equal to the adhesion of 10003, proves that both ends are
             // included.
             o.AdesaoDe = QDate(2024, 1, 5);
             o.AdesaoAte = QDate(2024, 1, 5);
         },
         {QStringLiteral("10003")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        OpcoesLancamento o = opcoes();
        c.ajusta(o);
        EXPECT_EQ(selecionados(o), c.esperados);
    }

    // A contract code that is no number never reaches the query.
    OpcoesLancamento o = opcoes();
    o.FiltrarPorContrato = true;
    o.cdContrato = QStringLiteral("10001 or 1=1");
    EXPECT_EQ(VerificaOpcoes(o).mensagem, QStringLiteral("Digite um código de contrato válido!"));

    // Comes after the filter cases because it changes service 2 for the rest of the test, and
    // those cases read the services as seeded. Of the demo contracts only 10001 is then picked up
    // by the anniversary launch.
    ownerConnection().exec(
        QStringLiteral("update cntServico set flLancamentoAniversario = true, flUnico = true where idServico = 2"));
    // Anniversary launch of January adhesions (the adhesion taken as 01/01/2020): twelve months, January to December.
    o = opcoes();
    o.HackAdesao = true;
    o.ReajusteAniversario = true;
    o.MesAniversario = 1;
    o.ContratosSemFaturas = false;
    const QDate hoje = QDate::currentDate();
    // In December the January that counts is the one of the following year: a run on 10/12/2026
    // expects 01/2027 to 12/2027, a run on 10/11/2026 expects 01/2026 to 12/2026.
    const int anoAniv = hoje.year() + (hoje.month() == 12 ? 1 : 0);
    const QVector<ContratoDoLancamento> linhas = SelecionaContratos(MontaQryLancamento(o, hoje));
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].cdContrato, QStringLiteral("10001"));
    EXPECT_EQ(linhas[0].dtIniAdesao, QStringLiteral("01/%1").arg(anoAniv));
    EXPECT_EQ(linhas[0].dtFimAdesao, QStringLiteral("12/%1").arg(anoAniv));

    // Without the hack the anniversary is the month of the contract's own adhesion (10001: March).
    o.HackAdesao = false;
    // Goes through all twelve months to prove that the contract appears in March and in no other.
    // Its twelve months then cross the year end: with anoAniv 2026 they go from 03/2026 to
    // 02/2027.
    for (int mes = 1; mes <= 12; ++mes) {
        o.MesAniversario = mes;
        const QVector<ContratoDoLancamento> l = SelecionaContratos(MontaQryLancamento(o, hoje));
        SCOPED_TRACE(mes);
        // Fatal on purpose, since the checks below read l[0].
        ASSERT_EQ(l.size(), mes == 3 ? 1 : 0);
        if (mes == 3) {
            EXPECT_EQ(l[0].dtIniAdesao, QStringLiteral("03/%1").arg(anoAniv));
            EXPECT_EQ(l[0].dtFimAdesao, QStringLiteral("02/%1").arg(anoAniv + 1));
        }
    }
}

// The invoices a contract already has, as the selection reads them: a live plan invoice due inside the
// window (its first moment and its last day included) leaves the contract out; one due after the window, a
// deleted one and one outside the plan do not. A paid invoice counts from the first day of the paid month.
TEST_F(LancamentoGlobal, SelectionReadsTheWindowAndThePaidMonthPerContract)
{
    // The insert needs the internal id, while the selection returns the contract's code.
    const int id = ownerValue(QStringLiteral("select idContrato from cntContrato where cdContrato = 10001")).toInt();
    const QStringList todos{QStringLiteral("10001"), QStringLiteral("10002"), QStringLiteral("10003")};
    const QStringList semO1{QStringLiteral("10002"), QStringLiteral("10003")};
    const struct {
        const char *nome;
        // "%0" and "%2" stand for the years before and after the window. The times sit right at
        // the borders, one minute before and at midnight, so a comparison that is wrong by a day
        // or that drops the time part changes the result.
        const char *vencimento;     // "%1" is the window's year
        bool plano, excluida;
        QStringList esperados;
    } casos[] = {
        {"primeiro instante da janela", "%1-01-01 00:00", true, false, semO1},
        {"último dia da janela", "%1-12-31 23:59", true, false, semO1},
        {"depois da janela", "%2-01-01 00:00", true, false, todos},
        {"antes da janela", "%0-12-31 23:59", true, false, todos},
        {"excluída", "%1-06-10", true, true, todos},
        {"fora do plano", "%1-06-10", false, false, todos},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // The markers are replaced by name. With arg() the lowest marker present takes the first
        // value, so "%2-01-01" alone would get the year meant for "%0".
        const QString venc = QString::fromLatin1(c.vencimento)
                                 .replace(QLatin1String("%0"), QString::number(ano + 1))
                                 .replace(QLatin1String("%1"), QString::number(ano + 2))
                                 .replace(QLatin1String("%2"), QString::number(ano + 3));
        // The reference 'TESTE' marks the row for the delete below. The selection must therefore
        // work from dtVencimento, since this reference holds no month at all.
        ownerValue(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, flPlano,"
                                  " flExcluida, idTipoFatura) values (:c, 'TESTE', cast(:v as timestamp), 10, :p, :e, 2)"
                                  " returning idFatura"),
                   {{QStringLiteral("c"), id}, {QStringLiteral("v"), venc}, {QStringLiteral("p"), c.plano},
                    {QStringLiteral("e"), c.excluida}});
        EXPECT_EQ(selecionados(opcoes()), c.esperados);
        // Every case needs a contract without the previous case's invoice. The check above is an
        // EXPECT, so this delete also runs when that check fails.
        ownerConnection().exec(QStringLiteral("delete from cntFatura where cdReferencia = 'TESTE'"));
    }

    // The demo contracts' last paid month is the one before this one: from this month on none is paid.
    OpcoesLancamento o = opcoes();
    // Turned off so that the outcome rests on the paid invoices and not on a recent adhesion.
    o.AdesaoComoPagamento = false;
    const QDate hoje = QDate::currentDate();
    // addMonths shortens the day where needed, so the month is right even on the 31st: from 31
    // March it gives 28 or 29 February, hence "02". Run in May 2026, the reference 04/2026 selects
    // all three contracts and 05/2026 selects none.
    o.RefPaga = hoje.addMonths(-1).toString(QStringLiteral("MM/yyyy"));
    EXPECT_EQ(selecionados(o), todos);
    o.RefPaga = hoje.toString(QStringLiteral("MM/yyyy"));
    EXPECT_EQ(selecionados(o), QStringList());
}

// One date for a contract's current adhesion: the adhesion views agree, a contract without adhesion has
// none, and the launch starts after it.
TEST_F(LancamentoGlobal, CurrentAdhesionIsTheContractsOwn)
{
    // Sets up the two unusual cases, a contract with no adhesion and one with an adhesion in the
    // future with a time of day. The remaining contracts keep their demo dates.
    ownerConnection().exec(QStringLiteral("update cntContrato set dtAdesao = null where idContrato = 5;"
                                          " update cntContrato set dtAdesao = '2030-05-10 09:00' where idContrato = 3"));
    db::Query q(&ownerConnection());
    // Left joins keep a contract in the result even when a view has no row for it; the comparison
    // then sees a null against dtAdesao instead of silently skipping the contract. The cast to
    // date drops the time, so the difference is in whole days.
    q.setSQL(QStringLiteral(
        "select C.idContrato, C.dtAdesao, N.dtNovaAdesao as nova, A.dtNovaAdesao as adesao, U.dtNovaAdesao as ultima,"
        "       A.nnDias, current_date - C.dtAdesao::date as dias"
        "  from cntContrato C"
        "  left join vwContratoNovaAdesao N on N.idContrato = C.idContrato"
        "  left join vwContratoAdesao A on A.idContrato = C.idContrato"
        "  left join vwContratoUltimaAdesao U on U.idContrato = C.idContrato order by C.idContrato"));
    q.open();
    ASSERT_GE(q.recordCount(), 6);
    for (q.first(); !q.eof(); q.next()) {
        SCOPED_TRACE(q.value(QStringLiteral("idContrato")).toInt());
        EXPECT_EQ(q.value(QStringLiteral("nova")), q.value(QStringLiteral("dtAdesao")));
        EXPECT_EQ(q.value(QStringLiteral("adesao")), q.value(QStringLiteral("dtAdesao")));
        EXPECT_EQ(q.value(QStringLiteral("ultima")), q.value(QStringLiteral("dtAdesao")));
        // Days since the adhesion, negative as long as the adhesion lies ahead, as for contract 3
        // before 10 May 2030.
        EXPECT_EQ(q.value(QStringLiteral("nnDias")), q.value(QStringLiteral("dias")));
    }
    EXPECT_TRUE(ownerValue(QStringLiteral("select dtNovaAdesao from vwContratoNovaAdesao where idContrato = 5")).isNull());

    // Asked from January 2030, the contract that adheres in May 2030 starts in June.
    TLancamentoGlobal motor;
    TLancamentoGlobal::LancamentoContrato l;
    ASSERT_TRUE(motor.MontaLancamento(3, 2, QDate(2030, 1, 1), QDate(2030, 12, 1), false, false, false, l));
    // June to December makes seven months. January to April lie before the adhesion, and May
    // itself is not charged either.
    ASSERT_EQ(l.meses.size(), 7);
    EXPECT_EQ(l.meses.first().cdReferencia, QStringLiteral("06/2030"));
    EXPECT_EQ(l.meses.first().dtVencimento, QDate(2030, 6, 5));
}

// An individual-plan service is charged once per living person of it: the family plan at 59,90 and the
// health plan at 29,90 for the holder and the spouse make 119,70, with one line per service at its unit
// price; a person who dies stops counting.
TEST_F(LancamentoGlobal, IndividualPlanCountsEachLivingPerson)
{
    // Order matters: the death recorded by the second case stays in the database, so the case with
    // two living persons has to come first. "select 1" is a statement that changes nothing.
    const struct { const char *caso; const char *sql; const char *valor; } casos[] = {
        {"two persons of the health plan", "select 1", "119.70"},
        {"the spouse died", "update tbgPessoaFisica set dtFalecimento = '2024-01-01' where idPessoa = 610", "89.80"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ownerConnection().exec(QString::fromLatin1(c.sql));
        TLancamentoGlobal motor;
        TLancamentoGlobal::LancamentoContrato l;
        // The same month as start and end asks for exactly one month. Nothing is written: the
        // amounts are read from the structure that MontaLancamento fills.
        ASSERT_TRUE(motor.MontaLancamento(1, 2, QDate(ano + 3, 1, 1), QDate(ano + 3, 1, 1), false, false, false, l));
        ASSERT_EQ(l.meses.size(), 1);
        EXPECT_EQ(l.meses[0].vlFatura.paraSql(), QLatin1String(c.valor));
        QStringList linhas;
        for (const auto &x : l.meses[0].linhas)
            linhas << QStringLiteral("%1=%2").arg(x.first).arg(x.second.paraSql());
        // The same in both cases, because a line carries the unit price and not the number of
        // persons. The total can thus exceed the sum of the lines: 59.90 + 2 x 29.90 = 119.70
        // against 89.80 with two persons, and 89.80 in both once only one is left.
        EXPECT_EQ(linhas, (QStringList{QStringLiteral("1=59.90"), QStringLiteral("2=29.90")}));
    }
}

TEST_F(LancamentoGlobal, OptionChecksInOrder)
{
    struct Caso {
        std::function<void(OpcoesLancamento &)> ajusta;
        const char *mensagem;
    };
    const Caso casos[] = {
        {[](OpcoesLancamento &o) { o.Filiais.clear(); o.RefIni = QStringLiteral("13/2027"); },
         "Selecione pelo menos uma filial!"},
        {[](OpcoesLancamento &o) { o.RefIni = QStringLiteral("13/2027"); }, "Digite uma referência INICIAL válida!"},
        {[](OpcoesLancamento &o) { o.RefFim = QStringLiteral("00/2027"); }, "Digite uma referência FINAL válida!"},
        {[](OpcoesLancamento &o) { o.BancoPadrao = false; }, "Selecione o Banco para gerar o Boleto!"},
        {[](OpcoesLancamento &o) { o.BancoPadrao = false; o.ApenasDebitos = true; }, ""},
        {[](OpcoesLancamento &o) { o.ReajusteAniversario = true; },
         "Selecione o mês aniversário para o 'Reajuste aniversário'!"},
    };
    for (const Caso &c : casos) {
        OpcoesLancamento o = opcoes();
        c.ajusta(o);
        EXPECT_EQ(VerificaOpcoes(o).mensagem, QString::fromUtf8(c.mensagem));
    }
    // January to December of ano + 2, asked from ano + 1, is the whole following year and counts
    // as usual; a window starting in February does not.
    EXPECT_TRUE(PeriodoHabitual(opcoes(), ano + 1));
    OpcoesLancamento o = opcoes();
    o.RefIni = QStringLiteral("02/%1").arg(ano + 2);
    EXPECT_FALSE(PeriodoHabitual(o, ano));
}

// Billing channels that record what the run asks of them.
class CanaisGravados : public CanaisDeCobranca {
public:
    QStringList chamadas;
    // Ignores the year and gives every contract one invoice, numbered idContrato * 100, so 600 in
    // a recorded call points to contract 6. The blanks around the CPF/CNPJ check that it arrives
    // trimmed. Bank 1 for contract 6 and bank 5 for the others cover a bank with debit and one
    // without.
    QVector<FaturaParaDebito> FaturasParaDebito(int idContrato, int) override
    {
        FaturaParaDebito f;
        f.idFatura = idContrato * 100;
        f.idFilial = 1;
        f.cdCPFBancoDebito = QStringLiteral(" 11222333000181 ");
        f.cdAgenciaBancoDebito = QStringLiteral("1234");
        f.cdContaBancoDebito = QStringLiteral("5678");
        f.cdContaOperacao = QStringLiteral("013");
        f.idBancoDebito = idContrato == 6 ? 1 : 5;
        return {f};
    }
    QVector<FaturaParaRecorrencia> FaturasParaRecorrencia(int idContrato, int) override
    {
        if (idContrato != 1)
            return {};
        // The later invoice comes first, and only the second one has a card token. The request
        // therefore has to work out its dates and find the token across all invoices instead of
        // taking them from the first.
        FaturaParaRecorrencia a, b;
        a.idFatura = 1501;
        a.dtInicio = a.dtFim = QStringLiteral("2027-02-10");
        a.vlMensalidades = util::Dinheiro::centavos(13070);
        b.idFatura = 1502;
        b.dtInicio = b.dtFim = QStringLiteral("2027-01-10");
        b.vlMensalidades = util::Dinheiro::centavos(14000);
        b.dsTokenCartao = QStringLiteral("tok");
        return {a, b};
    }
    bool GeraDebitoAutomatico(int banco, int idFatura, bool flPessoaFisica, const QString &cdCPF, const QString &,
                              const QString &, const QString &cdOperacao, int, const QString &Prefixo,
                              QString &) override
    {
        chamadas << QStringLiteral("debito %1 %2 %3 %4 %5 %6")
                        .arg(banco)
                        .arg(idFatura)
                        .arg(flPessoaFisica ? QStringLiteral("PF") : QStringLiteral("PJ"), cdCPF, cdOperacao, Prefixo);
        return true;
    }
    bool GeraRecorrenciaCartao(const PedidoRecorrencia &p, QString &) override
    {
        // The four texts go into one arg call, so a percent sign inside one of them is not taken
        // for a marker.
        chamadas << QStringLiteral("recorrencia %1 [%2] %3 %4 %5 %6 %7")
                        .arg(p.idContrato)
                        .arg(p.Faturas, p.dtInicio, p.dtFim, p.vlMensalidade.paraSql())
                        .arg(p.qtMensalidades)
                        .arg(p.dsTokenCartao);
        return true;
    }
};

TEST_F(LancamentoGlobal, DebitAndRecurrenceModesCallTheBillingChannels)
{
    ownerConnection().exec(QStringLiteral(
        "update cntContrato set flGeraDebito = true, flGeraRecorrencia = true where idContrato in (1, 6)"));
    OpcoesLancamento o = opcoes();
    o.RefIni = QStringLiteral("01/%1").arg(ano);
    o.RefFim = QStringLiteral("12/%1").arg(ano);
    // Contract 6 belongs to a company, which the default options leave out.
    o.NaoLancarPessoaJuridica = false;
    o.BancoPadrao = false;

    // Without the billing channels each contract is logged and nothing stops.
    o.ApenasDebitos = true;
    QStringList caixas;
    {
        // Runs before any channels are installed. This block does not use roda because it also
        // needs the aoMostrarErro callback.
        TLancamentoGlobal motor;
        TExecucaoLancamento exec;
        exec.aoMostrarErro = [&](const QString &t) { caixas << t; };
        exec.Executa(o, motor, SelecionaContratos(MontaQryLancamento(o, QDate::currentDate())),
                     QDateTime::currentDateTime());
        ASSERT_EQ(exec.erros().size(), 2);
        // The message is compared only up to "1000", which fits both 10001 and 10006, so it does
        // not matter which contract fails first.
        EXPECT_TRUE(exec.erros()[0].mensagem.startsWith(QStringLiteral("Erro ao gerar o Débito Aut. do contrato 1000")));
        EXPECT_TRUE(caixas.value(0).startsWith(QStringLiteral("ERRO: ")));
    }

    CanaisGravados canais;
    // The program keeps a pointer to this local object, so it must be taken out again before the
    // test ends. The checks in between are EXPECTs, which do not leave the test early.
    InstalaCanaisDeCobranca(&canais);
    EXPECT_TRUE(roda(o).isEmpty());
    // The company's account goes as a company's; a bank without debit (5) is skipped without a row.
    EXPECT_EQ(canais.chamadas,
              QStringList{QStringLiteral("debito 1 600 PJ 11222333000181 013 DEBITO ADM CAIXA")});

    canais.chamadas.clear();
    o.ApenasDebitos = false;
    o.ApenasRecorrencias = true;
    EXPECT_TRUE(roda(o).isEmpty());
    EXPECT_EQ(canais.chamadas,
              QStringList{QStringLiteral("recorrencia 1 [0, 1501, 1502] 2027-01-10 2027-02-10 140.00 2 tok")});
    InstalaCanaisDeCobranca(nullptr);
}

// The program's channels read the same open invoices for both modes: a plan invoice of the year, due
// after tomorrow, unpaid and with neither a debit nor a recurrence, in due-date order.
TEST_F(LancamentoGlobal, ProgramChannelsReadTheOpenInvoicesOfTheYear)
{
    // The ids are fixed so the expected lists can name them, which an identity column allows only
    // with "overriding system value". April has the lower id and March the earlier date, so
    // sorting by id would show. The May invoice has the value 0 and must be left out.
    ownerConnection().exec(QStringLiteral(
        "insert into cntFatura (idFatura, idContrato, cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura)"
        " overriding system value values (9701, 1, '04/%1', '%1-04-10', 55.00, true, 2),"
        " (9702, 1, '03/%1', '%1-03-10', 55.00, true, 2), (9703, 1, '05/%1', '%1-05-10', 0, true, 2)")
                               .arg(ano + 3));
    CanaisDeCobranca *canais = canaisDeCobrancaDoPrograma();
    QList<int> debito, recorrencia;
    for (const FaturaParaDebito &f : canais->FaturasParaDebito(1, ano + 3))
        debito << f.idFatura;
    for (const FaturaParaRecorrencia &f : canais->FaturasParaRecorrencia(1, ano + 3))
        recorrencia << f.idFatura;
    EXPECT_EQ(debito, (QList<int>{9702, 9701}));
    EXPECT_EQ(recorrencia, debito);
    // value(0) gives an empty entry when the list is empty, so the check fails without reading
    // past the end. The date comes as year-month-day text.
    EXPECT_EQ(canais->FaturasParaRecorrencia(1, ano + 3).value(0).dtInicio, QStringLiteral("%1-03-10").arg(ano + 3));
    EXPECT_TRUE(canais->FaturasParaDebito(2, ano + 3).isEmpty());
}

TEST_F(LancamentoGlobal, SavedBranchListsKeepFiftyCharactersAtMost)
{
    const QString cinquenta(50, QLatin1Char('L'));
    EXPECT_EQ(VerificaNomeLista(cinquenta), QString());
    EXPECT_EQ(VerificaNomeLista(cinquenta + QLatin1Char('X')),
              QStringLiteral("Não foi salva! O nome da lista não pode ser maior que 50 caracteres! Tamanho informado: 51"));
    EXPECT_EQ(VerificaNomeLista(QStringLiteral("   ")), QStringLiteral("Não foi salva! Você deve informar o nome da lista!"));

    // The 0 among the branches is dropped, and only 1 and 2 are stored.
    const int id = SalvaListaLancamento(cinquenta, {2, 0, 1});
    EXPECT_EQ(ownerValue(QStringLiteral("select string_agg(idFilial::text, ',' order by idFilial)"
                                        " from tbgListaLancamentoFilial where idListaLancamento = :id"),
                         {{QStringLiteral("id"), id}})
                  .toString(),
              QStringLiteral("1,2"));
    EXPECT_EQ(ownerValue(QStringLiteral("select idUsuario from tbgListaLancamento where idListaLancamento = :id"),
                         {{QStringLiteral("id"), id}})
                  .toInt(),
              900);

    // The server refuses a longer name too, and nothing of the list stays.
    const int antes = ownerValue(QStringLiteral("select count(*) from tbgListaLancamento")).toInt();
    EXPECT_THROW(SalvaListaLancamento(cinquenta + QLatin1Char('X'), {1}), std::runtime_error);
    // Branch 1 exists and 999999 does not, so the failure comes from a branch row. The unchanged
    // count below proves that the list's own row does not stay behind.
    EXPECT_THROW(SalvaListaLancamento(QStringLiteral("NOVA"), {1, 999999}), std::runtime_error);
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from tbgListaLancamento")).toInt(), antes);

    DesativaListaLancamento(id);
    EXPECT_FALSE(ownerValue(QStringLiteral("select dtDesativado from tbgListaLancamento where idListaLancamento = :id"),
                            {{QStringLiteral("id"), id}})
                     .isNull());
    // A list can be deactivated only once. The row itself remains, since its dtDesativado could be
    // read above.
    EXPECT_THROW(DesativaListaLancamento(id), std::runtime_error);
}

TEST_F(LancamentoGlobal, LoginSegurancaIsKeptOnlyWithItsRight)
{
    OpcoesLancamento o = opcoes();
    o.FiltrarPorContrato = true;
    o.cdContrato = QStringLiteral("10003");
    TLancamentoGlobal motor;
    // Runs Executa directly and not through roda, which would set its own login and
    // LancamentoPublico. User 900 lacks the right, so this name must be replaced by one that
    // starts with the user's own.
    motor.LoginLancamento = QStringLiteral("OUTRO_NOME");
    TExecucaoLancamento exec;
    exec.Executa(o, motor, SelecionaContratos(MontaQryLancamento(o, QDate::currentDate())), QDateTime::currentDateTime());
    EXPECT_TRUE(ownerValue(QStringLiteral("select min(nmLoginLancamento) from cntFatura where idContrato = 3"
                                          " and extract(year from dtVencimento) = :a"),
                           {{QStringLiteral("a"), ano + 2}})
                    .toString()
                    .startsWith(QStringLiteral("LGP_LANCADOR-")));

    entraComo(901, QStringLiteral("SUPORTE"), {106020000, 193100001});
    // A different contract from the first run, so the login read back can come only from this run
    // and not from invoices already written under the other name.
    o.cdContrato = QStringLiteral("10001");
    TLancamentoGlobal motor2;
    motor2.LoginLancamento = QStringLiteral("OUTRO_NOME");
    exec.Executa(o, motor2, SelecionaContratos(MontaQryLancamento(o, QDate::currentDate())), QDateTime::currentDateTime());
    EXPECT_EQ(ownerValue(QStringLiteral("select min(nmLoginLancamento) from cntFatura where idContrato = 1"
                                        " and extract(year from dtVencimento) = :a"),
                         {{QStringLiteral("a"), ano + 2}})
                  .toString(),
              QStringLiteral("OUTRO_NOME-"));
}

// Works without the database and without the fixture, so it sets the default locale itself; the
// captions below need the decimal comma.
TEST(LancamentoProgresso, FormulasAndCaptions)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QDateTime agora(QDate(2027, 3, 1), QTime(10, 0, 0));
    struct Caso {
        int i, n;
        qint64 s;
        double anterior;
        double porSegundo, porMinuto, porHora;
        bool previsao;
        qint64 necessarios, restantes;
    };
    const Caso casos[] = {
        {1, 1, 0, 0, 0, 1, 1, false, 0, 0},              // nothing measured yet
        {30, 120, 60, 0, 0.5, 30, 30, true, 240, 180},    // under an hour: the count itself per hour
        {10, 100, 0, 2.0, 2.0, 10, 10, true, 50, 45},     // the last rate kept while no second passed
        {7200, 7200, 7200, 0, 1, 60, 3600, true, 7200, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.i);
        const EstatisticaLancamento e = CalculaEstatistica(c.i, c.n, c.s, c.anterior, agora);
        EXPECT_DOUBLE_EQ(e.porSegundo, c.porSegundo);
        EXPECT_DOUBLE_EQ(e.porMinuto, c.porMinuto);
        EXPECT_DOUBLE_EQ(e.porHora, c.porHora);
        EXPECT_EQ(e.temPrevisao, c.previsao);
        // Without a forecast the time fields are not looked at, so their content is left open.
        if (c.previsao) {
            EXPECT_EQ(e.segundosNecessarios, c.necessarios);
            EXPECT_EQ(e.segundosRestantes, c.restantes);
            EXPECT_EQ(e.fimPrevisto, agora.addSecs(c.restantes));
        }
    }
    EXPECT_EQ(FormataDuracao(3725), QStringLiteral("01:02:05"));
    // Hours run on past 24 and do not turn into days: 27 x 3600 + 46 x 60 + 40 = 100000.
    EXPECT_EQ(FormataDuracao(100000), QStringLiteral("27:46:40"));
    // The first figure is twelve times the second: 0.5 gives 6 and 1800 gives 21600.
    EXPECT_EQ(FormataTaxa(0.5), QStringLiteral("6,00 / 0,50"));
    EXPECT_EQ(FormataTaxa(1800), QStringLiteral("21600,00 / 1800,00")) << "\"0.00\" writes no thousands separator";
    EXPECT_EQ(LegendaGeral(1, 1), QStringLiteral("Contratos Geral 1/1 - 100,00%"));
    EXPECT_EQ(LegendaGeral(1, 3), QStringLiteral("Contratos Geral 1/3 - 33,33%"));
    ContratoDoLancamento c;
    c.cdContrato = QStringLiteral("10001");
    c.nmPessoa = QStringLiteral("Maria");
    c.nmFilial = QStringLiteral("MATRIZ");
    EXPECT_EQ(LegendaFilial(2, 8, c), QStringLiteral("Contratos da Filial 2/8 - 25,00% - CONTRATO: 10001 - Maria - FILIAL: MATRIZ"));
}

TEST_F(LancamentoGlobal, PreGenerationListsContractsWithoutALiveBoleto)
{
    // Contract 1: a boleto with a cancel request; contract 2: a live one; contract 3: one cancelled and one live.
    ownerConnection().exec(QStringLiteral(
        "insert into itauBoleto (idBoleto, idFatura) overriding system value values (9001, 114), (9002, 124), (9003, 134), (9004, 135);"
        "insert into itauBoletoArquivoRemessa (idBoleto, cdMovimento, dtMovimento) values"
        " (9001, '01', now()), (9001, '02', now()), (9001, '02', now()), (9003, '02', now()), (9004, '01', now())"));
    // The query runs over the application's own connection, while the test data and the comparison
    // count go over the owner's.
    db::Query q(&dm->ADOConnection1);
    FiltroPreGeracao f;
    MontaQryPreGeracao(q, f);
    QStringList listados;
    for (q.first(); !q.eof(); q.next())
        listados << q.value(QStringLiteral("cdContrato")).toString();
    EXPECT_TRUE(listados.contains(QStringLiteral("10001")));
    EXPECT_FALSE(listados.contains(QStringLiteral("10002")));
    EXPECT_FALSE(listados.contains(QStringLiteral("10003")));
    // The checks below read from the row that locate moves to, so the test has to stop if it is
    // not found.
    ASSERT_TRUE(q.locate(QStringLiteral("cdContrato"), 10001));
    // The invoices of the contract, not the rows of the join; the boleto counted once.
    EXPECT_EQ(q.value(QStringLiteral("qtFaturas")).toInt(),
              ownerValue(QStringLiteral("select count(*) from cntFatura where idContrato = 1")).toInt());
    EXPECT_EQ(q.value(QStringLiteral("qtBoletos0")).toInt(), 1);
    EXPECT_EQ(q.value(QStringLiteral("qtCancelados0")).toInt(), 1);

    // The same filter object is changed step by step and the query rebuilt each time. With
    // QtFaturas at 1 the contract listed before is no longer there.
    f.QtFaturas = 1;
    MontaQryPreGeracao(q, f);
    EXPECT_FALSE(q.locate(QStringLiteral("cdContrato"), 10001));
    f.QtFaturas = 12;
    // 10001 is not a contract of branch 2, so it must not appear in any row.
    f.Filiais = {2};
    MontaQryPreGeracao(q, f);
    for (q.first(); !q.eof(); q.next())
        EXPECT_NE(q.value(QStringLiteral("cdContrato")).toInt(), 10001);
}

} // namespace
