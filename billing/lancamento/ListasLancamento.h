#pragma once
// Saved branch lists of the global launch: a name and its branches, saved in one transaction through
// the list procedures, and deactivated (never deleted).
#include <QList>
#include <QString>

namespace db { class Connection; }

namespace billing {

constexpr int kTamanhoNomeLista = 50;

// The message that refuses a list name, empty when the name is fine.
QString VerificaNomeLista(const QString &nome);

// Saves the list with the branches (ids above 0) and returns its key; a refusal raises, with nothing
// written. The name must have passed VerificaNomeLista.
int SalvaListaLancamento(const QString &nome, const QList<int> &filiais, db::Connection *c = nullptr);

// Deactivates a list; a refusal raises "Erro ao desativar a lista.".
void DesativaListaLancamento(int idListaLancamento, db::Connection *c = nullptr);

} // namespace billing
