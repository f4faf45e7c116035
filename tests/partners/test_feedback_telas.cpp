/*
 * Drives the feedback windows and their report the way a user would, by clicks, list selections
 * and dialogs, and checks the messages shown and the rows stored in a PostgreSQL test database.
 * The fixture fills the tables, logs in the users and records messages in msgs, while its helpers
 * write feedbacks directly and answer the input box. The session is shared by windows and
 * procedures, so a test logs in the right user before it opens a window. Modal dialogs and the
 * report viewer are answered by handlers that must be in place before the click that opens them. A
 * last fixture seeds the demo data and checks it through the same list, report and registration
 * window.
 */
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/Pdf.h"
#include "tests/support/PgFixture.h"

#include "contracts/busca/frmLocalizaContrato.h"
#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/AvisosPosLogin.h"
#include "core/Local.h"
#include "core/report/Report.h"
#include "core/db/Migrator.h"
#include "core/ui/ExibicaoModal.h"
#include "partners/convenios/FeedbackConveniados.h"
#include "core/ui/DataGrid.h"
#include "partners/telas/frmCadConveniado.h"
#include "partners/telas/frmCadfeedbackConveniado.h"
#include "partners/telas/frmImpfeedbackConveniados.h"
#include "partners/telas/frmListaFeedBack.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

constexpr int kAtendente = 9201;
constexpr int kDestinatario = 9202;
constexpr int kOutro = 9203;

// Branch 1 (regional 1, the users' branch) and branch 2 (regional 2, seen by nobody); partner 10 of branch 1
// (agreement in force) with addresses in Fortaleza and Sobral, partner 20 of branch 2; contract 502 ("1002") of branch 1,
// living in Fortaleza, in good standing, of person 701 with a living dependant 702 and a deceased one 703; the recipient
// is in group 99.
class FeedbackTelas : public DbTest {
protected:
    // Collects the messages the windows would show; tests clear it before a step so that an older
    // message cannot satisfy the next check.
    MessageRecorder msgs;

    void SetUp() override
    {
        DbTest::SetUp();
        sql(QString::fromUtf8(R"(
insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'REGIONAL NORTE'), (2, 'REGIONAL SUL');
insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ'), (2, 'OUTRA') on conflict do nothing;
update tbgFilial set idRegional = idFilial where idFilial in (1, 2);
insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (1, 'Ceará', 'CE') on conflict do nothing;
insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (1, 'Fortaleza', 1), (2, 'Sobral', 1)
    on conflict do nothing;
insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (1, 'Centro', 1), (2, 'Centro', 2)
    on conflict do nothing;
insert into tbgLogradouro (idLogradouro, nmLogradouro, idBairro) overriding system value values (1, 'RUA UM', 1), (2, 'RUA DOIS', 2)
    on conflict do nothing;
insert into conCategoria (idCategoria, nmCategoria) overriding system value values (1, 'CLÍNICA');
insert into conConveniado (idConveniado, flPessoaFisica, nmConveniado, cdCPF, cdFoneWhats, nmLogin, dsSenha, idFilial,
                           idCategoria) overriding system value
    values (10, false, 'CLINICA DEZ', '11.222.333/0001-81', '62999990001', 'clinica10', upper(md5('a')), 1, 1),
           (20, false, 'CLINICA VINTE', '11.444.777/0001-61', '62999990002', 'clinica20', upper(md5('b')), 2, 1);
insert into conEnderecoConveniado (idConveniado, idLogradouro) values (10, 1), (10, 2), (20, 1);
insert into conConvenio (idConveniado, dtInicio) values (10, current_date - 10);
insert into tbgPessoa (idPessoa, nmPessoa) overriding system value values (701, 'TITULAR'), (702, 'DEPENDENTE'), (703, 'FALECIDO');
insert into tbgPessoaFisica (idPessoa, dtFalecimento) values (703, '2020-01-01') on conflict (idPessoa) do update set dtFalecimento = excluded.dtFalecimento;
insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE') on conflict do nothing;
insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idTipo, idFilial, idLogradouroReside,
                         idStatusAdimplenciaComercial) overriding system value
    values (502, 1002, 701, 1, 1, 1, 1, 1);
insert into cntDependente (idContrato, idPessoa) values (502, 702), (502, 703);
insert into conTipoFeedback (idTipoFeedback, nmTipoFeedback) overriding system value values (1, 'POSITIVO'), (2, 'NEGATIVO');
insert into conAssuntoFeedback (idAssuntoFeedback, idTipoFeedback, nmAssunto) overriding system value
    values (1, 1, 'ATENDIMENTO'), (2, 2, 'DEMORA'), (3, 2, 'PREÇO');
insert into segVevev (idVevev, nmVevev, flExclusao) overriding system value values (99, 'QUALIDADE', 0) on conflict do nothing;
)"));
        // The other users enter before the attendant so that the attendant's session is the one
        // left active. The recipient's group row is what later puts that user in the registration
        // window's list.
        entraComo(kOutro, QStringLiteral("outro"));
        entraComo(kDestinatario, QStringLiteral("destino"));
        sql(QStringLiteral("insert into segUsuarioVevev (idPessoa, idVevev) values (%1, 99)").arg(kDestinatario));
        entraComoAtendente();
    }

    void entraComoAtendente()
    {
        entraComo(kAtendente, QStringLiteral("atendente"), {109000151, 109000152});
        // Running this again for the same user must not fail on the existing row, hence the
        // conflict clause.
        sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (%1, 1) on conflict do nothing")
                .arg(kAtendente));
    }

    // A feedback written as the owner, with its subjects and one recipient; the recipient row's key.
    int feedback(int idConveniado, int idCidade, const QList<int> &assuntos, int idUsuario, const QString &data = QString())
    {
        // An empty date becomes current_date, evaluated by the database; otherwise the text is
        // placed in a date literal such as date '2020-01-01'.
        const QString dt = data.isEmpty() ? QStringLiteral("current_date") : QStringLiteral("date '%1'").arg(data);
        const int fb = ownerValue(QStringLiteral("insert into conConveniadoFeedBack (idContrato, idPessoa, idConveniado, idCidade,"
                                                 " dtNotificacao) values (502, 701, %1, %2, %3) returning idConveniadofeedback")
                                      .arg(idConveniado)
                                      .arg(idCidade)
                                      .arg(dt))
                           .toInt();
        // The second arg call fills both places marked %2, so subject 3 is stored with the
        // description 'obs 3'. An empty list leaves a feedback with a recipient and no subject,
        // which the start-up check needs.
        for (int a : assuntos)
            sql(QStringLiteral("insert into conConveniadoFeedbackAssunto (idConveniadofeedback, idAssunto, dsDescricao)"
                               " values (%1, %2, 'obs %2')").arg(fb).arg(a));
        // The key returned belongs to the recipient row, the same one the list keeps in its items;
        // the feedback's own key is not handed back.
        return ownerValue(QStringLiteral("insert into conConveniadoFeedbackDestinatarios (idConveniadofeedback, idUsuario)"
                                         " values (%1, %2) returning idDestinatarioFeedback").arg(fb).arg(idUsuario))
            .toInt();
    }

    // Marks the list's line `linha` through the context menu's item, typing `texto` in the input box
    // (a null text cancels it).
    void marca(TfrmListaFeedBack &f, int linha, const QString &texto)
    {
        // The menu item works on the current line, so the line is chosen before the trigger.
        f.lsvFeedBack->setCurrentItem(f.lsvFeedBack->topLevelItem(linha));
        // The handler is registered before the trigger because the input box is modal and would
        // otherwise hold the test inside trigger().
        QuandoModal([texto](QWidget *w) {
            auto *in = qobject_cast<QInputDialog *>(w);
            // ASSERT_NE returns from this lambda only; marca and the calling test carry on after a
            // failure here.
            ASSERT_NE(in, nullptr);
            EXPECT_EQ(in->windowTitle(), QStringLiteral("Tratativa do FeedBack"));
            EXPECT_EQ(in->labelText(), QStringLiteral("Descrição"));
            // Null and empty differ here: a null QString cancels the box, whereas an empty but
            // non-null one would be typed and accepted.
            if (texto.isNull()) {
                in->reject();
                return;
            }
            in->setTextValue(texto);
            in->accept();
        });
        f.MarcarComoLida1->trigger();
    }
};

// Three subjects give three lines of one key; 19 characters within spaces and a cancelled box are refused
// with nothing stored; 20 characters are stored as typed and every line of the feedback leaves.
TEST_F(FeedbackTelas, ListaMarcaComoLida)
{
    const int dest = feedback(10, 1, {1, 2, 3}, kDestinatario);
    // A second feedback for another user: the list must still show 3 lines and not 4.
    feedback(10, 1, {1}, kOutro);
    entraComo(kDestinatario, QStringLiteral("destino"));
    TfrmListaFeedBack f;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Lista Feedback"));
    ASSERT_EQ(f.lsvFeedBack->topLevelItemCount(), 3);
    // Every line holds the recipient row's key in the user data of column 0, which is how a mark
    // made on one line reaches the whole notification.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.lsvFeedBack->topLevelItem(i)->data(0, Qt::UserRole).toInt(), dest);
    EXPECT_EQ(f.lsvFeedBack->topLevelItem(0)->text(0), QStringLiteral("1002"));
    EXPECT_EQ(f.lsvFeedBack->topLevelItem(0)->text(1), QStringLiteral("CLINICA DEZ"));

    // Entering the list selects its first line.
    f.lsvFeedBack->setCurrentItem(nullptr);
    // The focus event is sent by hand and handled before sendEvent returns, so the check does not
    // depend on the window system giving the list real focus.
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(f.lsvFeedBack, &entra);
    EXPECT_EQ(f.lsvFeedBack->currentItem(), f.lsvFeedBack->topLevelItem(0));

    // With no current line the handler must stop at the error message, before opening an input
    // box; no dialog handler is registered for this call.
    f.lsvFeedBack->setCurrentItem(nullptr);
    f.MarcarComoLida1Click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione a Notificação que Deseja Marcar como Lida"));
    EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Error);

    const QString vinte = QStringLiteral("  12345678901234567890  ");
    // The first text has 19 digits once trimmed, and the null one cancels the box. Both end in the
    // same message, and the list keeps its three lines.
    for (const QString &recusado : {QStringLiteral("  1234567890123456789  "), QString()}) {
        msgs.clear();
        marca(f, 1, recusado);
        EXPECT_EQ(msgs.last(), QStringLiteral("O texto Deve Conter No mínimo 20 Caracteres"));
        EXPECT_EQ(f.lsvFeedBack->topLevelItemCount(), 3);
    }
    // dtLida still null shows that neither refused attempt reached the stored row.
    EXPECT_TRUE(ownerValue(QStringLiteral("select dtLida from conConveniadoFeedbackDestinatarios where idDestinatarioFeedback = %1")
                               .arg(dest))
                    .isNull());
    msgs.clear();
    marca(f, 1, vinte);
    // A successful mark is silent; the recorded texts are printed only if this fails.
    EXPECT_TRUE(msgs.messages.isEmpty()) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(f.lsvFeedBack->topLevelItemCount(), 0);
    EXPECT_EQ(ownerValue(QStringLiteral("select dsLeitura from conConveniadoFeedbackDestinatarios where idDestinatarioFeedback = %1")
                             .arg(dest))
                  .toString(),
              vinte);
}

// A list left open while another user is logged in: the server refuses the other user's mark.
TEST_F(FeedbackTelas, OutroUsuarioNaoMarca)
{
    const int dest = feedback(10, 1, {2}, kDestinatario);
    entraComo(kDestinatario, QStringLiteral("destino"));
    TfrmListaFeedBack f;
    f.show();
    ASSERT_EQ(f.lsvFeedBack->topLevelItemCount(), 1);
    entraComo(kOutro, QStringLiteral("outro"));
    // The text has 28 characters, enough for the length rule, so the refusal can only concern who
    // is marking.
    marca(f, 0, QStringLiteral("tratado por quem não recebeu"));
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("Só o destinatário pode marcar"))) << msgs.last().toStdString();
    EXPECT_TRUE(ownerValue(QStringLiteral("select dtLida from conConveniadoFeedbackDestinatarios where idDestinatarioFeedback = %1")
                               .arg(dest))
                    .isNull());
}

// The start-up check opens the list only for an unread row whose feedback has a subject.
TEST_F(FeedbackTelas, ChecagemInicialAbreALista)
{
    // The feedback starts with a recipient and no subject, the case in which the check must stay
    // quiet.
    const int dest = feedback(10, 1, {}, kDestinatario);
    entraComo(kDestinatario, QStringLiteral("destino"));
    QStringList abertas;
    // Starting at -1 tells a list that was never opened from one opened with no lines.
    int linhas = -1;
    // Replaces the display of modal dialogs: the class name is noted and the list is merely shown,
    // so it loads its lines without waiting for a user. Returning 0 hands control back to the
    // check at once.
    DefineExibidorModal([&](QDialog *d) {
        abertas << QString::fromLatin1(d->metaObject()->className());
        if (auto *l = qobject_cast<TfrmListaFeedBack *>(d)) {
            l->show();
            linhas = l->lsvFeedBack->topLevelItemCount();
        }
        return 0;
    });
    VerificaFeedbacksPendentes(Local->Sessao());
    EXPECT_TRUE(abertas.isEmpty()) << "recipients without subjects open nothing";
    sql(QStringLiteral("insert into conConveniadoFeedbackAssunto (idConveniadofeedback, idAssunto)"
                       " select idConveniadofeedback, 1 from conConveniadoFeedbackDestinatarios where idDestinatarioFeedback = %1")
            .arg(dest));
    VerificaFeedbacksPendentes(Local->Sessao());
    // The handler captures this test's locals by reference, so it is removed before they go out of
    // scope.
    DefineExibidorModal({});
    // Exactly one name proves that the first call opened nothing and the second opened the list
    // once.
    EXPECT_EQ(abertas, QStringList{QStringLiteral("TfrmListaFeedBack")});
    EXPECT_EQ(linhas, 1);
}

// The save's checks in order, each on the "Principal" tab; a saved feedback takes subjects and recipients.
TEST_F(FeedbackTelas, CadastroChecaGravaEDetalhes)
{
    TfrmCadfeedbackConveniado f;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadastro de FeedBack Conveniados"));
    f.tbtInclui->click();
    ASSERT_EQ(f.GetOp(), TOperacao::i);
    EXPECT_FALSE(f.pgcDados->isTabVisible(1)) << "details hidden while including";

    // Clicks save and returns the last message, with older ones cleared first. An empty result
    // therefore means the save raised no complaint, which is how success is checked further down.
    auto grava = [&] {
        msgs.clear();
        f.tbtGrava->click();
        return msgs.last();
    };
    EXPECT_EQ(grava(), QStringLiteral("Informe o Contrato"));
    EXPECT_EQ(msgs.messages.last().kind, MessageSink::Kind::Info);
    // The system's contract picker, searched by the code typed with the dependants listed: the dependant's
    // row answers its contract.
    QStringList achados;
    // The picker is modal, so its answer is prepared before btnContrato is clicked.
    NoSeletor<TfrmLocalizaContrato>([&achados](TfrmLocalizaContrato *p) {
        p->RdbAssociadosEDependentes->setChecked(true);
        p->edtLocaliza->setText(QStringLiteral("1002"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(p->edtLocaliza, &enter);
        // Selecting a grid row also moves the query to that record, which is why the name is read
        // after selectRow.
        for (int i = 0; i < p->qry->recordCount(); ++i) {
            p->dbg->selectRow(i);
            achados << p->qry->value(QStringLiteral("nmPessoa")).toString();
        }
        // The names were gathered in row order, so the position in achados is also the grid row;
        // here DEPENDENTE is row 0.
        p->dbg->selectRow(int(achados.indexOf(QStringLiteral("DEPENDENTE"))));
        // A double click is how the picker accepts a row, and emitting the signal spares
        // simulating the mouse.
        emit p->dbg->doubleClicked(p->dbg->currentIndex());
    });
    f.btnContrato->click();
    // The picker lists the deceased dependant too; it is the person box of the registration window
    // that leaves him out.
    EXPECT_EQ(achados, (QStringList{QStringLiteral("DEPENDENTE"), QStringLiteral("FALECIDO"), QStringLiteral("TITULAR")}))
        << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(f.idContrato, 502);
    EXPECT_EQ(f.edtContrato->text(), QStringLiteral("1002"));
    QStringList pessoas;
    for (int i = 0; i < f.cbbPessoa->count(); ++i)
        pessoas << f.cbbPessoa->itemText(i);
    EXPECT_EQ(pessoas, (QStringList{QStringLiteral("--ESCOLHA UMA PESSOA"), QStringLiteral("DEPENDENTE"), QStringLiteral("TITULAR")}))
        << "the deceased person is left out";
    EXPECT_EQ(grava(), QStringLiteral("Informe o Conveniado"));
    // The partner registry as a picker, its toolbar hidden: the chosen row's partner and its cities.
    NoSeletor<TfrmCadConveniado>([](TfrmCadConveniado *r) {
        EXPECT_TRUE(r->Secundaria);
        EXPECT_FALSE(r->ToolBar1->isVisible());
        // Walks the rows until partner 10 is current and stops there, since btnOK takes the row
        // the registry is standing on.
        for (int i = 0; i < r->QRY.recordCount(); ++i) {
            r->dbg->selectRow(i);
            if (r->QRY.fieldByName(QStringLiteral("idConveniado")).asInteger() == 10)
                break;
        }
        r->btnOK->click();
    });
    f.btnConveniado->click();
    EXPECT_EQ(f.edtConveniado->text(), QStringLiteral("CLINICA DEZ"));
    // Three entries are the heading plus the two cities where partner 10 has addresses, Fortaleza
    // and Sobral.
    EXPECT_EQ(f.cbbCidade->count(), 3);
    EXPECT_EQ(f.cbbCidade->itemText(1), QStringLiteral("Fortaleza - CE"));
    f.pgcDados->setCurrentIndex(0);
    EXPECT_EQ(grava(), QStringLiteral("Informe a Pessoa"));
    EXPECT_EQ(f.pgcDados->currentWidget(), f.tbsPrincipal);
    // Persons and cities are chosen by the key stored with each entry, so the test does not depend
    // on their order in the box.
    f.cbbPessoa->setCurrentIndex(f.cbbPessoa->findData(701));
    EXPECT_EQ(grava(), QStringLiteral("Informe a Cidade"));
    f.cbbCidade->setCurrentIndex(f.cbbCidade->findData(2));
    f.dtpNotificacao->setDate(QDate(2026, 3, 9));
    // All four choices are made, so nothing is refused and the window returns to browsing, the
    // state the next check requires.
    EXPECT_EQ(grava(), QString());
    ASSERT_EQ(f.GetOp(), TOperacao::b);
    // Joining the columns lets one comparison cover them all: 502/701/10/2/2026-03-09/9201. In SQL
    // a null operand makes the whole joined text null, so a column left unset would fail the check
    // as well.
    EXPECT_EQ(ownerValue(QStringLiteral("select idContrato || '/' || idPessoa || '/' || idConveniado || '/' || idCidade || '/' ||"
                                        " dtNotificacao || '/' || idUsuarioRegistro from conConveniadoFeedBack"))
                  .toString(),
              QStringLiteral("502/701/10/2/2026-03-09/%1").arg(kAtendente));

    // Subjects: none chosen, then two added (the memo cleared), one removed.
    EXPECT_TRUE(f.pgcDados->isTabVisible(1));
    // No subject has been chosen yet, so the first click must only give the message.
    f.btnAdd->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Escolha o Assunto a Ser Adicionado!"));
    f.cbbTipo->setCurrentIndex(f.cbbTipo->findText(QStringLiteral("NEGATIVO")));
    EXPECT_EQ(f.cbbAssunto->count(), 3) << "heading and the type's two subjects";
    // Subject 3 goes in first with a note and subject 2 second without one. The list shows DEMORA
    // before PREÇO all the same, so the positions checked below do not follow the order of adding.
    f.cbbAssunto->setCurrentIndex(f.cbbAssunto->findData(3));
    f.mmoObservacao->setPlainText(QStringLiteral("Cobrou a mais"));
    f.btnAdd->click();
    f.cbbAssunto->setCurrentIndex(f.cbbAssunto->findData(2));
    f.btnAdd->click();
    ASSERT_EQ(f.lsvAssuntos->topLevelItemCount(), 2);
    EXPECT_EQ(f.lsvAssuntos->topLevelItem(0)->text(1), QStringLiteral("DEMORA"));
    EXPECT_EQ(f.lsvAssuntos->topLevelItem(1)->text(2), QStringLiteral("Cobrou a mais"));
    // The memo was emptied after the first subject, so the second is stored with a null
    // description and not with the earlier note.
    EXPECT_TRUE(ownerValue(QStringLiteral("select dsDescricao from conConveniadoFeedbackAssunto where idAssunto = 2")).isNull());
    EXPECT_EQ(f.cbbAssunto->currentIndex(), 0);
    EXPECT_TRUE(f.mmoObservacao->toPlainText().isEmpty());
    // Adding may leave a line selected, so the selection is dropped to reach the message for
    // removing with nothing chosen.
    f.lsvAssuntos->setCurrentItem(nullptr);
    msgs.clear();
    f.btnRemove->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Escolha  o Assunto a Ser Removido"));
    f.lsvAssuntos->setCurrentItem(f.lsvAssuntos->topLevelItem(0));
    f.btnRemove->click();
    ASSERT_EQ(f.lsvAssuntos->topLevelItemCount(), 1);
    EXPECT_EQ(f.lsvAssuntos->topLevelItem(0)->text(1), QStringLiteral("PREÇO"));

    // Recipients: only the notified groups' users are offered.
    ASSERT_EQ(f.cbbUsuario->count(), 2);
    EXPECT_EQ(f.cbbUsuario->itemText(0), QStringLiteral("-- ESCOLHA UM USUARIO"));
    msgs.clear();
    f.btnAddD->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Escolha o Usuário a Ser Notificado!"));
    f.cbbUsuario->setCurrentIndex(f.cbbUsuario->findData(kDestinatario));
    f.btnAddD->click();
    ASSERT_EQ(f.lsvDestinatario->topLevelItemCount(), 1);
    EXPECT_EQ(f.lsvDestinatario->topLevelItem(0)->text(0), QStringLiteral("destino"));
    EXPECT_EQ(f.cbbUsuario->currentIndex(), 0);
    f.lsvDestinatario->setCurrentItem(nullptr);
    msgs.clear();
    f.btnRemoveD->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Escolha  o Usuário a Ser Removido"));
    f.lsvDestinatario->setCurrentItem(f.lsvDestinatario->topLevelItem(0));
    f.btnRemoveD->click();
    EXPECT_EQ(f.lsvDestinatario->topLevelItemCount(), 0);
    // The removal is checked in the table too, since an empty list on the screen would not prove
    // the row was deleted.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from conConveniadoFeedbackDestinatarios")).toInt(), 0);

    // Altering keeps the stored person and city chosen.
    f.tbtAltera->click();
    ASSERT_EQ(f.GetOp(), TOperacao::u);
    EXPECT_EQ(f.cbbPessoa->currentData().toInt(), 701);
    EXPECT_EQ(f.cbbCidade->currentData().toInt(), 2);
    // Moves the feedback from Sobral to Fortaleza, both cities of the partner, so the change is
    // valid.
    f.cbbCidade->setCurrentIndex(f.cbbCidade->findData(1));
    EXPECT_EQ(grava(), QString());
    // There is still a single feedback, so the query needs no key; a save that inserted instead of
    // updating would leave a second row.
    EXPECT_EQ(ownerValue(QStringLiteral("select idCidade from conConveniadoFeedBack")).toInt(), 1);
}

// "Localizar por": "Cidade" matches part of the name; "Contrato" the whole code; a quote is plain text.
TEST_F(FeedbackTelas, LocalizaPor)
{
    // Both feedbacks share partner, contract and person and differ only in city, so a search by
    // city can give 1 while the others give 2 or 0.
    feedback(10, 1, {1}, kDestinatario);
    feedback(10, 2, {1}, kDestinatario);
    TfrmCadfeedbackConveniado f;
    f.show();
    // Each case holds the index in the search box, the typed text and the rows expected. "brAL"
    // finds only Sobral, whatever the letter case, and "a" occurs in both city names. "100" finds
    // nothing although the code 1002 begins with it. Items 0 and 3 search the partner's and the
    // person's name by part, and the text with quotes must match no row.
    const struct { int item; const char *texto; int linhas; } casos[] = {
        {1, "brAL", 1}, {1, "a", 2}, {2, "1002", 2}, {2, "100", 0}, {0, "dez", 2}, {3, "titu", 2}, {0, "x' or '1'='1", 0}};
    for (const auto &c : casos) {
        f.cmbLocalizaPor->setCurrentIndex(c.item);
        f.EdtTextoLocaliza->setText(QString::fromUtf8(c.texto));
        f.BtnLocaliza->click();
        EXPECT_EQ(f.QRY.recordCount(), c.linhas) << c.item << " " << c.texto;
    }
}

// The report: the analytic page or the charts page, as chosen; branches outside the user's never listed.
TEST_F(FeedbackTelas, RelatorioSegueAEscolha)
{
    // Two subjects on one feedback of today: these are the two lines the report must find.
    const int dest = feedback(10, 1, {1, 2}, kDestinatario);
    // The feedback is marked as read directly in the table, which gives the analytic page a
    // handling text to print.
    sql(QStringLiteral("update conConveniadoFeedbackDestinatarios set dtLida = localtimestamp, dsLeitura = 'TRATADO COM O CONVENIADO'"
                       " where idDestinatarioFeedback = %1").arg(dest));
    // The next two feedbacks each miss the filter for one reason: the first belongs to partner 20
    // of branch 2, the second is dated 2020.
    feedback(20, 1, {3}, kDestinatario);
    feedback(10, 1, {3}, kDestinatario, QStringLiteral("2020-01-01"));

    conveniados::FiltroFeedback filtro;
    // The period is one day taken from DataServidor, to agree with the current_date used when the
    // feedbacks were written.
    filtro.de = filtro.ate = Local->DataServidor().date();
    filtro.idUsuarioLogado = kAtendente;
    db::Query q;
    conveniados::MontaRelatorioAnalitico(q, filtro);
    EXPECT_EQ(q.recordCount(), 2) << "the other branch's partner and the old date are left out";
    // Regional 2 holds only branch 2, which the attendant cannot see. Choosing it must give
    // nothing, not override the branch restriction.
    filtro.regionais = {2};
    conveniados::MontaRelatorioAnalitico(q, filtro);
    EXPECT_EQ(q.recordCount(), 0) << "a regional outside the user's branches adds nothing";

    TfrmImpfeedbackConveniados f;
    f.show();
    // One regional and one branch are offered, those of the attendant, although the tables hold
    // two of each.
    EXPECT_EQ(f.clbRegional->count(), 1);
    EXPECT_EQ(f.clbFilial->count(), 1);
    QTemporaryDir dir;
    QString pdf;
    int paginas = 0;
    // Visualizador gives access to the function that shows a finished report; replacing it sends
    // the report to a PDF whose text can be searched. The lambda holds references to dir, pdf and
    // paginas.
    TfrmImpContratoPai::Visualizador() = [&](report::Report &r) {
        // The name uses the page count of the previous run: f0.pdf at first, then f1.pdf after a
        // one-page report, so the second export gets a file of its own.
        pdf = dir.filePath(QStringLiteral("f%1.pdf").arg(paginas));
        paginas = r.exportPdf(pdf);
    };
    f.btnVisualiza->click();
    const QString analitico = pdfText(pdf);
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(analitico.contains(QStringLiteral("Analítico")));
    EXPECT_TRUE(analitico.contains(QStringLiteral("TRATADO COM O CONVENIADO")));
    EXPECT_TRUE(analitico.contains(QStringLiteral("Notificações Feitas entre")));
    // The two pages exclude each other, so each run checks for its own heading and for the absence
    // of the other's.
    EXPECT_FALSE(analitico.contains(QStringLiteral("Assuntos Positivos")));
    EXPECT_FALSE(analitico.contains(QStringLiteral("CLINICA VINTE")));

    f.rbGraficos->setChecked(true);
    f.btnVisualiza->click();
    const QString graficos = pdfText(pdf);
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(graficos.contains(QStringLiteral("Assuntos Positivos")));
    EXPECT_TRUE(graficos.contains(QStringLiteral("ATENDIMENTO")));
    EXPECT_FALSE(graficos.contains(QStringLiteral("Analítico")));

    // 31 February has the shape of a date but does not exist, so the field must be checked as a
    // calendar date and not only by its format.
    f.edtDtFinal->setText(QStringLiteral("31/02/2026"));
    msgs.clear();
    f.btnVisualiza->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A Data Final digitada é inválida!"));
    // The viewer function outlives this test, so it is emptied before the locals it refers to are
    // destroyed.
    TfrmImpContratoPai::Visualizador() = nullptr;
}

// The demo: the administrator has an unread feedback of three subjects (the list opens at start), the
// day's report has lines, and the stored person is one the registration window offers.
class FeedbackDemo : public DbTest {
protected:
    // The seed runs through the owner's connection, after the base SetUp has prepared the database
    // and before the test logs anyone in.
    void SetUp() override
    {
        DbTest::SetUp();
        db::Migrator(ownerConnection()).seed({{QStringLiteral("ADMIN_SENHA_MD5"), QStringLiteral("0")}});
    }
};

// The counts 3 and 4 come from the seeded rows, so changing the demo's feedbacks, subjects or
// dates means revising them. The report is wider than the list: it takes the day's lines for the
// branches the user sees, not just the ones waiting for that user.
TEST_F(FeedbackDemo, AdministradorTemNotificacaoERelatorio)
{
    entraComo(1, QStringLiteral("admin"));
    db::Query q;
    conveniados::AbreListagemFeedback(q, 1);
    EXPECT_EQ(q.recordCount(), 3);
    conveniados::FiltroFeedback f;
    // Start and end are the same day, so the seeded feedbacks have to be dated on the day the test
    // runs.
    f.de = f.ate = Local->DataServidor().date();
    f.idUsuarioLogado = 1;
    conveniados::MontaRelatorioAnalitico(q, f);
    EXPECT_EQ(q.recordCount(), 4);

    TfrmCadfeedbackConveniado cad;
    cad.show();
    // Altering needs a current record, so the test stops here if the window opened with none.
    ASSERT_GT(cad.QRY.recordCount(), 0);
    cad.tbtAltera->click();
    ASSERT_EQ(cad.GetOp(), TOperacao::u);
    // A key above zero means that the stored person is really selected in the box; the heading or
    // an empty choice would not give one.
    EXPECT_GT(cad.cbbPessoa->currentData().toInt(), 0);
    EXPECT_GT(cad.cbbCidade->currentData().toInt(), 0);
}

} // namespace
