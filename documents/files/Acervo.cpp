/*
 * Reads a branch's picture rows and keeps each row in step with its object in the acervo bucket.
 * Uploads go through envia, which builds the stamped name and throws before Inclui or Substitui
 * touches the database, so a row is written only for an object already stored. Inclui, Substitui
 * and Remove use the bucket, region and endpoint held in m_local, as do the two downloads, and
 * Chave builds the object key for them all. The row stores just the name, so idFilial must be the
 * same one used at upload.
 */
#include "documents/files/Acervo.h"
#include "documents/files/ArquivosDocumentos.h"
#include "core/net/Segredos.h"
#include "core/AcaoDetalhe.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"

#include <stdexcept>

namespace acervo {

// A picture whose type row is missing is dropped by the inner join, while one without a matching
// user still appears, with an empty login. Equal dtRegistro values are ordered by idRegistro, the
// higher first, which keeps the order stable between reads.
QList<LinhaAcervo> ListaDaFilial(int idFilial)
{
    db::Query q(db::mainConnection());
    q.setSQL(QStringLiteral(
        "select F.idRegistro, F.urlArquivo, T.nmTipoAcervo, F.dtRegistro, U.nmLogin, F.dsMedida, F.flAtivo"
        "  from tbgFilialAcervo F"
        "  join tbgTipoAcervo T on T.idTipoAcervo = F.idTipoAcervo"
        "  left join segUsuario U on U.idPessoa = F.idUsuarioRegistra"
        " where F.idFilial = :filial"
        " order by F.dtRegistro desc, F.idRegistro desc"));
    q.bind(QStringLiteral("filial"), idFilial);
    q.open();
    QList<LinhaAcervo> linhas;
    for (q.first(); !q.eof(); q.next()) {
        LinhaAcervo l;
        l.idRegistro = q.fieldByName(QStringLiteral("idRegistro")).asInteger();
        l.urlArquivo = q.fieldByName(QStringLiteral("urlArquivo")).asString();
        // Only the shown name loses its stamp; urlArquivo stays whole because the object key is
        // built from it.
        l.nmArquivo = documentos::NomeExibidoAcervo(l.urlArquivo);
        l.nmTipoAcervo = q.fieldByName(QStringLiteral("nmTipoAcervo")).asString().trimmed();
        l.dtRegistro = q.fieldByName(QStringLiteral("dtRegistro")).asDateTime();
        l.nmLogin = q.fieldByName(QStringLiteral("nmLogin")).asString().trimmed();
        l.dsMedida = q.fieldByName(QStringLiteral("dsMedida")).asString();
        l.flAtivo = q.fieldByName(QStringLiteral("flAtivo")).asBoolean();
        linhas << l;
    }
    return linhas;
}

// m_local is filled from m_arm, not from the moved parameter. This relies on m_arm being declared
// before m_local in the class, since members are initialised in declaration order.
TAcervo::TAcervo(net::TArmazenamento armazenamento) : m_arm(std::move(armazenamento)), m_local(m_arm.AWS_S3_Acervo())
{
}

// Branch 12 and the stored name 20240305141500-foto.jpg give 12/20240305141500-foto.jpg.
QString TAcervo::Chave(int idFilial, const QString &urlArquivo) const
{
    return QString::number(idFilial) + QLatin1Char('/') + urlArquivo;
}

QString TAcervo::envia(int idFilial, const QString &arquivoLocal, const QDateTime &servidor)
{
    const QString nome = documentos::NomeArmazenadoAcervo(servidor, arquivoLocal);
    // The limit covers the stamp too: 14 digits and the dash leave 135 characters for the file's
    // own name.
    if (nome.size() > documentos::kMaximoNomeAcervo)
        throw std::runtime_error(NomeLongo().toStdString());
    // Checked before the upload, so a missing setting is reported as such and not as a refusal by
    // the server.
    if (m_local.Bucket.isEmpty())
        throw net::NaoConfigurado(net::MensagemNaoConfigurado(QStringLiteral("O bucket do acervo"), QStringLiteral("BucketAcervo"),
                                                              QStringLiteral("Armazenamento")));
    if (!m_arm.AWS_S3_EnviarArquivo(m_local.Bucket, arquivoLocal, Chave(idFilial, nome), {}, {}, m_local.Regiao,
                                    m_local.Endpoint))
        throw std::runtime_error("O servidor de arquivos recusou a imagem.");
    return nome;
}

// Returns the id that the procedure hands back through its Out parameter. A blank measure or note
// is sent as null; otherwise the text goes as typed, untrimmed.
int TAcervo::Inclui(int idFilial, int idTipoAcervo, const QString &arquivoLocal, const QString &dsMedida,
                    const QString &dsObservacao, const QDateTime &servidor)
{
    const QString nome = envia(idFilial, arquivoLocal, servidor);
    try {
        const QVariantMap r = TAcao::Proc(QStringLiteral("SPItbgFilialAcervo"),
                                          {{QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out},
                                           {QStringLiteral("idFilial"), idFilial},
                                           {QStringLiteral("idTipoAcervo"), idTipoAcervo},
                                           {QStringLiteral("idUsuarioRegistra"), QVariant()},
                                           {QStringLiteral("urlArquivo"), nome},
                                           {QStringLiteral("dsMedida"), dsMedida.trimmed().isEmpty() ? QVariant() : QVariant(dsMedida)},
                                           {QStringLiteral("dsObservacao"), dsObservacao.trimmed().isEmpty() ? QVariant() : QVariant(dsObservacao)}});
        return r.value(QStringLiteral("idRegistro")).toInt();
    } catch (...) {
        // The removal has its own try so that a second failure is swallowed here and the throw
        // below still passes on the procedure's error, which is the one the user needs.
        try {
            m_arm.AWS_S3_DeletarArquivo(m_local.Bucket, Chave(idFilial, nome), {}, {}, m_local.Regiao, m_local.Endpoint);
        } catch (...) {
        }
        throw;
    }
}

// urlAntigo must be the name the row holds before the call: it is used only to delete the old
// object, after the update has gone through.
void TAcervo::Substitui(int idRegistro, int idFilial, const QString &urlAntigo, const QString &arquivoLocal,
                        const QDateTime &servidor)
{
    const QString nome = envia(idFilial, arquivoLocal, servidor);
    try {
        TAcao::Proc(QStringLiteral("SPUtbgFilialAcervo"), {{QStringLiteral("idRegistro"), idRegistro},
                                                           {QStringLiteral("idUsuarioRegistra"), QVariant()},
                                                           {QStringLiteral("urlArquivo"), nome}});
    } catch (...) {
        // The row still names the old picture at this point, so just the new upload is taken back
        // and the original error goes on to the caller.
        try {
            m_arm.AWS_S3_DeletarArquivo(m_local.Bucket, Chave(idFilial, nome), {}, {}, m_local.Regiao, m_local.Endpoint);
        } catch (...) {
        }
        throw;
    }
    // The old picture goes once the row names the new one; a failure here leaves only an unused object.
    try {
        m_arm.AWS_S3_DeletarArquivo(m_local.Bucket, Chave(idFilial, urlAntigo), {}, {}, m_local.Regiao, m_local.Endpoint);
    } catch (...) {
    }
}

void TAcervo::Remove(int idRegistro, int idFilial, const QString &urlArquivo)
{
    // The row's deletion comes first, so if the procedure refuses it the object is never touched.
    // A refusal by the storage throws out of the action, which keeps the deletion from being
    // committed.
    TAcao::Executa([&](TAcao &a) {
        a.proc(QStringLiteral("SPDtbgFilialAcervo"), {{QStringLiteral("idRegistro"), idRegistro}});
        if (!m_arm.AWS_S3_DeletarArquivo(m_local.Bucket, Chave(idFilial, urlArquivo), {}, {}, m_local.Regiao, m_local.Endpoint))
            throw std::runtime_error("O servidor de arquivos não removeu a imagem.");
    });
}

bool TAcervo::Baixa(int idFilial, const QString &urlArquivo, const QString &destino)
{
    return m_arm.AWS_S3_BaixarArquivo(m_local.Bucket, Chave(idFilial, urlArquivo), destino, {}, {}, m_local.Regiao,
                                      m_local.Endpoint);
}

bool TAcervo::Busca(int idFilial, const QString &urlArquivo, QByteArray &dados)
{
    return m_arm.AWS_S3_BaixarParaMemoria(m_local.Bucket, Chave(idFilial, urlArquivo), dados, m_local.Regiao, m_local.Endpoint);
}

} // namespace acervo
