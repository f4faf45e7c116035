// The contract window's billing: the launch rights and period checks, the boleto refusals, the
// adhesion invoice, the receipt with the value in words, the card-fee reversal, the adhesion spread and
// the history dialog, through the window's own widgets where they have them.
#include "billing/debito/DebitoAutomatico.h"
#include "contracts/cobranca/CobrancaContrato.h"
#include "contracts/cobranca/ConexoesCobranca.h"
#include "contracts/cobranca/frmAlteracaoAdesao.h"
#include "contracts/cobranca/frmEstornoCartao.h"
#include "contracts/cobranca/frmHistoricoCobranca.h"
#include "contracts/cobranca/frmHistoricoFaturaAdm.h"
#include "contracts/vendas/frmLocalizaPreContrato.h"
#include "contracts/cobranca/ReenvioTelemedicina.h"
#include "contracts/parceiros/Telemedicina.h"
#include "tests/support/Listas.h"
#include "tests/support/HttpTestServer.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "contracts/form/paginas/PaginaFaturas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/Pdf.h"
#include "tests/support/PgFixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace cobranca;
using testsupport::DbTest;

namespace {

// The seed that every test in this fixture starts from, and whose figures the expectations quote.
// Contract 501 (code 1001) is active and 502 (code 1002) is cancelled; both share payer 701 and
// branch 801, and neither has services yet. Service 601 is the only one with flUnico, at 90
// monthly and 30 adhesion; 602 has adhesion 20; 603 and 503 have adhesion 0. Changing a price here
// shifts totals far below, such as the 30 + 20 = 50.00 of the adhesion invoice.
const char *const kBaseCobranca = R"(
insert into tbgEstado (idEstado, nmEstado, sgEstado) values (901, 'São Paulo', 'SP');
insert into tbgCidade (idCidade, nmCidade, idEstado) values (911, 'CAMPINAS', 901);
insert into tbgBairro (idBairro, nmBairro, idCidade) values (921, 'CENTRO', 911);
insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) values (931, 'RUA A', '13010-000', 921);
insert into tbgEmpresa (idEmpresa, nmEmpresa, nmRazaoSocial, nmPlano, cdCNPJ) values
    (71, 'PLANO', 'PLANO DEMONSTRACAO LTDA', 'PLANO FAMILIA', '11222333000181');
insert into tbgFilial (idFilial, nmFilial, idEmpresa, idLogradouro, nnEndereco, cdTelefones) values
    (801, 'FILIAL CENTRO', 71, 931, '100', '1133334444');
insert into cntStatus (idStatus, nmStatus, flAtivo) values (1, 'ATIVO', true), (3, 'CANCELADO', false) on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) values (701, 'MARIA DA SILVA', '52998224725', true);
insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idFilial, idLogradouroCobra, nnEnderecoCobra,
                         dtAdesao, flGeraBoleto, flGeraDebito) values
    (501, 1001, 701, 1, 801, 931, '10', '2026-01-05', true, true),
    (502, 1002, 701, 3, 801, 931, '10', '2026-01-05', false, false);
insert into cntServico (idServico, dsServico, vlServico, vlAdesao, flUnico, flAtivo) values
    (601, 'PLANO FAMILIAR', 90, 30, true, true), (602, 'SEGURO', 10, 20, false, true),
    (603, 'REAJUSTE ANIVERSARIO', 5, 0, false, true), (503, 'CARTAO', 10, 0, false, true);
update cntServico set flLancamentoAniversario = true where idServico = 603;
)";

// Shared ground for the billing tests: it loads the seed, logs a user in and offers short helpers
// that write invoices and services or read back a single value. The helpers go through the owner's
// access rather than through the code under test, so a test can set up and inspect rows without
// depending on the functions it is checking.
class CobrancaContrato : public DbTest {
protected:
    // The order matters: the base fixture's setup comes first, then the seed, then the login.
    // Tests that need other rights call entraComo again with their own user and permission list,
    // which replaces this one for the rest of that test.
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QString::fromUtf8(kBaseCobranca));
        // User 9001 and the name COBRANCA come back in expectations: 9001 as the person who
        // settles an invoice and as the author of a history row, COBRANCA as the name shown in
        // lists.
        entraComo(9001, QStringLiteral("COBRANCA"),
                  {102031000, 102031010, 102031013, 102031006, 102031015, 193000001, 193000002, 193000005});
    }
    // Writes one invoice directly and returns its id. The default type 2 is the monthly invoice;
    // type 14 is used below for adhesions and type 3 for card fees. An empty pago leaves the
    // invoice open, while any other text becomes the amount paid, which may differ from valor: the
    // receipt test pays 40.50 of an invoice of 90.
    int fatura(int idContrato, const QString &ref, const QDate &venc, const QString &valor, int tipo = 2,
               const QString &pago = QString())
    {
        // The flag flPlano is derived from the type, true just for type 2. Amounts travel as text
        // and are cast to numeric, so "40.50" stays exact. coalesce and nullif treat a null and an
        // empty pago alike, leaving both dtPago and vlPago null. A paid invoice gets the
        // database's current_date, so a test that checks the payment date has to work it out from
        // today instead of writing it down.
        return ownerValue(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura,"
                                         " flPlano, dtPago, vlPago) values (:c, :r, :d, :v::numeric, :t, :t = 2,"
                                         " case when coalesce(:p, '') = '' then null else current_date end, nullif(:p, '')::numeric)"
                                         " returning idFatura"),
                          {{QStringLiteral("c"), idContrato}, {QStringLiteral("r"), ref}, {QStringLiteral("d"), venc},
                           {QStringLiteral("v"), valor}, {QStringLiteral("t"), tipo}, {QStringLiteral("p"), pago}})
            .toInt();
    }
    // Inserts one row per id without removing repeats, so passing the same id twice gives the
    // contract that service twice. The adhesion test depends on this with {601, 601}.
    void servicos(int idContrato, const QList<int> &ids)
    {
        for (int id : ids)
            sql(QStringLiteral("insert into cntServicoContrato (idContrato, idServico) values (%1, %2)").arg(idContrato).arg(id));
    }
    // Reads the first value of a query as text. Callers join several columns into one string in
    // the SQL, so a single comparison covers the whole row and a failure prints all of it.
    QString texto(const QString &s) { return ownerValue(s).toString(); }
    // Meant for counts: a null or non-numeric result also turns into 0, so a query that can return
    // null would look the same as a real zero.
    int n(const QString &s) { return ownerValue(s).toInt(); }
    // Collects the messages shown to the user during the test. It accumulates, so a test that
    // compares the whole list has to clear it just before the step it examines.
    testsupport::MessageRecorder msgs;
};

} // namespace

// Follows a launch through its gates in order: whether the user may launch at all, whether the
// contract accepts it, which months are proposed, and whether launching is held to the months
// after the last paid invoice.
TEST_F(CobrancaContrato, LaunchRightsAndRefusals)
{
    TSessaoUsuario s;
    // Permission 102031010 gives the plain right and 102031023 the restricted one. Holding both
    // still counts as restricted, so the wider right does not lift the restriction. A denial of
    // 102031010 takes the right away even from someone who holds 102031023, yet restrito stays
    // true, so callers must look at pode before relying on restrito.
    const struct { QStringList permissoes, negacoes; bool pode, restrito; } casos[] = {
        {{"102031010"}, {}, true, false},
        {{"102031023"}, {}, true, true},
        {{"102031010", "102031023"}, {}, true, true},
        {{"102031023"}, {"102031010"}, false, true},
        {{}, {}, false, false},
    };
    for (const auto &c : casos) {
        s.Permissoes = c.permissoes;
        s.Negacoes = c.negacoes;
        const DireitoLancamento d = DireitoDeLancar(s);
        EXPECT_EQ(d.pode, c.pode) << c.permissoes.join(',').toStdString();
        EXPECT_EQ(d.restrito, c.restrito) << c.permissoes.join(',').toStdString();
    }
    // Loaded before the contract has any service. The same object is passed again after the
    // services are inserted and the answer changes, which shows that the service check looks at
    // the current rows and not at what was loaded here.
    ContratoCobranca c = LeContrato(501);
    EXPECT_EQ(RecusaLancamento(c, false),
              QStringLiteral("Este contrato não possui serviços! Você deve cadastrá-los na aba 'Serviços do Contrato'."));
    servicos(501, {601, 603});
    EXPECT_EQ(RecusaLancamento(c, false), QString());
    // Service 603 carries flLancamentoAniversario. With the second argument false the contract
    // passed just above; with true the same contract is refused because of that service.
    EXPECT_EQ(RecusaLancamento(c, true), QStringLiteral("Este contrato possui produto de reajuste no mês da adesão."
                                                        " Solicite o lançamento ao CPD QUIETARA."));
    // Contract 502 is cancelled and also has no services at this point. Getting the status message
    // shows that the status is checked before the services.
    EXPECT_EQ(RecusaLancamento(LeContrato(502), true),
              QStringLiteral("Usuário sem permissão para lançar faturas para este contrato porque ele está Cancelado."));

    // Proposed months: restricted without invoices from today's month to December; unrestricted from the
    // adhesion typed, today when it is not a date; restricted after the last monthly invoice.
    const QDate hoje(2026, 5, 20);
    QDate ini, fim;
    // The start is today itself, not the first of the month, while the end is the first day of
    // December of the same year: 20/05/2026 gives 20/05/2026 to 01/12/2026.
    MesesPropostos(c, true, {}, hoje, ini, fim);
    EXPECT_EQ(ini, hoje);
    EXPECT_EQ(fim, QDate(2026, 12, 1));
    // 31 February cannot be parsed, so the start falls back to today. fim still holds 01/12/2026
    // from the previous call, so the invalid date expected below also proves that the function
    // clears its output when it proposes no end.
    MesesPropostos(c, false, QStringLiteral("31/02/2026"), hoje, ini, fim);
    EXPECT_EQ(ini, hoje);
    EXPECT_FALSE(fim.isValid());
    MesesPropostos(c, false, QStringLiteral("05/01/2026"), hoje, ini, fim);
    EXPECT_EQ(ini, QDate(2026, 1, 5));
    // From here on the contract has a monthly invoice due 05/07/2026, so the restricted proposal
    // moves from today to one month after that due date, keeping the day: 05/08/2026.
    fatura(501, QStringLiteral("07/2026"), QDate(2026, 7, 5), QStringLiteral("90"));
    MesesPropostos(c, true, {}, hoje, ini, fim);
    EXPECT_EQ(ini, QDate(2026, 8, 5));

    // After the last paid one, unless the branch's period holds today (both dates empty do) or the user may.
    s.Permissoes = {};
    EXPECT_TRUE(AposUltimaPaga(801, s));
    // A period that starts tomorrow and has no end does not hold today, so the rule of launching
    // after the last paid invoice still applies.
    sql("insert into cntFaturaFilialAposUltimaPaga (idFilial, dtInicio, dtFinal) values (801, now() + interval '1 day', null)");
    EXPECT_TRUE(AposUltimaPaga(801, s));
    // With both dates null the period is open on both sides and holds today. The row for tomorrow
    // is still in the table, so one matching row for the branch is enough to lift the rule.
    sql("insert into cntFaturaFilialAposUltimaPaga (idFilial) values (801)");
    EXPECT_FALSE(AposUltimaPaga(801, s));
    // Branch 999 has no period row at all, so the false below can come only from the permission.
    s.Permissoes = {QStringLiteral("109000244")};
    EXPECT_FALSE(AposUltimaPaga(999, s));
}

// Each of the three channels (debit, boleto, recurrence) is checked against the invoices of a
// window of references. A check returns true only when what is stored for the channel agrees with
// the invoices, and a window with nothing stored counts as not agreeing. The tests move one value
// at a time to show which side of the comparison matters.
TEST_F(CobrancaContrato, PeriodChecksCompareWhatIsStored)
{
    const ContratoCobranca c = LeContrato(501);
    const int f1 = fatura(501, QStringLiteral("03/2027"), QDate(2027, 3, 5), QStringLiteral("90"));
    const int f2 = fatura(501, QStringLiteral("04/2027"), QDate(2027, 4, 5), QStringLiteral("90"));
    fatura(501, QStringLiteral("06/2027"), QDate(2027, 6, 5), QStringLiteral("90"));   // outside the window
    // The window is given as month references and takes in both ends: 03/2027 and 04/2027 are
    // inside, and 06/2027 is left without any charge so that it would spoil the results if it were
    // counted.
    const QString ini = QStringLiteral("03/2027"), fim = QStringLiteral("04/2027");
    // Nothing of a channel counts as changed.
    EXPECT_FALSE(ConfereBoletosDoPeriodo(c, ini, fim));
    EXPECT_FALSE(ConfereDebitosDoPeriodo(c, ini, fim));
    EXPECT_FALSE(ConfereRecorrenciasDoPeriodo(c, ini, fim));

    QString msg;
    // Debits are created through the real generator, so the stored values are the ones the check
    // will meet in use. Both invoices need one, as the check below is expected to agree for the
    // whole window.
    for (int f : {f1, f2})
        ASSERT_TRUE(billing::GeraDebitoAutomatico(billing::DebitoBradesco, f, true, QStringLiteral("52998224725"), {}, {},
                                                  {}, 801, QStringLiteral("DEBITO ADM BRADESCO"), msg))
            << msg.toStdString();
    EXPECT_TRUE(ConfereDebitosDoPeriodo(c, ini, fim));
    // Only the invoice changes, from 90 to 95; its debit keeps the 90 it was created with, and
    // that one difference makes the whole window disagree. The 95 stays for the rest of the test,
    // which is why the boleto and the recurrence of this invoice are written with 95.
    sql(QStringLiteral("update cntFatura set vlFatura = 95 where idFatura = %1").arg(f2));
    EXPECT_FALSE(ConfereDebitosDoPeriodo(c, ini, fim));
    // One differing debit cancels every debit of the window.
    CancelaDebitosDoPeriodo(c, ini, fim);
    // Only the debit of 04/2027 differed, yet the one of 03/2027, which still agreed, is gone as
    // well.
    EXPECT_EQ(n("select count(*) from braDebito"), 0);

    // The boleto as stored against the contract's payer, address, value and due date.
    sql(QStringLiteral("insert into braBoleto (idFatura, nnNossoNumero, dtEmissao, dtVencimento, vlDocumento, nmSacado,"
                       " cdCPFSacado, nnEnderecoSacado, nmEnderecoSacado, nmBairroSacado, nmCidadeSacado) values"
                       " (%1, '1', now(), '2027-03-05', 90, 'MARIA DA SILVA', '52998224725', '10', 'RUA A', 'CENTRO', 'CAMPINAS'),"
                       " (%2, '2', now(), '2027-04-05', 95, 'MARIA DA SILVA', '52998224725', '10', 'RUA A', 'CENTRO', 'CAMPINAS')")
            .arg(f1)
            .arg(f2));
    EXPECT_TRUE(ConfereBoletosDoPeriodo(c, ini, fim));
    // A copy of the contract with house number 11 instead of 10, while the database and the
    // boletos stay untouched. The check turns false, so the address is taken from the object
    // passed in and not read again from the contract's row.
    ContratoCobranca outroNumero = c;
    outroNumero.nnEnderecoCobra = QStringLiteral("11");
    EXPECT_FALSE(ConfereBoletosDoPeriodo(outroNumero, ini, fim));

    // Recurrences: their value against the invoice's.
    sql(QStringLiteral("insert into cntRecorrencia (idRecorrencia, idContrato, vlRecorrencia, cdNumeroCartao) overriding system value"
                       " values (1, 501, 90, 'PEND'), (2, 501, 95, 'PEND');"
                       " insert into cntFaturaRecorrencia (idFatura, idRecorrencia) values (%1, 1), (%2, 2)")
            .arg(f1)
            .arg(f2));
    EXPECT_TRUE(ConfereRecorrenciasDoPeriodo(c, ini, fim));
    // Now the recurrence moves, from 95 to 80, and the invoice stays at 95. Together with the
    // debit case this shows that a change on either side is noticed.
    sql("update cntRecorrencia set vlRecorrencia = 80 where idRecorrencia = 2");
    EXPECT_FALSE(ConfereRecorrenciasDoPeriodo(c, ini, fim));
    // Every active recurrence of the window is cancelled, not only the first.
    entraComo(9002, QStringLiteral("RECORRENCIA"), {102031010, 193000004});
    CancelaRecorrenciasDoPeriodo(c, ini, fim);
    EXPECT_EQ(n("select count(*) from cntRecorrencia where dtCancelado is null"), 0);
}

// The refusals are decided from the invoices loaded, the bank and a moment passed in. Since the
// moment is a parameter, the test can fix today as 05/03/2027 and does not age.
TEST_F(CobrancaContrato, BoletoRefusals)
{
    const QDateTime agora(QDate(2027, 3, 5), QTime(10, 0));
    const int hoje = fatura(501, QStringLiteral("03/2027"), QDate(2027, 3, 5), QStringLiteral("90"));
    // Due five days after the fixed today, so the due date cannot be what refuses it; the type 14
    // is the only reason left.
    const int adesao = fatura(501, QStringLiteral("001"), QDate(2027, 3, 10), QStringLiteral("50"), 14);
    const int antigo = fatura(501, QStringLiteral("04/2016"), QDate(2016, 4, 5), QStringLiteral("90"));
    sql(QStringLiteral("insert into braBoleto (idFatura, nnNossoNumero, dtEmissao) values (%1, '77', now())").arg(antigo));
    const QString tentativa = QStringLiteral("Tentativa inválida! Para gerar pagamentos a mensalidade deve ter um"
                                             " vencimento maior do que a data de hoje!");
    // Bank 2 accepts an invoice due on the same day, while bank 9 asks for a later one. An empty
    // selection gets the due-date message rather than one of its own. A default mensagem means no
    // refusal, since a null and an empty QString compare equal.
    const struct { const char *caso; QList<int> faturas; int banco; QString mensagem; } casos[] = {
        {"due today, bank 2", {hoje}, 2, {}},
        {"due today, bank 9", {hoje}, 9, tentativa},
        {"nothing ticked", {}, 2, tentativa},
        {"an adhesion among them", {hoje, adesao}, 2, QStringLiteral("Boleto é permitido apenas para mensalidades!")},
        // An old boleto of 2016 does not block; its month is long past.
        {"a boleto of 2016", {antigo}, 2, tentativa},
    };
    for (const auto &c : casos)
        EXPECT_EQ(RecusaGerarBoletos(LeFaturas(c.faturas), c.banco, agora), c.mensagem) << c.caso;
    // This boleto has to come after the table, whose first case needs the same invoice with none.
    // The call that passed there for bank 2 is now refused, and only the start of the message is
    // compared because the text goes on after it.
    sql(QStringLiteral("insert into braBoleto (idFatura, nnNossoNumero, dtEmissao) values (%1, '78', now())").arg(hoje));
    EXPECT_TRUE(RecusaGerarBoletos(LeFaturas({hoje}), 2, agora).startsWith(QStringLiteral("Já existe boleto lançado")));
    // Rows without a boleto are not sent to the dispatcher (it would receive bank 0).
    EXPECT_EQ(CancelaBoletos(LeFaturas({adesao})), 0);
}

// Launches adhesion invoices for a plain contract and then for one with an agreement, where the
// single plan's adhesion is taken off the total. The agreement cases reuse contract 502, so
// between them the earlier invoice is marked as excluded and the services are deleted; without
// that the cases would mix.
TEST_F(CobrancaContrato, AdhesionInvoice)
{
    sql("update segUsuario set idFilial = 801 where idPessoa = 9001");   // the contracts' branch
    const QDate hoje(2027, 3, 5);
    const QDateTime agora(hoje, QTime(9, 30));
    ContratoCobranca c = LeContrato(501);
    // The contract was loaded with no services and the call is refused. The same object succeeds
    // after the insert below, so the services are read when the invoice is launched.
    EXPECT_EQ(LancaFaturaAdesao(c, false, hoje, agora, 801).erro,
              QStringLiteral("Inclua pelo menos um Serviço antes de lançar a Fatura de Adesão!"));
    servicos(501, {601, 602});
    ResultadoAdesao r = LancaFaturaAdesao(c, false, hoje, agora, 801);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    // The total adds the adhesion prices, 30 + 20 = 50.00, and not the monthly ones. The invoice
    // is due on the day passed as hoje, stays open, and does not count as a plan invoice.
    EXPECT_EQ(texto(QStringLiteral("select concat_ws('|', cdReferencia, idTipoFatura, vlFatura, dtVencimento::date,"
                                   " coalesce(dtPago::text, 'aberta'), flPlano::text) from cntFatura where idFatura = %1").arg(r.idFatura)),
              QStringLiteral("001|14|50.00|2027-03-05|aberta|false"));
    // One line per service, each at its adhesion price, so the lines add up to the invoice's
    // 50.00.
    EXPECT_EQ(texto(QStringLiteral("select string_agg(idServico || '=' || vlServico, ' ' order by idServico)"
                                   " from cntServicoFatura where idFatura = %1").arg(r.idFatura)),
              QStringLiteral("601=30.00 602=20.00"));

    // An agreement contract whose only adhesion is its single plan's: born settled at 0 by the user.
    sql("insert into cntConvenioEmpresa (idConvenioEmpresa, idPessoa) overriding system value"
        " select 5, min(idPessoa) from tbgPessoa;"
        "update cntContrato set idConvenioEmpresa = 5 where idContrato = 502");
    // The plan is inserted twice on purpose. It still counts as a single plan and enters the total
    // once: 30 minus the plan's 30 gives 0. Counted twice it would leave 60 - 30 = 30, and the
    // invoice would not be born settled.
    servicos(502, {601, 601});
    // Contract 502 is cancelled, and the adhesion still goes through: this function does not apply
    // the status refusal of RecusaLancamento.
    c = LeContrato(502);
    r = LancaFaturaAdesao(c, false, hoje, agora, 801);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    // The settlement uses the moment passed as agora, 09:30, and not the database clock, together
    // with the logged-in user and branch 801. vlPago is 0.00 rather than null, which marks the
    // invoice as paid.
    EXPECT_EQ(texto(QStringLiteral("select concat_ws('|', vlFatura, vlPago, dtPago, idPessoaBaixa, idFilialBaixa)"
                                   " from cntFatura where idFatura = %1").arg(r.idFatura)),
              QStringLiteral("0.00|0.00|2027-03-05 09:30:00|9001|801"));
    // The duplicated service gets one line, at its price after the subtraction.
    EXPECT_EQ(texto(QStringLiteral("select string_agg(idServico || '=' || vlServico, ' ') from cntServicoFatura"
                                   " where idFatura = %1").arg(r.idFatura)),
              QStringLiteral("601=0.00"));

    // An agreement contract whose adhesion total is 0 already: nothing subtracted, value 0, left open.
    sql("update cntFatura set flExcluida = true where idContrato = 502; delete from cntServicoContrato where idContrato = 502;"
        "update cntServico set vlAdesao = 0 where idServico = 601");
    // Both services now have adhesion 0, so the total is already 0 before any subtraction.
    servicos(502, {601, 603});
    r = LancaFaturaAdesao(LeContrato(502), false, hoje, agora, 801);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    // The value is the same 0.00 as in the previous case, but every settlement column is null. A
    // zero value alone does not settle the invoice; the subtraction that brings it down to zero
    // does.
    EXPECT_EQ(texto(QStringLiteral("select concat_ws('|', vlFatura, coalesce(vlPago::text, '-'), coalesce(dtPago::text, 'aberta'),"
                                   " coalesce(idPessoaBaixa::text, '-')) from cntFatura where idFatura = %1").arg(r.idFatura)),
              QStringLiteral("0.00|-|aberta|-"));
    sql("update cntServico set vlAdesao = 30 where idServico = 601");

    // An agreement contract without a single plan gets a message, and nothing is written.
    sql("delete from cntServicoContrato where idContrato = 502; update cntFatura set flExcluida = true where idContrato = 502");
    // Service 602 has adhesion 20 but lacks flUnico, so the agreement finds no plan whose adhesion
    // it could take off.
    servicos(502, {602});
    r = LancaFaturaAdesao(LeContrato(502), false, hoje, agora, 801);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.startsWith(QStringLiteral("O contrato tem convênio mas não tem um único plano")));
    // The earlier invoices of 502 are all marked as excluded, so a row counted here could only
    // come from the refused call.
    EXPECT_EQ(n("select count(*) from cntFatura where idContrato = 502 and not flExcluida"), 0);
}

// Covers the receipt from selection to paper: MontaRecibo validates the invoices and builds the
// list of references, PreparaRecibo fills the report, and the exported PDF is read back as text.
TEST_F(CobrancaContrato, ReceiptOfPaidInvoicesWithTheValueInWords)
{
    const int a = fatura(501, QStringLiteral("03/2027"), QDate(2027, 3, 5), QStringLiteral("90"), 2, QStringLiteral("90"));
    // Paid with 40.50 out of 90, so that the receipt's total tells paid amounts and invoice values
    // apart.
    const int b = fatura(501, QStringLiteral("04/2027"), QDate(2027, 4, 5), QStringLiteral("90"), 2, QStringLiteral("40.50"));
    const int aberta = fatura(501, QStringLiteral("05/2027"), QDate(2027, 5, 5), QStringLiteral("90"));
    // One open invoice among the selected ones refuses the whole receipt, even though the other is
    // paid.
    EXPECT_EQ(MontaRecibo(LeFaturas({a, aberta})).erro, QStringLiteral("Você deve selecionar apenas faturas pagas!"));
    EXPECT_EQ(MontaRecibo({}).erro, QStringLiteral("Selecione no mínimo uma parcela para poder imprimir o seu recibo!"));
    const DadosRecibo d = MontaRecibo(LeFaturas({a, b}));
    // The helper records payments on the current date, so the expected text is built from today as
    // well.
    const QString pagoEm = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(d.cdRefPagas, QStringLiteral("03/2027 Pago Em %1, 04/2027 Pago Em %1").arg(pagoEm));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("recibo.pdf"));
    // Builds a new report on each call, so a plan name changed in the database between calls
    // reaches the page. The file is overwritten each time. simplified() turns line breaks and runs
    // of spaces into single spaces; without it a phrase that wraps in the PDF would not match.
    const auto imprime = [&] {
        report::Report r;
        PreparaRecibo(r, 501, d.cdRefPagas, d.idFaturas);
        EXPECT_GT(r.exportPdf(pdf), 0);
        return testsupport::pdfText(pdf).simplified();
    };
    const QString t = imprime();
    EXPECT_TRUE(t.contains(QStringLiteral("RECIBO DE PAGAMENTO"))) << t.toStdString();
    // The sum of what was paid: 90 + 40.50 = 130.50. Adding the invoice values would give 180.
    EXPECT_TRUE(t.contains(QStringLiteral("130,50"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("cento e trinta reais e cinquenta centavos"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("MARIA DA SILVA"))) << t.toStdString();
    // The plan's name reads once as a plan, whether or not it starts with the word.
    struct Plano { const char *nome; const char *lido; };
    // The first two names already start with the word, in capitals and in mixed case, and are
    // printed as they are; only the third gets "plano" put before it. So the test for the word has
    // to ignore case.
    for (const Plano &p : {Plano{"PLANO FAMILIA", "pagamento do PLANO FAMILIA, contrato"},
                           Plano{"Plano Tessar Família", "pagamento do Plano Tessar Família, contrato"},
                           Plano{"Tessar Família", "pagamento do plano Tessar Família, contrato"}}) {
        db::Query up(&ownerConnection());
        up.setSQL(QStringLiteral("update tbgEmpresa set nmPlano = :n where idEmpresa = 71"));
        up.bind(QStringLiteral("n"), QString::fromUtf8(p.nome));
        up.execSQL();
        const QString lido = imprime();
        EXPECT_TRUE(lido.contains(QString::fromUtf8(p.lido))) << p.nome << ": " << lido.toStdString();
        // Compared without regard to case, since a doubled word could also come out as "plano
        // PLANO".
        EXPECT_FALSE(lido.contains(QStringLiteral("plano plano"), Qt::CaseInsensitive)) << p.nome;
    }
}

// Reversing a card undoes its fee according to the invoice that carries it: a fee line inside a
// monthly invoice is taken out, an invoice made only of the fee is marked as excluded, and one
// shared by two cards is lowered. The real dialog is driven for each card.
TEST_F(CobrancaContrato, CardReversalTakesTheFeeBack)
{
    // A paid monthly invoice of 80.00 carrying a card fee line of 10.00, and a separate fee invoice.
    const int mensal = fatura(501, QStringLiteral("03/2027"), QDate(2027, 3, 5), QStringLiteral("80"), 2, QStringLiteral("80"));
    // The lines add up to the invoice's 80: 70 for the plan and 10 for the card service 503, which
    // is the one the reversal must remove.
    sql(QStringLiteral("insert into cntServicoFatura (idFatura, idServico, vlServico) values (%1, 601, 70), (%1, 503, 10)").arg(mensal));
    const int taxa = fatura(501, QStringLiteral("CRT001"), QDate(2027, 3, 5), QStringLiteral("10"), 3);
    // A card request bills its own fee invoice paid at once: reversing the card takes it away too.
    const int taxaPaga = fatura(501, QStringLiteral("CRT002"), QDate(2027, 3, 5), QStringLiteral("10"), 3, QStringLiteral("10"));
    // Two cards on one fee invoice: the first reversal lowers it by one share and keeps it for the other.
    const int taxaDupla = fatura(501, QStringLiteral("CRT003"), QDate(2027, 3, 5), QStringLiteral("20"), 3, QStringLiteral("20"));
    // Card 1 hangs on the monthly invoice, 2 on the open fee, 3 on the paid fee, and 4 and 5 share
    // the fee of 20.
    sql(QStringLiteral("insert into cntCartao (idCartao, idContrato, idFatura) overriding system value values"
                       " (1, 501, %1), (2, 501, %2), (3, 501, %3), (4, 501, %4), (5, 501, %4)")
            .arg(mensal).arg(taxa).arg(taxaPaga).arg(taxaDupla));
    // Card 5 is left out on purpose: it is what keeps the shared fee invoice alive, and the one
    // card still expected at the end.
    for (int cartao : {1, 2, 3, 4}) {
        TfrmEstornoCartao d;
        d.idContrato = 501;
        d.cdContrato = 1001;
        // The handler has to be registered before exec(), which blocks until the dialog closes. An
        // ASSERT inside the lambda leaves only the lambda, not the test.
        testsupport::QuandoModal([cartao](QWidget *w) {
            auto *f = qobject_cast<TfrmEstornoCartao *>(w);
            ASSERT_NE(f, nullptr);
            // The card is found by the id kept in the first column's user data and not by its
            // position, since the list gets shorter as cards are reversed.
            for (int i = 0; i < f->LsvCartoes->topLevelItemCount(); ++i)
                if (f->LsvCartoes->topLevelItem(i)->data(0, Qt::UserRole).toInt() == cartao)
                    f->LsvCartoes->setCurrentItem(f->LsvCartoes->topLevelItem(i));
            f->btnEstorna->click();
        });
        d.exec();
    }
    // Value and amount paid both fall by the fee, 80 - 10 = 70, so the invoice stays fully paid
    // instead of showing an overpayment of 10.
    EXPECT_EQ(texto(QStringLiteral("select vlFatura || '/' || vlPago from cntFatura where idFatura = %1").arg(mensal)),
              QStringLiteral("70.00/70.00"));
    EXPECT_EQ(n(QStringLiteral("select count(*) from cntServicoFatura where idFatura = %1 and idServico = 503").arg(mensal)), 0);
    EXPECT_EQ(n(QStringLiteral("select count(*) from cntFatura where idFatura = %1 and flExcluida").arg(taxa)), 1);
    EXPECT_EQ(n(QStringLiteral("select count(*) from cntFatura where idFatura = %1 and flExcluida").arg(taxaPaga)), 1);
    // Of the 20 for two cards, one share of 10 is taken off both the value and the payment, and
    // the invoice is not excluded because card 5 still needs it.
    EXPECT_EQ(texto(QStringLiteral("select vlFatura || '/' || vlPago || '/' || flExcluida from cntFatura where idFatura = %1").arg(taxaDupla)),
              QStringLiteral("10.00/10.00/false"));
    EXPECT_EQ(n("select count(*) from cntCartao"), 1);
    EXPECT_EQ(msgs.texts().count(QStringLiteral("Operação Concluída!")), 4);
}

// ReparteAdesao divides a new adhesion total among services in proportion to their present values.
// Besides the exact parts, two rules are checked for each case: the parts add up to the total to
// the cent, and none is negative.
TEST_F(CobrancaContrato, AdhesionSpreadAddsUpAndStaysNonNegative)
{
    using util::Dinheiro;
    // In the first case each share is 33.33 and the last row takes the cent left over, 33.34. In
    // the second, 10 and 20 split 60 as 20 and 40. Values that are all zero offer no proportion,
    // so the total is split equally. In the last, 3 cents over 1, 1 and 0 give 1.5 each; rounding
    // both to 2 would make 4, so the single spare cent goes to the first row only.
    const struct { const char *caso; Dinheiro novo; QList<Dinheiro> valores; QList<Dinheiro> partes; } casos[] = {
        {"100 over three equal",
         Dinheiro::reais(100),
         {Dinheiro::reais(10), Dinheiro::reais(10), Dinheiro::reais(10)},
         {Dinheiro::centavos(3333), Dinheiro::centavos(3333), Dinheiro::centavos(3334)}},
        {"proportional", Dinheiro::reais(60), {Dinheiro::reais(10), Dinheiro::reais(20)}, {Dinheiro::reais(20), Dinheiro::reais(40)}},
        {"all zero", Dinheiro::reais(10), {Dinheiro(), Dinheiro()}, {Dinheiro::reais(5), Dinheiro::reais(5)}},
        // Half-even shares of 0.015 would leave -0.01 for the last row: spread by remainders instead.
        {"last row would go negative",
         Dinheiro::centavos(3),
         {Dinheiro::centavos(1), Dinheiro::centavos(1), Dinheiro()},
         {Dinheiro::centavos(2), Dinheiro::centavos(1), Dinheiro()}},
    };
    for (const auto &c : casos) {
        const QList<Dinheiro> p = ReparteAdesao(c.novo, c.valores);
        EXPECT_EQ(p, c.partes) << c.caso;
        // Starts at zero. The sum is checked on its own so that a mistake in the expected column
        // of the table cannot hide a lost cent.
        Dinheiro soma;
        for (const auto &x : p) {
            soma += x;
            EXPECT_GE(x, Dinheiro()) << c.caso;
        }
        EXPECT_EQ(soma, c.novo) << c.caso;
    }
}

TEST_F(CobrancaContrato, CollectionHistoryAndTheWindowsButtons)
{
    TfrmCadastroDeContrato f;
    f.show();
    // The contract is opened by setting its key directly, without the search, so the tabs are not
    // loaded from it and the invoice list has to be filled by hand further down.
    f.ChaveID = 501;
    // The history dialog refuses an impossible date and saves an empty one as none.
    for (const QString &data : {QStringLiteral("31/02/2027"), QString()}) {
        // A new dialog for each date: the first attempt must write nothing and the second must
        // write one row.
        TfrmEditaHistoricoCobranca d;
        d.idContrato = 501;
        d.mmoHistorico->setPlainText(QStringLiteral("Cliente promete pagar"));
        d.EdtDtAgendado->setText(data);
        d.btnSalvar->click();
    }
    EXPECT_EQ(msgs.texts().count(QStringLiteral("A daga digitada é inválida.")), 1);
    // A null in a chain of || makes the whole text null, hence the coalesce that shows a missing
    // date as "sem".
    EXPECT_EQ(texto("select dsHistoricoCobranca || '|' || coalesce(dtAgendado::text, 'sem') || '|' || idUsuario"
                    " from comHistoricoCobranca"),
              QStringLiteral("Cliente promete pagar|sem|9001"));
    QTreeWidget lista;
    MontaHistoricoCobranca(&lista, 501);
    ASSERT_EQ(lista.topLevelItemCount(), 1);
    // The cell holds one space, not an empty text, so a comparison with an empty string would
    // fail.
    EXPECT_EQ(lista.topLevelItem(0)->text(2), QStringLiteral(" "));
    EXPECT_EQ(lista.topLevelItem(0)->text(3), QStringLiteral("COBRANCA"));

    // The invoice page's buttons reach their actions: nothing ticked is refused with each one's message.
    QTreeWidget *lsv = ListaDeFaturas(&f);
    ASSERT_NE(lsv, nullptr);
    // The list is emptied and given one handmade row. What the actions need from it is the invoice
    // id in the first column's user data and the check mark. The row is ticked, but its invoice
    // has no boleto, debit or recurrence, and that is what leads to the refusals below.
    lsv->clear();
    const int fat = fatura(501, QStringLiteral("03/2027"), QDate(2027, 3, 5), QStringLiteral("90"));
    auto *it = new QTreeWidgetItem(lsv);
    it->setData(0, Qt::UserRole, fat);
    it->setCheckState(0, Qt::Checked);
    // Drops the message of the refused date, as the next comparison covers the whole list.
    msgs.clear();
    // click() does nothing on a disabled button, so each button is enabled first; otherwise the
    // test would see no message at all.
    f.TbsFaturas->btnCancelarBoletos->setEnabled(true);
    f.TbsFaturas->btnCancelarBoletos->click();
    f.TbsFaturas->btnCancelaDebitoAutomatico->setEnabled(true);
    f.TbsFaturas->btnCancelaDebitoAutomatico->click();
    f.TbsFaturas->btnCancelaRecorrencia->setEnabled(true);
    f.TbsFaturas->btnCancelaRecorrencia->click();
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("ERRO: Selecione os boletos que serão cancelados."),
                                         QStringLiteral("ERRO: Selecione os Débitos que serão cancelados."),
                                         QStringLiteral("Pagamento em recorrência não encontrado!")}));
    // A card-marked invoice whose recurrence stands: asked, then cancelled locally (no order yet).
    sql(QStringLiteral("insert into cntRecorrencia (idRecorrencia, idContrato, vlRecorrencia, cdNumeroCartao, dtInicio, dtFim)"
                       " overriding system value values (7, 501, 90, 'PEND', '2027-03-05', '2027-12-05');"
                       " insert into cntFaturaRecorrencia (idFatura, idRecorrencia) values (%1, 7)").arg(fat));
    // Logs in as another user whose list includes 109000017, which the fixture's user does not
    // have, before trying the cancellation.
    entraComo(9002, QStringLiteral("RECORRENCIA"), {102031000, 109000017});
    msgs.clear();
    f.TbsFaturas->btnCancelaRecorrencia->click();
    // Exactly two messages, in order: the question, which quotes the recurrence's start date, and
    // then the success. The size is asserted first because both are then read by index.
    ASSERT_EQ(msgs.messages.size(), 2);
    EXPECT_TRUE(msgs.messages[0].text.contains(QStringLiteral("   Dt. Início: 05/03/2027")));
    EXPECT_EQ(msgs.messages[1].text, QStringLiteral("Recorrência cancelada com sucesso!"));
    EXPECT_EQ(n("select count(*) from cntRecorrencia where dtCancelado is not null"), 1);
}

// "Gerar Boletos" on the invoice page tells what happened: the reason per invoice when the contract's bank
// has no agreement (an unknown bank, or one without its parameters), and the success when the boleto is made.
TEST_F(CobrancaContrato, GerarBoletosSaysWhatHappened)
{
    entraComo(9003, QStringLiteral("BOLETOS"), {102031000, 109000012, 192800001});
    sql("update segUsuario set idFilial = 801 where idPessoa = 9003");
    // Completes the seeded contract with what a boleto needs and the seed leaves out: birth date,
    // home address, contract type and due day, plus the two banks used in the table. Bank 99
    // exists as a row, so its refusal is about boletos and not about a missing bank.
    sql("insert into tbgPessoaFisica (idPessoa, cdCPF, dtNascimento) values (701, '52998224725', '1980-05-10')"
        " on conflict do nothing;"
        "insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;"
        "update cntContrato set idLogradouroReside = 931, nnEnderecoReside = '10', idTipo = 1, ddVencimento = 5"
        " where idContrato = 501;"
        "insert into tbgBanco (idBanco, nmBanco) overriding system value values (2, 'BRADESCO'), (99, 'BANCO SEM BOLETO')"
        " on conflict do nothing");
    // Ten days from the real today, so the rule on due dates passes whenever the test runs. The
    // reference is taken from the same date to keep month and due date in step.
    const QDate venc = QDate::currentDate().addDays(10);
    const QString ref = venc.toString(QStringLiteral("MM/yyyy"));
    TfrmCadastroDeContrato f;
    f.show();
    // Here the contract is opened through the window's own search, by its code 1001, so that the
    // window loads it as a user would. The assertion on ChaveID prints the recorded messages,
    // which say why a search failed.
    f.cmbLocalizaPor->setCurrentIndex(0);
    f.EdtTextoLocaliza->setText(QStringLiteral("1001"));
    f.BtnLocaliza->click();
    f.PGC->setCurrentWidget(f.tbsDados);
    ASSERT_EQ(f.ChaveID, 501) << msgs.texts().join(QLatin1Char('|')).toStdString();
    f.PgcDetalhes->setCurrentWidget(f.TbsFaturas);
    const QString bradesco = QStringLiteral("BOLETO ADM BRADESCO");
    // The order of the rows matters. Parameters are inserted only in the last round and stay in
    // the database, so bank 2 must be tried without them first. The boletos column holds how many
    // rows the round should leave for its invoice.
    const struct { const char *caso; int banco; bool parametros; QString mensagem; int boletos; } casos[] = {
        {"a bank the program has no boletos for", 99, false,
         QStringLiteral("Não foi possível gerar o(s) boleto(s):\r\rFatura %1: O banco 99 do contrato ou da filial não tem"
                        " convênio de boletos.").arg(ref), 0},
        {"a bank without its agreement's parameters", 2, false,
         QStringLiteral("Não foi possível gerar o(s) boleto(s):\r\rFatura %1: O banco não tem convênio de boletos cadastrado"
                        " (parâmetros \"%2 - ...\").").arg(ref, bradesco), 0},
        {"the agreement in place", 2, true, QStringLiteral("Boleto gerado com sucesso!"), 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The bank is changed on the branch, not on the contract, which has none of its own in the
        // seed, so the branch's bank is the one that decides.
        sql(QStringLiteral("update tbgFilial set idBanco = %1 where idFilial = 801").arg(c.banco));
        if (c.parametros) {
            const QStringList itens[] = {{"Local de Pagamento", "Pagável em qualquer banco"}, {"Cedente", "Plano Ltda"},
                                         {"CNPJ do Cedente", "11222333000181"}, {"Cód. Agência", "1234-5"},
                                         {"Conta do Cedente", "12345-6"}, {"Carteira", "09"}, {"Espécie Doc.", "DM"},
                                         {"Aceite", "N"}};
            // A parameter's name is the agreement's name, " - " and the item, as in "BOLETO ADM
            // BRADESCO - Carteira"; the refusal above quotes the same prefix. "returning 1" is
            // there because ownerValue reads a value back.
            for (const QStringList &i : itens)
                ownerValue(QStringLiteral("insert into cntParametro (nmParametro, vlTexto) values (:n, :v) returning 1"),
                           {{QStringLiteral("n"), bradesco + QStringLiteral(" - ") + i[0]}, {QStringLiteral("v"), i[1]}});
        }
        // A fresh invoice in each round, so a result can be tied to its case by the invoice id.
        const int fat = fatura(501, ref, venc, QStringLiteral("90"));
        QTreeWidget *lsv = ListaDeFaturas(&f);
        ASSERT_NE(lsv, nullptr);
        lsv->clear();
        auto *it = new QTreeWidgetItem(lsv);
        it->setData(0, Qt::UserRole, fat);
        it->setCheckState(0, Qt::Checked);
        msgs.clear();
        f.TbsFaturas->btnGerarBoletos->setEnabled(true);
        f.TbsFaturas->btnGerarBoletos->click();
        // Comparing the full list also shows that a refusal is not followed by the success
        // message, and that success comes without warnings.
        EXPECT_EQ(msgs.texts(), QStringList{c.mensagem});
        EXPECT_EQ(n(QStringLiteral("select count(*) from braBoleto where idFatura = %1").arg(fat)), c.boletos);
        // Takes this round's invoice out of play, since the next round creates another with the
        // same contract, reference and due date.
        sql(QStringLiteral("update cntFatura set flExcluida = true where idFatura = %1").arg(fat));
    }
}

// Opens the audit trail from the toolbar and reads everything the dialog shows: the contract
// label, the event rows, their colours and the order after clicks on the headers.
TEST_F(CobrancaContrato, InvoiceAuditTrailFromTheToolbarButton)
{
    TfrmCadastroDeContrato f;
    f.show();
    f.ChaveID = 501;
    // The key alone is not enough here: the label is expected to show the contract's code, 1001,
    // and not the key 501.
    f.EdtCdContrato->setText(QStringLiteral("1001"));
    QTreeWidget *lsv = ListaDeFaturas(&f);
    ASSERT_NE(lsv, nullptr);
    lsv->clear();
    // Settled by a bank return on the 10th and edited on the 12th; another invoice has no event.
    const int paga = fatura(501, QStringLiteral("03/2027"), QDate(2027, 3, 5), QStringLiteral("90"), 2, QStringLiteral("90"));
    const int outra = fatura(501, QStringLiteral("04/2027"), QDate(2027, 4, 5), QStringLiteral("90"));
    // Only the first boleto has a processing date, so the second must not appear as an event. The
    // boleto's net value of 88.50 differs from the 90 paid on the invoice, which shows where each
    // row takes its amount from.
    sql(QStringLiteral("insert into braBoleto (idFatura, nnNossoNumero, dtPago, dtProcessamento, vlLiquido, idUsuarioProcessa)"
                       " values (%1, '1', '2027-03-09', '2027-03-10 08:30', 88.5, 9001);"
                       " insert into braBoleto (idFatura, nnNossoNumero) values (%1, '2');"
                       " update cntFatura set dtAlteracao = '2027-03-12 14:00', nmLoginAlteracao = 'cobranca',"
                       " idFilialBaixa = 801 where idFatura = %1").arg(paga));
    msgs.clear();
    f.btnHistoricoFatura->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("ERRO: Selecione a fatura que será consultada.")});

    // Both invoices are ticked, with the one without events first, to show that it adds no row and
    // does not stop the other from being read.
    for (int id : {outra, paga}) {
        auto *it = new QTreeWidgetItem(lsv);
        it->setData(0, Qt::UserRole, id);
        it->setCheckState(0, Qt::Checked);
    }
    QStringList linhas, cores, ordens;
    QString rotulo;
    // The dialog is closed before the test goes on, so all that is needed is copied into the local
    // variables captured by reference. The handler runs inside the click further down, which
    // returns only once the dialog has closed.
    testsupport::QuandoModal([&](QWidget *w) {
        auto *d = qobject_cast<TfrmHistoricoFaturaAdm *>(w);
        ASSERT_NE(d, nullptr);
        rotulo = d->lblCodigo->text();
        QTreeWidget *l = d->lsvEventos;
        for (int i = 0; i < l->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = l->topLevelItem(i);
            QStringList c;
            for (int k = 0; k < l->columnCount(); ++k)
                c << it->text(k);
            linhas << c.join(QLatin1Char('|'));
            cores << (it->foreground(0).color() == QColor(Qt::blue) ? QStringLiteral("azul") : QStringLiteral("padrão"));
        }
        // Header clicks: "Data" starts ascending so it turns descending; another column starts ascending.
        auto clica = [&](int coluna) {
            // After each click only the first row's event type is kept. With two rows that is
            // enough to tell the direction of the sort.
            testsupport::clicaTitulo(l, coluna);
            ordens << l->topLevelItem(0)->text(4);
        };
        clica(0);
        clica(4);
        clica(4);
        d->close();
    });
    f.btnHistoricoFatura->click();
    EXPECT_EQ(rotulo, QStringLiteral("Contrato: 1001"));
    // The name and the payment time are read from the database instead of being written down: the
    // helper pays the invoice on the current date, so that column changes with the day.
    const QString nome = texto(QStringLiteral("select nmUsuario from vwUsuario where idUsuario = 9001"));
    const QString pagoEm = texto(QStringLiteral("select to_char(dtPago, 'DD/MM/YYYY HH24:MI') from cntFatura where idFatura = %1").arg(paga));
    EXPECT_EQ(linhas, (QStringList{
        QStringLiteral("10/03/2027 08:30|03/2027|COBRANCA|%1|PROC. BOLETO|05/03/2027|90,00|09/03/2027 00:00|88,50|-|-|").arg(nome),
        QStringLiteral("12/03/2027 14:00|03/2027|COBRANCA|%1|ALTERAÇÃO|05/03/2027|90,00|%2|90,00||FILIAL CENTRO|").arg(nome, pagoEm)}))
        << linhas.join(QLatin1Char('\n')).toStdString();
    // Blue marks the event that came from the boleto's processing; the edit keeps the default
    // colour.
    EXPECT_EQ(cores, (QStringList{QStringLiteral("azul"), QStringLiteral("padrão")}));
    // The first click, on the date, puts the 12th on top, which is the edit. The next two sort by
    // event type: ascending starts with ALTERAÇÃO and descending with PROC. BOLETO.
    EXPECT_EQ(ordens, (QStringList{QStringLiteral("ALTERAÇÃO"), QStringLiteral("ALTERAÇÃO"), QStringLiteral("PROC. BOLETO")}));
}

// Changing a sale's adhesion passes two gates, a lower limit given by the monthly values and a
// monthly quota per employee, and then writes both the invoice and the share of each service.
TEST_F(CobrancaContrato, AdhesionValueChangeOfASale)
{
    // A sale with three services of adhesion 10.00 and monthly 30.00 each (limit 90.00), and its unpaid invoice.
    sql("insert into cntServico (idServico, dsServico, vlServico, vlAdesao, flAtivo) values"
        " (611, 'A', 30, 10, true), (612, 'B', 30, 10, true), (613, 'C', 30, 10, true);"
        " insert into comVenda (idVenda, cdContrato, idFilial) overriding system value values (41, 1001, 801);"
        " insert into comServicoVenda (idVenda, idServico) values (41, 613), (41, 611), (41, 612);");
    entraComo(9003, QStringLiteral("ADESAO"), {109000211});
    sql("update segUsuario set idFilial = 801 where idPessoa = 9003");   // the sale's branch
    // The quota comes from the employee row tied to the user, here 2 changes.
    sql("insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario, idUsuario, qtAlteracoesAdesao)"
        " overriding system value values (77, 'COBRANCA', 9003, 2)");
    const int f = fatura(501, QStringLiteral("001"), QDate(2027, 3, 5), QStringLiteral("50"), 14);
    sql(QStringLiteral("insert into comFaturaVenda (idFatura, idVenda) values (%1, 41)").arg(f));
    EXPECT_EQ(AlteracoesAdesaoRestantes(), 2);
    // One cent below the limit of 3 x 30 = 90.00. A refused attempt does not use up the quota: the
    // two accepted changes that follow still fit in it.
    EXPECT_EQ(AlteraAdesaoVenda(41, f, util::Dinheiro::centavos(8999)),
              QStringLiteral("O Valor da Nova Adesão Não pode ser menor que o total do valor da mensalidade do plano"
                             " escolhido!\nO Valor Limite é: 90,00"));
    EXPECT_EQ(AlteraAdesaoVenda(41, f, util::Dinheiro::reais(90)), QString());   // the limit itself is accepted
    EXPECT_EQ(AlteraAdesaoVenda(41, f, util::Dinheiro::reais(100)), QString());
    // 100 over three equal adhesions leaves one cent over. The services were inserted as 613, 611,
    // 612, but the cent falls on 613, so the spread runs in order of service id and not of
    // insertion.
    EXPECT_EQ(texto("select string_agg(idServico || '=' || vlAdesaoVenda, ' ' order by idServico) from comServicoVenda"),
              QStringLiteral("611=33.33 612=33.33 613=33.34"));
    EXPECT_EQ(texto(QStringLiteral("select vlFatura::text from cntFatura where idFatura = %1").arg(f)), QStringLiteral("100.00"));
    // The quota of 2 is reached: the next change is refused and writes nothing.
    EXPECT_EQ(AlteracoesAdesaoRestantes(), 0);
    // 120 is above the limit, so the refusal can come only from the quota.
    EXPECT_EQ(AlteraAdesaoVenda(41, f, util::Dinheiro::reais(120)),
              QStringLiteral("Você alcançou o limite de alterações permitidas para este mês!"));
    EXPECT_EQ(texto(QStringLiteral("select vlFatura::text from cntFatura where idFatura = %1").arg(f)), QStringLiteral("100.00"));
    // A change made last month does not count.
    sql("update comFuncionarioAlteracaoAdesao set dtUltimaAlteracao = localtimestamp - interval '2 months'");
    EXPECT_EQ(AlteracoesAdesaoRestantes(), 2);
    // A service sold at its own monthly value (20.00) lowers the limit to 80.00, on the screen's side and on
    // the server's, as the sale's adhesion reads the same figures.
    sql("update comServicoVenda set vlServico = 20 where idVenda = 41 and idServico = 613");
    // 30 + 30 + 20 = 80. The 85 accepted next lies between the new limit and the old one of 90, so
    // it would have been refused if the catalogue's price were still used.
    EXPECT_EQ(LimiteAdesaoVenda(41), util::Dinheiro::reais(80));
    EXPECT_EQ(AlteraAdesaoVenda(41, f, util::Dinheiro::reais(85)), QString());
    EXPECT_EQ(texto(QStringLiteral("select vlFatura::text from cntFatura where idFatura = %1").arg(f)), QStringLiteral("85.00"));
}

// The same change made through the screen: pick the sale in the search dialog, choose its invoice,
// type the value, and see the button switched off when the quota runs out.
TEST_F(CobrancaContrato, AdhesionValueChangeScreen)
{
    sql("insert into cntServico (idServico, dsServico, vlServico, vlAdesao, flAtivo) values (611, 'A', 30, 10, true);"
        " insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ') on conflict do nothing;"
        " insert into comVenda (idVenda, cdContrato, nmCliente, idFilial) overriding system value values (41, 1001, 'MARIA', 1);"
        " insert into comServicoVenda (idVenda, idServico) values (41, 611);");
    entraComo(9003, QStringLiteral("ADESAO"), {109000211});
    // A quota of one, so a single successful change is enough to reach the limit.
    sql("insert into dbFolha.folFuncionario (nmFuncionario, idUsuario, qtAlteracoesAdesao) values ('ADESAO', 9003, 1)");
    const int f = fatura(501, QStringLiteral("001"), QDate(2027, 3, 5), QStringLiteral("50"), 14);
    sql(QStringLiteral("insert into comFaturaVenda (idFatura, idVenda) values (%1, 41)").arg(f));
    auto *t = new TfrmAlterarValorVendaAdesao;
    t->show();
    // The sale comes from the picker, which lists only the branches the user sees.
    sql("insert into segVisibilidadeFilial (idUsuario, idFilial) values (9003, 1)");
    // If some other dialog appears it is closed at once, since an unanswered modal would hang the
    // test. In the picker, Return in the search field looks for the code and Return on the grid
    // takes the row found. sendEvent does not take ownership of the event, so the same one on the
    // stack can be sent twice.
    testsupport::QuandoModal([](QWidget *w) {
        auto *dlg = qobject_cast<TfrmLocalizaPreContrato *>(w);
        if (!dlg) {
            w->close();
            return;
        }
        EXPECT_TRUE(dlg->flVisibilidadeFilial);
        dlg->EdtLocaliza->setText(QStringLiteral("1001"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(dlg->EdtLocaliza, &enter);
        QApplication::sendEvent(dlg->dbg, &enter);
    });
    t->btnOutroContrato->click();
    EXPECT_EQ(t->lblTitular->text(), QStringLiteral("MARIA"));
    ASSERT_EQ(t->lsvFaturas->topLevelItemCount(), 1);
    // Clicked before anything is selected, to draw the message that asks for an invoice; the same
    // button is clicked again once there is a selection and a value.
    t->btnAlterarValor->click();
    t->lsvFaturas->setCurrentItem(t->lsvFaturas->topLevelItem(0));
    t->edtNovoValor->setText(QStringLiteral("45,00"));
    t->btnAlterarValor->click();
    // The quota of one is used up by this change: the limit message follows within the same action.
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("Selecione a fatura que Deseja Alterar o Valor"),
                                         QStringLiteral("Você alcançou o limite de alterações permitidas para este mês!"),
                                         QStringLiteral("Fatura alterada com sucesso!")}));
    EXPECT_FALSE(t->btnAlterarValor->isEnabled());
    // 45.00 is accepted because this sale has a single service with a monthly value of 30, which
    // is its limit.
    EXPECT_EQ(texto(QStringLiteral("select vlFatura::text from cntFatura where idFatura = %1").arg(f)), QStringLiteral("45.00"));
    t->close();
}

// Resends a contract's clients to the telemedicine partner, played by a local HTTP server that
// refuses the second registration. It shows where the loop stops, what is kept of the work already
// done and how the outcome is reported.
TEST_F(CobrancaContrato, TelemedicineResendStopsAtTheFirstRefusal)
{
    int cadastros = 0;
    QList<QByteArray> corpos;
    // Token requests are answered first and left out of both the counter and the recorded bodies,
    // so these speak of registrations alone.
    testsupport::HttpTestServer peer([&](const testsupport::HttpTestRequest &r) {
        testsupport::HttpTestResponse resp;
        resp.contentType = "application/json";
        if (r.path.endsWith("/token")) {
            resp.body = R"({"access_token":"tok-1"})";
            return resp;
        }
        corpos << r.body;
        // The counter is raised before the comparison, so the first registration gets 200, the
        // second 500, and a third, if it were sent, 200 again.
        resp.status = ++cadastros == 2 ? 500 : 200;
        return resp;
    });
    parceiros::ConfigTelemedicina cfg;
    cfg.url = peer.baseUrl();
    cfg.usuario = QStringLiteral("conta");
    cfg.senha = QStringLiteral("segredo");
    cfg.tempoLimiteMs = 5000;
    parceiros::TTelemedicina t(cfg, [](const QString &, bool) {});
    entraComo(9004, QStringLiteral("TELEMED"), {102031000, 109000254});
    bool erro = false;
    // Without a service that gives access the function stops before any network use, which the
    // empty list of requests confirms, and sets erro.
    EXPECT_EQ(ReenviaClientesTelemedicina(501, t, erro), QStringLiteral("Cliente Sem Serviço com Acesso ao TeleMedicina"));
    EXPECT_TRUE(erro);
    EXPECT_TRUE(peer.requests().isEmpty());

    // One service with access and three people on it, so that the refusal falls in the middle: 701
    // is accepted, 702 refused and 703 not reached.
    sql("insert into cntServico (idServico, dsServico, flAcessoTeleMedicina, flAtivo) values (620, 'TELEMEDICINA', true, true);"
        " insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) values (702, 'JOSE SOUZA', '11144477735', true),"
        "   (703, 'ANA PEREIRA', '39053344705', true);"
        " insert into cntServicoCliente (idContrato, idServico, idPessoa) values (501, 620, 701), (501, 620, 702), (501, 620, 703);");
    // erro goes back to false although the text reports a failure, so it does not tell whether all
    // clients were registered; a caller has to read the returned message too.
    EXPECT_EQ(ReenviaClientesTelemedicina(501, t, erro), QStringLiteral("Erro ao Cadastrar o Cliente: \nJOSE SOUZA\n na Top MED"));
    EXPECT_FALSE(erro);
    // The first was registered, the third never sent; a person without birth date goes as 01/01/1900.
    EXPECT_EQ(cadastros, 2);
    // The subscription of the first person stays recorded after the second fails: each success is
    // kept and not undone by a later refusal.
    EXPECT_EQ(n("select count(*) from tbgAssinaturaTopMed where idContrato = 501 and idPessoa = 701"), 1);
    EXPECT_TRUE(corpos.value(0).contains("\"DataNascimento\":\"01/01/1900\"")) << corpos.value(0).constData();
}
