// Booklet, boleto, card and attachment requests: the period of reference months, the replacement of the
// period's boletos, debits and recurrences (in the save, and after it), the card's settled fee and its
// payment, the collection branch, and the form's uploads on the local S3 peer.
#include "tests/backoffice/FixtureSolicitacao.h"
#include "tests/support/SegredosDeTeste.h"
#include "tests/support/ArmazenamentoLocal.h"
#include "tests/support/Peers.h"
#include "backoffice/solicitacao/ArquivosSolicitacao.h"
#include "backoffice/solicitacao/SolicitacaoCarne.h"
#include "backoffice/solicitacao/SolicitacaoCartao.h"
#include "backoffice/telas/frmCadSolicitacaoCPD.h"
#include "banking/Boletos.h"
#include "core/Local.h"
#include "core/net/Armazenamento.h"
#include "sales/solicitacao/SolicitacaoCPD.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QLabel>
#include <QToolButton>

using namespace backoffice;
using testsupport::MessageRecorder;

namespace {

// The web-API bank of the contract: records the invoices it is asked for and refuses the listed ones.
class BancoGravador : public banking::RegistroOnline {
public:
    // Invoice ids in the order they were asked for. A refused id is recorded too, so tests can
    // tell "tried and refused" from "not tried".
    QList<int> pedidos;
    // Ids to be refused. Empty by default, which makes every request for an invoice succeed.
    QList<int> recusa;
    bool registraItau(const banking::BoletoParaRegistro &, banking::RespostaRegistro &, QString &) override { return false; }
    // Stands in for the bank's web service: the answer depends on the invoice id alone, and a
    // refusal carries its reason in erro as well as the false result.
    bool geraFinBoleto(int, const banking::PedidoBoleto &p, QString &erro) override
    {
        // Recorded before the refusal check. With the check first, refused invoices would be
        // missing from pedidos and the test of a failing bank could not see that each one was
        // tried.
        pedidos << p.idFatura;
        if (recusa.contains(p.idFatura)) {
            erro = QStringLiteral("banco fora do ar");
            return false;
        }
        return true;
    }
    bool cancelaBoletoBV(int, QString &) override { return true; }
};

// Reference month of a date, for example 31/03/2025 gives "03/2025". The fees' cdReferencia and
// the ranges typed in the requests both come from here, so they share one format.
QString mes(const QDate &d) { return d.toString(QStringLiteral("MM/yyyy")); }

} // namespace

// Fixture for the booklet, boleto and card tests on contract 501. It adds a billing address and a
// recording bank to the base data, and its helpers build fees, boletos and recurrences directly in
// the database, so each test states its starting point before saving a request.
class SolicitacaoCarne : public testsupport::FixtureSolicitacao {
protected:
    // The boleto, debit and recurrence routines check their own codes on the server.
    QList<int> codigos() const override
    {
        // Extends the base list instead of replacing it, so the codes the base fixture needs stay
        // granted.
        return FixtureSolicitacao::codigos() + QList<int>{106020000, 193000004, 192800002};
    }
    void SetUp() override
    {
        FixtureSolicitacao::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so it has to be
        // checked here before running SQL on a setup that failed.
        if (HasFatalFailure())
            return;
        // Street 1 has a CEP and street 2 has none, which lets a test switch the contract to an
        // address without CEP. The contract is billed by boleto through bank 26. The lookup rows
        // use "on conflict do nothing" because they may already exist with these ids.
        sql(QString::fromUtf8(R"(
insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Ceará', 'CE') on conflict do nothing;
insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'Fortaleza', 1) on conflict do nothing;
insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (1, 'Centro', 1) on conflict do nothing;
insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) overriding system value
    values (1, 'Rua das Flores', '60000-123', 1), (2, 'Rua Sem Cep', null, 1) on conflict do nothing;
insert into tbgBanco (idBanco, nmBanco) overriding system value values (3, 'Itaú'), (26, 'BMP MONEY PLUS') on conflict do nothing;
update cntContrato set idLogradouroCobra = 1, nnEnderecoCobra = '100', idBanco = 26, flGeraBoleto = true where idContrato = 501;
)"));
        // Hands out the address of a fixture member, so requests to the online bank end up in
        // banco.pedidos.
        banking::InstalaRegistroOnline(&banco);
    }
    void TearDown() override
    {
        // The registered pointer must be cleared while the fixture still exists, since banco is
        // destroyed with it and the registration would otherwise point at a dead object.
        banking::InstalaRegistroOnline(nullptr);
        FixtureSolicitacao::TearDown();
    }
    // A monthly fee of contract 501 (80,00).
    int fatura(const QDate &venc, bool paga = false)
    {
        // Inserts a type 2 fee of 80 whose reference is the month of its due date and returns the
        // new idFatura. A paid fee gets the due date as payment date and its full value. An unpaid
        // one binds typed nulls to both columns.
        return ownerValue(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura, dtPago, vlPago)"
                                         " values (501, :r, :v, 80, 2, :p, :vp) returning idFatura"),
                          {{QStringLiteral("r"), mes(venc)}, {QStringLiteral("v"), venc},
                           {QStringLiteral("p"), paga ? QVariant(venc) : QVariant(QMetaType(QMetaType::QDate))},
                           {QStringLiteral("vp"), paga ? QVariant(80) : QVariant(QMetaType(QMetaType::Int))}})
            .toInt();
    }
    // The fee's boleto at Itaú with the holder's data and the given payer document.
    void boleto(int idFatura, const QString &cpf = QStringLiteral("52998224725"))
    {
        // Copies value and due date from the fee, so the boleto agrees with it and differs at most
        // in the payer's document. The bank number is the fee id padded to eight digits, for
        // example 42 becomes "00000042". It is marked as printed and gets no registration row. The
        // chained arg calls fill the lowest marker first, so idFatura must come before cpf.
        sql(QStringLiteral("insert into itauBoleto (idFatura, nnNossoNumero, vlDocumento, dtVencimento, nmSacado, cdCPFSacado,"
                           " nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado, nmCidadeSacado, dtEmissao, flImpresso)"
                           " select idFatura, lpad(idFatura::text, 8, '0'), vlFatura, dtVencimento, 'MARIA DA SILVA', '%2',"
                           " 'Rua das Flores', '100', 'Centro', 'Fortaleza', localtimestamp, true from cntFatura where idFatura = %1")
                .arg(idFatura)
                .arg(cpf));
    }
    // Counts the boletos of these fees that still stand. A cancelled boleto may keep its row, so a
    // queued movement '02' takes it out of the count, just as a deleted row does. The list must
    // not be empty, because "in ()" is not valid SQL.
    int boletos(const QList<int> &faturas)
    {
        QStringList ids;
        for (int f : faturas)
            ids << QString::number(f);
        // Boletos still standing: no cancellation queued.
        return conta(QStringLiteral("select count(*) from itauBoleto B where B.idFatura in (%1) and not exists"
                                    " (select 1 from itauBoletoArquivoRemessa R where R.idBoleto = B.idBoleto and R.cdMovimento = '02')")
                         .arg(ids.join(QLatin1Char(','))));
    }
    int recorrencia(const QList<int> &faturas)
    {
        // One recurrence shared by all the given fees. Tests use this to check that a recurrence
        // is cancelled once as a whole, however many fees hang on it.
        const int id = ownerValue("insert into cntRecorrencia (idContrato, cdNumeroCartao) values (501, '4321') returning idRecorrencia").toInt();
        for (int f : faturas)
            sql(QStringLiteral("insert into cntFaturaRecorrencia (idFatura, idRecorrencia) values (%1, %2)").arg(f).arg(id));
        return id;
    }
    // A boleto request of the range saved through the kinds and the one-transaction save; what failed after it.
    QStringList pedeBoleto(const QString &de, const QString &ate, const QString &cpf, bool carne = false)
    {
        // Goes through the save classes directly, without the form, so the form's own checks and
        // prefilled fields play no part here.
        FlagsSolicitacao f;
        f.flCarneContrato = true;
        const ContextoSolicitacao c = contexto(f);
        DadosSolicitacao d;
        d.carne.carne = true;
        d.carne.refInicial = de;
        d.carne.refFinal = ate;
        // The two forms of the request exclude each other here: carne = true asks for the printed
        // booklet, false asks for boletos in the name of cpf.
        d.carne.boleto = !carne;
        d.carne.cpfCnpjBoleto = cpf;
        // Digits without the hyphen, while the street table holds "60000-123".
        d.carne.cepBoleto = QStringLiteral("60000123");
        GravadorSolicitacao g(c, d);
        // Saves the request. It has to come before ExecutaAposCommit, which does the work left for
        // after the commit.
        g.setInsert();
        // One text for each thing that failed after the commit. An empty list means that all of it
        // worked.
        return g.ExecutaAposCommit();
    }
    // Belongs to the fixture object, which GoogleTest creates anew for each test, so pedidos and
    // recusa start empty.
    BancoGravador banco;
    // Records the messages shown during the test. Tests that open the form declare a recorder of
    // their own.
    MessageRecorder mensagens;
    // Read once, so every date a test derives from it is based on the same day.
    const QDate hoje = QDate::currentDate();
};

// Covers the helpers behind the request: months turned into a date range, the check of a complete
// CEP, the fees a range selects, and the next card reference up to the point where the numbering
// runs out.
TEST_F(SolicitacaoCarne, PeriodoCepEReferenciaDoCartao)
{
    const PeriodoCarne p = PeriodoDasReferencias(QStringLiteral("01/2025"), QStringLiteral("03/2025"));
    EXPECT_EQ(p.inicio, QDate(2025, 1, 1));
    EXPECT_EQ(p.fim, QDate(2025, 3, 31));
    // A range whose last month lies before its first is invalid; the ends are not swapped.
    EXPECT_FALSE(PeriodoDasReferencias(QStringLiteral("12/2025"), QStringLiteral("01/2025")).valido());
    // The end is the real last day of the month, so February of a leap year ends on the 29th.
    EXPECT_EQ(PeriodoDasReferencias(QStringLiteral("02/2024"), QStringLiteral("02/2024")).fim, QDate(2024, 2, 29));
    EXPECT_TRUE(CepBoletoCompleto(QStringLiteral("60000-123")));
    // The underscore is what an input mask leaves for a digit not typed, so a CEP with one still
    // counts as incomplete.
    EXPECT_FALSE(CepBoletoCompleto(QStringLiteral("60000-12_")));

    // The range covers the due dates of its first and last days, both included.
    const int antes = fatura(QDate(2024, 12, 31)), primeiro = fatura(QDate(2025, 1, 1)), ultimo = fatura(QDate(2025, 3, 31)),
              depois = fatura(QDate(2025, 4, 1));
    PagadorCarne pg = PagadorDoContrato(&dm->ADOConnection1, 501);
    QList<int> ids;
    for (const FaturaCarne &f : TReposicaoBoletos(&dm->ADOConnection1, 501, p).Faturas(pg))
        ids << f.idFatura;
    // Four fees sit around the edges: 31/12/2024 and 01/04/2025 fall out, 01/01/2025 and
    // 31/03/2025 stay. The comparison also fixes the order, earliest due date first.
    EXPECT_EQ(ids, (QList<int>{primeiro, ultimo}));
    (void)antes;
    (void)depois;

    // Card references: none gives CRT001, CRT009 gives CRT010, CRT999 gives none.
    EXPECT_EQ(ProximaReferenciaCartao(&dm->ADOConnection1, 501), QStringLiteral("CRT001"));
    sql("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura) values (501, 'CRT009', current_date, 5, 3)");
    EXPECT_EQ(ProximaReferenciaCartao(&dm->ADOConnection1, 501), QStringLiteral("CRT010"));
    // The number has three digits, so after 999 there is no next reference. The empty result is
    // what the check of required fields below has to catch.
    sql("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, idTipoFatura) values (501, 'CRT999', current_date, 5, 3)");
    EXPECT_TRUE(ProximaReferenciaCartao(&dm->ADOConnection1, 501).isEmpty());
    FlagsSolicitacao f;
    f.flCartao = true;
    DadosSolicitacao d;
    // One person is ticked and a pickup choice is made, so the refusal that follows comes from the
    // exhausted reference and not from those fields.
    d.cartao.pessoas = {{701, QStringLiteral("MARIA"), QStringLiteral("52998224725"), true}};
    d.cartao.retirada = 0;
    const Resultado r = VerificaCamposObrigatorioPorSolicitacao(d, contexto(f));
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->mensagem.contains(QStringLiteral("CRT999")));
}

// Asks for boletos for the payer who already has them in all three months. Nothing needs replacing
// at the bank, yet the card recurrences covering the period must still go, because the months are
// now paid by boleto.
TEST_F(SolicitacaoCarne, BoletosIguaisFicamERecorrenciasECaemTodas)
{
    // The first day of next month. Starting from day 1 avoids the clamping of addMonths on short
    // months, and the fees, due on the 10th of this and the two following months, all fall after
    // today.
    const QDate m1 = QDate(hoje.year(), hoje.month(), 1).addMonths(1);
    const QList<int> f{fatura(m1.addDays(9)), fatura(m1.addMonths(1).addDays(9)), fatura(m1.addMonths(2).addDays(9))};
    for (int x : f)
        boleto(x);
    // One recurrence covers a single fee and the other covers two, so the test fails if just the
    // first one found is cancelled.
    const int r1 = recorrencia({f[0]}), r2 = recorrencia({f[1], f[2]});
    // The document is formatted here and stored as bare digits in the boletos. They must compare
    // as equal, otherwise the boletos would be cancelled and issued again.
    const QStringList falhas = pedeBoleto(mes(m1), mes(m1.addMonths(2)), QStringLiteral("529.982.247-25"));
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
    EXPECT_EQ(boletos(f), 3) << "matching boletos stay";
    EXPECT_TRUE(banco.pedidos.isEmpty()) << "nothing issued";
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntRecorrencia where dtCancelado is not null and idRecorrencia in (%1, %2)")
                        .arg(r1)
                        .arg(r2)),
              2);
    // The request is closed on saving, attended by user 9001, who also made it.
    EXPECT_EQ(conta("select count(*) from cpdSolicitacao where idOperacao = 1 and dtAtendida is not null and idUsuarioAtende = 9001"), 1);
}

// A different payer document makes the existing boletos useless, so they are all withdrawn, but
// new ones are asked for only where the fee is unpaid and still to fall due.
TEST_F(SolicitacaoCarne, OutroPagadorCancelaTudoEReemiteSoAVencer)
{
    const QDate m0 = QDate(hoje.year(), hoje.month(), 1);
    // Day 5 of last month, which is before today on any day the test runs. Its boleto is cancelled
    // without a replacement.
    const int passada = fatura(m0.addMonths(-1).addDays(4));
    // Paid but due next month, so it is the payment and not the date that keeps it out of both the
    // cancellation and the reissue.
    const int paga = fatura(m0.addMonths(1).addDays(4), true);
    const int futura1 = fatura(m0.addMonths(1).addDays(9)), futura2 = fatura(m0.addMonths(2).addDays(9));
    // All four boletos carry the holder's document, the default of boleto(), which differs from
    // the one requested below.
    for (int x : {passada, paga, futura1, futura2})
        boleto(x);
    const QStringList falhas = pedeBoleto(mes(m0.addMonths(-1)), mes(m0.addMonths(2)), QStringLiteral("111.444.777-35"));
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
    EXPECT_EQ(boletos({passada, futura1, futura2}), 0) << "every unpaid boleto withdrawn";
    EXPECT_EQ(boletos({paga}), 1) << "a paid invoice's boleto is untouched";
    // The list is compared whole, so a request for the overdue or the paid fee, a repeated request
    // or another order would fail it.
    EXPECT_EQ(banco.pedidos, (QList<int>{futura1, futura2})) << "reissued only for what falls due after today";
}

// The same payer with one month covered and the next not: the choice between keeping and issuing
// is made for each fee, not for the range as a whole.
TEST_F(SolicitacaoCarne, FaixaMistaGanhaBoletosSoOndeFalta)
{
    const QDate m1 = QDate(hoje.year(), hoje.month(), 1).addMonths(1);
    const int coberta = fatura(m1.addDays(9)), descoberta = fatura(m1.addMonths(1).addDays(9));
    boleto(coberta);
    pedeBoleto(mes(m1), mes(m1.addMonths(1)), QStringLiteral("52998224725"));
    EXPECT_EQ(boletos({coberta}), 1);
    // Only the fee without a boleto reaches the bank. Asking for the covered one as well would
    // leave two boletos for one debt.
    EXPECT_EQ(banco.pedidos, (QList<int>{descoberta}));
}

// A printed booklet replaces the period's boletos, so the matching payer no longer saves them:
// they are withdrawn and none is issued.
TEST_F(SolicitacaoCarne, CarneCancelaOsBoletosDoPeriodo)
{
    const QDate m1 = QDate(hoje.year(), hoje.month(), 1).addMonths(1);
    const int f = fatura(m1.addDays(9));
    boleto(f);
    // The payer document is empty because the booklet form of the request does not need one.
    pedeBoleto(mes(m1), mes(m1), QString(), true);
    EXPECT_EQ(boletos({f}), 0);
    EXPECT_TRUE(banco.pedidos.isEmpty());
    EXPECT_EQ(ownerValue("select flCarne from cpdCarne").toBool(), true);
    EXPECT_EQ(conta("select count(*) from cpdSolicitacao where idOperacao = 1 and dtAtendida is not null and idUsuarioAtende = 9001"), 1)
        << "stored attended by the requester";
}

// Boletos the bank never received: one queued and not sent yet (removed with its registration), one with
// no registration at all and never printed (nothing to cancel at the bank). The booklet request is saved,
// attended by its requester, and the booklet's months carry no boleto left standing in the queue.
TEST_F(SolicitacaoCarne, BoletosNaoEnviadosNaoImpedemOCarne)
{
    const QDate m1 = QDate(hoje.year(), hoje.month(), 1).addMonths(1);
    const int naFila = fatura(m1.addDays(9)), semRegistro = fatura(m1.addMonths(1).addDays(9));
    boleto(naFila);
    boleto(semRegistro);
    // Both boletos become unprinted, but just the first gets a movement '01'. That row has no
    // idArquivoRemessa, which is what marks it as waiting in the queue and not yet sent.
    sql(QStringLiteral("update itauBoleto set flImpresso = false where idFatura in (%1, %2);"
                       "insert into itauBoletoArquivoRemessa (idBoleto, cdMovimento, dtMovimento)"
                       " select idBoleto, '01', localtimestamp from itauBoleto where idFatura = %1")
            .arg(naFila)
            .arg(semRegistro));
    const QStringList falhas = pedeBoleto(mes(m1), mes(m1.addMonths(1)), QString(), true);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
    // Reads the fixture's recorder, since an error could be shown as a message without appearing
    // in the returned list.
    EXPECT_FALSE(mensagens.texts().join(' ').contains(QStringLiteral("Não foi possível"))) << mensagens.texts().join('|').toStdString();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from itauBoleto where idFatura = %1").arg(naFila)), 0) << "the unsent boleto is removed";
    EXPECT_EQ(conta("select count(*) from itauBoletoArquivoRemessa where cdMovimento = '01'"), 0);
    // The bank does not know either boleto, so a cancellation '02' would refer to something it
    // never received.
    EXPECT_EQ(conta("select count(*) from itauBoletoArquivoRemessa where cdMovimento = '02'"), 0) << "nothing queued for the bank";
    EXPECT_EQ(conta("select count(*) from cpdSolicitacao S join cpdCarne C on C.idSolicitacao = S.idSolicitacao"
                    " where S.idOperacao = 1 and S.dtAtendida is not null and S.idUsuarioAtende = 9001 and C.flCarne"),
              1);
}

// A second copy of the contract: one request of operation 4, stored attended by the requester, nothing else.
TEST_F(SolicitacaoCarne, SegundaViaFicaAtendidaPeloSolicitante)
{
    FlagsSolicitacao f;
    f.flCarneContrato = true;
    DadosSolicitacao d;
    d.carne.segundaVia = true;
    GravadorSolicitacao g(contexto(f), d);
    g.setInsert();
    // With no boletos to replace, the work after the commit has nothing to report.
    EXPECT_TRUE(g.ExecutaAposCommit().isEmpty());
    EXPECT_EQ(conta("select count(*) from cpdSolicitacao where idOperacao = 4 and dtAtendida is not null and idUsuarioAtende = 9001"), 1);
    // Counting without a filter proves that asking for the copy did not also create a booklet
    // request of operation 1.
    EXPECT_EQ(conta("select count(*) from cpdSolicitacao"), 1);
    EXPECT_EQ(conta("select count(*) from cpdCarne"), 0);
}

// The period's automatic debits on their own: the standing debit of each fee in the period is cancelled (an
// unsent inclusion removed, a sent one answered with a queued cancellation); fees outside the period and a
// debit already cancelled are left alone.
TEST_F(SolicitacaoCarne, DebitosDoPeriodoSaoCancelados)
{
    const QDate m1 = QDate(hoje.year(), hoje.month(), 1).addMonths(1);
    const int naoEnviado = fatura(m1.addDays(9)), enviado = fatura(m1.addMonths(1).addDays(9)), fora = fatura(m1.addMonths(3).addDays(9));
    // Creates a debit for a fee together with its inclusion movement '0'. The table name is a
    // parameter because each bank has its own pair of tables, for example bbDebito and
    // bbDebitoArquivoRemessa. The parameter banco hides the fixture member of the same name.
    auto debito = [&](const char *banco, int idFatura, bool enviada) {
        const int d = ownerValue(QStringLiteral("insert into %1 (idFatura, vlDocumento, dtVencimento, dtEmissao, cdCPFBancoDebito,"
                                                " cdAgenciaBancoDebito, cdContaBancoDebito) select idFatura, vlFatura, dtVencimento,"
                                                " localtimestamp, '52998224725', '1234', '98765' from cntFatura where idFatura = %2"
                                                " returning idDebito")
                                     .arg(QLatin1String(banco))
                                     .arg(idFatura))
                          .toInt();
        // The file id tells the two states apart: null means the inclusion is still queued, a
        // number means it went out in a file and must be answered with a cancellation.
        sql(QStringLiteral("insert into %1ArquivoRemessa (idDebito, idArquivoRemessa, cdMovimento, dtMovimento)"
                           " values (%2, %3, '0', localtimestamp)")
                .arg(QLatin1String(banco))
                .arg(d)
                .arg(enviada ? QStringLiteral("5") : QStringLiteral("null")));
        return d;
    };
    // Two banks and both states inside the period, plus a sent debit one month past its end: the
    // range covers m1 to m1 + 2 months and the last fee is due in m1 + 3.
    const int d1 = debito("bbDebito", naoEnviado, false), d2 = debito("itauDebito", enviado, true), d3 = debito("itauDebito", fora, true);
    {
        // The routine works inside a transaction opened by its caller, as in the save, and the
        // commit makes its result final before the checks.
        db::Transaction t(dm->ADOConnection1);
        TReposicaoBoletos(&dm->ADOConnection1, 501, PeriodoDasReferencias(mes(m1), mes(m1.addMonths(2)))).CancelaDebitosDoPeriodo();
        t.commit();
    }
    EXPECT_EQ(conta(QStringLiteral("select count(*) from bbDebito where idDebito = %1").arg(d1)), 0) << "unsent inclusion removed";
    EXPECT_EQ(conta(QStringLiteral("select count(*) from itauDebitoArquivoRemessa where idDebito = %1 and cdMovimento = '1'").arg(d2)), 1);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from itauDebitoArquivoRemessa where idDebito = %1 and cdMovimento = '1'").arg(d3)), 0)
        << "outside the period";
    // The view gives the latest debit of each fee. Neither fee may appear in it, whether its debit
    // was deleted or answered with a cancellation.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from vwUltimoDebitoUnificado where idFatura in (%1, %2)").arg(naoEnviado).arg(enviado)), 0);
    // Run again, nothing more is queued.
    TReposicaoBoletos(&dm->ADOConnection1, 501, PeriodoDasReferencias(mes(m1), mes(m1.addMonths(2)))).CancelaDebitosDoPeriodo();
    // The total stays at one: a debit with a cancellation queued no longer counts as standing, so
    // the second run does not send the bank another.
    EXPECT_EQ(conta("select count(*) from itauDebitoArquivoRemessa where cdMovimento = '1'"), 1);
}

// Through the form: a bank refusing after the commit leaves the request saved and names the invoices.
TEST_F(SolicitacaoCarne, BancoQueFalhaDepoisDoCommitNomeiaAsFaturas)
{
    const QDate m1 = QDate(hoje.year(), hoje.month(), 1).addMonths(1);
    const int ok = fatura(m1.addDays(9)), falha1 = fatura(m1.addMonths(1).addDays(9)), falha2 = fatura(m1.addMonths(2).addDays(9));
    // The first invoice is accepted and the other two are refused, which shows both that a refusal
    // does not stop the loop and that the message leaves out the one that worked.
    banco.recusa = {falha1, falha2};
    MessageRecorder msgs;
    TfrmCadSolicitacaoCPD c;
    c.idContrato = 501;
    c.flags.flCarneContrato = true;
    c.show();
    EXPECT_TRUE(c.rbBoleto->isChecked()) << "the contract is billed by boleto";
    EXPECT_EQ(c.edtCPF_CNPJ_Boleto->text(), QStringLiteral("52998224725"));
    EXPECT_FALSE(c.edtCPF_CNPJ_Boleto->isEnabled()) << "the holder has a document";
    EXPECT_FALSE(c.BtnbuscaCep->isVisible());
    c.chkCarne->click();
    c.edtReferenciaInicial->setText(mes(m1));
    c.edtReferenciaFinal->setText(mes(m1.addMonths(2)));
    // The click runs the whole path: checks, save and commit, then the requests to the bank.
    c.imgConfirmaSelecionado->click();
    // The form closes as accepted in spite of the refusals, because the request was already
    // committed when the bank was asked.
    EXPECT_EQ(c.result(), int(QDialog::Accepted));
    EXPECT_EQ(conta("select count(*) from cpdCarne"), 1);
    EXPECT_EQ(banco.pedidos, (QList<int>{ok, falha1, falha2})) << "every invoice tried";
    const QString ultima = msgs.last();
    EXPECT_TRUE(ultima.startsWith(QStringLiteral("ERRO\n"))) << ultima.toStdString();
    // The refused months must be named and the accepted one must not. The space added to the
    // accepted month makes the test look for it as an entry followed by further text.
    EXPECT_TRUE(ultima.contains(mes(m1.addMonths(1))) && ultima.contains(mes(m1.addMonths(2))) && !ultima.contains(mes(m1) + QLatin1Char(' ')))
        << ultima.toStdString();
    // The success message is still shown, and the bank's errors come after it as the last one.
    EXPECT_TRUE(msgs.texts().contains(QStringLiteral("Solicitação Gravada com Sucesso!")));
}

// With a billing street that has no CEP, the form must offer the search, refuse to save until the
// CEP is there, and take the result of the search into its field.
TEST_F(SolicitacaoCarne, RuaSemCepParaOBoletoEMostraABusca)
{
    sql("update cntContrato set idLogradouroCobra = 2 where idContrato = 501");
    MessageRecorder msgs;
    TfrmCadSolicitacaoCPD c;
    c.idContrato = 501;
    c.flags.flCarneContrato = true;
    // Replaces the form's CEP search with a fixed answer. It answers for street 2 alone, so a
    // filled field also proves that the contract's billing street was passed.
    c.BuscaCep = [](int idLogradouro) { return idLogradouro == 2 ? QStringLiteral("60000-999") : QString(); };
    c.show();
    EXPECT_TRUE(c.BtnbuscaCep->isVisible());
    c.chkCarne->click();
    // Copies the first month, which the form has already filled in, to get a valid range of one
    // month and leave the CEP as the reason for the refusal.
    c.edtReferenciaFinal->setText(c.edtReferenciaInicial->text());
    c.imgConfirmaSelecionado->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("O CEP é Obrigatório E/OU foi Informado Errado!"));
    // The check runs before the save, so a refused form leaves no partly written request.
    EXPECT_EQ(conta("select count(*) from cpdSolicitacao"), 0);
    c.BtnbuscaCep->click();
    EXPECT_EQ(c.edtCEPBoleto->text(), QStringLiteral("60000-999"));
}

// Saves a card request through the form once for each way of paying. Every pass must give a
// settled fee, while a payment document appears only for the ways that have one; afterwards the
// last request is read back.
TEST_F(SolicitacaoCarne, CartaoGravaFaturaQuitadaEOPagamentoDaForma)
{
    // The card's price is found through the company: branch 1 belongs to company 1, which offers
    // service 90 at 12.50. Without these links there would be no price to show in lblValor.
    sql("insert into tbgEmpresa (idEmpresa, nmEmpresa) overriding system value values (1, 'EMPRESA') on conflict do nothing;"
        "update tbgFilial set idEmpresa = 1 where idFilial = 1;"
        "insert into cntServico (idServico, dsServico, vlServico) overriding system value values (90, 'CARTAO', 12.5);"
        "insert into cntServicoEmpresa (idServico, idEmpresa) values (90, 1);");
    struct Caso {
        // Id of the button in the payment group. It also counts the earlier passes, which the
        // check of the number of fees relies on.
        int forma;
        int formaDoc;   // 0: no payment
    };
    for (const Caso x : {Caso{0, 0}, Caso{1, 2}, Caso{2, 3}}) {
        MessageRecorder msgs;
        TfrmCadSolicitacaoCPD c;
        c.idContrato = 501;
        c.flags.flCartao = true;
        c.show();
        // Taken from the screen before saving and compared with the stored fee, so the reference
        // shown to the user is the one that gets written.
        const QString ref = c.lblRefCrt->text();
        EXPECT_EQ(c.lblValor->text(), QStringLiteral("R$ 12,50"));
        EXPECT_TRUE(c.chkMarcar->isChecked());
        // The box starts ticked with everyone selected, so this click clears the list and the next
        // line ticks the first row, person 701.
        c.chkMarcar->click();   // untick all, then only the holder
        c.lvPessoasCartao->topLevelItem(0)->setCheckState(0, Qt::Checked);
        c.grpFormaPagamento->button(x.forma)->click();
        c.grpRetirada->button(1)->click();   // "Da Solicitação"
        c.imgConfirmaSelecionado->click();
        ASSERT_EQ(c.result(), int(QDialog::Accepted)) << msgs.last().toStdString();
        const int sol = conta("select max(idSolicitacao) from cpdSolicitacao");
        // Joins four values into one text to compare them at once, for example
        // "CRT001|3|12.50|true". The fee counts as paid in every pass, including the first, which
        // has no payment document.
        EXPECT_EQ(ownerValue(QStringLiteral("select F.cdReferencia || '|' || F.idTipoFatura || '|' || F.vlPago || '|' || (F.dtPago is not null)"
                                            "  from cpdCartao K join cntFatura F on F.idFatura = K.idFatura where K.idSolicitacao = %1")
                                 .arg(sol))
                      .toString(),
                  ref + QStringLiteral("|3|12.50|true"));
        // The passes share one database, so the fees add up: 1, 2 and 3 after the buttons 0, 1 and
        // 2. The order of the cases must match this.
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cntFatura where idTipoFatura = 3")), x.forma + 1) << "one fee per request";
        // Follows the fee to its payment and on to the document. When no payment exists, max gives
        // null and coalesce turns it into 0, the value the first case expects.
        const int formaGravada = conta(QStringLiteral(
            "select coalesce(max(D.idFormaPagamento), 0) from cpdCartao K join tbgFaturaPagamento FP on FP.idFatura = K.idFatura"
            "  join tbgPagamentoDoc D on D.idPagamento = FP.idPagamento where K.idSolicitacao = %1").arg(sol));
        EXPECT_EQ(formaGravada, x.formaDoc);
        EXPECT_EQ(conta(QStringLiteral("select idFilial from cpdSolicitacao where idSolicitacao = %1").arg(sol)), 2)
            << "filed under the user's branch";
        EXPECT_EQ(ownerValue(QStringLiteral("select string_agg(idPessoa::text, ',') from cpdDependenteCartao DC join cpdCartao K"
                                            " on K.idCartaoSolicitacao = DC.idCartao where K.idSolicitacao = %1").arg(sol))
                      .toString(),
                  QStringLiteral("701"));
    }
    // Three requests but two payments, because the first pass chose the way without one.
    EXPECT_EQ(conta("select count(*) from tbgPagamentoDoc where dsObservacoes = 'Pagamento Carteirinha Contrato: 1001'"), 2);

    // The stored request reloads "Da Solicitação" and its fee.
    FlagsSolicitacao f;
    f.flCartao = true;
    ContextoSolicitacao c = contexto(f, 2);
    // The newest request is the one from the last pass, so the reload below must bring back that
    // pass's data.
    c.idSolicitacaoAlteracao = conta("select max(idSolicitacao) from cpdSolicitacao");
    c.idOperacao = solicitacao::ocCartao;
    DadosSolicitacao d;
    // Each kind of request reloads its own part of the data; escolhido keeps the kinds not
    // selected in the flags out of it.
    for (const auto &t : TiposCPD())
        if (t->escolhido(f))
            t->recarrega(d, c);
    EXPECT_EQ(d.cartao.retirada, 1);
    // The third pass took the third reference, starting from CRT001 in a database without card
    // fees.
    EXPECT_EQ(d.cartao.referencia, QStringLiteral("CRT003"));
    EXPECT_EQ(d.cartao.valor, QStringLiteral("R$ 12,50"));
}

// ---------------------------------------------------------------- the form's uploads
class ArquivosDaSolicitacao : public testsupport::ArmazenamentoLocal {
protected:
    // Writes a small file in the temporary folder and returns its path. The QFile is closed when
    // the function ends, so the content is on disk before the caller uploads it.
    QString arquivo(const QString &nome)
    {
        const QString p = tmp.path() + QLatin1Char('/') + nome;
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write("conteudo");
        return p;
    }
};

// Follows uploads through their possible ends: removed by hand, discarded with an unsaved form,
// kept by a save, and deleted only once the save is complete.
TEST_F(ArquivosDaSolicitacao, MesmoSegundoChavesDiferentesEDescarteAoFecharSemGravar)
{
    const QDateTime instante(QDate(2025, 3, 4), QTime(10, 11, 12, 345));
    // The clock is fixed, so both uploads below happen in the same millisecond and the time alone
    // cannot make their keys different.
    net::TArmazenamento arm(local->Ini.get(), [instante] { return instante; });
    TArquivosSolicitacao a(arm);
    const QString origem = arquivo(QStringLiteral("Ficha ação.pdf"));
    const ArquivoEnviado x = a.Envia(origem), y = a.Envia(origem);
    EXPECT_NE(x.dsCaminho, y.dsCaminho);
    // The key starts with the fixed instant as year, month, day, hour, minute, second and
    // milliseconds: 25 03 04 10 11 12 345. The part after the hyphen keeps the two keys apart.
    EXPECT_TRUE(x.dsCaminho.startsWith(QStringLiteral("250304101112345-"))) << x.dsCaminho.toStdString();
    // The stored name loses its accents and its space becomes an underscore, while the extension
    // is kept.
    EXPECT_EQ(x.nmArquivo, QStringLiteral("Ficha_acao.pdf"));
    EXPECT_TRUE(QFile::exists(noPeer(QStringLiteral("documentos"), PastaSolicitacaoCPD + x.dsCaminho)));
    EXPECT_TRUE(QFile::exists(noPeer(QStringLiteral("documentos"), PastaSolicitacaoCPD + y.dsCaminho)));

    // Removing one upload deletes it now; closing unsaved deletes the rest.
    a.Exclui(x.dsCaminho);
    EXPECT_FALSE(QFile::exists(noPeer(QStringLiteral("documentos"), PastaSolicitacaoCPD + x.dsCaminho)));
    // Returns the files it could not delete, so an empty result means that storage holds nothing
    // more of this form.
    EXPECT_TRUE(a.Descarta().isEmpty());
    EXPECT_FALSE(QFile::exists(noPeer(QStringLiteral("documentos"), PastaSolicitacaoCPD + y.dsCaminho)));

    // A saved form keeps its uploads; a stored file taken off goes only after the commit.
    const ArquivoEnviado z = a.Envia(origem), guardado = a.Envia(origem);
    // The deletion is merely noted here. Deleting at once would lose a file that the database
    // still refers to if the save were to fail.
    a.AdiaExclusao(guardado.dsCaminho);
    EXPECT_TRUE(QFile::exists(noPeer(QStringLiteral("documentos"), PastaSolicitacaoCPD + guardado.dsCaminho)));
    EXPECT_TRUE(a.ConcluiGravacao().isEmpty());
    EXPECT_FALSE(QFile::exists(noPeer(QStringLiteral("documentos"), PastaSolicitacaoCPD + guardado.dsCaminho)));
    EXPECT_TRUE(QFile::exists(noPeer(QStringLiteral("documentos"), PastaSolicitacaoCPD + z.dsCaminho)));
    // After ConcluiGravacao the uploads belong to the saved request, so a later discard finds
    // nothing to delete and the file z must survive it.
    EXPECT_TRUE(a.Descarta().isEmpty());
    EXPECT_TRUE(QFile::exists(noPeer(QStringLiteral("documentos"), PastaSolicitacaoCPD + z.dsCaminho)));

    // A missing local file is refused with its path.
    try {
        a.Envia(tmp.path() + QStringLiteral("/nao-existe.pdf"));
        // Reached only if Envia returns normally, which would mean that a file that does not exist
        // was taken for uploaded.
        ADD_FAILURE() << "uploaded";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Não foi possível anexar o arquivo ")));
    }
}

// ---------------------------------------------------------------- the attachment tab through its buttons
// The request form on contract 501 with its files on the local S3 peer.
class AnexosDoFormulario : public testsupport::FixtureSolicitacao {
protected:
    // The storage process is started once and shared by the suite's tests. The static pointers own
    // it and its folder, hence the release() here and the deletes at the end. The folder must
    // exist first, because the peer keeps its files under it.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_s3 = testsupport::startS3(s_dir->path() + QStringLiteral("/s3")).release();
    }
    static void TearDownTestSuite()
    {
        // The process goes before the folder, since it still works on files inside it.
        delete s_s3;
        s_s3 = nullptr;
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        FixtureSolicitacao::SetUp();
        if (HasFatalFailure())
            return;
        // Stops here with a clear message when the peer did not start; going on would make every
        // upload fail for a less obvious reason.
        ASSERT_TRUE(s_s3 && s_s3->started()) << "S3 peer missing: run scripts/install-deps --test.";
        configura(QStringLiteral("http://127.0.0.1:%1").arg(s_s3->port()));
        sql("insert into cntTipoArquivo (idTipoArquivo, nmTipoArquivo) overriding system value values (1, 'RG'), (2, 'CPF')");
    }
    void TearDown() override
    {
        // Removes the storage settings so that tests outside this fixture do not inherit an
        // address whose process is gone. It runs before the base TearDown, while local is still in
        // use.
        local->Ini->EraseSection(QStringLiteral("Armazenamento"));
        FixtureSolicitacao::TearDown();
    }
    // Points the form's storage at the given address. It is separate from SetUp so that a test can
    // call it again with the form already open and make the storage unreachable.
    void configura(const QString &endpoint)
    {
        TIniFile &ini = *local->Ini;
        ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("Endpoint"), endpoint);
        testsupport::DefineSegredoDeTeste(QStringLiteral("Armazenamento"), QStringLiteral("ChaveDeAcesso"), QStringLiteral("S3RVER"));
        testsupport::DefineSegredoDeTeste(QStringLiteral("Armazenamento"), QStringLiteral("ChaveSecreta"), QStringLiteral("S3RVER"));
        ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("EnderecoPorCaminho"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("Armazenamento"), QStringLiteral("Bucket"), QStringLiteral("documentos"));
    }
    // Looks straight at the peer's disk instead of asking through the client under test. The peer
    // keeps each object under bucket and key, with its own ending added to the file name.
    static bool noPeer(const QString &dsCaminho)
    {
        return QFile::exists(s_dir->path() + QStringLiteral("/s3/documentos/") + PastaSolicitacaoCPD + dsCaminho +
                             QStringLiteral("._S3rver_object"));
    }
    QString arquivo(const QString &nome)
    {
        const QString p = tmp.path() + QLatin1Char('/') + nome;
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write("conteudo do anexo");
        return p;
    }
    void abre(TfrmCadSolicitacaoCPD &c)
    {
        c.idContrato = 501;
        c.flags.flAnexoArquivo = true;
        // Replaces the file dialog. The function reads escolhido at the moment of the click, so a
        // test can change the answer after the form is open; an empty text means the dialog was
        // cancelled.
        c.EscolheArquivo = [this] { return escolhido; };
        c.show();
    }
    // Selects by the visible name. An unknown name gives index -1 and clears the selection.
    static void tipo(TfrmCadSolicitacaoCPD &c, const QString &nome) { c.cbbTipoArquivo->setCurrentIndex(c.cbbTipoArquivo->findText(nome)); }
    QTemporaryDir tmp;
    QString escolhido;   // the file dialog's answer
    static inline QTemporaryDir *s_dir = nullptr;
    static inline testsupport::PeerProcess *s_s3 = nullptr;
};

// "Anexar" asks for the type first and does nothing on a cancelled dialog; a file goes to storage and into
// the list with its name, size and type; "Excluir" asks, keeps the row on "no" and deletes it on "yes";
// the save writes the remaining file with its type, which the stored request shows again.
TEST_F(AnexosDoFormulario, AnexarEExcluirPelosBotoes)
{
    MessageRecorder msgs;
    TfrmCadSolicitacaoCPD c;
    abre(c);
    ASSERT_TRUE(c.btnIncluirAnexo);
    EXPECT_EQ(c.lvAnexoArquivo->headerItem()->text(2), QStringLiteral("Tipo do Arquivo"));
    escolhido = arquivo(QStringLiteral("rg frente.pdf"));
    // A file is ready but no type is chosen, so the message and the empty list show that the type
    // is checked first.
    c.btnIncluirAnexo->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe o tipo do Arquivo!"));
    EXPECT_EQ(c.lvAnexoArquivo->topLevelItemCount(), 0);

    tipo(c, QStringLiteral("RG"));
    escolhido.clear();   // the dialog cancelled
    msgs.clear();
    c.btnIncluirAnexo->click();
    EXPECT_EQ(c.lvAnexoArquivo->topLevelItemCount(), 0);
    // Cancelling is a normal choice of the user and must not bring up a message; the recorder was
    // cleared before the click so that the earlier one does not count.
    EXPECT_TRUE(msgs.messages.isEmpty());

    escolhido = arquivo(QStringLiteral("rg frente.pdf"));
    c.btnIncluirAnexo->click();
    tipo(c, QStringLiteral("CPF"));
    escolhido = arquivo(QStringLiteral("cpf.pdf"));
    c.btnIncluirAnexo->click();
    ASSERT_EQ(c.lvAnexoArquivo->topLevelItemCount(), 2) << msgs.texts().join('\n').toStdString();
    EXPECT_EQ(c.lvAnexoArquivo->topLevelItem(0)->text(0), QStringLiteral("rg_frente.pdf"));
    EXPECT_FALSE(c.lvAnexoArquivo->topLevelItem(0)->text(1).isEmpty());
    EXPECT_EQ(c.lvAnexoArquivo->topLevelItem(0)->text(2), QStringLiteral("RG"));
    EXPECT_EQ(c.lvAnexoArquivo->topLevelItem(1)->text(2), QStringLiteral("CPF"));
    // The caption and the enabled state are checked after the uploads, so a button left changed or
    // disabled by one of them would be noticed.
    EXPECT_EQ(c.btnIncluirAnexo->text(), QStringLiteral("Anexar"));
    EXPECT_TRUE(c.btnIncluirAnexo->isEnabled() && c.btnExcluirAnexo->isEnabled());
    ASSERT_EQ(c.Dados.anexos.arquivos.size(), 2);
    // The keys are kept now, because the row and its entry disappear with the deletion while the
    // checks on storage still need them.
    const QString rg = c.Dados.anexos.arquivos[0].dsCaminho, cpf = c.Dados.anexos.arquivos[1].dsCaminho;
    EXPECT_TRUE(noPeer(rg) && noPeer(cpf));

    // Nothing selected, then "no", then "yes".
    c.lvAnexoArquivo->setCurrentItem(nullptr);
    c.btnExcluirAnexo->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione o anexo que deseja excluir!"));
    c.lvAnexoArquivo->setCurrentItem(c.lvAnexoArquivo->topLevelItem(0));
    // One prepared answer, used up by the next click. The click after that finds none left and
    // goes on as a "yes".
    msgs.answers = {mrNo};
    c.btnExcluirAnexo->click();
    EXPECT_EQ(c.lvAnexoArquivo->topLevelItemCount(), 2);
    EXPECT_TRUE(noPeer(rg));
    c.btnExcluirAnexo->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Deseja realmente excluir o anexo selecionado?"));
    ASSERT_EQ(c.lvAnexoArquivo->topLevelItemCount(), 1);
    EXPECT_EQ(c.lvAnexoArquivo->topLevelItem(0)->text(0), QStringLiteral("cpf.pdf"));
    // A file attached in this same session leaves storage at once, without waiting for the save,
    // because no stored request refers to it yet.
    EXPECT_FALSE(noPeer(rg));

    c.imgConfirmaSelecionado->click();
    ASSERT_EQ(c.result(), int(QDialog::Accepted)) << msgs.texts().join('\n').toStdString();
    // Name, type and storage key must meet in a single row, so the database points to the object
    // that is really in storage.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdAnexoArquivo where nmArquivo = 'cpf.pdf' and idTipoArquivo = 2"
                                   " and dsCaminho = '%1'").arg(cpf)),
              1);
    EXPECT_TRUE(noPeer(cpf)) << "a saved file stays";

    FlagsSolicitacao f;
    f.flAnexoArquivo = true;
    ContextoSolicitacao ctx = contexto(f, 1);
    // Reads the request back through the kinds, not through the form, to show that the type's name
    // is recovered from the stored id.
    ctx.idSolicitacaoAlteracao = conta("select max(idSolicitacao) from cpdSolicitacao");
    ctx.idOperacao = solicitacao::ocAnexoArquivo;
    DadosSolicitacao d;
    for (const auto &t : TiposCPD())
        if (t->escolhido(f))
            t->recarrega(d, ctx);
    ASSERT_EQ(d.anexos.arquivos.size(), 1);
    EXPECT_EQ(d.anexos.arquivos[0].nmTipoArquivo, QStringLiteral("CPF"));
}

// Closed without saving, the form deletes its uploads; when the storage cannot, it names the files left.
TEST_F(AnexosDoFormulario, FecharSemGravarAvisaOQueFicouNoArmazenamento)
{
    MessageRecorder msgs;
    // The working storage comes first, since the second pass leaves the settings pointing at an
    // address that does not answer.
    for (bool falha : {false, true}) {
        TfrmCadSolicitacaoCPD c;
        abre(c);
        tipo(c, QStringLiteral("RG"));
        escolhido = arquivo(QStringLiteral("rg.pdf"));
        c.btnIncluirAnexo->click();
        ASSERT_EQ(c.Dados.anexos.arquivos.size(), 1) << msgs.texts().join('\n').toStdString();
        const QString caminho = c.Dados.anexos.arquivos[0].dsCaminho;
        // Changed only after the upload succeeded, so a file exists that the closing form then
        // cannot delete.
        if (falha)
            configura(QStringLiteral("http://127.0.0.1:1"));   // nobody answers there
        msgs.clear();
        c.imCancelaSelecionado->click();
        // The file must be gone in the first pass and still there in the second, which is exactly
        // the value of falha.
        EXPECT_EQ(noPeer(caminho), falha);
        if (falha) {
            // The message gives the storage key and not the file's name, since the key is what
            // identifies the object left behind.
            EXPECT_EQ(msgs.last(), QStringLiteral("Arquivos não excluídos do armazenamento:\n") + caminho);
            EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);
        } else {
            EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.texts().join('\n').toStdString();
        }
    }
}

// The card tab lists the living persons with birth date, RG, formatted CPF and kinship.
TEST_F(AnexosDoFormulario, CartaoListaSoOsVivosComSeusDados)
{
    // Person 703 gets a kinship and an RG to show in the list, and person 702 gets a date of
    // death, which is all that should remove that row.
    sql("insert into tbgParentesco (idParentesco, dsParentesco) overriding system value values (1, 'FILHO(A)') on conflict do nothing;"
        "update cntDependente set idParentesco = 1 where idPessoa = 703;"
        "update tbgPessoaFisica set cdRG = '2002' where idPessoa = 703;"
        "update tbgPessoaFisica set dtFalecimento = '2024-05-01' where idPessoa = 702;");
    MessageRecorder msgs;
    TfrmCadSolicitacaoCPD c;
    c.idContrato = 501;
    c.flags.flCartao = true;
    c.show();
    QStringList colunas;
    for (int i = 0; i < c.lvPessoasCartao->columnCount(); ++i)
        colunas << c.lvPessoasCartao->headerItem()->text(i);
    EXPECT_EQ(colunas, (QStringList{QStringLiteral("Dependente"), QStringLiteral("Nascimento"), QStringLiteral("RG"), QStringLiteral("CPF"),
                                    QStringLiteral("Parentesco")}));
    // Two rows are left, the holder first and then person 703, so the indexes used below are 1 for
    // the dependant and 0 for the holder.
    ASSERT_EQ(c.lvPessoasCartao->topLevelItemCount(), 2) << "the deceased dependant is left out";
    const QTreeWidgetItem *ana = c.lvPessoasCartao->topLevelItem(1);
    EXPECT_EQ(ana->text(0), QStringLiteral("ANA DA SILVA"));
    EXPECT_EQ(ana->text(1), QStringLiteral("01/01/2001"));
    EXPECT_EQ(ana->text(2), QStringLiteral("2002"));
    EXPECT_EQ(ana->text(3), QStringLiteral("111.444.777-35"));
    EXPECT_EQ(ana->text(4), QStringLiteral("FILHO(A)"));
    // The holder is in the list as a person of the contract but is nobody's dependant, so the
    // kinship column stays empty.
    EXPECT_EQ(c.lvPessoasCartao->topLevelItem(0)->text(4), QString()) << "the holder has no kinship";
}
