#pragma once
#include "core/db/Query.h"

#include <QDate>
#include <QList>
#include <QString>

namespace conveniados {

// The user's unread feedback notices, one line per subject (a feedback without subjects gives no line),
// ordered by notification date; every line carries its recipient row's idDestinatarioFeedback.
void AbreListagemFeedback(db::Query &q, int idUsuario);

// A treatment text is accepted when it has at least 20 characters once trimmed; it is stored as typed.
bool TratativaValida(const QString &texto);

// The report's selection: notifications from `de` to `ate` (whole days), the checked regionals,
// administrative branches and branches of the partner's branch (empty: no restriction), always within the
// branches the logged user sees.
struct FiltroFeedback {
    QDate de, ate;
    QList<int> regionais, filiaisAdm, filiais;
    int idUsuarioLogado = 0;
};

// "Analitico": one line per subject and recipient, by regional, branch, partner and date.
void MontaRelatorioAnalitico(db::Query &q, const FiltroFeedback &f);
// "TipoFeed" (subject lines per type), "AssuntoPositivo" and "AssuntoNegativo" (lines per subject of
// type 1 and of type 2).
void MontaGraficos(db::Query &tipo, db::Query &positivo, db::Query &negativo, const FiltroFeedback &f);

// The check lists of the report: active regionals, administrative branches and branches holding a
// branch the user sees, narrowed by the upper lists' checked keys (bound as :reg and :fa, :usu the user).
QString SqlRegionaisFeedback();
QString SqlFiliaisAdmFeedback();
QString SqlFiliaisFeedback();

} // namespace conveniados
