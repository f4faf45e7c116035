/*
 * Drives the sprint screen and its dialogs against a real database by setting controls and calling
 * handlers, then checks widgets, recorded messages and stored rows. The fixture seeds people, a
 * department's staff and two protocols, and logs in as Ana before a test starts. A dialog is
 * answered through the ExecutaDialogo callback, which receives it, fills it in, presses its
 * buttons and returns its result, so the callback has to be assigned before the call that opens
 * the dialog. The first test is one long scenario whose later steps rely on rows and ordering left
 * by earlier ones; the others seed what they need themselves.
 */
#include "tests/support/PgFixture.h"
#include "tests/support/MessageRecorder.h"
#include "admin/sprints/frmCadSprint.h"
#include "admin/protocolos/frmEditaAtividadeProtocolo.h"
#include "admin/sprints/frmEditarProtocoloNoSprint.h"
#include "admin/sprints/frmImportarDoSprintAnterior.h"
#include "admin/sprints/frmIncluirProtocoloNoSprint.h"
#include "admin/protocolos/frameVisualizarProtocolo.h"
#include "core/ui/DataGrid.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"
#include "core/office/LeitorXlsx.h"
#include "core/office/Planilha.h"

#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

using testsupport::DbTest;

class TelaSprint : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // "overriding system value" lets an insert choose the id of an identity column, so the
        // tests can name person 5 or protocol 102 directly. Referenced rows go in before the rows
        // that point to them.
        sql("insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (5, 'Ana'), (6, 'Bruno'), (7, 'Carla')");
        sql("insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value values"
            " (50, 'Ana'), (60, 'Bruno')");
        // A user links a person to an employee: person 5 is employee 50. Carla has no employee
        // number and serves as the requester of both protocols.
        sql("insert into segUsuario (idPessoa, nmLogin, idFuncionarioDorvik) values (5, 'ana', 50), (6, 'bruno', 60), (7, 'carla', null)");
        sql("insert into dbFolha.folUnidadeFilial (idUnidadeFilial, dsUnidade) overriding system value values (1, 'TI'), (2, 'RH')");
        // Both employees belong to unit 1, TI, which is why the tests choose TI before looking for
        // Ana or Bruno in a list. RH has nobody.
        sql("insert into dbFolha.vwCarreira (idFuncionario, idUnidadeFilial) values (50, 1), (60, 1)");
        sql("insert into proDestino (idDestino, nmDestino) overriding system value values (1, 'TI')");
        sql("insert into proAssuntoDestino (idAssunto, dsAssunto, idDestino) overriding system value values (1, 'Sistema', 1)");
        // The protocols differ in production status, 1 for protocol 101 and 2 for 102; the
        // refused-history test expects to find that 2 again.
        sql("insert into proProtocolo (idProtocolo, nnProtocolo, dtProtocolo, dsTitulo, idSolicitante, idStatusSolicitacao,"
            " idStatusProducao, idAssunto) overriding system value values"
            " (101, 1, now(), 'Relatório', 7, 1, 1, 1), (102, 2, now(), 'Tela nova', 7, 1, 2, 1)");
        // The list holds the code of the screen itself, 105012100, and those of its buttons, such
        // as 105012103 and 105012106 checked in the first test.
        entraComo(5, QStringLiteral("ana"),
                  {105012100, 105012101, 105012102, 105012103, 105012104, 105012105, 105012106, 105012107});
    }
    testsupport::MessageRecorder msgs;
};

// Follows one sprint from creation to carry-over. Protocol 102 is the one that lasts: it moves to
// the top, receives two activities and stays when 101 is removed, so the import at the end finds
// one protocol with two activities.
TEST_F(TelaSprint, SprintProtocolsAndActivitiesThroughTheScreen)
{
    EXPECT_TRUE(Telas::existe("TfrmCadSprint"));
    QTemporaryDir dump;
    // Set before the form exists so that its list queries are written to this folder.
    // QTemporaryDir deletes the folder when destroyed, so dump has to live until the files are
    // looked for at the end.
    Local->Ini->WriteString("Qor", "CaminhoSalvarTextoSQL", dump.path());
    TfrmCadSprint f;
    EXPECT_EQ(Tag(&f), 105012100);
    EXPECT_EQ(Tag(f.tbtExclui), 105012103);
    EXPECT_EQ(Tag(f.btnImportarDoAnterior), 105012106);
    f.show();
    EXPECT_TRUE(f.chbSomenteAtivos->isChecked());

    // Saving without department or product owner asks for them and writes nothing.
    f.tbtIncluiClick();
    f.edtDtInicio->setText("01/12/2026");
    f.edtDtFim->setText("14/12/2026");
    f.tbtGravaClick();
    EXPECT_EQ(msgs.last(), "Selecione o Departamento");
    // findText gives -1 for a missing text, and setCurrentIndex(-1) clears the selection, so a
    // department that was not loaded would show up as a repeated refusal on the next save.
    f.cmbDepartamento->setCurrentIndex(f.cmbDepartamento->findText("TI"));
    f.tbtGravaClick();
    EXPECT_EQ(msgs.last(), "Selecione o Product Owner");
    f.cmbProductOwner->setCurrentIndex(f.cmbProductOwner->findText("Ana"));
    f.chbFlAtivo->setChecked(true);
    // The two refusals are still recorded; without clearing them the check for an empty list would
    // fail after a good save.
    msgs.clear();
    f.tbtGravaClick();
    ASSERT_TRUE(msgs.messages.isEmpty()) << msgs.last().toStdString();
    ASSERT_GT(f.ChaveID, 0);
    // Kept apart because ChaveID is later overwritten with 900, while the removal check still
    // needs this sprint.
    const int sprint = f.ChaveID;

    // Add both protocols for Bruno through the picker.
    f.ExecutaDialogo = [&](QDialog *d) {
        auto *p = qobject_cast<TfrmIncluirProtocoloNoSprint *>(d);
        // EXPECT and not ASSERT: GoogleTest's fatal assertions return without a value, which a
        // lambda returning int cannot do.
        EXPECT_TRUE(p);
        p->show();
        // The filters are filled from the top down, request status, then production status, then
        // the list. Both protocols must appear although their production statuses differ.
        p->cmbStatusSolicitacao->setCurrentIndex(0);
        p->MontaStatusProducao();
        p->MontaProtocolos();
        EXPECT_EQ(p->lsvProtocolos->topLevelItemCount(), 2);
        // OK is pressed three times to fix the order of its checks: first a marked protocol, then
        // a department. A refusal leaves the dialog usable, and the third press supplies the
        // result.
        p->btnOKClick();
        EXPECT_EQ(msgs.last(), "Marque pelo menos um protocolo na lista");
        p->chbMarcarTodos->setChecked(true);
        p->btnOKClick();
        EXPECT_EQ(msgs.last(), "Selecione o departamento.");
        p->cmbFiltroDepartamento->setCurrentIndex(p->cmbFiltroDepartamento->findText("TI"));
        // Builds the list of responsibles for the chosen department, so it has to run before Bruno
        // is looked up in it.
        p->MontaResponsaveis();
        p->cmbResponsavel->setCurrentIndex(p->cmbResponsavel->findText("Bruno"));
        p->btnOKClick();
        return p->result();
    };
    f.pgcDados->setCurrentWidget(f.tbsProtocolos);
    f.AdicionarProtocolo();
    f.cmbFiltroResponsavel->setCurrentIndex(0);
    f.MontaProtocolos();
    ASSERT_EQ(f.lsvProtocolos->topLevelItemCount(), 2);
    // Protocols added together are numbered 1 and 2 in column 5, and their status has become "Em
    // Sprint".
    EXPECT_EQ(f.lsvProtocolos->topLevelItem(0)->text(5), "1");
    EXPECT_EQ(f.lsvProtocolos->topLevelItem(1)->text(5), "2");
    EXPECT_EQ(f.lsvProtocolos->topLevelItem(0)->text(6), "Em Sprint");

    // Move the second up: priorities exchanged.
    f.lsvProtocolos->setCurrentItem(f.lsvProtocolos->topLevelItem(1));
    // Works on the current item, with true meaning up. Column 0 holds the protocol number, so "2"
    // in the first row shows that the list already reflects the exchange.
    f.MovePrioridade(true);
    EXPECT_EQ(f.lsvProtocolos->topLevelItem(0)->text(0), "2");
    f.lsvProtocolos->setCurrentItem(f.lsvProtocolos->topLevelItem(0));
    f.MovePrioridade(true);
    EXPECT_EQ(msgs.last(), "Este protocolo já é o primeiro lista.");

    // Edit protocol 2: two activities, one concluded; progress 50 with weights 1 and 1.
    f.lsvProtocolos->setCurrentItem(f.lsvProtocolos->topLevelItem(0));
    f.ExecutaDialogo = [&](QDialog *d) {
        auto *e = qobject_cast<TfrmEditarProtocoloNoSprint *>(d);
        EXPECT_TRUE(e);
        e->show();
        // After the exchange the first row is protocol 2, so this title proves that the editor
        // opened the selected protocol and not the first one added.
        EXPECT_EQ(e->frameVisualizarProtocolo1->edtTitulo->text(), "Tela nova");
        // The editor has a callback of its own for the activity dialog. A text already present is
        // kept; an empty one becomes "Análise", so both new activities get that name.
        e->ExecutaDialogo = [&](TfrmEditaAtividadeProtocolo *a) {
            a->edtDsAtividade->setText(a->edtDsAtividade->text().isEmpty() ? "Análise" : a->edtDsAtividade->text());
            a->btnOKClick();
            return a->result();
        };
        e->AdicionarAtividade();
        e->AdicionarAtividade();
        EXPECT_EQ(e->lsvAtividades->topLevelItemCount(), 2);
        e->lsvAtividades->setCurrentItem(e->lsvAtividades->topLevelItem(0));
        e->ConcluiAtividade(true);
        EXPECT_EQ(e->edtNrProgresso->Valor(), 50);
        e->cmbStatusProducao->setCurrentIndex(e->cmbStatusProducao->findText("Em Desenvolvimento"));
        e->btnOKClick();
        return e->result();
    };
    f.AlterarProtocolo();
    // Read now, while protocol 102 belongs to a single sprint. After the import this query would
    // no longer identify one row.
    const int idPS = Local->Volte("select idProtocoloSprint v from proProtocoloSprint where idProtocolo = 102", "v").toInt();
    EXPECT_EQ(TSprint::ProgressoGravado(idPS), 50);
    // The status chosen by its text, "Em Desenvolvimento", is stored as id 4.
    EXPECT_EQ(Local->Volte("select idStatusProducao v from proProtocolo where idProtocolo = 102", "v").toInt(), 4);

    // Activities tab lists them; moving the first activity of the first protocol up is refused.
    f.pgcDados->setCurrentWidget(f.tbsAtividades);
    f.cmbFiltroResponsavel_AbaAtividade->setCurrentIndex(0);
    f.MontaProtocolosDaAbaAtividades();
    ASSERT_EQ(f.lsvAtividades->topLevelItemCount(), 2);
    EXPECT_EQ(f.lsvAtividades->topLevelItem(0)->text(3), "Sim");
    f.lsvAtividades->setCurrentItem(f.lsvAtividades->topLevelItem(1));
    // This acts on the second activity. With both concluded a recalculation would give 100, so a
    // stored value still at 50 shows that this tab leaves it alone.
    f.ConcluiAtividade();
    EXPECT_EQ(TSprint::ProgressoGravado(idPS), 50) << "only the protocol editor's OK stores the progress";

    // The editor recomputes it as activities change; cancelled, it stores nothing.
    f.pgcDados->setCurrentWidget(f.tbsProtocolos);
    f.MontaProtocolos();
    f.lsvProtocolos->setCurrentItem(f.lsvProtocolos->topLevelItem(0));
    f.ExecutaDialogo = [&](QDialog *d) {
        auto *e = qobject_cast<TfrmEditarProtocoloNoSprint *>(d);
        EXPECT_TRUE(e);
        e->show();
        // Takes back both conclusions: a concluded weight of 0 out of 2 gives 0 in the editor's
        // field, while the stored value has to stay 50 after cancelling.
        for (int i : {0, 1}) {
            e->lsvAtividades->setCurrentItem(e->lsvAtividades->topLevelItem(i));
            e->ConcluiAtividade(false);
        }
        EXPECT_EQ(e->edtNrProgresso->Valor(), 0);
        // The cancel button is found by its caption. text() also returns a mnemonic ampersand, so
        // the caption has to match exactly for the click to happen.
        for (QPushButton *b : e->findChildren<QPushButton *>())
            if (b->text() == "Cancelar")
                b->click();
        return e->result();
    };
    f.AlterarProtocolo();
    EXPECT_EQ(TSprint::ProgressoGravado(idPS), 50);
    f.pgcDados->setCurrentWidget(f.tbsAtividades);
    // No protocol has been picked in this tab's filter, so a new activity would have nothing to
    // belong to.
    f.AdicionarAtividade();
    EXPECT_EQ(msgs.last(), "Selecione um protocolo no filtro de Protocolos para incluir uma atividade a ele.");

    // Remove protocol 1 from the sprint.
    f.pgcDados->setCurrentWidget(f.tbsProtocolos);
    f.cmbFiltroResponsavel->setCurrentIndex(0);
    f.MontaProtocolos();
    // Since the exchange the second row is protocol 1, id 101. Removing it leaves only 102 for the
    // carry-over.
    f.lsvProtocolos->setCurrentItem(f.lsvProtocolos->topLevelItem(1));
    f.RemoverProtocolo();
    EXPECT_EQ(Local->Volte(QString("select count(*) v from proProtocoloSprint where idSprint = %1").arg(sprint), "v").toInt(), 1);

    // Carry over into a second sprint of the department.
    sql("insert into proSprint (idSprint, dtInicio, dtFim, idProductOwner, idUnidadeFilial) overriding system value values"
        " (900, '2026-12-15', '2026-12-28', 5, 1)");
    // Switches the screen to the new sprint without going through the grid. Sprint 900 starts on
    // 15 December, the day after the first one ends, in the same department.
    f.ChaveID = 900;
    f.ExecutaDialogo = [&](QDialog *d) {
        auto *i = qobject_cast<TfrmImportarDoSprintAnterior *>(d);
        EXPECT_TRUE(i);
        i->show();
        i->cmbSprint->setCurrentIndex(1);
        i->MontaProtocolos();
        EXPECT_EQ(i->lsvProtocolos->topLevelItemCount(), 1);
        i->btnOKClick();
        EXPECT_EQ(msgs.last(), "Para continuar é necessário marcar pelo menos um item da lista.");
        i->chbMarcarTodos->setChecked(true);
        i->btnOKClick();
        return i->result();
    };
    f.ImportarDoAnterior();
    // The two activities of protocol 102 must have come along with it, not just the protocol.
    EXPECT_EQ(Local->Volte("select count(*) v from proAtividade A join proProtocoloSprint PS using (idProtocoloSprint)"
                           " where PS.idSprint = 900", "v").toInt(), 2);

    // Each list's query was left in the SQL dump folder under its own name.
    Local->Ini->DeleteKey("Qor", "CaminhoSalvarTextoSQL");
    // The test never calls MontaAtividades itself, so its file also proves that another handler
    // ran it. File names start with the system's name and an underscore.
    for (const char *nome : {"IncluirProtocoloNoSprint_MontaProtocolos.sql", "CadSprint_MontaProtocolos.sql",
                             "CadSprint_MontaProtocolosDaAbaAtividades.sql", "CadSprint_MontaAtividades.sql"})
        EXPECT_TRUE(QFile::exists(dump.filePath(Local->Sistema + "_" + nome))) << nome;
}

// Saving a protocol of the sprint writes its row, the protocol's status and a history line in one
// transaction: a refused history line leaves all three as they were, and the reason is shown.
TEST_F(TelaSprint, RefusedHistoryLeavesTheSprintProtocolAsItWas)
{
    // Dates relative to now() keep today inside the sprint whenever the test runs.
    sql("insert into proSprint (idSprint, dtInicio, dtFim, idProductOwner, idUnidadeFilial) overriding system value"
        " values (900, now() - interval '1 day', now() + interval '13 days', 5, 1)");
    // No observation is given, so the column starts as null, which is what the last check expects
    // to find.
    sql("insert into proProtocoloSprint (idProtocolo, idSprint, idUsuarioResponsavel, idDepartamento) values (102, 900, 6, 1)");
    // Replaces the history procedure; the argument types must match the existing ones, or
    // PostgreSQL would add an overload instead. A notice does not abort a transaction, so the
    // server undoes nothing by itself: the program has to act on the refusal and roll back its
    // earlier writes.
    sql(R"(create or replace function SPIproHistoricoStatus(p_dtHistorico timestamp, p_dsHistorico varchar, p_idUsuario integer,
                                                            p_idProtocolo integer, out p_idHistorico integer, out p_Retorno integer)
           language plpgsql as $$ begin
             raise notice 'Histórico recusado.' using errcode = 'QV001';
             p_Retorno := -1;
           end $$)");
    TfrmCadSprint f;
    f.show();
    // ASSERT because recNo is used next to select the grid row; if the sprint were not found, the
    // double click would open some other record.
    ASSERT_TRUE(f.QRY.locate("idSprint", 900));
    f.dbg->selectRow(f.QRY.recNo());
    f.dbgDblClick();
    f.pgcDados->setCurrentWidget(f.tbsProtocolos);
    f.cmbFiltroResponsavel->setCurrentIndex(0);
    f.MontaProtocolos();
    ASSERT_EQ(f.lsvProtocolos->topLevelItemCount(), 1);
    f.lsvProtocolos->setCurrentItem(f.lsvProtocolos->topLevelItem(0));
    f.ExecutaDialogo = [&](QDialog *d) {
        auto *e = qobject_cast<TfrmEditarProtocoloNoSprint *>(d);
        EXPECT_TRUE(e);
        e->show();
        e->cmbResponsavel->setCurrentIndex(e->cmbResponsavel->findText("Bruno"));
        e->cmbStatusProducao->setCurrentIndex(e->cmbStatusProducao->findText("Em Desenvolvimento"));
        e->mmoDsObservacoes->setPlainText("nova observação");
        e->btnOKClick();
        return e->result();
    };
    // Goes through the real button, so its connection to the edit handler is tested too, unlike
    // the direct calls in the first test.
    f.btnAlterarProtocolo->click();
    EXPECT_EQ(msgs.last(), "ACONTECEU UM ERRO: \rHistórico recusado.");
    // Status 4 here would mean that the protocol's update outlived the refused history line.
    EXPECT_EQ(Local->Volte("select idStatusProducao v from proProtocolo where idProtocolo = 102", "v").toInt(), 2);
    EXPECT_TRUE(Local->Volte("select dsObservacoes v from proProtocoloSprint where idProtocolo = 102", "v").isNull());
}

// Expected sheet layout: title in row 1, an empty row 2, column headings in row 3 and protocols
// from row 4 on.
TEST_F(TelaSprint, ProtocolListGoesToASpreadsheetAsShown)
{
    sql("insert into proSprint (idSprint, dtInicio, dtFim, idProductOwner, idUnidadeFilial) overriding system value values"
        " (900, '2026-12-15', '2026-12-28', 5, 1)");
    // Protocol 101 has no responsible and 102 has Bruno and 40 percent, which gives the later
    // checks both colour cases and a progress to compare.
    sql("insert into proProtocoloSprint (idSprint, idProtocolo, idUsuarioResponsavel, nrPrioridade, nrProgresso, idUsuarioInseriu)"
        " values (900, 101, null, 1, 0, 5), (900, 102, 6, 1, 40, 5)");
    QStringList abertos;
    // Stands in for opening the file: it records the path and reports success, so no spreadsheet
    // program starts.
    office::definirAbridor([&](const QString &a) { abertos << a; return true; });
    TfrmCadSprint f;
    f.ChaveID = 900;
    f.chbResponsavelCor->setChecked(false);
    f.MontaProtocolos();
    ASSERT_EQ(f.lsvProtocolos->topLevelItemCount(), 2);

    QTemporaryDir dir;
    const QString arquivo = f.EnviarParaExcel(dir.filePath("sprint.xlsx"));
    EXPECT_EQ(abertos, QStringList{arquivo});
    EXPECT_EQ(msgs.loadingTexts, QStringList{"Gerando planilha... Aguarde."});
    EXPECT_FALSE(msgs.loadingOpen);
    office::PlanilhaLida lida;
    QString erro;
    ASSERT_TRUE(office::LeitorXlsx::ler(arquivo, lida, "Protocolos do sprint", &erro)) << erro.toStdString();
    EXPECT_EQ(lida.valor(1, 1).toString(), "Protocolos do sprint");
    EXPECT_TRUE(lida.valor(2, 1).isNull());
    // Sheet cells count from 1 and tree columns from 0. For c = 7 and i = 1 the cell is row 5,
    // column 8, the "40%" checked again below.
    for (int c = 0; c < f.lsvProtocolos->columnCount(); ++c) {
        EXPECT_EQ(lida.valor(3, c + 1).toString(), f.lsvProtocolos->headerItem()->text(c));
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(lida.valor(4 + i, c + 1).toString(), f.lsvProtocolos->topLevelItem(i)->text(c)) << i << ' ' << c;
    }
    EXPECT_EQ(lida.valor(5, 8).toString(), "40%");
    EXPECT_EQ(lida.valor(4, 15).toString(), "ana - Ana");
    // Title, empty row, headings and two protocols make 5.
    EXPECT_EQ(lida.quantidadeDeLinhas(), 5);

    // Fills: alternating by position, or the responsible's colour (lime without one) when the list shows them.
    auto fundos = [&] {
        // Builds the workbook in memory, without a file, and returns the fill of the two protocol
        // rows. The checks shared by both colour modes run on each call.
        office::PastaDeTrabalho wb;
        f.MontaPlanilhaProtocolos(wb);
        office::Planilha *p = wb.planilha(0);
        EXPECT_TRUE(p->estilo(3, 1).negrito);
        EXPECT_EQ(p->estilo(3, 1).fundo, office::corDoWindows(0xFFE7CE));
        EXPECT_EQ(p->estilo(1, 1).tamanhoFonte, 14);
        EXPECT_EQ(p->estilo(4, 15).fundo, p->estilo(4, 1).fundo);
        return QList<QColor>{p->estilo(4, 1).fundo, p->estilo(5, 1).fundo};
    };
    EXPECT_EQ(fundos(), (QList<QColor>{office::corDoWindows(0xDBD9D7), QColor(Qt::white)}));
    f.chbResponsavelCor->setChecked(true);
    const QList<QColor> porResponsavel = fundos();
    // Protocol 101 has no responsible and gets the fixed lime; 102 gets the colour computed from
    // user 6 and its colour index.
    EXPECT_EQ(porResponsavel[0], QColor(0, 255, 0));
    EXPECT_EQ(porResponsavel[1], TSprint::CorDoGrupo(6, f.ProtocolosSprint[1].IndiceCor));

    // A file that cannot be written is reported and nothing is opened.
    abertos.clear();
    // The parent folder does not exist, so writing fails. An empty return value signals that, and
    // the loading message must still be closed.
    EXPECT_TRUE(f.EnviarParaExcel(dir.filePath("nao/existe/sprint.xlsx")).isEmpty());
    EXPECT_TRUE(msgs.last().startsWith("Não foi possível gerar a planilha: ")) << msgs.last().toStdString();
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_FALSE(msgs.loadingOpen);
    // The opener holds a reference to abertos, a local of this test, so it has to be removed
    // before the test returns.
    office::definirAbridor({});
}

TEST_F(TelaSprint, ViewerFrameShowsTheProtocolAndAddsHistory)
{
    sql("insert into segUsuario (idPessoa, nmLogin) select 7, 'x' where false");
    TframeVisualizarProtocolo fr;
    // MontaProtocolo loads whichever protocol this id names, so it is set first.
    fr.idProtocolo = 101;
    fr.MontaProtocolo();
    EXPECT_EQ(fr.edtNnProtocolo->text(), "1");
    EXPECT_EQ(fr.edtSolicitante->text(), "Carla");
    // Replaces the text prompt: the text comes back through the reference, and true means
    // confirmed. This is a confirmed but empty entry, not a cancelled one.
    fr.PedeTexto = [](QString &t) { t = ""; return true; };
    fr.IncluiHistorico();
    ASSERT_EQ(fr.lsvHistorico->topLevelItemCount(), 1) << "an empty text is accepted";
    // The line is credited to the logged-in user, Ana, not to Carla who requested the protocol.
    EXPECT_EQ(fr.lsvHistorico->topLevelItem(0)->text(2), "Ana");
}
