#pragma once
#include <QString>
#include <functional>

class QWidget;
class TGuardaExpediente;

// What the main window runs after a login.
//   right after each login:     guarda.NovoLogin(); MostraMensagensNaoLidas(); guarda.Executa();
//   first activation per login: ChecagensPrimeiraAtivacao(guarda);
//   first activation per run:   ExecutaAvisosPrimeiraAtivacao(principal);
//   every timer tick:           guarda.Executa();

// The user's concluded or rejected protocols, his pending acceptances, the usage limit and the CPF.
void ChecagensPrimeiraAtivacao(TGuardaExpediente &guarda);
// The pending-acceptance windows of the logged user's kinds, in the order 1, 2, 3, 4, 5, 6, 8.
void VerificaPendenciasDeAceite(const std::function<void()> &encerrar);

// Partner feedback and rejected contracts, once per run of the program.
void ExecutaAvisosPrimeiraAtivacao(QWidget *principal);
void VerificaFeedbacksPendentes();
void VerificaContratosRejeitados();
// The text of the rejected-contracts notice for a user; empty when there is nothing to show.
QString TextoContratosRejeitados(int idUsuario);
