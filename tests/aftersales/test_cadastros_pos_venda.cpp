// The after-sales registries through their screens: scripts (topics, messages, branches, titles, search),
// statuses, the operators' goals with their periods and regionals, and the e-mail contacts.
#include "tests/aftersales/FixtureCadastros.h"
#include "tests/support/Modal.h"

#include "aftersales/telas/frmCadContatosEmailAtendimentoPosServico.h"
#include "aftersales/telas/frmCadMetaUsuarioTelemarketing.h"
#include "aftersales/telas/frmCadScriptPosVenda.h"
#include "aftersales/telas/frmCadStatusPosVenda.h"
#include "aftersales/telas/frmEditaMensagemPosVenda.h"
#include "aftersales/telas/frmMensagemJustificativa.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/frmMontaCheckBox.h"
#include "core/ui/DataEdt.h"
#include "core/ui/DataGrid.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Listas.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMouseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::FixtureCadastros;

// The tests work on real widgets and then compare what the user is told (msgs), what the database
// holds (conta, ownerValue) and what the screen lists (textos). The helpers below wrap click
// sequences that the script test repeats.
class Cadastros : public FixtureCadastros {
protected:
    // A new script saved through the toolbar; its key.
    int novoScript(TfrmCadScriptPosVenda &f, const QString &nome, bool desativado = false)
    {
        // Include has to come first, so that the fields filled next belong to a new record.
        // ChaveID is read after the save, which is when it holds the new key; a caller should
        // check it, since a refused save is not reported here.
        f.tbtInclui->click();
        f.edtNome->setText(nome);
        f.chkDesativado->setChecked(desativado);
        f.tbtGrava->click();
        return f.ChaveID;
    }
    // The editor, when it opens, gets `texto` and "Salvar"; what it showed first goes to `visto`.
    static void respondeEditor(const QString &texto, QString *visto = nullptr)
    {
        // Call this before the click that opens the editor, because the callback must already be
        // waiting when the dialog appears. `texto` is captured by value, but `visto` is a bare
        // pointer, so the caller's string has to stay alive until the editor has been answered.
        testsupport::NoSeletor<TfrmEditaMensagemPosVenda>([texto, visto](TfrmEditaMensagemPosVenda *e) {
            // Read before setPlainText below, which replaces the text the editor opened with.
            if (visto)
                *visto = e->mmoMensagem->toPlainText();
            e->mmoMensagem->setPlainText(texto);
            e->btnSalvar->click();
        });
    }
    // Rows count from zero and the add and remove buttons act on the current row, so this stands
    // in for the user's selection. An index past the end makes topLevelItem return null, which
    // leaves no row current.
    static void linha(QTreeWidget *l, int i) { l->setCurrentItem(l->topLevelItem(i)); }
};

// A new script gets the fifteen topics and titles; "Adicionar / Editar" on an empty topic creates and places a
// message with the row's position + 1 as its sequence, on a topic with one edits it (never a second); the
// editor refuses a blank text; removing asks for a row with a message; titles are edited through the dialog.
TEST_F(Cadastros, ScriptMensagensDosTopicos)
{
    TfrmCadScriptPosVenda f;
    f.show();
    // The comparison is exact, and the two spaces before "Pós-Venda" are part of the expected
    // title.
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadastro de Script  Pós-Venda"));
    const int script = novoScript(f, QStringLiteral("SCRIPT NORTE"));
    // An ASSERT, because the key goes into the queries below and they would mean nothing without
    // it. On failure it prints the messages the screen gave, which usually name the reason.
    ASSERT_GT(script, 0) << msgs.texts().join('\n').toStdString();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgScript where idScript = %1 and idTipoScript = 2").arg(script)), 1);
    // Counting distinct topics matters: fifteen links that repeated a topic would pass a plain
    // count but fail here. The titles live in a table of their own and are counted separately.
    EXPECT_EQ(conta(QStringLiteral("select count(distinct idTopico) from tbgTopicoScript where idScript = %1").arg(script)), 15);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVendaTopicoScript where idScript = %1").arg(script)), 15);

    f.pgcDados->setCurrentWidget(f.tbsMensagens);
    ASSERT_EQ(f.lsvMensagem->topLevelItemCount(), 15);
    // No row has been chosen yet, so the button must refuse instead of opening an editor; no reply
    // is armed for one.
    f.btnAdicionarMensagem->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione o Tópico que deseja Incluir / Editar."));

    // Row 3 (index 2) has no message: a new one, sequence 3.
    linha(f.lsvMensagem, 2);
    // Kept to show later that editing the message in column 1 leaves the topic's name in column 0
    // untouched.
    const QString topico = f.lsvMensagem->topLevelItem(2)->text(0);
    respondeEditor(QStringLiteral("Confirme o endereço de $Cliente$."));
    f.btnAdicionarMensagem->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Mensagem Incluida com Sucesso"));
    // The shared tail of the queries below. Its inner joins start from the placement in
    // tbgQuestionario, so they see messages placed on this script's topics; a count of 0 means
    // nothing is placed, not that the text is gone from tbgPerguntas.
    const QString lugar = QStringLiteral("from tbgQuestionario Q join tbgTopicoScript TS on TS.idTopicoScript = Q.idTopicoScript"
                                         " join tbgPerguntas P on P.idPergunta = Q.idPergunta where TS.idScript = %1").arg(script);
    // Joins each placement as sequence:text, separated by a bar, so one comparison checks number,
    // text and count: row index 2 gives sequence 3, and a second message would add a bar and
    // another pair. The variable $Cliente$ is stored as typed, without being replaced.
    EXPECT_EQ(ownerValue(QStringLiteral("select string_agg(Q.nnSequencia || ':' || P.nmPergunta, '|') ") + lugar).toString(),
              QStringLiteral("3:Confirme o endereço de $Cliente$."));
    // The list keeps one row per topic whether or not it has a message, so placing one fills a
    // column and adds no row. The ASSERT also protects the access to row 2 that follows.
    ASSERT_EQ(f.lsvMensagem->topLevelItemCount(), 15);
    EXPECT_EQ(f.lsvMensagem->topLevelItem(2)->text(1), QStringLiteral("Confirme o endereço de $Cliente$."));

    // The same row now edits its message.
    linha(f.lsvMensagem, 2);
    QString visto;
    respondeEditor(QStringLiteral("Confirme o endereço completo."), &visto);
    f.btnAdicionarMensagem->click();
    // The editor must open with the stored text; an empty one would mean that the click had
    // started a new message.
    EXPECT_EQ(visto, QStringLiteral("Confirme o endereço de $Cliente$."));
    EXPECT_EQ(msgs.last(), QStringLiteral("Mensagem Alterada com Sucesso"));
    // Still 1 after the second save: the edit changed the existing text and did not place another
    // message beside it.
    EXPECT_EQ(conta(QStringLiteral("select count(*) ") + lugar), 1);
    EXPECT_EQ(ownerValue(QStringLiteral("select P.nmPergunta ") + lugar).toString(), QStringLiteral("Confirme o endereço completo."));
    EXPECT_EQ(f.lsvMensagem->topLevelItem(2)->text(0), topico);

    // A blank text is refused by the editor; closing it changes nothing. A click on a variable of the
    // dictionary puts its name on the clipboard.
    linha(f.lsvMensagem, 5);
    // The callback captures `this` to reach msgs and textos. A failing ASSERT inside it returns
    // from the callback alone, not from the test.
    testsupport::NoSeletor<TfrmEditaMensagemPosVenda>([this](TfrmEditaMensagemPosVenda *e) {
        const QStringList variaveis = textos(e->lsvDicionario);
        EXPECT_TRUE(variaveis.contains(QStringLiteral("$Cliente$"))) << variaveis.join(", ").toStdString();
        const int i = variaveis.indexOf(QStringLiteral("$Funcionario$"));
        ASSERT_GE(i, 0);
        // visualItemRect answers in viewport coordinates, so its centre serves directly as the
        // local position of the event and needs mapping only for the global one.
        const QRect r = e->lsvDicionario->visualItemRect(e->lsvDicionario->topLevelItem(i));
        // An item view takes its mouse events through the viewport, and a click needs a press
        // followed by a release on the same item. On release the left button is the one that
        // changed but is no longer held, hence NoButton in the held state.
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent ev(t, QPointF(r.center()), e->lsvDicionario->viewport()->mapToGlobal(QPointF(r.center())), Qt::LeftButton,
                           t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(e->lsvDicionario->viewport(), &ev);
        }
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("$Funcionario$"));
        // Three spaces instead of an empty string, to show that a text made of blanks counts as
        // missing.
        e->mmoMensagem->setPlainText(QStringLiteral("   "));
        e->btnSalvar->click();
        EXPECT_EQ(msgs.last(), QStringLiteral("Informe a Mensagem a Ser Utilizada."));
        EXPECT_TRUE(e->isVisible());
    });
    f.btnAdicionarMensagem->click();
    // The one message is still that of row index 2; the refused text has placed nothing on row
    // index 5.
    EXPECT_EQ(conta(QStringLiteral("select count(*) ") + lugar), 1);

    linha(f.lsvMensagem, 5);
    // Row index 5 has a topic but no message, so this refusal differs from the one for no chosen
    // row.
    f.btnRemoverMensagem->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("O Tópico não possui Mensagem para Remover."));
    linha(f.lsvMensagem, 2);
    f.btnRemoverMensagem->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Mensagem Removida com Sucesso"));
    EXPECT_EQ(conta(QStringLiteral("select count(*) ") + lugar), 0);
    // Removing empties the message column and leaves the topic's row in place, ready for a new
    // message.
    EXPECT_EQ(f.lsvMensagem->topLevelItem(2)->text(1), QString());

    // Titles.
    f.pgcDados->setCurrentWidget(f.tbsTopicos);
    ASSERT_EQ(f.lvTituloTopico->topLevelItemCount(), 15);
    linha(f.lvTituloTopico, 1);
    QString atual;
    // The dialog's window title and label are checked because its class is not specific to titles.
    // The old title is copied to `atual` before being overwritten, and compared after the click
    // has returned.
    testsupport::NoSeletor<TfrmMensagemJustificativa>([&atual](TfrmMensagemJustificativa *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Titulo Topico"));
        EXPECT_EQ(d->lblTitulo->text(), QStringLiteral("Informe o Titulo"));
        atual = d->mmoJustificativa->toPlainText();
        d->mmoJustificativa->setPlainText(QStringLiteral("Nome Completo"));
        d->btnConfirmar->click();
    });
    f.btnEditarTopico->click();
    EXPECT_EQ(atual, QStringLiteral("Nome"));
    EXPECT_EQ(msgs.last(), QStringLiteral("Texto Atualizado com Sucesso"));
    // The list must show the new title at once, without the script being opened again.
    EXPECT_EQ(f.lvTituloTopico->topLevelItem(1)->text(0), QStringLiteral("Nome Completo"));
}

// The branch picker offers the active branches not yet linked to the script (another script may link them
// too); removing needs a checked row; the search by "Filial" finds the scripts of a branch and nothing for an
// unknown name; a deactivated script is listed with "Sim".
TEST_F(Cadastros, ScriptFiliaisEBusca)
{
    TfrmCadScriptPosVenda f;
    f.show();
    const int norte = novoScript(f, QStringLiteral("SCRIPT NORTE"));
    f.pgcDados->setCurrentWidget(f.tbsFiliais);
    QStringList oferecidos;
    // Arms the reply to the branch picker, so it has to run before each click on
    // btnAdicionarFilial. It notes every branch offered, ticks those in `marcar` and confirms.
    // `oferecidos` is cleared first so that it describes a single opening, and it is held by
    // reference, so it must outlive the dialog.
    auto escolhe = [&oferecidos](const QStringList &marcar) {
        oferecidos.clear();
        testsupport::NoSeletor<TfrmMontaCheckBox>([marcar, &oferecidos](TfrmMontaCheckBox *d) {
            EXPECT_EQ(d->lblTitulo->text(), QStringLiteral("SELECIONE AS FILIAIS"));
            for (int i = 0; i < d->clbLista->count(); ++i) {
                oferecidos << d->clbLista->item(i)->text();
                if (marcar.contains(d->clbLista->item(i)->text()))
                    d->clbLista->item(i)->setCheckState(Qt::Checked);
            }
            d->btnConfirma->click();
        });
    };
    escolhe({QStringLiteral("MATRIZ")});
    f.btnAdicionarFilial->click();
    // QStringList compares order as well as content, so this fixes both which branches are offered
    // and that FILIAL PRAIA comes before MATRIZ.
    EXPECT_EQ(oferecidos, (QStringList{QStringLiteral("FILIAL PRAIA"), QStringLiteral("MATRIZ")}));
    EXPECT_EQ(textos(f.lsvFiliais), QStringList{QStringLiteral("MATRIZ")});
    EXPECT_EQ(textos(f.lsvFiliais, 1), QStringList{QStringLiteral("ADM CENTRO")});
    escolhe({QStringLiteral("FILIAL PRAIA")});
    f.btnAdicionarFilial->click();
    // MATRIZ was linked a moment ago and is therefore no longer offered to this script.
    EXPECT_EQ(oferecidos, QStringList{QStringLiteral("FILIAL PRAIA")});
    EXPECT_EQ(textos(f.lsvFiliais), (QStringList{QStringLiteral("FILIAL PRAIA"), QStringLiteral("MATRIZ")}));

    // No box is ticked at this point; removal goes by the check boxes, not by the current row.
    f.btnRemoverFilial->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Marque na lista as filiais a serem removidas."));
    // Row 0 is FILIAL PRAIA: it was linked after MATRIZ but is listed before it. MATRIZ must be
    // what remains.
    f.lsvFiliais->topLevelItem(0)->setCheckState(0, Qt::Checked);
    f.btnRemoverFilial->click();
    EXPECT_EQ(textos(f.lsvFiliais), QStringList{QStringLiteral("MATRIZ")});

    // A second, deactivated script may use the same branch.
    f.PGC->setCurrentIndex(0);
    const int sul = novoScript(f, QStringLiteral("SCRIPT SUL"), true);
    // Strictly greater, not just above zero, so that reading back the first script's key would
    // fail too.
    ASSERT_GT(sul, norte);
    f.pgcDados->setCurrentWidget(f.tbsFiliais);
    escolhe({QStringLiteral("MATRIZ")});
    f.btnAdicionarFilial->click();
    EXPECT_EQ(oferecidos, (QStringList{QStringLiteral("FILIAL PRAIA"), QStringLiteral("MATRIZ")}));
    // One link to MATRIZ from each script. The first script's other link, to FILIAL PRAIA, was
    // removed above.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgScriptFilial where idFilial = 1")), 2);

    // `por` is the index in cmbLocalizaPor: 1 searches by branch, 0 by script name. `nomes` gives
    // the scripts expected, in order. The lower-case texts show that case is ignored, and "sul"
    // finding SCRIPT SUL shows that part of a name is enough.
    struct Caso {
        int por;
        const char *texto;
        QStringList nomes;
    };
    for (const Caso &c : {Caso{1, "matriz", {QStringLiteral("SCRIPT NORTE"), QStringLiteral("SCRIPT SUL")}},
                          Caso{1, "INEXISTENTE", {}}, Caso{0, "sul", {QStringLiteral("SCRIPT SUL")}}}) {
        f.cmbLocalizaPor->setCurrentIndex(c.por);
        f.EdtTextoLocaliza->setText(QString::fromUtf8(c.texto));
        f.BtnLocaliza->click();
        QStringList nomes;
        // An empty result is at eof straight away, so the unknown branch leaves `nomes` empty.
        // Inside the loop a name has just been appended, which makes nomes.last() valid.
        for (f.QRY.first(); !f.QRY.eof(); f.QRY.next()) {
            nomes << f.QRY.fieldByName(QStringLiteral("nmScript")).asString();
            EXPECT_EQ(f.QRY.fieldByName(QStringLiteral("dsDesativado")).asString(),
                      nomes.last() == QStringLiteral("SCRIPT SUL") ? QStringLiteral("Sim") : QStringLiteral("Não"));
        }
        EXPECT_EQ(nomes, c.nomes) << c.texto;
    }
}

// The script's writes check the buttons' codes on the server.
TEST_F(Cadastros, ScriptCodigosNoServidor)
{
    // This user holds the two listed codes, and the procedure is called directly, so the refusal
    // must come from the server and not from a disabled button.
    entraComo(9203, QStringLiteral("sembotao"), {109000246, 109000248});
    db::StoredProc sp(QStringLiteral("SPItbgPerguntas"), &dm->ADOConnection1);
    // The last two values are output parameters and go in empty. The refusal is expected as an
    // exception, not as a value to be read from Retorno.
    EXPECT_THROW(sp.executa({{QStringLiteral("nmPergunta"), QStringLiteral("Texto")},
                             {QStringLiteral("flAberta"), true},
                             {QStringLiteral("idPergunta"), QVariant(), db::ParamDir::Out},
                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}}),
                 db::ProcedimentoRecusado);
    // No script is made in this test, so the whole table can be counted: a refused call must leave
    // no message behind.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgPerguntas")), 0);
}

// A blank name is refused on the screen; a status saves its four flags, lists them as "Sim"/"Não"; the fixed
// statuses are not deleted, a new one is.
TEST_F(Cadastros, StatusPosVenda)
{
    TfrmCadStatusPosVenda f;
    f.show();
    f.tbtInclui->click();
    f.EdtNmStatus->setText(QStringLiteral("   "));
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Informe o Nome do Status"));
    // After the refusal the screen is still including, so the name can be corrected and saved
    // without pressing tbtInclui again, as the next lines do.
    EXPECT_EQ(f.GetOp(), TOperacao::i);
    f.EdtNmStatus->setText(QStringLiteral("RETORNAR LIGAÇÃO"));
    f.chkPresencial->setChecked(true);
    f.chkNaoAuditagem->setChecked(true);
    f.tbtGrava->click();
    const int novo = f.ChaveID;
    ASSERT_GT(novo, 10) << msgs.texts().join('\n').toStdString();
    // Two flags were ticked and two left alone, and the query names all four, so two swapped flags
    // would give 0. In SQL "not" applied to null is not true, so the unticked ones must be stored
    // as false, not as null.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVendaStatus where idPosVendaStatus = %1 and flPresencialConfirmar"
                                   " and flNaoPermiteAuditagemSolicitacaoUsuario and not flPermiteAuditaApp"
                                   " and not flContabilizaComoAuditado").arg(novo)), 1);
    // After the save the query holds just the new record, so fieldByName below reads that one
    // without a search.
    ASSERT_EQ(f.QRY.recordCount(), 1);
    EXPECT_EQ(f.QRY.fieldByName(QStringLiteral("flPresencialConfirmar_txt")).asString(), QStringLiteral("Sim"));
    EXPECT_EQ(f.QRY.fieldByName(QStringLiteral("flPermiteAuditaApp_txt")).asString(), QStringLiteral("Não"));

    // The search must leave a single row, because the delete button acts on the current record.
    // Here that is status 1, which has to survive.
    f.EdtTextoLocaliza->setText(QStringLiteral("AUDITADO"));
    f.BtnLocaliza->click();
    ASSERT_EQ(f.QRY.recordCount(), 1);
    f.tbtExclui->click();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVendaStatus where idPosVendaStatus = 1")), 1);
    // Part of the name is enough to find the status saved above, and this time the delete must go
    // through.
    f.EdtTextoLocaliza->setText(QStringLiteral("RETORNAR"));
    f.BtnLocaliza->click();
    f.tbtExclui->click();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from comPosVendaStatus where idPosVendaStatus = %1").arg(novo)), 0);
}

// An operator's goal from 01/03 to 31/03: a period sharing a day with it is refused, on include and on alter;
// the operators are listed once each; the regionals are written with "&Gravar".
TEST_F(Cadastros, MetasDosOperadores)
{
    TfrmCadMetaUsuarioTelemarketing f;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Metas Por Operador(a) de TeleMarketing"));
    // Fills and saves one goal. When the screen is not altering, it presses tbtInclui and picks
    // the operator by key; when it is altering, `operador` is ignored and just the dates and the
    // amount are typed. The dates are text, so impossible ones can be tried as well.
    auto grava = [&f](int operador, const char *inicio, const char *fim, int qtd = 100) {
        if (f.GetOp() != TOperacao::u) {
            f.tbtInclui->click();
            f.cbbUsuario->setCurrentIndex(ui::RetornaIndexComboBox(f.cbbUsuario, operador));
        }
        f.edtDtInicio->setText(QString::fromLatin1(inicio));
        f.edtDtFim->setText(QString::fromLatin1(fim));
        f.edtQtd->setValor(qtd);
        f.tbtGrava->click();
    };
    // Including fills the combo of operators. Its item 0 is not an operator, so the count starts
    // at 1.
    f.tbtInclui->click();
    QStringList operadores;
    for (int i = 1; i < f.cbbUsuario->count(); ++i)
        operadores << f.cbbUsuario->itemText(i);
    EXPECT_EQ(operadores.size(), 2) << operadores.join(", ").toStdString();
    // Leaves include mode, since `grava` presses tbtInclui itself.
    f.tbtCancela->click();

    grava(9201, "01/03/2026", "31/03/2026");
    const int marco = f.ChaveID;
    ASSERT_GT(marco, 0) << msgs.texts().join('\n').toStdString();

    // A null `mensagem` stands for the overlap message in `intervalo`, which two of the cases
    // share.
    struct Caso {
        const char *nome, *inicio, *fim;
        int qtd;
        bool grava;
        const char *mensagem;
    };
    const QString intervalo = QStringLiteral("Intervalo de Data Já Cadastrada Pro Usuário Informado!");
    // The stored goal runs from 01/03 to 31/03. Starting on 31/03 shares one day with it and is
    // refused; starting on 01/04 shares none and is saved. The zero goal and the faulty dates lie
    // outside March, so that an overlap cannot be the reason for their refusal. The saved case
    // stays last, because the key read after the loop is its own.
    for (const Caso &c : {Caso{"começa no último dia", "31/03/2026", "15/04/2026", 100, false, nullptr},
                          Caso{"cobre o início", "15/02/2026", "15/03/2026", 100, false, nullptr},
                          Caso{"meta zero", "01/05/2026", "31/05/2026", 0, false, "A meta Não pode Ser ZERO!"},
                          Caso{"fim antes do início", "10/05/2026", "01/05/2026", 10, false,
                               "A data final Não Pode Ser menor que a Data Inicial."},
                          Caso{"data inválida", "31/02/2026", "01/05/2026", 10, false, "A data inicial digitada é inválida."},
                          Caso{"mês seguinte", "01/04/2026", "30/04/2026", 100, true, nullptr}}) {
        // Cleared so that msgs.last() belongs to this case and not to the one before.
        msgs.clear();
        const int antes = conta(QStringLiteral("select count(*) from tmktMetaUsuario"));
        grava(9201, c.inicio, c.fim, c.qtd);
        EXPECT_EQ(conta(QStringLiteral("select count(*) from tmktMetaUsuario")), antes + (c.grava ? 1 : 0)) << c.nome;
        if (!c.grava) {
            EXPECT_TRUE(msgs.last().contains(c.mensagem ? QString::fromUtf8(c.mensagem) : intervalo))
                << c.nome << ": " << msgs.last().toStdString();
            // A refused goal leaves the screen including; cancelling lets the next case start from
            // a fresh record.
            f.tbtCancela->click();
        }
    }
    // The key of the last case, the one that was saved. It must differ from March's, which shows
    // that a new record was made.
    const int abril = f.ChaveID;
    EXPECT_NE(abril, marco);
    // Another operator may share the period.
    grava(9202, "01/03/2026", "31/03/2026");
    // These are the very dates of the first operator's March goal, so overlap is judged per
    // operator.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tmktMetaUsuario where idUsuarioTelemarketing = 9202")), 1);

    // Altering April into March is refused; within April it is saved.
    f.EdtTextoLocaliza->setText(QStringLiteral("opera"));
    f.BtnLocaliza->click();
    // The dataset is moved to April's goal, then the grid's current row is brought to the same
    // record, so that tbtAltera opens that goal and not another one from the search.
    ASSERT_TRUE(f.QRY.locate(QStringLiteral("idRegistro"), abril));
    f.dbg->setCurrentIndex(f.dbg->model()->index(f.QRY.recNo(), 0));
    f.dbg->syncCurrentRow();
    f.tbtAltera->click();
    ASSERT_EQ(f.GetOp(), TOperacao::u);
    // The operator of a saved goal cannot be changed, which is why `grava` leaves the combo alone
    // when altering.
    EXPECT_FALSE(f.cbbUsuario->isEnabled());
    // 30/03 and 31/03 still belong to March's goal. The refusal keeps the screen altering, and the
    // next call depends on that to save the same record.
    grava(9201, "30/03/2026", "30/04/2026");
    EXPECT_TRUE(msgs.last().contains(intervalo)) << msgs.last().toStdString();
    // 02/04 to 29/04 lies inside this goal's own stored period of 01/04 to 30/04, so the overlap
    // check must leave out the record being altered.
    grava(9201, "02/04/2026", "29/04/2026", 80);
    // 02/04 must be stored as 2 April; read month first it would be 4 February.
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tmktMetaUsuario where idRegistro = %1 and QtdMeta = 80"
                                   " and dtInicio = '2026-04-02'").arg(abril)), 1) << msgs.last().toStdString();

    // Regionals: only the active ones are offered, the links follow the checks after "&Gravar".
    f.pgcDados->setCurrentWidget(f.tbsRegionais);
    // The list starts with the linked regionals, and this goal has none until the box is clicked.
    EXPECT_EQ(f.lsvRegionais->topLevelItemCount(), 0);
    // click() emits clicked as a user's click does; setChecked would not run a handler tied to
    // that signal.
    f.chkExibirTodos->click();
    EXPECT_EQ(textos(f.lsvRegionais), (QStringList{QStringLiteral("REGIONAL NORTE"), QStringLiteral("REGIONAL SUL")}));
    f.chkMarcarTodos->click();
    f.btnGravar->click();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tmktUsuarioRegional where idRegistro = %1").arg(abril)), 2);
    // Saving goes back to the view of linked regionals. Both are linked, so two rows remain with
    // the box off.
    EXPECT_FALSE(f.chkExibirTodos->isChecked());
    ASSERT_EQ(f.lsvRegionais->topLevelItemCount(), 2);
    // Row 0 is REGIONAL NORTE. Unticking it changes the database when btnGravar is pressed, and
    // the row then leaves the list because its link is gone.
    f.lsvRegionais->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    f.btnGravar->click();
    EXPECT_EQ(textos(f.lsvRegionais), QStringList{QStringLiteral("REGIONAL SUL")});
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tmktUsuarioRegional where idRegistro = %1").arg(abril)), 1);
}

// An address is required; one without a regional is saved with a null regional and listed with an empty one.
TEST_F(Cadastros, ContatosDeEmail)
{
    TfrmCadContatosEmailAtendimentoPosServico f;
    f.show();
    f.tbtInclui->click();
    f.tbtGrava->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Digite o e-mail a ser cadastrado."));
    // Three items: the placeholder and two regionals. The placeholder, left chosen, is what the
    // save below turns into a null regional.
    EXPECT_EQ(f.CmbRegional->itemText(0), QStringLiteral("-- REGIONAL --"));
    EXPECT_EQ(f.CmbRegional->count(), 3);
    f.edtEmail->setText(QStringLiteral("posservico@tavoro.com.br"));
    f.tbtGrava->click();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgEmailScript where dsEmail = 'posservico@tavoro.com.br'"
                                   " and idRegional is null")), 1) << msgs.texts().join('\n').toStdString();
    // A contact without a regional must still be listed; a query that dropped unmatched rows would
    // give 0 here.
    ASSERT_EQ(f.QRY.recordCount(), 1);
    EXPECT_EQ(f.QRY.fieldByName(QStringLiteral("nmRegional")).asString(), QString());

    f.tbtAltera->click();
    // 2 is the regional's key, not a position in the combo; RetornaIndexComboBox finds the item
    // that carries it.
    f.CmbRegional->setCurrentIndex(ui::RetornaIndexComboBox(f.CmbRegional, 2));
    f.tbtGrava->click();
    // Reads the stored key itself rather than a count. No filter is needed, as the table holds
    // this one contact.
    EXPECT_EQ(conta(QStringLiteral("select idRegional from tbgEmailScript")), 2);
    // The address does not contain "sul", so a hit with this choice must come from the regional's
    // name.
    f.cmbLocalizaPor->setCurrentIndex(1);
    f.EdtTextoLocaliza->setText(QStringLiteral("sul"));
    f.BtnLocaliza->click();
    EXPECT_EQ(f.QRY.recordCount(), 1);
}
