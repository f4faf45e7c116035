#pragma once
#include <QString>
#include <functional>

class QWidget;
class TGeral;
class TGuardaExpediente;
class TSessaoUsuario;

// What the main window runs after a login.
//   right after each login:     guarda.NovoLogin(ctx); MostraMensagensNaoLidas(); guarda.Executa(ctx);
//   first activation per login: ChecagensPrimeiraAtivacao(ctx, guarda);
//   first activation per run:   ExecutaAvisosPrimeiraAtivacao(ctx, principal);
//   every timer tick:           guarda.Executa(ctx);
// ctx is the logged user's context (its CPF may be asked for and kept there).

// The user's concluded or rejected protocols, his pending acceptances, the usage limit and the CPF.
void ChecagensPrimeiraAtivacao(TGeral &contexto, TGuardaExpediente &guarda);
// The pending-acceptance windows of the logged user's kinds, in the order 1, 2, 3, 4, 5, 6, 8.
void VerificaPendenciasDeAceite(const TSessaoUsuario &sessao, const std::function<void()> &encerrar);

// Partner feedback and rejected contracts, once per run of the program.
void ExecutaAvisosPrimeiraAtivacao(const TSessaoUsuario &sessao, QWidget *principal);
void VerificaFeedbacksPendentes(const TSessaoUsuario &sessao);
void VerificaContratosRejeitados(const TSessaoUsuario &sessao);
// The text of the rejected-contracts notice for a user; empty when there is nothing to show.
QString TextoContratosRejeitados(int idUsuario);
