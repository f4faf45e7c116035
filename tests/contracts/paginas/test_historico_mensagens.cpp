// The contract's history (events, booklets, service orders) and its message cards.
#include "tests/contracts/paginas/FixturePaginas.h"
#include "tests/support/Listas.h"
#include "contracts/form/dialogos/frmHistoricoContrato.h"
#include "contracts/form/dialogos/frmMensagensNOVO.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QThread>
#include <QTreeWidget>

using testsupport::PaginasContrato;
using testsupport::clicaTitulo;
using testsupport::coluna;

// Checks two windows that read the same events in different ways: the history, which merges
// events, booklets and service orders into one list, and the message window, which turns flagged
// events into cards. The shared data belongs to contract 501, plus one flagged event of contract
// 502 that must neither appear nor change. Tests set idContrato before show, and then read the
// rows or cards. Actions on the cards are followed through to cntEventoContrato, since a
// deactivated message loses its flag but keeps its row.
class HistoricoMensagens : public PaginasContrato {
protected:
    void SetUp() override
    {
        PaginasContrato::SetUp();
        entraComo(9001, QStringLiteral("atendente"), {102031000});
        // The raw literal passes the backslashes on untouched, and PostgreSQL's E'' string turns
        // \r\n into a real line break. The person's name ends in a space on purpose, and the
        // booklet's references are inserted out of order.
        sql(QStringLiteral(R"(
update tbgPessoa set nmPessoa = 'ANA ATENDENTE ' where idPessoa = 9001;
insert into cntEventoContrato (dtEvento, dsSuma, flAvisar, idTipoEvento, idContrato, idPessoa) values
    ('2024-01-10 08:00', E'Alterou o vencimento\r\npara o dia 10', false, 10, 501, 9001),
    ('2024-03-01 09:30', 'Ligar antes da visita', true, 23, 501, 9001),
    ('2024-04-02 10:00', 'Contrato com pendência de documento', true, 10, 501, 9001),
    ('2024-05-01 10:00', 'De outro contrato', true, 23, 502, 9001);
insert into cntCarne (idCarne, idContrato, dtImpresso, idPessoaImprime) values (31, 501, '2024-02-05 14:00', 9001);
insert into cntFaturaCarne (idCarne, cdReferencia) values (31, '02/2024'), (31, '11/2023'), (31, '12/2023'), (31, '01/2024');
insert into funOS (idOS, cdOS, dtOS, idContrato, idUsuarioCadastro) overriding system value
    values (41, 777, '2024-02-20 23:15', 501, 9001);
)"));
    }
};

TEST_F(HistoricoMensagens, HistoricoUneOsTresTiposDoMaisNovoAoMaisAntigo)
{
    auto *f = new TfrmHistoricoContrato;
    // Set by property name here and through the member in the empty case below; both come before
    // show.
    f->setProperty("idContrato", 501);
    f->show();
    // The window has no parent, so this pointer owns it and deletes it even when an assertion ends
    // the test early.
    std::unique_ptr<TfrmHistoricoContrato> guarda(f);
    // Five rows: three events, one order and one booklet. The booklet's four references share a
    // single row, and the event of 502 is left out.
    EXPECT_EQ(coluna(f->lsvHistorico, 0),
              (QStringList{"02/04/2024 10:00", "01/03/2024 09:30", "20/02/2024 23:15", "05/02/2024 14:00", "10/01/2024 08:00"}));
    EXPECT_EQ(coluna(f->lsvHistorico, 1),
              (QStringList{"Alteração de Contrato", "Mensagem", "OS do Funerário", "Impressão de Carnê",
                           "Alteração de Contrato"}));
    // Positions follow the dates above: 2 is the order, 3 the booklet, 4 the oldest event.
    // Compared as text, the booklet would run from 01/2024 to 12/2023 instead of from 11/2023 to
    // 02/2024.
    const QStringList resumos = coluna(f->lsvHistorico, 2);
    EXPECT_EQ(resumos[2], QStringLiteral("Nº OS: 777"));
    // References by year and month, not as text.
    EXPECT_EQ(resumos[3], QStringLiteral("Impressão de Carnê com Referência de 11/2023 até 02/2024"));
    // The line break in the stored summary becomes a single space, so the row stays on one line.
    EXPECT_EQ(resumos[4], QStringLiteral("Alterou o vencimento para o dia 10"));
    EXPECT_EQ(coluna(f->lsvHistorico, 3).first(), QStringLiteral("atendente"));
    // The history trims the trailing space of the stored name; the message card, in the next test,
    // shows it.
    EXPECT_EQ(coluna(f->lsvHistorico, 4).first(), QStringLiteral("ANA ATENDENTE"));

    // "Data" counts as sorted last and the direction starts ascending: the first click sorts newest first,
    // the second oldest first.
    clicaTitulo(f->lsvHistorico, 0);
    EXPECT_EQ(coluna(f->lsvHistorico, 0).first(), QStringLiteral("02/04/2024 10:00"));
    clicaTitulo(f->lsvHistorico, 0);
    EXPECT_EQ(coluna(f->lsvHistorico, 0).first(), QStringLiteral("10/01/2024 08:00"));
    // Another column keeps the direction (ascending now), case-insensitively.
    clicaTitulo(f->lsvHistorico, 1);
    EXPECT_EQ(coluna(f->lsvHistorico, 1),
              (QStringList{"Alteração de Contrato", "Alteração de Contrato", "Impressão de Carnê", "Mensagem",
                           "OS do Funerário"}));

    // Nothing is inserted for contract 503, so the window must open with an empty list.
    auto *vazio = new TfrmHistoricoContrato;
    std::unique_ptr<TfrmHistoricoContrato> g2(vazio);
    vazio->idContrato = 503;
    vazio->show();
    EXPECT_EQ(vazio->lsvHistorico->topLevelItemCount(), 0);
}

// Takes the cards from two to one, back to two and then to none, checking the count after each
// step; the title is checked in its plural, singular and empty forms.
TEST_F(HistoricoMensagens, CartoesDasMensagensAtivasEDesativacao)
{
    testsupport::MessageRecorder msgs;
    auto *f = new TfrmMensagensNOVO;
    std::unique_ptr<TfrmMensagensNOVO> guarda(f);
    f->setProperty("idContrato", 501);
    f->show();
    // Any event with the warning mark is a message, newest first.
    ASSERT_EQ(f->Lista.size(), 2);
    EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("Este contrato possui 2 mensagens"));
    EXPECT_EQ(f->Lista[0]->lblMensagem->text(), QStringLiteral("Contrato com pendência de documento"));
    EXPECT_EQ(f->Lista[0]->lblUsuario->text(), QStringLiteral("USUÁRIO:  ANA ATENDENTE "));
    EXPECT_EQ(f->Lista[0]->lblData->text(), QStringLiteral("02/04/2024 10:00"));

    f->Lista[0]->lblDesativar->click();
    // Runs whatever the click left in the event queue before the cards are counted.
    QApplication::processEvents();
    EXPECT_EQ(msgs.last(), QStringLiteral("Deseja desativar essa mensagem?"));
    ASSERT_EQ(f->Lista.size(), 1);
    EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("Este contrato possui 1 mensagem"));
    // The deactivated message stays in the history, unchanged but for the mark.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cntEventoContrato where idContrato = 501"
                                        " and dsSuma = 'Contrato com pendência de documento' and not flAvisar"
                                        " and idTipoEvento = 10 and idPessoa = 9001")).toInt(), 1);

    // A new message is an event of type 'Mensagem' by the session user.
    f->PedeMensagem = [] { return QStringLiteral("Cliente mudou de telefone"); };
    f->btnNovaMensagem->click();
    // The new message comes first, because the one still active dates from March 2024.
    ASSERT_EQ(f->Lista.size(), 2);
    EXPECT_EQ(f->Lista[0]->lblMensagem->text(), QStringLiteral("Cliente mudou de telefone"));
    // The card carries type 23, the same one given to the seeded messages, and the session's
    // person as its writer.
    EXPECT_EQ(f->Lista[0]->idTipoEvento, 23);
    EXPECT_EQ(f->Lista[0]->idPessoa, 9001);

    // One answer is queued, so it serves the first click only; the second click finds none and
    // goes through.
    msgs.answers = {mrNo};
    f->btnDesativarTodas->click();
    EXPECT_EQ(f->Lista.size(), 2);
    f->btnDesativarTodas->click();
    EXPECT_EQ(f->Lista.size(), 0);
    EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("Este contrato não possui mensagens"));
    // "Deactivate all" must stop at the contract on screen: the flagged event of 502 keeps its
    // mark.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cntEventoContrato where idContrato = 502 and flAvisar")).toInt(), 1);
}

TEST_F(HistoricoMensagens, NovaMensagemEmBrancoRecusada)
{
    testsupport::MessageRecorder msgs;
    TfrmMensagensNOVO_Incluir d;
    d.show();
    // Spaces and a line break only: the text is not empty, yet it must count as blank.
    d.mmoMensagem->setPlainText(QStringLiteral("  \n "));
    d.btnOK->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Digite a mensagem."));
    // The refusal leaves the dialog open, so the same instance can be corrected and confirmed
    // below.
    EXPECT_TRUE(d.isVisible());
    d.mmoMensagem->setPlainText(QStringLiteral("ok"));
    d.btnOK->click();
    // 1 is QDialog::Accepted, the result the caller sees after a valid message.
    EXPECT_EQ(d.result(), 1);
}

TEST_F(HistoricoMensagens, SemOTipoMensagemAJanelaNaoAbre)
{
    testsupport::MessageRecorder msgs;
    // Type 23 keeps its row and loses only its name, which shows that the window finds the type by
    // name, not by number.
    sql(QStringLiteral("delete from cntEventoContrato where idTipoEvento = 23; update cntEvento set dsEvento = 'Recado' where idTipoEvento = 23"));
    auto *f = new TfrmMensagensNOVO;
    std::unique_ptr<TfrmMensagensNOVO> guarda(f);
    // Validity is already settled by the constructor, before any contract is set or the window is
    // shown.
    EXPECT_FALSE(f->Valida);
    EXPECT_EQ(msgs.last(), QStringLiteral("ERRO: Não foi encontrado no sistema o Tipo de Evento com o nome de 'Mensagem'!"
                                          " Entre em contato com o Qor"));
    // Showing the window is tried on purpose: an invalid one must not stay on screen once pending
    // events have run.
    f->show();
    QApplication::processEvents();
    EXPECT_FALSE(f->isVisible());
}

// A flagged event written without a summary can still be switched off from its card.
TEST_F(HistoricoMensagens, MensagemSemResumoPodeSerDesativada)
{
    testsupport::MessageRecorder msgs;
    // The seeded flags are cleared first, so the event with the empty summary is the only one that
    // can produce a card.
    sql(QStringLiteral("update cntEventoContrato set flAvisar = false where idContrato = 501;"
                       "insert into cntEventoContrato (dtEvento, dsSuma, flAvisar, idTipoEvento, idContrato, idPessoa)"
                       " values ('2024-05-01 09:00', '', true, 10, 501, 9001)"));
    auto *f = new TfrmMensagensNOVO;
    std::unique_ptr<TfrmMensagensNOVO> guarda(f);
    f->setProperty("idContrato", 501);
    f->show();
    ASSERT_EQ(f->Lista.size(), 1);
    f->Lista[0]->lblDesativar->click();
    QApplication::processEvents();
    EXPECT_EQ(f->Lista.size(), 0);
    // Counted in the database as well, since a card could vanish from the window while its event
    // kept the flag.
    EXPECT_EQ(ownerValue(QStringLiteral("select count(*) from cntEventoContrato where idContrato = 501 and flAvisar")).toInt(), 0);
}
