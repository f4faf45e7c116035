#include "core/GuardaExpediente.h"
#include "core/Local.h"
#include "core/frmSolicitarTempoExtra.h"
#include "core/ui/ExibicaoModal.h"
#include "core/ui/MessageSink.h"

#include <QCoreApplication>

namespace {
const QString kFormatoHora = QStringLiteral("HH:mm:ss");
}

QString TextoDuracao(qint64 segundos)
{
    if (segundos < 0)
        segundos = 0;
    return QStringLiteral("%1:%2:%3")
        .arg(segundos / 3600, 2, 10, QLatin1Char('0'))
        .arg((segundos / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(segundos % 60, 2, 10, QLatin1Char('0'));
}

TGuardaExpediente::TGuardaExpediente()
{
    Relogio = [] { return Local->DataServidor(); };
    SolicitarTempoExtra = [] {
        TfrmSolicitarTempoExtra dlg;
        ExibeModal(&dlg);
    };
    Encerrar = [] { QCoreApplication::quit(); };
}

void TGuardaExpediente::NovoLogin()
{
    Local->flLimitaFunerarioGestorPendencias = false;
    DataHoraFinalBloqueio = QDateTime();
    AvisouTempo = false;
}

void TGuardaExpediente::AplicaLimiteDeUso()
{
    if (!Local->flLimitaFunerarioGestorPendencias)
        return;
    const int minutos = Local->Volte(QStringLiteral("select vlInteger from cntParametro where idParametro = 9239"),
                                     QStringLiteral("vlInteger"), 0)
                            .toInt();
    Local->MSG_OK(QStringLiteral("Você Possui Pendências de Aceite.\rVocê Terá Apenas ") + QString::number(minutos) +
                  QStringLiteral(" Mintuos de Uso do sistema.") + QStringLiteral("\r") +
                  QStringLiteral("Corrija as pendências para se ter o uso liberado sem restrições"));
    DataHoraFinalBloqueio = Relogio().addSecs(qint64(minutos) * 60);
}

bool TGuardaExpediente::Executa()
{
    const QDateTime agora = Relogio();
    Local->dtServidor = agora;

    if (Local->flLimitaFunerarioGestorPendencias && DataHoraFinalBloqueio.isValid() && agora >= DataHoraFinalBloqueio) {
        Local->MSG_OK(QStringLiteral("O Limite Definido Para Uso devido ter Bloqueio de Pendências Foi Atingido.\r"
                                     "O Sistema Será Fechado a seguir.\r"
                                     "Regularize as Pendências para Utilizar o Sistema Normalmente!"),
                      true);
        Encerrar();
        return false;
    }

    if (Local->Logado && Local->FuncionarioTemHorario) {
        if (!Local->DiaComRegraDefinida) {
            Local->MSG_OK(QStringLiteral("Você não possui expediente cadastrado para o dia de hoje.\r\rO Sistema será fechado!"));
            Encerrar();
            return false;
        }
        if (Local->DataHoraInicioExpediente > agora) {
            if (!AvisouTempo) {
                AvisouTempo = true;
                Local->MSG_OK(QStringLiteral("Faltam ") + TextoDuracao(agora.secsTo(Local->DataHoraInicioExpediente)) +
                              QStringLiteral(" para começar seu expediente.") + QStringLiteral("\r\r") +
                              QStringLiteral("O início está cadastrado para ") +
                              Local->DataHoraInicioExpediente.toString(kFormatoHora) + QStringLiteral("\r\r") +
                              QStringLiteral("O Sistema será fechado!"));
            }
            Encerrar();
            return false;
        }
        if (agora > Local->DataHoraFimExpediente) {
            // An approved overtime request of today moves the end of the day.
            const QVariant fim = Local->Volte(
                QStringLiteral("select max(tempoSolicitado) as dtHoraFim from tbgSolicitacaoHoraExtra"
                               " where cast(tempoSolicitado as date) = :hoje and idStatus = 3"
                               "   and idUsuarioSolicita = :idUsuario"),
                QStringLiteral("dtHoraFim"),
                QVariantMap{{QStringLiteral("hoje"), agora.date()}, {QStringLiteral("idUsuario"), Local->idUsuario}});
            if (!fim.isNull() && fim.toDateTime().isValid())
                Local->DataHoraFimExpediente = fim.toDateTime();
        }
        if (agora > Local->DataHoraFimExpediente) {
            if (!AvisouTempo) {
                AvisouTempo = true;
                Local->MSG_OK(QStringLiteral("O horário do seu expediente encerrou às ") +
                              Local->DataHoraFimExpediente.toString(kFormatoHora) + QStringLiteral("\r\r") +
                              QStringLiteral("O Sistema será fechado!"));
                if (Local->MSG_SIM_NAO(QStringLiteral("Deseja Solicitar Tempo Extra?")) == mrYes)
                    SolicitarTempoExtra();
            }
            Encerrar();
            return false;
        }
        if (agora.addSecs(600) > Local->DataHoraFimExpediente && !AvisouTempo) {
            Local->MSG_OK(QStringLiteral("Faltam menos de 10 minutos para encerrar o seu expediente.\r\r") +
                          Local->DataHoraFimExpediente.toString(kFormatoHora) +
                          QStringLiteral(" O sistema será FECHADO automaticamente!") + QStringLiteral("\r\r") +
                          QStringLiteral("Finalize e salve suas atividades."));
            if (Local->MSG_SIM_NAO(QStringLiteral("Deseja Solicitar Tempo Extra?")) == mrYes)
                SolicitarTempoExtra();
        }
        Painel = agora.toString(QStringLiteral("HH:mm"));
    }

    TimerAtivo = Local->FuncionarioTemHorario;
    if (!TimerAtivo)
        Painel.clear();
    return true;
}
