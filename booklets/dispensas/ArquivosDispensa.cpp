/*
 * Keeps the attachments of a dispensa as two halves: an object in S3 storage and a database row
 * holding its name and size. Attaching uploads the object before inserting the row, and deleting
 * removes the object before the row. The object's key is PastaDispensas() followed by the stored
 * name, so the name in the row must stay the one used for the upload.
 */
#include "booklets/dispensas/ArquivosDispensa.h"

#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/util/Textos.h"

#include <QFile>
#include <QFileInfo>

namespace dispensas {

// The trailing slash belongs to the value, because callers append the file name directly.
QString PastaDispensas() { return QStringLiteral("financeiro-dispensas/"); }

QList<AnexoDispensa> AnexosDaDispensa(int idDispensa)
{
    QList<AnexoDispensa> r;
    auto q = db::NovaQuery(QStringLiteral("select idArquivoDispensa, nmArquivo, dsTamanho from audArquivoDispensa"
                                          " where idDispensa = :d order by nmArquivo"),
                           nullptr, {{QStringLiteral("d"), idDispensa}});
    for (q->first(); !q->eof(); q->next()) {
        AnexoDispensa a;
        a.idArquivoDispensa = q->fieldByName(QStringLiteral("idArquivoDispensa")).asInteger();
        a.nmArquivo = q->fieldByName(QStringLiteral("nmArquivo")).asString().trimmed();
        // The displayed name leaves out the first 16 characters of the stored one; a stored name
        // of 16 characters or fewer displays as empty. AnexaArquivo cuts at the same place.
        a.nmExibido = a.nmArquivo.mid(16).trimmed();
        a.dsTamanho = q->fieldByName(QStringLiteral("dsTamanho")).asString();
        r << a;
    }
    return r;
}

bool AnexaArquivo(net::TArmazenamento armazenamento, int idDispensa, const QString &caminho, AnexoDispensa &anexo)
{
    // A missing path or a folder is refused here, before anexo is touched or anything is uploaded.
    if (!QFileInfo(caminho).isFile())
        return false;
    // Read once so that the upload and the clean-up below address the same bucket.
    const QString bucket = armazenamento.AWS_S3_Bucket();
    anexo.nmArquivo = armazenamento.AWS_S3_NomeNaNuvem(PastaDispensas(), caminho);
    anexo.nmExibido = anexo.nmArquivo.mid(16);
    anexo.dsTamanho = util::FormatarTamanhoDeArquivo(util::TamanhoDoArquivo(caminho));
    // When the upload answers false no row is written, but anexo already holds the names and size;
    // its id is not assigned.
    if (!armazenamento.AWS_S3_EnviarArquivo(bucket, caminho, PastaDispensas() + anexo.nmArquivo))
        return false;
    try {
        // The id goes in as null and comes back through the InOut parameter, which is how anexo
        // learns the id of its new row.
        const QVariantMap r = db::executaProc(QStringLiteral("SPIaudArquivoDispensa"),
                                              {{QStringLiteral("idArquivoDispensa"), QVariant(), db::ParamDir::InOut},
                                               {QStringLiteral("idDispensa"), idDispensa},
                                               {QStringLiteral("nmArquivo"), anexo.nmArquivo},
                                               {QStringLiteral("dsTamanho"), anexo.dsTamanho},
                                               {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        anexo.idArquivoDispensa = r.value(QStringLiteral("idArquivoDispensa")).toInt();
    } catch (...) {
        // No object without its row.
        try {
            // A failure of this clean-up is swallowed so that the outer rethrow still delivers the
            // original database error.
            armazenamento.AWS_S3_DeletarArquivo(bucket, PastaDispensas() + anexo.nmArquivo);
        } catch (...) {
        }
        throw;
    }
    return true;
}

bool ExcluiAnexo(net::TArmazenamento armazenamento, const AnexoDispensa &anexo)
{
    // If storage answers false the row stays, so the attachment remains listed and the deletion
    // can be tried again.
    if (!armazenamento.AWS_S3_DeletarArquivo(armazenamento.AWS_S3_Bucket(), PastaDispensas() + anexo.nmArquivo.trimmed()))
        return false;
    db::executaProc(QStringLiteral("SPDaudArquivoDispensa"),
                    {{QStringLiteral("idArquivoDispensa"), anexo.idArquivoDispensa},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    return true;
}

// Failure comes either as false or as an exception, and both paths remove destino so that a
// partial download is not taken for the finished file. The exception is passed on after the
// removal.
bool BaixaAnexo(net::TArmazenamento armazenamento, const AnexoDispensa &anexo, const QString &destino)
{
    bool ok = false;
    try {
        ok = armazenamento.AWS_S3_BaixarArquivo(armazenamento.AWS_S3_Bucket(), PastaDispensas() + anexo.nmArquivo, destino);
    } catch (...) {
        QFile::remove(destino);
        throw;
    }
    if (!ok)
        QFile::remove(destino);
    return ok;
}

} // namespace dispensas
