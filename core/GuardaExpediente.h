#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

#include "core/ui/Avisos.h"

class TGeral;

// The working-hours guard of the main window, over the logged user's context (its working hours and
// the pending-acceptance flag). The main window calls NovoLogin() and then Executa() right after each
// login and Executa() at every tick of its ten-minute timer; AplicaLimiteDeUso() follows the
// pending-acceptance notices. Each run reads the server clock afresh.
class TGuardaExpediente {
public:
    explicit TGuardaExpediente(TAvisos &avisos = TAvisos::Programa());

    // The server's clock (the context's DataServidor() when unset).
    std::function<QDateTime()> Relogio;
    // Shows the overtime request dialog (TfrmSolicitarTempoExtra, modal) by default.
    std::function<void()> SolicitarTempoExtra;
    // Ends the program (asks the application to quit by default).
    std::function<void()> Encerrar;

    QDateTime DataHoraFinalBloqueio;   // end of the usage limit, when it applies
    bool AvisouTempo = false;
    QString Painel;                    // text of the clock panel of the status bar
    bool TimerAtivo = false;           // whether the main window keeps its timer running

    // The usage limit belongs to the user who logged in: a new login starts without it.
    void NovoLogin(TGeral &contexto);
    // When a pending-acceptance notice raised the flag: tells the user and starts counting the
    // minutes of parameter 9239.
    void AplicaLimiteDeUso(TGeral &contexto);
    // One run of the guard; false when it ended the program.
    bool Executa(TGeral &contexto);

private:
    QDateTime horaAtual(TGeral &contexto) const;
    TAvisos &avisos;
};

// Text of a duration as hh:mm:ss (durations of a day at most).
QString TextoDuracao(qint64 segundos);
