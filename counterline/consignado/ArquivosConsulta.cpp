/*
 * Lists the documents of a consultation and moves attachment files between the local disk, cloud
 * storage and the database. Attaching takes two steps in a fixed order: envia uploads the file and
 * returns its stored name and size, then registra writes the row that points to it. If that write
 * throws, the uploaded object is deleted and the error goes on to the caller. The HISCON functions
 * expose the steps separately, while AnexaDocumento and AnexaContrato run both.
 */
#include "counterline/consignado/ArquivosConsulta.h"

#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/net/Armazenamento.h"
#include "core/net/Segredos.h"
#include "core/util/Textos.h"

#include <QFileInfo>
#include <stdexcept>

namespace consignado {

// Returns one entry per file, plus one for each document type that has no file yet, so the result
// shows what can still be attached. An empty list means the status or its age closes the
// consultation to documents, or that no type qualifies.
QList<DocumentoConsulta> DocumentosDaConsulta(int idConsulta, int idStatus, const QDateTime &agora, db::Connection *c)
{
    QList<DocumentoConsulta> out;
    if (idStatus == 22)
        return out;
    if (idStatus == 21) {
        // Takes the latest entry into status 21, so a consultation that returned to it counts from
        // the last time. If the history has no such entry the date is invalid and no limit
        // applies.
        const QDateTime em21 = db::Volte(QStringLiteral("select H.dtHistorico from tvnHistorico H"
                                                        " where H.idConsulta = :id and H.idStatusAtual = 21"
                                                        " order by H.idHistorico desc limit 1"),
                                         QStringLiteral("dtHistorico"), {{QStringLiteral("id"), idConsulta}}, QVariant(), c)
                                   .toDateTime();
        // Counts calendar days and ignores the hour. Entered on the 1st, the documents are still
        // listed on the 16th (15 days) and no longer on the 17th.
        if (em21.isValid() && em21.date().daysTo(agora.date()) > 15)
            return out;
    }
    // The consultation is tested in the join, not in the where clause; there it would drop the
    // types without a file. Null flags count as false, and types with HISCON in their name are
    // left out because they have their own functions.
    auto q = db::NovaQuery(QStringLiteral(
                               "select D.nmTipoDocumento, A.idArquivo, A.nmArquivo, A.dsTamanho, A.dtEnviado, A.dsRejeicao,"
                               " A.flValido from tvnTipoDocumento D"
                               " left join tvnArquivoConsulta A on A.idTipoDocumento = D.idTipoDocumento and A.idConsulta = :id"
                               " where not coalesce(D.flDesativado, false) and not coalesce(D.flNaoAssinaRG, false)"
                               " and upper(D.nmTipoDocumento) not like '%HISCON%'"
                               " order by D.nmTipoDocumento, A.idArquivo"),
                           c, {{QStringLiteral("id"), idConsulta}});
    for (q->first(); !q->eof(); q->next()) {
        DocumentoConsulta d;
        d.tipo = q->fieldByName(QStringLiteral("nmTipoDocumento")).asString();
        d.idArquivo = q->fieldByName(QStringLiteral("idArquivo")).asInteger();
        d.nmArquivo = q->fieldByName(QStringLiteral("nmArquivo")).asString();
        d.dsTamanho = q->fieldByName(QStringLiteral("dsTamanho")).asString();
        d.dtEnviado = q->fieldByName(QStringLiteral("dtEnviado")).asDateTime();
        d.dsRejeicao = q->fieldByName(QStringLiteral("dsRejeicao")).asString();
        // Three states: -1 when no verdict is stored, which includes a type without a file, 1
        // valid and 0 refused. Null is tested first so that a pending file is not taken for a
        // refused one.
        const auto v = q->fieldByName(QStringLiteral("flValido"));
        d.flValido = v.isNull() ? -1 : (v.asBoolean() ? 1 : 0);
        out << d;
    }
    return out;
}

// Uploads a file and returns what its row needs. A missing file, a refused upload and most
// exceptions end in the same error, carrying the text of falha.
TArquivosConsulta::Enviado TArquivosConsulta::envia(const QString &arquivoLocal, const QString &falha)
{
    Enviado e;
    bool ok = false;
    try {
        if (QFileInfo(arquivoLocal).isFile()) {
            // nmArquivo is kept without the folder. PastaConsignados is put in front again at each
            // storage call here, in DescartaHiscon and in Baixa, so the stored name must not
            // contain it.
            e.nmArquivo = m_arm.AWS_S3_NomeNaNuvem(PastaConsignados, arquivoLocal);
            e.dsTamanho = util::FormatarTamanhoDeArquivo(util::TamanhoDoArquivo(arquivoLocal));
            ok = m_arm.AWS_S3_EnviarArquivo(m_arm.AWS_S3_Bucket(), arquivoLocal, PastaConsignados + e.nmArquivo);
        }
    } catch (const net::NaoConfigurado &) {
        // Missing configuration keeps its own error, since the upload message would send the user
        // looking for a problem in the file. This handler has to stay before the general one.
        throw;
    } catch (const std::exception &) {
        ok = false;
    }
    if (!ok)
        throw std::runtime_error(falha.toStdString());
    return e;
}

// Runs the write and returns the new id. It reacts only to an exception from grava: if the caller
// later rolls back a transaction containing the row, the object stays until DescartaHiscon is
// called.
int TArquivosConsulta::registra(const Enviado &e, const std::function<int()> &grava)
{
    try {
        return grava();
    } catch (const std::exception &) {
        // No row: the object must not stay behind.
        DescartaHiscon(e);
        // Rethrows the original error. DescartaHiscon swallows its own storage exceptions, so a
        // failed deletion does not replace the reason the write failed.
        throw;
    }
}

// Uploads only, and needs no consultation id. The caller must keep the result and pass it to
// RegistraHiscon, or to DescartaHiscon if the consultation is not saved.
TArquivosConsulta::Enviado TArquivosConsulta::EnviaHiscon(const QString &arquivoLocal)
{
    return envia(arquivoLocal, QStringLiteral("Falha ao anexar arquivos! Verifique o tamanho dos mesmos. Máximo de 5Mb!"));
}

void TArquivosConsulta::RegistraHiscon(int idConsulta, const Enviado &e)
{
    // The new id is not returned. On failure the object is already deleted when the exception
    // arrives, so the same Enviado cannot be registered again; the file has to be sent anew.
    registra(e, [&] {
        return db::executaProc(QStringLiteral("SPItvnArquivoConsulta"),
                               {{QStringLiteral("idArquivo"), QVariant(), db::ParamDir::Out},
                                {QStringLiteral("nmArquivo"), e.nmArquivo},
                                {QStringLiteral("dsTamanho"), e.dsTamanho},
                                {QStringLiteral("idConsulta"), idConsulta},
                                {QStringLiteral("idTipoDocumento"), TipoHiscon},
                                {QStringLiteral("idUsuarioEnvio"), QVariant()}},
                               m_conn)
            .value(QStringLiteral("idArquivo"))
            .toInt();
    });
}

void TArquivosConsulta::DescartaHiscon(const Enviado &e)
{
    // An empty name means nothing was uploaded; going on would ask storage to delete the bare
    // folder key.
    if (e.nmArquivo.isEmpty())
        return;
    try {
        m_arm.AWS_S3_DeletarArquivo(m_arm.AWS_S3_Bucket(), PastaConsignados + e.nmArquivo);
    } catch (const std::exception &) {
    }
}

int TArquivosConsulta::AnexaDocumento(int idConsulta, int idTipoDocumento, const QString &arquivoLocal)
{
    // Checked before the upload, so a missing choice leaves no object in storage.
    if (idTipoDocumento <= 0)
        throw std::runtime_error("Selecione um tipo de documento.");
    const Enviado e = envia(arquivoLocal, QStringLiteral("Falha ao anexar arquivos!"));
    return registra(e, [&] {
        return db::executaProc(QStringLiteral("SPItvnArquivoConsulta"),
                               {{QStringLiteral("idArquivo"), QVariant(), db::ParamDir::Out},
                                {QStringLiteral("nmArquivo"), e.nmArquivo},
                                {QStringLiteral("dsTamanho"), e.dsTamanho},
                                {QStringLiteral("idConsulta"), idConsulta},
                                {QStringLiteral("idTipoDocumento"), idTipoDocumento},
                                {QStringLiteral("idUsuarioEnvio"), QVariant()}},
                               m_conn)
            .value(QStringLiteral("idArquivo"))
            .toInt();
    });
}

// Same sequence as AnexaDocumento, but the row belongs to a contract and is always marked as
// signed.
int TArquivosConsulta::AnexaContrato(int idContrato, const QString &arquivoLocal)
{
    if (idContrato <= 0)
        throw std::runtime_error("Selecione um contrato.");
    const Enviado e = envia(arquivoLocal, QStringLiteral("Falha ao anexar arquivos! Verifique o tamanho dos mesmos. Máximo de 5Mb!"));
    return registra(e, [&] {
        return db::executaProc(QStringLiteral("SPItvnArquivoContrato"),
                               {{QStringLiteral("idArquivo"), QVariant(), db::ParamDir::Out},
                                {QStringLiteral("nmArquivo"), e.nmArquivo},
                                {QStringLiteral("dsTamanho"), e.dsTamanho},
                                {QStringLiteral("idContrato"), idContrato},
                                {QStringLiteral("idUsuarioEnvio"), QVariant()},
                                {QStringLiteral("flAssinado"), true}},
                               m_conn)
            .value(QStringLiteral("idArquivo"))
            .toInt();
    });
}

void TArquivosConsulta::Baixa(const QString &nmArquivo, const QString &arquivoLocal)
{
    // A stored name is a plain file name. Refusing both separators keeps the key directly under
    // PastaConsignados, and an empty name would address the folder itself.
    if (nmArquivo.isEmpty() || nmArquivo.contains(QLatin1Char('/')) || nmArquivo.contains(QLatin1Char('\\')))
        throw std::runtime_error("Arquivo inválido.");
    // Storage reports failure here by returning false, which becomes an exception; exceptions it
    // throws itself pass through unchanged.
    if (!m_arm.AWS_S3_BaixarArquivo(m_arm.AWS_S3_Bucket(), PastaConsignados + nmArquivo, arquivoLocal))
        throw std::runtime_error("Não foi possível baixar o arquivo.");
}

} // namespace consignado
