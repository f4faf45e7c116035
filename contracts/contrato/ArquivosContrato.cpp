/*
 * Sends, deletes and downloads contract files in the storage bucket, addressing each object by its
 * folder followed by its stored name. The folder names end in a slash because the two are joined
 * with no separator.
 */
#include "contracts/contrato/ArquivosContrato.h"
#include "core/util/Textos.h"

#include <QFileInfo>

namespace contrato {

QString PastaAnexosContrato() { return QStringLiteral("contrato-anexos/"); }
QString PastaProtocoloCancelamento() { return QStringLiteral("contrato-protocolo-de-cancelamento/"); }

bool EnviaArquivoContrato(net::TArmazenamento armazenamento, const QString &pasta, const QString &caminho,
                          ArquivoEnviado &enviado)
{
    // A missing path or a directory stops here, before the storage is contacted.
    if (!QFileInfo(caminho).isFile())
        return false;
    const QString nome = armazenamento.AWS_S3_NomeNaNuvem(pasta, caminho);
    if (!armazenamento.AWS_S3_EnviarArquivo(armazenamento.AWS_S3_Bucket(), caminho, pasta + nome))
        return false;
    // Filled only after the upload succeeds, so on false the caller's struct is unchanged.
    enviado.nmArquivo = nome;
    enviado.nmExibido = NomeExibidoDoArquivo(nome);
    enviado.dsTamanho = util::FormatarTamanhoDeArquivo(util::TamanhoDoArquivo(caminho));
    return true;
}

bool ExcluiArquivoContrato(net::TArmazenamento armazenamento, const QString &pasta, const QString &nmArquivo)
{
    return armazenamento.AWS_S3_DeletarArquivo(armazenamento.AWS_S3_Bucket(), pasta + nmArquivo);
}

bool BaixaArquivoContrato(net::TArmazenamento armazenamento, const QString &pasta, const QString &nmArquivo,
                          const QString &destino)
{
    return armazenamento.AWS_S3_BaixarArquivo(armazenamento.AWS_S3_Bucket(), pasta + nmArquivo, destino);
}

QString NomeExibidoDoArquivo(const QString &nmArquivo)
{
    // The prefix is 15 time digits and a dash: 240305142530123-termo.pdf gives termo.pdf. A name
    // of 16 characters or fewer gives an empty text.
    return nmArquivo.mid(16);
}

} // namespace contrato
