#pragma once
// What the cash reports' windows do alike: the period edits under the user's limits, the branches he
// sees and the lists filled from a query.
#include "reports/cash/FiltrosCaixa.h"
#include <QDate>
#include <QList>
#include <QVariantMap>

class QComboBox;
class QLineEdit;
class QListWidget;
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

// Check lists and combos filled from a query giving `id` and `nm`; a combo gets its "all" item (key 0)
// first. Filling a list sends no item signal.
void PreencheLista(QListWidget *clb, const QString &sql, const QVariantMap &params = {});
void PreencheCombo(QComboBox *cbb, const QString &todos, const QString &sql, const QVariantMap &params = {});
// The place lists of the cash screens, within the branches the user sees (`vis`) and narrowed by the
// chosen regional (`reg`) and administrative branch (`fa`); 0 is any. Active regionals and administrative
// branches only; the branch combos read "-- TODAS AS FILIAIS --".
void PreencheFiliaisAdm(QComboBox *cbb, const QString &todos, const QList<int> &vis, int reg = 0);
void PreencheRegionais(QComboBox *cbb, const QList<int> &vis);
void PreencheFiliais(QComboBox *cbb, const QList<int> &vis, int fa = 0);
void PreencheFiliais(QListWidget *clb, const QList<int> &vis, int fa = 0, int reg = 0);
// Every city as "name - state", "-- TODAS AS CIDADES --" first.
void PreencheCidades(QComboBox *cbb);
// Every item of a check list with its key, text and mark.
QList<ItemMarcado> ItensDaLista(const QListWidget *clb);

} // namespace caixa
