#pragma once
#include <QList>
#include <QString>

namespace db { class Query; }

// The person windows' name search, in two statements: the keys of fnBuscaPessoaNome first (at most the
// grid's bound), then the window's list query reads the display columns of just those keys, bound as
// one array (":chaves"). Both texts are fixed, so each is prepared once per connection.
namespace pessoas {

// Keys of the persons (natural or legal) whose name holds the text, as the search gives them.
QList<int> ChavesPorNome(const QString &texto, bool fisica);

// Binds ":chaves" of a list query to the keys found for the text.
void BindChavesPorNome(db::Query &q, const QString &texto, bool fisica);

} // namespace pessoas
