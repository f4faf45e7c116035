#pragma once
// Files that support a fee waiver: one object per file in the group's bucket under
// "financeiro-dispensas/", and one row per object.
#include <QList>
#include <QString>

#include "core/net/Armazenamento.h"

namespace dispensas {

QString PastaDispensas();

struct AnexoDispensa {
    int idArquivoDispensa = 0;
    QString nmArquivo;     // the object's name inside the folder
    QString nmExibido;     // without the time stamp and the dash
    QString dsTamanho;
};
QList<AnexoDispensa> AnexosDaDispensa(int idDispensa);

// Uploads the file and records it; a failure of the record deletes the object again. False when the
// storage refused the upload; a database error is thrown after the object is gone.
bool AnexaArquivo(net::TArmazenamento armazenamento, int idDispensa, const QString &caminho, AnexoDispensa &anexo);
// Deletes the object and, only once it is gone, the row. False when the storage refused.
bool ExcluiAnexo(net::TArmazenamento armazenamento, const AnexoDispensa &anexo);
// Downloads the object to `destino`; a failed download leaves no (empty) local file behind.
bool BaixaAnexo(net::TArmazenamento armazenamento, const AnexoDispensa &anexo, const QString &destino);

} // namespace dispensas
