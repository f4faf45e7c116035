#pragma once
#include "core/util/Dinheiro.h"

#include <QDateTime>
#include <QString>

class TSessaoUsuario;

// A cash withdrawal: money taken out of the cashier's drawer, recorded for the logged user at the
// user's branch and then authenticated on the slip printer.
namespace cashdesk {

inline constexpr int kMaxDescricaoSangria = 150;

// The names the withdrawal screen shows and its authentication line carries.
struct DadosDaSangria {
    QString nmCaixa;                   // the logged user's name
    QString nmFilialAdministrativa;    // empty when the branch has no administrative branch
    QString nmFilial;
};
DadosDaSangria LeDadosDaSangria(const TSessaoUsuario &sessao);

// Why the withdrawal cannot be recorded (no amount, no description); empty when it can.
QString ChecaSangria(util::Dinheiro vlSangria, const QString &dsSangria);

// Records the withdrawal (SPIcntSangria2) with the server's clock as its moment, which comes back.
// Throws std::runtime_error (db::DbError) when the server refuses or fails: nothing is recorded then.
struct SangriaRegistrada {
    int idSangria = 0;
    QDateTime dtEfetivacao;
};
SangriaRegistrada RegistraSangria(const TSessaoUsuario &sessao, util::Dinheiro vlSangria, const QString &dsSangria);

// The withdrawal's authentication line: "00", cashier, administrative branch, branch, value, the
// moment shown when the screen opened, the moment of the confirmation; then the check characters and
// the login.
QString LinhaDaSangria(const DadosDaSangria &dados, util::Dinheiro vlSangria, const QDateTime &dtSangria,
                       const QDateTime &dtConfirmacao, const QString &login);

} // namespace cashdesk
