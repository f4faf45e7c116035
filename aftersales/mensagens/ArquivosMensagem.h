#pragma once
// Files attached to the notices between users: the web server's folder they live in and the names they
// are stored and shown under.
#include <QDateTime>
#include <QString>

namespace mensagens {

// Folder of the group's web server that holds the notices' attachments (the login's notice window
// downloads them from there).
inline QString PastaArquivosMensagem() { return QStringLiteral("/ArquivosAnexados/MensagensUsuario"); }

// The stored name of a local file attached at the server time `servidor`: "yymmddhhnnsszzz", a hyphen and
// the file's own name with accents and special characters replaced (a name safe in a web address).
QString NomeGuardado(const QDateTime &servidor, const QString &arquivoLocal);

// The name users see: the stored name without its 16-character time prefix.
inline QString NomeExibido(const QString &guardado) { return guardado.mid(16); }

} // namespace mensagens
