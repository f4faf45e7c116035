// A waiver request through its form: the save, the automatic decision, the invoices it selects, and the
// effect that settles them in one transaction.
#include "tests/booklets/FixtureDispensa.h"
#include "booklets/dispensas/Dispensas.h"
#include "booklets/telas/frmCadDispensa.h"
#include "core/db/DbError.h"
#include "core/ui/Listas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using namespace dispensas;
using testsupport::MessageRecorder;

// Base of the fixtures in this file: logs in as the requester, user 9001, and offers helpers that
// drive the form and read the outcome straight from the tables. The results are therefore checked
// apart from what the form displays.
class EfetivacaoDispensa : public testsupport::FixtureDispensa {
protected:
    void SetUp() override
    {
        FixtureDispensa::SetUp();
        // Fatal assertions in the base set-up do not stop this function, so the login is left out
        // when the database is not ready.
        if (HasFatalFailure())
            return;
        entraComo(9001, QStringLiteral("solicitante"), codigosDoFormulario());
    }
    // A new request of contract 501 for motive 10 on the form, its invoices page shown.
    void nova(TfrmCadDispensa &f, const QString &observacao = QStringLiteral("pedido"))
    {
        // The order matters: the new request is begun for the contract, then the motive is chosen
        // and its change handler run, and the invoices page is opened last, when contract and
        // motive are both known.
        f.show();
        f.NovaDispensaDoContrato(501, false);
        ui::PosicionaCbb(f.cmbMotivo, 10);
        f.CmbMotivoChange();
        f.edtObservacao->setText(observacao);
        f.pgcDados->setCurrentWidget(f.tsFaturas);
    }
    void marcaTodas(TfrmCadDispensa &f)
    {
        // The list is first widened to show all the invoices, because the loop can tick only the
        // rows that are present.
        f.chkExibirTodas->click();
        for (int i = 0; i < f.lvFaturas->topLevelItemCount(); ++i)
            f.lvFaturas->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }
    QString dispensa(const char *coluna)
    {
        // Reads one column of the newest request as text; a null arrives as an empty string. The
        // column name is put into the statement as it is, so it has to be a literal from the test.
        return ownerValue(QStringLiteral("select %1::text from audDispensa order by idDispensa desc limit 1").arg(QLatin1String(coluna)))
            .toString();
    }
    // Counts settled invoices by dtPago and not by amount, since a waived invoice is settled with
    // the value zero.
    int pagas() { return conta(QStringLiteral("select count(*) from cntFatura where dtPago is not null")); }
};

TEST_F(EfetivacaoDispensa, SegundaDispensaAbertaRecusada)
{
    MessageRecorder msgs;
    fatura(1, 0);
    // The open request is written by SQL, past the form and InsereDispensa, so that the rule meets
    // it as existing data.
    sql("insert into audDispensa (idContrato, idMotivo, idStatusDispensa) values (501, 10, 1)");
    TfrmCadDispensa f;
    nova(f);
    marcaTodas(f);
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Existe(m) dispensa(s) com o status Aberta para este contrato, favor entrar em contato com a auditoria!"));
    // The count is still one, so the form's refusal came before a second request was written.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from audDispensa")), 1);
    // The server refuses it too, whatever the workstation skipped.
    NovaDispensa d;
    d.idContrato = 501;
    d.idMotivo = 10;
    d.faturas = {1};
    EXPECT_THROW(InsereDispensa(d), db::ProcedimentoRecusado);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from audDispensa")), 1);
}

TEST_F(EfetivacaoDispensa, DecisaoAutomaticaAposGravar)
{
    // The outcome depends on two things: the answer to the confirmation and whether each found
    // value equals the expected "1". In the third case the values are 2, 1 and 3, so the first and
    // third variables fail and their ids are named in the note.
    struct Caso {
        const char *nome;
        QList<int> respostas;        // answers to the questions
        QList<const char *> valores; // found values of the motive's variables (expected "1")
        const char *status;          // empty: nothing written
        const char *observacao;
    } casos[] = {
        {"nao", {mrNo}, {"1"}, "", ""},
        {"aprovada", {mrYes}, {"1", "1"}, "2", "Aprovação automática - auditar"},
        {"reprovada", {mrYes}, {"2", "1", "3"}, "3", "Reprovação automática - auditar (IDs: %1, %3)"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one database, so each starts by clearing the previous one. Rows that
        // refer to others are deleted before the rows they refer to.
        sql("delete from audVariavelDispensa; delete from audFaturaDispensa; delete from audDispensa;"
            " delete from audVariavelMotivo; delete from audVariavel; delete from cntFatura");
        fatura(1, -1);
        fatura(2, 0);
        QList<int> ids;
        int n = 0;
        for (const char *valor : c.valores) {
            // Each variable is a query returning a constant, which lets the case decide whether
            // the comparison succeeds. The numbers 600, 601 and 602 keep the variables apart, and
            // the returned ids are kept for the expected note.
            ids << variavel(600 + n, QStringLiteral("select '%1' as resultado").arg(QLatin1String(valor)), QStringLiteral("="),
                            QStringLiteral("1"));
            ++n;
        }
        MessageRecorder msgs;
        // The answers are set before the save, because the question is asked while the click is
        // being handled.
        msgs.answers = c.respostas;
        TfrmCadDispensa f;
        nova(f);
        f.edtObservacaoAuditoria->setText(QStringLiteral("auditar"));
        marcaTodas(f);
        f.tbtGrava->click();
        // With the answer No nothing may be written, and the form stays in insert mode so that the
        // entered data is not lost.
        if (QByteArray(c.status).isEmpty()) {
            EXPECT_EQ(conta(QStringLiteral("select count(*) from audDispensa")), 0);
            EXPECT_EQ(f.GetOp(), TOperacao::i);
            EXPECT_TRUE(msgs.texts().contains(QStringLiteral("Deseja EFETUAR a Dispensa?")));
            continue;
        }
        EXPECT_EQ(dispensa("idStatusDispensa"), QLatin1String(c.status)) << msgs.texts().join('|').toStdString();
        QString obs = QString::fromUtf8(c.observacao);
        // arg() replaces the lowest-numbered marker still present, so the first call fills %1 and
        // the second fills %3, although there is no %2.
        if (ids.size() == 3)
            obs = obs.arg(ids[0]).arg(ids[2]);
        EXPECT_EQ(dispensa("dsObservacaoAuditoria"), obs);
        // The automatic decision is recorded under the logged-in requester, in the approved and
        // the denied case alike.
        EXPECT_EQ(dispensa("idUsuarioAprovouNegou"), QStringLiteral("9001"));
        EXPECT_EQ(f.GetOp(), TOperacao::b);
        if (QByteArray(c.status) == "2") {
            EXPECT_TRUE(msgs.texts().contains(QStringLiteral("Dispensa efetuada com sucesso!")));
            // Both invoices of the case are settled, and the two checked variables are stored as
            // approved.
            EXPECT_EQ(pagas(), 2);
            EXPECT_EQ(conta(QStringLiteral("select count(*) from audVariavelDispensa where flAprovada")), 2);
        } else {
            EXPECT_EQ(msgs.last(), QStringLiteral("Dispensa negada!"));
            EXPECT_EQ(pagas(), 0);
            // A denied request stores no variable results; the failed ids survive only in the
            // note.
            EXPECT_EQ(conta(QStringLiteral("select count(*) from audVariavelDispensa")), 0);
        }
    }
}

TEST_F(EfetivacaoDispensa, AdiantamentoSelecionaPelaTabelaEDeixaDuasAbertas)
{
    MessageRecorder msgs;
    sql("update audMotivo set flAdiantamento = true where idMotivo = 10");
    // Each row says how many invoices to receive and how many to waive for a range of overdue
    // ones. Two are overdue here, which falls in the range 1 to 3, so 2 are to be received and 1
    // waived, and 2 + 1 = 3 invoices are selected.
    sql("insert into audMotivoReceberDispensar (idMotivo, qtdAtrasoIni, qtdAtrasoFim, qtdReceber, qtdDispensar)"
        " values (10, 1, 3, 2, 1), (10, 4, 9, 1, 5)");
    // Two overdue, then three to come; 6 belongs to an effected request and is never offered.
    fatura(1, -2);
    fatura(2, -1);
    fatura(3, 1);
    fatura(4, 2);
    fatura(5, 3);
    TfrmCadDispensa f;
    nova(f);
    ASSERT_EQ(f.lvFaturas->topLevelItemCount(), 3);
    // The choice belongs to the table, so the list is locked and the user cannot change the ticks.
    EXPECT_FALSE(f.lvFaturas->isEnabled());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.lvFaturas->topLevelItem(i)->checkState(0), Qt::Checked);
    // The first counter is the number of overdue invoices, the second the number that stays open,
    // taken from qtdReceber.
    EXPECT_EQ(f.QtdParcelasVencidas, 2);
    EXPECT_EQ(f.QtdParcelasAbertas, 2);
    f.tbtGrava->click();
    EXPECT_EQ(dispensa("idStatusDispensa"), QStringLiteral("2")) << msgs.texts().join('|').toStdString();
    // Of the three, the earliest is waived and the two after it stay to be paid.
    EXPECT_EQ(ownerValue("select string_agg(idFatura::text, ',' order by idFatura) from cntFatura where dtPago is not null").toString(),
              QStringLiteral("1"));
    // The request keeps the three selected invoices, including the two that were not settled.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from audFaturaDispensa")), 3);

    // A later request is not offered the invoices the effected one holds.
    const SelecaoAutomatica s = MontaFaturasVencidas(501, 10);
    QList<int> ids;
    for (const FaturaDispensa &x : s.faturas)
        ids << x.idFatura;
    EXPECT_FALSE(ids.contains(2));
    EXPECT_FALSE(ids.contains(3));
}

// Fixture for the effect itself, called through RealizaDispensa without the form. Preparation and
// saving are separate steps, so that a test can add triggers or open a transaction between them.
class EfeitoDispensa : public EfetivacaoDispensa {
protected:
    // A saved open request of motive 10 with invoices 1..4, service lines and a printed boleto on 1.
    int pedido()
    {
        preparaPedido();
        return salvaPedido();
    }
    // The invoices, lines and boleto of the request.
    void preparaPedido()
    {
        // Two invoices must stay open. The request holds four, so 4 - 2 = 2 are waived, and these
        // are the oldest ones.
        sql("update audMotivo set qtdParcelasAbertas = 2 where idMotivo = 10");
        // i - 3 spreads the due dates around today: -2 and -1 are overdue, 0 is current and 1 lies
        // ahead.
        for (int i = 1; i <= 4; ++i)
            fatura(i, i - 3);
        sql("insert into cntServico (idServico, dsServico) overriding system value values (1, 'PLANO') on conflict do nothing");
        // The line of invoice 1 starts with 80 already in vlPago, so a later 0.00 shows that the
        // value was overwritten and not just filled in where it was null.
        sql("insert into cntServicoFatura (idFatura, idServico, vlServico, vlPago) values (1, 1, 80, 80), (2, 1, 80, null),"
            " (3, 1, 80, null)");
        // The boleto is marked as printed and belongs to invoice 1, one of the two to be waived,
        // so the effect has to cancel it.
        sql("insert into braBoleto (idBoleto, idFatura, vlDocumento, dtVencimento, nnNossoNumero, flImpresso, dtEmissao)"
            " values (7001, 1, 80, now(), '7001', true, now())");
        NovaDispensa d;
        d.idContrato = 501;
        d.idMotivo = 10;
        // A date far from today, so that a settlement dated by the adhesion cannot be taken for
        // one dated by the clock.
        d.dtAdesao = QDateTime(QDate(2024, 2, 3), QTime(0, 0));
        d.faturas = {1, 2, 3, 4};
        novo = d;
    }
    // Saves whatever is in novo, so preparaPedido must have run first. The request belongs to the
    // user logged in at this moment.
    int salvaPedido() { return InsereDispensa(novo); }
    NovaDispensa novo;
};

TEST_F(EfeitoDispensa, DuasMaisAntigasBaixadasAZeroComLinhasEBoleto)
{
    MessageRecorder msgs;
    db::Transaction gravacao(*db::mainConnection());   // the requester effects it with the save, as the screen does
    const int id = pedido();
    const ResultadoEfeito r = RealizaDispensa(Local->Sessao(), id, QStringLiteral("ok"), {}, false);
    gravacao.commit();
    // Two of the four, as the motive keeps two open.
    EXPECT_EQ(r.faturasDispensadas, 2);
    // The pairs are joined into one text so that a single comparison covers which invoices were
    // settled, their value and the user: 0.00 by 9001 for invoices 1 and 2.
    EXPECT_EQ(ownerValue("select string_agg(idFatura || ':' || vlPago || ':' || idPessoaBaixa, ',' order by idFatura)"
                         " from cntFatura where dtPago is not null").toString(),
              QStringLiteral("1:0.00:9001,2:0.00:9001"));
    // The hyphen stands for null. The line of invoice 3 stays untouched because that invoice
    // remains to be paid.
    EXPECT_EQ(ownerValue("select string_agg(idFatura || ':' || coalesce(vlPago::text, '-'), ',' order by idFatura) from cntServicoFatura").toString(),
              QStringLiteral("1:0.00,2:0.00,3:-"));
    // One '02' movement tells the bank to cancel the boleto of the waived invoice.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from braBoletoArquivoRemessa where idBoleto = 7001 and cdMovimento = '02'")), 1);
    EXPECT_EQ(ownerValue("select dtPago::date = current_date from cntFatura where idFatura = 1").toBool(), true);
    EXPECT_EQ(dispensa("idStatusDispensa"), QStringLiteral("2"));

    // Effected once only.
    EXPECT_THROW(RealizaDispensa(Local->Sessao(), id, QString(), {}, false), db::ProcedimentoRecusado);
    // The refused second attempt settled nothing more; otherwise invoices 3 and 4 would now count
    // as well.
    EXPECT_EQ(pagas(), 2);
}

TEST_F(EfeitoDispensa, DataDeAdesaoComoDataDaBaixa)
{
    sql("update audMotivo set flDtBaixaDtAdesao = true where idMotivo = 10");
    db::Transaction gravacao(*db::mainConnection());
    // pedido() runs as an argument, after the transaction was opened, so saving and effecting
    // share it as in the test above.
    RealizaDispensa(Local->Sessao(), pedido(), QString(), {}, false);
    gravacao.commit();
    // Both dates are the dtAdesao set in preparaPedido, not the current date.
    EXPECT_EQ(ownerValue("select string_agg(dtPago::date::text, ',' order by idFatura) from cntFatura where dtPago is not null").toString(),
              QStringLiteral("2024-02-03,2024-02-03"));
}

TEST_F(EfeitoDispensa, FalhaNaSegundaBaixaNaoDeixaNada)
{
    const int id = pedido();
    // The trigger lets the other invoices through and raises an error when invoice 2 gets its
    // payment date, so the failure falls in the middle of the work.
    sql("create function tst_recusa_baixa() returns trigger language plpgsql as $$"
        " begin if new.idFatura = 2 and new.dtPago is not null then raise exception 'falha de teste'; end if; return new; end $$;"
        " create trigger tst_recusa before update on cntFatura for each row execute function tst_recusa_baixa()");
    // There is no surrounding transaction here, so it is RealizaDispensa itself that has to undo
    // what it had written.
    EXPECT_THROW(RealizaDispensa(Local->Sessao(), id, QString(), {}, false), std::exception);
    // Status, invoices, bank movements and variable results are checked one after the other, since
    // each is written by a different step and one left behind would show a partial effect.
    EXPECT_EQ(dispensa("idStatusDispensa"), QStringLiteral("1"));
    EXPECT_EQ(pagas(), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from braBoletoArquivoRemessa")), 0);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from audVariavelDispensa")), 0);
}

TEST_F(EfeitoDispensa, ReescritaQueFalhaMantemOEfeito)
{
    sql("update audMotivo set flAtualizarFaturas = true where idMotivo = 10");
    // The invoices must be in place before the triggers exist, because the triggers refuse any
    // insert into cntFatura. That is why saving is called separately further down.
    preparaPedido();
    // The rewrite has no services to write and a refusing invoice table: it fails alone.
    sql("create function tst_recusa_nova() returns trigger language plpgsql as $$"
        " begin raise exception 'sem reescrita'; end $$;"
        " create trigger tst_recusa_nova before insert on cntFatura for each row execute function tst_recusa_nova();"
        " create trigger tst_recusa_alt before update of vlFatura, dtVencimento on cntFatura for each row execute function tst_recusa_nova()");
    db::Transaction gravacao(*db::mainConnection());
    // The update trigger fires for statements that set vlFatura or dtVencimento. Settling an
    // invoice sets other columns and passes, so only the later rewrite is hit.
    const ResultadoEfeito r = RealizaDispensa(Local->Sessao(), salvaPedido(), QString(), {}, false);
    gravacao.commit();
    EXPECT_TRUE(r.atualizouFaturas);
    // The failure comes back as text and not as an exception. In PostgreSQL an error spoils the
    // open transaction unless it is confined, for example by a savepoint, so the commit above
    // succeeds only if the rewrite's error was kept apart.
    EXPECT_FALSE(r.erroAtualizacao.isEmpty());
    EXPECT_EQ(dispensa("idStatusDispensa"), QStringLiteral("2"));
    EXPECT_EQ(pagas(), 2);
}

TEST_F(EfeitoDispensa, StatusRealizadaNaoEntraNemSaiPeloDialogo)
{
    const int id = pedido();
    // From here the auditor acts. The user holds the code for changing a status, so the refusals
    // below come from the rule about status 2 and not from missing rights.
    entraComo(9002, QStringLiteral("auditor"), {102031000, 103027000, 103083000});
    EXPECT_THROW(AlteraStatus(id, 2), db::ProcedimentoRecusado);
    // Between open (1) and denied (3) the status may move both ways; the request has to be open
    // again before it can be effected.
    AlteraStatus(id, 3);
    AlteraStatus(id, 1);
    RealizaDispensa(Local->Sessao(), id, QString(), {}, false);
    EXPECT_THROW(AlteraStatus(id, 1), db::ProcedimentoRecusado);
    // Denying is another way to leave status 2 and is closed in the same manner.
    EXPECT_THROW(NegaDispensa(id, QString()), db::ProcedimentoRecusado);
    EXPECT_EQ(dispensa("idStatusDispensa"), QStringLiteral("2"));
}

TEST_F(EfeitoDispensa, SemAuditoriaSoEfetuaComTodasAprovadas)
{
    // The found value 0 differs from the expected 1, so the variable cannot pass by itself and
    // needs the manual approval its flag allows.
    const int manual = variavel(700, QStringLiteral("select 0 as resultado"), QStringLiteral("="), QStringLiteral("1"), true);
    const int id = pedido();
    // The requester cannot approve by hand; the audit can.
    EXPECT_THROW(RealizaDispensa(Local->Sessao(), id, QString(), {manual}, false), db::ProcedimentoRecusado);
    // The refusal came before an invoice was settled, so the auditor below starts from the same
    // open request.
    EXPECT_EQ(pagas(), 0);
    entraComo(9002, QStringLiteral("auditor"), {102031000, 103083000});
    RealizaDispensa(Local->Sessao(), id, QString(), {manual}, false);
    EXPECT_EQ(dispensa("idStatusDispensa"), QStringLiteral("2"));
    // The manual approval is stored as an approved result, although the comparison itself fails.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from audVariavelDispensa where flAprovada")), 1);
}

// Adds the audit's side of the form to the prepared request. These tests change the user after the
// request is saved, since requester and auditor hold different codes.
class AuditoriaDispensa : public EfeitoDispensa {
protected:
    // The form loaded on the request (list row), altered by the audit.
    void carrega(TfrmCadDispensa &f)
    {
        // Showing the form fills the list, and its first row is the request; pressing the alter
        // button loads that row and switches to update mode.
        f.show();
        f.tbtAltera->click();
    }
};

TEST_F(AuditoriaDispensa, AuditoriaAprovaManualAutorizaEEfetuaPelosBotoes)
{
    // Two variables that fail by value and are released in different ways: 700 by manual approval,
    // 14 by the special authorization that the last argument marks.
    const int manual = variavel(700, QStringLiteral("select 0 as resultado"), QStringLiteral("="), QStringLiteral("1"), true);
    variavel(14, QStringLiteral("select 0 as resultado"), QStringLiteral("="), QStringLiteral("1"), false, true);
    const int id = pedido();
    entraComo(9002, QStringLiteral("auditor"), {102031000, 103084000, 102031005, 103083000, 103082100});
    MessageRecorder msgs;
    TfrmCadDispensa f;
    carrega(f);
    ASSERT_EQ(f.ChaveID, id);
    // Update mode is required for the buttons used below, so the test stops here if the audit user
    // was not let in.
    ASSERT_EQ(f.GetOp(), TOperacao::u) << msgs.texts().join('|').toStdString();
    f.pgcDados->setCurrentWidget(f.tsVariaveis);
    ASSERT_EQ(f.lsvVariaveis->topLevelItemCount(), 2);

    // Pending: the effect asks for the approvals first.
    f.btnEfetuarDispensa->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Esta dispensa possui variável de aprovação manual pendente! Efetue a aprovação manual da variável!"));

    // The special authorization through its dialog, then the manual approval of the other row.
    f.ExecutaDialogo = [](QDialog *d) {
        // Finds the button by its object name, because the dialog is created inside the form.
        // EXPECT_TRUE does not stop the run, so the pointer is checked again before the click.
        auto *a = d->findChild<QPushButton *>(QStringLiteral("btnAutorizar"));
        EXPECT_TRUE(a && a->isEnabled());
        if (a)
            a->click();
        // The hook replaces the modal run of the dialog, so it also has to supply the result that
        // closing it would have given.
        return int(QDialog::Accepted);
    };
    f.btnAutorizarDispensa->click();
    // Flag and user are joined into one text: "true" followed by 9002, the auditor who gave the
    // authorization.
    EXPECT_EQ(ownerValue(QStringLiteral("select flAutorizacaoEspecial::text || idUsuarioAutorizacaoEspecial from audDispensa")).toString(),
              QStringLiteral("true9002"));
    // Picks the row by the variable's id kept in the item data, so the test does not depend on the
    // order of the list.
    for (int i = 0; i < f.lsvVariaveis->topLevelItemCount(); ++i)
        if (f.lsvVariaveis->topLevelItem(i)->data(0, Qt::UserRole).toInt() == manual)
            f.lsvVariaveis->setCurrentItem(f.lsvVariaveis->topLevelItem(i));
    f.btnAprovarVariavel->click();
    f.pgcDados->setCurrentWidget(f.tbsPrincipal);
    f.edtObservacaoAuditoria->setText(QStringLiteral("conferido"));
    f.btnEfetuarDispensa->click();
    EXPECT_TRUE(msgs.texts().contains(QStringLiteral("Dispensa efetuada com sucesso!"))) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(dispensa("idStatusDispensa"), QStringLiteral("2"));
    // The note typed just before the click is saved together with the effect.
    EXPECT_EQ(dispensa("dsObservacaoAuditoria"), QStringLiteral("conferido"));
    // Both rows count as approved, one through the authorization and one through the manual
    // approval.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from audVariavelDispensa where flAprovada")), 2);
    EXPECT_EQ(f.GetOp(), TOperacao::b);

    // An effected request is neither denied nor deleted; its status dialog offers no way out of it.
    f.tbtExclui->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Não é possível excluir porque a dispensa já foi REALIZADA pela Auditoria."));
    f.tbtAltera->click();
    f.btnNegarDispensa->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Não é possível negar a Dispensa porque esta já foi REALIZADA."));
    // The refused deletion and denial left the row and its status as they were.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from audDispensa where idStatusDispensa = 2")), 1);
}

TEST_F(AuditoriaDispensa, StatusPeloDialogoSoComOCodigo)
{
    const int id = pedido();
    MessageRecorder msgs;
    TfrmCadDispensa f;
    f.show();
    // Still the requester, who lacks the code: the refusal appears without a dialog hook being
    // set.
    f.acAlterarStatus->trigger();
    EXPECT_EQ(msgs.last(), QStringLiteral("Usuário sem permissão para alterar Status da Dispensa."));
    // The permission is looked up at the click, so a new login is enough and the form need not be
    // opened again.
    entraComo(9002, QStringLiteral("auditor"), {102031000, 103027000});
    // Plays the user who picks status 3 and confirms the dialog.
    f.ExecutaDialogo = [](QDialog *d) {
        auto *c = d->findChild<QComboBox *>(QStringLiteral("cmbStatus"));
        ui::PosicionaCbb(c, 3);
        return int(QDialog::Accepted);
    };
    f.acAlterarStatus->trigger();
    EXPECT_EQ(msgs.last(), QStringLiteral("Status alterado com sucesso!"));
    EXPECT_EQ(ownerValue(QStringLiteral("select idStatusDispensa from audDispensa where idDispensa = %1").arg(id)).toInt(), 3);
    // Tries to reach status 2 by the same path. Whatever the dialog does with that choice, the
    // request must stay at 3 and no invoice may be settled, since settling belongs to the effect.
    f.ExecutaDialogo = [](QDialog *d) {
        ui::PosicionaCbb(d->findChild<QComboBox *>(QStringLiteral("cmbStatus")), 2);
        return int(QDialog::Accepted);
    };
    f.acAlterarStatus->trigger();
    EXPECT_EQ(pagas(), 0);
    EXPECT_EQ(ownerValue(QStringLiteral("select idStatusDispensa from audDispensa where idDispensa = %1").arg(id)).toInt(), 3);
}

TEST_F(AuditoriaDispensa, ListaPorStatusEBuscaSemTexto)
{
    const int id = pedido();
    // A second request, already denied and dated a day earlier, gives the status filter and the
    // sort order something to tell apart.
    sql("insert into audDispensa (idContrato, idMotivo, idStatusDispensa, dtDispensa) values (501, 10, 3, localtimestamp - interval '1 day')");
    MessageRecorder msgs;
    TfrmCadDispensa f;
    f.show();
    ASSERT_EQ(f.QRY.recordCount(), 2);
    f.QRY.first();
    EXPECT_EQ(f.QRY.fieldByName(QStringLiteral("idDispensa")).asInteger(), id);   // open ones first
    EXPECT_EQ(f.QRY.fieldByName(QStringLiteral("nmStatusDispensa")).asString(), QStringLiteral("Aberta"));
    // The filter takes effect at the search button, not when the combo changes.
    ui::PosicionaCbb(f.cmbStatusPesquisa, 3);
    f.BtnLocaliza->click();
    ASSERT_EQ(f.QRY.recordCount(), 1) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(f.QRY.fieldByName(QStringLiteral("idStatusDispensa")).asInteger(), 3);
    // Status 0 lifts the filter, so the search by text sees both requests again.
    ui::PosicionaCbb(f.cmbStatusPesquisa, 0);
    f.EdtTextoLocaliza->setText(QStringLiteral("100"));
    f.BtnLocaliza->click();
    EXPECT_EQ(f.QRY.recordCount(), 2);
    // As a pattern "%" would match both rows, so zero records show that the wildcard is escaped
    // before the search.
    f.EdtTextoLocaliza->setText(QStringLiteral("%"));
    f.BtnLocaliza->click();
    EXPECT_EQ(f.QRY.recordCount(), 0);   // the text is taken literally
}
