#pragma once
// What the cash reports' windows do alike when they open: the period edits under the user's limits and
// the branches he sees.
#include "reports/cash/FiltrosCaixa.h"
#include <QDate>
#include <QList>

class QLineEdit;
class TGeral;
class TSessaoUsuario;

namespace caixa {

// The server's day taken at login (asked of the server when the login did not keep it).
QDate DiaDoServidor(const TGeral &contexto);

// Puts the session's period limits on a report's two date edits and fills them with `hoje`: a limited
// user cannot type the end date, which follows the start. `ligado` keeps the edits from being linked
// twice when the window is shown again. Focuses the start edit and returns the limits.
LimitesDoPeriodo IniciaPeriodo(const TSessaoUsuario &sessao, const QDate &hoje, QLineEdit *ini, QLineEdit *fim, bool &ligado);

// The branches of the user's visibility list; without one, his own branch.
QList<int> FiliaisDaVisibilidade(int idUsuario, int idFilialUsuario);

} // namespace caixa
