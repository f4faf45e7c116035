// The clinic plan at the cash desk: the punctuality discount, the settlement with documents recorded
// on the health plan's connection for the settled invoices only, and that connection's settings.
#include "cashdesk/baixa/BaixaCliniTavoro.h"
#include "cashdesk/telas/frameBaixaCliniTavoro.h"
#include "cashdesk/telas/frameBaixaExterna.h"
#include "cashdesk/telas/frmBaixaUnificada.h"
#include "cashdesk/telas/frmLocalizaExterno.h"
#include "cashdesk/telas/frmRegistroDocumentoCliniTavoro.h"
#include "core/Conexoes.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/ui/FloatEdt.h"
#include "core/util/IniFile.h"
#include "tests/support/FrameDeBaixaTeste.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/PgFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using cashdesk::TframeBaixaCliniTavoro;
using cashdesk::TfrmBaixaUnificada;
using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// Fixture for the clinic plan page. It logs a cashier in, seeds both the health plan's tables and
// the main ones, and swaps the receipt authentication hook for one that only collects what it is
// given. Tests create contracts and invoices through the helpers, drive the real window and then
// read the tables back.
class BaixaCliniTavoro : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        idCaixa = entraComo(940, QStringLiteral("CLINICA1"), {103010000});
        // The two registries hold the same holder under different ids, 1 in the health plan and
        // 7001 in the main tables, so the CPF is the value they share. Person 2 has no main record
        // at all. Parameter 8808 is forced to 0.10 even if it already exists, since every expected
        // discount depends on that rate: 100.00 becomes 90.00.
        sql(QStringLiteral(
            "insert into dbTavoroSaude.cntStatus (idStatus, nmStatus) values (1, 'ATIVO'), (5, 'CANCELADO') on conflict do nothing;"
            "insert into dbTavoroSaude.tbgFilial (idFilial, nmFilial) overriding system value values (1, 'CLINICA');"
            "insert into dbTavoroSaude.TbgPessoa (idPessoa, nmPessoa, cdCPF) overriding system value"
            " values (1, 'TITULAR COM PLANO', '52998224725'), (2, 'TITULAR SEM PLANO', '11144477735');"
            "insert into dbTavoroSaude.cntParametro (idParametro, vlReal) values (8808, 0.10)"
            " on conflict (idParametro) do update set vlReal = 0.10;"
            // The main database: an active plan contract whose holder has the first CPF.
            "insert into cntStatus (idStatus, nmStatus, flAtivo) overriding system value values (1, 'ATIVO', true)"
            " on conflict do nothing;"
            "insert into tbgPessoa (idPessoa, nmPessoa, cdCPF) overriding system value values (7001, 'TITULAR COM PLANO', '52998224725');"
            "insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus) overriding system value values (7001, 7001, 7001, 1)"));
        // The hook is global to the process, so the previous one is kept before being replaced and
        // TearDown can put it back.
        antiga = cashdesk::FabricaDeAutenticacaoExterna();
        cashdesk::FabricaDeAutenticacaoExterna() = [this](QWidget *, const cashdesk::DadosDaAutenticacao &d) { autenticadas << d; };
    }
    // Undoes SetUp in an order that matters: the hook first, then the window, then the health plan
    // connection, and the base fixture last.
    void TearDown() override
    {
        // The installed lambda captures this fixture, so leaving it in place would let a later
        // test call into a destroyed object.
        cashdesk::FabricaDeAutenticacaoExterna() = antiga;
        tela.reset();
        // DM may be null here, for instance when setup stopped early, so the connection is closed
        // only if the data module exists.
        if (DM)
            DM->AdoConecctionTavoroSaude.close();
        DbTest::TearDown();
    }

    // Inserts a health plan contract and returns its generated id. The contract code is built from
    // the person ("C1" for person 1), so it repeats when one person gets several contracts; only
    // the returned id tells them apart.
    int contrato(int idPessoa, const QString &adesao, int status = 1, int adimplencia = 1)
    {
        return ownerValue(QStringLiteral("insert into dbTavoroSaude.cntContrato (cdContrato, idPessoa, dtAdesao, idFilial, idStatus,"
                                         " idStatusAdimplenciaComercial, dsPlano) values ('C' || :p, :p, cast(:a as timestamp), 1,"
                                         " :s, :ad, 'PLANO') returning idContrato"),
                          {{QStringLiteral("p"), idPessoa}, {QStringLiteral("a"), adesao}, {QStringLiteral("s"), status},
                           {QStringLiteral("ad"), adimplencia}})
            .toInt();
    }
    // Inserts an open invoice of 100.00 and returns its id. `dias` counts from the database's
    // current date, so -2 is overdue by two days and 1 is due tomorrow; the due date and the
    // original due date are set equal.
    int fatura(int idContrato, const QString &ref, int dias, int tipo = 1)
    {
        return ownerValue(QStringLiteral("insert into dbTavoroSaude.cntFatura (idContrato, cdReferencia, vlFatura, dtVencimento,"
                                         " dtVencimentoOriginal, idTipoFatura) values (:c, :r, 100.00, current_date + cast(:d as integer),"
                                         " current_date + cast(:d as integer), :t) returning idFatura"),
                          {{QStringLiteral("c"), idContrato}, {QStringLiteral("r"), ref}, {QStringLiteral("d"), dias},
                           {QStringLiteral("t"), tipo}})
            .toInt();
    }
    // Shows the page for one contract, or for one sale when `preContrato` is true, in which case
    // `id` is an idVenda. The window is created on the first call and reused afterwards, so a test
    // can load several contracts in turn.
    TframeBaixaCliniTavoro *abre(int id, bool preContrato = false)
    {
        if (!tela) {
            tela = std::make_unique<TfrmBaixaUnificada>();
            tela->show();
        }
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. The cast below relies on this page being the current one.
        EXPECT_TRUE(tela->MostraPagina(TfrmBaixaUnificada::pgCliniTavoro));
        auto *f = static_cast<TframeBaixaCliniTavoro *>(tela->FrameAtual());
        // Set on every call, before loading, so a value left by an earlier call in the same window
        // does not carry over.
        f->flPreContrato = preContrato;
        f->ExibeInformacoes(id, QString(), false);
        QApplication::processEvents();
        return f;
    }

    // Id of the logged cashier, compared with the user recorded on settled invoices and payments.
    int idCaixa = 0;
    std::unique_ptr<TfrmBaixaUnificada> tela;
    // One entry for each receipt the page asked to authenticate, in order.
    QList<cashdesk::DadosDaAutenticacao> autenticadas;
    cashdesk::AutenticacaoDeFrame antiga;
};

// Changes one condition at a time around an invoice that earns the 10% discount, to show that each
// of them alone is enough to bring the price back to 100.00.
TEST_F(BaixaCliniTavoro, PunctualityDiscount)
{
    // `dias` is the due date relative to today, `tipo` the invoice type, and `valor` the exact
    // text expected in the list.
    struct Caso { const char *nome; int pessoa; const char *adesao; int status; int dias; int tipo; const char *valor; };
    // The adhesion rows pin the cut-off: 18:00 on 30/04/2023 still qualifies, while midnight on
    // 01/05/2023 does not.
    const Caso casos[] = {
        {"adhered 30/04/2023, due today", 1, "2023-04-30 18:00", 1, 0, 1, "R$ 90,00"},
        {"adhered 30/04/2023, due tomorrow", 1, "2023-04-30 18:00", 1, 1, 1, "R$ 90,00"},
        {"adhered 30/04/2023, due two days ago", 1, "2023-04-30 18:00", 1, -2, 1, "R$ 100,00"},
        {"adhered 01/05/2023", 1, "2023-05-01 00:00", 1, 1, 1, "R$ 100,00"},
        {"status 5", 1, "2023-04-30 18:00", 5, 1, 1, "R$ 100,00"},
        {"negotiation invoice, type 18", 1, "2023-04-30 18:00", 1, 1, 18, "R$ 100,00"},
        {"holder without an active plan", 2, "2023-04-30 18:00", 1, 1, 1, "R$ 100,00"},
    };
    MessageRecorder rec;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Contracts from earlier rows stay in the database, so the single listed invoice expected
        // below also shows that the list is limited to the contract opened.
        const int id = contrato(c.pessoa, QString::fromUtf8(c.adesao), c.status);
        fatura(id, QStringLiteral("05/2030"), c.dias, c.tipo);
        TframeBaixaCliniTavoro *f = abre(id);
        // The label depends on the holder alone. It still reads SIM for the overdue, status 5 and
        // type 18 rows, where no discount is given.
        EXPECT_EQ(f->lblClienteTavoroEmDias->text(), c.pessoa == 1 ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
        // Stops the test on a wrong count, since the next line dereferences the first item.
        ASSERT_EQ(f->lsvFaturasAbertas->topLevelItemCount(), 1);
        EXPECT_EQ(f->lsvFaturasAbertas->topLevelItem(0)->text(1), QString::fromUtf8(c.valor));
        // Nothing is ticked on opening.
        EXPECT_EQ(f->QtdFaturasMarcadas(), 0);
    }
    // Invoices under a negotiation are not listed.
    const int id = contrato(1, QStringLiteral("2023-04-30"));
    const int negociada = fatura(id, QStringLiteral("06/2030"), 5);
    sql(QStringLiteral("insert into dbTavoroSaude.cntFaturaNegociacao (idFatura) values (%1)").arg(negociada));
    // Drops messages from the cases above, so the last one can only come from the opening that
    // follows.
    rec.clear();
    abre(id);
    EXPECT_EQ(rec.last(), QStringLiteral("Não existem Faturas Abertas neste contrato!"));
    EXPECT_FALSE(tela->btnBaixar()->isEnabled());
}

// Ticks two invoices, then settles one of them behind the window's back. The settlement must go on
// with the other, and payment, link, document and authentication must cover that one only.
TEST_F(BaixaCliniTavoro, DocumentsLinkedOnlyToSettledInvoicesWithTheSessionsUser)
{
    const int id = contrato(1, QStringLiteral("2023-04-30"));
    const int a = fatura(id, QStringLiteral("05/2030"), 1);
    const int b = fatura(id, QStringLiteral("06/2030"), 31);
    MessageRecorder rec;
    TframeBaixaCliniTavoro *f = abre(id);
    testsupport::ClicaNaMarca(f->lsvFaturasAbertas, 0);
    testsupport::ClicaNaMarca(f->lsvFaturasAbertas, 1);
    // Both invoices are within the discount: 2 x 90.00 = 180.00.
    EXPECT_DOUBLE_EQ(tela->edtValor()->Valor(), 180.0);
    // The second one is settled elsewhere meanwhile: it fails and gets no link.
    sql(QStringLiteral("update dbTavoroSaude.cntFatura set dtPago = localtimestamp, vlPago = 100 where idFatura = %1").arg(b));
    tela->chbRegistrarDocumentos()->setChecked(true);
    // Registered before the click on settle, because the modal dialog blocks that click until it
    // closes. Any other modal is simply closed, so the test fails on its checks instead of
    // hanging.
    testsupport::QuandoModal([](QWidget *w) {
        auto *dlg = qobject_cast<cashdesk::TfrmRegistroDocumentoCliniTavoro *>(w);
        if (!dlg) {
            w->close();
            return;
        }
        dlg->CmbFormaPagamento->setCurrentIndex(dlg->CmbFormaPagamento->findData(4));
        // Deliberately different from the 90.00 settled, so the checks below can tell the
        // document's own value from the payment's.
        dlg->EdtValor->setValor(50);
        dlg->EdtObservacoes->setText(QStringLiteral("PIX DO CLIENTE"));
        dlg->btnAdicionar->click();
        dlg->btnOK->click();
    });
    // More than the 180.00 ticked, so the amount received covers the total.
    tela->edtRecebido()->setValor(500);
    tela->btnBaixar()->click();
    // The failure is shown; the list reloads without the settled one.
    EXPECT_EQ(rec.texts().filter(QStringLiteral("ERRO ao baixar a fatura: ")).size(), 1) << rec.texts().join(QStringLiteral(" | ")).toStdString();
    // The discounted value is what gets stored as paid, along with the cashier's id.
    EXPECT_EQ(ownerValue(QStringLiteral("select vlPago || '/' || idPessoaBaixa from dbTavoroSaude.cntFatura where idFatura = %1").arg(a))
                  .toString(),
              QStringLiteral("90.00/%1").arg(idCaixa));
    // A single payment of 90.00 rather than 180.00: the invoice that failed is left out of the
    // sum.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) || '/' || min(vlPagamento) || '/' || min(idUsuario)"
                                        " from dbTavoroSaude.tbgPagamento")).toString(),
              QStringLiteral("1/90.00/%1").arg(idCaixa));
    // Aggregates every link in the table, so an extra one for the second invoice would show up as
    // "a,b".
    EXPECT_EQ(ownerValue(QStringLiteral("select string_agg(idFatura::text, ',') from dbTavoroSaude.tbgFaturaPagamento")).toString(),
              QString::number(a));
    EXPECT_EQ(ownerValue(QStringLiteral("select idFormaPagamento || ':' || vlPagamento || ':' || dsObservacoes"
                                        " from dbTavoroSaude.tbgPagamentoDoc")).toString(),
              QStringLiteral("4:50.00:PIX DO CLIENTE"));
    EXPECT_EQ(ownerValue(QStringLiteral("select idContratoZidazi || '/' || idPessoaBaixa from teleContratoZidazi")).toString(),
              QStringLiteral("%1/%2").arg(id).arg(idCaixa));
    // Two invoices were ticked but one was settled, hence one authentication. The size is asserted
    // first because the next line reads the first entry.
    ASSERT_EQ(autenticadas.size(), 1);
    EXPECT_EQ(autenticadas[0].campos.value(0), QStringLiteral("19"));
}

// Covers a sale that has no contract yet: closing the documents dialog empty must abort the whole
// settlement, and a second try without documents must succeed.
TEST_F(BaixaCliniTavoro, CancelledDocumentsSettleNothingAndPreContractHasNoDiscount)
{
    const int venda = ownerValue(QStringLiteral("insert into dbTavoroSaude.comVenda (cdContrato, dtVenda, nmCliente, cdCPF, idFilial)"
                                                " values ('PV1', localtimestamp, 'TITULAR COM PLANO', '52998224725', 1)"
                                                " returning idVenda")).toInt();
    // The invoice has no contract and is tied to the sale only by the comFaturaVenda row below. It
    // is due tomorrow and the buyer's CPF has an active plan, yet the list must show the full
    // 100.00.
    const int f1 = ownerValue(QStringLiteral("insert into dbTavoroSaude.cntFatura (cdReferencia, vlFatura, dtVencimento, flPlano)"
                                             " values ('05/2030', 100, current_date + 1, false) returning idFatura")).toInt();
    sql(QStringLiteral("insert into dbTavoroSaude.comFaturaVenda values (%1, %2)").arg(f1).arg(venda));
    MessageRecorder rec;
    TframeBaixaCliniTavoro *f = abre(venda, true);
    EXPECT_EQ(f->lblCdContrato->text(), QStringLiteral("PV1"));
    ASSERT_EQ(f->lsvFaturasAbertas->topLevelItemCount(), 1);
    EXPECT_EQ(f->lsvFaturasAbertas->topLevelItem(0)->text(1), QStringLiteral("R$ 100,00"));
    testsupport::ClicaNaMarca(f->lsvFaturasAbertas, 0);
    tela->chbRegistrarDocumentos()->setChecked(true);
    // Closes the dialog without adding anything, which is the case that must settle nothing.
    testsupport::QuandoModal([](QWidget *w) { w->close(); });
    tela->edtRecebido()->setValor(100);
    tela->btnBaixar()->click();
    EXPECT_EQ(rec.last(), QStringLiteral("A opção 'Registrar Documentos' está marcada, mas não foi registrado nenhum documento."
                                         "\nNENHUMA FATURA FOI BAIXADA!"));
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from dbTavoroSaude.cntFatura where dtPago is not null")).toInt(), 0);
    // Without documents it settles, with the sale recorded in place of the contract.
    tela->chbRegistrarDocumentos()->setChecked(false);
    // The tick and the amount received are still those of the aborted attempt; only the documents
    // option has changed.
    tela->btnBaixar()->click();
    // The coalesce is needed because in SQL a null contract id would turn the whole concatenation
    // into null.
    EXPECT_EQ(ownerValue(QStringLiteral("select coalesce(idContratoZidazi, 0) || '/' || idVendaZidazi from teleContratoZidazi")).toString(),
              QStringLiteral("0/%1").arg(venda));
    // With no documents registered, the invoice is settled without creating a payment row.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from dbTavoroSaude.tbgPagamento")).toInt(), 0);
}

// Opens the same connection object twice, before and after the settings section is written, and
// asks the server where it ended up.
TEST_F(BaixaCliniTavoro, SecondConnectionFollowsItsSettingsSection)
{
    testsupport::TempDatabase outra;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TIniFile ini(dir.filePath(QStringLiteral("Config.ini")));
    db::Connection &principal = *db::mainConnection();
    db::Connection saude(QStringLiteral("saude"));
    // Asks the server itself instead of reading the connection's parameters. session_user is the
    // role that logged in, so it exposes a login made with other credentials.
    auto onde = [&] {
        return db::Volte(QStringLiteral("select current_database() || '/' || session_user as x"), QStringLiteral("x"), {}, {}, &saude)
            .toString();
    };
    // Without a section: the main connection's database, as the logged user.
    AbreConexaoTavoroSaude(saude, principal, &ini);
    EXPECT_EQ(onde(), principal.params().database + QLatin1Char('/') + principal.params().user);
    // With one: its server and database, still as the logged user (never the section's own login).
    const db::ConnectionParams p = outra.params();
    // Server and port go into one value, in the form host:port.
    ini.WriteString(QStringLiteral("Conexao.TavoroSaude"), QStringLiteral("Servidor"),
                    p.host + QLatin1Char(':') + QString::number(p.port));
    ini.WriteString(QStringLiteral("Conexao.TavoroSaude"), QStringLiteral("Database"), outra.name());
    // A decoy login: if the section's user were honoured, the check below would report postgres
    // instead of the logged user.
    ini.WriteString(QStringLiteral("Conexao.TavoroSaude"), QStringLiteral("Usuario"), QStringLiteral("postgres"));
    // `saude` is still open on the main database at this point, so this also checks that a second
    // call moves it to the new one.
    AbreConexaoTavoroSaude(saude, principal, &ini);
    EXPECT_EQ(onde(), outra.name() + QLatin1Char('/') + principal.params().user);
    saude.close();
}

} // namespace
