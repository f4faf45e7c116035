// The BETA run of the unified cash report over a small day: the two temporary tables (their columns, one
// row per receipt, a second run), the received boletos' sections and the hour filter; on the demo day
// the totals per type equal the normal report's.
#include "reports/cash/BetaCaixa.h"
#include "reports/cash/SecoesCaixa.h"
#include "core/db/Connection.h"
#include "core/db/Migrator.h"
#include "core/report/Report.h"
#include "reports/telas/frmImpCaixaAnaliticoUnificadoNOVO.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace caixa;
using testsupport::DbTest;

namespace {

// Each test gets a new instance of this fixture, and so a new TBetaCaixa whose Filtros are set by
// SetUp. The expected strings below can all be worked out by hand from the six invoices inserted
// here.
class BetaCaixa : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The ids are given explicitly ("overriding system value" allows this on identity columns)
        // because the tests name them. Invoices 1000, 1001 and 1012 are desk receipts (100 + 80 +
        // 30 = 210); 1006, 1010 and 1011 also have a row in cntBoletosRecebidos (55 + 20 + 25 =
        // 100 gross, 53 + 19 + 24 = 96 net). Changing one amount or time moves several
        // expectations.
        sql(QStringLiteral(R"(
insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'SUL');
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa, idRegional) overriding system value values (1, 'ADM SUL', 1);
insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (11, 'ANA CAIXA'), (50, 'TITULAR UM'), (51, 'TITULAR DOIS');
insert into tbgFilial (idFilial, nmFilial, idRegional, idFilialAdministrativa) overriding system value values (1, 'CENTRO', 1, 1);
insert into segUsuario (idPessoa, nmLogin, idFilial) values (11, 'ANA', 1);
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial) overriding system value values (100, '1001', 50, 1), (101, '1002', 51, 1);
insert into cntServico (idServico, dsServico, vlServico) overriding system value values (1, 'PLANO OURO', 100);
-- 1000 paid with two paid boletos; 1001 half cheque; 1006 received and paid today; 1010 received today, settled
-- tomorrow; 1011 received yesterday, paid today; 1012 paid at 12:30.
insert into cntFatura (idFatura, idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, dtPago, vlPago, idPessoaBaixa, idFilialBaixa)
  overriding system value values
  (1000, 100, 2, '03/2024', '2024-03-10', 100, '2024-03-01 10:00', 100, 11, 1),
  (1001, 101, 2, '03/2024', '2024-03-10', 80, '2024-03-01 10:05', 80, 11, 1),
  (1006, 101, 2, '04/2024', '2024-04-10', 55, '2024-03-01 11:00', 55, 11, 1),
  (1010, 101, 2, '05/2024', '2024-05-10', 20, '2024-03-02 09:00', 20, 11, 1),
  (1011, 100, 2, '06/2024', '2024-06-10', 25, '2024-03-01 09:00', 25, 11, 1),
  (1012, 100, 2, '07/2024', '2024-07-10', 30, '2024-03-01 12:30', 30, 11, 1);
insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago) values (1000, 1, 100, 100), (1001, 1, 80, 80);
insert into itauBoleto (idBoleto, idFatura, vlDocumento, dtPago, vlLiquido) overriding system value values
  (1, 1006, 55, '2024-03-01 11:00', 53), (2, 1010, 20, '2024-03-02 09:00', 19), (3, 1011, 25, '2024-03-01 09:00', 24),
  (4, 1000, 100, '2024-03-01 08:00', 98), (5, 1000, 100, '2024-03-01 08:30', 98);
insert into cntBoletosRecebidos (idFatura, idBoleto, idBancoBoleto, idUsuario, idFilial, dtInclusao) values
  (1006, 1, 3, 11, 1, '2024-03-01 09:00'), (1010, 2, 3, 11, 1, '2024-03-01 17:00'), (1011, 3, 3, 11, 1, '2024-02-29 16:00');
insert into tbgPagamento (idPagamento, dtPagamento, vlPagamento, idUsuario) overriding system value values (1, '2024-03-01 10:05', 80, 11);
insert into tbgPagamentoDoc (idPagamento, idFormaPagamento, vlPagamento) values (1, 1, 40);
insert into tbgFaturaPagamento (idFatura, idPagamento) values (1001, 1);
)"));
        entraComo(10, QStringLiteral("CAIXA1"), {105115000, 105115004});
        // An update that finds no row changes nothing and raises no error, so the login for user
        // 10 has to come before this.
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = 10;"
                           "insert into segVisibilidadeFilial (idUsuario, idFilial) values (10, 1)"));
        // Read only after the insert above has given user 10 sight of branch 1, where every
        // invoice of the fixture was paid.
        b.Filtros.filiaisVisiveis = TSecoesCaixa::FiliaisVisiveis(10);
        // With no hours asked, the single date covers the whole day: the 12:30 payment of 1012 is
        // expected in the results.
        AplicaPeriodo(b.Filtros, QStringLiteral("01/03/2024"), QStringLiteral("01/03/2024"), false);
    }

    // Takes a query that is already open and rewinds it first, so one result can be read more than
    // once. Fields are joined by a space and a value may hold spaces itself: "01/03/2024 10:00" is
    // one field.
    static QStringList Linhas(db::Query &q, const QStringList &colunas)
    {
        QStringList linhas;
        for (q.first(); !q.eof(); q.next()) {
            QStringList l;
            for (const QString &c : colunas)
                l << q.fieldByName(c).asString();
            linhas << l.join(QLatin1Char(' '));
        }
        return linhas;
    }
    // Returns the first column only, so a check on several columns must join them into one text in
    // the SQL. It also has to reach the session that ran Executa, because PostgreSQL shows a
    // temporary table's rows to no other.
    static QStringList Valores(const QString &sqlText)
    {
        db::Query q;
        q.setSQL(sqlText);
        q.open();
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << q.field(0).asString();
        return r;
    }

    TBetaCaixa b;
};

TEST_F(BetaCaixa, TabelasComSuasColunasEUmaLinhaPorRecebimento)
{
    db::Connection &c = *db::mainConnection();
    // The open transaction keeps the temporary tables alive after Executa returns, so that their
    // columns and rows can be inspected. Without it they would already be gone, as the end of this
    // test shows.
    c.begin();
    b.Executa();
    const QString colunas = QStringLiteral(
        "select column_name::text from information_schema.columns where table_name = '%1' and table_schema like 'pg_temp%'"
        " order by ordinal_position");
    // The names are compared in table order and in lower case, since PostgreSQL folds unquoted
    // identifiers. Adding, renaming or moving a column in the BETA tables breaks this list.
    EXPECT_EQ(Valores(colunas.arg(QStringLiteral("caixaanalitico"))).join(','),
              QStringLiteral("idusuario,nmusuario,nmlogin,idtipofatura,nmtipofatura,idfatura,tipodocumento,documento,dsobs,dsobs2,"
                             "cdreferencia,dtvencimento,vlfatura,dtpago,vlpago,dsservicos,idcontrato,idfilialbaixa,flcorban,"
                             "dtvencimentoboleto,vldocumento,dtrecebimento,dtpagoboleto,vlliquido,idbancoboleto,idtipopagamento"));
    EXPECT_EQ(Valores(colunas.arg(QStringLiteral("caixaanalitico_documentos"))).join(','),
              QStringLiteral("idusuario,idfatura,dtpagamento,vlpagamento,idpagamentodoc,idpagamento,idformapagamentoantiga,"
                             "vlpagamentodoc,dsobservacoes,idbancodeposito,dtdeposito,nmdepositante,cdaut,cd4digitoscartao,"
                             "idcontabancaria,idtipopagamento,nmtipopagamento,flexibenoresumodocumentosregistrados,"
                             "flexigedadoscartao,flexigedadosdeposito,flativo,cdbanco,nmbanco,idtipofatura,nmtipofatura,"
                             "dscodigodocumento"));
    // Two paid boletos: one row, its value once, the payment type of the latest; the desk's receipts apart.
    const QString linhas = QStringLiteral("select idFatura || ':' || flCorban || ':' || vlPago::integer || ':' || coalesce(idTipoPagamento, 0)"
                                          " from CaixaAnalitico order by idFatura");
    // Each item is invoice:flCorban:paid value:payment type. 1000 has two paid boletos yet appears
    // once with 100, not 200. 1001 and 1012 have no payment type, shown as 0 because a null would
    // blank the whole concatenated text. 1010 is in although it was settled the next day, because
    // it was received on this one.
    EXPECT_EQ(Valores(linhas).join(' '), QStringLiteral("1000:0:100:18 1001:0:80:0 1006:1:55:18 1010:1:20:18 1011:1:25:18 1012:0:30:0"));
    // A second run in the same transaction replaces both tables.
    b.Executa();
    // Six rows again, not twelve: the second run does not append to the first.
    EXPECT_EQ(Valores(linhas).size(), 6);
    // Creating a table is transactional in PostgreSQL, so the rollback removes both tables and the
    // next runs start without them.
    c.rollback();
    // Its own transaction: the tables end with it, and a new run builds them again.
    b.Executa();
    b.Executa();
    // pg_class lists the temporary tables of every session in the database, so zero means that no
    // run left one behind.
    EXPECT_EQ(Valores(QStringLiteral("select count(*) from pg_class where relname = 'caixaanalitico' and relpersistence = 't'")).join(""),
              QStringLiteral("0"));
    // The query results are still readable although the tables are gone. Documento holds the
    // contract code here, not the invoice id: "1001 100" is invoice 1000 and "1001 30" is invoice
    // 1012, both of contract 1001.
    EXPECT_EQ(Linhas(b.qryAnaliticoBETA, {"Documento", "vlPago"}).join(" | "), QStringLiteral("1001 100 | 1002 80 | 1001 30"));
    EXPECT_EQ(Linhas(b.qryResUsu_Documentos, {"idFormaPagamentoANTIGA", "vlPagamentoDoc", "cdDocumento"}).join(" | "),
              QStringLiteral("1 40 1002"));
}

TEST_F(BetaCaixa, BoletosRecebidosPorDiaInteiro)
{
    b.Executa();
    // Received or paid in the period: all three; settled in the period: not 1010; received in the period: not 1011.
    EXPECT_EQ(Linhas(b.qryCORBAN, {"idFatura"}).join(','), QStringLiteral("1011,1006,1010"));
    EXPECT_EQ(Linhas(b.qryCORBANProcessados, {"idFatura"}).join(','), QStringLiteral("1011,1006"));
    // This summary goes by the day of receipt: 1006 and 1010 give 55 + 20 = 75 gross and 53 + 19 =
    // 72 net. 1011, received the day before, is left out although it was paid today.
    EXPECT_EQ(Linhas(b.qryResGeral_CORBAN, {"nmFilialBaixa", "vlTotal", "vlTotalLiquido", "Qtd"}).join(" | "),
              QStringLiteral("CENTRO 75 72 2"));
    // Here all three received boletos count, at gross value: 55 + 20 + 25 = 100. They are kept
    // apart from the 210 of the desk, although all six invoices have the same idTipoFatura.
    EXPECT_EQ(Linhas(b.qryResUsu_TipoFatura, {"nmTipoFatura", "qtFaturas", "vlSomaPago"}).join(" | "),
              QStringLiteral("BOLETOS PROCESSADOS - CORBAN 3 100 | MENSALIDADE 3 210"));
    EXPECT_FALSE(b.qryResGeral_Banco.active()) << "no bank summary asked";

    // With the hour filter: the end minute is included; the received boletos' sections keep whole days.
    AplicaPeriodo(b.Filtros, QStringLiteral("01/03/2024 09:00"), QStringLiteral("01/03/2024 12:30"), true);
    b.Executa();
    // 1006 and 1011 were also paid between these times, at 11:00 and 09:00, but as received
    // boletos they do not belong to this section.
    EXPECT_EQ(Linhas(b.qryAnaliticoBETA, {"dtPago"}).join(','), QStringLiteral("01/03/2024 10:00,01/03/2024 10:05,01/03/2024 12:30"));
    // 1010 was received at 17:00 and settled the next day, so it is no longer listed; 1011 stays
    // through its payment at 09:00.
    EXPECT_EQ(Linhas(b.qryCORBAN, {"idFatura"}).join(','), QStringLiteral("1011,1006"));
    EXPECT_EQ(Linhas(b.qryCORBANProcessados, {"idFatura"}).join(','), QStringLiteral("1011,1006"));
    EXPECT_EQ(Linhas(b.qryResGeral_CORBAN, {"Qtd"}).join(','), QStringLiteral("1"));
}

// Section 11: the half-cheque invoice counts in full, its cheque is taken off the cash and listed under
// cheque (8); a type whose documents cover it all leaves no cash group.
TEST_F(BetaCaixa, TipoDePagamentoDescontaOsDocumentos)
{
    // Sorting makes the comparison independent of the query's row order. It is a text sort, which
    // is why type 18 comes before type 8.
    auto grupos = [this] {
        QStringList l = Linhas(b.qryResGeral_TipoDePagamento, {"idTipoFatura", "idTipoPagamento", "Soma", "Pagamento", "Total"});
        l.sort();
        return l.join(QStringLiteral(" | "));
    };
    b.Executa();
    // Cash is 100 + 80 + 30 = 210 less the 40 cheque, leaving 170, and the cheque returns as its
    // own group. Type 18 holds the net values of the received boletos, 53 + 19 + 24 = 96. Invoice
    // 1000 counts under type 1 here, although its row in CaixaAnalitico carries payment type 18.
    EXPECT_EQ(grupos(), QStringLiteral("2 1 210 40 170 | 2 18 96 0 96 | 2 8 40 0 40"));
    sql(QStringLiteral("update cntFatura set idTipoFatura = 3 where idFatura = 1001; update tbgPagamentoDoc set vlPagamento = 80"));
    b.Executa();
    // Invoice 1001 is now alone in type 3 and its cheque covers all of it: 80 - 80 = 0, so there
    // is no "3 1" group. Type 2 cash falls to 100 + 30 = 130.
    EXPECT_EQ(grupos(), QStringLiteral("2 1 130 0 130 | 2 18 96 0 96 | 3 8 80 0 80"));
    // The bank summary only when asked: the latest paid boleto of each invoice.
    EXPECT_FALSE(b.qryResGeral_Banco.active());
    b.Filtros.resumoBanco = true;
    b.Executa();
    // 100 + 55 + 20 + 25 = 200. Counting both paid boletos of invoice 1000 would give 300.
    EXPECT_EQ(Linhas(b.qryResGeral_Banco, {"Banco", "Tipo", "vlPago"}).join(" | "), QStringLiteral("ITAU Boleto 200"));
}

// Runs the BETA and the normal report over the same seeded data with the same filters, so that
// each one checks the other without fixed amounts.
class BetaDiaDemo : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db::Migrator(ownerConnection()).seed({{QStringLiteral("ADMIN_SENHA_MD5"), QStringLiteral("0")}});
        entraComo(990002, QStringLiteral("caixademo"), {105115000, 105115004});
        sql("update segUsuario set idFilial = 1 where idPessoa = 990002;"
            "insert into segVisibilidadeFilial (idUsuario, idFilial) values (990002, 1)");
        // Today's date comes from the database, so a clock or time zone difference in the test
        // process cannot shift the period.
        const QString hoje = ownerValue(QStringLiteral("select to_char(current_date, 'DD/MM/YYYY')")).toString();
        // Both objects must get identical filters; a difference here would show up below as a
        // difference between the reports.
        for (FiltrosCaixa *f : {&b.Filtros, &s.Filtros}) {
            f->filiaisVisiveis = TSecoesCaixa::FiliaisVisiveis(990002);
            AplicaPeriodo(*f, hoje, hoje, false);
            f->resumoBanco = true;
        }
    }
    TBetaCaixa b;
    TSecoesCaixa s;
};

TEST_F(BetaDiaDemo, TotaisPorTipoIguaisAoRelatorioNormal)
{
    b.Executa();
    s.Executa();
    // Adds up by type name, since a name may come in more than one row; operator[] starts a new
    // name at zero.
    auto porTipo = [](db::Query &q) {
        QMap<QString, double> r;
        for (q.first(); !q.eof(); q.next())
            r[q.fieldByName(QStringLiteral("nmTipoFatura")).asString()] += q.fieldByName(QStringLiteral("vlSomaPago")).asFloat();
        return r;
    };
    const QMap<QString, double> beta = porTipo(b.qryResGeral_TipoFatura), normal = porTipo(s.qryResumoGeral_TipoFatura);
    double tb = 0, tn = 0;
    for (double v : beta) tb += v;
    for (double v : normal) tn += v;
    EXPECT_NEAR(tb, tn, 0.001);
    EXPECT_NEAR(beta.value(QStringLiteral("BOLETOS PROCESSADOS - CORBAN")), normal.value(QStringLiteral("BOLETOS PROCESSADOS - CORBAN")), 0.001);
    // value() gives 0 for a missing name, so the comparison above would also pass with no received
    // boletos in either report. This check rules that out.
    EXPECT_GT(b.qryCORBAN.recordCount(), 0);
    // Per payment type and per bank, the same totals.
    // (By payment type the received boletos count here at their net value: their channel, 18, apart.)
    auto soma = [](db::Query &q, const char *a, const char *m) {
        double r = 0;
        for (q.first(); !q.eof(); q.next())
            if (!m || q.fieldByName(QStringLiteral("idTipoPagamento")).asInteger() != 18)
                r += q.fieldByName(QString::fromLatin1(a)).asFloat() - (m ? q.fieldByName(QString::fromLatin1(m)).asFloat() : 0);
        return r;
    };
    EXPECT_NEAR(soma(b.qryResGeral_Banco, "vlPago", nullptr), soma(s.qryResumoBanco, "vlPago", nullptr), 0.001);
    EXPECT_NEAR(soma(b.qryResGeral_TipoDePagamento, "Soma", "Pagamento"), soma(s.qryResumoGeral_ValorPago_Tipo, "soma", "pgmt"), 0.001);
}

// The screen's "Relatório NOVO": shown only with its code granted and not denied; a run binds the BETA
// sections and hides the bank page unless asked.
TEST_F(BetaCaixa, BotaoRelatorioNovo)
{
    testsupport::MessageRecorder msgs;
    {
        // SetUp grants this same code, so the case proves that a denial wins over a grant. The
        // inner block destroys this form before the second one is created.
        Local->Negacoes << QStringLiteral("105115004");
        TfrmImpCaixaAnaliticoUnificadoNOVO f;
        f.show();
        EXPECT_FALSE(f.btnBeta->isVisible()) << "denied";
        // Local outlives the form; a denial left in it would hide the button on the next form too.
        Local->Negacoes.clear();
    }
    TfrmImpCaixaAnaliticoUnificadoNOVO f;
    QStringList titulos, datasets;
    // The hook belongs to the class, not to the form, and receives the report in place of a
    // viewer. It keeps the first non-empty text of each prepared page as that page's title, and
    // clears the list so that each run is judged alone.
    TfrmImpCaixaAnaliticoUnificadoNOVO::Visualizador() = [&](report::Report &r) {
        // The pages read below exist only once the report has been prepared.
        r.prepare();
        titulos.clear();
        for (const auto &p : r.preparedPages())
            for (const auto &it : p.items)
                if (it.kind == report::Item::Text && !it.text.isEmpty()) {
                    titulos << it.text;
                    break;
                }
    };
    f.show();
    // isVisible is true only when the parent window is shown as well, so the form has to be shown
    // first.
    ASSERT_TRUE(f.btnBeta->isVisible());
    f.EdtDtIni->setText(QStringLiteral("01/03/2024"));
    f.EdtDtFim->setText(QStringLiteral("01/03/2024"));
    // click() runs the connected handler before it returns, so the results can be checked on the
    // next lines.
    f.btnBeta->click();
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    EXPECT_FALSE(msgs.loadingOpen);
    EXPECT_TRUE(titulos.contains(QStringLiteral("Caixa Analítico Unificado BETA"))) << titulos.join(" | ").toStdString();
    EXPECT_FALSE(titulos.contains(QStringLiteral("Resumo Bancário (Total Recebido Por Banco)")));
    // The form runs its own Beta object, not the fixture's b. The three rows are the desk receipts
    // 1000, 1001 and 1012.
    EXPECT_EQ(f.Beta.qryAnaliticoBETA.recordCount(), 3);
    EXPECT_FALSE(f.Secoes.qryAnalitico.active()) << "the normal report did not run";
    f.chkResumoBanco->click();
    f.btnBeta->click();
    EXPECT_TRUE(titulos.contains(QStringLiteral("Resumo Bancário (Total Recebido Por Banco)"))) << titulos.join(" | ").toStdString();
    // The lambda refers to local variables of this test, so it must not stay in the class-wide
    // hook after the test ends.
    TfrmImpCaixaAnaliticoUnificadoNOVO::Visualizador() = nullptr;
}

} // namespace
