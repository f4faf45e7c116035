#pragma once
// The document list's files on the group's web server ("/ArquivosAnexados/Anexos") and their rows of
// tbgDocumento (flQuorvane set): a file is posted before its row is written (a refused row takes the
// posted file back), and its row's removal is committed only after the file was deleted.
#include <QDateTime>
#include <QString>

class TUploadWeb;

namespace documentos {

// Posts the chosen file under the server name and writes its row; the new row's key. Throws the reason.
int IncluiNaLista(TUploadWeb &web, const QString &arquivoLocal, const QString &nomeNoServidor);
// Removes the row and deletes the file from the web server, committing the row's removal only once the
// file is gone. Throws the reason.
void RemoveDaLista(TUploadWeb &web, int idDocumento, const QString &nomeNoServidor);

} // namespace documentos
