// The after-sales work list and its small dialogs, through their widgets: who may open a call, the
// contract-age buckets, the searches, the columns, the chat list, the status change with its history in
// one write, the history, the choice of audit, the notification, the text dialog and the greeting.
#include "tests/aftersales/FixtureLista.h"

#include "aftersales/posvenda/ListaPosVenda.h"
#include "aftersales/telas/frmAlteraStatusPosVenda.h"
#include "aftersales/telas/frmEscolhaAtendimentoPosVenda.h"
#include "aftersales/telas/frmHistoricoPosVenda.h"
#include "aftersales/telas/frmMensagemJustificativa.h"
#include "aftersales/telas/frmMensagemTeleMarketing.h"
#include "aftersales/telas/frmPosAtendimentoVendas.h"
#include "core/DM.h"
#include "core/db/StoredProc.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointer>

using namespace testsupport;

namespace {

// Drives the after-sales list and its dialogs through their widgets and checks the outcome in the
// lists, the recorded messages and the database. The list tests seed sales with venda(), build the
// form with abreLista() and click btnAtualizar after a filter or a seeded row changes, before
// reading the lists again. A modal dialog holds up the action that opens it, so its QuandoModal
// callback has to be set before the double click or trigger. Opened calls are read from
// ChamadasAbertas and messages from a MessageRecorder, while conta() confirms what was really
// stored. Dialogs that need a special starting state are built directly and given their fields
// before show().
class ListaPosVenda : public FixtureLista {};

TEST_F(ListaPosVenda, QuemCadastrouAVendaNaoAbreAChamadaEmNenhumaLista)
{
    // Both sales are registered by the logged operator, and the kinbox flag sends the second one
    // to the chat list, so each list has exactly one row to refuse.
    venda({.idVenda = 801, .registradaPor = kOperador});
    venda({.idVenda = 802, .registradaPor = kOperador, .kinbox = true});
    MessageRecorder msgs;
    auto f = abreLista();
    for (QTreeWidget *l : {f->LSV, f->LSVKinbox}) {
        SCOPED_TRACE(l->objectName().toStdString());
        ASSERT_EQ(l->topLevelItemCount(), 1);
        QTreeWidgetItem *it = l->topLevelItem(0);
        // Emitting itemDoubleClicked by hand does not move the current item as a real double click
        // would, so it is set first.
        l->setCurrentItem(it);
        // Cleared on each round; otherwise the refusal from the first list could satisfy the check
        // made for the second.
        msgs.clear();
        emit l->itemDoubleClicked(it, 0);
        EXPECT_EQ(msgs.last(), QStringLiteral("AUDITORIA NÃO PERMITIDA!\rSolicitar que outro funcionário realize."));
    }
    // The message alone would not prove the refusal: no call may have been opened from either
    // list.
    EXPECT_TRUE(ChamadasAbertas.isEmpty());
    // The follow-up bucket refuses as well (no dialog opens: the test would wait on it).
    sql("update comPosVenda set idPosVendaStatus = 1");
    // A row reaches this bucket when the audit is done (status 1) and the sale is old enough,
    // which is why status, bucket, period and sale date all change before the refresh.
    escolhe(f->cbbTempoContrato, QStringLiteral("45 DIAS"));
    f->edtDtInicio->setText(QDate::currentDate().addDays(-100).toString("dd/MM/yyyy"));
    // Both sales are aged to 45 days, yet LSV must show one row, because 802 still carries the
    // chat flag.
    sql("update comVenda set dtVenda = current_date - 45");
    f->btnAtualizar->click();
    ASSERT_EQ(f->LSV->topLevelItemCount(), 1);
    f->LSV->setCurrentItem(f->LSV->topLevelItem(0));
    msgs.clear();
    emit f->LSV->itemDoubleClicked(f->LSV->topLevelItem(0), 0);
    EXPECT_EQ(msgs.last(), QStringLiteral("AUDITORIA NÃO PERMITIDA!\rSolicitar que outro funcionário realize."));
}

TEST_F(ListaPosVenda, BaldeDeSeguimentoListaAuditadasPelaIdadeOuPeloBalde)
{
    venda({.idVenda = 811, .dias = 45, .status = 1});                         // exactly 45 days
    venda({.idVenda = 812, .dias = 60, .status = 1, .statusContrato = 4});    // moves to the 45-day bucket
    venda({.idVenda = 813, .dias = 45, .status = 2});                         // pending: never a follow-up
    venda({.idVenda = 814, .dias = 45, .status = 1, .statusContrato = 2});    // cancelled contract
    venda({.idVenda = 815, .dias = 80, .status = 1});                         // 75-day bucket
    venda({.idVenda = 816, .dias = 10, .status = 1});                         // audited, still young
    auto f = abreLista();
    // The audit bucket keeps the young audited sale and the pending one; the older audited ones moved.
    EXPECT_EQ(ids(f->LSV), (QList<int>{}));   // the period is today: none of these sales
    // The oldest sale seeded here is 80 days old, so a start 100 days back takes in all six and
    // leaves the bucket as the reason a sale is missing.
    f->edtDtInicio->setText(QDate::currentDate().addDays(-100).toString("dd/MM/yyyy"));
    f->btnAtualizar->click();
    // The comparison includes the order: 813 (45 days) comes before 816 (10 days). Sale 814 is
    // missing here and from the three buckets below, because its contract status is 2.
    EXPECT_EQ(ids(f->LSV), (QList<int>{813, 816}));
    // The bucket is a stored column, not just a filter. At 60 days sale 812 is past 45 but short
    // of 75, so it holds 2; sale 815, at 80 days, holds 3.
    EXPECT_EQ(conta("select idStatusTempoContrato from comPosVenda where idVenda = 812"), 2);
    EXPECT_EQ(conta("select idStatusTempoContrato from comPosVenda where idVenda = 815"), 3);
    // Age alone does not move a sale: 813 is 45 days old but pending, so it stays in bucket 1,
    // where 816 also stays for being only 10 days old.
    EXPECT_EQ(conta("select idStatusTempoContrato from comPosVenda where idVenda = 813"), 1);
    EXPECT_EQ(conta("select idStatusTempoContrato from comPosVenda where idVenda = 816"), 1);

    // In the 45-day bucket the 60-day sale 812 comes before the 45-day sale 811, so the order
    // cannot be that of the sale numbers. No seeded sale reaches 120 days.
    const struct { const char *balde; QList<int> esperadas; } casos[] = {
        {"45 DIAS", {812, 811}},
        {"75 DIAS", {815}},
        {"120 DIAS", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.balde);
        escolhe(f->cbbTempoContrato, QString::fromUtf8(c.balde));
        f->btnAtualizar->click();
        EXPECT_EQ(ids(f->LSV), c.esperadas);
    }

    // A follow-up bucket's row opens the follow-up call of that bucket; the lists come back with the row selected.
    escolhe(f->cbbTempoContrato, QStringLiteral("45 DIAS"));
    f->btnAtualizar->click();
    f->LSV->setCurrentItem(linha(f->LSV, 811));
    // Filled inside the callback, because the dialog is no longer there to be asked once the
    // double click returns. The zeros also expose a callback that did not run or stopped at its
    // ASSERT, which leaves only the lambda.
    int vendaAberta = 0, tempoAberto = 0;
    QuandoModal([&](QWidget *w) {
        auto *d = qobject_cast<TfrmPosAtendimentoVendas *>(w);
        ASSERT_TRUE(d);
        vendaAberta = d->idVenda;
        tempoAberto = d->idTempoContrato;
        // The call is finished without touching an answer, and the query below still expects one
        // row for each of questions 8 and 9.
        d->btnFinalizar->click();
    });
    emit f->LSV->itemDoubleClicked(linha(f->LSV, 811), 0);
    EXPECT_EQ(vendaAberta, 811);
    // 2 is the same code that the refresh stored for the 45-day bucket in sale 812.
    EXPECT_EQ(tempoAberto, 2);
    EXPECT_EQ(conta("select count(*) from comRespostaPosVenda R join comPosVenda P on P.idPosVenda = R.idPosVenda"
                    " where P.idVenda = 811 and R.idPerguntaPosVenda in (8, 9)"),
              2);
    // Stops the test here when nothing is selected, since first() on an empty list is not valid.
    ASSERT_FALSE(f->LSV->selectedItems().isEmpty());
    EXPECT_EQ(f->LSV->selectedItems().first()->data(0, Qt::UserRole).toInt(), 811);

    // The audit bucket's row opens the choice of audit with the row's sale.
    escolhe(f->cbbTempoContrato, QStringLiteral("AUDITORIA"));
    f->btnAtualizar->click();
    f->LSV->setCurrentItem(linha(f->LSV, 813));
    QString contratoEscolha;
    QuandoModal([&](QWidget *w) {
        auto *d = qobject_cast<TfrmEscolhaAtendimentoPosVenda *>(w);
        ASSERT_TRUE(d);
        // The variable still holds 811 from the follow-up call, so finding 813 afterwards shows
        // that this second callback ran.
        vendaAberta = d->idVenda;
        contratoEscolha = d->cdContrato;
        // Rejecting closes the choice without starting either kind of audit; only the data handed
        // to the dialog matters here.
        d->reject();
    });
    emit f->LSV->itemDoubleClicked(linha(f->LSV, 813), 0);
    EXPECT_EQ(vendaAberta, 813);
    EXPECT_EQ(contratoEscolha, QStringLiteral("10813"));
    EXPECT_EQ(f->idVendaSelecionado, 813);
}

TEST_F(ListaPosVenda, BuscasColunasEListaDoKinbox)
{
    venda({.idVenda = 821, .foneSms = "85999990000"});
    // With no ordinary phones, the contact column must show the SMS number alone, without the
    // separator seen in sale 821.
    venda({.idVenda = 822, .telefones = "", .foneSms = "85911112222", .assinatura = 1});
    venda({.idVenda = 823, .kinbox = true, .telefones = "(88) 4444-5555"});
    venda({.idVenda = 700});                                   // before the first listed sale
    venda({.idVenda = 824, .filial = 2});                      // a branch the operator does not see
    // Gives sale 821 a signature record, which column 9 shows as signed, and marks its call as in
    // progress, which colours the row. Sale 822 has neither and serves as the contrast.
    sql("insert into cntContratoAssinatura (idContrato, dsStatus, dtCadastro) values (821, 'ASSINADO', localtimestamp);"
        "update comPosVenda set flAtendimento = true where idVenda = 821");
    auto f = abreLista();
    // A call open at some workstation paints the row blue.
    EXPECT_EQ(linha(f->LSV, 821)->foreground(2).color(), QColor(0, 97, 192));
    // Makes sure the blue is not simply the colour of every row.
    EXPECT_NE(linha(f->LSV, 822)->foreground(2).color(), QColor(0, 97, 192));
    // Sales 700 and 824 are absent: the first comes before the starting sale and the second
    // belongs to a branch hidden from the operator.
    EXPECT_EQ(ids(f->LSV), (QList<int>{821, 822}));
    EXPECT_EQ(ids(f->LSVKinbox), (QList<int>{823}));
    EXPECT_EQ(f->lblQuantidade->text(), QStringLiteral("Quantidade: 2"));
    EXPECT_EQ(f->lblQuantidadeKinbox->text(), QStringLiteral("Quantidade: 1"));
    EXPECT_EQ(linha(f->LSV, 821)->text(3), QStringLiteral("(85) 3333-1111 | 85999990000"));
    EXPECT_EQ(linha(f->LSV, 822)->text(3), QStringLiteral("85911112222"));
    EXPECT_EQ(linha(f->LSV, 821)->text(9), QStringLiteral("ASSINADO"));
    EXPECT_EQ(linha(f->LSV, 822)->text(9), QStringLiteral("NÃO ENVIADA"));

    // One search fills both lists, so each case states both results. The SMS number is typed with
    // its mask, (85)99999-0000, and must find the stored digits 85999990000. The lone percent sign
    // must find nothing, so it cannot act as a wildcard that matches every contact.
    const struct { const char *filtro; const char *texto; QList<int> principal, kinbox; } casos[] = {
        {"--FONE SMS", "(85)99999-0000", {821}, {}},
        {"--CONTRATO", "10822", {822}, {}},
        {"--CONTATOS", "4444", {}, {823}},
        {"--CONTATOS", "%", {}, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.filtro) + " " + c.texto);
        escolhe(f->cbbFiltrarPor, QString::fromUtf8(c.filtro));
        // The contract search has its own edit, while the SMS and contact searches take their text
        // from the start-date edit.
        QLineEdit *e = QString::fromUtf8(c.filtro) == QStringLiteral("--CONTRATO") ? f->edtContrato : f->edtDtInicio;
        // isVisibleTo asks whether the edit would show if the form did, so the check does not
        // depend on the form being on screen.
        EXPECT_TRUE(e->isVisibleTo(f.get()));
        e->setText(QString::fromUtf8(c.texto));
        f->btnAtualizar->click();
        EXPECT_EQ(ids(f->LSV), c.principal);
        EXPECT_EQ(ids(f->LSVKinbox), c.kinbox);
    }
    // The last case was a contact search, which uses a single text, so the end date must be
    // hidden.
    EXPECT_FALSE(f->edtDtFim->isVisibleTo(f.get()));
    // The chat list's row opens the call over the chat platform once the branch has a script.
    escolhe(f->cbbFiltrarPor, QStringLiteral("-- TODAS"));
    // The percent search left both lists empty, so they have to be reloaded before row 823 can be
    // found.
    f->btnAtualizar->click();
    MessageRecorder msgs;
    f->LSVKinbox->setCurrentItem(linha(f->LSVKinbox, 823));
    emit f->LSVKinbox->itemDoubleClicked(linha(f->LSVKinbox, 823), 0);
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Não Há um Script Definido pra Filial do Contrato.")));
    // Both scripts belong to branch 1, but 6 is disabled, so the call must carry script 5. The
    // overriding clause allows fixed keys in an identity column.
    sql("insert into tbgScript (idScript, nmScript, idTipoScript, flDesativado) overriding system value values (5, 'PV', 2, false), (6, 'OFF', 2, true);"
        "insert into tbgScriptFilial (idScript, idFilial) values (5, 1), (6, 1)");
    // The list is not refreshed after the scripts are inserted, so the script has to be looked up
    // at the double click.
    emit f->LSVKinbox->itemDoubleClicked(linha(f->LSVKinbox, 823), 0);
    // Exactly one call: the earlier attempt without a script must not have recorded anything.
    ASSERT_EQ(ChamadasAbertas.size(), 1);
    EXPECT_EQ(ChamadasAbertas[0].idVenda, 823);
    EXPECT_EQ(ChamadasAbertas[0].idScript, 5);
    EXPECT_EQ(ChamadasAbertas[0].idFilial, 1);
    EXPECT_TRUE(ChamadasAbertas[0].flkinBox);
    EXPECT_EQ(f->idVendaSelecionadoKickBox, 823);

    // The first listed sale follows the general parameter.
    sql("delete from cntParametro where nmParametro = 'POS VENDA - Ultima Venda Fora da Lista';"
        "insert into cntParametro (nmParametro, vlInteger) values ('POS VENDA - Ultima Venda Fora da Lista', 821)");
    f->btnAtualizar->click();
    // The parameter names the last sale left out, not the first one shown: with 821, sale 821
    // disappears and the list starts at 822.
    EXPECT_EQ(ids(f->LSV), (QList<int>{822}));
}

TEST_F(ListaPosVenda, AlteracaoDeStatusGravaHistoricoNaMesmaTransacao)
{
    const int pv = venda({.idVenda = 831, .status = 2});
    MessageRecorder msgs;
    auto f = abreLista();
    ASSERT_TRUE(f->AlterarStatus1->isEnabled());
    f->LSV->setCurrentItem(linha(f->LSV, 831));
    // Same status as before: still one history row, with the list row's previous status.
    QuandoModal([](QWidget *w) {
        auto *d = qobject_cast<TfrmAlteraStatusPosVenda *>(w);
        ASSERT_TRUE(d);
        d->btnConfirma->click();   // nothing chosen yet
        // The status is found by its label, so the test does not depend on the order of the combo.
        d->cbbStatus->setCurrentIndex(d->cbbStatus->findText(QStringLiteral("PENDENTE")));
        d->btnConfirma->click();
        // If the confirmation failed, the dialog would stay open and hold the test inside
        // trigger(). Cancelling lets it reach the checks below and fail there.
        if (d->isVisible())
            d->btnCancelar->click();
    });
    f->AlterarStatus1->trigger();
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("Informe o Status!"), QStringLiteral("Status Alterado Com Sucesso!")}));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVendaHistorico where idPosVenda = %1 and idStatusAnterior = 2"
                                   " and idStatusNovo = 2 and dsObservacao = 'Alterado Status Manualmente' and idUsuario = %2")
                        .arg(pv)
                        .arg(kOperador)),
              1);

    // A history that cannot be written (a record key that no longer exists) leaves the status as it was.
    msgs.clear();
    auto *d = new TfrmAlteraStatusPosVenda();
    // The dialog is built directly, because the list would give it matching keys. Here the sale
    // exists but the record key does not, so the status change could succeed and only the history
    // would fail.
    d->idVenda = 831;
    d->idStatusAnterior = 2;
    d->idPosVenda = pv + 1000;
    d->show();
    d->cbbStatus->setCurrentIndex(d->cbbStatus->findText(QStringLiteral("AUDITADO")));
    d->btnConfirma->click();
    ASSERT_EQ(msgs.messages.size(), 1);
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("Erro Ao Alterar Status")));
    EXPECT_TRUE(d->isVisible());
    // Still 2 although AUDITADO was confirmed: the failed history must take the status change back
    // with it.
    EXPECT_EQ(conta("select idPosVendaStatus from comPosVenda where idVenda = 831"), 2);
    d->close();

    // The server refuses the change to whoever lacks the status code.
    entraComo(9003, QStringLiteral("operador2"), {104240010});
    // Calls the procedure directly, since the question is what the server does when the screen is
    // not there to stop the user. Retorno is an output, so it goes in with an empty value.
    db::StoredProc sp(QStringLiteral("SPUcomPosVendaStatus"), &DM->ADOConnection1);
    EXPECT_ANY_THROW(sp.executa({{QStringLiteral("idVenda"), 831}, {QStringLiteral("idStatus"), 1},
                                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}}));
    EXPECT_EQ(conta("select idPosVendaStatus from comPosVenda where idVenda = 831"), 2);
}

TEST_F(ListaPosVenda, HistoricoMostraSemInformacaoParaStatusAnteriorNulo)
{
    const int pv = venda({.idVenda = 841});
    // The first row has no previous status, and the second goes from 9 to 1, so one history covers
    // both the missing and the named status.
    sql(QStringLiteral("insert into comPosVendaHistorico (idPosVenda, idUsuario, idStatusAnterior, idStatusNovo, dtRegistro) values"
                       " (%1, %2, null, 9, '2026-01-02 08:30'), (%1, %2, 9, 1, '2026-01-03 14:05')")
            .arg(pv)
            .arg(kOperador));
    auto *h = new TfrmHistoricoPosVenda();
    h->idVenda = 841;
    // The spaces around the number must not reach the title. Both fields are set before show(),
    // since title and rows are read straight after it.
    h->cdContrato = QStringLiteral(" 10841 ");
    h->show();
    EXPECT_EQ(h->lblContrato->text(), QStringLiteral("Histórico Pós Venda do Contrato 10841"));
    ASSERT_EQ(h->LSV->topLevelItemCount(), 2);
    // Rows come oldest first and dates day first: 2026-01-02 08:30 becomes 02/01/2026 08:30.
    EXPECT_EQ(h->LSV->topLevelItem(0)->text(0), QStringLiteral("02/01/2026 08:30"));
    EXPECT_EQ(h->LSV->topLevelItem(0)->text(2), QStringLiteral("Sem InFormação"));
    EXPECT_EQ(h->LSV->topLevelItem(1)->text(2), QStringLiteral("AGUARDANDO AUDITORIA"));
    EXPECT_EQ(h->LSV->topLevelItem(1)->text(3), QStringLiteral("AUDITADO"));
    h->close();
}

TEST_F(ListaPosVenda, EscolhaDoAtendimentoExigeScriptDaFilial)
{
    venda({.idVenda = 851});
    MessageRecorder msgs;
    // A QFrame has no click() to call, so a left press and its release are sent to it. sendEvent
    // delivers at once, which lets the events live on the stack; the release reports no button
    // held because the button is already up.
    const auto clica = [](QFrame *p) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), p->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton, {});
        QMouseEvent solta(QEvent::MouseButtonRelease, QPointF(5, 5), p->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(p, &press);
        QApplication::sendEvent(p, &solta);
    };
    {
        auto *e = new TfrmEscolhaAtendimentoPosVenda();
        e->idVenda = 851;
        e->show();
        for (QFrame *p : {e->pnlPRE, e->pnlCPD})
            clica(p);
        // One refusal for each panel, as the branch has no script yet.
        EXPECT_EQ(msgs.messages.size(), 2);
        EXPECT_TRUE(ChamadasAbertas.isEmpty());
        e->close();
    }
    // Script 8 is active too, but it belongs to branch 2, so picking it would show that the branch
    // was ignored.
    sql("insert into tbgScript (idScript, nmScript, idTipoScript, flDesativado) overriding system value values (7, 'PV', 2, false), (8, 'PV2', 2, false);"
        "insert into tbgScriptFilial (idScript, idFilial) values (7, 1), (8, 2)");
    for (bool kinbox : {false, true}) {
        auto *e = new TfrmEscolhaAtendimentoPosVenda();
        e->idVenda = 851;
        e->cdContrato = QStringLiteral("10851");
        e->idPosVenda = 3;
        e->show();
        // The panel decides the channel: pnlCPD must open the call with the chat flag set and
        // pnlPRE with it clear.
        clica(kinbox ? e->pnlCPD : e->pnlPRE);
        ASSERT_FALSE(ChamadasAbertas.isEmpty());
        EXPECT_EQ(ChamadasAbertas.last().idScript, 7);
        EXPECT_EQ(ChamadasAbertas.last().flkinBox, kinbox);
        EXPECT_EQ(ChamadasAbertas.last().cdContrato, QStringLiteral("10851"));
        // Carries out pending deleteLater requests now, so a closed dialog does not linger into
        // the next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ListaPosVenda, NotificacaoPeloDialogoDeTexto)
{
    venda({.idVenda = 861});
    MessageRecorder msgs;
    auto f = abreLista();
    // Makes sure no row is selected, so the first trigger has to end in the request to select a
    // sale.
    f->LSV->clearSelection();
    f->InserirNotificao1->trigger();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione a Venda que deseja Verificar inserir a Notificação"));
    f->LSV->setCurrentItem(linha(f->LSV, 861));
    msgs.clear();
    QuandoModal([](QWidget *w) {
        auto *d = qobject_cast<TfrmMensagemJustificativa *>(w);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Mensagem"));
        EXPECT_EQ(d->lblTitulo->text(), QStringLiteral("Descreva a Notificação"));
        EXPECT_EQ(d->lblInformacao->text(), QStringLiteral("Caracteres: Mínimo: 20 | Máximo: 500 | Digitado: 0"));
        // Of the 25 characters typed, the 3 spaces at each end are not counted, which leaves 19,
        // one short of the minimum.
        digita(d->mmoJustificativa, QStringLiteral("   ligar após as 18:30   "));   // 19 characters
        EXPECT_EQ(d->lblInformacao->text(), QStringLiteral("Caracteres: Mínimo: 20 | Máximo: 500 | Digitado: 19"));
        d->btnConfirmar->click();
        // The mark lands after the trailing spaces and turns them into inner ones: 19 + 3 + 1 = 23
        // characters, enough to pass. The stored text keeps those three spaces and loses the
        // leading ones.
        digita(d->mmoJustificativa, QStringLiteral("!"));
        d->btnConfirmar->click();
        if (d->isVisible())
            d->btnCancelar->click();
    });
    f->InserirNotificao1->trigger();
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("A justificativa deve conter no mínimo 20 caracteres!"),
                                         QStringLiteral("Notificação Inserida com Sucesso")}));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVendaNotificacao where idVenda = 861 and idUsuarioRegistro = %1"
                                   " and dsMensagem = 'ligar após as 18:30   !' and not flLida")
                        .arg(kOperador)),
              1);
}

TEST_F(ListaPosVenda, NotificacaoSemOCodigoFicaDesabilitadaERecusadaNoServidor)
{
    venda({.idVenda = 871});
    entraComo(9003, QStringLiteral("operador2"), {104240010});
    sql("insert into segVisibilidadeFilial (idUsuario, idFilial) values (9003, 1)");
    auto f = abreLista();
    EXPECT_FALSE(f->InserirNotificao1->isEnabled());
    EXPECT_FALSE(f->AlterarStatus1->isEnabled());
    // The history stays enabled, so the two disabled actions come from the missing codes and not
    // from a menu that is off as a whole.
    EXPECT_TRUE(f->HistricoPsVenda1->isEnabled());
    db::StoredProc sp(QStringLiteral("SPIcomPosVendaNotificacao"), &DM->ADOConnection1);
    // The author given is kOperador, who may insert notices, while 9003 is logged in: naming an
    // entitled user must not help. The text has 29 characters, so its length is not the reason for
    // the refusal.
    EXPECT_ANY_THROW(sp.executa({{QStringLiteral("idVenda"), 871}, {QStringLiteral("idUsuarioRegistro"), kOperador},
                                 {QStringLiteral("dsMensagem"), QStringLiteral("uma notificação qualquer aqui")},
                                 {QStringLiteral("idPosVendaNotificacao"), QVariant(), db::ParamDir::Out},
                                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}}));
    EXPECT_EQ(conta("select count(*) from comPosVendaNotificacao"), 0);
}

TEST_F(ListaPosVenda, DialogoDeTextoSemLimitesEComTextoEmBranco)
{
    MessageRecorder msgs;
    TfrmMensagemJustificativa d;
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Motivo"));
    EXPECT_EQ(d.lblTitulo->text(), QStringLiteral("JUSTIFIQUE A DESAUTORIZAÇÃO"));
    EXPECT_EQ(d.lblInformacao->text(), QStringLiteral("Caracteres: Digitado: 0"));
    // Even without a minimum, a text made only of spaces counts as missing.
    digita(d.mmoJustificativa, QStringLiteral("    "));
    d.btnConfirmar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A justificativa é Obrigatória!"));
    EXPECT_TRUE(d.isVisible());
    d.close();

    TfrmMensagemJustificativa m;
    m.QtdMaxCampo = 5;
    m.show();
    digita(m.mmoJustificativa, QStringLiteral("abcdefgh"));
    // Eight letters are typed and five are kept: the excess is cut instead of being reported when
    // confirming.
    EXPECT_EQ(m.Texto(), QStringLiteral("abcde"));
    EXPECT_EQ(m.lblInformacao->text(), QStringLiteral("Caracteres: Máximo: 5 | Digitado: 5"));
    m.close();
}

TEST_F(ListaPosVenda, SaudacaoPelaHoraDoServidorENomeCurto)
{
    // The cases sit on the edges and show that seconds do not count: 12:00:59 is still morning and
    // 12:01:00 is afternoon, just as 18:00:30 is afternoon and 18:01:00 is night.
    const struct { const char *hora; const char *saudacao; } casos[] = {
        {"00:00:00", "Bom Dia"}, {"12:00:59", "Bom Dia"}, {"12:01:00", "Boa Tarde"}, {"18:00:30", "Boa Tarde"}, {"18:01:00", "Boa Noite"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(aftersales::Saudacao(QTime::fromString(QString::fromLatin1(c.hora), "HH:mm:ss")), QString::fromUtf8(c.saudacao)) << c.hora;

    sql(QStringLiteral("insert into tmktMetaUsuario (idUsuarioTelemarketing, QtdMeta, dtInicio, dtFim) values"
                       " (%1, 40, '2026-03-01', '2026-03-10')")
            .arg(kOperador));
    // The target ends on 10 March, so the first case, at 18:01 that day, shows that the last day
    // counts in full, and the second falls one day after it. Names are cut to the first two words;
    // a single name stays whole.
    const struct { const char *nome; const char *agora; const char *primeira; const char *meta; } telas[] = {
        {"MARIA JOSE DA SILVA", "2026-03-10 18:01:00", "          Olá, MARIA JOSE, Boa Noite!", "               40 auditorias Concluídas."},
        {"ANTONIO", "2026-03-11 12:00:00", "          Olá, ANTONIO, Bom Dia!", "               Sem Meta Definida. "},
    };
    for (const auto &t : telas) {
        SCOPED_TRACE(t.nome);
        Local->Nome = QString::fromUtf8(t.nome);
        // The QPointer becomes null if the dialog is deleted, so the check after OK can be made
        // whether the dialog was hidden or destroyed.
        QPointer<TfrmMensagemTeleMarketing> g = new TfrmMensagemTeleMarketing();
        // Replaces the dialog's clock with the time of the case. Holding t by reference is valid
        // because telas outlives the dialog.
        g->Agora = [&t] { return QDateTime::fromString(QString::fromLatin1(t.agora), "yyyy-MM-dd HH:mm:ss"); };
        g->show();
        const QStringList linhas = g->mmoMensagem->toPlainText().split('\n');
        ASSERT_EQ(linhas.size(), 6);
        EXPECT_EQ(linhas[0], QString::fromUtf8(t.primeira));
        EXPECT_EQ(linhas[5], QString::fromUtf8(t.meta));
        // Nothing closes it before the OK shows at the second tick.
        EXPECT_FALSE(g->btnOK->isVisible());
        // This close must be refused, which the next line confirms by finding the dialog still
        // visible.
        g->close();
        EXPECT_TRUE(g->isVisible());
        QElapsedTimer relogio;
        relogio.start();
        // The timer ticks only while events are processed, so the loop pumps them until OK
        // appears. The 4-second limit keeps a button that never shows from hanging the test.
        while (!g->btnOK->isVisible() && relogio.elapsed() < 4000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_TRUE(g->btnOK->isVisible());
        g->btnOK->click();
        EXPECT_TRUE(!g || !g->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
