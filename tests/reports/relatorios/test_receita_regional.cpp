// Revenue by regional: the period labels, the checks before a run, the percentage rule (here and in the
// server), the pivot, and the server's receipts by group and period, postings and 2021 coupon list on a
// small fixture.
#include "tests/support/MessageRecorder.h"
#include "tests/support/Pdf.h"
#include "tests/support/Peers.h"
#include "tests/support/PgFixture.h"

#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/Local.h"
#include "core/db/Migrator.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"
#include "core/report/Report.h"
#include "core/ui/IntegerEdt.h"
#include "reports/relatorios/ReceitaRegional.h"
#include "reports/telas/frmImpCupomPromocao2021.h"
#include "reports/telas/frmImpReceitasRegional.h"
#include "reports/telas/frmImpReceitasRegionalNovo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using testsupport::DbTest;
using namespace receita;

namespace {

// Turns dd/MM/yyyy text into a date. Text that is not a real day, such as xx/03/2024 or
// 31/02/2024, gives an invalid QDate instead of failing, and the cases of ChecksBeforeARun depend
// on that to reach the invalid date messages.
QDate d(const char *t) { return QDate::fromString(QString::fromLatin1(t), QStringLiteral("dd/MM/yyyy")); }

} // namespace

// Checks the labels that later serve as pivot columns and as the period part of each receipt row.
// Their text must match what the server returns for the same flow, because the pivot places a
// value by comparing labels.
TEST(ReceitaRegionalColunas, PeriodLabels)
{
    // March has 31 days, so the daily flow gives 31 labels. The comparative list is filled without
    // being asked for: its first entry is the first day moved back one year, 01/03/2023.
    const Colunas diario = MontaColunas(d("01/03/2024"), d("31/03/2024"), Fluxo::Diario);
    ASSERT_EQ(diario.principal.size(), 31);
    EXPECT_EQ(diario.principal.first(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(diario.principal.last(), QStringLiteral("31/03/2024"));
    EXPECT_EQ(diario.comparativo.first(), QStringLiteral("01/03/2023"));

    // The day of the month does not matter to the monthly labels: 15/01 to 10/03 touches three
    // months and gives three labels, though neither end month is whole.
    EXPECT_EQ(MontaColunas(d("15/01/2024"), d("10/03/2024"), Fluxo::Mensal).principal,
              (QStringList{"01/2024", "02/2024", "03/2024"}));
    // With the retroactive flag the count goes back from the month of the period and that month is
    // kept: 4 months before 03/2024 plus 03/2024 itself make five labels, and the walk crosses the
    // turn of the year into 11/2023.
    EXPECT_EQ(MontaColunas(d("01/03/2024"), d("31/03/2024"), Fluxo::Mensal, true, 4).principal,
              (QStringList{"11/2023", "12/2023", "01/2024", "02/2024", "03/2024"}));
    // The yearly flow likewise counts a year that is only partly covered, here 2024 up to 15/06.
    EXPECT_EQ(MontaColunas(d("01/01/2022"), d("15/06/2024"), Fluxo::Anual).principal,
              (QStringList{"2022", "2023", "2024"}));
    // A period of one day, the shape the daily comparative requires, gives one label in each list,
    // so the two can be set side by side.
    const Colunas comp = MontaColunas(d("10/03/2024"), d("10/03/2024"), Fluxo::Diario);
    EXPECT_EQ(comp.principal, QStringList{"10/03/2024"});
    EXPECT_EQ(comp.comparativo, QStringList{"10/03/2023"});
}

// Runs a table of options through ValidarCampo, which returns nothing when the run may start, or
// else the message and the field it concerns. Then checks when the preview is offered.
TEST(ReceitaRegionalColunas, ChecksBeforeARun)
{
    struct Caso {
        Opcoes o;
        QString mensagem;   // empty: the run may start
        // Compared only for refused options. The accepted cases still have to fill it in, so the
        // DataInicial they carry means nothing.
        Campo campo;
    };
    // Builds the options of one case. The defaults leave comparative and retroactive off, so a
    // short call describes a plain flow run.
    const auto op = [](const char *i, const char *f, Fluxo fl, bool comp = false, bool retro = false, int n = 0) {
        Opcoes o;
        o.inicio = d(i); o.fim = d(f); o.fluxo = fl; o.comparativo = comp; o.retroativo = retro; o.qtRetroativo = n;
        return o;
    };
    // Several cases break more than one rule and so fix the order of the checks. From 31/12/2023
    // to 01/01/2024 both month and year differ, and the daily flow must complain of the year.
    // Reordering the checks in ValidarCampo can change which message appears even if each rule
    // stays the same.
    const QList<Caso> casos = {
        {op("xx/03/2024", "31/03/2024", Fluxo::Diario), "A data inicial digitada é inválida!", Campo::DataInicial},
        {op("01/03/2024", "31/02/2024", Fluxo::Diario), "A data final digitada é inválida!", Campo::DataFinal},
        {op("10/03/2024", "09/03/2024", Fluxo::Diario), "A data final não pode ser menor que a inicial!", Campo::DataFinal},
        {op("01/03/2024", "01/04/2024", Fluxo::Diario), "Escolhido Fluxo Diário Porém com Meses Diferentes!", Campo::DataFinal},
        {op("31/12/2023", "01/01/2024", Fluxo::Diario), "Escolhido Fluxo Diário Porém com Anos Diferentes!", Campo::DataFinal},
        {op("01/12/2023", "01/01/2024", Fluxo::Mensal), "Escolhido Fluxo Mensal Porém com Anos Diferentes!", Campo::DataFinal},
        {op("01/03/2024", "31/03/2024", Fluxo::Mensal, false, true, 0),
         "Escolhido Fluxo Mensal com Meses Retroativo Porém com Não Informado a Qtd. Meses!", Campo::QtdRetroativo},
        {op("01/03/2024", "31/03/2024", Fluxo::Mensal, true, true, 4),
         "Escolhido Fluxo Mensal com Meses Retroativo, porém não se pode usar o comparativo Junto!", Campo::Comparativo},
        {op("01/03/2024", "15/04/2024", Fluxo::Mensal, false, true, 4),
         "Escolhido Fluxo Mensal com Meses Retroativo Porém com Meses Diferentes!", Campo::DataFinal},
        {op("01/03/2024", "15/04/2024", Fluxo::Mensal, true),
         "Fluxo mensal não pode usar comparativo entre meses diferentes! Escolha datas do mesmo mês.", Campo::Comparativo},
        {op("01/03/2024", "02/03/2024", Fluxo::Diario, true),
         "Fluxo diário não pode usar comparativo entre dias diferentes! Escolha apenas 1 dia.", Campo::Comparativo},
        {op("01/03/2023", "02/03/2024", Fluxo::Anual, true),
         "Fluxo anual não pode usar comparativo entre anos diferentes! Escolha datas do mesmo ano.", Campo::Comparativo},
        {op("01/03/2024", "31/03/2024", Fluxo::Diario), "", Campo::DataInicial},
        {op("01/03/2024", "31/03/2024", Fluxo::Mensal, false, true, 4), "", Campo::DataInicial},
        {op("10/03/2024", "10/03/2024", Fluxo::Diario, true), "", Campo::DataInicial},
        {op("01/01/2022", "31/12/2024", Fluxo::Anual), "", Campo::DataInicial},
    };
    for (const Caso &c : casos) {
        const auto f = ValidarCampo(c.o);
        // An empty message marks a case that must pass. The loop goes on to the next case here,
        // because there is no failure to read a message or field from.
        if (c.mensagem.isEmpty()) {
            EXPECT_FALSE(f.has_value()) << qPrintable(f ? f->mensagem : QString());
            continue;
        }
        // Must be an ASSERT: the next lines read through the optional, which holds nothing if the
        // check wrongly passed.
        ASSERT_TRUE(f.has_value()) << qPrintable(c.mensagem);
        EXPECT_EQ(f->mensagem, c.mensagem);
        EXPECT_EQ(f->campo, c.campo) << qPrintable(c.mensagem);
    }
    // Default options allow the preview. Comparative and retroactive are then set one at a time,
    // the first cleared before the second, to show that either alone is enough to withdraw it.
    Opcoes o;
    EXPECT_TRUE(VisualizarDisponivel(o));
    o.comparativo = true;
    EXPECT_FALSE(VisualizarDisponivel(o));
    o.comparativo = false;
    o.retroativo = true;
    EXPECT_FALSE(VisualizarDisponivel(o));
}

// Feeds long rows (group, label, total) to the pivot and checks the wide table that comes out: one
// row per group, one column per label, and either a row sum or a percentage column at the end.
TEST(ReceitaRegionalColunas, PivotKeepsEveryPeriodAndAddsTheRowSum)
{
    const QStringList rotulos = MontaColunas(d("01/03/2024"), d("31/03/2024"), Fluxo::Diario).principal;
    QVector<LinhaLonga> linhas;
    // One row per day with the value 10 times the day, so each cell has its own value and a
    // shifted column would show.
    for (int dia = 1; dia <= 31; ++dia)
        linhas << LinhaLonga{{QStringLiteral("MENSALIDADE")}, rotulos[dia - 1], 10.0 * dia};
    linhas << LinhaLonga{{QStringLiteral("ADESÃO")}, QStringLiteral("05/03/2024"), 7.5}
           << LinhaLonga{{QStringLiteral("ADESÃO")}, QStringLiteral("05/04/2024"), 99};   // outside the columns
    // The last argument asks for the Total column. The labels come from the period and not from
    // the rows, so a day without receipts still has its column.
    TabelaPivot p({QStringLiteral("nmTipoFatura")}, rotulos, linhas, true);
    // One group column, 31 days and Total make 33 columns.
    ASSERT_EQ(p.colunas().size(), 1 + 31 + 1);
    EXPECT_EQ(p.colunas().last(), QStringLiteral("Total"));
    ASSERT_EQ(p.linhas(), 2);
    // 10 x (1 + 2 + ... + 31) = 10 x 496 = 4960.
    EXPECT_DOUBLE_EQ(p.valor(0, QStringLiteral("Total")).toDouble(), 4960.0);
    EXPECT_DOUBLE_EQ(p.valor(0, QStringLiteral("31/03/2024")).toDouble(), 310.0);
    // A period without a row stays null in the pivot and is not turned into zero. The workbook
    // test further down expects a written 0 for the same situation.
    EXPECT_TRUE(p.valor(1, QStringLiteral("04/03/2024")).isNull());
    // The 99 of 05/04/2024 has no column, so it must stay out of the sum too: 7.5 and not 106.5.
    EXPECT_DOUBLE_EQ(p.valor(1, QStringLiteral("Total")).toDouble(), 7.5);
    // seek moves the current row, which value then reads by column index. Rows count from zero, so
    // with two rows seek(1) succeeds and seek(2) reports the end, which is how a report knows when
    // to stop.
    ASSERT_TRUE(p.seek(1));
    EXPECT_EQ(p.value(p.fieldIndex(QStringLiteral("nmTipoFatura"))).toString(), QStringLiteral("ADESÃO"));
    EXPECT_FALSE(p.seek(2));

    // The comparative form: no Total, but a prComparativo column worked out from the first label
    // against the second, (250 - 200) / 200 = 25 %. Swapping the two labels would give -20.
    TabelaPivot c({QStringLiteral("g")}, {QStringLiteral("2024"), QStringLiteral("2023")},
                  {{{1}, QStringLiteral("2024"), 250}, {{1}, QStringLiteral("2023"), 200}}, false, true);
    EXPECT_DOUBLE_EQ(c.valor(0, QStringLiteral("prComparativo")).toDouble(), 25.0);
}

namespace {

// One case of the percentage rule, used both for the C++ function and for the server's function of
// the same name, so that the two cannot drift apart unnoticed.
struct Percentual {
    double atual, anterior, esperado;
};
// A previous value of zero cannot be divided by, so it yields 100 when there is a current value
// and 0 when both are zero. Otherwise the change is taken over the previous value and rounded to
// four places: (100 - 300) / 300 gives -66.6667.
const Percentual kPercentuais[] = {
    {0, 0, 0}, {50, 0, 100}, {0, 50, -100}, {250, 200, 25}, {150, 200, -25}, {300, 0, 100}, {100, 300, -66.6667},
};

} // namespace

TEST(ReceitaRegionalColunas, PercentageRule)
{
    // The comparison is practically exact, so the rounding is part of the rule: an unrounded
    // -66.666666... would fail the last case.
    for (const Percentual &p : kPercentuais)
        EXPECT_DOUBLE_EQ(CalcularDiferencaPercentual(p.atual, p.anterior), p.esperado) << p.atual << " " << p.anterior;
}

// ---------------------------------------------------------------- the server
namespace {

// The desk's payment types, each on the document form it records (1 cheque, 2 credit card, 4 debit card,
// 3 deposit, 5 PIX), beside the settling channels' types the database keeps (debit, link, recurrence, boleto).
// Regionals NORTE (1) and SUL (2) shown in revenue, OCULTA (3) not; branches LOJA CENTRO (10, NORTE),
// LOJA PRAIA (11, SUL) and LOJA FECHADA (13, NORTE, not seen by the manager 9100); the settling users of
// LOJA CENTRO: boletos 9201, debits 9202, recurrences 9203; the manager settles at the desk. Invoice types
// MENSALIDADE (2) and ADESÃO (1); contracts 500 (in good standing, with a card recurrence) and 501 (status
// 3) of LOJA CENTRO.
const char *const kBase = R"SQL(
insert into tbgRegional (idRegional, nmRegional, cdCor, flExibeReceitaRegional) overriding system value
    values (1, 'NORTE', 'clBlue', true), (2, 'SUL', null, true), (3, 'OCULTA', null, false);
insert into tbgEmpresa (idEmpresa, nmEmpresa, nmRazaoSocial, nmPlano) overriding system value
    values (1, 'ALFA', 'ALFA SERVIÇOS LTDA', 'PLANO ALFA');
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa, idRegional, idEmpresa)
    overriding system value values (1, 'ADM NORTE', 1, 1), (2, 'ADM SUL', 2, 1);
insert into tbgFilial (idFilial, nmFilial, idEmpresa, idRegional, idFilialAdministrativa)
    overriding system value values (10, 'LOJA CENTRO', 1, 1, 1), (11, 'LOJA PRAIA', 1, 2, 2),
    (13, 'LOJA FECHADA', 1, 1, 1);
insert into tbgPessoa (idPessoa, nmPessoa) values (9201, 'BAIXA BOLETOS'), (9202, 'BAIXA DÉBITOS'),
    (9203, 'BAIXA RECORRÊNCIA'), (7001, 'TITULAR UM');
insert into segUsuario (idPessoa, nmLogin, idFilial, flAtivo) values (9201, 'B.BOLETO', 10, true),
    (9202, 'B.DEBITO', 10, true), (9203, 'B.RECORRENCIA', 10, true);
update tbgFilial set idUsuarioBaixaBoleto = 9201, idUsuarioBaixaDebito = 9202, idUsuarioBaixaRecorrencia = 9203
 where idFilial = 10;
insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (1, 'ADESÃO'), (2, 'MENSALIDADE')
    on conflict do nothing;
insert into finTipoPagamento (idTipoPagamento, nmTipoPagamento, idFormaPagamentoAntiga) overriding system value values
    (2, 'CARTÃO DE CRÉDITO', 2), (3, 'CARTÃO DE DÉBITO', 4), (4, 'PIX', 5), (5, 'DEPÓSITO BANCÁRIO', 3), (6, 'CHEQUE', 1)
    on conflict do nothing;
update finTipoPagamento set nmTipoPagamento = 'Espécie', idFormaPagamentoAntiga = null where idTipoPagamento = 1;
insert into cntStatus (idStatus, nmStatus, flAtivo) values (1, 'ATIVO', true) on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE'), (3, 'INADIMPLENTE')
    on conflict do nothing;
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, idStatusAdimplenciaComercial)
    overriding system value values (500, '500', 7001, 10, 1, 1, 1), (501, '501', 7001, 10, 1, 1, 3);
insert into cntRecorrencia (idRecorrencia, idContrato) overriding system value values (1, 500);
)SQL";

} // namespace

// Seeds the small database and gives the tests their tools: fatura and paga write receipts
// straight into the tables, marco gives a filter and linhas reads the report back as short texts.
// A test writes, then compares whole lists, which checks the order of the rows as well as their
// values.
class ReceitaRegionalServidor : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The fixture rows come before the login and the visibility rows, since those refer to
        // branches 10 and 11, which are created here.
        sql(QString::fromUtf8(kBase));
        entraComo(9100, QStringLiteral("gerente"), {109000032, 109000149});
        // Branch 13 is left out on purpose: the tests put money there and expect it to be missing
        // from the results.
        sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (9100, 10), (9100, 11)"));
    }
    // A paid invoice: returns its key.
    int fatura(int tipo, double valor, const QString &pago, int pessoaBaixa, int filialBaixa, int contrato = 0,
               const QString &referencia = QStringLiteral("03/2024"))
    {
        // A contract of 0 is stored as null, for receipts that need no contract. The invoice is
        // paid in full on its due date, since one value and one moment fill both pairs of columns.
        // No payment record is made here; a test that needs documents calls paga afterwards.
        return ownerValue(QStringLiteral(
            "insert into cntFatura (idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, vlPago, dtPago,"
            " idPessoaBaixa, idFilialBaixa) values (nullif(:c, 0), :t, :r, cast(:p as timestamp), :v, :v,"
            " cast(:p as timestamp), :u, :f) returning idFatura"),
            {{"c", contrato}, {"t", tipo}, {"r", referencia}, {"p", pago}, {"v", valor}, {"u", pessoaBaixa},
             {"f", filialBaixa}}).toInt();
    }
    // Rows of the kind as "group|label|total" texts.
    QStringList linhas(Tipo tipo, const Filtro &f)
    {
        db::Query q;
        // The same kind must go to the query and to LeLinhas, because the number and meaning of
        // the group columns depend on it.
        ConsultaBase(tipo, f).abre(q);
        QStringList r;
        for (const LinhaLonga &l : LeLinhas(q, tipo)) {
            QStringList g;
            // A null group value becomes an empty text but keeps its comma. SUL has no colour, so
            // its rows read "2,SUL,,LOJA PRAIA".
            for (const QVariant &v : l.grupo)
                g << (v.isNull() ? QString() : v.toString());
            // Two fixed decimals hide binary rounding noise and let the money be compared as text.
            r << g.join(QLatin1Char(',')) + QLatin1Char('|') + l.rotulo + QLatin1Char('|') + QString::number(l.total, 'f', 2);
        }
        return r;
    }
    // The whole of March 2024 with the remaining filters at their defaults. It returns a fresh
    // filter on each call, so a test may change its own without touching another.
    Filtro marco(Fluxo fl = Fluxo::Mensal)
    {
        Filtro f;
        f.fluxo = fl;
        f.inicio = d("01/03/2024");
        f.fim = d("31/03/2024");
        return f;
    }
    // A desk payment of the invoices with its documents, each (form, value).
    void paga(const QList<int> &faturas, double total, const QList<std::pair<int, double>> &documentos)
    {
        // One payment for the whole list of invoices, settled by the manager on 5 March. The
        // report's period follows the payment date on each invoice and not this one, as the
        // February case below shows.
        const int pg = ownerValue(QStringLiteral("insert into tbgPagamento (dtPagamento, vlPagamento, idUsuario)"
                                                 " values ('2024-03-05 10:00', :v, 9100) returning idPagamento"),
                                  {{"v", total}}).toInt();
        // The links made here are what spreads a payment's documents over several invoices. The
        // "returning 1" gives ownerValue a value to read from a plain insert.
        for (int f : faturas)
            ownerValue(QStringLiteral("insert into tbgFaturaPagamento (idFatura, idPagamento) values (:f, :p) returning 1"),
                       {{"f", f}, {"p", pg}});
        // The documents need not add up to the total. What they leave uncovered is reported as
        // cash: a total of 100 with a cheque of 30 leaves 70 of Espécie.
        for (const auto &[forma, valor] : documentos)
            ownerValue(QStringLiteral("insert into tbgPagamentoDoc (idPagamento, idFormaPagamento, vlPagamento)"
                                      " values (:p, :fo, :v) returning 1"), {{"p", pg}, {"fo", forma}, {"v", valor}});
    }
    // Form 1 is the cheque on the document, while the report shows it under payment type 6, the
    // type whose idFormaPagamentoAntiga is 1.
    void pagaComCheque(const QList<int> &faturas, double total, double cheque) { paga(faturas, total, {{1, cheque}}); }
};

// A user without the screen's code gets an empty result and a message, not a database error, from
// each of the three functions.
TEST_F(ReceitaRegionalServidor, WithoutTheScreensCodeNothingIsRead)
{
    // A receipt inside the period, so that a count of zero cannot be explained by an empty table.
    fatura(2, 10, QStringLiteral("2024-03-05 10:00"), 9100, 10);
    entraComo(9300, QStringLiteral("sem.codigo"));
    // The user does see the branch, which leaves the missing code as the reason for the empty
    // answer.
    sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (9300, 10)"));
    for (const char *f : {"select count(*) from fnReceitaRegional(2, 1, '2024-03-01', '2024-03-31', 0, '{}', '{}', '{}', '{}', '{}', '{}', '{}')",
                          "select count(*) from fnReceitaRegionalLancamentos(1, '2024-03-01', '2024-03-31', '{}', '{}', '{}', '{1}')",
                          "select count(*) from fnCupomPromocao2021('2024-03-01', '2024-03-31', '{}', 0, 0, '{}', '{}')"}) {
        db::Query q;
        q.setSQL(QString::fromLatin1(f));
        q.open();
        EXPECT_EQ(q.field(0).value().toInt(), 0) << f;
        // The refusal travels beside the result: the query opens normally and the text is read
        // from mensagemServidor.
        EXPECT_EQ(q.mensagemServidor(), QStringLiteral("Sem permissão para acessar esta janela!")) << f;
    }
}

// Runs the table of PercentageRule against the SQL function. The screens and the server each have
// their own copy of the rule, so a change to one must be made in the other.
TEST_F(ReceitaRegionalServidor, PercentageRuleMatchesTheScreens)
{
    for (const Percentual &p : kPercentuais)
        EXPECT_DOUBLE_EQ(ownerValue(QStringLiteral("select CalcularDiferencaPercentual(:a, :b)"),
                                    {{"a", p.atual}, {"b", p.anterior}}).toDouble(), p.esperado)
            << p.atual << " " << p.anterior;
}

// Follows one payment of two invoices through three states: same type, two types, and a cheque
// that covers everything. A document is divided in proportion to what each invoice was paid.
TEST_F(ReceitaRegionalServidor, DocumentsAreSharedAmongThePaymentsInvoices)
{
    const int a = fatura(2, 60, QStringLiteral("2024-03-05 10:00"), 9100, 10);
    const int b = fatura(2, 40, QStringLiteral("2024-03-05 10:00"), 9100, 10);
    pagaComCheque({a, b}, 100, 30);
    // The cheque of 30 splits into 18 and 12 over invoices of 60 and 40. Both are MENSALIDADE, so
    // the shares meet again in one group: 30 of cheque and 70 of cash.
    EXPECT_EQ(linhas(Tipo::TipoFaturaTipoPagamento, marco()),
              (QStringList{"2,MENSALIDADE,1,Espécie|03/2024|70.00", "2,MENSALIDADE,6,CHEQUE|03/2024|30.00"}));
    // Grouped by regional, the documents make no difference: cash and cheque together are the 100
    // received.
    EXPECT_EQ(linhas(Tipo::Regional, marco()), QStringList{"1,NORTE,clBlue,LOJA CENTRO|03/2024|100.00"});

    // Invoices of two types: the cheque is shared by what each invoice was paid, so no group's cash goes
    // below zero and the day still adds up to the 100,00 received.
    sql(QStringLiteral("update cntFatura set idTipoFatura = 1 where idFatura = %1").arg(b));
    EXPECT_EQ(linhas(Tipo::TipoFaturaTipoPagamento, marco()),
              (QStringList{"1,ADESÃO,1,Espécie|03/2024|28.00", "1,ADESÃO,6,CHEQUE|03/2024|12.00",
                           "2,MENSALIDADE,1,Espécie|03/2024|42.00", "2,MENSALIDADE,6,CHEQUE|03/2024|18.00"}));
    // With a payment type filter the totals count just the shares of that type, so the invoices of
    // 60 and 40 appear with 18 and 12 and their cash is left out.
    Filtro soCheque = marco();
    soCheque.tiposPagamento = {6};
    EXPECT_EQ(linhas(Tipo::TipoFatura, soCheque),
              (QStringList{"ADESÃO|03/2024|12.00", "MENSALIDADE|03/2024|18.00"}));

    // A cheque of 149,90 for invoices of 89,90 and 60,00 of two types: shared evenly it would leave the
    // smaller one's cash at -14,95, dropped, and report 14,95 never received.
    sql(QStringLiteral("update cntFatura set vlFatura = 89.90, vlPago = 89.90 where idFatura = %1;"
                       "update tbgPagamentoDoc set vlPagamento = 149.90 where idPagamento in"
                       " (select idPagamento from tbgFaturaPagamento where idFatura = %1)").arg(a));
    // The payment's total is raised along with its cheque and its invoices, to keep the three in
    // agreement.
    sql(QStringLiteral("update tbgPagamento set vlPagamento = 149.90 where idPagamento in"
                       " (select idPagamento from tbgFaturaPagamento where idFatura = %1)").arg(a));
    sql(QStringLiteral("update cntFatura set vlFatura = 60.00, vlPago = 60.00 where idFatura = %1").arg(b));
    // The shares are 149.90 x 89.90 / 149.90 = 89.90 and 60.00, exactly what each invoice was
    // paid. No cash remains, and a group without cash has no Espécie row at all.
    EXPECT_EQ(linhas(Tipo::TipoFaturaTipoPagamento, marco()),
              (QStringList{"1,ADESÃO,6,CHEQUE|03/2024|60.00", "2,MENSALIDADE,6,CHEQUE|03/2024|89.90"}));
}

// A payment's invoices outside the report still weigh in its documents' shares: one paid in another month
// and one of a branch the user does not see. The cheque of 100,00 for invoices of 60, 40 and 100 gives
// them 30, 20 and 50.
TEST_F(ReceitaRegionalServidor, SharesWeighThePaymentsInvoicesOutsideTheReport)
{
    // The one invoice of the three that the March report shows. The next is paid in February and
    // the last belongs to branch 13.
    const int a = fatura(2, 60, QStringLiteral("2024-03-05 10:00"), 9100, 10);
    const int b = fatura(2, 40, QStringLiteral("2024-02-20 10:00"), 9100, 10);
    const int c = fatura(2, 100, QStringLiteral("2024-03-05 10:00"), 9100, 13);
    pagaComCheque({a, b, c}, 200, 100);
    // The invoice of 60 keeps 100 x 60 / 200 = 30 of the cheque, and the other 30 is cash. If the
    // weights counted shown invoices alone, the whole cheque of 100 would fall on it.
    EXPECT_EQ(linhas(Tipo::TipoFaturaTipoPagamento, marco()),
              (QStringList{"2,MENSALIDADE,1,Espécie|03/2024|30.00", "2,MENSALIDADE,6,CHEQUE|03/2024|30.00"}));
    // The same shares must come out when the period shrinks to one day; just the label changes,
    // from the month to the day.
    Filtro porDia = marco(Fluxo::Diario);
    porDia.inicio = d("05/03/2024");
    porDia.fim = d("05/03/2024");
    EXPECT_EQ(linhas(Tipo::TipoFaturaTipoPagamento, porDia),
              (QStringList{"2,MENSALIDADE,1,Espécie|05/03/2024|30.00", "2,MENSALIDADE,6,CHEQUE|05/03/2024|30.00"}));
    // The other side of the same payment: the invoice of 40 has 20 of cheque and 20 of cash,
    // reported in February because that is when the invoice was paid. 2024 is a leap year, hence
    // the 29th.
    Filtro fevereiro = marco();
    fevereiro.inicio = d("01/02/2024");
    fevereiro.fim = d("29/02/2024");
    EXPECT_EQ(linhas(Tipo::TipoFaturaTipoPagamento, fevereiro),
              (QStringList{"2,MENSALIDADE,1,Espécie|02/2024|20.00", "2,MENSALIDADE,6,CHEQUE|02/2024|20.00"}));
}

// Documents under the desk's type of their form (a card under its card type, the cheque once); a group
// whose cash does not exceed its documents' shares shows only the documents, decided in each kind's own
// groups; and the one-pass query gives each kind what its own query gives.
TEST_F(ReceitaRegionalServidor, DocumentTypesAndCashGroupsOfEachKind)
{
    const int a = fatura(2, 60, QStringLiteral("2024-03-05 10:00"), 9100, 10);
    const int b = fatura(2, 40, QStringLiteral("2024-03-05 10:00"), 9100, 10);
    // Of the 100, the cheque takes 30 and the credit card 20, which leaves 50 in cash for LOJA
    // CENTRO.
    paga({a, b}, 100, {{1, 30}, {2, 20}});
    const int c = fatura(1, 20, QStringLiteral("2024-03-05 10:00"), 9100, 11);
    paga({c}, 34.95, {{4, 34.95}});                                      // a card paid more than the invoice
    // An invoice with no payment record, settled at the desk, counts as cash in full. Its 30 joins
    // the 50 above to give the 80 of Espécie expected below.
    fatura(2, 30, QStringLiteral("2024-03-05 11:00"), 9100, 11);

    // SUL received 20 and 30 on its invoices, 50 in all. The card's 34.95 is less than that, so
    // the group still has 15.05 of cash and its total stays 50.
    const QStringList regional = {"1,NORTE,clBlue,LOJA CENTRO|03/2024|100.00", "2,SUL,,LOJA PRAIA|03/2024|50.00"};
    // The same card gives another total here. ADESÃO holds the invoice of 20 alone, the card's
    // 34.95 exceeds it, the negative cash is dropped and the row shows 34.95. The sums of the
    // kinds may therefore differ: 150.00 by regional and 164.95 by invoice type.
    const QStringList tipoFatura = {"ADESÃO|03/2024|34.95", "MENSALIDADE|03/2024|130.00"};
    const QStringList tipoPagamento = {"1,ADESÃO,3,CARTÃO DE DÉBITO|03/2024|34.95", "2,MENSALIDADE,1,Espécie|03/2024|80.00",
                                       "2,MENSALIDADE,2,CARTÃO DE CRÉDITO|03/2024|20.00",
                                       "2,MENSALIDADE,6,CHEQUE|03/2024|30.00"};
    EXPECT_EQ(linhas(Tipo::Regional, marco()), regional);
    EXPECT_EQ(linhas(Tipo::TipoFatura, marco()), tipoFatura);
    EXPECT_EQ(linhas(Tipo::TipoFaturaTipoPagamento, marco()), tipoPagamento);

    // One query now brings the rows of the three kinds together, and LeLinhasPorTipo separates
    // them. A change to the rules in one path has to reach the other or this part fails.
    db::Query q;
    ConsultaReceitas(marco()).abre(q);
    const std::array<QVector<LinhaLonga>, 3> porTipo = LeLinhasPorTipo(q);
    // Must follow the order of the array LeLinhasPorTipo returns: regional, invoice type, invoice
    // type with payment type.
    const QList<QStringList> esperados = {regional, tipoFatura, tipoPagamento};
    for (int k = 0; k < 3; ++k) {
        // Builds the same text as linhas(), so that both paths are held to the same expected
        // lists. A change of format there has to be made here too.
        QStringList r;
        for (const LinhaLonga &l : porTipo[k]) {
            QStringList g;
            for (const QVariant &v : l.grupo)
                g << (v.isNull() ? QString() : v.toString());
            r << g.join(QLatin1Char(',')) + QLatin1Char('|') + l.rotulo + QLatin1Char('|') + QString::number(l.total, 'f', 2);
        }
        EXPECT_EQ(r, esperados[k]) << k;
    }
}

// Payments of the automatic channels are told apart by who settled the invoice, compared with the
// branch's three settling users, and then by the records the channel left. The amounts 10 to 16
// differ so that each invoice can be recognised in the totals.
TEST_F(ReceitaRegionalServidor, PaymentTypeBySettlingUser)
{
    const int itau = fatura(2, 10, QStringLiteral("2024-03-02 08:00"), 9201, 10);
    sql(QStringLiteral("insert into itauBoleto (idFatura, dtVencimento, vlDocumento, dtPago) values (%1, '2024-03-01', 10, '2024-03-02')").arg(itau));
    // Settled by the boleto user but with no paid boleto on record: the type stays null, since the
    // user alone is not proof enough.
    const int semBoleto = fatura(2, 11, QStringLiteral("2024-03-02 08:00"), 9201, 10);
    const int debito = fatura(2, 12, QStringLiteral("2024-03-02 08:00"), 9202, 10);
    const int recorrencia = fatura(2, 13, QStringLiteral("2024-03-02 08:00"), 9203, 10);
    const int link = fatura(2, 14, QStringLiteral("2024-03-02 08:00"), 9203, 10);
    // Settled by the recurrence user with neither record. It falls back to type 11, unlike the
    // boleto user's case above, which has no fallback.
    const int nada = fatura(2, 15, QStringLiteral("2024-03-02 08:00"), 9203, 10);
    const int desk = fatura(2, 16, QStringLiteral("2024-03-02 08:00"), 9100, 10);
    sql(QStringLiteral("insert into cntFaturaRecorrencia (idFatura, idRecorrencia, dtPago) values (%1, 1, '2024-03-02')").arg(recorrencia));
    // Both invoices get a paid direct sale, but the first also has a paid recurrence. That one
    // must remain 11 while the other becomes 10, so the recurrence is looked at before the direct
    // sale.
    for (int f : {recorrencia, link}) {
        const int vd = ownerValue(QStringLiteral("insert into cntVendaDireta (dtGerado) values (now()) returning idVendaDireta")).toInt();
        sql(QStringLiteral("insert into cntFaturaVendaDireta (idFatura, idVendaDireta, dtPago) values (%1, %2, '2024-03-02')").arg(f).arg(vd));
    }
    const QList<std::pair<int, QVariant>> esperado = {
        {itau, 18}, {semBoleto, QVariant()}, {debito, 7}, {recorrencia, 11}, {link, 10}, {nada, 11}, {desk, 1}};
    for (const auto &[f, tipo] : esperado) {
        liberaRotina(QStringLiteral("fntipopagamentofatura"));
        const QVariant v = ownerValue(QStringLiteral("select fnTipoPagamentoFatura(:f)"), {{"f", f}});
        // Null is compared first and apart, because toInt on a null value gives 0 and would hide
        // the difference between no type and a wrong one.
        EXPECT_EQ(v.isNull(), tipo.isNull()) << f;
        if (!tipo.isNull())
            EXPECT_EQ(v.toInt(), tipo.toInt()) << f;
    }
    // Recurrence adds 13 and 15 to 28, the recorded one and the fallback together. The
    // unidentified receipt is not lost: it comes last, with an empty type key and its own name.
    EXPECT_EQ(linhas(Tipo::TipoFaturaTipoPagamento, marco()),
              (QStringList{"2,MENSALIDADE,1,Espécie|03/2024|16.00", "2,MENSALIDADE,7,Débito|03/2024|12.00",
                           "2,MENSALIDADE,10,Link/Cartão|03/2024|14.00", "2,MENSALIDADE,11,Recorrência|03/2024|28.00",
                           "2,MENSALIDADE,18,Boleto|03/2024|10.00", "2,MENSALIDADE,,--Não identificado|03/2024|11.00"}));
    // In the filter, 0 stands for the receipts without a type, which no real key could select.
    Filtro naoIdentificado = marco();
    naoIdentificado.tiposPagamento = {0};
    EXPECT_EQ(linhas(Tipo::TipoFatura, naoIdentificado), QStringList{"MENSALIDADE|03/2024|11.00"});
}

// Checks the edges of the period, the branches the user sees, the negotiated invoices and the
// retroactive months, all on the same seven invoices.
TEST_F(ReceitaRegionalServidor, PeriodsScopeAndNegotiations)
{
    fatura(2, 10, QStringLiteral("2024-01-15 08:00"), 9100, 10);
    // The last minute of the typed end day still counts, while midnight of the next day, just
    // below, does not: the end date covers its whole day.
    fatura(2, 20, QStringLiteral("2024-03-10 23:59"), 9100, 10);
    fatura(2, 40, QStringLiteral("2024-03-11 00:00"), 9100, 10);    // after the typed end
    fatura(2, 80, QStringLiteral("2024-03-05 08:00"), 9100, 13);    // a branch the user does not see
    fatura(2, 5, QStringLiteral("2024-02-05 08:00"), 9100, 11);
    // An invoice that belongs to a negotiation is left out of the receipts although it was paid.
    // Its 160 would otherwise show under 02/2024.
    const int negociada = fatura(2, 160, QStringLiteral("2024-02-05 08:00"), 9100, 10);
    const int neg = ownerValue(QStringLiteral("insert into cntNegociacao (idFatura) values (:f) returning idNegociacao"),
                               {{"f", negociada}}).toInt();
    sql(QStringLiteral("insert into cntFaturaNegociacao (idNegociacao, idFatura) values (%1, %2)").arg(neg).arg(negociada));

    Filtro f;
    f.fluxo = Fluxo::Mensal;
    f.inicio = d("15/01/2024");
    f.fim = d("10/03/2024");
    // The monthly flow keeps the typed days and does not widen them to whole months: 03/2024 shows
    // 20, without the 40 paid on the 11th.
    EXPECT_EQ(linhas(Tipo::Regional, f),
              (QStringList{"1,NORTE,clBlue,LOJA CENTRO|01/2024|10.00", "1,NORTE,clBlue,LOJA CENTRO|03/2024|20.00",
                           "2,SUL,,LOJA PRAIA|02/2024|5.00"}));
    // The last group column changes from the branch to its administrative branch. The filter is
    // reused, so the regional restriction on the next line works together with this one.
    f.porFilialAdm = true;
    f.regionais = {2};
    EXPECT_EQ(linhas(Tipo::Regional, f), QStringList{"2,SUL,,ADM SUL|02/2024|5.00"});

    // retroactive: the same days of the months before
    Filtro r;
    r.fluxo = Fluxo::Mensal;
    r.inicio = d("01/03/2024");
    r.fim = d("10/03/2024");
    // Two months back gives three windows: 1 to 10 January, 1 to 10 February and 1 to 10 March.
    // The receipt of 15 January lies outside its window, so there is no row for 01/2024.
    r.qtRetroativo = 2;
    EXPECT_EQ(linhas(Tipo::TipoFatura, r), (QStringList{"MENSALIDADE|02/2024|5.00", "MENSALIDADE|03/2024|20.00"}));

    Filtro vazio = marco();
    // The start is now after the end. The result is an empty list and not an error.
    vazio.inicio = d("01/04/2024");
    EXPECT_TRUE(linhas(Tipo::TipoFatura, vazio).isEmpty());
}

// For a chosen account, a posting that credits it adds and one that debits it subtracts, per
// regional and branch.
TEST_F(ReceitaRegionalServidor, PostingsAddCreditsMinusDebitsPerRegional)
{
    // Four postings, two of which must not count: C is dated after the end and D belongs to branch
    // 13, which the user does not see. Their 999 would stand out in the total. B, at 18:00 of the
    // last day, must still be counted.
    sql(QStringLiteral(
        "insert into dbNERVAL.vkdCONTAANALITICA (idCLASSIFICACAO, cdCLASSIFICACAO, nmCLASSIFICACAO, flExibeReceitaTessar)"
        " values (501, '3.1.01', 'RECEITA AVULSA', true), (502, '1.1.01', 'CAIXA', false);"
        "insert into dbNERVAL.vkdEVENTO (idEVENTO, cdEVENTO, nmEVENTO) values (1, 'E1', 'EVENTO');"
        "insert into dbNERVAL.vkdFilial (idFilial, nmFilial) values (11, 'LOJA PRAIA'), (13, 'LOJA FECHADA');"
        "insert into dbNERVAL.vkdLANCAMENTO (idEVENTO, idCONTADEBITO, idCONTACREDITO, idFilial, idFilialEfetiva,"
        " dsHistorico, vlLANCAMENTO, dtLANCAMENTO, idFilialOrigem, idUsuarioLancamento, dtEFETIVACAO) values"
        " (1, 502, 501, 11, 11, 'A', 300, '2024-03-03', 11, 9100, '2024-03-03'),"
        " (1, 501, 502, 11, 11, 'B', 50, '2024-03-31', 11, 9100, '2024-03-31 18:00'),"
        " (1, 502, 501, 11, 11, 'C', 999, '2024-04-01', 11, 9100, '2024-04-01'),"
        " (1, 502, 501, 13, 13, 'D', 999, '2024-03-03', 13, 9100, '2024-03-03')"));
    // Runs the postings function for account 501 over a given period and returns one text per row,
    // as linhas() does for the receipts.
    const auto lancamentos = [this](const QString &ini, const QString &fim) {
        db::Query q;
        q.setSQL(QStringLiteral("select nmRegional, nmFilialAdministrativa, nmConta, Total from"
                                 " fnReceitaRegionalLancamentos(1, cast(:i as date), cast(:f as date),"
                                 " '{}', '{}', '{}', '{501}')"));
        q.bind({{"i", ini}, {"f", fim}});
        q.open();
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << q.field(0).value().toString() + "|" + q.field(1).value().toString() + "|" + q.field(2).value().toString() + "|"
                     + QString::number(q.field(3).value().toDouble(), 'f', 2);
        return r;
    };
    // 300 credited by A less 50 debited by B is 250. The second column carries the name of the
    // branch, LOJA PRAIA, although its alias speaks of the administrative one, which in the
    // fixture is ADM SUL.
    EXPECT_EQ(lancamentos(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")),
              QStringList{"SUL|LOJA PRAIA|RECEITA AVULSA|250.00"});
    // A reversed period gives no rows here as well, in line with the receipts.
    EXPECT_TRUE(lancamentos(QStringLiteral("2024-03-31"), QStringLiteral("2024-03-01")).isEmpty());
}

// Each invoice below fails or meets one condition of the coupon list, and each has its own
// reference so that the result tells which ones came through.
TEST_F(ReceitaRegionalServidor, CouponsOfPaidInvoicesOfContractsInGoodStanding)
{
    // The hour matters: 23:00 of the end day is inside, while midnight of 1 April on the next line
    // is outside.
    fatura(2, 10, QStringLiteral("2024-03-31 23:00"), 9100, 10, 500, QStringLiteral("03/2024"));
    fatura(2, 10, QStringLiteral("2024-04-01 00:00"), 9100, 10, 500, QStringLiteral("04/2024"));
    // Contract 501 has commercial status 3, so its invoice gives no coupon although it was paid
    // within the period.
    fatura(2, 10, QStringLiteral("2024-03-10 00:00"), 9100, 10, 501, QStringLiteral("02/2024"));
    fatura(2, 10, QStringLiteral("2024-03-10 00:00"), 9201, 10, 500, QStringLiteral("01/2024"));   // no paid boleto
    // Same user and day as the invoice above it; the paid boleto inserted next is the one
    // difference, and it brings this invoice into the list.
    const int itau = fatura(2, 10, QStringLiteral("2024-03-10 00:00"), 9201, 10, 500, QStringLiteral("12/2023"));
    sql(QStringLiteral("insert into itauBoleto (idFatura, dtVencimento, vlDocumento, dtPago) values (%1, '2024-03-01', 10, '2024-03-10')").arg(itau));
    db::Query q;
    q.setSQL(QStringLiteral("select cdContrato, cdReferencia, nmTipoPagamento from fnCupomPromocao2021("
                             "cast(:i as date), cast(:f as date), '{}', 0, 0, '{}', '{}')"));
    q.bind({{"i", QStringLiteral("2024-03-01")}, {"f", QStringLiteral("2024-03-31")}});
    q.open();
    QStringList r;
    for (q.first(); !q.eof(); q.next())
        r << q.field(0).value().toString() + "|" + q.field(1).value().toString() + "|" + q.field(2).value().toString();
    EXPECT_EQ(r, (QStringList{"500|03/2024|Espécie", "500|12/2023|Boleto"}));
}

// Each coupon's payment type follows the settling user's rule of fnTipoPagamentoFaturas; the list read in
// batches smaller than it comes whole and in the list's order, and the type filter keeps only its type.
TEST_F(ReceitaRegionalServidor, CouponPaymentTypesAndTheListInBatches)
{
    const int itau = fatura(2, 10, QStringLiteral("2024-03-02 08:00"), 9201, 10, 500, QStringLiteral("01/2024"));
    sql(QStringLiteral("insert into itauBoleto (idFatura, dtVencimento, vlDocumento, dtPago) values (%1, '2024-03-01', 10, '2024-03-02')").arg(itau));
    fatura(2, 11, QStringLiteral("2024-03-02 08:00"), 9202, 10, 500, QStringLiteral("02/2024"));
    const int recorrencia = fatura(2, 12, QStringLiteral("2024-03-02 08:00"), 9203, 10, 500, QStringLiteral("03/2024"));
    const int link = fatura(2, 13, QStringLiteral("2024-03-02 08:00"), 9203, 10, 500, QStringLiteral("04/2024"));
    fatura(2, 14, QStringLiteral("2024-03-02 08:00"), 9203, 10, 500, QStringLiteral("05/2024"));
    // This invoice and the next share reference and payment type but differ in invoice type. Both
    // must appear, so the list does not merge rows that look alike.
    fatura(2, 15, QStringLiteral("2024-03-02 08:00"), 9100, 10, 500, QStringLiteral("06/2024"));
    fatura(1, 16, QStringLiteral("2024-03-02 08:00"), 9100, 10, 500, QStringLiteral("06/2024"));
    fatura(2, 17, QStringLiteral("2024-03-02 08:00"), 9201, 10, 500, QStringLiteral("07/2024"));   // no paid boleto
    sql(QStringLiteral("insert into cntFaturaRecorrencia (idFatura, idRecorrencia, dtPago) values (%1, 1, '2024-03-02')").arg(recorrencia));
    for (int f : {recorrencia, link}) {
        const int vd = ownerValue(QStringLiteral("insert into cntVendaDireta (dtGerado) values (now()) returning idVendaDireta")).toInt();
        sql(QStringLiteral("insert into cntFaturaVendaDireta (idFatura, idVendaDireta, dtPago) values (%1, %2, '2024-03-02')").arg(f).arg(vd));
    }
    FiltroCupom f;
    f.inicio = d("01/03/2024");
    f.fim = d("31/03/2024");
    // Reads the list through the batch source as a report would: the column positions are looked
    // up once and seek advances until it returns false. Fetching the next batch is left to the
    // source, so the loop is the same for each batch size.
    const auto lista = [](const FiltroCupom &filtro, int lote) {
        const std::unique_ptr<report::QueryBatches> lotes = LotesCupom(filtro, lote);
        const int ref = lotes->fieldIndex(QStringLiteral("cdReferencia")), tipo = lotes->fieldIndex(QStringLiteral("nmTipoPagamento"));
        QStringList r;
        for (int i = 0; lotes->seek(i); ++i)
            r << lotes->value(ref).toString() + "|" + lotes->value(tipo).toString();
        return r;
    };
    const QStringList todas = {"01/2024|Boleto", "02/2024|Débito", "03/2024|Recorrência", "04/2024|Link/Cartão",
                               "05/2024|Recorrência", "06/2024|Espécie", "06/2024|Espécie"};
    // Seven coupons in batches of two need at least four fetches, the last one partly filled. A
    // row lost or repeated at a batch border would show as a difference from the single batch of
    // 100 on the next line.
    EXPECT_EQ(lista(f, 2), todas);
    EXPECT_EQ(lista(f, 100), todas);
    // The filter must act before the rows are cut into batches or at least not end the list early:
    // the one Link/Cartão coupon is the fourth, beyond the first batch of two.
    f.tiposPagamento = {10};
    EXPECT_EQ(lista(f, 2), QStringList{"04/2024|Link/Cartão"});
}

// ---------------------------------------------------------------- the flow screen through its widgets
class ReceitaRegionalTela : public ReceitaRegionalServidor {
protected:
    // Prepares the screen with its two exits replaced: the preview becomes a PDF read back as text
    // and the workbook is saved to a file. No viewer or spreadsheet program is opened, and the
    // tests judge what the user would have received.
    void SetUp() override
    {
        ReceitaRegionalServidor::SetUp();
        // Set before the screen is created, since its initial period comes from the server's date:
        // 15/03/2024 gives 01/03 to 31/03.
        Local->dtServidor = QDateTime(QDate(2024, 3, 15), QTime(9, 0));
        // The hook belongs to the base screen and is shared, so the coupon and first revenue
        // screens of the last test go through it as well. Counting the calls tells a refused run
        // from a shown one.
        TfrmImpContratoPai::Visualizador() = [this](report::Report &r) {
            ++previas;
            const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
            r.exportPdf(pdf);
            texto = testsupport::pdfText(pdf, 0, nullptr);
        };
        // Works only as a void lambda, because ASSERT_TRUE returns without a value. The path is
        // stored before saving, so a filled xlsx means the screen reached this point.
        TfrmImpReceitasRegionalNovo::AbrePlanilha() = [this](office::PastaDeTrabalho &p) {
            xlsx = dir.filePath(QStringLiteral("receita.xlsx"));
            ASSERT_TRUE(p.salvar(xlsx));
        };
        tela = new TfrmImpReceitasRegionalNovo;
        tela->show();
    }
    void TearDown() override
    {
        delete tela;
        // The hooks are static and capture this fixture, so they must be cleared before it is
        // destroyed; a later screen would otherwise call into a dead object.
        TfrmImpContratoPai::Visualizador() = nullptr;
        TfrmImpReceitasRegionalNovo::AbrePlanilha() = nullptr;
        ReceitaRegionalServidor::TearDown();
    }
    // Qt sends activated for a user's choice and not for setCurrentIndex, so the signal is emitted
    // by hand for the screen to react as it would to a click.
    void escolhe(QComboBox *c, int i)
    {
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    void periodo(const char *ini, const char *fim)
    {
        tela->EdtDtIni->setText(QString::fromLatin1(ini));
        tela->EdtDtFim->setText(QString::fromLatin1(fim));
    }
    // The workbook's cells read back with openpyxl: one line per row of each sheet (sheet name first).
    QStringList planilha(const QString &extra = QString())
    {
        // Reading the file with another library checks the saved workbook itself and not the
        // objects that wrote it. Each row prints as "sheet#cell|cell", with an empty text for an
        // empty cell.
        QProcess py;
        py.start(testsupport::systemPython(),
                 {QStringLiteral("-c"),
                  QStringLiteral("import openpyxl, sys\n"
                                 "wb = openpyxl.load_workbook(sys.argv[1])\n"
                                 "for ws in wb.worksheets:\n"
                                 "    for row in ws.iter_rows(min_row=1, max_row=ws.max_row, values_only=True):\n"
                                 "        print(ws.title + '#' + '|'.join('' if v is None else str(v) for v in row))\n") + extra,
                  xlsx});
        // A limit of 30 seconds keeps a stuck interpreter from holding the tests. If the script
        // fails, its output is missing or short and the tests' own checks report it.
        EXPECT_TRUE(py.waitForFinished(30000));
        return QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Created by SetUp and deleted by TearDown; the tests use it but do not own it.
    TfrmImpReceitasRegionalNovo *tela = nullptr;
    testsupport::MessageRecorder mensagens;
    QTemporaryDir dir;
    // An empty xlsx means that no workbook was handed over since the start of the test or since
    // the last clear. texto holds the text of the latest preview.
    QString xlsx, texto;
    int previas = 0;
};

// Drives the widgets through refused runs and checks that each shows its message, that the
// dependent controls follow the flow chosen, and that nothing is previewed or saved.
TEST_F(ReceitaRegionalTela, ChecksBeforeARunAndThePreviewButton)
{
    EXPECT_EQ(tela->EdtDtIni->text(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(tela->EdtDtFim->text(), QStringLiteral("31/03/2024"));
    EXPECT_FALSE(tela->grpMensal->isVisible());

    escolhe(tela->cbbFluxo, 1);
    EXPECT_TRUE(tela->grpMensal->isVisible());
    periodo("01/03/2024", "15/04/2024");
    // The comparative is checked at the moment it is chosen. As the months differ, the screen
    // complains and puts the box back to Não, which is why the preview button stays enabled.
    escolhe(tela->cbbComparativo, 1);
    EXPECT_EQ(mensagens.last(), QStringLiteral("Fluxo mensal não pode usar comparativo entre meses diferentes! Escolha datas do mesmo mês."));
    EXPECT_EQ(tela->cbbComparativo->currentText(), QStringLiteral("Não"));
    EXPECT_TRUE(tela->btnVisualiza->isEnabled());

    periodo("01/03/2024", "31/03/2024");
    // Ticking the box suggests 4 months, unlocks the quantity and disables the preview, in line
    // with VisualizarDisponivel.
    tela->chkMensalRetroativo->click();
    EXPECT_EQ(tela->edtQtdRetroativo->Valor(), 4);
    EXPECT_TRUE(tela->edtQtdRetroativo->isEnabled());
    EXPECT_FALSE(tela->btnVisualiza->isEnabled());
    tela->edtQtdRetroativo->setValor(0);
    // The run goes through the workbook button because the preview is disabled, and click() on a
    // disabled button does nothing.
    tela->btnExcel->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("Escolhido Fluxo Mensal com Meses Retroativo Porém com Não Informado a Qtd. Meses!"));
    EXPECT_TRUE(xlsx.isEmpty());

    // Going back to the daily flow also unticks the retroactive option. Left ticked but hidden, it
    // would keep the preview disabled.
    escolhe(tela->cbbFluxo, 0);
    EXPECT_FALSE(tela->chkMensalRetroativo->isChecked());
    EXPECT_TRUE(tela->btnVisualiza->isEnabled());
    periodo("10/03/2024", "09/03/2024");
    tela->btnVisualiza->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("A data final não pode ser menor que a inicial!"));
    // Two days apart but in different months, which the daily flow refuses: its columns are the
    // days of one month.
    periodo("28/02/2024", "01/03/2024");
    tela->btnVisualiza->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("Escolhido Fluxo Diário Porém com Meses Diferentes!"));
    EXPECT_EQ(previas, 0);
}

// Follows a successful daily run from the button to the printed page, first in the pivots the
// screen keeps and then in the text of the PDF.
TEST_F(ReceitaRegionalTela, DailyPreviewHasEveryDayAndTotal)
{
    fatura(2, 10, QStringLiteral("2024-03-01 08:00"), 9100, 10);
    fatura(2, 25, QStringLiteral("2024-03-31 18:00"), 9100, 10);
    fatura(1, 40, QStringLiteral("2024-03-31 18:00"), 9100, 11);
    tela->btnVisualiza->click();
    // The recorded message is printed on failure because a refused run is the likeliest reason for
    // a missing preview.
    ASSERT_EQ(previas, 1) << qPrintable(mensagens.last());
    const TabelaPivot &t = *tela->qryResumoTipoFatura;
    ASSERT_EQ(t.colunas().size(), 1 + 31 + 1);
    EXPECT_EQ(t.colunas().last(), QStringLiteral("Total"));
    ASSERT_EQ(t.linhas(), 2);
    // Rows are ordered by name, so ADESÃO is row 0 and MENSALIDADE row 1, with 10 + 25 = 35 in its
    // Total.
    EXPECT_EQ(t.valor(1, QStringLiteral("nmTipoFatura")).toString(), QStringLiteral("MENSALIDADE"));
    EXPECT_DOUBLE_EQ(t.valor(1, QStringLiteral("Total")).toDouble(), 35.0);
    EXPECT_DOUBLE_EQ(t.valor(1, QStringLiteral("31/03/2024")).toDouble(), 25.0);
    // One row per branch with receipts: LOJA CENTRO and LOJA PRAIA.
    EXPECT_EQ(tela->qryRelatorio->linhas(), 2);
    // the preview shows a heading per day and Total, and the values under them
    for (const char *t : {"01/03/2024", "15/03/2024", "31/03/2024", "Total", "MENSALIDADE", "35,00", "LOJA PRAIA"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
}

// Produces the workbook twice from one screen, a yearly run and then a comparative of one day, and
// checks titles, headings, values, totals and two cell formats.
TEST_F(ReceitaRegionalTela, WorkbookSheetsHeadingsTotalsAndComparative)
{
    fatura(2, 100, QStringLiteral("2022-05-01 08:00"), 9100, 10);
    fatura(2, 300, QStringLiteral("2024-03-10 08:00"), 9100, 10);
    escolhe(tela->cbbFluxo, 2);
    periodo("01/01/2022", "31/12/2024");
    tela->btnExcel->click();
    ASSERT_FALSE(xlsx.isEmpty()) << qPrintable(mensagens.last());
    QStringList l = planilha();
    // Three sheets with at least nine rows each, as the heading lines stand above the table.
    ASSERT_GE(l.size(), 3 * 9) << l.join('\n').toStdString();
    // The title fills the first cell, and the four bars are the empty rest of a table of five
    // columns: REGIONAL, FILIAL and three years.
    EXPECT_TRUE(l.contains(QStringLiteral("Regional Filial#RECEITA REGIONAL||||")));
    EXPECT_TRUE(l.contains(QStringLiteral("Regional Filial#Tipos de Fatura: TODOS OS TIPOS DE FATURA||||")));
    EXPECT_TRUE(l.contains(QStringLiteral("Regional Filial#REGIONAL|FILIAL|2022|2023|2024")));
    // 2023 had no receipts and is written as 0, where the pivot itself holds null.
    EXPECT_TRUE(l.contains(QStringLiteral("Regional Filial#NORTE|LOJA CENTRO|100|0|300")));
    EXPECT_TRUE(l.contains(QStringLiteral("Regional Filial#TOTAL||100|0|300")));
    EXPECT_TRUE(l.contains(QStringLiteral("Tipo Fatura#TIPO FATURA|2022|2023|2024")));
    EXPECT_TRUE(l.contains(QStringLiteral("Forma Pagamento#MENSALIDADE|Espécie|100|0|300")));

    // comparative of one day: the day, the same day a year before and the change; the totals 300 against 0
    escolhe(tela->cbbFluxo, 0);
    periodo("10/03/2024", "10/03/2024");
    escolhe(tela->cbbComparativo, 1);
    EXPECT_FALSE(tela->btnVisualiza->isEnabled());
    // Cleared so that the check after the click proves a second workbook was made and does not
    // pass on the path of the first.
    xlsx.clear();
    tela->btnExcel->click();
    ASSERT_FALSE(xlsx.isEmpty()) << qPrintable(mensagens.last());
    // The extra lines run after the listing loop, in the same script, and so can use wb. Cell
    // values carry no formatting, hence the separate look at a font colour and a border.
    l = planilha(QStringLiteral("ws = wb['Tipo Fatura']\nprint('cor#' + str(ws['D13'].font.color.rgb) + '|' + str(ws['B11'].border.left.style))\n"));
    EXPECT_TRUE(l.contains(QStringLiteral("Tipo Fatura#TIPO FATURA|10/03/2024|2023/03/10|VS %"))) << l.join('\n').toStdString();
    // 300 against nothing a year before gives 100, the rule for a previous value of zero. The
    // total row applies the rule to the summed values instead of adding up percentages.
    EXPECT_TRUE(l.contains(QStringLiteral("Tipo Fatura#MENSALIDADE|300|0|100")));
    EXPECT_TRUE(l.contains(QStringLiteral("Tipo Fatura#TOTAL|300|0|100")));
    // The colour is in alpha, red, green, blue order, so FF0000FF is opaque blue.
    EXPECT_TRUE(l.contains(QStringLiteral("cor#FF0000FF|thin")));
}

TEST_F(ReceitaRegionalTela, CouponAndFirstRevenueScreens)
{
    fatura(2, 10, QStringLiteral("2024-03-31 23:00"), 9100, 10, 500, QStringLiteral("03/2024"));
    auto *cupom = new TfrmImpCupomPromocao2021;
    cupom->show();
    // The field may hold the separators of its date format, so what is not a digit is removed
    // before testing for emptiness. Unlike the flow screen, this one opens without dates.
    EXPECT_TRUE(cupom->EdtDtIni->text().remove(QRegularExpression(QStringLiteral("[^0-9]"))).isEmpty());
    cupom->btnVisualizar->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("A Data Inicial digitada é inválida!"));
    cupom->EdtDtIni->setText(QStringLiteral("01/03/2024"));
    cupom->EdtDtFim->setText(QStringLiteral("31/03/2024"));
    cupom->btnVisualizar->click();
    // The earlier click without dates was refused, so this is the first preview.
    ASSERT_EQ(previas, 1) << qPrintable(mensagens.last());
    EXPECT_TRUE(texto.contains(QStringLiteral("TITULAR UM"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Espécie")));
    delete cupom;

    // the first screen: receipts plus the chosen account's postings, per regional
    sql(QStringLiteral(
        "insert into dbNERVAL.vkdCONTAANALITICA (idCLASSIFICACAO, cdCLASSIFICACAO, nmCLASSIFICACAO, flExibeReceitaTessar)"
        " values (501, '3.1.01', 'RECEITA AVULSA', true), (502, '1.1.01', 'CAIXA', false);"
        "insert into dbNERVAL.vkdEVENTO (idEVENTO, cdEVENTO, nmEVENTO) values (1, 'E1', 'EVENTO');"
        "insert into dbNERVAL.vkdFilial (idFilial, nmFilial) values (11, 'LOJA PRAIA');"
        "insert into dbNERVAL.vkdLANCAMENTO (idEVENTO, idCONTADEBITO, idCONTACREDITO, idFilial, idFilialEfetiva,"
        " dsHistorico, vlLANCAMENTO, dtLANCAMENTO, idFilialOrigem, idUsuarioLancamento, dtEFETIVACAO) values"
        " (1, 502, 501, 11, 11, 'A', 300, '2024-03-03', 11, 9100, '2024-03-03')"));
    auto *antiga = new TfrmImpReceitasRegional;
    antiga->show();
    // Two accounts are inserted and one is offered: 502 has flExibeReceitaTessar false and stays
    // off the list.
    ASSERT_EQ(antiga->clbContas->count(), 1);
    antiga->clbContas->item(0)->setCheckState(Qt::Checked);
    antiga->btnVisualiza->click();
    // The counter runs on from the coupon's preview, so 2 means one preview for this screen.
    ASSERT_EQ(previas, 2) << qPrintable(mensagens.last());
    for (const char *t : {"LOJA CENTRO", "10,00", "LOJA PRAIA", "300,00", "RECEITA AVULSA"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    delete antiga;
}

// The demo's receipts of two days ago on contract 10002: each settling user gives its payment type, the
// desk's cheque is shared between its two invoices, the negotiated invoice is left out, and the day's rows
// add up to the money the shown invoices received.
class ReceitaRegionalDemo : public DbTest {};

TEST_F(ReceitaRegionalDemo, DemoReceiptsByPaymentType)
{
    auto &t = *this;
    // Runs the project's own seed instead of the fixture above, so the demo data is what is being
    // checked here.
    db::Migrator(t.ownerConnection()).seed({{QStringLiteral("ADMIN_SENHA_MD5"), QStringLiteral("0")}});
    // Ordering by value gives the types a fixed sequence: three desk invoices, then debit 7,
    // boleto 18 and recurrence 11.
    EXPECT_EQ(t.ownerValue(QStringLiteral(
                  "select string_agg(T.idTipo::text, ',' order by F.vlFatura)"
                  "  from cntFatura F join fnTipoPagamentoFaturas(array(select idFatura from cntFatura"
                  "                                                     where cdReferencia = 'RR-DEMO')) T"
                  "    on T.idFatura = F.idFatura")).toString(),
              QStringLiteral("1,1,1,7,18,11"));
    t.entraComo(9500, QStringLiteral("demo.receita"), {109000032});
    t.sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (9500, 1)"));
    db::Query q;
    // Packs three sums into one text. The first two fall back to 0 when their type has no rows;
    // the last has no fallback, so a day without receipts makes the whole text null. The period is
    // counted from today, as are the demo's receipts.
    q.setSQL(QStringLiteral("select coalesce(sum(Total) filter (where nmTipoPagamento = 'CHEQUE'), 0) || '|' ||"
                            "       coalesce(sum(Total) filter (where nmTipoPagamento = 'Boleto'), 0) || '|' || sum(Total)"
                            "  from fnReceitaRegional(1, 1, current_date - 2, current_date - 2, 0, '{}', '{}', '{}',"
                            "                         '{}', '{}', '{}', '{}')"));
    q.open();
    // Works out the money received straight from the invoices, apart from the report's function,
    // and leaves out hidden invoice types and negotiated invoices. The 30 of the cheque and the 80
    // of the boleto are fixed by the demo data.
    const QString esperado = t.ownerValue(QStringLiteral(
        "select '30.00|80.00|' || sum(F.vlPago) from cntFatura F join cntTipoFatura TF on TF.idTipoFatura = F.idTipoFatura"
        " where F.dtPago >= current_date - 2 and F.dtPago < current_date - 1 and F.idFilialBaixa = 1"
        "   and TF.flExibirReceitaTessar"
        "   and not exists (select 1 from cntFaturaNegociacao N where N.idFatura = F.idFatura)")).toString();
    // Without receipts that day both texts would be null, read as empty, and compare as equal.
    // This check keeps the test from passing on nothing.
    EXPECT_FALSE(esperado.isEmpty());
    EXPECT_EQ(q.field(0).value().toString(), esperado);
}
