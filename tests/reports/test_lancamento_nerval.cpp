// Posting the cash period to Nerval without a window: the numerary code, the line check, the proposed
// postings over one day of receipts, and the posting of a day (once per branch and date, all or nothing).
#include "reports/posting/LancamentoNerval.h"
#include "reports/posting/PaginaLancarNoNerval.h"
#include "reports/posting/frmEditarLancamentoNoNerval.h"
#include "core/ui/Avisos.h"
#include "reports/cash/SecoesCaixa.h"
#include "tests/support/PgFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

using namespace lancamento;
using testsupport::DbTest;

namespace {

// Checks how the numerary code is joined: the abbreviations lose their outer blanks and the number
// is padded to at least three digits, so 7 gives 007. A longer number is kept whole, so 1234 stays
// 1234 and the code just grows.
TEST(LancamentoNerval, CodigoDeNumerario)
{
    EXPECT_EQ(MontaCodNumerario(QStringLiteral("ABC "), FormataNumerario(7), QStringLiteral(" XYZ")), QStringLiteral("ABC007XYZ"));
    EXPECT_EQ(MontaCodNumerario(QStringLiteral("ABC"), FormataNumerario(1234), QStringLiteral("XYZ")), QStringLiteral("ABC1234XYZ"));
}

// Covers the two checks made before a posting, the one over the lines and the one over the typed
// date. Both report through the message text, and an empty text means the date was accepted.
TEST(LancamentoNerval, ConferenciaDasLinhasEDaData)
{
    // The smallest line that passes: three positive ids, one centavo and a one-letter history. The
    // bank account, card, boleto and destination keep their defaults, so those defaults have to
    // count as "not needed" rather than "missing".
    TLancamentoNerval ok;
    ok.idEvento = ok.idContaDebita = ok.idContaCredita = 1;
    ok.vlLancamento = util::Dinheiro::centavos(1);
    ok.dsHistorico = QStringLiteral("H");
    const struct {
        // Each case spoils a copy of the good line through a lambda without captures, which is why
        // a plain function pointer is enough. In the cases below zero is refused for the event and
        // the debit account, while bank account, card and boleto are refused at -1 and the
        // destination at -4.
        void (*muda)(TLancamentoNerval &);
        const char *mensagem;
    } casos[] = {
        {[](TLancamentoNerval &l) { l.idEvento = 0; }, "ERRO: É necessário definir o Evento."},
        {[](TLancamentoNerval &l) { l.idContaDebita = 0; }, "ERRO: É necessário definir a conta de Débito."},
        {[](TLancamentoNerval &l) { l.idContaCredita = -1; }, "ERRO: É necessário definir a conta de Crédito."},
        {[](TLancamentoNerval &l) { l.vlLancamento = util::Dinheiro(); }, "ERRO: É necessário definir o valor do lançamento."},
        {[](TLancamentoNerval &l) { l.dsHistorico = QStringLiteral("  "); }, "ERRO: É necessário definir o Histórico."},
        {[](TLancamentoNerval &l) { l.idContaBancaria = -1; }, "ERRO: É necessário definir a Conta Bancária."},
        {[](TLancamentoNerval &l) { l.idCartao = -1; }, "ERRO: É necessário definir o Cartão."},
        {[](TLancamentoNerval &l) { l.idBoleto = -1; }, "ERRO: É necessário definir o Boleto."},
        {[](TLancamentoNerval &l) { l.idFilialDestino = -4; }, "ERRO: É necessário definir a Filial de destino."},
        // The first failing test wins.
        {[](TLancamentoNerval &l) { l.idFilialDestino = -4; l.idContaBancaria = -1; }, "ERRO: É necessário definir a Conta Bancária."},
    };
    for (const auto &c : casos) {
        TLancamentoNerval l = ok;
        c.muda(l);
        QString m;
        // The spoiled line sits third among good ones, so the expected 2 proves that the result is
        // the zero-based index of the failing line and not a count or a plain flag.
        EXPECT_EQ(ValidaLancamentos({ok, ok, l, ok}, &m), 2) << c.mensagem;
        EXPECT_EQ(m, QString::fromUtf8(c.mensagem));
    }
    // With no failing line the result is -1, because 0 already means that the first line failed.
    EXPECT_EQ(ValidaLancamentos({ok, ok}), -1);

    QDate d;
    // A date with a blank left from the input mask counts as not filled in, while 31/02/2024 is
    // complete but does not exist, and the two get different messages. The date is read from d
    // only after the call that returns an empty text.
    EXPECT_EQ(LeDataLancamento(QStringLiteral("01/05/202_"), &d), QStringLiteral("ERRO: É necessário definir a Data de Lançamento."));
    EXPECT_EQ(LeDataLancamento(QStringLiteral("31/02/2024"), &d), QStringLiteral("ERRO: Informe uma Data de Lançamento Válida."));
    EXPECT_EQ(LeDataLancamento(QStringLiteral("10/05/2024"), &d), QString());
    EXPECT_EQ(d, QDate(2024, 5, 10));
}

// ---------------------------------------------------------------- the accounting system of the tests
const char *kNerval = R"(
insert into dbNERVAL.vkdFilial (idFilial, nmFilial, dsAbreviacao, qtdDiaFechamento, flLimitaLancamentoFuturo)
  values (1, 'CENTRO', 'CEN', 3650, false), (2, 'NORTE', 'NOR', 3650, false);
insert into dbNERVAL.vkdCONTAANALITICA (idCLASSIFICACAO, cdCLASSIFICACAO, nmCLASSIFICACAO, flGeraCodNumerario) values
  (11, '1.1 ', 'CAIXA ', true), (12, '1.2', 'BANCOS', false), (31, '3.1', 'RECEITA', false);
insert into dbNERVAL.vkdEVENTO (idEVENTO, cdEVENTO, nmEVENTO, idCONTACREDITO, idCONTADEBITO) values
  (1, 'E1  ', 'MENSALIDADES', 31, 11), (2, 'E2', 'CEMITERIO', 31, 12), (592, 'E592', 'FORA', 31, 11);
insert into dbNERVAL.vkdContaBancariaFilial (idContaBancariaFilial, idFilial, dsConta) values (5, 2, 'CONTA NORTE');
insert into dbNERVAL.vkdCompetencia (cdAnoMes, dtInicio, dtFim, flAtivo) values
  ('202403', '2024-03-01', '2024-03-31', true),
  (to_char(current_date, 'YYYYMM'), current_date - 40, current_date + 40, true);
)";


// Fixture with one day of receipts, 01/03/2024, in branch 1. The invoices are picked so that each
// way of paying, and each reason for leaving an invoice out, shows up in the amounts of the
// proposal. Tests add their own posting parameters, since without them the lines come out with no
// event.
class LancamentoDia : public DbTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because every sql call below works on the database it
        // prepares.
        DbTest::SetUp();
        // Users carry a branch and the branch carries its three write-off users, so branch 1 gets
        // them by an update once both sides exist. Those users matter: who wrote an invoice off
        // (31, 32 or 33) is what marks it as boleto, debit or recurrence rather than desk money.
        sql(QStringLiteral(R"(
insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'SUL');
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa, idRegional) overriding system value values (1, 'ADM SUL', 1);
insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values
  (11, 'ANA CAIXA'), (31, 'BAIXA BOLETO'), (32, 'BAIXA DEBITO'), (33, 'BAIXA RECORRENCIA'), (50, 'TITULAR UM'),
  (51, 'TITULAR DOIS');
insert into tbgFilial (idFilial, nmFilial, idRegional, idFilialAdministrativa)
  overriding system value values (1, 'CENTRO', 1, 1), (2, 'NORTE', 1, 1);
insert into segUsuario (idPessoa, nmLogin, idFilial) values (11, 'ANA', 1), (31, 'BOLETO', 1), (32, 'DEBITO', 1),
  (33, 'RECORRENCIA', 1);
update tbgFilial set idUsuarioBaixaBoleto = 31, idUsuarioBaixaDebito = 32, idUsuarioBaixaRecorrencia = 33 where idFilial = 1;
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial) overriding system value values
  (100, '1001', 50, 1), (101, '1002', 51, 1);
insert into cntServico (idServico, dsServico, vlServico) overriding system value values (1, 'PLANO OURO', 100);
insert into finTipoPagamento (idTipoPagamento, nmTipoPagamento) overriding system value values (8, 'CHEQUE');
-- 1000 half cheque; 1001 debit user; 1003 adhesion paid by card; 1004 + 1005 one cheque; 1006 desk-received
-- boleto; 1007 negotiated; 1008 another branch's; 1010 and 1011 desk-received around the day.
insert into cntFatura (idFatura, idContrato, idTipoFatura, cdReferencia, dtVencimento, vlFatura, dtPago, vlPago, idPessoaBaixa, idFilialBaixa)
  overriding system value values
  (1000, 100, 2, '03/2024', '2024-03-10', 100, '2024-03-01 10:00', 100, 11, 1),
  (1001, 101, 2, '03/2024', '2024-03-10', 80, '2024-03-01 10:05', 80, 32, 1),
  (1003, 101, 14, '001', '2024-03-10', 70, '2024-03-01 10:10', 70, 11, 1),
  (1004, 100, 2, '04/2024', '2024-04-10', 40, '2024-03-01 10:20', 40, 11, 1),
  (1005, null, 10, '03/2024', '2024-03-10', 60, '2024-03-01 10:20', 60, 11, 1),
  (1006, 101, 2, '04/2024', '2024-04-10', 55, '2024-03-01 11:00', 55, 31, 1),
  (1007, 100, 2, '01/2024', '2024-01-10', 30, '2024-03-01 11:30', 30, 11, 1),
  (1008, 100, 2, '05/2024', '2024-05-10', 90, '2024-03-01 11:40', 90, 11, 2),
  (1010, 101, 2, '05/2024', '2024-05-10', 20, '2024-03-02 09:00', 20, 31, 1),
  (1011, 100, 2, '06/2024', '2024-06-10', 25, '2024-03-01 09:00', 25, 31, 1),
  (1020, 100, 3, '03/2024', '2024-03-10', 10, '2024-03-01 06:00', 10, 33, 1),
  (1021, 101, 3, '03/2024', '2024-03-10', 11, '2024-03-01 06:00', 11, 33, 1),
  (1022, 101, 3, '04/2024', '2024-04-10', 12, '2024-03-01 06:00', 12, 33, 1),
  (1023, null, 2, '03/2024', '2024-03-10', 13, '2024-03-01 12:00', 13, 11, 1);
-- The card recurrence paid 1020; 1021 went by a direct sale; 1022 has neither. 1023 is a sale's invoice.
insert into cntRecorrencia (idRecorrencia, idContrato, cdNumeroCartao) overriding system value values (1, 100, '4321');
insert into cntFaturaRecorrencia (idFatura, idRecorrencia, vlPago, dtPago) values (1020, 1, 10, '2024-03-01 06:00');
insert into cntVendaDireta (idVendaDireta, idContrato) overriding system value values (1, 101);
insert into cntFaturaVendaDireta (idFatura, idVendaDireta) values (1021, 1);
insert into comVenda (idVenda, cdContrato, idFilial, nmCliente) overriding system value values (1, 5005, 1, 'CLIENTE VENDA');
insert into comFaturaVenda (idFatura, idVenda) values (1023, 1);
insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago) values (1000, 1, 100, 100), (1004, 1, 40, 40);
insert into cntNegociacao (idNegociacao, idFatura) overriding system value values (1, 1000);
insert into cntFaturaNegociacao (idNegociacao, idFatura) values (1, 1007);
insert into tbgPagamento (idPagamento, dtPagamento, vlPagamento, idUsuario) overriding system value values
  (1, '2024-03-01 10:00', 100, 11), (2, '2024-03-01 10:10', 70, 11), (3, '2024-03-01 10:20', 100, 11);
insert into tbgPagamentoDoc (idPagamento, idFormaPagamento, vlPagamento) values (1, 1, 50), (2, 2, 70), (3, 1, 100);
insert into tbgFaturaPagamento (idFatura, idPagamento) values (1000, 1), (1003, 2), (1004, 3), (1005, 3);
-- The cheque of 1004 and 1005 drew 40 and 60 of a cheque line.
insert into finPagamento (idPagamento, dtPagamento, vlPagamento, idUsuario, idTipoPagamento) overriding system value values
  (1, '2024-03-01 10:20', 100, 11, 8);
insert into finFaturaPagamento (idFatura, idPagamento, vlPago) values (1004, 1, 40), (1005, 1, 60);
insert into itauBoleto (idBoleto, idFatura, vlDocumento, dtPago, vlLiquido) overriding system value values
  (1, 1006, 55, '2024-03-01 11:00', 53), (2, 1010, 20, '2024-03-02 09:00', 19), (3, 1011, 25, '2024-03-01 09:00', 24);
insert into itauBoletoArquivoRetorno (idBoletoArquivoRetorno, idBoleto, flBoletoPago, vlTarifa) overriding system value values
  (1, 1, true, 1.50), (2, 1, true, 2.00), (3, 1, false, 9.00);
insert into cntBoletosRecebidos (idFatura, idBoleto, idBancoBoleto, idUsuario, idFilial, dtInclusao) values
  (1006, 1, 3, 11, 1, '2024-03-01 09:00'), (1010, 2, 3, 11, 1, '2024-03-01 17:00'), (1011, 3, 3, 11, 1, '2024-02-29 16:00');
)"));
        // The accounting side uses the same branch ids 1 and 2 as the tables above. Of its
        // accounts only 11 generates a numerary code, and bank account 5 belongs to branch 2;
        // several expectations below rest on these two facts.
        sql(QString::fromUtf8(kNerval));
        entraComo(10, QStringLiteral("CAIXA1"), {105115000, 105115001});
        // This has to follow entraComo, as the update finds nothing until user 10 has a row. The
        // user is placed in branch 1 and may see only that branch, which keeps invoice 1008,
        // written off in branch 2, out of the results.
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = 10;"
                           "insert into segVisibilidadeFilial (idUsuario, idFilial) values (10, 1)"));
        // The visible branches are read into the filter here, so the visibility row must already
        // be stored. The period then starts and ends on the same day.
        s.Filtros.filiaisVisiveis = caixa::TSecoesCaixa::FiliaisVisiveis(10);
        caixa::AplicaPeriodo(s.Filtros, QStringLiteral("01/03/2024"), QStringLiteral("01/03/2024"), false);
    }

    // Flattens the proposed lines into one string, so a single comparison covers their order,
    // amounts and keys, and a failure prints them all. An empty event text leaves two blanks in a
    // row, as in "ev0  cb0", and " conta" is added when the destination follows the bank account.
    static std::string Texto(const QList<TLancamentoNerval> &ls)
    {
        QStringList r;
        for (const TLancamentoNerval &l : ls)
            r << QStringLiteral("%1/%2 %3 ev%4 %5 cb%6 fd%7%8")
                     .arg(l.idTipoFatura).arg(l.idTipoPagamento).arg(l.vlLancamento.paraSql()).arg(l.idEvento)
                     .arg(l.dsEvento).arg(l.idContaBancaria).arg(l.idFilialDestino)
                     .arg(l.flUsaFilialDaConta ? QStringLiteral(" conta") : QString());
        return r.join(QStringLiteral(" | ")).toStdString();
    }

    // Holds the filter set in SetUp; the tests hand it to Visualiza, which builds the lines from
    // it.
    caixa::TSecoesCaixa s;
};

// Runs the day's receipts through the parameters and compares the whole proposal, then its totals,
// its numerary codes and the line check.
TEST_F(LancamentoDia, Proposta)
{
    // Invoice type 3 and the pair 2/7 have no row here on purpose, so those lines must still
    // appear, with event 0. The 14/6 row points at event 592 and so removes the 70.00 of invoice
    // 1003 from the proposal.
    sql(QStringLiteral(R"(
insert into vkdParametrosLancamentoReceita (idTipoFatura, idTipoPagamento, idEvento, idContaDebita, idContaCredita,
  dsHistorico, idContaBancaria, idCartao, idBoleto, idFilialDestino) values
  (2, 1, 1, 11, 31, 'MENSALIDADES', 0, 0, 0, null),
  (2, 18, 1, 12, 31, 'BOLETOS', -1, 0, 0, -1),
  (14, 6, 592, 11, 31, 'FORA', 0, 0, 0, null),
  (10, 1, 2, 11, 31, 'CEMITERIO', 0, 0, 0, -4),
  (2, 8, 1, 11, 31, 'CHEQUES', 0, 0, 0, -4),
  (10, 8, 2, 12, 31, 'CEMITERIO', 5, 0, 0, -1);
)"));
    TLancamentoCaixaNerval p;
    // Where the amounts come from: 2/1 is 50 of invoice 1000 plus 13 of 1023, making 63, with the
    // negotiated 1007 left out. 2/8 is the other 50 of 1000 plus 40 of 1004, making 90. 3/11 is 10
    // plus 12. The first 2/18 holds boletos received at the desk that day, 55 + 20 = 75; the
    // second holds those paid that day, 55 + 25 = 80.
    p.Visualiza(s);
    // No parameter: event 0; event 592 left out; bank account -1 to choose; -4 unresolved; the cemetery
    // type keeps its own branch (none here) and never follows the account's; the summary's boleto group
    // and the desk-received boletos of the day stay two lines.
    EXPECT_EQ(Texto(p.Linhas),
              std::string("3/10 11.00 ev0  cb0 fd0 | 3/11 22.00 ev0  cb0 fd0 | 10/8 60.00 ev2 E2 - CEMITERIO cb5 fd0 | "
                          "2/18 75.00 ev1 E1 - MENSALIDADES cb-1 fd0 conta | 2/18 80.00 ev1 E1 - MENSALIDADES cb-1 fd0 conta | "
                          "2/8 90.00 ev1 E1 - MENSALIDADES cb0 fd-4 | 2/7 80.00 ev0  cb0 fd0 | "
                          "2/1 63.00 ev1 E1 - MENSALIDADES cb0 fd0"));
    EXPECT_EQ(p.TotalEspecie, util::Dinheiro::centavos(6300));
    // All the lines but the cash one: 11 + 22 + 60 + 75 + 80 + 90 + 80 = 418.00. The cash line is
    // kept apart in the total above.
    EXPECT_EQ(p.TotalOutros, util::Dinheiro::centavos(41800));
    // The lines whose accounts generate a numerary code got one each, from the user's branch.
    QStringList codigos;
    for (const TLancamentoNerval &l : p.Linhas)
        if (l.flGeraCodNumerario)
            codigos << l.CodTransferenciaNumerario;
    // Only the 2/1 and 2/8 lines use account 11, the one that generates a code. The 2/18 and 10/8
    // lines debit account 12, and lines without a parameter have no accounts at all.
    ASSERT_EQ(codigos.size(), 2);
    for (const QString &c : codigos)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^CEN[0-9]{3,}$")).match(c).hasMatch()) << c.toStdString();
    codigos.removeDuplicates();
    // The numbers are drawn, so their values cannot be foretold; what must hold is that two lines
    // of one proposal do not share a code.
    EXPECT_EQ(codigos.size(), 2);
    QString m;
    // A proposal is not ready to post as built: its first line, 3/10, has no event and stops the
    // check at index 0.
    EXPECT_EQ(ValidaLancamentos(p.Linhas, &m), 0);
    EXPECT_EQ(m, QStringLiteral("ERRO: É necessário definir o Evento."));
}



// The page and the edit dialog through their widgets.
TEST_F(LancamentoDia, PaginaEEdicao)
{
    sql(QStringLiteral(R"(
insert into vkdParametrosLancamentoReceita (idTipoFatura, idTipoPagamento, idEvento, idContaDebita, idContaCredita,
  dsHistorico, idContaBancaria, idCartao, idBoleto, idFilialDestino) values
  (2, 1, 1, 11, 31, 'MENSALIDADES', 0, 0, 0, null), (2, 18, 1, 12, 31, 'BOLETOS', -1, 0, 0, -1);
)"));
    TAvisosGuardados avisos(true);
    TPaginaLancarNoNerval p;
    p.Avisos = &avisos;
    p.Visualiza(s, QStringLiteral("01/03/2024"), QStringLiteral("CENTRO"));
    // One line more than in the proposal test: there is no 14/6 parameter here, so nothing leads
    // that line to event 592 and it stays in the list without an event.
    ASSERT_EQ(p.lsvNerval->topLevelItemCount(), 9);
    // Finds a line by invoice type and payment type, since the position depends on the sorting. It
    // returns the first match, so for 2/18, which occurs twice, the other line is left alone.
    auto linha = [&p](int tf, int tp) {
        for (int i = 0; i < p.Lancamento.Linhas.size(); ++i)
            if (p.Lancamento.Linhas[i].idTipoFatura == tf && p.Lancamento.Linhas[i].idTipoPagamento == tp)
                return i;
        return -1;
    };
    const int dinheiro = linha(2, 1), boleto = linha(2, 18), semEvento = 0;
    ASSERT_EQ(p.Lancamento.Linhas[semEvento].idEvento, 0);
    EXPECT_EQ(p.edtDtLancamento->text(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(p.lblRegistroEspecie->text(), QStringLiteral("R$ 63,00"));
    // Image numbers used in these tests: 0 for a line with something missing, -1 for no image, 1
    // for the line where posting stopped and 2 for a line that went through.
    EXPECT_EQ(p.Imagem(0), 0) << "no parameter: something missing";
    EXPECT_EQ(p.Imagem(dinheiro), -1) << "cash line complete";
    EXPECT_TRUE(p.btnLancar->isEnabled());

    // "Lançar" stops at the first incomplete line before asking anything.
    p.btnLancar->click();
    EXPECT_EQ(avisos.erro, QStringLiteral("ERRO: É necessário definir o Evento."));
    EXPECT_EQ(p.lsvNerval->currentItem(), p.lsvNerval->topLevelItem(0));

    // Without 105115002 no dialog.
    p.PodeEditar = false;
    p.lsvNervalDblClick();
    EXPECT_EQ(avisos.erro, QStringLiteral("Usuário sem acesso para editar!"));
    p.PodeEditar = true;

    // The boleto line (event locked, bank account to choose, destination following it): the account of
    // NORTE moves the destination; "-- NENHUMA --" leaves it.
    p.lsvNerval->setCurrentItem(p.lsvNerval->topLevelItem(boleto));
    // MostraDialogo is a replaceable hook shared by all pages. The lambda stands in for the modal
    // loop: it drives the widgets itself and returns the dialog's result, which tells the page
    // whether to take over the edit.
    TPaginaLancarNoNerval::MostraDialogo() = [](TfrmEditarLancamentoNoNerval &d) {
        d.show();
        EXPECT_FALSE(d.cmbEvento->isEnabled());
        EXPECT_FALSE(d.cmbContaDebito->isEnabled());
        EXPECT_TRUE(d.cmbContaBancaria->isEnabled());
        EXPECT_FALSE(d.cmbFilialDestino->isEnabled());
        d.cmbContaBancaria->setCurrentIndex(d.cmbContaBancaria->findData(5));
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is emitted by hand. Without it the destination would not follow the account.
        emit d.cmbContaBancaria->activated(d.cmbContaBancaria->currentIndex());
        EXPECT_EQ(TfrmEditarLancamentoNoNerval::Chave(d.cmbFilialDestino), 2);
        d.cmbContaBancaria->setCurrentIndex(0);
        emit d.cmbContaBancaria->activated(0);
        EXPECT_EQ(TfrmEditarLancamentoNoNerval::Chave(d.cmbFilialDestino), 2);
        // The account is chosen again before OK, because the line still needs one: with -1 it
        // would stay incomplete and keep its image.
        d.cmbContaBancaria->setCurrentIndex(d.cmbContaBancaria->findData(5));
        d.btnOK->click();
        return d.result();
    };
    p.lsvNervalDblClick();
    const TLancamentoNerval &l = p.Lancamento.Linhas[boleto];
    EXPECT_EQ(l.idContaBancaria, 5);
    EXPECT_EQ(l.idFilialDestino, 2);
    EXPECT_EQ(l.nmFilialDestino, QStringLiteral("NORTE"));
    EXPECT_EQ(l.dsEvento, QStringLiteral("MENSALIDADES - E1")) << "the dialog's text: name, then code";
    // With the account chosen nothing is missing any more, so the page has to refresh the image of
    // the edited line too.
    EXPECT_EQ(p.Imagem(boleto), -1);

    // A line without event: a search matching nothing leaves OK refused; Esc leaves the line as it was.
    p.lsvNerval->setCurrentItem(p.lsvNerval->topLevelItem(0));
    TPaginaLancarNoNerval::MostraDialogo() = [&avisos](TfrmEditarLancamentoNoNerval &d) {
        d.show();
        // Replaces the input box of the search with a fixed text; returning true stands for the
        // user confirming it.
        d.Pergunta = [](const QString &, QString &t) { t = QStringLiteral("NADA ASSIM"); return true; };
        d.btnLocalizarEvento->click();
        // One entry is left although no event matches, so the list is not empty and OK itself has
        // to refuse it. The dialog then stays open for another try.
        EXPECT_EQ(d.cmbEvento->count(), 1);
        d.btnOK->click();
        EXPECT_EQ(avisos.erro, QStringLiteral("Selecione um evento."));
        EXPECT_TRUE(d.isVisible());
        // Choosing an event fixes both accounts.
        d.cmbEvento->clear();
        // The search had narrowed the list, so it is cleared and filled again; otherwise
        // findData(2) would find nothing. Event 2 brings debit account 12 from the accounting data
        // and locks that field.
        d.MontaEvento();
        d.cmbEvento->setCurrentIndex(d.cmbEvento->findData(2));
        emit d.cmbEvento->activated(d.cmbEvento->currentIndex());
        EXPECT_EQ(TfrmEditarLancamentoNoNerval::Chave(d.cmbContaDebito), 12);
        EXPECT_FALSE(d.cmbContaDebito->isEnabled());
        // The event and accounts are already chosen in the dialog when Esc arrives, so the checks
        // after it prove that edits reach the line only on OK.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&d, &esc);
        return d.result();
    };
    p.lsvNervalDblClick();
    EXPECT_EQ(p.Lancamento.Linhas[0].idEvento, 0);
    EXPECT_EQ(p.Imagem(0), 0);
    // Puts the real modal loop back. The hook outlives this test, and the last lambda holds a
    // reference to the local avisos, so a later test opening the dialog would use a dead object.
    TPaginaLancarNoNerval::MostraDialogo() = [](TfrmEditarLancamentoNoNerval &d) { return d.exec(); };
}

// Five complete lines of 10.00 .. 14.00 (the third made to fail on the server when asked).
static QList<TLancamentoNerval> CincoLinhas(bool terceiraRecusada = false)
{
    QList<TLancamentoNerval> r;
    for (int i = 0; i < 5; ++i) {
        TLancamentoNerval l;
        l.idEvento = 1;
        l.idContaDebita = 11;
        l.idContaCredita = 31;
        l.vlLancamento = util::Dinheiro::centavos(1000 + 100 * i + 1);
        l.dsHistorico = QStringLiteral("LINHA %1").arg(i + 1);
        l.idFilialDestino = i == 1 ? 2 : 0;
        l.idContaBancaria = i == 1 ? 5 : 0;
        r << l;
    }
    if (terceiraRecusada)
        r[2].idContaDebita = 99;   // not an account of the accounting system
    return r;
}

// Fixture for the posting itself, with ready-made lines instead of receipts. The user belongs to
// branch 1 and holds the posting code 105115001.
class LancamentoCaixa : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'CENTRO'), (2, 'NORTE')"));
        sql(QString::fromUtf8(kNerval));
        entraComo(10, QStringLiteral("CAIXA1"), {105115001});
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = 10"));
        // Today is taken from the database, not from the local clock, so that it agrees with the
        // current_date used in the SQL of these tests even around midnight.
        hoje = ownerValue(QStringLiteral("select current_date")).toDate();
    }
    // Posts through a fresh object each time, so nothing from an earlier attempt carries over. The
    // date goes in as dd/MM/yyyy text, the form in which the page's field holds it.
    ResultadoLancamento Lanca(const QList<TLancamentoNerval> &linhas, const QDate &d)
    {
        TLancamentoCaixaNerval p;
        p.Linhas = linhas;
        return p.Lanca(d.toString(QStringLiteral("dd/MM/yyyy")));
    }
    // Counts over the owner's access, so the result does not depend on which user the test has
    // entered as.
    int Lancados() { return ownerValue(QStringLiteral("select count(*) from dbNERVAL.vkdLANCAMENTO")).toInt(); }
    QDate hoje;
};

// Follows one branch and day through a failed posting, a good one, a repeat by a colleague and a
// call by a user without the code.
TEST_F(LancamentoCaixa, TudoOuNadaEUmaVezPorFilialEData)
{
    ResultadoLancamento r = Lanca(CincoLinhas(true), hoje);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.nrLinha, 2) << "images 2, 2, 1: stopped on the third line";
    EXPECT_EQ(r.mensagem, QStringLiteral("ERRO: É necessário definir a conta de Débito."));
    EXPECT_EQ(Lancados(), 0);
    // The mark for branch and date must be undone together with the lines. If it stayed, the
    // corrected posting just below would be refused as already done.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from dbNERVAL.vkdLancamentoCaixa")).toInt(), 0);

    r = Lanca(CincoLinhas(), hoje);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    // On success nrLinha equals the number of lines, one past the last index, whereas on failure
    // it is the index of the line that stopped.
    EXPECT_EQ(r.nrLinha, 5);
    db::Query q(&ownerConnection());
    // One string holds all rows in the order they were written. concat_ws skips nulls, which would
    // shift the columns, hence the coalesce on the bank account; the flags print as t.
    q.setSQL(QStringLiteral("select string_agg(concat_ws(' ', vlLANCAMENTO, idFilial, idFilialEfetiva, idFilialOrigem,"
                            " idUsuarioLancamento, dsUsuario, flLancamentoAdm, coalesce(idContaBancariaFilial, 0),"
                            " dtLANCAMENTO = current_date), ' | ' order by idLANCAMENTO) from dbNERVAL.vkdLANCAMENTO"));
    q.open();
    // Only the second line differs: its effective branch is 2 and its bank account 5. With
    // destination 0 the effective branch falls back to the user's own, and the branch of origin
    // remains 1 throughout.
    EXPECT_EQ(q.field(0).asString().toStdString(),
              "10.01 1 1 1 10 CAIXA1 t 0 t | 11.01 1 2 1 10 CAIXA1 t 5 t | 12.01 1 1 1 10 CAIXA1 t 0 t | "
              "13.01 1 1 1 10 CAIXA1 t 0 t | 14.01 1 1 1 10 CAIXA1 t 0 t");

    // Another user of the same branch, also entitled, cannot post that day again.
    entraComo(20, QStringLiteral("CAIXA2"), {105115001});
    sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = 20"));
    r = Lanca(CincoLinhas(), hoje);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, QStringLiteral("ERRO: Já existe Lançamentos Feito a partir do caixa. Entre em contato com a Auditoria caso precise relançar"));
    EXPECT_EQ(Lancados(), 5);

    // Without the posting code the server refuses a direct call.
    entraComo(30, QStringLiteral("SEMCODIGO"), {105115000});
    // Branch 2 has posted nothing today, so the refusal cannot come from the once-a-day rule.
    sql(QStringLiteral("update segUsuario set idFilial = 2 where idPessoa = 30"));
    r = Lanca(CincoLinhas(), hoje);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(Lancados(), 5);
}

// The page's images show where a posting stopped; after success the button is disabled.
TEST_F(LancamentoCaixa, ImagensDaPagina)
{
    TAvisosGuardados avisos(true);
    TPaginaLancarNoNerval p;
    p.Avisos = &avisos;
    // The lines are set without Visualiza, so the button and the date, which it would otherwise
    // prepare, are filled in by hand.
    p.Lancamento.Linhas = CincoLinhas(true);
    p.MostraLinhas();
    p.btnLancar->setEnabled(true);
    p.edtDtLancamento->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    p.btnLancar->click();
    EXPECT_EQ(avisos.ultimo, QStringLiteral("ERRO: É necessário definir a conta de Débito."));
    // The lines after the failure keep no image, as they were not reached. The two marked 2 had
    // gone through when the third failed, yet nothing of them remains stored, as the count below
    // shows.
    EXPECT_EQ((QList<int>{p.Imagem(0), p.Imagem(1), p.Imagem(2), p.Imagem(3), p.Imagem(4)}), (QList<int>{2, 2, 1, -1, -1}));
    EXPECT_TRUE(p.btnLancar->isEnabled());
    EXPECT_EQ(Lancados(), 0);

    // New lines alone are enough for the second try: the date is still in the field and the button
    // was left enabled by the failure.
    p.Lancamento.Linhas = CincoLinhas();
    p.MostraLinhas();
    p.btnLancar->click();
    EXPECT_EQ(avisos.ultimo, QStringLiteral("Lançamentos efetuados com sucesso!"));
    EXPECT_FALSE(p.btnLancar->isEnabled());
    EXPECT_EQ(Lancados(), 5);
    EXPECT_EQ(ownerValue(QStringLiteral("select sum(vlLANCAMENTO)::text from dbNERVAL.vkdLANCAMENTO")).toString(), QStringLiteral("60.05"));
}

// Each case sets one condition in the accounting data and a distance in days from today, then
// expects its refusal with nothing written.
TEST_F(LancamentoCaixa, DataRecusadaAntesDeQualquerEscrita)
{
    // With a closing limit of 0 days, posting yesterday is refused except on a Monday, when
    // yesterday is a Sunday. The expected result of the last case therefore depends on the day the
    // test runs.
    const bool segunda = ownerValue(QStringLiteral("select extract(isodow from current_date) = 1")).toBool();
    // An empty message means the posting is accepted, and "CAIXA" stands for a text built later
    // because it holds a date. The finalised day is stored with a time of 18:00, so it has to be
    // matched by date and not by exact moment.
    const struct {
        const char *preparo;
        int dias;
        const char *mensagem;
    } casos[] = {
        {"", 1, "ERRO: NÃO É PERMITIDO LANÇAR ACIMA DA DATA ATUAL!"},
        {"", -400, "ERRO: Competência Não Encontrada pra Data Informada."},
        {"insert into dbNERVAL.vkdCompetenciaDiaria (idFilial, dtFinalizado) values (1, current_date + interval '18 hours')", 0,
         "ERRO: COMPETÊNCIA DIÁRIA JÁ SE ENCONTRA FINALIZADA!"},
        {"update dbNERVAL.vkdFilial set flLimitaLancamentoFuturo = true", 0, "CAIXA"},
        {"update dbNERVAL.vkdFilial set qtdDiaFechamento = 0", -1,
         segunda ? "" : "ERRO: DATA LIMITE DE FECHAMENTO ATINGIDA, FAVOR ENTRAR EM CONTATO COM A AUDITORIA!"},
    };
    for (const auto &c : casos) {
        // Puts back the neutral state before each case, so that a limit or a finalised day of one
        // case cannot cause the refusal expected in the next.
        sql(QStringLiteral("delete from dbNERVAL.vkdCompetenciaDiaria; delete from dbNERVAL.vkdLANCAMENTO;"
                           " delete from dbNERVAL.vkdLancamentoCaixa;"
                           " update dbNERVAL.vkdFilial set flLimitaLancamentoFuturo = false, qtdDiaFechamento = 3650"));
        if (*c.preparo)
            sql(QString::fromUtf8(c.preparo));
        const QDate d = hoje.addDays(c.dias);
        const ResultadoLancamento r = Lanca(CincoLinhas(), d);
        QString esperado = QString::fromUtf8(c.mensagem);
        // The open cash day named is the one before the posting date, so a posting for the 10th
        // names the 9th. The missing blank after DIA and the double one after MESMO belong to the
        // text compared.
        if (esperado == QLatin1String("CAIXA"))
            esperado = QStringLiteral("ERRO: CAIXA DO DIA%1 SE ENCONTRA EM ABERTO!\nENCERRE O MESMO  ANTES DE EFETUAR LANÇAMENTO NA DATA INFORMADA")
                           .arg(d.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
        if (esperado.isEmpty()) {
            EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
            // An accepted posting leaves five lines, so the check for zero below must be skipped.
            continue;
        }
        EXPECT_FALSE(r.ok) << c.mensagem;
        EXPECT_EQ(r.mensagem, esperado);
        EXPECT_EQ(Lancados(), 0) << c.mensagem;
    }
    // Lines are checked before anything is written: an incomplete one is refused.
    QList<TLancamentoNerval> ls = CincoLinhas();
    ls[3].idFilialDestino = -4;
    const ResultadoLancamento r = Lanca(ls, hoje);
    EXPECT_EQ(r.mensagem, QStringLiteral("ERRO: É necessário definir a Filial de destino."));
    EXPECT_EQ(Lancados(), 0);
}

// A day the branch cannot post is refused, with the error icon, before any line is built for editing and,
// on "Lançar", before the lines' check and the confirmation: a day already posted, a future date and a
// branch the accounting system has not released. The server refuses the unreleased branch on a direct call.
TEST_F(LancamentoCaixa, DiaRecusadoAntesDeEditarEDeConfirmar)
{
    // Records the yes/no questions and answers yes. If the page did ask, the posting would go
    // ahead, so both the question list and the line count would reveal it.
    class Avisos : public TAvisosGuardados {
    public:
        Avisos() : TAvisosGuardados(true) {}
        bool SimNao(const QString &t) override { perguntas << t; return true; }
        QStringList perguntas;
    };
    // The order matters: the case with the unreleased branch must stay last, because the direct
    // call after the loop relies on the state it leaves behind.
    const struct {
        const char *preparo;
        int dias;
        const char *mensagem;
    } casos[] = {
        {"insert into dbNERVAL.vkdLancamentoCaixa (idFilial, dtLancamento, idUsuario) values (1, current_date, 10)", 0,
         "ERRO: Já existe Lançamentos Feito a partir do caixa. Entre em contato com a Auditoria caso precise relançar"},
        {"", 1, "ERRO: NÃO É PERMITIDO LANÇAR ACIMA DA DATA ATUAL!"},
        {"update dbNERVAL.vkdFilial set flLiberaLancamentoAdm = false where idFilial = 1", 0,
         "ERRO: A filial não está liberada pelo Financeiro para lançamentos a partir do caixa."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        sql(QStringLiteral("delete from dbNERVAL.vkdLancamentoCaixa; update dbNERVAL.vkdFilial set flLiberaLancamentoAdm = true"));
        if (*c.preparo)
            sql(QString::fromUtf8(c.preparo));
        const QString dia = hoje.addDays(c.dias).toString(QStringLiteral("dd/MM/yyyy"));
        Avisos avisos;
        TPaginaLancarNoNerval p;
        p.Avisos = &avisos;
        // Empty sections are enough, as the day is refused before any receipt is needed.
        caixa::TSecoesCaixa secoes;
        EXPECT_FALSE(p.Visualiza(secoes, dia, QStringLiteral("CENTRO")));
        // Comparing the whole list also proves that the refusal is shown once and that no other
        // notice comes with it.
        EXPECT_EQ(avisos.textos, QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(avisos.erro, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(p.lsvNerval->topLevelItemCount(), 0) << "no line to edit";

        // Lines with an incomplete one: the day's refusal comes first, and nothing is asked or written.
        avisos.textos.clear();
        p.Lancamento.Linhas = CincoLinhas();
        // A line without event would give the event message if the lines were checked first, so
        // the day's message shows which check comes earlier.
        p.Lancamento.Linhas[0].idEvento = 0;
        p.MostraLinhas();
        // A click on a disabled button does nothing in Qt, and the refused Visualiza cannot be
        // counted on to leave it enabled.
        p.btnLancar->setEnabled(true);
        p.edtDtLancamento->setText(dia);
        p.btnLancar->click();
        EXPECT_EQ(avisos.textos, QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_TRUE(avisos.perguntas.isEmpty());
        EXPECT_EQ(Lancados(), 0);
    }

    // A direct call of the posting for the unreleased branch.
    const ResultadoLancamento r = Lanca(CincoLinhas(), hoje);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, QStringLiteral("ERRO: A filial não está liberada pelo Financeiro para lançamentos a partir do caixa."));
    EXPECT_EQ(Lancados(), 0);
    EXPECT_FALSE(FilialLiberada(1));
    // The last case changed only branch 1, so the release is read per branch.
    EXPECT_TRUE(FilialLiberada(2));
}

// The number of a line is drawn once and kept, while the code around it is built again at each
// call from the user's branch and the destination.
TEST_F(LancamentoCaixa, NumerarioSorteadoUmaVezPorLinha)
{
    TLancamentoCaixaNerval p;
    p.Linhas = CincoLinhas();
    p.GeraCodTransferenciaNumerario({0, 1});
    const QString n0 = p.Linhas[0].TransferenciaNumerario, n1 = p.Linhas[1].TransferenciaNumerario;
    EXPECT_EQ(n0.size(), 3);
    EXPECT_NE(n0, n1);
    EXPECT_EQ(p.Linhas[0].CodTransferenciaNumerario, QStringLiteral("CEN") + n0);
    EXPECT_EQ(p.Linhas[1].CodTransferenciaNumerario, QStringLiteral("CEN") + n1 + QStringLiteral("NOR"));
    // An edit keeps the number and takes the new destination.
    p.Linhas[0].idFilialDestino = 2;
    p.GeraCodTransferenciaNumerario({0});
    EXPECT_EQ(p.Linhas[0].CodTransferenciaNumerario, QStringLiteral("CEN") + n0 + QStringLiteral("NOR"));
    // A user branch unknown to the accounting system: no code (sent as NULL).
    sql(QStringLiteral("update segUsuario set idFilial = 2 where idPessoa = 10; delete from dbNERVAL.vkdContaBancariaFilial;"
                       " delete from dbNERVAL.vkdFilial where idFilial = 2"));
    p.GeraCodTransferenciaNumerario({0, 1});
    // Both lines had a code and a number from the calls above, so the empty results prove that old
    // values are cleared and not left to be posted.
    EXPECT_TRUE(p.Linhas[0].CodTransferenciaNumerario.isEmpty());
    EXPECT_TRUE(p.Linhas[1].TransferenciaNumerario.isEmpty());
}

} // namespace
