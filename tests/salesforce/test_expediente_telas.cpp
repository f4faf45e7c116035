// The working-hours and employee screens through their widgets.
#include "tests/salesforce/FixtureExpediente.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"

#include "core/frmEscolherItens.h"
#include "core/report/Report.h"
#include "core/ui/MessageSink.h"
#include "salesforce/telas/frmAtendimentotempoExtraExpediente.h"
#include "salesforce/telas/frmAtualizaContatoFuncionario.h"
#include "salesforce/telas/frmCadBannerApp.h"
#include "salesforce/telas/frmCadHorarioDeTrabalho.h"
#include "salesforce/telas/frmContatosFuncionario.h"
#include "salesforce/telas/frmHorarioFuncionario.h"
#include "salesforce/telas/frmImpHorarioTrabalho.h"
#include "salesforce/telas/frmImpHorarioTrabalhoFuncionario.h"
#include "salesforce/telas/frmImpSolicitacaoHoraExtra.h"
#include "salesforce/telas/frmInformaBanner.h"
#include "salesforce/telas/frmLiberacaoFuncionarioPre.h"
#include "salesforce/telas/frmMonitoramentoTempoExtraExpediente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::MessageRecorder;
using testsupport::NoSeletor;
using testsupport::QuandoModal;

namespace {
// Picks the entry whose stored data is chave, as a user would. Qt emits activated only on user
// interaction, not from setCurrentIndex, so the signal is emitted by hand for the slots that
// listen to it. A missing key fails the test here, but ASSERT leaves only this helper, and the
// calling test runs on with the old choice.
void escolhe(QComboBox *c, int chave)
{
    const int i = c->findData(chave);
    ASSERT_GE(i, 0) << chave;
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// Makes the row both current and selected, so a screen that reads either one finds it. The row
// must exist: topLevelItem gives null out of range and setSelected would dereference it, which is
// why the tests check the row count beforehand.
QTreeWidgetItem *seleciona(QTreeWidget *l, int linha)
{
    QTreeWidgetItem *it = l->topLevelItem(linha);
    l->setCurrentItem(it);
    it->setSelected(true);
    return it;
}
} // namespace

// A fixture name of its own keeps these tests in a separate suite, so a test name such as
// ContatosDoFuncionario can also be used by the server tests.
class TelasExpediente : public testsupport::FixtureExpediente {};

// The schedule registry: Monday to Friday 08:00-18:00 saved with the weekend stored "00:00"; an end before
// the start and a blank or impossible start are refused on the day's field; a day's box enables its own
// fields only; job titles are linked through the picker and removed.
TEST_F(TelasExpediente, CadastroDeHorario)
{
    MessageRecorder msgs;
    msgs.answers = {mrYes};
    TfrmCadHorarioDeTrabalho f;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadastro de Horário de Expediente"));
    f.tbtInclui->click();
    ASSERT_EQ(f.GetOp(), TOperacao::i);
    EXPECT_TRUE(f.chkAtivo->isChecked());
    EXPECT_FALSE(f.edtInicio[0]->isEnabled());
    // Day indexes start at Monday = 0, so 2 is Wednesday. Its neighbours 1 and 3 are checked next,
    // to catch a box tied to the wrong day's fields.
    f.chkDia[2]->setChecked(true);
    EXPECT_TRUE(f.edtInicio[2]->isEnabled() && f.edtFim[2]->isEnabled());
    EXPECT_FALSE(f.edtInicio[1]->isEnabled() || f.edtInicio[3]->isEnabled());
    f.edtDescricao->setText(QStringLiteral("NOVO HORÁRIO"));
    // Monday to Friday are filled; indexes 5 and 6, the weekend, stay unchecked and untouched, and
    // the row read back after saving shows them as 00:00.
    for (int d = 0; d < 5; ++d) {
        f.chkDia[d]->setChecked(true);
        f.edtInicio[d]->setText(QStringLiteral("08:00"));
        f.edtFim[d]->setText(QStringLiteral("18:00"));
    }

    const struct {
        const char *ini, *fim, *mensagem;
        int campo;
    } recusas[] = {
        {"18:00", "08:00", "O horário Final não pode ser menor que o Inicial.", 2},
        {"", "18:00", "Digite um horário inicial válido.", 1},
        {"25:00", "18:00", "Digite um horário inicial válido.", 1},
    };
    // Each case changes Monday only and must give exactly one message. The form stays in insert
    // mode after a refusal, so the next case reuses it without a new click on tbtInclui. In
    // 25:00-18:00 the end is also below the start, yet the message is about the invalid start:
    // validity is checked before the order of the two times.
    for (const auto &r : recusas) {
        msgs.clear();
        f.edtInicio[0]->setText(QString::fromLatin1(r.ini));
        f.edtFim[0]->setText(QString::fromLatin1(r.fim));
        f.tbtGrava->click();
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(r.mensagem)}) << r.ini << "-" << r.fim;
        EXPECT_EQ(f.GetOp(), TOperacao::i);
    }
    // The text of the last refusal is still recorded; without this clear the check for an empty
    // list after the good save would fail.
    msgs.clear();
    f.edtInicio[0]->setText(QStringLiteral("08:00"));
    f.edtFim[0]->setText(QStringLiteral("18:00"));
    f.tbtGrava->click();
    ASSERT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('\n').toStdString();
    ASSERT_GT(f.ChaveID, 0);
    // 901 is the schedule that exists before the test, so another key shows that a new row was
    // inserted. The job title steps below use this key as well.
    ASSERT_NE(f.ChaveID, 901);
    // PostgreSQL's concat_ws writes a true boolean as "t" and skips nulls. A time stored as null
    // would therefore shorten the text and fail the comparison, rather than pass as blank.
    EXPECT_EQ(texto(QStringLiteral("select concat_ws(' ', flAtivo, dsHoraIniSegunda, dsHoraFimSexta, dsHoraIniSabado, dsHoraFimDomingo)"
                                   " from tbgHorarioDeTrabalho where idHorarioDeTrabalho = %1").arg(f.ChaveID)).toStdString(),
              "t 08:00 18:00 00:00 00:00");

    // Job titles: the picker offers only the titles not yet linked, a title without its registered name by
    // its own name; removal asks first.
    sql("update dbFolha.folCargo set nmCtps = ' ' where idCargo = 7");
    f.pgcDados->setCurrentWidget(f.tbsCargos);
    // The handler is registered before the click because the picker is modal: the click on
    // btnIncluirCargo returns only after the picker has closed.
    NoSeletor<TfrmEscolherItens>([](TfrmEscolherItens *e) {
        ASSERT_EQ(e->lsvItens->topLevelItemCount(), 2);
        // VENDEDOR is title 7, whose nmCtps was just set to a single space. A name made of blanks
        // must count as missing, or this row would show empty.
        EXPECT_EQ(e->lsvItens->topLevelItem(1)->text(0), QStringLiteral("VENDEDOR"));
        for (int i = 0; i < 2; ++i)
            e->lsvItens->topLevelItem(i)->setCheckState(0, Qt::Checked);
        e->btnOK->click();
    });
    f.btnIncluirCargo->click();
    ASSERT_EQ(f.lsvCargos->topLevelItemCount(), 2);
    EXPECT_EQ(f.lsvCargos->topLevelItem(0)->text(0), QStringLiteral("OPERADOR DE CAIXA"));
    // Both titles are linked by now, so the picker opens with nothing left to offer.
    NoSeletor<TfrmEscolherItens>([](TfrmEscolherItens *e) { EXPECT_EQ(e->lsvItens->topLevelItemCount(), 0); });
    f.btnIncluirCargo->click();
    msgs.clear();
    // Nothing is ticked yet, so the click ends in this one message and no confirmation is asked.
    f.btnExcluirCargo->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Selecione pelo menos um cargo para excluir.")});
    msgs.answers = {mrYes};
    // The tick, not the selection, marks a title for removal. One of the two is ticked, so one
    // link must remain both in the table and in the list.
    f.lsvCargos->topLevelItem(0)->setCheckState(0, Qt::Checked);
    f.btnExcluirCargo->click();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgHorarioDeTrabalhoCargo where idHorarioDeTrabalho = %1").arg(f.ChaveID)), 1);
    EXPECT_EQ(f.lsvCargos->topLevelItemCount(), 1);
}

// An employee's schedule: each employee of the user's branches once; the memo lists the working days; a
// schedule defined 23 hours ago is kept with the message; otherwise it is saved.
TEST_F(TelasExpediente, HorarioDoFuncionario)
{
    sql("update dbFolha.folFuncionario set idHorarioDeTrabalho = 901, dtDefinicaoHorarioDeTrabalho = localtimestamp - interval '23 hours'"
        " where idFuncionario = 60");
    MessageRecorder msgs;
    TfrmHorarioFuncionario f;
    // The form lives on the stack. With WA_DeleteOnClose set, Qt would call delete on it when it
    // closes, so the attribute is turned off here and in the tests below.
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    QStringList nomes;
    for (int i = 0; i < f.cmbFuncionario->count(); ++i)
        nomes << f.cmbFuncionario->itemText(i);
    // Entry 0 is the prompt, and pressing OK while it is current gives the message checked next.
    // Employee 62, who works outside the user's branches, must not be in the list.
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("-- SELECIONE UM FUNCIONÁRIO --"), QStringLiteral("ANA VENDEDORA"),
                                  QStringLiteral("BRUNO CAIXA")}));
    f.btnOK->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Selecione um funcionário.")});

    escolhe(f.cmbFuncionario, 60);
    // Two entries: key 0 for no schedule, and 901, COMERCIAL. Schedule 902 is not offered to
    // employee 60, just as the server refuses it for him.
    EXPECT_EQ(f.cmbHorario->count(), 2);
    EXPECT_EQ(f.cmbHorario->currentText(), QStringLiteral("COMERCIAL"));
    // Saturday and Sunday are not working days of this schedule and get no line. The exact size
    // also rules out a trailing newline, which split would turn into a sixth, empty part.
    const QStringList linhas = f.mmoHorarios->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(linhas.size(), 5);
    EXPECT_EQ(linhas.first(), QStringLiteral("Segunda, de 08:00 até 18:00"));
    EXPECT_EQ(linhas.last(), QStringLiteral("Sexta, de 08:00 até 18:00"));

    msgs.clear();
    // Taking the schedule away counts as a change too: with key 0 chosen the 24-hour rule still
    // refuses, and 901 stays in the table.
    escolhe(f.cmbHorario, 0);
    EXPECT_TRUE(f.mmoHorarios->toPlainText().isEmpty());
    f.btnOK->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Horário definido a menos de 24h, tente novamente após esse período.")});
    EXPECT_EQ(conta("select idHorarioDeTrabalho from dbFolha.folFuncionario where idFuncionario = 60"), 901);

    sql("update dbFolha.folFuncionario set dtDefinicaoHorarioDeTrabalho = localtimestamp - interval '25 hours' where idFuncionario = 60");
    // The row was changed directly in the database, so the employee list is filled again and both
    // choices are repeated; the save then starts from the new moment, 25 hours ago, one hour past
    // the limit.
    f.MontaFuncionarios();
    escolhe(f.cmbFuncionario, 60);
    escolhe(f.cmbHorario, 0);
    msgs.clear();
    f.btnOK->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Operação concluída!")});
    // Key 0 on the screen is stored as null, not as 0. After the save the employee stays chosen
    // and the schedule combo stands on its first entry.
    EXPECT_TRUE(ownerValue("select idHorarioDeTrabalho from dbFolha.folFuncionario where idFuncionario = 60").isNull());
    EXPECT_EQ(ui::CbbChave(f.cmbFuncionario), 60);
    EXPECT_EQ(f.cmbHorario->currentIndex(), 0);
}

// The monitor: an approved request is not attended; an open one is approved in the dialog and leaves the
// open list; the user's own request is refused with the server's reason.
TEST_F(TelasExpediente, MonitorEAtendimento)
{
    const int aberta = solicitacao(QStringLiteral("2026-03-10 19:00"));
    solicitacao(QStringLiteral("2026-03-10 20:00"), 3);
    // This request belongs to 9001, the session's user. No idStatus is given, so the column's
    // default applies, and the request appears among the open ones below.
    sql(QStringLiteral("insert into tbgSolicitacaoHoraExtra (tempoSolicitado, idUsuarioSolicita, idFilialSolicita, dsJustificativa)"
                       " values ('2026-03-10 21:00', 9001, 1, 'a minha própria')"));
    // Fixed registration moments give the first column of the list a known text, 10/03/2026 17:50.
    sql("update tbgSolicitacaoHoraExtra set dtRegistro = '2026-03-10 17:50'");
    MessageRecorder msgs;
    TfrmMonitoramentoTempoExtraExpediente f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    const QDateTime servidor = Local->dtServidor;
    // The screen takes its opening month from this shared clock, so it is set to 20 March 2026
    // while the form opens, which brings the March requests into the first list. The real value is
    // put back at once because Local outlives this test.
    Local->dtServidor = QDateTime(QDate(2026, 3, 20), QTime(8, 0));
    f.show();
    Local->dtServidor = servidor;
    // It opens listing the month's open requests, without "Atualizar Lista".
    EXPECT_EQ(f.LSV->topLevelItemCount(), 2);
    EXPECT_EQ(f.cbbFilial->count(), 2);
    // Both bounds are the same date, yet the requests of that evening are found: the end date
    // counts as a whole day, not as its midnight.
    f.edtDataIni->setText(QStringLiteral("10/03/2026"));
    f.edtDataFim->setText(QStringLiteral("10/03/2026"));
    escolhe(f.cbbStatus, 3);
    f.btnAtualizar->click();
    ASSERT_EQ(f.LSV->topLevelItemCount(), 1);
    seleciona(f.LSV, 0);
    // No dialog handler is registered here, as the refusal comes before the attendance dialog
    // opens.
    f.btnAtender->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Somente Solicitações Aberta podem ser Atendida!")});

    // Status 1 brings two rows: row 0 is the 19:00 request of the other user, row 1 is the 21:00
    // request of the session's own user. The selections below rely on this order.
    escolhe(f.cbbStatus, 1);
    f.btnAtualizar->click();
    ASSERT_EQ(f.LSV->topLevelItemCount(), 2);
    EXPECT_EQ(f.LSV->topLevelItem(0)->text(0), QStringLiteral("10/03/2026 17:50"));
    EXPECT_EQ(f.LSV->topLevelItem(0)->text(1), QStringLiteral("19:00"));
    // The user's own request: refused with the reason, the dialog stays.
    msgs.clear();
    msgs.answers = {mrYes};
    QuandoModal([](QWidget *w) {
        auto *d = qobject_cast<TfrmAtendimentotempoExtraExpediente *>(w);
        ASSERT_TRUE(d);
        d->btnAprovar->click();
        EXPECT_TRUE(d->isVisible());
        // A refused approval leaves the dialog open, so the handler closes it itself; otherwise
        // the click on btnAtender would never return.
        d->reject();
    });
    seleciona(f.LSV, 1);
    f.btnAtender->click();
    // Entry 0 is the confirmation question and entry 1 the error, made of the screen's own text
    // and the server's reason. value() gives an empty string when the entry is missing, so the
    // check fails without an index out of range.
    EXPECT_EQ(msgs.texts().value(1), QStringLiteral("erro ao Liberar!\r\rNão é permitido atender a própria solicitação de tempo extra."));

    msgs.clear();
    msgs.answers = {mrYes};
    QuandoModal([](QWidget *w) {
        auto *d = qobject_cast<TfrmAtendimentotempoExtraExpediente *>(w);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->edtFuncionario->text(), QStringLiteral("PEDRO PEDINTE"));
        EXPECT_EQ(d->edtTempoSolicitado->text(), QStringLiteral("19:00"));
        // No reject() follows this time: a successful approval closes the dialog by itself.
        d->btnAprovar->click();
    });
    seleciona(f.LSV, 0);
    f.btnAtender->click();
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("Deseja Mesmo Aprovar o Tempo Extra"), QStringLiteral("Tempo Extra Liberado com Sucesso!")}));
    EXPECT_EQ(conta(QStringLiteral("select idStatus from tbgSolicitacaoHoraExtra where idSolicitacao = %1").arg(aberta)), 3);
    // The approved row is gone without a click on btnAtualizar, so the screen reloads the list
    // after the dialog. The user's own request is the one left.
    EXPECT_EQ(f.LSV->topLevelItemCount(), 1);
}

// Releases: the employees of the user's branches are offered; a second release of one employee and an end
// before the start are refused; a release is removed.
TEST_F(TelasExpediente, LiberacaoDeFuncionarios)
{
    MessageRecorder msgs;
    TfrmLiberacaoFuncionarioPre f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    EXPECT_EQ(f.cbbFuncionario->count(), 3);
    EXPECT_EQ(f.cbbFuncionario->itemText(1), QStringLiteral("ANA VENDEDORA - VENDEDOR"));
    escolhe(f.cbbFuncionario, 60);
    f.edtInicio->setText(QStringLiteral("01/03/2026"));
    f.edtFim->setText(QStringLiteral("31/03/2026"));
    f.btnIncluir->click();
    // The same values are sent twice on purpose: the first click releases the employee, the second
    // meets the existing release.
    f.btnIncluir->click();
    // The start is still 01/03/2026, so this end falls one day before it. Employee 61 has no
    // release yet, which keeps the duplicate refusal from hiding the one about the dates.
    f.edtFim->setText(QStringLiteral("28/02/2026"));
    escolhe(f.cbbFuncionario, 61);
    f.btnIncluir->click();
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("Funcionário Liberado!"),
                                         QStringLiteral("Este Funcionário Já se Encontra na Lista de Liberados!\rRemova o Registro Anterior para Incluir Novamente."),
                                         QStringLiteral("A data final não pode ser menor que a inicial!")}));
    ASSERT_EQ(f.lsvFuncionarios->topLevelItemCount(), 1);
    EXPECT_EQ(f.lsvFuncionarios->topLevelItem(0)->text(1) + QLatin1Char(' ') + f.lsvFuncionarios->topLevelItem(0)->text(2),
              QStringLiteral("01/03/2026 31/03/2026"));
    msgs.clear();
    seleciona(f.lsvFuncionarios, 0);
    f.btnRemover->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Funcionário Removido!")});
    EXPECT_EQ(f.lsvFuncionarios->topLevelItemCount(), 0);
}

// Contacts: the search binds the typed text and covers the user's branches; the first save creates, the
// next updates; an empty main mobile is refused.
TEST_F(TelasExpediente, ContatosDoFuncionario)
{
    MessageRecorder msgs;
    TfrmAtualizaContatoFuncionario f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    // A percent sign must be searched as plain text. Taken as a LIKE wildcard it would list both
    // employees instead of none.
    f.edtLocaliza->setText(QStringLiteral("%"));
    f.btnLocaliza->click();
    EXPECT_EQ(f.lsvFuncionario->topLevelItemCount(), 0);
    // The names are stored in capitals and BRUNO CAIXA has the letter only in his surname, so the
    // search ignores case and matches inside the name.
    f.edtLocaliza->setText(QStringLiteral("a"));
    f.btnLocaliza->click();
    ASSERT_EQ(f.lsvFuncionario->topLevelItemCount(), 2) << "the other branch's employee is not found";
    // Opens the contact dialog on the first row, types the two numbers and saves. The handler is
    // set before lsvFuncionarioDblClick because that call blocks while the dialog is open. A
    // refused save leaves the dialog visible, and then it is cancelled so that the call can
    // return.
    auto grava = [&](const QString &sms, const QString &fixo) {
        QuandoModal([sms, fixo](QWidget *w) {
            auto *d = qobject_cast<TfrmContatosFuncionario *>(w);
            ASSERT_TRUE(d);
            d->edtFoneSMS->setText(sms);
            d->EdtCdTelefones->setText(fixo);
            d->btnGravar->click();
            if (d->isVisible())
                d->btnCancelar->click();
        });
        seleciona(f.lsvFuncionario, 0);
        f.lsvFuncionarioDblClick();
    };
    grava(QString(), QString());
    grava(QStringLiteral("62991112222"), QString());
    grava(QStringLiteral("62993334444"), QStringLiteral("3212-0000"));
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("Informe o Telefone principal"), QStringLiteral("Contatos SALVO com Sucesso!"),
                                         QStringLiteral("Contatos ALTERADO com Sucesso!")}));
    // The count has no where clause: a single row in the whole table proves that the second save
    // updated the first one's row instead of adding another.
    EXPECT_EQ(texto("select count(*) || ' ' || max(cdFoneSMS) || ' ' || max(cdFoneFixo) from dbFolha.folFuncionarioComplemento"),
              QStringLiteral("1 62993334444 3212-0000"));
    // The list shows the new mobile without another search.
    EXPECT_EQ(f.lsvFuncionario->topLevelItem(0)->text(3), QStringLiteral("62993334444"));
}

// Banners: a 300-character address is listed at 250; the dialog needs description and address; "Excluir"
// and "Editar" act by the clicked column, the other columns do nothing.
TEST_F(TelasExpediente, BannersDoApp)
{
    // A prefix of 20 characters and 280 letters make 300. The list shows 250 of them while the
    // table holds 300, so the cut affects the display alone.
    const QString url = QStringLiteral("https://app.example/") + QString(280, QLatin1Char('b'));
    MessageRecorder msgs;
    TfrmCadBannerApp f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    QuandoModal([url](QWidget *w) {
        auto *d = qobject_cast<TfrmInformaBanner *>(w);
        ASSERT_TRUE(d);
        d->edtDescricao->setText(QStringLiteral("Campanha"));
        d->btnIncluir->click();
        EXPECT_TRUE(d->isVisible());
        d->edtUrl->setText(url);
        // rbCartao is kind 2, as the stored row shows below.
        d->rbCartao->setChecked(true);
        d->btnIncluir->click();
    });
    f.btnNovo->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Informe a descrição e a URl do Banner!")});
    ASSERT_EQ(f.dbgrd2->rowCount(), 1);
    EXPECT_EQ(f.dbgrd2->item(0, 1)->text().size(), 250);
    EXPECT_EQ(texto("select length(urlBanner) || ' ' || tipoBanner from appBanner"), QStringLiteral("300 2"));

    msgs.clear();
    // The arguments are row and column. Columns 0 and 1 do nothing, 2 opens the banner for editing
    // and 3 deletes it after a question.
    f.dbgrd2CellClick(0, 0);
    f.dbgrd2CellClick(0, 1);
    EXPECT_TRUE(msgs.texts().isEmpty());
    QuandoModal([](QWidget *w) {
        auto *d = qobject_cast<TfrmInformaBanner *>(w);
        ASSERT_TRUE(d);
        // The dialog must load the stored kind. Only the description is changed here, so a form
        // that opened with its default choice could overwrite kind 2.
        EXPECT_TRUE(d->rbCartao->isChecked());
        d->edtDescricao->setText(QStringLiteral("Campanha nova"));
        d->btnIncluir->click();
    });
    f.dbgrd2CellClick(0, 2);
    EXPECT_EQ(texto("select dsBanner || ' ' || tipoBanner from appBanner"), QStringLiteral("Campanha nova 2"));
    msgs.answers = {mrNo};
    f.dbgrd2CellClick(0, 3);
    EXPECT_EQ(conta("select count(*) from appBanner"), 1);
    msgs.answers = {mrYes};
    f.dbgrd2CellClick(0, 3);
    EXPECT_EQ(conta("select count(*) from appBanner"), 0);
    EXPECT_EQ(f.dbgrd2->rowCount(), 0);
}

// The overtime report: dates are checked; the report gets its variables and the requests of the period.
TEST_F(TelasExpediente, RelatorioDeSolicitacoes)
{
    // The two requests lie 40 minutes apart on either side of midnight. A period ending 31/03 must
    // take the 23:30 one and leave out 00:10 of the next day.
    solicitacao(QStringLiteral("2026-03-31 23:30"));
    solicitacao(QStringLiteral("2026-04-01 00:10"));
    // Starts at -1 so that a viewer that was never called cannot be mistaken for a report without
    // pages. It receives the number of prepared pages, not of rows.
    int linhas = -1;
    QString periodo;
    // The hook replaces the preview window and is shared by the report screens. The lambda holds
    // references to this test's locals, so it must be reset to null before the test ends, or a
    // later report would write to variables that no longer exist.
    TfrmImpContratoPai::Visualizador() = [&](report::Report &r) {
        r.prepare();
        linhas = int(r.preparedPages().size());
        periodo = r.variable(QStringLiteral("Periodo")).toString();
    };
    MessageRecorder msgs;
    TfrmImpSolicitacaoHoraExtra f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    // February has no 31st, so the date is refused before the viewer runs.
    f.EdtDtIni->setText(QStringLiteral("31/02/2026"));
    f.btnVisualiza->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Informe a Data Inicial")});
    f.EdtDtIni->setText(QStringLiteral("01/03/2026"));
    f.EdtDtFim->setText(QStringLiteral("31/03/2026"));
    f.btnVisualiza->click();
    TfrmImpContratoPai::Visualizador() = nullptr;
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(f.QRY.recordCount(), 1);
    EXPECT_EQ(periodo, QStringLiteral("Período De: 01/03/2026 Até 31/03/2026"));
}

// The schedule reports render their templates with the screen's variables; "Apenas Horários Ativos"
// unchecked brings the inactive schedule; the employee report covers the user's branches.
TEST_F(TelasExpediente, RelatoriosDeHorarios)
{
    QStringList vistos;
    // One hook serves both report screens below. Each preview adds a line with its page count and
    // the two filter texts, in the order of the clicks.
    TfrmImpContratoPai::Visualizador() = [&](report::Report &r) {
        r.prepare();
        vistos << QString::number(r.preparedPages().size()) + QLatin1Char(' ') + r.variable(QStringLiteral("Horario")).toString() +
                      QLatin1Char(' ') + r.variable(QStringLiteral("Cargo")).toString();
    };
    MessageRecorder msgs;
    {
        TfrmImpHorarioTrabalho f;
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        f.show();
        f.btnVisualiza->click();
        EXPECT_EQ(f.QRY.recordCount(), 1);
        f.chbAtivo->setChecked(false);
        // Both schedules belong to title 7, so this filter removes neither; the second row comes
        // from the unticked box.
        escolhe(f.cmbCargo, 7);
        f.btnVisualiza->click();
        EXPECT_EQ(f.QRY.recordCount(), 2);
    }
    {
        TfrmImpHorarioTrabalhoFuncionario f;
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        f.show();
        EXPECT_EQ(f.cbbFuncionario->count(), 3) << "the two employees of the visible branch, each once";
        f.btnVisualiza->click();
        EXPECT_EQ(f.QRY.recordCount(), 2);
        EXPECT_EQ(f.QRY.fieldByName(QStringLiteral("dsHorarioDeTrabalho")).asString(), QStringLiteral("SEM HORÁRIO DEFINIDO"));
    }
    TfrmImpContratoPai::Visualizador() = nullptr;
    // The second line carries VENDEDOR because title 7 was chosen before that click, while the
    // schedule filter was left on its first entry throughout.
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("1 Horário: --TODOS OS HORÁRIOS Cargo: --TODOS OS CARGOS"),
                                   QStringLiteral("1 Horário: --TODOS OS HORÁRIOS Cargo: VENDEDOR"),
                                   QStringLiteral("1 Horário: --TODOS OS HORÁRIOS Cargo: --TODOS OS CARGOS")}));
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('\n').toStdString();
}
