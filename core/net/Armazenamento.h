#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class TIniFile;

namespace net {

// Cloud object storage (empty account, key, region and endpoint take the settings), FTP and the group's
// web server. Settings come from `ini` ("Config.ini"; an environment variable stands in for an empty key);
// `relogio` gives the time that stamps stored names (the machine's clock when empty); `avisaErro` shows
// the failure of a link request (nothing when empty).
class TArmazenamento {
public:
    explicit TArmazenamento(const TIniFile *ini, std::function<QDateTime()> relogio = {},
                            std::function<void(const QString &)> avisaErro = {})
        : m_ini(ini), m_relogio(std::move(relogio)), m_avisaErro(std::move(avisaErro)) {}

    // Cloud object storage (empty account, key, region and endpoint take the settings), FTP and web files.
    // Transport failures (service down) throw; a refusal of the service returns false.
    bool AWS_S3_EnviarArquivo(const QString &BucketName, const QString &nmArquivoLocal, const QString &nmArquivoNaNuvem,
                              const QString &AccountName = {}, const QString &AccountKey = {},
                              const QString &Region = {}, const QString &StorageEndpoint = {});
    bool AWS_S3_DeletarArquivo(const QString &BucketName, const QString &nmArquivoNaNuvem,
                               const QString &AccountName = {}, const QString &AccountKey = {},
                               const QString &Region = {}, const QString &StorageEndpoint = {});
    bool AWS_S3_BaixarArquivo(const QString &BucketName, const QString &nmArquivoNaNuvem, const QString &nmArquivoLocal,
                              const QString &AccountName = {}, const QString &AccountKey = {},
                              const QString &Region = {}, const QString &StorageEndpoint = {});
    bool AWS_S3_ObterUrlDoArquivo(const QString &BucketName, const QString &nmArquivoNaNuvem, int Duracao,
                                  QString &url, const QString &Regiao = {});
    bool AWS_S3_CriaBucket(const QString &BucketName, const QString &AccountName = {}, const QString &AccountKey = {},
                           const QString &Region = {}, const QString &StorageEndpoint = {});
    QStringList AWS_S3_ListarBuckets(const QString &AccountName = {}, const QString &AccountKey = {},
                                     const QString &Region = {}, const QString &StorageEndpoint = {});
    QStringList AWS_S3_ListarArquivosDoBucket(const QString &BucketName, const QString &pasta,
                                              const QString &AccountName = {}, const QString &AccountKey = {},
                                              const QString &Region = {}, const QString &StorageEndpoint = {});
    // Stored name of a file to upload under Pasta: server time "yymmddhhnnsszzz", "-" and the cleaned file
    // name; a name already handed out (or stored in BucketName, when given) gets a counter before its extension.
    QString AWS_S3_NomeNaNuvem(const QString &Pasta, const QString &nmArquivoLocal, const QString &BucketName = {});
    // Downloads the object into memory; false when the service refused it (transport failures throw).
    bool AWS_S3_BaixarParaMemoria(const QString &BucketName, const QString &nmArquivoNaNuvem, QByteArray &dados,
                                  const QString &Region = {}, const QString &StorageEndpoint = {});
    // The group's bucket (setting).
    QString AWS_S3_Bucket();
    // The branches' picture collections and the archive's scans live in buckets of their own (settings
    // BucketAcervo and BucketDigitalizacoes), with their own region (RegiaoAcervo, RegiaoDigitalizacoes;
    // "us-east-1" by default) and host (EndpointAcervo, EndpointDigitalizacoes; else the general
    // Endpoint setting, else the global host "s3.amazonaws.com").
    struct TLocalNaNuvem {
        QString Bucket, Regiao, Endpoint;
    };
    TLocalNaNuvem AWS_S3_Acervo();
    TLocalNaNuvem AWS_S3_Digitalizacoes();
    bool AnexarUmArquivoViaFTP(const QString &Servidor, const QString &Username, const QString &Password,
                               const QString &Pasta, const QString &nmArquivoOrigem, const QString &nmArquivoDestino,
                               QString &Erro);
    bool DeletarUmArquivoViaFTP(const QString &Servidor, const QString &Username, const QString &Password,
                                const QString &Pasta, const QString &nmArquivo, QString &Erro);
    // Posts the chosen files to the web server's upload page; throws the size message on an HTTP error.
    bool AnexarArquivo(const QStringList &Arquivo, const QString &Destino, const QString &NomeArquivo);
    bool ApagaArquivo(const QString &DiretorioDestino, const QString &NomeArquivo);
    bool BaixarArquivo(const QString &URLOrigem, const QString &ArquivoDestino);
    // Base addresses of the group's web server (settings): HTTPS services and plain-HTTP upload pages.
    QString UrlServidorWeb(bool Seguro);

private:
    const TIniFile *m_ini;
    std::function<QDateTime()> m_relogio;
    std::function<void(const QString &)> m_avisaErro;
};

} // namespace net
