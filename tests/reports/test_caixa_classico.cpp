// The classic analytic cash report over one day of receipts (sections, SIC bonus, its screen) and the cash
// closing per user (the saving routine and its screen).
#include "reports/cash/CaixaDiario.h"
#include "reports/cash/CaixaPorCargo.h"
#include "core/office/LeitorXlsx.h"
#include "core/office/Planilha.h"
#include "reports/cash/FechamentoCaixa.h"
#include "reports/cash/PerformanceCaixa.h"
#include "reports/cash/SecoesCaixaAnalitico.h"
#include "reports/cash/SinteticoEmpresa.h"
#include "reports/cash/SinteticoFilial.h"
#include "reports/telas/frmFechamentoDeCaixa.h"
#include "reports/telas/frmImpCaixaAnalitico.h"
#include "reports/telas/frmImpSangria.h"
#include "reports/telas/frmImpPeformanceCaixa.h"
#include "reports/telas/frmImpCaixaSinteticoPorEmpresa.h"
#include "reports/telas/frmImpCaixaSinteticoPorFilial.h"
#include "reports/telas/frmImpCaixaAnaliticoCargo.h"
#include "reports/telas/frmImpCaixaAnaliticoExcell.h"
#include "core/Local.h"
#include "core/db/DbError.h"
#include "core/db/SqlText.h"
#include "core/db/StoredProc.h"
#include "core/report/Report.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTreeWidget>

#include <atomic>
#include <thread>

using namespace caixa;
using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// Turns a query into one line of text so a test can compare rows, columns and order at once:
// fields are joined by a space, rows by " | ". A null or empty field leaves its separators
// standing, so an invoice without services reads "ana  50" with two spaces, and a query without
// rows gives an empty string.
std::string Linhas(db::Query &q, const QStringList &colunas)
{
    QStringList linhas;
    // Starting from first() lets the same open query be read more than once, wherever an earlier
    // loop left its cursor.
    for (q.first(); !q.eof(); q.next()) {
        QStringList l;
        for (const QString &c : colunas)
            l << q.fieldByName(c).asString();
        linhas << l.join(QLatin1Char(' '));
    }
    return linhas.join(QStringLiteral(" | ")).toStdString();
}

// Common data for the cash reports: two branches, four cashiers, three contracts and twelve
// invoices settled on 10/05/2024. Branch 1 took eleven of them: nine by ana (760) and two by caio
// (140). Branch 2 took one, by bia. Many expected totals below are sums over these rows, so
// changing a seeded value or time moves results in several tests.
class CaixaClassico : public DbTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the inserts below already go through the connection
        // it prepares.
        DbTest::SetUp();
        // The fixed ids need "overriding system value", since PostgreSQL refuses explicit values
        // for columns generated always as identity. The tests name these ids directly. "on
        // conflict do nothing" lets the invoice type be there already.
        sql(QStringLiteral(R"(
insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values
  (11, 'ANA CAIXA'), (12, 'BIA NORTE'), (13, 'CAIO CAIXA'), (14, 'DORA CAIXA'), (50, 'TITULAR UM');
insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'CENTRO'), (2, 'NORTE');
insert into segUsuario (idPessoa, nmLogin, idFilial) values (11, 'ana', 1), (12, 'bia', 2), (13, 'caio', 1), (14, 'dora', 1);
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial) overriding system value values
  (100, '1001', 50, 1), (101, '1002', 50, 1), (102, '1003', 50, 1);
insert into cntServico (idServico, dsServico, vlServico) overriding system value values (1, 'PLANO OURO', 100);
insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (15, 'TAXA INTERNA') on conflict do nothing;
insert into comBonificacaoSIC (qtdParcelas, vlBonificacao, vlBonificacaoAdiantado) values (1, 0.50, 1.00), (3, 2.00, 4.00);
-- 2000-2002 three fees of one contract (2002 at 17:30:59); 2003 a fee due next month; 2004 and 2005 two fees
-- (no bonus row for two); 2006 an adhesion without services; 2007 type 15; 2008 negotiated; 2009 at 17:31;
-- 2010 another branch's.
insert into cntFatura (idFatura, idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, dtPago, vlPago, idPessoaBaixa, idFilialBaixa)
  overriding system value values
  (2000, 100, 2, '05/2024', '2024-05-15', 100, '2024-05-10 10:00', 100, 11, 1),
  (2001, 100, 2, '05/2024', '2024-05-20', 100, '2024-05-10 10:05', 100, 11, 1),
  (2002, 100, 2, '05/2024', '2024-05-25', 100, '2024-05-10 17:30:59', 100, 11, 1),
  (2003, 101, 2, '06/2024', '2024-06-10', 80, '2024-05-10 11:00', 80, 11, 1),
  (2004, 102, 2, '05/2024', '2024-05-10', 70, '2024-05-10 11:10', 70, 13, 1),
  (2005, 102, 2, '05/2024', '2024-05-12', 70, '2024-05-10 11:20', 70, 13, 1),
  (2006, 101, 14, '001', '2024-05-10', 50, '2024-05-10 12:00', 50, 11, 1),
  (2007, 101, 15, '001', '2024-05-10', 30, '2024-05-10 12:10', 30, 11, 1),
  (2008, 102, 2, '01/2024', '2024-01-10', 100, '2024-05-10 13:00', 100, 11, 1),
  (2009, 102, 2, '04/2024', '2024-04-10', 100, '2024-05-10 17:31:00', 100, 11, 1),
  (2010, 100, 2, '03/2024', '2024-03-10', 100, '2024-05-10 09:00', 100, 12, 2),
  (2011, 100, 18, '001', '2024-05-10', 100, '2024-05-10 14:00', 100, 11, 1);
insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)
  select f, 1, 100, 100 from unnest(array[2000, 2001, 2002, 2008, 2009, 2010]) f;
insert into cntNegociacao (idNegociacao, idFatura) overriding system value values (1, 2011);
insert into cntFaturaNegociacao (idNegociacao, idFatura) values (1, 2008);
-- 2000 paid by two payments; the second also paid 2001.
insert into tbgPagamento (idPagamento, dtPagamento, vlPagamento, idUsuario) overriding system value values
  (1, '2024-05-10 10:00', 60, 11), (2, '2024-05-10 10:05', 140, 11);
insert into tbgPagamentoDoc (idPagamento, idFormaPagamento, vlPagamento) values (1, 1, 60), (2, 2, 140);
insert into tbgFaturaPagamento (idFatura, idPagamento) values (2000, 1), (2000, 2), (2001, 2);
)"));
    }
    // Logs in as user 10 with the given permission codes and ties that user to branch 1, the one
    // branch made visible. Tests that need branch 2 as well add its visibility row themselves; a
    // test that needs no visible branch calls entraComo directly.
    void Entra(const QList<int> &codigos)
    {
        entraComo(10, QStringLiteral("CAIXA1"), codigos);
        // Must follow the login: the seed has no user 10, and an update that finds no row changes
        // nothing without complaint.
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = 10;"
                           "insert into segVisibilidadeFilial (idUsuario, idFilial) values (10, 1)"));
        // The SQL above changes the table alone, so the branch held in memory is set by hand to
        // agree with it.
        Local->idFilialUsuario = 1;
    }
    // Sets the branches visible to user 10 and the period, by default the whole of 10/05/2024.
    // Entra has to run before it, because the visibility rows are read here. With porHora the
    // limits carry a time of day. The user filter is left as the caller set it.
    void Dia(TSecoesCaixaAnalitico &s, const QString &ini = QStringLiteral("10/05/2024"),
             const QString &fim = QStringLiteral("10/05/2024"), bool porHora = false)
    {
        s.Filtros.filiaisVisiveis = TSecoesCaixa::FiliaisVisiveis(10);
        AplicaPeriodo(s.Filtros, ini, fim, porHora);
    }
    // Collects the messages the screens show. Tests compare its last text, and also print it when
    // an expected report did not appear, since it usually tells why.
    MessageRecorder msgs;
};

// ---------------------------------------------------------------- sections
TEST_F(CaixaClassico, AnaliticoPeriodoTiposENegociacao)
{
    Entra({105010000});
    TSecoesCaixaAnalitico s;
    Dia(s);
    s.Executa();
    // Choice 0: neither type 15 nor the negotiated invoice (its negotiation's own invoice stays), nor
    // another branch's.
    EXPECT_EQ(Linhas(s.qryAnalitico, {QStringLiteral("nmLogin"), QStringLiteral("idFatura")}),
              "ana 2000 | ana 2001 | ana 2003 | ana 2006 | ana 2011 | ana 2002 | ana 2009 | caio 2004 | caio 2005");
    // The nine rows above were all settled at branch 1, so the summary has one line, and it agrees
    // with the detail.
    EXPECT_EQ(Linhas(s.qryResumoGeral_FilialBaixa, {QStringLiteral("nmFilialBaixa"), QStringLiteral("qtdFaturaPaga")}), "CENTRO 9");
    // By hour: the end minute 17:30 holds 17:30:59, not 17:31:00.
    Dia(s, QStringLiteral("10/05/2024 17:00"), QStringLiteral("10/05/2024 17:30"), true);
    // Rebuilds the detail section from the changed filters, without running the whole set of
    // sections again.
    s.MontaAnalitico();
    EXPECT_EQ(Linhas(s.qryAnalitico, {QStringLiteral("idFatura")}), "2002");
    // Each choice is its type.
    const struct {
        // The option number given to TiposDaEscolha, which is not the invoice type itself: 2 leads
        // to the type 14 invoice and 5 to the type 18 one.
        int escolha;
        const char *faturas;
    } casos[] = {{1, "2000 2001 2003 2002 2009 2004 2005"}, {2, "2006"}, {5, "2011"}, {3, ""}};
    // Choice 1 gives the type 2 invoices, still without the negotiated 2008. Choice 3 finds
    // nothing in this data, which proves that a choice without matches yields an empty list rather
    // than all invoices.
    for (const auto &c : casos) {
        // Puts the full day back. The filters live in the section object, so without this the
        // first choice would still be limited to 17:00-17:30 and find just 2002.
        Dia(s);
        s.Filtros.idTipoFatura = TiposDaEscolha(c.escolha);
        s.MontaAnalitico();
        QStringList ids;
        for (s.qryAnalitico.first(); !s.qryAnalitico.eof(); s.qryAnalitico.next())
            ids << s.qryAnalitico.fieldByName(QStringLiteral("idFatura")).asString();
        // The choice number is printed on failure, because all the cases share this one check.
        EXPECT_EQ(ids.join(QLatin1Char(' ')).toStdString(), c.faturas) << c.escolha;
    }
}

// Guards the totals against the many-to-many link between invoices and payments. Joined plainly,
// 2000 would appear twice (five invoices, 500) and payment 2 twice (60 + 140 + 140 = 340). The
// right figures are 4 invoices and 400, 2 payments and 200.
TEST_F(CaixaClassico, ResumosContamFaturaEPagamentoUmaVez)
{
    Entra({105010000});
    TSecoesCaixaAnalitico s;
    Dia(s);
    // Leaves caio's two invoices out, so the figures below are ana's seven: four with PLANO OURO
    // (2000, 2001, 2002, 2009) and three without services (2003, 2006, 2011).
    s.Filtros.idUsuarios = {11};
    s.Executa();
    // 2000 has two payments: counted once in the total; payment 2 (2000 and 2001) once in the documents.
    EXPECT_EQ(Linhas(s.qryResumoUsuario_ValorPago,
                     {QStringLiteral("nmLogin"), QStringLiteral("dsServicos"), QStringLiteral("vlServicos"), QStringLiteral("qtFaturas"),
                      QStringLiteral("vlTotal"), QStringLiteral("qtdDoc"), QStringLiteral("vlTotalDoc"), QStringLiteral("qtContratosTotal")}),
              "ana PLANO OURO 100 4 400 2 200 3 | ana  50 1 50 0 0 3 | ana  80 1 80 0 0 3 | ana  100 1 100 0 0 3");
    // An empty services text reads "ADESÃO"; the contracts of the whole filter on every row.
    EXPECT_EQ(Linhas(s.qryResumoGeral_ValorPago, {QStringLiteral("dsServicos"), QStringLiteral("vlServicos"),
                                                   QStringLiteral("qtFaturas"), QStringLiteral("vlTotal"), QStringLiteral("qtContratosTotal")}),
              "ADESÃO 50 1 50 3 | ADESÃO 80 1 80 3 | ADESÃO 100 1 100 3 | PLANO OURO 100 4 400 3");
    // Counted by service line rather than by the invoice's joined services text. The three
    // invoices without services have no line and so no row here.
    EXPECT_EQ(Linhas(s.qryResumoGeral_Servicos, {QStringLiteral("dsServico"), QStringLiteral("qtFaturas"), QStringLiteral("vlTotal")}),
              "PLANO OURO 4 400");
    // Here each payment is one row, although payment 1 settles a single invoice and payment 2
    // settles two.
    EXPECT_EQ(Linhas(s.qryDocumentos, {QStringLiteral("idPagamentoDoc"), QStringLiteral("nmFormaPagamento"), QStringLiteral("vlPagamento")}),
              "1 Cheque 60 | 2 Cartão de Crédito 140");
    // Both sections stay closed because neither resumoBanco nor ExibeSIC was set before Executa.
    // Code that reads them has to check active() first.
    EXPECT_FALSE(s.qryResumoBanco.active()) << "the bank summary only when asked";
    EXPECT_FALSE(s.qrySIC.active()) << "unticked, the SIC is empty";
}

// The documents leave out a payment of a negotiated invoice; an invoice with a paid boleto and a paid debit
// counts once in the bank summary, through its boleto.
TEST_F(CaixaClassico, DocumentosSemNegociacaoEBancoUmaVezPorFatura)
{
    Entra({105010000});
    // Payment 3 belongs to the negotiated 2008 and would raise the cheques to 2 documents and 160
    // if it were let in. The boleto and the debit both point to 2001 with the same amount, so
    // counting each would report 200 for one invoice of 100.
    sql(QStringLiteral(R"(
insert into tbgPagamento (idPagamento, dtPagamento, vlPagamento, idUsuario) overriding system value values
  (3, '2024-05-10 13:00', 100, 11);
insert into tbgPagamentoDoc (idPagamento, idFormaPagamento, vlPagamento) values (3, 1, 100);
insert into tbgFaturaPagamento (idFatura, idPagamento) values (2008, 3);
insert into itauBoleto (idBoleto, idFatura, vlDocumento, dtPago, vlLiquido) overriding system value values
  (1, 2001, 100, '2024-05-10 10:05', 98);
insert into itauDebito (idDebito, idFatura, vlDocumento, dtPago) overriding system value values
  (1, 2001, 100, '2024-05-10 10:05');
)"));
    TSecoesCaixaAnalitico s;
    Dia(s);
    s.Filtros.idUsuarios = {11};
    // Has to be set before Executa, which opens the bank summary according to this flag.
    s.Filtros.resumoBanco = true;
    s.Executa();
    // The first number is the invoice type, not a count: "Cartão de Crédito 2 1 140" means type 2,
    // one document, 140.
    EXPECT_EQ(Linhas(s.qryDocumentosGeral, {QStringLiteral("nmFormaPagamento"), QStringLiteral("idTipoFatura"),
                                            QStringLiteral("qtDocumentos"), QStringLiteral("vlTotalDocumentos")}),
              "Cartão de Crédito 2 1 140 | Cheque 2 1 60");
    // The value is the full 100 and not the boleto's net 98.
    EXPECT_EQ(Linhas(s.qryResumoBanco, {QStringLiteral("Tipo"), QStringLiteral("Banco"), QStringLiteral("vlPago")}),
              "Boleto ITAU 100");
}

// Checks which bonus column and which row of comBonificacaoSIC apply. The row is found by the
// number of fees settled together for a contract, and the column depends on whether the fee was
// paid ahead of its month.
TEST_F(CaixaClassico, BonificacaoSIC)
{
    Entra({105010000});
    TSecoesCaixaAnalitico s;
    Dia(s);
    // Has to come before Executa, since the section is built or left closed during that call.
    s.ExibeSIC = true;
    // The full day includes ana's 2009, a fee of April paid a month after it was due. It brings no
    // line of its own to the result below.
    s.Executa();
    // Three fees of contract 1001 the same day: the bonus of 3; 1002 due next month: the advance bonus of
    // 1; two fees of 1003: no bonus row, no line.
    EXPECT_EQ(Linhas(s.qrySIC, {QStringLiteral("pessoa"), QStringLiteral("cdContrato"), QStringLiteral("mensalidade"),
                                QStringLiteral("faturamento"), QStringLiteral("vlBonificacao")}),
              "11 1001 3 300 2 | 11 1002 1 80 1");
}

// ---------------------------------------------------------------- screen
TEST_F(CaixaClassico, TelaResultadoSICEPeriodoDeUmDia)
{
    // Entra shows just branch 1; the row added next makes both branches visible before the screen
    // is created, so the screen can load its branch list with both.
    Entra({105010000});
    sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (10, 2)"));
    TfrmImpCaixaAnalitico f;
    QMap<QString, QString> vars;
    int vistos = 0;
    // Takes the place of the preview window, so the test gets the finished report without showing
    // it. The values are copied out as text inside the call, so nothing depends on the report
    // object once the call returns.
    TfrmImpCaixaAnalitico::Visualizador() = [&](report::Report &r) {
        ++vistos;
        for (const char *v : {"resultado", "VerificaSIC", "FilialBaixa", "Mensalidades"})
            vars[QLatin1String(v)] = r.variable(QLatin1String(v)).toString();
    };
    f.show();
    // The optional filters start folded away, and the button's ">" is the sign of that state.
    EXPECT_TRUE(f.pnlFiltrosOpcionais->isHidden());
    EXPECT_EQ(f.BtnFiltrosOpcionais->text(), QStringLiteral(">"));
    f.EdtDtIni->setText(QStringLiteral("10/05/2024"));
    f.EdtDtFim->setText(QStringLiteral("10/05/2024"));
    // click() goes through the same signals as a user's click, so the screen's own handlers run;
    // setting the state directly could miss those tied to clicked.
    f.chbSIC->click();
    f.btnVisualiza->click();
    // Stops here if no report was produced, as the variables below would all be empty, and prints
    // the last message to show why.
    ASSERT_EQ(vistos, 1) << msgs.last().toStdString();
    // "1" tells the report that the SIC section has rows: the day gives bonuses to contracts 1001
    // and 1002.
    EXPECT_EQ(vars[QStringLiteral("resultado")], QStringLiteral("1"));
    EXPECT_EQ(vars[QStringLiteral("FilialBaixa")], QStringLiteral("Todas"));
    EXPECT_EQ(vars[QStringLiteral("Mensalidades")], QStringLiteral("Todas Administrativas"));
    // Unticks the box on the same screen object, which shows that the section opened by the first
    // report is closed again and not left over.
    f.chbSIC->click();
    f.btnVisualiza->click();
    EXPECT_EQ(vars[QStringLiteral("resultado")], QStringLiteral("0"));
    EXPECT_EQ(vars[QStringLiteral("VerificaSIC")], QStringLiteral("0"));
    EXPECT_FALSE(f.Secoes.qrySIC.active());
    // The hook belongs to the class and holds references to this test's local variables, so it is
    // cleared before they go out of scope. The same applies to the other screens below.
    TfrmImpCaixaAnalitico::Visualizador() = nullptr;
}

// The added code 105340010 limits the user to one day: the end date is disabled and follows the
// start date.
TEST_F(CaixaClassico, TelaUsuarioDeUmDia)
{
    Entra({105010000, 105340010});
    TfrmImpCaixaAnalitico f;
    int vistos = 0;
    TfrmImpCaixaAnalitico::Visualizador() = [&](report::Report &) { ++vistos; };
    f.show();
    EXPECT_FALSE(f.EdtDtFim->isEnabled());
    f.EdtDtIni->setText(QStringLiteral("10/05/2024"));
    EXPECT_EQ(f.EdtDtFim->text(), QStringLiteral("10/05/2024"));
    // A disabled field still accepts setText from code. This gets a longer period past the
    // disabled control and shows that the button checks the period itself.
    f.EdtDtFim->setText(QStringLiteral("12/05/2024"));
    f.btnVisualiza->click();
    EXPECT_EQ(vistos, 0);
    EXPECT_EQ(msgs.last(), QStringLiteral("Você está limitado a visualização do período de 1 dia."));
    TfrmImpCaixaAnalitico::Visualizador() = nullptr;
}

// Entering the user list focuses the selected row, or the first one (selected) when none is.
TEST_F(CaixaClassico, TelaFocoAoEntrarNaListaDeUsuarios)
{
    Entra({105010000});
    TfrmImpCaixaAnalitico f;
    f.show();
    // Qt delivers focus events to widgets of the active window, so without this the list would not
    // react to setFocus.
    f.activateWindow();
    // Both row 0 and row 1 are used below, and topLevelItem returns null for a row that does not
    // exist.
    ASSERT_GE(f.LsvUsuarios->topLevelItemCount(), 2);
    f.LsvUsuarios->clearSelection();
    f.LsvUsuarios->setFocus(Qt::TabFocusReason);
    // Lets pending events run before the result is read, in case the list handles the focus
    // through the event queue.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.LsvUsuarios->currentItem(), f.LsvUsuarios->topLevelItem(0));
    EXPECT_TRUE(f.LsvUsuarios->topLevelItem(0)->isSelected());
    // Moves the focus away first: calling setFocus on a widget that already has it sends no new
    // focus event, and the second case would not run.
    f.EdtDtIni->setFocus();
    f.LsvUsuarios->clearSelection();
    // Selecting an item from code does not make it the current one. Row 0 is still current at this
    // point, so the move to row 1 checked below must come from the focus handling.
    f.LsvUsuarios->topLevelItem(1)->setSelected(true);
    f.LsvUsuarios->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.LsvUsuarios->currentItem(), f.LsvUsuarios->topLevelItem(1));
}

// ---------------------------------------------------------------- closing
TEST_F(CaixaClassico, FechamentoUmaLinhaPorUsuario)
{
    Entra({104160000});
    // Caio was closed yesterday and still has that date when the save runs, which shows whether
    // saving moves an existing closing date.
    sql(QStringLiteral("insert into cntParametro (nmParametro, vlTexto, vlData, vlBoolean, vlMemo, idUsuario)"
                       " values ('FECHAMENTO DE CAIXA', 'CAIO', current_date - 1, false, '', 13)"));
    // One entry per user: id, text, days from today to the closing date, the boolean, and whether
    // the date has no time part. Counting days from current_date keeps the expected text the same
    // on any run date. The coalesce matters because joining a null with || gives null, and
    // string_agg would then leave out the reopened user altogether.
    auto linhas = [this] {
        return ownerValue(QStringLiteral(
                              "select string_agg(idUsuario || ' ' || vlTexto || ' ' || coalesce((vlData::date - current_date)::text, 'null')"
                              " || ' ' || vlBoolean || ' ' || (vlData is null or vlData = vlData::date), ', ' order by idUsuario)"
                              " from cntParametro where nmParametro = 'FECHAMENTO DE CAIXA'"))
            .toString();
    };
    // Newly ticked: today 00:00, login in upper case; closed yesterday and still ticked: keeps yesterday; an
    // unticked user without a row gets none.
    GravaFechamento({{11, true}, {13, true}, {14, false}});
    // User 14 is absent: being unticked without an earlier row creates none. For ana, 0 means
    // closed today and the last "true" means at midnight.
    EXPECT_EQ(linhas(), QStringLiteral("11 ANA 0 false true, 13 CAIO -1 false true"));
    // Saved twice, then unticked: still one row each, the unticked one reopened.
    GravaFechamento({{11, true}, {13, true}});
    GravaFechamento({{11, false}, {13, true}});
    // Reopening empties the date but keeps the row, so ana reads "null" here instead of vanishing
    // from the list.
    EXPECT_EQ(linhas(), QStringLiteral("11 ANA null false true, 13 CAIO -1 false true"));
    // A second row of a user cannot be written.
    EXPECT_ANY_THROW(sql(QStringLiteral("insert into cntParametro (nmParametro, idUsuario) values ('FECHAMENTO DE CAIXA', 11)")));
    // A user of a branch not seen, a repeated user: refused, nothing written.
    EXPECT_ANY_THROW(GravaFechamento({{11, true}, {12, true}}));
    // The two entries for user 11 contradict each other, so no single state could be saved for
    // him.
    EXPECT_ANY_THROW(GravaFechamento({{11, true}, {11, false}}));
    // Ana is still open, although both refused calls asked to close her and named her first. A
    // partial write would show 0 in place of null.
    EXPECT_EQ(linhas(), QStringLiteral("11 ANA null false true, 13 CAIO -1 false true"));
}

// Two windows saving at once: the second save waits for the first and both leave one row per user; the date
// of the first close is kept.
TEST_F(CaixaClassico, FechamentoDuasJanelasAoMesmoTempo)
{
    Entra({104160000});
    // A second connection is needed for a real wait: two saves on one connection share its
    // transaction and would not block each other.
    db::Connection outra(QStringLiteral("outra"));
    outra.setParams(dm->ADOConnection1.params());
    // User 15 is logged in on the second connection, and gets the same permission and the same
    // visible branch as user 10, so nothing but the lock can hold the second save back.
    entraComo(15, QStringLiteral("CAIXA2"), {104160000}, &outra);
    sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = 15;"
                       "insert into segVisibilidadeFilial (idUsuario, idFilial) values (15, 1)"));
    // Calls the saving procedure on a chosen connection. The two lists run in parallel: the first
    // boolean of "{t,t}" belongs to the first user id, so both must have the same length.
    auto grava = [](db::Connection &c, const QList<int> &usuarios, const QString &marcados) {
        db::executaProc(QStringLiteral("spGravaFechamentoDeCaixa"),
                        {{QStringLiteral("idUsuarios"), db::ArrayDeChaves(usuarios)},
                         {QStringLiteral("marcados"), marcados},
                         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}},
                        &c);
    };
    // Atomic because the second thread writes it while this one reads it. The plain erro string
    // needs no such care, as it is read after join.
    std::atomic<bool> terminou{false};
    QString erro;
    {
        // Kept open across the start of the second save, so whatever the first save locked stays
        // locked until the commit below.
        db::Transaction primeira(dm->ADOConnection1);
        grava(dm->ADOConnection1, {11, 13}, QStringLiteral("{t,t}"));
        std::thread segunda([&] {
            // An exception that leaves a std::thread function ends the whole program, so it is
            // caught here and carried out as text.
            try {
                db::Transaction t(outra);
                // Names the shared users in the opposite order to the first call and adds 14. If
                // locks were taken in the order given, two such saves could each wait for the
                // other.
                grava(outra, {13, 11, 14}, QStringLiteral("{t,t,t}"));
                t.commit();
            } catch (const std::exception &e) {
                erro = QString::fromUtf8(e.what());
            }
            terminou = true;
        });
        // Gives the second save time to reach the lock. If it did not wait, it would normally have
        // finished well within this half second.
        QThread::msleep(500);
        EXPECT_FALSE(terminou) << "the second save waits for the first";
        // The commit has to come before join. The other way round, this thread would wait for a
        // save that is itself waiting for this transaction.
        primeira.commit();
        segunda.join();
    }
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    // Users 11 and 13 were in both saves and still appear once each, and 14, named just in the
    // second save, shows that it did complete.
    EXPECT_EQ(ownerValue(QStringLiteral(
                  "select string_agg(idUsuario || ' ' || (vlData = current_date), ', ' order by idUsuario)"
                  " from cntParametro where nmParametro = 'FECHAMENTO DE CAIXA'")).toString(),
              QStringLiteral("11 true, 13 true, 14 true"));
}

// The user can open the cash report but lacks the code 104160000 used by the other closing tests.
// The save is refused and leaves no row behind.
TEST_F(CaixaClassico, FechamentoSemCodigoRecusado)
{
    Entra({105010000});
    EXPECT_ANY_THROW(GravaFechamento({{11, true}}));
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cntParametro where nmParametro = 'FECHAMENTO DE CAIXA'")).toInt(), 0);
}

TEST_F(CaixaClassico, TelaFechamento)
{
    Entra({104160000});
    sql(QStringLiteral("insert into cntParametro (nmParametro, vlTexto, vlData, vlBoolean, vlMemo, idUsuario)"
                       " values ('FECHAMENTO DE CAIXA', 'CAIO', current_date - 1, false, '', 13)"));
    TfrmFechamentoDeCaixa f;
    f.show();
    // Lists the logins in screen order, with "+" after a ticked one, so that both the content of
    // the list and its ticks are compared in one text.
    auto estado = [&f] {
        QStringList r;
        for (int i = 0; i < f.lsvUsuarios->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = f.lsvUsuarios->topLevelItem(i);
            r << it->text(0) + (it->checkState(0) == Qt::Checked ? QStringLiteral("+") : QString());
        }
        return r.join(QLatin1Char(' '));
    };
    // Only users of the visible branches.
    EXPECT_EQ(estado(), QStringLiteral("ANA CAIO+ CAIXA1 DORA"));
    f.lsvUsuarios->topLevelItem(0)->setCheckState(0, Qt::Checked);
    f.btnGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informações gravadas!"));
    // After saving, the screen switches itself to closed users only, which is why the list shrinks
    // from four names to two.
    EXPECT_TRUE(f.chbSomenteFechados->isChecked());
    EXPECT_EQ(estado(), QStringLiteral("ANA+ CAIO+"));
}

// ---------------------------------------------------------------- withdrawals
TEST_F(CaixaClassico, SangriasDosUsuariosListadosDaMaisRecente)
{
    Entra({105114000});
    // The rows sit on the edges of the filter: one inactive cashier, one cashier of branch 2, and
    // one withdrawal at 00:00 of the day after the period, which must not count as part of the
    // 10th.
    sql(QStringLiteral(R"(
update segUsuario set dtInativo = '2024-01-01' where idPessoa = 14;
insert into cntSangria (idUsuario, idFilialSangria, vlSangria, dtEfetivacao, dsSangria) values
  (11, 1, 100, '2024-05-10 09:00', 'MANHA'), (11, 1, 200, '2024-05-10 17:00', 'TARDE'),
  (13, 1, 50, '2024-05-10 12:00', 'CAIO'), (14, 1, 70, '2024-05-10 12:00', 'INATIVA'),
  (12, 2, 80, '2024-05-10 12:00', 'NORTE'), (11, 1, 90, '2024-05-11 00:00', 'DIA SEGUINTE');
)"));
    TfrmImpSangria f;
    QStringList linhas;
    TfrmImpSangria::Visualizador() = [&](report::Report &r) {
        // Lays the report out into pages, which is what allows the printed texts to be read in
        // their final order.
        r.prepare();
        // The handler runs again for the second click, and without this the new texts would be
        // added to the old ones.
        linhas.clear();
        for (const auto &p : r.preparedPages())
            for (const auto &it : p.items)
                if (it.kind == report::Item::Text && (it.text == QLatin1String("MANHA") || it.text == QLatin1String("TARDE")
                                                      || it.text == QLatin1String("CAIO") || it.text == QLatin1String("INATIVA")
                                                      || it.text == QLatin1String("NORTE") || it.text == QLatin1String("DIA SEGUINTE")))
                    linhas << it.text;
    };
    f.show();
    f.EdtDtIni->setText(QStringLiteral("10/05/2024"));
    f.EdtDtFim->setText(QStringLiteral("10/05/2024"));
    // No cashier ticked: every listed one (not the inactive user, not another branch's), latest first.
    f.btnVisualiza->click();
    // The latest-first order holds within each cashier: TARDE (17:00) and MANHA (09:00) are both
    // ana's, and CAIO (12:00) comes after them although it lies between the two in time.
    EXPECT_EQ(linhas.join(QLatin1Char(' ')), QStringLiteral("TARDE MANHA CAIO")) << msgs.last().toStdString();
    // One cashier ticked: only his.
    f.LsvUsuarios->topLevelItem(1)->setCheckState(0, Qt::Checked);
    // Confirms that row 1, picked by position, really is Caio, so a change in the list order is
    // not mistaken for a filter error.
    ASSERT_EQ(f.LsvUsuarios->topLevelItem(1)->text(0), QStringLiteral("CAIO"));
    f.btnVisualiza->click();
    EXPECT_EQ(linhas.join(QLatin1Char(' ')), QStringLiteral("CAIO"));
    TfrmImpSangria::Visualizador() = nullptr;
}

// ---------------------------------------------------------------- desk performance
TEST_F(CaixaClassico, PerformanceAtrasoDepoisDoDiaDoVencimento)
{
    Entra({105142000});
    // Invoice 3000 has a payment time later than midnight of its due date, so comparing the
    // timestamp with the bare date would call it late. 3004 is open too, but its contract 102 was
    // not served by Dora in the period.
    sql(QStringLiteral(R"(
insert into cntTipoAcordo (idTipoAcordo, dsTipoAcordo) overriding system value values (2, 'ACORDO') on conflict do nothing;
insert into cntAcordo (idAcordo, idContrato, idTipoAcordo, idStatusAcordo) overriding system value values (1, 101, 2, 2);
-- 3000 paid at 10:00 on its due day; 3001 and 3002 the next day, 3002 in an agreement; 3003 overdue and open.
insert into cntFatura (idFatura, idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, dtPago, vlPago, idPessoaBaixa, idFilialBaixa, idAcordo)
  overriding system value values
  (3000, 100, 2, '05/2024', '2024-05-10', 10, '2024-05-10 10:00', 10, 14, 1, null),
  (3001, 100, 2, '05/2024', '2024-05-09', 20, '2024-05-10 08:00', 20, 14, 1, null),
  (3002, 101, 2, '05/2024', '2024-05-09', 30, '2024-05-10 09:00', 30, 14, 1, 1),
  (3003, 100, 2, '01/2024', '2024-01-10', 40, null, null, null, null, null),
  (3004, 102, 2, '01/2024', '2024-01-10', 50, null, null, null, null, null);
)"));
    FiltroPerformance f;
    f.inicio = f.fim = QDate(2024, 5, 10);
    // Bia (12) did receive invoice 2010 on this day, but at branch 2, so her absence from the
    // result comes from the visibility filter and not from a lack of receipts.
    f.usuarios = {14, 12};
    f.visiveis = TSecoesCaixa::FiliaisVisiveis(10);
    db::Query q;
    // In order: 3 invoices worth 60 (10 + 20 + 30) on 2 contracts; 1 late without agreement, 20
    // (3001); 1 late with agreement, 30 (3002); 1 open, 40 (3003).
    ConsultaPerformance(f).abre(q);
    // Another branch's cashier (12) shows nothing; the open invoices are those of the contracts served.
    EXPECT_EQ(Linhas(q, {QStringLiteral("nmPessoa"), QStringLiteral("qtFaturas"), QStringLiteral("somaFaturas"),
                         QStringLiteral("qtContratos"), QStringLiteral("qtSemAcordo"), QStringLiteral("somaSemAcordo"),
                         QStringLiteral("qtComAcordo"), QStringLiteral("somaComAcordo"), QStringLiteral("qtEmAberto"),
                         QStringLiteral("somaEmAberto")}),
              "DORA CAIXA 3 60 2 1 20 1 30 1 40");
}

// ---------------------------------------------------------------- synthetic per company
TEST_F(CaixaClassico, SinteticoPorEmpresaTiposEFimDoDia)
{
    Entra({105140000});
    // 4000 and 4001 lie one minute apart around the end of the period, and 4002 has a paid value
    // of zero, which makes it a waived fee.
    sql(QStringLiteral(R"(
insert into cntFatura (idFatura, idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, dtPago, vlPago, idPessoaBaixa, idFilialBaixa)
  overriding system value values
  (4000, 101, 3, '05/2024', '2024-05-10', 5, '2024-05-11 23:59', 5, 13, 1),
  (4001, 101, 3, '05/2024', '2024-05-10', 7, '2024-05-12 00:00', 7, 13, 1),
  (4002, 101, 2, '05/2024', '2024-05-10', 0, '2024-05-11 08:00', 0, 13, 1);
)"));
    FiltroSinteticoEmpresa f;
    f.inicio = QDate(2024, 5, 10);
    f.fim = QDate(2024, 5, 11);
    // Branch 2 is asked for by name but is not visible to user 10, so bia's invoice stays out: the
    // visible branches limit the chosen ones.
    f.filiais = {1, 2};
    f.visiveis = TSecoesCaixa::FiliaisVisiveis(10);
    const QStringList cols = {QStringLiteral("nmLogin"), QStringLiteral("QtdContratos"), QStringLiteral("QtdFaturas"), QStringLiteral("vlSoma")};
    db::Query q;
    // Key 1: types 2, 3 and 14 (not 15, not 18); 23:59 of the end day counted, 00:00 of the next not; the
    // waived fee out; another branch's settlement never.
    f.idTipoFatura = 1;
    // Ana's 7 are 2000-2003, 2006, 2008 and 2009: 5 x 100 + 80 + 50 = 630. The negotiated 2008
    // counts here, unlike in the analytic report. Caio has 70 + 70 + 5 = 145.
    ConsultaSinteticoUsuarios(f).abre(q);
    EXPECT_EQ(Linhas(q, cols), "ANA 3 7 630 | CAIO 2 3 145");
    f.dispensadas = true;
    f.idTipoFatura = 3;
    ConsultaSinteticoUsuarios(f).abre(q);
    EXPECT_EQ(Linhas(q, cols), "CAIO 1 1 5");
    f.idTipoFatura = 0;
    // Key 0 takes all types, and the waived ones are still included from the step above. Ana has 9
    // invoices and 760, Caio 4 and 145 with the zero one: 13 invoices and 905.
    ConsultaSinteticoEmpresas(f).abre(q);
    EXPECT_EQ(Linhas(q, {QStringLiteral("QtdFaturas"), QStringLiteral("vlSoma")}), "13 905");
}

// Logs in without Entra, so user 10 has no visible branch. The screen must stop with a message
// instead of producing an empty report.
TEST_F(CaixaClassico, SinteticoPorEmpresaSemFiliaisVisiveis)
{
    entraComo(10, QStringLiteral("CAIXA1"), {105140000});
    TfrmImpCaixaSinteticoPorEmpresa f;
    int vistos = 0;
    TfrmImpCaixaSinteticoPorEmpresa::Visualizador() = [&](report::Report &) { ++vistos; };
    f.show();
    f.btnVisualizar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Lista de filiais vazia!"));
    EXPECT_EQ(vistos, 0);
    TfrmImpCaixaSinteticoPorEmpresa::Visualizador() = nullptr;
}

// ---------------------------------------------------------------- synthetic per branch
TEST_F(CaixaClassico, SinteticoPorFilialDiasEServicos)
{
    Entra({105141000});
    // Adds one invoice of 120 on the 12th, made of two services (100 + 20), and leaves the 11th
    // without any receipt.
    sql(QStringLiteral(R"(
insert into cntServico (idServico, dsServico, vlServico) overriding system value values (2, 'SEGURO', 20);
insert into cntFatura (idFatura, idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, dtPago, vlPago, idPessoaBaixa, idFilialBaixa)
  overriding system value values (5000, 101, 2, '05/2024', '2024-05-12', 120, '2024-05-12 09:00', 120, 11, 1);
insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago) values (5000, 1, 100, 100), (5000, 2, 20, 20);
)"));
    FiltroSinteticoFilial f;
    f.inicio = QDate(2024, 5, 10);
    f.fim = QDate(2024, 5, 12);
    f.visiveis = TSecoesCaixa::FiliaisVisiveis(10);
    db::Query q;
    // The 11th had no receipts and is listed with 0.
    ConsultaResumoPorDia(f).abre(q);
    // The 10th gives 9 invoices and 770: the eleven of branch 1 come to 900, less type 15 (30) and
    // type 18 (100).
    EXPECT_EQ(Linhas(q, {QStringLiteral("QtdFatura"), QStringLiteral("TotalPago")}), "9 770 | 0 0 | 1 120");
    // A two-service invoice counts in both service rows with each line's paid part: the rows add up to the
    // invoices' total.
    ConsultaResumoServicos(f).abre(q);
    // The first row has an empty service name, hence the leading space: 2003, 2004, 2005 and 2006
    // have no service lines, 80 + 70 + 70 + 50 = 270. All rows together make 890, the same as 770
    // + 120 by day.
    EXPECT_EQ(Linhas(q, {QStringLiteral("dsServico"), QStringLiteral("QtdFaturas"), QStringLiteral("vlFaturas")}),
              " 4 270 | PLANO OURO 6 600 | SEGURO 1 20");
    ConsultaSinteticoFilial(f).abre(q);
    double total = 0;
    for (q.first(); !q.eof(); q.next())
        total += q.fieldByName(QStringLiteral("vlFaturas")).asFloat();
    EXPECT_DOUBLE_EQ(total, 890.0) << "the services rows and the main section add up to the same total";
    // A period of 3,000 days is not cut.
    f.inicio = QDate(2016, 1, 1);
    // Both ends belong to the period, so adding 2999 days gives 3000 dates.
    f.fim = f.inicio.addDays(2999);
    ConsultaResumoPorDia(f).abre(q);
    int dias = 0;
    for (q.first(); !q.eof(); q.next())
        ++dias;
    EXPECT_EQ(dias, 3000);
}

// Follows the report variables through the full report and then the summary-only one, on the same
// screen object.
TEST_F(CaixaClassico, TelaSinteticoPorFilialApenasResumo)
{
    Entra({105141000});
    TfrmImpCaixaSinteticoPorFilial f;
    QVariant total, filiais;
    int vistos = 0;
    TfrmImpCaixaSinteticoPorFilial::Visualizador() = [&](report::Report &r) {
        ++vistos;
        total = r.variable(QStringLiteral("qtContratosTotal"));
        filiais = r.variable(QStringLiteral("Filiais"));
    };
    f.show();
    f.EdtDtIni->setText(QStringLiteral("10/05/2024"));
    f.EdtDtFim->setText(QStringLiteral("10/05/2024"));
    f.BtnVisualizar->click();
    ASSERT_EQ(vistos, 1) << msgs.last().toStdString();
    // The total adds up the contracts of each service group. PLANO OURO has 1001 and 1003, the
    // group without services has 1002 and 1003, so contract 1003 is counted in both and three
    // contracts give 4.
    EXPECT_EQ(total.toInt(), 4) << "contracts 1001, 1002 and 1003 in their service groups";
    EXPECT_EQ(filiais.toString(), QStringLiteral("Filiais: TODAS AS FILIAIS"));
    // Only the summary: the main section is not built and the total reads 1.
    f.chkExibirApenasResumo->click();
    // Ticking the summary-only box ticks this one as well, so the report still has a section to
    // show.
    EXPECT_TRUE(f.chkResumoFilialAdm->isChecked());
    f.BtnVisualizar->click();
    EXPECT_EQ(total.toInt(), 1);
    TfrmImpCaixaSinteticoPorFilial::Visualizador() = nullptr;
}

// The company's long name is repeated as the combo's tooltip when the company is picked.
TEST_F(CaixaClassico, TelaSinteticoPorFilialEmpresaNaDica)
{
    Entra({105141000});
    sql(QStringLiteral("insert into tbgEmpresa (idEmpresa, nmEmpresa, nmRazaoSocial) overriding system value values"
                       " (7, 'EMP', 'EMPRESA DE ASSISTENCIA FAMILIAR DO NORTE LTDA')"));
    TfrmImpCaixaSinteticoPorFilial f;
    f.show();
    const int i = f.CmbEmpresas->findText(QStringLiteral("EMPRESA DE ASSISTENCIA FAMILIAR DO NORTE LTDA"));
    // findText returns -1 when the name is missing, and entry 0 is not a company of this test, so
    // either result means the list was not loaded as expected.
    ASSERT_GT(i, 0);
    f.CmbEmpresas->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt sends for a choice made by the user, so
    // the signal is sent by hand to run the screen's handler.
    emit f.CmbEmpresas->activated(i);
    EXPECT_EQ(f.CmbEmpresas->toolTip(), QStringLiteral("EMPRESA DE ASSISTENCIA FAMILIAR DO NORTE LTDA"));
}

// ---------------------------------------------------------------- performance screen
TEST_F(CaixaClassico, TelaPerformance)
{
    Entra({105142000});
    // Dora gets two receipts in the period and is the single member of group 901, so ticking that
    // group must reduce the list to her name.
    sql(QStringLiteral(R"(
insert into cntFatura (idFatura, idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, dtPago, vlPago, idPessoaBaixa, idFilialBaixa)
  overriding system value values
  (3000, 100, 2, '05/2024', '2024-05-10', 10, '2024-05-10 10:00', 10, 14, 1),
  (3001, 100, 2, '05/2024', '2024-05-09', 20, '2024-05-10 08:00', 20, 14, 1);
insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'REGIONAL UM');
update tbgFilial set idRegional = 1;
insert into segVevev (idVevev, nmVevev) overriding system value values (901, 'CAIXAS DO CENTRO');
insert into segUsuarioVevev (idPessoa, idVevev) values (14, 901);
)"));
    TfrmImpPeformanceCaixa f;
    QString intervalo;
    QStringList linhas;
    int vistos = 0;
    TfrmImpPeformanceCaixa::Visualizador() = [&](report::Report &r) {
        ++vistos;
        intervalo = r.variable(QStringLiteral("Intervalo")).toString();
    };
    f.show();
    // Gives the texts of a list box in order, separated by commas, whether or not the items are
    // ticked.
    auto lista = [](const QListWidget *l) {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r.join(QLatin1Char(','));
    };
    // Only the cashiers of the visible branches; ticking a group keeps its members.
    EXPECT_FALSE(lista(f.ClbUsuarios).contains(QStringLiteral("BIA NORTE")));
    EXPECT_TRUE(lista(f.ClbUsuarios).contains(QStringLiteral("ANA CAIXA")));
    // value(0) gives a null pointer when nothing matches, which the next check reports instead of
    // the test crashing.
    QListWidgetItem *grupo = f.ClbGrupos->findItems(QStringLiteral("CAIXAS DO CENTRO"), Qt::MatchExactly).value(0);
    ASSERT_NE(grupo, nullptr);
    // Changing the tick makes the list widget emit itemChanged, so the user list is narrowed as it
    // would be by a click.
    grupo->setCheckState(Qt::Checked);
    EXPECT_EQ(lista(f.ClbUsuarios), QStringLiteral("DORA CAIXA"));
    f.EdtDtIni->setText(QStringLiteral("10/05/2024"));
    f.EdtDtFim->setText(QStringLiteral("10/05/2024"));
    f.btnVisualisar->click();
    ASSERT_EQ(vistos, 1) << msgs.last().toStdString();
    EXPECT_EQ(intervalo, QStringLiteral("Do dia 10/05/2024 até 10/05/2024"));
    // A group without members leaves the list empty: nothing is generated.
    grupo->setCheckState(Qt::Unchecked);
    // The group is inserted after the screen was shown, so MontaGrupos has to load the list again.
    // The new item is then looked up afresh instead of reusing a pointer taken before the reload.
    sql(QStringLiteral("insert into segVevev (idVevev, nmVevev) overriding system value values (902, 'VAZIO')"));
    f.MontaGrupos();
    f.ClbGrupos->findItems(QStringLiteral("VAZIO"), Qt::MatchExactly).value(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(f.ClbUsuarios->count(), 0);
    f.btnVisualisar->click();
    // Still 1 from the earlier report: the empty user list stops the button before the preview.
    EXPECT_EQ(vistos, 1);
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione pelo menos um Usuário."));
    TfrmImpPeformanceCaixa::Visualizador() = nullptr;
}

// ---------------------------------------------------------------- daily sheet screen
TEST_F(CaixaClassico, TelaPlanilhaDiaria)
{
    Entra({105340000});
    QStringList abertos;
    // Replaces the program that would open the saved workbook. It notes the path and reports
    // success, so the test starts no spreadsheet program.
    office::definirAbridor([&](const QString &a) { abertos << a; return true; });
    TfrmImpCaixaAnaliticoExcell f;
    f.show();
    // 31 February has the right shape but is no real date, so this tests the calendar check and
    // not just the input mask.
    f.EdtDtIni->setText(QStringLiteral("31/02/2024"));
    f.btnExcell->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A Data Inicial digitada é inválida!"));
    EXPECT_TRUE(abertos.isEmpty());
    f.EdtDtIni->setText(QStringLiteral("10/05/2024"));
    f.EdtDtFim->setText(QStringLiteral("10/05/2024"));
    f.RdbSomenteMensalidades->click();
    // The workbook goes where the user chooses (the name given without its extension); giving up writes nothing.
    QTemporaryDir pasta;
    QStringList propostos;
    QString escolhido;
    // Stands in for the file dialog. Since escolhido is captured by reference, setting it later
    // changes the answer to the next click; while it is empty, the answer counts as giving up.
    f.EscolheArquivo = [&](const QString &proposto) { propostos << proposto; return escolhido; };
    f.btnExcell->click();
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
    ASSERT_EQ(propostos.size(), 1);
    EXPECT_TRUE(propostos.first().endsWith(QStringLiteral("CaixaDiario_10052024.xlsx"))) << propostos.first().toStdString();
    // The name is given without an extension, and the screen adds ".xlsx" before writing, opening
    // and remembering the path.
    escolhido = pasta.filePath(QStringLiteral("caixa de maio"));
    f.btnExcell->click();
    const QString gravado = pasta.filePath(QStringLiteral("caixa de maio.xlsx"));
    ASSERT_EQ(abertos, QStringList{gravado}) << msgs.last().toStdString();
    EXPECT_EQ(f.UltimoArquivo, gravado);
    // Nothing to open it with: the user is told where it is.
    office::definirAbridor([](const QString &) { return false; });
    // Older messages are dropped so that the comparison below proves this save showed exactly one
    // message.
    msgs.clear();
    f.btnExcell->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Planilha gravada em: ") + QDir::toNativeSeparators(gravado)});
    office::PlanilhaLida l;
    ASSERT_TRUE(office::LeitorXlsx::ler(gravado, l));
    // Puts the default opener back, as the replacement would otherwise stay in force for tests
    // that run later in the same process.
    office::definirAbridor({});
    EXPECT_EQ(l.nome, QStringLiteral("Caixa Diário - Analítico"));
    // Detail from row 6: the rows of the same day's fees at the visible branch, as the query gives them.
    FiltroDiario fd;
    fd.inicio = fd.fim = QDate(2024, 5, 10);
    // Has to match the "fees only" button clicked on the screen, so that the query gives the same
    // rows as the saved sheet.
    fd.escolha = 1;
    fd.visiveis = TSecoesCaixa::FiliaisVisiveis(10);
    db::Query q;
    ConsultaDiario(fd).abre(q);
    QStringList esperados, lidos;
    for (q.first(); !q.eof(); q.next())
        esperados << q.fieldByName(QStringLiteral("cdContrato")).asString();
    // Reads one row more than the query returned. That last cell has to be empty, which shows that
    // the detail stops where it should.
    for (int r = 6; r < 6 + esperados.size() + 1; ++r)
        lidos << l.valor(r, 1).toString();
    // Without rows, the comparison below would pass without testing anything.
    ASSERT_FALSE(esperados.isEmpty());
    EXPECT_EQ(lidos.mid(0, esperados.size()), esperados);
    EXPECT_TRUE(lidos.last().isEmpty()) << "no row beyond the query's";
}

// ---------------------------------------------------------------- by role
TEST_F(CaixaClassico, PorCargoSoCarreirasMarcadas)
{
    Entra({109000199});
    // The last line hands invoice 2004 over to Dora, so that she too has a receipt in the period
    // and her absence is due to her role's flag. Caio keeps 2005 and is left out because of his
    // current career.
    sql(QStringLiteral(R"(
insert into dbFolha.folCargo (idCargo, nmCargo, flExibeRelatorioCaixaCargo) overriding system value values
  (901, 'COBRADOR', true), (902, 'CONSULTOR', true), (903, 'AUXILIAR', false);
insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario, idUsuario) overriding system value values
  (801, 'ANA COBRADORA', 11), (802, 'CAIO CONSULTOR', 13), (803, 'DORA AUXILIAR', 14);
-- Caio's current career is not flagged (an older flagged one ended); Dora's role is not flagged.
insert into dbFolha.folCarreira (idFuncionario, idCargo, idFilial, dtInicio, dtFim, flExibeRelatorioCaixaCargo) values
  (801, 901, 1, '2020-01-01', null, true), (802, 902, 1, '2019-01-01', '2020-12-31', true),
  (802, 902, 1, '2021-01-01', null, false), (803, 903, 1, '2020-01-01', null, true);
update cntFatura set idPessoaBaixa = 14 where idFatura = 2004;
)"));
    EXPECT_EQ(ValidaPeriodoPorCargo(QDate(2024, 5, 11), QDate(2024, 5, 10)),
              QStringLiteral("A data Inicial Não Pode Ser maior que a Data Final!"));
    // A period of one day is valid, and an empty text means there is no error.
    EXPECT_EQ(ValidaPeriodoPorCargo(QDate(2024, 5, 10), QDate(2024, 5, 10)), QString());
    FiltroPorCargo f;
    f.inicio = f.fim = QDate(2024, 5, 10);
    f.visiveis = TSecoesCaixa::FiliaisVisiveis(10);
    db::Query q;
    // Ana's nine invoices are all counted, including type 15, type 18 and the negotiated one: 760
    // in total.
    ConsultaCargoResumo(f).abre(q);
    // Every type and the waived ones too; only Ana's flagged career.
    EXPECT_EQ(Linhas(q, {QStringLiteral("nmFuncionario"), QStringLiteral("Cargo"), QStringLiteral("Qtd"), QStringLiteral("vlRecebido")}),
              "ANA COBRADORA COBRADOR 9 760");
    // Role 902 is flagged and Caio holds it, but his running career is not flagged and the flagged
    // one ended in 2020, so there are no rows.
    f.cargos = {902};
    ConsultaCargoAnalitico(f).abre(q);
    EXPECT_TRUE(q.isEmpty());

    // The screen lists only the flagged roles and employees, and refuses a start after the end.
    TfrmImpCaixaAnaliticoCargo t;
    int vistos = 0;
    TfrmImpCaixaAnaliticoCargo::Visualizador() = [&](report::Report &) { ++vistos; };
    t.show();
    // COBRADOR and CONSULTOR are listed. AUXILIAR is left out because the role itself is not
    // flagged, even though Dora's career is.
    EXPECT_EQ(t.clbCargo->count(), 2);
    ASSERT_EQ(t.clbFuncionario->count(), 1);
    EXPECT_EQ(t.clbFuncionario->item(0)->text(), QStringLiteral("ANA COBRADORA"));
    t.edtPgIni->setText(QStringLiteral("11/05/2024"));
    t.edtPgFim->setText(QStringLiteral("10/05/2024"));
    t.btnVisualizar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A data Inicial Não Pode Ser maior que a Data Final!"));
    // Correcting the start date alone is enough, and the single preview counted below shows that
    // the refused click produced none.
    t.edtPgIni->setText(QStringLiteral("10/05/2024"));
    t.btnVisualizar->click();
    EXPECT_EQ(vistos, 1) << msgs.last().toStdString();
    TfrmImpCaixaAnaliticoCargo::Visualizador() = nullptr;
}

// ---------------------------------------------------------------- daily spreadsheet
TEST_F(CaixaClassico, PlanilhaDiariaFormulasDoResumo)
{
    Entra({105340000});
    // Fifteen invoices of 01/06/2024: six services in turn, and a two-service card invoice ("CRT").
    sql(QStringLiteral(R"(
insert into cntServico (idServico, dsServico, vlServico) overriding system value values
  (10, 'S1', 1), (11, 'S2', 1), (12, 'S3', 1), (13, 'S4', 1), (14, 'S5', 1), (15, 'S6', 1);
insert into cntFatura (idFatura, idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, dtPago, vlPago, idPessoaBaixa, idFilialBaixa)
  overriding system value
  select 6000 + i, 100, 2, case when i = 14 then 'CRT001' else '06/2024' end, '2024-06-10', 10 + i,
         timestamp '2024-06-01 08:00' + i * interval '1 minute', 10 + i, 11, 1
    from generate_series(0, 14) i;
insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago)
  select 6000 + i, 10 + i % 6, 10 + i, 10 + i from generate_series(0, 13) i;
insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago) values (6014, 10, 12, 12), (6014, 11, 12, 12);
)"));
    FiltroDiario f;
    f.inicio = f.fim = QDate(2024, 6, 1);
    f.escolha = 0;
    f.visiveis = TSecoesCaixa::FiliaisVisiveis(10);
    db::Query q;
    ConsultaDiario(f).abre(q);
    office::PastaDeTrabalho pasta;
    MontaPlanilhaDiaria(*pasta.adicionaPlanilha(QStringLiteral("Caixa Diário - Analítico")), q, QStringLiteral("CAIXA UM"),
                        QDate(2024, 6, 2));
    // The workbook is saved and read back, so the checks cover what is in the file and not just
    // the sheet in memory.
    const QString arquivo = QDir::temp().filePath(QStringLiteral("caixa_diario_teste.xlsx"));
    ASSERT_TRUE(pasta.salvar(arquivo));
    office::PlanilhaLida l;
    ASSERT_TRUE(office::LeitorXlsx::ler(arquivo, l));
    QFile::remove(arquivo);
    EXPECT_EQ(l.nome, QStringLiteral("Caixa Diário - Analítico"));
    EXPECT_EQ(l.valor(1, 6).toString(), QStringLiteral("Usuário: CAIXA UM"));
    EXPECT_EQ(l.valor(6, 1).toString(), QStringLiteral("1001"));
    EXPECT_EQ(l.valor(20, 2).toString(), QStringLiteral("S1 + S2")) << "the two-service invoice in one text";
    // The detail range must end at the last invoice, row 20. For S1 the formula adds 10 + 16 + 22
    // = 48. "S1 + S2" is a different text and is summed on its own row, so the card invoice is not
    // counted twice.
    EXPECT_EQ(l.formula(24, 4), QStringLiteral("=SUMIF(B6:B20,B24,D6:D20)"));
    EXPECT_EQ(l.formula(24, 5), QStringLiteral("=COUNTIF(B6:B20,B24)"));
    // Summary rows are the detail's distinct texts: six services and the two-service text, rows 24 to 30.
    QStringList resumo;
    for (int r = 24; r <= 30; ++r)
        resumo << l.valor(r, 2).toString();
    EXPECT_EQ(resumo.join(QLatin1Char(',')), QStringLiteral("S1,S1 + S2,S2,S3,S4,S5,S6"));
    // The totals cover the seven summary rows. As each invoice falls under exactly one text, they
    // come to the whole detail: 10 + 11 + ... + 24 = 255 in value and 15 in count.
    EXPECT_EQ(l.formula(32, 4), QStringLiteral("=SUM(D24:D30)"));
    EXPECT_EQ(l.formula(32, 5), QStringLiteral("=SUM(E24:E30)"));
    // Cards only: the "CRT" reference alone; fees only: the other fourteen.
    f.escolha = 2;
    ConsultaDiario(f).abre(q);
    EXPECT_EQ(Linhas(q, {QStringLiteral("cdReferencia")}), "CRT001");
    f.escolha = 1;
    // Choices 1 and 2 split the fifteen type 2 invoices by their reference, 14 and 1, with none in
    // both and none lost.
    ConsultaDiario(f).abre(q);
    int n = 0;
    for (q.first(); !q.eof(); q.next())
        ++n;
    EXPECT_EQ(n, 14);
}

} // namespace
