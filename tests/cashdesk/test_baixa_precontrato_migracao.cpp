// Pre-contract adhesions and plan migrations at the cash desk: the service lines paid in full and the
// referral discount released once per settled invoice, the payroll-loan notice of a pre-contract, the
// pre-contract locate dialog (Ctrl+0), and the migration invoices of an active contract only, through the
// screen's widgets.
#include "cashdesk/telas/frameBaixaAdesaoMigracao.h"
#include "cashdesk/telas/frmBaixaUnificada.h"
#include "contracts/busca/frmLocalizaContrato.h"
#include "contracts/vendas/frmLocalizaPreContrato.h"
#include "core/ui/FloatEdt.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/FixtureBaixaDebito.h"
#include "tests/support/PgFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using cashdesk::TframeBaixaAdesaoPreContrato;
using cashdesk::TframeBaixaDebito;
using cashdesk::TframeBaixaMigracaoPlano;
using cashdesk::TfrmBaixaUnificada;
using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// Shared data for the adhesion and migration tests. Contract 10 (code 1010) is active and contract
// 11 (code 1111) is cancelled, and both belong to person 1, whose CPF is also on each sale made by
// venda(). A notice keyed by CPF can therefore reach both contracts and all the sales, and the
// tests have to tell them apart by contract code or status.
class BaixaAdesaoMigracao : public testcaixa::BaixaDeDebito {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the login and the inserts below need the database it
        // prepares.
        BaixaDeDebito::SetUp();
        // The returned user id is kept for LocatePreContracts, which gives this user visibility of
        // one branch.
        idCaixa = entraComo(950, QStringLiteral("ADESAO1"), {103010000});
        // Services 801 and 802 add up to 89.90 + 5.10 = 95.00, the value of each invoice made by
        // fatura(). Service 803 is inactive yet attached to contract 10, so a list that forgets
        // the active flag shows three rows instead of two. The priorities run against the id
        // order: 802 has 1 and 801 has 2. The trigger fires for each updated row even when the
        // values do not change, so a repeated release is counted as well, while one that is rolled
        // back leaves no row in tstLiberacoes.
        sql(QStringLiteral(
            "insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ'), (2, 'INTERIOR');"
            "update segUsuario set idFilial = 1 where idPessoa = 950;"
            "insert into cntStatus (idStatus, nmStatus, flAtivo) overriding system value values"
            " (1, 'ATIVO', true), (5, 'CANCELADO', false) on conflict do nothing;"
            "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica, cdCPF) overriding system value values"
            " (1, 'MARIA SILVA', true, '52998224725');"
            "insert into tbgPessoaFisica (idPessoa, cdCPF) values (1, '52998224725');"
            "insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idFilial) overriding system value"
            " values (10, 1010, 1, 1, 1), (11, 1111, 1, 5, 1);"
            "insert into cntServico (idServico, dsServico, vlServico, nnPrioridade, flAtivo, flPorDependente) overriding system value"
            " values (801, 'PLANO FAMILIA', 89.90, 2, true, false), (802, 'SEGURO', 5.10, 1, true, true),"
            "        (803, 'ANTIGO', 1.00, 0, false, false);"
            "insert into cntServicoContrato (idContrato, idServico, dtAdesao) values (10, 801, '2024-01-02'), (10, 802, null),"
            " (10, 803, null);"
            // Every release the referral procedure makes is counted here.
            "create table tstLiberacoes (idVendaIndicacao integer);"
            "create function tstContaLiberacao() returns trigger language plpgsql as $$"
            " begin insert into tstLiberacoes values (new.idVendaIndicacao); return new; end $$;"
            "create trigger tstLiberacao after update on comVendaIndicacao for each row execute function tstContaLiberacao();"));
    }

    // Returns the new idVenda, which is what the pre-contract page is opened with; cdContrato is
    // only the number shown and searched for. It need not match a row of cntContrato: the tests
    // use codes such as 5001 that have no contract behind them. The fixed CPF is that of person 1,
    // whatever name is passed.
    int venda(int cdContrato, const QString &cliente, int filial = 1)
    {
        return ownerValue(QStringLiteral("insert into comVenda (cdContrato, nmCliente, cdCPF, dtVenda, idFilial)"
                                         " values (:c, :n, '52998224725', '2024-03-04', :f) returning idVenda"),
                          {{QStringLiteral("c"), cdContrato}, {QStringLiteral("n"), cliente}, {QStringLiteral("f"), filial}})
            .toInt();
    }
    // An invoice with the two service lines, unpaid.
    int fatura(const QVariant &idContrato, int tipo, const QString &ref, const QString &venc)
    {
        // The contract is a QVariant so that an adhesion invoice can pass a null one and be tied
        // to its sale through comFaturaVenda instead. The stored automatic discount of 20 is a
        // trap: if settlement applied it, an invoice would no longer be paid at 95.00.
        const int f = ownerValue(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, vlFatura, dtVencimento, idTipoFatura,"
                                                " vlDescontoAutomatico) values (:c, :r, 95.00, cast(:d as timestamp), :t, 20)"
                                                " returning idFatura"),
                                 {{QStringLiteral("c"), idContrato}, {QStringLiteral("r"), ref}, {QStringLiteral("d"), venc},
                                  {QStringLiteral("t"), tipo}})
                          .toInt();
        // The lines are inserted without vlPago, so servicosPagos() does not count them until a
        // settlement fills it in.
        sql(QStringLiteral("insert into cntServicoFatura (idFatura, idServico, vlServico) values (%1, 801, 89.90), (%1, 802, 5.10)")
                .arg(f));
        return f;
    }
    // Counts over the whole table, so the figure accumulates across the invoices settled within
    // one test. A line with a null vlPago or a partial payment does not satisfy the equality and
    // is left out.
    QString servicosPagos() { return ownerValue(QStringLiteral("select count(*) from cntServicoFatura where vlPago = vlServico")).toString(); }
};

// Two invoices of a sale with a referral ticked together: both settled with their service lines paid in
// full, the release once per invoice; a sale without referral settles without it.
TEST_F(BaixaAdesaoMigracao, AdhesionReleasesTheReferralOncePerSettledInvoice)
{
    const int comIndicacao = venda(5001, QStringLiteral("MARIA SILVA"));
    const int semIndicacao = venda(5002, QStringLiteral("JOAO SOUZA"));
    QList<int> faturas;
    // Two invoices go to the sale with the referral and one to the sale without it. The last one
    // shares its reference and due date with the first, so only the link in comFaturaVenda
    // separates them.
    for (auto [v, ref, venc] : {std::tuple{comIndicacao, "01/2030", "2030-01-10"}, std::tuple{comIndicacao, "02/2030", "2030-02-10"},
                                std::tuple{semIndicacao, "01/2030", "2030-01-10"}}) {
        faturas << fatura(QVariant(), 2, QString::fromLatin1(ref), QString::fromLatin1(venc));
        sql(QStringLiteral("insert into comFaturaVenda (idFatura, idVenda) values (%1, %2)").arg(faturas.last()).arg(v));
    }
    // Only the first sale gets a referral row. Its fixed id 77 is what the release count is
    // compared with further down.
    sql(QStringLiteral("insert into comPromocaoIndicouGanhou (idPromocaoGanhou, nmPromocao, vlPorcentagem) overriding system value"
                       " values (1, 'INDIQUE', 10);"
                       "insert into comVendaIndicacao (idVendaIndicacao, idVenda, idPromocaoGanhou, idContratoIndicado,"
                       " cdReferenciaDesconto) overriding system value values (77, %1, 1, 10, '05/2030')").arg(comIndicacao));
    MessageRecorder rec;
    auto *f = abre<TframeBaixaAdesaoPreContrato>(TfrmBaixaUnificada::pgPreContrato, comIndicacao);
    EXPECT_EQ(f->lblTipoDeFatura->text(), QStringLiteral("Adesão de Pré-Contrato"));
    EXPECT_EQ(f->lblCdContrato->text(), QStringLiteral("5001"));
    EXPECT_EQ(f->lblDtVenda->text(), QStringLiteral("04/03/2024"));
    EXPECT_EQ(f->lblCdCPF->text(), QStringLiteral("529.982.247-25"));
    // Only the second row is ticked here, yet the total becomes 190 = 2 x 95, so the earliest
    // invoice is already ticked when the page loads. The later settlements in this file that tick
    // nothing rely on the same thing.
    f->lsvFaturasAbertas->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_DOUBLE_EQ(tela->edtValor()->Valor(), 190.0);
    tela->edtRecebido()->setValor(190);
    tela->btnBaixar()->click();
    // Kind 2 gets the listed automatic discount of 0: both paid in full.
    EXPECT_EQ(ownerValue(QStringLiteral("select string_agg(vlPago::text, ',' order by idFatura) from cntFatura where dtPago is not null"))
                  .toString(),
              QStringLiteral("95.00,95.00"))
        << rec.texts().join(QStringLiteral(" | ")).toStdString();
    // Two invoices with two service lines each give 4.
    EXPECT_EQ(servicosPagos(), QStringLiteral("4"));
    // The count shows one release for each settled invoice, and the minimum id shows that they hit
    // referral 77.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) || '/' || min(idVendaIndicacao) from tstLiberacoes")).toString(),
              QStringLiteral("2/77"));
    EXPECT_TRUE(ownerValue(QStringLiteral("select flAdesaoBaixa from comVendaIndicacao where idVendaIndicacao = 77")).toBool());
    // A fatal assertion, because the next lines index into the list and would read past its end if
    // nothing had been authenticated.
    ASSERT_EQ(autenticadas.size(), 2);
    EXPECT_EQ(autenticadas[0].rcContrato, QStringLiteral("da Adesao: 5001"));
    EXPECT_EQ(autenticadas[0].campos.value(1), QStringLiteral("5001"));

    // Emptied so that the size checked below covers the second settlement alone.
    autenticadas.clear();
    abre<TframeBaixaAdesaoPreContrato>(TfrmBaixaUnificada::pgPreContrato, semIndicacao);
    tela->edtRecebido()->setValor(95);
    tela->btnBaixar()->click();
    EXPECT_EQ(autenticadas.size(), 1);
    // The 4 lines paid earlier plus the 2 of this invoice.
    EXPECT_EQ(servicosPagos(), QStringLiteral("6"));
    // Still the 2 releases of the first sale: settling a sale without a referral adds none.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from tstLiberacoes")).toString(), QStringLiteral("2"));
}

// A referral that cannot be released takes the invoice back: nothing of it stays paid.
TEST_F(BaixaAdesaoMigracao, FailedReleaseTakesTheInvoiceBack)
{
    const int v = venda(5003, QStringLiteral("MARIA SILVA"));
    const int f1 = fatura(QVariant(), 2, QStringLiteral("01/2030"), QStringLiteral("2030-01-10"));
    // The trigger raises before the referral row is updated, so the release fails inside the
    // database after the sale, the invoice and the referral have all been set up normally. In the
    // string, %2 stands for the sale and is replaced in both places where it occurs.
    sql(QStringLiteral("insert into comFaturaVenda (idFatura, idVenda) values (%1, %2);"
                       "insert into comPromocaoIndicouGanhou (idPromocaoGanhou, nmPromocao) overriding system value values (1, 'I');"
                       "insert into comVendaIndicacao (idVendaIndicacao, idVenda, idPromocaoGanhou, idContratoIndicado,"
                       " cdReferenciaDesconto) overriding system value values (78, %2, 1, 10, '05/2030');"
                       "create function tstRecusa() returns trigger language plpgsql as $$"
                       " begin raise exception 'indicação bloqueada'; end $$;"
                       "create trigger tstRecusa before update on comVendaIndicacao for each row execute function tstRecusa();")
            .arg(f1).arg(v));
    MessageRecorder rec;
    abre<TframeBaixaAdesaoPreContrato>(TfrmBaixaUnificada::pgPreContrato, v);
    tela->edtRecebido()->setValor(95);
    tela->btnBaixar()->click();
    // Exactly one error message is expected: a silent failure gives 0 and a failure reported twice
    // gives 2.
    EXPECT_EQ(rec.texts().filter(QStringLiteral("ERRO ao")).size(), 1) << rec.texts().join(QStringLiteral(" | ")).toStdString();
    // The payment date and the service lines are checked separately because they live in different
    // tables; a partial undo would leave one of them paid.
    EXPECT_TRUE(ownerValue(QStringLiteral("select dtPago from cntFatura where idFatura = %1").arg(f1)).isNull());
    EXPECT_EQ(servicosPagos(), QStringLiteral("0"));
    // No receipt may be authenticated for an invoice that was taken back.
    EXPECT_TRUE(autenticadas.isEmpty());
}

// The payroll-loan notice of a pre-contract: given for the contract whose number is the sale's contract
// code, skipped when there is none.
TEST_F(BaixaAdesaoMigracao, PayrollNoticeOnlyForTheSalesContract)
{
    // The margin is registered yesterday and expires in ten days, so it is current whenever the
    // test runs.
    sql(QStringLiteral("insert into anMargemConsignado (cdCPF, vlMargem, dtRegistro, dtLimite, flAtivo) values"
                       " ('52998224725', 500, localtimestamp - interval '1 day', current_date + 10, true)"));
    // 1010 is the code of contract 10, while 9999 belongs to no contract. Both sales carry the CPF
    // of the margin, so a look-up by CPF alone would wrongly show the notice in the second pass.
    for (auto [cd, aviso] : {std::pair{1010, true}, std::pair{9999, false}}) {
        SCOPED_TRACE(cd);
        const int v = venda(cd, QStringLiteral("MARIA SILVA"));
        const int f1 = fatura(QVariant(), 14, QStringLiteral("01/2030"), QStringLiteral("2030-01-10"));
        sql(QStringLiteral("insert into comFaturaVenda (idFatura, idVenda) values (%1, %2)").arg(f1).arg(v));
        QStringList dialogos;
        // Armed before the page opens, because the notice is modal and abre does not return until
        // it has been closed.
        if (aviso)
            testsupport::QuandoModal([&dialogos](QWidget *w) {
                dialogos << w->metaObject()->className();
                w->close();
            });
        MessageRecorder rec;
        abre<TframeBaixaAdesaoPreContrato>(TfrmBaixaUnificada::pgPreContrato, v);
        // Comparing whole lists checks the number of dialogs as well as their class: one notice in
        // the first pass, none in the second.
        EXPECT_EQ(dialogos, aviso ? QStringList{QStringLiteral("TfrmExibeMsgConsignado")} : QStringList());
    }
}

// Ctrl+0: by contract code (other text finds nothing), by the beginning of the name (an apostrophe
// included), by CPF; with the visibility flag only the branches the user may see.
TEST_F(BaixaAdesaoMigracao, LocatePreContracts)
{
    venda(6001, QStringLiteral("MARIA SILVA"));
    venda(6002, QStringLiteral("ANA D'ARC"), 2);
    // The user may see branch 1 only. Sale 6002 was placed in branch 2, so it must vanish as soon
    // as the visibility flag is on.
    sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (%1, 1)").arg(idCaixa));
    // Option 0 searches by code, 1 by name and 2 by CPF. "60O1" has a letter O, so it is not a
    // number. "SILVA" is inside the name but not at its beginning. "ana d'" also proves that case
    // is ignored. Both sales have the same CPF, so the CPF case returns 6001 alone only because
    // the flag hides branch 2. "%" has to be taken literally; as a wildcard it would match both
    // sales.
    const struct { int opcao; const char *texto; bool visibilidade; const char *achadas; } casos[] = {
        {0, "6001", false, "6001"}, {0, "60O1", false, ""}, {1, "MARIA", false, "6001"}, {1, "SILVA", false, ""},
        {1, "ana d'", false, "6002"}, {1, "ANA", true, ""}, {2, "52998224725", true, "6001"}, {1, "%", false, ""},
    };
    MessageRecorder rec;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        // A fresh dialog for each case keeps the text and results of one search out of the next.
        TfrmLocalizaPreContrato dlg;
        dlg.flVisibilidadeFilial = c.visibilidade;
        dlg.cmbLocalizaPor->setCurrentIndex(c.opcao);
        dlg.EdtLocaliza->setText(QString::fromUtf8(c.texto));
        // Cleared after the fields are filled, so the message read below can only come from this
        // search.
        rec.clear();
        tecla(dlg.EdtLocaliza, Qt::Key_Return);
        QStringList achadas;
        for (int i = 0; i < dlg.dbg->topLevelItemCount(); ++i)
            achadas << dlg.dbg->topLevelItem(i)->text(0);
        EXPECT_EQ(achadas.join(QLatin1Char(',')), QString::fromLatin1(c.achadas));
        // An empty result must also empty the search box, so the check applies only to the cases
        // that find nothing.
        if (achadas.isEmpty()) {
            EXPECT_EQ(rec.last(), QStringLiteral("Nenhum Contrato foi localizado!"));
            EXPECT_TRUE(dlg.EdtLocaliza->text().isEmpty());
        }
    }
    // The whole way from the screen.
    tela = std::make_unique<TfrmBaixaUnificada>();
    tela->show();
    // The handler has to be in place before Ctrl+0 is sent, since the key press does not return
    // while the dialog is open. Any other dialog is closed, which lets the test fail on its
    // expectations instead of waiting for input.
    testsupport::QuandoModal([](QWidget *w) {
        auto *dlg = qobject_cast<TfrmLocalizaPreContrato *>(w);
        if (!dlg) {
            w->close();
            return;
        }
        dlg->EdtLocaliza->setText(QStringLiteral("6002"));
        // The first Return runs the search; the second, sent to the result list, chooses the row
        // found.
        tecla(dlg->EdtLocaliza, Qt::Key_Return);
        tecla(dlg->dbg, Qt::Key_Return);
    });
    tecla(tela->edtCdBarras, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgPreContrato);
    EXPECT_EQ(qobject_cast<TframeBaixaAdesaoPreContrato *>(tela->FrameAtual())->lblNmPessoa->text(), QStringLiteral("ANA D'ARC"));
    // Sale 6002 has no invoice linked to it. The page still opens and shows the holder, and the
    // message only reports the lack of invoices.
    EXPECT_EQ(rec.last(), QStringLiteral("Não existem Faturas Abertas neste Pré-Contrato!"));
}

// Migration: only the contract's open kind-17 invoices; the services page lists the active catalogue
// services by priority at their catalogue price; settling pays the invoice's service lines in full.
TEST_F(BaixaAdesaoMigracao, MigrationInvoicesAndServices)
{
    // This open invoice of the same contract is of kind 2, so the list below must leave it out.
    fatura(10, 2, QStringLiteral("01/2030"), QStringLiteral("2030-01-10"));
    const int m1 = fatura(10, 17, QStringLiteral("02/2030"), QStringLiteral("2030-02-10"));
    MessageRecorder rec;
    // The page is opened with the internal idContrato 10, not with the contract code 1010 that
    // appears in the receipt.
    auto *f = abre<TframeBaixaMigracaoPlano>(TfrmBaixaUnificada::pgMigracaoPlano, 10);
    ASSERT_EQ(f->lsvFaturasAbertas->topLevelItemCount(), 1);
    EXPECT_EQ(f->lsvFaturasAbertas->topLevelItem(0)->text(0), QStringLiteral("02/2030"));
    EXPECT_EQ(f->lblNmStatus->text(), QStringLiteral("ATIVO"));
    EXPECT_EQ(f->lblNmPessoa->text(), QStringLiteral("MARIA SILVA"));
    f->pgcFaturas->setCurrentWidget(f->tbsDetalhes);
    // Three services are attached to contract 10 and two are listed, because 803 is inactive.
    ASSERT_EQ(f->LsvServicoContrato->topLevelItemCount(), 2);
    // SEGURO has priority 1 and PLANO FAMILIA priority 2, so the lower number comes first even
    // though its id is higher.
    EXPECT_EQ(f->LsvServicoContrato->topLevelItem(0)->text(0), QStringLiteral("SEGURO"));
    EXPECT_EQ(f->LsvServicoContrato->topLevelItem(0)->text(3), QStringLiteral("Sim"));
    // The contract's service row was inserted without a price; 89,90 comes from cntServico.
    EXPECT_EQ(f->LsvServicoContrato->topLevelItem(1)->text(1), QStringLiteral("R$ 89,90"));
    EXPECT_EQ(f->LsvServicoContrato->topLevelItem(1)->text(2), QStringLiteral("02/01/2024"));
    f->pgcFaturas->setCurrentWidget(f->tbsFaturasAbertas);
    f->lsvFaturasAbertas->topLevelItem(0)->setCheckState(0, Qt::Checked);
    tela->edtRecebido()->setValor(95);
    tela->btnBaixar()->click();
    EXPECT_FALSE(ownerValue(QStringLiteral("select dtPago from cntFatura where idFatura = %1").arg(m1)).isNull())
        << rec.texts().join(QStringLiteral(" | ")).toStdString();
    // Only the two lines of the migration invoice. The kind 2 invoice has two more, and they must
    // stay unpaid.
    EXPECT_EQ(servicosPagos(), QStringLiteral("2"));
    ASSERT_EQ(autenticadas.size(), 1);
    EXPECT_EQ(autenticadas[0].rcContrato, QStringLiteral("da Migração: 1010"));
    // The first two receipt fields are the invoice kind and the contract code.
    EXPECT_EQ(autenticadas[0].campos.mid(0, 2), (QStringList{QStringLiteral("17"), QStringLiteral("1010")}));
}

// The link "Contratos de planos - Migração" opens the contract picker; closed without a choice, nothing loads.
TEST_F(BaixaAdesaoMigracao, MigrationLinkOpensTheContractPicker)
{
    MessageRecorder rec;
    tela = std::make_unique<TfrmBaixaUnificada>();
    tela->show();
    auto *rotulo = tela->findChild<QLabel *>(QStringLiteral("lblLocaliza2"));
    ASSERT_TRUE(rotulo);
    EXPECT_EQ(rotulo->text(), QStringLiteral("Contratos de planos - Migração"));
    int abertos = 0;
    // Armed before the click, because the picker is modal. The counter shows that it opened, and
    // closing it at once stands for a user who chooses nothing.
    testsupport::NoSeletor<TfrmLocalizaContrato>([&](TfrmLocalizaContrato *p) { ++abertos; p->close(); });
    // The link answers to the release of the mouse button, so no press is sent. The event lives on
    // the stack because sendEvent handles it at once and does not take ownership.
    QMouseEvent solta(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(rotulo->mapToGlobal(QPoint(2, 2))),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(rotulo, &solta);
    EXPECT_EQ(abertos, 1);
    // The screen must remain on the locate page, and without any message: giving up the choice is
    // not an error.
    EXPECT_EQ(tela->PaginaAtual(), TfrmBaixaUnificada::pgLocaliza);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
}

// An inactive contract: its notices first (the payroll-loan one here), then the status message, and the
// frame is cleared. A contract without open migration invoices says so.
TEST_F(BaixaAdesaoMigracao, InactiveContractShowsNoticesThenStatusAndIsCleared)
{
    // The cancelled contract does have an open migration invoice, so an empty list further down
    // proves that the frame was cleared and not that there was nothing to load.
    fatura(11, 17, QStringLiteral("02/2030"), QStringLiteral("2030-02-10"));
    sql(QStringLiteral("insert into anMargemConsignado (cdCPF, vlMargem, dtRegistro, dtLimite, flAtivo) values"
                       " ('52998224725', 500, localtimestamp - interval '1 day', current_date + 10, true)"));
    MessageRecorder rec;
    QStringList ordem;
    // Each dialog notes how many messages had been recorded when it appeared. A count of 0 proves
    // that the notice came before the status message; in the opposite order it would read 1.
    testsupport::QuandoModal([&](QWidget *w) {
        ordem << QStringLiteral("aviso %1 com %2 mensagens").arg(QString::fromLatin1(w->metaObject()->className())).arg(rec.messages.size());
        w->close();
    });
    auto *f = abre<TframeBaixaMigracaoPlano>(TfrmBaixaUnificada::pgMigracaoPlano, 11);
    EXPECT_EQ(ordem, QStringList{QStringLiteral("aviso TfrmExibeMsgConsignado com 0 mensagens")});
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Não é possível baixar faturas deste contrato, pois ele está com o status CANCELADO")});
    // The id, the list and the labels must all be reset, so that nothing of the refused contract
    // is left to settle.
    EXPECT_EQ(f->IDPrincipal, 0);
    EXPECT_EQ(f->lsvFaturasAbertas->topLevelItemCount(), 0);
    EXPECT_TRUE(f->lblCdContrato->text().isEmpty());

    rec.clear();
    // Contract 10 has the same holder, so the margin would bring up the payroll-loan notice here
    // too.
    sql(QStringLiteral("delete from anMargemConsignado"));
    abre<TframeBaixaMigracaoPlano>(TfrmBaixaUnificada::pgMigracaoPlano, 10);
    // Contract 10 is active but has no invoice in this test, which leads to the other message and
    // a disabled settle button.
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Não existem Faturas Abertas neste contrato!")});
    EXPECT_FALSE(tela->btnBaixar()->isEnabled());
}

} // namespace
