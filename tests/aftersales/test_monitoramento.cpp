// Manual after-sales monitoring through its window: what is listed, the filter's refusals, and the
// confirmation's one transaction (status, history, commissions written once, refusals that write nothing).
#include "tests/aftersales/FixtureMonitor.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/MessageRecorder.h"

#include "aftersales/posvenda/MonitoramentoManual.h"
#include "aftersales/telas/frmMonitoramentoPosVendaManual.h"
#include "core/frmVerArquivosNaNuvem.h"
#include <QListWidget>
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"
#include "core/ui/DataEdt.h"
#include "core/ui/IntegerEdt.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <atomic>
#include <memory>
#include <thread>

using testsupport::MessageRecorder;

// The tests in this class start from the sales that SetUp seeds, open windows through janela(),
// pick a row with seleciona() and then read back both the list and the tables. Rows are addressed
// by position in the list at that moment, so row 0 means another sale once the first one has been
// confirmed.
class Monitoramento : public testsupport::FixtureMonitor {
protected:
    void SetUp() override
    {
        FixtureMonitor::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone. Without this check
        // the seeding below would run on a fixture that is not ready and hide the first failure.
        if (HasFatalFailure())
            return;
        vendasMonitoradas();
    }

    // A window listing the period 10/03/2026 to 11/03/2026.
    std::unique_ptr<TfrmMonitoramentoPosVendaManual> janela()
    {
        auto f = std::make_unique<TfrmMonitoramentoPosVendaManual>();
        // The unique_ptr owns the window. If closing it also deleted it, the pointer would delete
        // it a second time.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        f->edtDtInicio->setData(QDate(2026, 3, 10));
        f->edtDtFim->setData(QDate(2026, 3, 11));
        f->btnAtualizar->click();
        return f;
    }

    // Joins columns 0 and 2 of each row with a space, as in "10/03/2026 MARIA DA SILVA". The rows
    // keep the order of the list, so comparing the result checks the sorting as well as the
    // contents.
    static QStringList contratos(const TfrmMonitoramentoPosVendaManual &f)
    {
        QStringList r;
        for (int i = 0; i < f.LSV->topLevelItemCount(); ++i)
            r << f.LSV->topLevelItem(i)->text(0) + QLatin1Char(' ') + f.LSV->topLevelItem(i)->text(2);
        return r;
    }

    // The row must exist in the list as it stands now: topLevelItem gives null outside the range,
    // and a null current item means no selection.
    static void seleciona(TfrmMonitoramentoPosVendaManual &f, int linha)
    {
        f.LSV->setCurrentItem(f.LSV->topLevelItem(linha));
    }

    // Counts the whole table, not one sale, so expected values must include rows that earlier
    // steps of the same test wrote.
    int comissoes() { return conta(QStringLiteral("select count(*) from comComissao")); }
};

// Only statuses 3, 4 and 5 with a document and a live sale are listed, trimmed, by sale date; a
// period of one day lists that day's sales; the filters narrow by branch and by contract.
TEST_F(Monitoramento, ListaSoPendentesComDocumento)
{
    MessageRecorder msgs;
    auto f = janela();
    EXPECT_EQ(contratos(*f), (QStringList{QStringLiteral("10/03/2026 MARIA DA SILVA"), QStringLiteral("11/03/2026 JOAO DA SILVA")}));
    EXPECT_EQ(f->Linhas().at(0).dsUrlArquivo, QStringLiteral("doc900.pdf"));
    EXPECT_EQ(f->Linhas().at(0).idPosVendaStatus, 3);

    // The start stays at 10/03, so both ends are the same day and the sale of that day must still
    // appear.
    f->edtDtFim->setData(QDate(2026, 3, 10));
    f->btnAtualizar->click();
    EXPECT_EQ(contratos(*f), QStringList{QStringLiteral("10/03/2026 MARIA DA SILVA")});

    f->edtDtFim->setData(QDate(2026, 3, 11));
    // The choice goes by text, so the test does not depend on the order of the combo. A missing
    // name would give index -1 and leave nothing chosen.
    f->cbbRegional->setCurrentIndex(f->cbbRegional->findText(QStringLiteral("REGIONAL SUL")));
    EXPECT_EQ(f->cbbFilial->count(), 2) << "the regional narrows the branches";
    f->btnAtualizar->click();
    EXPECT_EQ(contratos(*f), QStringList{QStringLiteral("11/03/2026 JOAO DA SILVA")});
    // The regional goes back to its first entry before a branch is chosen, so the next result
    // comes from the branch filter alone.
    f->cbbRegional->setCurrentIndex(0);
    f->cbbFilial->setCurrentIndex(f->cbbFilial->findText(QStringLiteral("FILIAL DOIS")));
    f->btnAtualizar->click();
    EXPECT_EQ(contratos(*f), QStringList{QStringLiteral("11/03/2026 JOAO DA SILVA")});

    f->cbbFilial->setCurrentIndex(0);
    f->cbbFiltrarPor->setCurrentIndex(1);
    // isVisibleTo asks whether the field is hidden inside this window, whatever the state of the
    // window itself on the screen.
    EXPECT_FALSE(f->edtDtInicio->isVisibleTo(f.get()));
    f->edtContrato->setValor(1001);
    f->btnAtualizar->click();
    // Both sales answer to contract number 1001, so a search by contract can give more than one
    // row.
    EXPECT_EQ(f->LSV->topLevelItemCount(), 2);
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

// The filter's refusals leave the list as it was.
TEST_F(Monitoramento, FiltroInvalidoNaoConsulta)
{
    // filtro is the index set in cbbFiltrarPor and decides which other fields matter: 1 uses
    // contrato, 0 uses the two texts. A contract of 0 counts as not informed.
    struct Caso {
        int filtro;
        QString inicio, fim;
        int contrato;
        QString mensagem;
    } casos[] = {
        {1, {}, {}, 0, QStringLiteral("Informe O Número do Contrato!")},
        {0, QStringLiteral("31/02/2026"), QStringLiteral("11/03/2026"), 0, QStringLiteral("A Data Inicial digitada é inválida!")},
        {0, QStringLiteral("10/03/2026"), QString(), 0, QStringLiteral("A Data Final digitada é inválida!")},
    };
    for (const Caso &c : casos) {
        // The recorder and the window are new for each case, so a refusal is measured against a
        // freshly filled list of two rows.
        MessageRecorder msgs;
        auto f = janela();
        ASSERT_EQ(f->LSV->topLevelItemCount(), 2);
        f->cbbFiltrarPor->setCurrentIndex(c.filtro);
        if (c.filtro == 1)
            f->edtContrato->setValor(c.contrato);
        else {
            // The dates go in as text because a QDate cannot hold 31/02/2026; setData could not
            // bring the impossible date to the check.
            f->edtDtInicio->setText(c.inicio);
            f->edtDtFim->setText(c.fim);
        }
        msgs.clear();
        f->btnAtualizar->click();
        // The whole list is compared, so a second message after the refusal would fail too.
        EXPECT_EQ(msgs.texts(), QStringList{c.mensagem});
        EXPECT_EQ(f->LSV->topLevelItemCount(), 2) << c.mensagem.toStdString();
    }
}

// Confirming audits the sale with one history row and writes one commission per commissionable
// service of the sale (801 and 802; 803 zeroed, 804 not in the contract): points in force or 0, the
// seller's supervisor and level; the sale leaves the list.
TEST_F(Monitoramento, ConfirmaGravaStatusHistoricoEComissoes)
{
    MessageRecorder msgs;
    auto f = janela();
    seleciona(*f, 0);
    // trigger() runs the action before it returns, so the question, the transaction and the new
    // listing are over when the checks below start.
    f->ConfirmarPosVenda1->trigger();
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("Deseja Realmente Marcar Este Contrato Como Finalizado?"),
                                         QStringLiteral("Contrato Finalizada com Sucesso!")}));
    // All the conditions sit in one count: a single wrong column turns the 1 into 0.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVenda where idVenda = 900 and idPosVendaStatus = 1"
                                   " and dtFinalizado is not null and dsObsAuditoria = 'Pós-Venda Realizada Manualmente'"
                                   " and not flAtendimento and idUsuario = 9001")),
              1);
    // The previous status in the history is 3, the one the sale had when it was listed, and the
    // note repeats the text written to the sale's record.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVendaHistorico H join comPosVenda P on P.idPosVenda = H.idPosVenda"
                                   " where P.idVenda = 900 and H.idStatusAnterior = 3 and H.idStatusNovo = 1"
                                   " and H.dsObservacao = 'Pós-Venda Realizada Manualmente' and H.idUsuario = 9001")),
              1);
    // Packs each commission into one text, ordered by service, so one comparison checks the number
    // of rows and their values. concat_ws skips nulls, so an unexpected null shortens the row and
    // the comparison fails. Service 801 carries 3.5 points and 802 carries 0.
    EXPECT_EQ(ownerValue(QStringLiteral(
                  "select string_agg(concat_ws(':', idServico, idFuncionario, idFuncionarioSuperior, idCargoNivel,"
                  " idCargoNivelSupervisor, nnPontuacao, vlAdesao, vlServico, idCarreira, flVendaBalcao, idUsuario,"
                  " to_char(dtAdesao, 'YYYY-MM-DD'), idFilial, idTipoVenda), ' ' order by idServico) from comComissao"))
                  .toString(),
              QStringLiteral("801:60:61:71:81:3.5:30.00:59.90:602:t:9001:2026-03-10:1:114 "
                             "802:60:61:71:81:0:25.00:10.00:602:t:9001:2026-03-10:1:114"));
    // Nobody clicked btnAtualizar since the confirmation: the window lists again by itself.
    EXPECT_EQ(contratos(*f), QStringList{QStringLiteral("11/03/2026 JOAO DA SILVA")});

    // Seller 62 has no supervisor record: null supervisor and level.
    seleciona(*f, 0);
    // Row 0 is now the sale of 11/03, since the first one has left the list.
    f->ConfirmarPosVenda1->trigger();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comComissao where idFuncionario = 62 and idFuncionarioSuperior is null"
                                   " and idCargoNivelSupervisor is null and QtdFaturaVencida = 0")),
              1);
}

// Two windows listed before either confirmation: the second confirmation of the same sale is refused by
// the server and writes neither a second status change nor commissions again.
TEST_F(Monitoramento, DuasJanelasGravamComissoesUmaVez)
{
    MessageRecorder msgs;
    auto a = janela();
    // The second window reads its list while the sale is still pending. It goes on showing the row
    // after the first confirmation, so its own list cannot stop the second attempt.
    auto b = janela();
    seleciona(*a, 0);
    seleciona(*b, 0);
    a->ConfirmarPosVenda1->trigger();
    ASSERT_EQ(comissoes(), 2);
    msgs.clear();
    b->ConfirmarPosVenda1->trigger();
    EXPECT_EQ(comissoes(), 2);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVendaHistorico H join comPosVenda P on P.idPosVenda = H.idPosVenda"
                                   " where P.idVenda = 900")),
              1);
    // The two messages are the question and then the error. The size is asserted first because
    // last() needs a list that is not empty.
    ASSERT_EQ(msgs.messages.size(), 2);
    EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("não aguarda mais o pós-venda"))) << msgs.last().toStdString();
}

// Refusals and guards: no selection, "No", a sale registered by the user, a sale that already has
// commissions (confirmed without new ones), a user without the screen's code.
TEST_F(Monitoramento, RecusasEGuardaDeComissao)
{
    {
        // The blocks have their own recorder and window but share the database. Sale 900 stays at
        // status 3 through the first two, is confirmed in the third, and so the fourth works on
        // sale 901.
        MessageRecorder msgs;
        auto f = janela();
        f->LSV->setCurrentItem(nullptr);
        f->ConfirmarPosVenda1->trigger();
        f->VisualizarAnexo1->trigger();
        EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("Escolha o Contrato que Deseja Finalizar!"),
                                             QStringLiteral("Escolha o contrato que deseja visualizar!")}));
        // The answer is queued before the action runs, because the question is asked inside
        // trigger().
        msgs.answers << mrNo;
        seleciona(*f, 0);
        f->ConfirmarPosVenda1->trigger();
        EXPECT_EQ(conta(QStringLiteral("select idPosVendaStatus from comPosVenda where idVenda = 900")), 3);
    }
    {
        MessageRecorder msgs;
        // 9001 is the user the confirmations are recorded under, so the sale now looks registered
        // by the same person who audits it.
        sql(QStringLiteral("update comVenda set idUsuarioCadastro = 9001 where idVenda = 900"));
        auto f = janela();
        seleciona(*f, 0);
        f->ConfirmarPosVenda1->trigger();
        EXPECT_TRUE(msgs.last().contains(QStringLiteral("AUDITORIA NÃO PERMITIDA!"))) << msgs.last().toStdString();
        EXPECT_EQ(conta(QStringLiteral("select idPosVendaStatus from comPosVenda where idVenda = 900")), 3);
        EXPECT_EQ(comissoes(), 0);
        // Takes the registering user off again; otherwise the next block would be refused for this
        // reason and never reach the commission guard.
        sql(QStringLiteral("update comVenda set idUsuarioCadastro = null where idVenda = 900"));
    }
    {
        MessageRecorder msgs;
        sql(QStringLiteral("insert into comComissao (idContrato, idTipoVenda, idFilial, dtAdesao, idServico, idFuncionario)"
                           " values (501, 114, 1, '2026-03-10', 801, 60)"));
        auto f = janela();
        // The count of existing commissions comes with the listing, so the row had to be inserted
        // before the window was opened.
        EXPECT_EQ(f->Linhas().at(0).QtdComissao, 1);
        seleciona(*f, 0);
        f->ConfirmarPosVenda1->trigger();
        EXPECT_EQ(msgs.last(), QStringLiteral("Contrato Finalizada com Sucesso!"));
        // A plain confirmation of this sale writes two commissions. The total staying at 1 shows
        // that the existing row held them back while the status still changed.
        EXPECT_EQ(comissoes(), 1);
    }
    {
        MessageRecorder msgs;
        // The new user enters before the window is opened, with kPosVenda as the sole code.
        entraComo(9003, QStringLiteral("semcodigo"), {kPosVenda});
        auto f = janela();
        seleciona(*f, 0);   // the sale of 11/03 (900 is confirmed)
        f->ConfirmarPosVenda1->trigger();
        EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);
        EXPECT_EQ(conta(QStringLiteral("select idPosVendaStatus from comPosVenda where idVenda = 901")), 4);
    }
}

// "Visualizar Anexo" shows the row's web document in the cloud viewer; a document that cannot be fetched is
// listed and reported.
TEST_F(Monitoramento, VisualizaCopiaDoDocumento)
{
    testsupport::HttpTestServer web([](const testsupport::HttpTestRequest &r) {
        testsupport::HttpTestResponse resp;
        if (r.path == "/doc901.pdf") {
            resp.contentType = "application/pdf";
            resp.body = "%PDF-1.4 ficha";
        } else {
            resp.status = 404;
        }
        return resp;
    });
    // Both statements carry %1, and one arg() call fills the two. The addresses must be in place
    // before janela() lists the rows.
    sql(QStringLiteral("update comPosVenda set dsUrlArquivo = '%1/doc901.pdf' where idVenda = 901;"
                       "update comPosVenda set dsUrlArquivo = '%1/sumiu.pdf' where idVenda = 900;")
            .arg(web.baseUrl()));
    MessageRecorder msgs;
    auto f = janela();
    QStringList abertos;
    QList<QByteArray> conteudos;
    // The callback takes the place of the normal opening of the viewer. It copies the name and the
    // bytes while the viewer is at hand, then closes it so the test can go on.
    f->DefineAbreDocumento([&](TfrmVerArquivosNaNuvem *v) {
        v->show();
        abertos << v->lsvImagens->item(0)->text();
        conteudos << v->ArquivoDaLinha(0)->Conteudo;
        v->close();
    });
    seleciona(*f, 1);
    f->VisualizarAnexo1->trigger();
    ASSERT_EQ(abertos.size(), 1) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(abertos.first(), QStringLiteral("doc901.pdf"));
    EXPECT_EQ(conteudos.first(), QByteArray("%PDF-1.4 ficha"));

    seleciona(*f, 0);
    f->VisualizarAnexo1->trigger();
    // The viewer opens for the failed download too: the row is there with empty content, and the
    // error goes out as a message.
    EXPECT_EQ(abertos.size(), 2);
    EXPECT_TRUE(conteudos.last().isEmpty());
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Erro ao baixar arquivo para a memória. ERRO: "))) << msgs.last().toStdString();
}

// Two users confirming the same sale at the same moment: the second waits for the first's transaction
// and is then refused, so the commissions are written once.
TEST_F(Monitoramento, ConfirmacoesSimultaneasEsperamUmaPelaOutra)
{
    // A transaction belongs to its connection, so the second user needs a separate one; over the
    // same connection there would be no other transaction to wait for.
    db::Connection outra(QStringLiteral("outra"));
    outra.setParams(dm->ADOConnection1.params());
    entraComo(9004, QStringLiteral("outra"), codigos(), &outra);

    // The flag is read while the thread still runs, so it is atomic. recusa is a plain string and
    // may be read only after join().
    std::atomic<bool> terminou{false};
    QString recusa;
    {
        db::Transaction primeira(dm->ADOConnection1);
        // The procedure is called directly inside a transaction that this test holds, which keeps
        // the first confirmation uncommitted until the moment chosen below.
        db::StoredProc sp(QStringLiteral("SPUcomPosVendaManual"), &dm->ADOConnection1);
        sp.executa({{QStringLiteral("idVenda"), 900},
                    {QStringLiteral("QtdComissao"), QVariant(), db::ParamDir::Out},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        std::thread segunda([&] {
            // An exception that leaves a thread's function ends the whole program, so the refusal
            // is caught here and handed over as text.
            try {
                aftersales::ConfirmaPosVendaManual(900, &outra);
            } catch (const std::exception &e) {
                recusa = QString::fromUtf8(e.what());
            }
            terminou = true;
        });
        // Gives the second confirmation time to reach the database and block there.
        QThread::msleep(600);
        EXPECT_FALSE(terminou) << "the second confirmation waits for the first";
        // The commit must come before join(): the thread waits for this transaction, and joining
        // first would leave both waiting for ever.
        primeira.commit();
        segunda.join();
    }
    EXPECT_TRUE(recusa.contains(QStringLiteral("não aguarda mais o pós-venda"))) << recusa.toStdString();
    EXPECT_EQ(comissoes(), 2);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVendaHistorico H join comPosVenda P on P.idPosVenda = H.idPosVenda"
                                   " where P.idVenda = 900")),
              1);
}
