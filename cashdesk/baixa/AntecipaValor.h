#pragma once
#include "billing/faturas/ValorFatura.h"

#include <QDate>
#include <QList>
#include <QString>

class TSessaoUsuario;

namespace op {
// The desk's advance of next year's monthly fees to the current values, and the further right a staff
// plan contract needs for it.
constexpr int AnteciparValor = 103010001;
constexpr int AnteciparPlanoFuncionario = 109000243;
} // namespace op

// Rewriting a contract's open monthly fees of next year or later with the values the invoice generation
// computes now (the current year's prices).
namespace cashdesk {

// Whether the user may start an advance for the contract: empty when so, otherwise the refusal (an
// information box): no right to it, or a staff plan contract without the further right.
QString RecusaAntecipacao(const TSessaoUsuario &sessao, int idContrato);

// The month the range dialog starts with: the contract's adhesion, the server's date when it has none.
QDate InicioDaAntecipacao(const TSessaoUsuario &sessao, int idContrato);

// The services of the contract the user may see (active, of this program, of an enabled company the user
// sees), as the invoice generation takes them.
QList<billing::TServico> ServicosParaAntecipar(const TSessaoUsuario &sessao, int idContrato);

// The outcome of an advance over the months "mm/yyyy" refIni..refFim.
struct ResultadoAntecipacao {
    enum Tipo { Atualizadas, Recusada, NaoGerou } tipo = Recusada;
    QString mensagem;                 // the message to show (an error box unless Atualizadas)
    bool ok() const { return tipo == Atualizadas; }
};
// Refuses months before next year (server's clock) and a contract without services; otherwise rewrites
// the months in one transaction, after the server checked the user's rights and the months again: every
// month is written or none. A database error other than a refusal rolls back and is raised.
ResultadoAntecipacao AntecipaValor(const TSessaoUsuario &sessao, int idContrato, const QString &refIni,
                                   const QString &refFim);

} // namespace cashdesk
