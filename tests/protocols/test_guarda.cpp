/*
 * Drives the working-hours guard through a movable clock and counting callbacks, so closing the
 * program becomes a number to check. A test sets agora, calls Executa and reads its result: true
 * lets the user go on, false comes with a call to Encerrar. The guard keeps state between calls,
 * such as the usage limit, so the order of steps within a test matters. The last two tests cover
 * the request for extra time: its validation and the row it stores.
 */
#include "tests/protocols/Fixture.h"
#include "core/GuardaExpediente.h"
#include "core/Local.h"
#include "core/frmSolicitarTempoExtra.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// Always 10 March 2026, whatever the real date, so the literal dates in the inserted rows must
// match it.
QDateTime hoje(int h, int m) { return QDateTime(QDate(2026, 3, 10), QTime(h, m)); }
}

// The guard with a server clock the test moves, counting the times it ended the program.
class Guarda : public AposLoginTest {
protected:
    void SetUp() override
    {
        AposLoginTest::SetUp();
        // Reads agora at each call, which lets a test move time between two runs. It is a null
        // date-time until assigned, so set it before the first Executa.
        guarda.Relogio = [this] { return agora; };
        guarda.Encerrar = [this] { ++encerrou; };
        // Counts the request instead of opening the window, so the guard tests need no dialog.
        guarda.SolicitarTempoExtra = [this] { ++pediuTempo; };
        Local->FuncionarioTemHorario = true;
        Local->DiaComRegraDefinida = true;
        Local->DataHoraInicioExpediente = hoje(8, 0);
        Local->DataHoraFimExpediente = hoje(18, 0);
        guarda.NovoLogin(*Local);
    }
    TGuardaExpediente guarda;
    QDateTime agora;
    int encerrou = 0;
    int pediuTempo = 0;
};

TEST_F(Guarda, AntesDoInicioEncerraDizendoQuantoFalta)
{
    // Five minutes before the 08:00 start, hence 00:05:00 in the message.
    agora = hoje(7, 55);
    EXPECT_FALSE(guarda.Executa(*Local));
    EXPECT_EQ(encerrou, 1);
    ASSERT_EQ(msgs.messages.size(), 1);
    EXPECT_EQ(msgs.last(), QStringLiteral("Faltam 00:05:00 para começar seu expediente.\r\r"
                                          "O início está cadastrado para 08:00:00\r\rO Sistema será fechado!"));
}

// The guard works on the context it is handed and speaks through the TAvisos it was given; the
// program's global context plays no part.
TEST_F(Guarda, UsaOContextoEOsAvisosRecebidos)
{
    struct Gravador : TAvisos {
        QStringList textos;
        void Aviso(const QString &t) override { textos << t; }
        // The prefix makes a text sent as an error differ from the same text sent as a notice, so
        // the exact comparison below also checks the channel.
        void Erro(const QString &t) override { textos << QStringLiteral("ERRO ") + t; }
        bool SimNao(const QString &t) override { textos << t; return false; }
        bool OkCancelar(const QString &t) override { textos << t; return false; }
    } avisos;
    TLocal outro;
    outro.Logado = true;
    outro.FuncionarioTemHorario = true;
    outro.DiaComRegraDefinida = true;
    outro.DataHoraInicioExpediente = hoje(9, 0);
    outro.DataHoraFimExpediente = hoje(18, 0);
    TGuardaExpediente g(avisos);
    g.Relogio = [] { return hoje(8, 30); };
    int fechou = 0;
    g.Encerrar = [&] { ++fechou; };
    TLocal *global = Local;
    // With the global pointer null, any use of it by the guard would fail instead of passing
    // unnoticed. It is restored before the checks, since the fixture still relies on it; keep
    // anything that can return early out of this stretch.
    Local = nullptr;
    g.NovoLogin(outro);
    const bool seguiu = g.Executa(outro);
    Local = global;
    EXPECT_FALSE(seguiu);
    EXPECT_EQ(fechou, 1);
    // The guard writes the time it read into the context it was handed.
    EXPECT_EQ(outro.dtServidor, hoje(8, 30));
    EXPECT_EQ(avisos.textos, QStringList{QStringLiteral("Faltam 00:30:00 para começar seu expediente.\r\r"
                                                         "O início está cadastrado para 09:00:00\r\rO Sistema será fechado!")});
    EXPECT_TRUE(msgs.messages.isEmpty()) << "nothing reached the program's boxes";
}

TEST_F(Guarda, AvisoDosDezMinutosEFechamentoNaProximaPassada)
{
    // Answers the extra-time question that follows the warning. At 17:55 five minutes remain,
    // inside the ten-minute window, so the guard warns but lets the user go on.
    msgs.answers = {mrNo};
    agora = hoje(17, 55);
    EXPECT_TRUE(guarda.Executa(*Local));
    EXPECT_EQ(encerrou, 0);
    ASSERT_EQ(msgs.messages.size(), 2);
    EXPECT_EQ(msgs.messages[0].text,
              QStringLiteral("Faltam menos de 10 minutos para encerrar o seu expediente.\r\r18:00:00 O sistema será "
                             "FECHADO automaticamente!\r\rFinalize e salve suas atividades."));
    EXPECT_EQ(msgs.messages[1].text, QStringLiteral("Deseja Solicitar Tempo Extra?"));
    EXPECT_EQ(guarda.Painel, QStringLiteral("17:55"));
    EXPECT_TRUE(guarda.TimerAtivo);

    // The next run reads the server clock again (a late timer does not leave the guard behind).
    msgs.clear();
    msgs.answers = {mrYes};
    // Seven minutes past the end. Answering yes starts a request, yet the program still closes in
    // the same run: asking for time does not extend the day, only an approval does.
    agora = hoje(18, 7);
    EXPECT_FALSE(guarda.Executa(*Local));
    EXPECT_EQ(encerrou, 1);
    EXPECT_EQ(pediuTempo, 1);
    EXPECT_EQ(msgs.messages[0].text,
              QStringLiteral("O horário do seu expediente encerrou às 18:00:00\r\rO Sistema será fechado!"));
}

TEST_F(Guarda, HoraExtraAprovadaDeHojeMoveOFim)
{
    // Yesterday's approval does not count; of today's approved requests the latest counts; a waiting one does not.
    sql("insert into tbgSolicitacaoHoraExtra (tempoSolicitado, idStatus, idUsuarioSolicita, dsJustificativa) values"
        " ('2026-03-09 23:00', 3, 10, 'ontem'), ('2026-03-10 19:00', 3, 10, 'hoje'),"
        " ('2026-03-10 20:00', 3, 10, 'hoje mais tarde'), ('2026-03-10 22:00', 1, 10, 'aguardando'),"
        " ('2026-03-10 23:00', 3, 11, 'outro usuário')");
    // Past the original 18:00 end, but the approved 20:00 replaces it before the guard decides.
    // The waiting 22:00 and the other user's 23:00 are later, so counting either would show up as
    // a wrong end time.
    agora = hoje(18, 5);
    EXPECT_TRUE(guarda.Executa(*Local));
    EXPECT_EQ(Local->DataHoraFimExpediente, hoje(20, 0));
    EXPECT_EQ(encerrou, 0);
    // One minute past the extended end, with no later approval to move it again.
    agora = hoje(20, 1);
    EXPECT_FALSE(guarda.Executa(*Local));
    EXPECT_EQ(encerrou, 1);
}

TEST_F(Guarda, SemHorarioOuSemExpedienteHoje)
{
    // The day rule and the 08:00 start are still set, yet at 03:00 the guard stays silent: without
    // a schedule for the employee neither is applied.
    Local->FuncionarioTemHorario = false;
    agora = hoje(3, 0);
    EXPECT_TRUE(guarda.Executa(*Local));
    EXPECT_FALSE(guarda.TimerAtivo);
    EXPECT_TRUE(guarda.Painel.isEmpty());
    EXPECT_TRUE(msgs.messages.isEmpty());

    Local->FuncionarioTemHorario = true;
    Local->DiaComRegraDefinida = false;
    // The clock is still at 03:00, before the start, but the last message is about the missing day
    // and not about the minutes left.
    EXPECT_FALSE(guarda.Executa(*Local));
    EXPECT_EQ(msgs.last(), QStringLiteral("Você não possui expediente cadastrado para o dia de hoje.\r\rO Sistema será fechado!"));
}

TEST_F(Guarda, LimiteDeUsoPorPendenciasEDoUsuarioLogado)
{
    sql("insert into cntParametro (idParametro, nmParametro, vlInteger) overriding system value values"
        " (9239, 'Pendências - Minutos de uso', 30)");
    // Turns the schedule off so that only the usage limit can close the program.
    Local->FuncionarioTemHorario = false;
    Local->flLimitaFunerarioGestorPendencias = true;
    agora = hoje(9, 0);
    guarda.AplicaLimiteDeUso(*Local);
    EXPECT_EQ(msgs.last(), QStringLiteral("Você Possui Pendências de Aceite.\rVocê Terá Apenas 30 Mintuos de Uso do "
                                          "sistema.\rCorrija as pendências para se ter o uso liberado sem restrições"));
    // The limit counts from 09:00, when it was applied: 09:00 plus 30 minutes gives 09:30. At
    // 09:29 use goes on, and at exactly 09:30 it ends.
    agora = hoje(9, 29);
    EXPECT_TRUE(guarda.Executa(*Local));
    agora = hoje(9, 30);
    EXPECT_FALSE(guarda.Executa(*Local));
    EXPECT_EQ(encerrou, 1);
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("O Limite Definido Para Uso devido ter Bloqueio")));

    // Another user logs in: the limit was the previous user's.
    guarda.NovoLogin(*Local);
    EXPECT_FALSE(Local->flLimitaFunerarioGestorPendencias);
    // Half an hour past the old limit; the count staying at 1 shows that the new login dropped the
    // deadline as well as the flag.
    agora = hoje(10, 0);
    EXPECT_TRUE(guarda.Executa(*Local));
    EXPECT_EQ(encerrou, 1);
}

TEST_F(Guarda, TempoExtraVerificacoesNaOrdem)
{
    const QString vinte = QStringLiteral("Preciso fechar o caixa");   // 22 characters
    // An empty esperado means the request is accepted, as Mensagem is then empty.
    struct Caso { QString hora, justificativa, esperado; };
    // An empty justification is also under 20 characters but gets the message for a missing one,
    // so that check must come first. The minimum and the maximum are both inclusive: 18 letters
    // and spaces plus XX make exactly 20 and pass, and 04:00 passes where 04:01 is refused.
    const QList<Caso> casos = {
        {QStringLiteral("  :  "), vinte, QStringLiteral("O Tempo Extra é Obrigatório")},
        {QStringLiteral("04:00"), QString(), QStringLiteral("A justificativa é Obrigatória")},
        {QStringLiteral("04:00"), QStringLiteral("Curta demais"), QStringLiteral("A justificativa deve contér pelo menos 20 Caracteres")},
        // Line breaks are not counted: 18 characters and a break are still too short.
        {QStringLiteral("04:00"), QStringLiteral("Dezoito caracteres\n"), QStringLiteral("A justificativa deve contér pelo menos 20 Caracteres")},
        {QStringLiteral("04:00"), QStringLiteral("Dezoito caracteres\r\nXX"), QString()},
        {QStringLiteral("04:00"), vinte, QString()},
        {QStringLiteral("04:01"), vinte, QStringLiteral("O tempo extra informado excede o máximo permitido.")},
        {QStringLiteral("00:30"), vinte, QString()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(VerificaTempoExtra(c.hora, c.justificativa, QStringLiteral("04:00")).Mensagem, c.esperado)
            << c.hora.toStdString() << " / " << c.justificativa.toStdString();
}

TEST_F(Guarda, SolicitacaoDeTempoExtraGravada)
{
    // The maximum is stored as text in hours and minutes; the 01:30 requested below stays under
    // it.
    sql("insert into cntParametro (idParametro, nmParametro, vlTexto) overriding system value values"
        " (8979, 'Expediente - Hora extra máxima', '04:00')");
    TfrmSolicitarTempoExtra dlg;
    dlg.EdtHora->setText(QStringLiteral("01:30"));
    dlg.edtJustificativa->setPlainText(QStringLiteral("Fechamento do caixa do mês"));
    // Calls the button's handler directly, so the dialog is never shown.
    dlg.btnGravarClick();
    EXPECT_EQ(msgs.last(), QStringLiteral("SOLICITAÇÃO CADASTRADA COM SUCESSO\r"
                                          "Entre em Contato com o Gestor pro mesmo Atender a Solicitação."));
    // The stored value is the new end of the day, not the duration: 18:00 plus 01:30 gives 19:30
    // on the shift's date. Status 1 is the waiting state, which the guard does not count as
    // approval.
    EXPECT_EQ(volte(QStringLiteral("select tempoSolicitado as v from tbgSolicitacaoHoraExtra where idUsuarioSolicita = 10"
                                   " and idStatus = 1")).toDateTime(),
              hoje(19, 30));
}
