/*
 * Keeps a logged user within two limits: a countdown for pending acceptances and the working hours
 * of the day. Executa() does the checking against the context's fields, except for the countdown's
 * end, which AplicaLimiteDeUso() leaves in DataHoraFinalBloqueio. NovoLogin() clears the pending
 * flag as well as that end, so it has to run before the flag is raised for the new user.
 */
#include "core/GuardaExpediente.h"
#include "core/Geral.h"
#include "core/db/Consulta.h"
#include "core/frmSolicitarTempoExtra.h"
#include "core/ui/ExibicaoModal.h"

#include <QCoreApplication>

namespace {
const QString kFormatoHora = QStringLiteral("HH:mm:ss");
}

// Hours are not wrapped at 24, and a negative duration counts as zero. 3725 seconds give 3725 /
// 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so 01:02:05.
QString TextoDuracao(qint64 segundos)
{
    if (segundos < 0)
        segundos = 0;
    return QStringLiteral("%1:%2:%3")
        .arg(segundos / 3600, 2, 10, QLatin1Char('0'))
        .arg((segundos / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(segundos % 60, 2, 10, QLatin1Char('0'));
}

TGuardaExpediente::TGuardaExpediente(TAvisos &avisos) : avisos(avisos)
{
    SolicitarTempoExtra = [] {
        TfrmSolicitarTempoExtra dlg;
        ExibeModal(&dlg);
    };
    // quit() only asks the event loop to end and then returns, so Executa() still has to return
    // false after calling this.
    Encerrar = [] { QCoreApplication::quit(); };
}

QDateTime TGuardaExpediente::horaAtual(TGeral &contexto) const
{
    return Relogio ? Relogio() : contexto.DataServidor();
}

void TGuardaExpediente::NovoLogin(TGeral &contexto)
{
    contexto.flLimitaFunerarioGestorPendencias = false;
    // An invalid date means that no countdown is running; Executa() tests for it.
    DataHoraFinalBloqueio = QDateTime();
    AvisouTempo = false;
}

void TGuardaExpediente::AplicaLimiteDeUso(TGeral &contexto)
{
    if (!contexto.flLimitaFunerarioGestorPendencias)
        return;
    const int minutos = db::Volte(QStringLiteral("select vlInteger from cntParametro where idParametro = 9239"),
                                  QStringLiteral("vlInteger"), {}, 0)
                            .toInt();
    avisos.Aviso(QStringLiteral("Você Possui Pendências de Aceite.\rVocê Terá Apenas ") + QString::number(minutos) +
                  QStringLiteral(" Mintuos de Uso do sistema.") + QStringLiteral("\r") +
                  QStringLiteral("Corrija as pendências para se ter o uso liberado sem restrições"));
    // Counted from a clock read made after the notice returns. A parameter of 30 puts the end 30 *
    // 60 = 1800 seconds later; with 0 the next Executa() closes the program.
    DataHoraFinalBloqueio = horaAtual(contexto).addSecs(qint64(minutos) * 60);
}

bool TGuardaExpediente::Executa(TGeral &contexto)
{
    const QDateTime agora = horaAtual(contexto);
    contexto.dtServidor = agora;

    // Stands outside the schedule test, so it also binds users without working hours. The flag
    // alone is not enough: the end must have been set too.
    if (contexto.flLimitaFunerarioGestorPendencias && DataHoraFinalBloqueio.isValid() && agora >= DataHoraFinalBloqueio) {
        avisos.Erro(QStringLiteral("O Limite Definido Para Uso devido ter Bloqueio de Pendências Foi Atingido.\r"
                                   "O Sistema Será Fechado a seguir.\r"
                                   "Regularize as Pendências para Utilizar o Sistema Normalmente!"));
        Encerrar();
        return false;
    }

    if (contexto.Logado && contexto.FuncionarioTemHorario) {
        if (!contexto.DiaComRegraDefinida) {
            avisos.Aviso(QStringLiteral("Você não possui expediente cadastrado para o dia de hoje.\r\rO Sistema será fechado!"));
            Encerrar();
            return false;
        }
        if (contexto.DataHoraInicioExpediente > agora) {
            // Silences the message on later runs, while the shutdown is still asked for each time.
            if (!AvisouTempo) {
                AvisouTempo = true;
                avisos.Aviso(QStringLiteral("Faltam ") + TextoDuracao(agora.secsTo(contexto.DataHoraInicioExpediente)) +
                              QStringLiteral(" para começar seu expediente.") + QStringLiteral("\r\r") +
                              QStringLiteral("O início está cadastrado para ") +
                              contexto.DataHoraInicioExpediente.toString(kFormatoHora) + QStringLiteral("\r\r") +
                              QStringLiteral("O Sistema será fechado!"));
            }
            Encerrar();
            return false;
        }
        // The new end is stored in the context, so later runs ask again only once it too has
        // passed. With an end of 18:00, a clock at 18:05 and approval until 19:00, the end becomes
        // 19:00 and the next test lets the run go on.
        if (agora > contexto.DataHoraFimExpediente) {
            // An approved overtime request of today moves the end of the day.
            const QVariant fim = db::Volte(
                QStringLiteral("select max(tempoSolicitado) as dtHoraFim from tbgSolicitacaoHoraExtra"
                               " where cast(tempoSolicitado as date) = :hoje and idStatus = 3"
                               "   and idUsuarioSolicita = :idUsuario"),
                QStringLiteral("dtHoraFim"),
                QVariantMap{{QStringLiteral("hoje"), agora.date()}, {QStringLiteral("idUsuario"), contexto.idUsuario}});
            // max() over no rows yields NULL, which leaves the end as it was.
            if (!fim.isNull() && fim.toDateTime().isValid())
                contexto.DataHoraFimExpediente = fim.toDateTime();
        }
        if (agora > contexto.DataHoraFimExpediente) {
            if (!AvisouTempo) {
                AvisouTempo = true;
                avisos.Aviso(QStringLiteral("O horário do seu expediente encerrou às ") +
                              contexto.DataHoraFimExpediente.toString(kFormatoHora) + QStringLiteral("\r\r") +
                              QStringLiteral("O Sistema será fechado!"));
                if (avisos.SimNao(QStringLiteral("Deseja Solicitar Tempo Extra?")))
                    SolicitarTempoExtra();
            }
            Encerrar();
            return false;
        }
        if (agora.addSecs(600) > contexto.DataHoraFimExpediente && !AvisouTempo) {
            avisos.Aviso(QStringLiteral("Faltam menos de 10 minutos para encerrar o seu expediente.\r\r") +
                          contexto.DataHoraFimExpediente.toString(kFormatoHora) +
                          QStringLiteral(" O sistema será FECHADO automaticamente!") + QStringLiteral("\r\r") +
                          QStringLiteral("Finalize e salve suas atividades."));
            if (avisos.SimNao(QStringLiteral("Deseja Solicitar Tempo Extra?")))
                SolicitarTempoExtra();
        }
        Painel = agora.toString(QStringLiteral("HH:mm"));
    }

    // Without a schedule there is nothing to show in the panel, so its last time is cleared.
    TimerAtivo = contexto.FuncionarioTemHorario;
    if (!TimerAtivo)
        Painel.clear();
    return true;
}
