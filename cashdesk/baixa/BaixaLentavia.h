#pragma once
#include "cashdesk/baixa/ProcessoDeBaixa.h"

#include <QList>
#include <QString>

class TSessaoUsuario;

// The optical shop's service orders (schema dbOS): what the desk lists of them and their settlement,
// in the name of the optical-shop user linked to the cashier; the links of users and branches.
namespace cashdesk {

// What an optical instalment owes: the full value on orders without discount, what was paid once paid,
// the value less its discount while not yet due (`:hoje` is the server's date), else the full value.
QString SqlValorDevidoOS();
// The order's header (`:os`).
QString SqlDadosOS();
// The order's open or paid instalments (`:os`, `:hoje`), by due date.
QString SqlParcelasOS(bool pagas);

// The most recent agreement of the order that still has an unpaid instalment.
struct AcordoOS {
    bool ativo = false;
    QString dtAcordo, dsAcordo;
};
AcordoOS VerificaAcordoOS(int idOS);

// The optical-shop user linked to a user of this system; 0 when none.
int UsuarioLentaviaDe(int idUsuario);

extern const char *const kSemUsuarioLentavia;   // "Para efetuar a Baixa da Lentavia é preciso ..."

// Settles the instalments in order, each in a transaction of its own on the main connection, as the
// frame's steps say; `baixadas` gets each one committed. A failure rolls that instalment back, leaves the
// earlier ones settled and throws std::runtime_error with the text to show.
void BaixaParcelasOSLentavia(const TSessaoUsuario &sessao, ParticipanteDaBaixa &frame,
                             const QList<FaturaMarcada> &parcelas, QList<int> &baixadas);

// Links (or links again) a user of this system to an optical-shop user, a branch to an agency.
void AssociaUsuarioLentavia(int idUsuario, int idUsuarioLentavia);
void AssociaFilialLentavia(int idFilial, int idAgencia);

} // namespace cashdesk
