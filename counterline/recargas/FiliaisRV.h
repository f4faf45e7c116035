#pragma once
// The branches' top-up settings: which branches sell through the provider (with the credentials of an
// already permitted branch, copied on the server) and which may launch any operator by hand.
#include <QList>
#include <QPair>
#include <QString>

namespace db {
class Connection;
}

namespace recargas {

using FilialNome = QPair<int, QString>;   // key and name (trimmed, in capitals)

QList<FilialNome> FiliaisRecarga(bool permitidas, db::Connection *c = nullptr);
// Branches with the any-operator permission (all of them), or without it (active ones only).
QList<FilialNome> FiliaisLancamento(bool definidas, db::Connection *c = nullptr);

// Gives `idFilial` the permission with the credentials of `idOrigem`; false when the server refused.
bool LiberaFilial(int idFilial, int idOrigem, db::Connection *c = nullptr);
// Takes the permission away and clears the credentials; false when the server refused.
bool RemoveFilial(int idFilial, db::Connection *c = nullptr);
// Sets the any-operator permission of each branch, in order (all in one transaction).
void DefineLancamento(const QList<int> &filiais, bool permite, db::Connection *c = nullptr);

} // namespace recargas
