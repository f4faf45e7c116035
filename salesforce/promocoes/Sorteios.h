#pragma once
// Prize draws: the individual draw of a paid invoice (picked on the server, registered once) and the
// list of the 2017 draw's winners.
#include <QDate>
#include <QString>
#include <optional>

namespace db { class Query; }

namespace promocoes {

struct FaturaSorteada {
    int idFatura = 0;
    QString cdContrato, nmPessoa, nmFilial, dtPago, vlPago;   // as shown ("dd/mm/yyyy", "0.00")
};

// Draws one invoice paid from dtInicial to dtFinal (whole days) among those that may be drawn; none when
// no invoice qualifies (or the user lacks the draw's code: the server says so).
std::optional<FaturaSorteada> SorteiaFatura(const QDate &dtInicial, const QDate &dtFinal);
// The confirmation question of a drawn invoice.
QString PerguntaDoSorteio(const FaturaSorteada &f);
// Registers the drawn invoice under the draw number, in one transaction; throws the server's refusal.
void RegistraSorteio(int idFatura, int idSorteio);

// The 2017 winners: filter 0 "por Nº do Contrato" (a whole number; false when the text is not one),
// 1 "por Titular" (part of the name); an empty text lists every winner. Ordered by payment date.
bool AbreGanhadores2017(db::Query &q, int filtro, const QString &texto);

} // namespace promocoes
